#pragma once

#include "ui/dialogs/Dialog.h"

namespace hd {

/// The timed level's start: the time limit under a clock, and Start, after which the level's clock runs. Every way
/// out (Start, the close button, the back key) clears the hold on the clock.
class StartLevelOnTime : public Dialog {
public:
    static constexpr std::string_view LAYOUT = "assets.GUI_mob::StartLevelTimeMobile";

    /// The dialog, made on first use as its phone form.

    static pf::Ref<StartLevelOnTime> getInstance();
    /// The dialog is up; the session's countdown waits while it is set.
    static inline bool onScreenLvOnTime = false;

    StartLevelOnTime();
    void showDialog();
    /// The player taps Start.
    void start();
    void hide() override;

protected:
    void onShowCompleteHandler() override;
    void onHideCompleteHandler() override;

private:
    void fitClockIcon();

    bool _wired = false;
    pf::Ref<pf::DisplayObject> _icon;
    static inline pf::Ref<StartLevelOnTime> _instance;
};

/// The phone's timed start: one layout in both orientations, so a turn only recentres it.
class StartLevelOnTimeMobile : public StartLevelOnTime {
protected:
    std::string_view parseUIClass() const override { return LAYOUT; }
};

} // namespace hd
