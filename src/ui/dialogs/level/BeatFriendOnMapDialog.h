#pragma once

#include "ui/dialogs/level/NoticeDialog.h"

namespace hd {

class SocApiUser;

/// Tells the player that a friend was passed on the map.
// TODO: the dialog's own layout, texts and buttons come with the level-flow dialogs; until then it is a notice.
class BeatFriendOnMapDialog : public NoticeDialog {
public:
    static void showBeat(const pf::Ref<SocApiUser>& friendProfile);

    BeatFriendOnMapDialog();

protected:
    void afterShown() override;
};

} // namespace hd
