#pragma once

#include "ui/dialogs/level/NoticeDialog.h"

namespace hd {

/// The timed level's start: the time limit, and Start, after which the clock runs.
// TODO: the dialog's own layout, texts and buttons come with the level-flow dialogs; until then it is a notice.
// It starts on its own after a while.
class StartLevelOnTime : public NoticeDialog {
public:
    static pf::Ref<StartLevelOnTime> getInstance();
    /// The dialog is up.
    static inline bool onScreenLvOnTime = false;

    StartLevelOnTime();
    void showDialog();
    /// The player taps Start.
    void start();

protected:
    void afterShown() override;
    void onHideCompleteHandler() override;

private:
    static inline pf::Ref<StartLevelOnTime> _instance;
};

} // namespace hd
