#pragma once

#include "platform/core/Bind.h"
#include "platform/display/Sprite.h"

#include <functional>
#include <string>
#include <string_view>

namespace pf {
class Image;
class Quad;
class TextField;
class Texture;
class Timer;
} // namespace pf

namespace hd {

/// The one panel that covers the game while it is busy, in two modes that never end each other.
///
/// The loading curtain covers every change of screen: the title's background with the two title pictures and the
/// word "loading" slides in from the right, the caller's work runs behind it, and when the new screen is ready it
/// slides out to the left. While it is up the screen does not turn, the screens are frozen and dialogs wait.
///
/// The wait overlay dims the screen with a turning spinner while the game waits for its server, a login or the
/// store, and takes every touch. Nobody ending it within WATCHDOG_MS, the player is told "no connection" with a toast
/// and the overlay goes; under the web view the wait starts again once the view has closed.
///
/// Both live on this sprite on top of the display root; the curtain's pictures lie on a sprite of their own, which
/// slides, and the overlay's dim and spinner above it, so either may come and go while the other stays.
class LevelLoadingPanel : public pf::Sprite {
public:
    static constexpr std::string_view WAS_HIDEN = "wasHiden";
    static constexpr double WATCHDOG_MS = 20000;
    static constexpr double SLIDE_TIME = 0.3;
    static constexpr double SLIDE_OUT_DELAY = 0.5;
    static constexpr int HIDE_FRAMES = 5;
    static constexpr int OFF_SCREEN_FRAMES = 10;
    static constexpr double FADE_CALLBACK_MS = 30;
    static constexpr double DIM_ALPHA = 0.6;
    static constexpr double DIM_FADE_TIME = 0.5;
    static constexpr double SPINNER_TURNS_PER_SECOND = 1.8;
    static constexpr double TEXT_SIZE = 80;
    static constexpr std::string_view SPINNER_LAYOUT = "LevelLoadingPanel_LoaderIcon";
    static constexpr std::string_view TITLE_ATLAS = "MenuTitle";
    static constexpr std::string_view TITLE_FIRST = "MenuTitleFirst";
    static constexpr std::string_view TITLE_SECOND = "MenuTitleSecond";

    static LevelLoadingPanel& getInstance();

    LevelLoadingPanel();
    ~LevelLoadingPanel() override;

    /// Slides the curtain in (at once when immediately); when it is in, runs the callback, after timeout frames when
    /// one is given, and a frame later sends COMPLETE. Dropped, callback and all, while the curtain counts as up.
    void show(pf::BoundCall<void()> callback = {}, int timeout = 0, bool immediately = false);
    /// hideNow(), logged; nothing while canBeHidden is false.
    void hide();
    /// Slides the curtain out HIDE_FRAMES frames from now; nothing while canBeHidden is false.
    void hideNow();
    /// Fades the curtain out and then hides it; the callback runs just after the slide-out starts.
    void hideFade(pf::BoundCall<void()> callback = {});
    /// Puts the curtain's pictures together, once.
    void createContent();

    /// Dims the screen with the spinner and starts the watchdog; nothing when the overlay is up.
    void showWithoutCook();
    /// Ends the overlay; nothing when it is not up. Touches come back unless the web view is open.
    void hideWithoutCook();
    /// Starts a fresh watchdog for an overlay that is still up; the web view calls it as it closes.
    void restartWatchdog();
    /// Puts the panel back on top of the root every KEEP_ON_TOP_MS while the curtain is up; the screen switcher puts
    /// it there itself, so nothing asks for this yet.
    void keepOnTop();
    static constexpr double KEEP_ON_TOP_MS = 100;

    /// While false, hide() and hideNow() do nothing.
    bool canBeHidden = true;
    /// The curtain's big text, which the launcher hands in.
    pf::Ref<pf::TextField> loadingTextField;
    bool isContentCreated = false;
    std::string textForLoader;

    /// The curtain counts as up: from show() until OFF_SCREEN_FRAMES frames after its slide-out was started.
    static inline bool onScreen = false;
    /// The wait overlay is up.
    static inline bool shownWithoutCook = false;
    /// Whether the title is the screen shown, filled by the screen switcher. Once the curtain is out over another
    /// screen, its pictures of the title's garden and name go, and so does their art, until it comes up again.
    static inline std::function<bool()> titleShown;
    /// The title has gone: its art goes now, or once the curtain that shows it is out.
    void titleLeft();

    const pf::Ref<pf::Sprite>& curtain() const { return _curtain; }
    const pf::Ref<pf::Quad>& dim() const { return _panelBg; }
    const pf::Ref<pf::Image>& spinner() const { return _wait; }
    /// The spinner's picture while the overlay is up, else null.
    const pf::Ref<pf::Texture>& waitTurner() const { return _waitTurner; }
    bool watchdogRunning() const;

    /// Forgets the panel and both modes; for tests.
    static void resetForTests();

protected:
    void construct() override;

private:
    void realHide();
    void onCurtainOut();
    /// Lets go of the pictures that createContent made.
    void releaseContent();
    void onWatchdog();
    void layout();
    void onResize();
    void listenToResizes();
    void putOnTop();
    void leaveIfIdle();
    void stopWatchdog();

    pf::Ref<pf::Sprite> _curtain;
    pf::Ref<pf::Quad> _panelBg;
    pf::Ref<pf::Texture> _waitTurner;
    pf::Ref<pf::Image> _wait;
    pf::Ref<pf::Image> _titleFirst;
    pf::Ref<pf::Image> _titleSecond;
    pf::Ref<pf::Image> _bgLandscape;
    pf::Ref<pf::Image> _bgPortrait;
    pf::Ref<pf::Timer> _hideTimer;
    pf::Ref<pf::Timer> _onTopTimer;
    pf::BoundCall<void()> _callB;
    /// The curtain is shown and its real hide has not begun.
    bool _curtainUp = false;
    /// The curtain's slide-out runs: the panel stays until it has gone.
    bool _slidingOut = false;
    bool _listening = false;
};

} // namespace hd
