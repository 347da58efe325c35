#pragma once

#include "ui/dialogs/Dialog.h"

#include <functional>

namespace hd {

/// The banner that opens hero mode, when a level's goals are met with moves left: it slides up from below the
/// screen, stays 1.5 s and slides away, and as it leaves it switches hero mode on and starts the bonus. It waits in
/// the dialog queue behind a dialog on screen. Every hero mode gets a new banner.
class MegaHarvesterPanel : public Dialog {
public:
    static constexpr double SLIDE_IN_SECONDS = 0.4;
    static constexpr double GROW_SECONDS = 0.5;
    static constexpr double STAY_MS = 1500;
    static constexpr double SLIDE_OUT_SECONDS = 0.4;
    static constexpr double BELOW = 100;
    static constexpr double AWAY = 700;
    static constexpr std::string_view SOUND = "start_megaharvester";

    /// The banner shows now; hero mode holds the screen's turning and the back key meanwhile.
    static inline bool PanelOnScreen = false;
    /// Starts the bonus once hero mode is on; hero mode's owner fills it.
    static inline std::function<void()> startHeroMode;
    /// The closing run is on screen; the banner then refuses to show.
    static inline std::function<bool()> closingRunOnScreen;

    /// The single banner, made on first use.
    static pf::Ref<MegaHarvesterPanel> getInstance();

    void show() override;

    /// The base banner swings its ray and hides its flames while it shows; the phone's leaves them as laid out.
    virtual bool animatesRay() const { return true; }
    void hide() override;

protected:
    std::string_view parseUIClass() const override { return "HeroModePopupMobile"; }
    void initDialog() override;
    void onShowCompleteHandler() override;
    void onHideCompleteHandler() override;
    void onResize() override;

private:
    void slideIn();
    void startRay();

    double _targetY = 0;
    bool _slidingIn = false;

    static inline pf::Ref<MegaHarvesterPanel> _instance;
};

/// The phone's banner: the same, its rays and flames standing as the layout places them.
class MegaHarvesterPanelMobile : public MegaHarvesterPanel {
public:
    bool animatesRay() const override { return false; }
};

} // namespace hd
