#pragma once

#include "ui/dialogs/Dialog.h"

namespace hd {

/// The leave-level confirmation over a paused level. Closing it (Continue) resumes the level; Quit shows the
/// level-failed dialog, the boss-lost one on boss levels, whose closing surrenders the level.
/// The back key closes it, which continues.
class QuitLevelDialog : public Dialog {
public:
    static constexpr std::string_view LAYOUT = "assets.GUI_mob::QuitLevelDialogMobile";

    static pf::Ref<QuitLevelDialog> getInstance();
    /// The confirmation is up.
    static inline bool onScreenNow = false;

    QuitLevelDialog();
    void show() override;
    void hide() override;
    /// The player leaves the level.
    void quit();
    /// The player goes on with the level.
    void continueLevel();

protected:
    std::string_view parseUIClass() const override { return LAYOUT; }
    void initDialog() override;
    void onHideCompleteHandler() override;

private:
    bool _quit = false;
    /// The dialog that Quit showed after this one, whose closing surrenders the level.
    pf::Ref<Dialog> _next;
    static inline pf::Ref<QuitLevelDialog> _instance;
};

} // namespace hd
