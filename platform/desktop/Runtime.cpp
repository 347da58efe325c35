/*
 * Runs the game's frames and holds the one runtime that the program reaches through instance().
 * With a window, InputTranslator turns SDL events into calls on the private IInputSink methods;
 * the inject methods feed the same paths by hand. runFrame() takes input, applies the queued size,
 * moves the clock and the game on, polls the services and draws. Resizes and exit() only leave a
 * mark that a later step picks up, while touches and keys are passed on directly.
 */
#include "platform/desktop/Runtime.h"

#include "platform/audio/AudioEngine.h"
#include "platform/core/Clock.h"
#include "platform/core/Diagnostics.h"
#include "platform/core/Timer.h"
#include "platform/desktop/DesktopWindow.h"
#include "platform/desktop/FramePacer.h"
#include "platform/device/DeviceServices.h"
#include "platform/device/IOrientationSensor.h"
#include "platform/display/Juggler.h"
#include "platform/display/Stage.h"
#include "platform/display/TouchProcessor.h"
#include "platform/display/gl/Renderer.h"
#include "platform/http/HttpClient.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/Files.h"

#include <SDL.h>
#include <malloc.h>
#include <sys/utsname.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <ctime>
#include <fstream>
#include <stdexcept>

namespace pf {

namespace {

std::unique_ptr<Runtime>& current()
{
    static std::unique_ptr<Runtime> runtime;
    return runtime;
}

std::int64_t systemWallMilliseconds()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// The first PRETTY_NAME line wins; 12 is the length of "PRETTY_NAME=", so PRETTY_NAME="Some Linux"
// gives Some Linux without its quotes. A missing file or line gives "Linux".
std::string osReleaseName()
{
    std::ifstream release("/etc/os-release");
    std::string line;
    while (std::getline(release, line)) {
        if (line.starts_with("PRETTY_NAME=")) {
            std::string name = line.substr(12);
            if (name.size() >= 2 && name.front() == '"' && name.back() == '"') {
                name = name.substr(1, name.size() - 2);
            }
            return name;
        }
    }
    return "Linux";
}

TouchPhase phaseOf(IInputSink::TouchKind kind)
{
    switch (kind) {
    case IInputSink::TouchKind::Down:
        return TouchPhase::Began;
    case IInputSink::TouchKind::Move:
        return TouchPhase::Moved;
    case IInputSink::TouchKind::Up:
        return TouchPhase::Ended;
    case IInputSink::TouchKind::Hover:
        break;
    }
    return TouchPhase::Hover;
}

/// The processor time of the calling thread: the game's own work, without the time that it waits for the graphics.
double threadProcessorMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
}

bool isPortrait(int width, int height)
{
    return width <= height;
}

} // namespace

namespace {

/// Blocks of this size and more, most of them pictures and the graphics' copies of them, are mapped each of its own,
/// so that a picture let go gives its memory back to the system at once instead of leaving a hole in the heap.
constexpr int OWN_MAPPING_BYTES = 512 * 1024;

} // namespace

Runtime::Runtime(Options options) : _options(std::move(options)), _width(_options.width), _height(_options.height)
{
    // Setting the threshold also stops glibc from raising it by itself as big blocks are freed, so
    // the limit stays at 524288 bytes.
    mallopt(M_MMAP_THRESHOLD, OWN_MAPPING_BYTES);
}

Runtime::~Runtime() = default;

Runtime& Runtime::instance()
{
    if (!current()) {
        throw std::logic_error("the runtime has not been started");
    }
    return *current();
}

bool Runtime::exists()
{
    return current() != nullptr;
}

Runtime& Runtime::startHeadless(const Options& options)
{
    shutDown();
    current().reset(new Runtime(options));
    Runtime& runtime = *current();
    Clock::instance().reset(systemWallMilliseconds());
    if (!options.dataFolder.empty()) {
        DataFolder::setRoot(options.dataFolder);
    }
    if (!options.installFolder.empty()) {
        Files::setAssetsRoot(options.installFolder);
    }
    runtime._stage = make<Stage>(runtime._width, runtime._height);
    return runtime;
}

Runtime& Runtime::startWindowed(const Options& options, std::unique_ptr<DesktopWindow> window,
                                std::unique_ptr<Renderer> renderer)
{
    Runtime& runtime = startHeadless(options);
    runtime._width = window->drawableWidth();
    runtime._height = window->drawableHeight();
    runtime._stage->setStageSize(runtime._width, runtime._height);
    // The private base can be reached only from inside the class, hence the cast here. The
    // translator keeps the raw window handle; it is declared after _window and so destroyed before
    // it.
    runtime._input = std::make_unique<InputTranslator>(window->handle(), static_cast<IInputSink&>(runtime));
    runtime._window = std::move(window);
    runtime._renderer = std::move(renderer);
    return runtime;
}

void Runtime::requestGarbageCollection()
{
    malloc_trim(0);
}

void Runtime::shutDown()
{
    if (!current()) {
        return;
    }
    // Timers and the main juggler live outside the runtime, so they are cleared first. During the
    // reset below exists() is already false and instance() throws, which destructors run by it
    // must reckon with.
    Timer::stopAll();
    Juggler::main().purge();
    current().reset();
}

bool Runtime::fullScreen() const
{
    return _window && _window->fullScreen();
}

void Runtime::setFullScreen(bool fullScreen)
{
    if (_window) {
        _window->setFullScreen(fullScreen);
    }
}

void Runtime::setAutoOrients(bool autoOrients)
{
    _autoOrients = autoOrients;
}

void Runtime::setStageOrientationPortrait(bool portrait)
{
    if (isPortrait(_width, _height) == portrait) {
        return;
    }
    // For example, 720 by 1280 asked for landscape becomes 1280 by 720. Without a window the swap
    // is queued like any other resize and waits for applyPendingResize().
    if (_window) {
        SDL_SetWindowSize(_window->handle(), _height, _width);
    } else {
        injectResize(_height, _width);
    }
}

std::string Runtime::osDescription() const
{
    utsname system{};
    std::string kernel = uname(&system) == 0 ? std::string(system.sysname) + " " + system.release : "Linux";
    return osReleaseName() + " (" + kernel + ")";
}

std::string Runtime::language() const
{
    std::string code;
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        // The list is in order of preference, so the first entry counts; its country is left out.
        // The text is copied before the list is freed.
        if (locales[0].language != nullptr) {
            code = locales[0].language;
        }
        SDL_free(locales);
    }
    std::transform(code.begin(), code.end(), code.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return code.empty() ? std::string("en") : code;
}

bool Runtime::hasAccelerometer() const
{
    return DeviceServices::orientationSensor()->available();
}

std::string Runtime::capabilities() const
{
    return "OS=" + osReleaseName() + "&R=" + std::to_string(REPORTED_RESOLUTION) + "&DP=" + std::to_string(DENSITY);
}

void Runtime::setSuspended(bool suspended)
{
    if (_suspended == suspended) {
        return;
    }
    // Set before the event goes out, so that listeners asking suspended() get the new state.
    _suspended = suspended;
    // In the background the graphics may be taken away: what was drawn into pictures is kept while it still can be.
    if (suspended && _renderer) {
        _renderer->keepDrawings();
    }
    dispatchEventWith(std::string(suspended ? DEACTIVATE : ACTIVATE));
}

void Runtime::attachRenderer(std::unique_ptr<Renderer> renderer)
{
    // What was drawn into pictures comes back with the next renderer.
    if (_renderer) {
        _renderer->keepDrawings();
    }
    _renderer = std::move(renderer);
    _stage->setRequiresRedraw();
}

void Runtime::touch(int id, TouchKind kind, double x, double y)
{
    _stage->touchProcessor().enqueue(id, phaseOf(kind), x, y);
}

// Steps multiply: two up give 1.1 * 1.1 = 1.21, one down gives 1 / 1.1, about 0.91, so equal steps
// up and down cancel out.
void Runtime::wheel(double x, double y, double steps)
{
    // The wheel zooms like two fingers spreading or closing about the pointer, and each step's pinch ends.
    _stage->touchProcessor().pinchAt(x, y, std::pow(WHEEL_ZOOM_PER_STEP, steps));
}

void Runtime::key(Key pressed, char letter, bool shift)
{
    dispatchEventWith(std::string(KEY_DOWN), false, KeyPress{pressed, letter, shift});
}

void Runtime::windowResized()
{
    if (_window) {
        injectResize(_window->drawableWidth(), _window->drawableHeight());
    }
}

void Runtime::exposed()
{
    _stage->setRequiresRedraw();
}

void Runtime::minimised(bool minimised)
{
    setSuspended(minimised);
}

void Runtime::injectResize(int width, int height)
{
    // Coalesced: the last size of a frame is the one the game hears, once, at the start of the next.
    _pendingWidth = width;
    _pendingHeight = height;
    // Compared with the size in force, so going back to it within a frame cancels the resize: a
    // width of 720 to 800 and back to 720 leaves nothing to apply.
    _resizePending = width != _width || height != _height;
}

void Runtime::applyPendingResize()
{
    if (!_resizePending) {
        return;
    }
    // Held back while the game forbids turning, when the new size would turn the phone.
    if (!_autoOrients && isPortrait(_pendingWidth, _pendingHeight) != isPortrait(_width, _height)) {
        // The mark stays set, so the size is tried again each frame until turning is allowed or
        // another size replaces it. From 720 by 1280, 1280 by 720 waits while 600 by 1000 goes
        // through.
        return;
    }
    // Cleared before the event, so a listener that calls injectResize() queues a size for the next
    // frame instead of having it wiped.
    _resizePending = false;
    _width = _pendingWidth;
    _height = _pendingHeight;
    _stage->setStageSize(_width, _height);
    dispatchEventWith(std::string(STAGE_RESIZE));
}

void Runtime::runFrame(double elapsedMs)
{
    const double started = _frameObserver ? threadProcessorMs() : 0;
    bool drew = false;
    if (_input) {
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0) {
            _input->handle(event);
        }
    }
    // After the input, which may bring a new size, and before ENTER_FRAME, so that the frame's
    // listeners already see it.
    applyPendingResize();
    Clock::instance().advance(elapsedMs);
    dispatchEventWith(std::string(Event::ENTER_FRAME));
    // Read only now, as input and ENTER_FRAME listeners may have changed it. Time that passes
    // while suspended is not handed to timers and animations later.
    if (!_suspended) {
        double seconds = elapsedMs / 1000.0;
        Timer::advanceAll(elapsedMs);
        Juggler::main().advanceTime(seconds);
        _stage->advanceTime(seconds);
    }
    // The services answer on the frame loop: HTTP replies, finished sounds, calls that services queued for later.
    HttpClient::instance().poll();
    AudioEngine::instance().update();
    DeviceServices::update();
    for (const auto& poll : _polls) {
        runGuarded("poll", poll);
    }
    if (!_suspended) {
        drew = draw();
    }
    if (_frameObserver) {
        _frameObserver(threadProcessorMs() - started, drew);
    }
}

bool Runtime::draw()
{
    if (!_renderer || !_stage->needsRedraw()) {
        return false;
    }
    // The window's pixels may change with every resize; the renderer draws into all of them.
    if (_window) {
        _window->prepareFrame();
    }
    _renderer->setDrawableSize(_window ? _window->drawableWidth() : _width,
                               _window ? _window->drawableHeight() : _height);
    if (_window) {
        _renderer->setKeepsFrame(_window->keepsFrame());
    }
    // The order of the tests matters: with _checkEvery at 0 the remainder is never taken, and
    // frames that the renderer cannot repaint in part are not counted. With 3, the third, sixth
    // and ninth counted frames are checked.
    const bool check = _checkEvery > 0 && _renderer->canRepaintPart() && ++_partialFrames % _checkEvery == 0;
    if (check) {
        _frameMismatch = _stage->renderChecked(*_renderer);
    } else {
        _stage->render(*_renderer);
    }
    const Renderer::Repainted repainted = _renderer->takeRepainted();
    // Nothing was repainted, so the window is not presented and the frame counts as not drawn.
    if (!repainted.whole && repainted.areas.empty()) {
        return false;
    }
    if (_window) {
        _window->present(repainted);
    }
    return true;
}

void Runtime::advanceFrames(int count)
{
    for (int i = 0; i < count && !_exitRequested; ++i) {
        runFrame(Clock::FRAME_MS);
    }
}

int Runtime::runLoop()
{
    using clock = std::chrono::steady_clock;
    auto start = clock::now();
    auto sinceStart = [start] { return std::chrono::duration<double, std::milli>(clock::now() - start).count(); };
    FramePacer pacer(Clock::FRAME_MS);
    double previous = 0;
    while (!_exitRequested) {
        double now = sinceStart();
        pacer.beginFrame(now);
        // The game gets the real time between two frame starts: starts at 100 and 150 ms give 50.
        // A slow frame is thus made up by the next, and the first gets almost nothing.
        runFrame(now - previous);
        previous = now;
        double wait = pacer.waitAfter(sinceStart());
        // SDL_Delay() takes whole milliseconds, so 12.7 sleeps 12. The test also keeps a negative
        // wait from being cast to an unsigned number.
        if (wait >= 1) {
            SDL_Delay(static_cast<Uint32>(wait));
        }
    }
    return _exitCode;
}

// Only leaves a mark: the running frame is finished before runLoop() returns the code.
void Runtime::exit(int code)
{
    _exitRequested = true;
    _exitCode = code;
}

} // namespace pf
