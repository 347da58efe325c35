#pragma once

#include "ui/dialogs/level/NoticeDialog.h"

namespace hd {

/// The level-failed dialog: retry the level, or close it and go back to the map behind the curtain.
// TODO: the dialog's own layout, texts and buttons come with the level-flow dialogs; until then it is a notice.
// It closes on its own after a while; a retry comes with the level-flow dialogs.
class RetryLevelDialog : public NoticeDialog {
public:
    static pf::Ref<RetryLevelDialog> getInstance();

    RetryLevelDialog();
    void show() override;

    int level = 0;
    bool hardcore = false;
    /// Run 100 ms after the show has ended.
    std::function<void()> onComplete;

protected:
    void afterShown() override;
    void onCloseTriggeredHandler() override;
    void onHideCompleteHandler() override;

private:
    static inline pf::Ref<RetryLevelDialog> _instance;
};

} // namespace hd
