#pragma once

#include "ui/dialogs/level/NoticeDialog.h"
#include <memory>

namespace hd {

class Game;

/// The results of a defeated boss.
// TODO: the dialog's own layout, texts and buttons come with the level-flow dialogs; until then it is a notice.
// It closes on its own once its completion has run.
class BossLevelCompletedResultsDialog : public NoticeDialog {
public:
    static pf::Ref<BossLevelCompletedResultsDialog> getInstance();

    BossLevelCompletedResultsDialog();
    void showAtEnd(int endCode, std::shared_ptr<Game> game);

    /// Run 300 ms after the show has ended.
    std::function<void()> _onComplete;

protected:
    void afterShown() override;
    void onHideCompleteHandler() override;

private:
    std::shared_ptr<Game> _game;
    static inline pf::Ref<BossLevelCompletedResultsDialog> _instance;
};

} // namespace hd
