#pragma once

#include "ui/dialogs/level/NoticeDialog.h"

namespace hd {

/// The last chance after a lost boss level: five more moves from stock or for gold.
// TODO: the dialog's own layout, texts and buttons come with the level-flow dialogs; until then it is a notice.
// It declines on its own after a while.
class BossLevelFailedLastChanceDialog : public NoticeDialog {
public:
    static pf::Ref<BossLevelFailedLastChanceDialog> getInstance();

    BossLevelFailedLastChanceDialog();
    void show() override;
    /// Keeps the end code (13 gives the cherry-bomb header) and shows; only the older end chain calls it.
    void showResults(int endCode);
    void onBuyComplete();

protected:
    void afterShown() override;
    void onHideCompleteHandler() override;

private:
    int _endGameType = 0;
    static inline pf::Ref<BossLevelFailedLastChanceDialog> _instance;
};

} // namespace hd
