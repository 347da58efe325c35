#pragma once

#include "platform/core/EventDispatcher.h"
#include "platform/desktop/InputTranslator.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace pf {

class DesktopWindow;
class Renderer;
class Stage;

/// The phone's runtime as the game sees it: the native stage and its size, activation, the back and menu keys, the
/// device's facts, the start parameters and the app's folders. It also runs the frames.
///
/// A frame: input; the clock moves on; ENTER_FRAME on the runtime (always, also while suspended: the game's frame
/// queue hangs here); then, unless suspended, the game's timers, the main animation clock and the stage's frame
/// event; the services' polls; and a drawing when something changed. Without a window it runs as fast as asked.
class Runtime : public EventDispatcher, private IInputSink {
public:
    static constexpr std::string_view ACTIVATE = "activate";
    static constexpr std::string_view DEACTIVATE = "deactivate";
    /// Carries a KeyPress.
    static constexpr std::string_view KEY_DOWN = "keyDown";
    /// The native stage changed size; sent once a frame at most.
    static constexpr std::string_view STAGE_RESIZE = "stageResize";

    static constexpr int DENSITY = 160;
    static constexpr int REPORTED_RESOLUTION = 1280;
    static constexpr double WHEEL_ZOOM_PER_STEP = 1.1;

    struct KeyPress {
        Key key = Key::Letter;
        char letter = 0;
        bool shift = false;
    };

    struct Options {
        int width = 720;
        int height = 1280;
        std::string installFolder;
        std::string dataFolder;
        std::map<std::string, std::string> startParameters;
        std::string appVersion = "1.0.0";
    };

    /// The running runtime; one per process.
    static Runtime& instance();
    static bool exists();

    /// Starts without a window: the stage has the given size and nothing is drawn unless a renderer is attached.
    static Runtime& startHeadless(const Options& options);
    /// Starts with a window (made by the desktop's main).
    static Runtime& startWindowed(const Options& options, std::unique_ptr<DesktopWindow> window,
                                  std::unique_ptr<Renderer> renderer);
    /// Ends the runtime: the stage and everything on it go.
    static void shutDown();

    // The native stage, in drawable pixels.
    int stageWidth() const { return _width; }
    int stageHeight() const { return _height; }
    int fullScreenWidth() const { return _width; }
    int fullScreenHeight() const { return _height; }
    bool fullScreen() const;
    /// Only a window can go full screen.
    bool allowsFullScreen() const { return _window != nullptr; }
    void setFullScreen(bool fullScreen);
    /// While false, resizes that would turn the phone wait until it is true again.
    bool autoOrients() const { return _autoOrients; }
    void setAutoOrients(bool autoOrients);
    /// Turning a phone that has no sensor: the window swaps its sides when asked for the other orientation.
    void setStageOrientationPortrait(bool portrait);

    // Device facts.
    int screenResolutionX() const { return REPORTED_RESOLUTION; }
    std::string osDescription() const;
    /// The user's preferred language as a lower-case code, such as "ru"; "en" when the system names none.
    std::string language() const;
    /// The runtime's capability report; the density follows "&DP=".
    std::string capabilities() const;
    /// Whether the device's orientation sensor is there; the desktop's own has none.
    bool hasAccelerometer() const;
    const std::string& appVersion() const { return _options.appVersion; }
    const std::map<std::string, std::string>& startParameters() const { return _options.startParameters; }
    const std::string& installFolder() const { return _options.installFolder; }
    const std::string& dataFolder() const { return _options.dataFolder; }
    /// Hands the memory that freed pictures and screens left unused in the heap back to the system.
    void requestGarbageCollection();

    bool suspended() const { return _suspended; }
    void setSuspended(bool suspended);

    const Ref<Stage>& stage() const { return _stage; }
    Renderer* renderer() const { return _renderer.get(); }
    /// For tests and the gallery: draws with this renderer from now on (a GL context must be current).
    void attachRenderer(std::unique_ptr<Renderer> renderer);

    /// Runs one frame that comes elapsedMs after the last; draws if there is a renderer and something changed.
    void runFrame(double elapsedMs);
    /// Runs frames of one frame's time each, as fast as the processor allows.
    void advanceFrames(int count);
    /// The desktop's loop at 30 frames a second until exit() or the window closes.
    int runLoop();
    void exit(int code = 0);
    bool exitRequested() const { return _exitRequested; }

    /// A touch as if from the screen, in stage pixels; for the scenario driver.
    void injectTouch(int id, TouchKind kind, double x, double y) { touch(id, kind, x, y); }
    void injectKey(Key key, char letter = 0, bool shift = false) { this->key(key, letter, shift); }
    void injectResize(int width, int height);

    /// For measuring: the observer hears after every frame the milliseconds of processor time that the frame took on
    /// this thread (input, update and batching; not the graphics' own rasterising) and whether it drew.
    void setFrameObserver(std::function<void(double ownMs, bool drew)> observer)
    {
        _frameObserver = std::move(observer);
    }

    /// Every `every`-th frame that repaints only a part of the window is drawn whole beside it (0: never); a pixel
    /// that differs is told by frameMismatch() until the next such check.
    void checkWholeFrames(int every) { _checkEvery = every; }
    const std::string& frameMismatch() const { return _frameMismatch; }

    /// Services poll here every frame: HTTP replies, sounds, reminders.
    void addFramePoll(std::function<void()> poll) { _polls.push_back(std::move(poll)); }

    ~Runtime() override;

private:
    explicit Runtime(Options options);

    void touch(int id, TouchKind kind, double x, double y) override;
    void wheel(double x, double y, double steps) override;
    void key(Key key, char letter, bool shift) override;
    void windowResized() override;
    void exposed() override;
    void minimised(bool minimised) override;
    void quitRequested() override { exit(0); }

    void applyPendingResize();
    /// True when it drew.
    bool draw();

    Options _options;
    int _width = 0;
    int _height = 0;
    int _pendingWidth = 0;
    int _pendingHeight = 0;
    bool _resizePending = false;
    bool _autoOrients = true;
    bool _suspended = false;
    bool _exitRequested = false;
    int _checkEvery = 0;
    int _partialFrames = 0;
    std::string _frameMismatch;
    int _exitCode = 0;
    std::unique_ptr<DesktopWindow> _window;
    std::unique_ptr<InputTranslator> _input;
    std::unique_ptr<Renderer> _renderer;
    Ref<Stage> _stage;
    std::vector<std::function<void()>> _polls;
    std::function<void(double, bool)> _frameObserver;
};

} // namespace pf
