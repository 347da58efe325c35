#pragma once

#include "ui/dialogs/level/NoticeDialog.h"

namespace hd {

/// The leave-level confirmation over a paused level. Closing it (Continue) resumes the level; Quit shows the
/// level-failed dialog, the boss-lost one on boss levels, whose closing surrenders the level.
// TODO: the dialog's own layout, texts and buttons come with the level-flow dialogs; until then it is a notice.
// The notice waits for the player: the back key closes it, which continues.
class QuitLevelDialog : public NoticeDialog {
public:
    static pf::Ref<QuitLevelDialog> getInstance();
    /// The confirmation is up.
    static inline bool onScreenNow = false;

    QuitLevelDialog();
    void show() override;
    /// The player leaves the level.
    void quit();

protected:
    void beforeShow() override;
    void onHideCompleteHandler() override;

private:
    bool _quit = false;
    static inline pf::Ref<QuitLevelDialog> _instance;
};

} // namespace hd
