#pragma once

#include "ui/dialogs/level/NoticeDialog.h"
#include <memory>

namespace hd {

class Game;

/// Tells the player that a friend's score on the level was beaten; from level 11 on, for a friend's score of 10 or
/// more.
// TODO: the dialog's own layout, texts and buttons come with the level-flow dialogs; until then it is a notice.
class BeatFriendOnLevelDialog : public NoticeDialog {
public:
    static constexpr int FROM_LEVEL = 11;
    static constexpr int FROM_SCORE = 10;
    static void showBeat(const std::shared_ptr<Game>& game);

    BeatFriendOnLevelDialog();

protected:
    void afterShown() override;
};

} // namespace hd
