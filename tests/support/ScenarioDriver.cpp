/*
 * Starts the runtime headless on a temporary data folder, then drives it by injecting touches,
 * keys and resizes and advancing frames by hand. Each injected input is followed by at least one
 * frame, so a test can look at the stage as soon as the call returns. Taps and swipes look up
 * their part by path and check with the stage's hit test that a touch there would reach it. The
 * runtime is reached through its global instance, so only one driver can sensibly live at a time.
 */
#include "tests/support/ScenarioDriver.h"

#include "platform/desktop/DesktopWindow.h"
#include "platform/desktop/Runtime.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Stage.h"
#include "platform/display/gl/Renderer.h"
#include "platform/vector/BitmapCodec.h"

#include <fstream>
#include <stdexcept>
#include <vector>

namespace hd::test {

namespace {

// An empty path gives no steps, so find("") returns the stage itself. "a/" gives just "a", while
// "a//b" gives "a", "" and "b". The views point into the caller's text, which must outlive them.
std::vector<std::string_view> splitPath(std::string_view path)
{
    std::vector<std::string_view> steps;
    while (!path.empty()) {
        auto slash = path.find('/');
        steps.push_back(path.substr(0, slash));
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return steps;
}

/// The first descendant of root, depth first in display order, that is named so.
pf::Ref<pf::DisplayObject> findBelow(const pf::DisplayObjectContainer& root, std::string_view name)
{
    for (int i = 0; i < root.numChildren(); ++i) {
        pf::Ref<pf::DisplayObject> child = root.getChildAt(i);
        if (child->name() == name) {
            return child;
        }
        if (auto container = std::dynamic_pointer_cast<pf::DisplayObjectContainer>(child)) {
            if (auto found = findBelow(*container, name)) {
                return found;
            }
        }
    }
    return nullptr;
}

// Walks up the parents from object; a null object gives false.
bool isAncestorOrSelf(const pf::DisplayObject* ancestor, const pf::DisplayObject* object)
{
    for (; object != nullptr; object = object->parent()) {
        if (object == ancestor) {
            return true;
        }
    }
    return false;
}

} // namespace

ScenarioDriver::ScenarioDriver(Options options)
{
    pf::Runtime::Options runtimeOptions;
    runtimeOptions.width = options.width;
    runtimeOptions.height = options.height;
    // The member _data is built before this body runs, so the folder already exists and is already
    // the data root when the runtime starts.
    runtimeOptions.dataFolder = _data.path().string();
    runtimeOptions.installFolder = HD_TEST_INSTALL_FOLDER;
    runtimeOptions.startParameters = options.startParameters;
    pf::Runtime& started = pf::Runtime::startHeadless(runtimeOptions);
    if (options.drawing) {
        std::string error;
        _window = pf::DesktopWindow::open("scenario", options.width, options.height, true, error);
        if (!_window) {
            throw std::runtime_error("no offscreen drawing: " + error);
        }
        started.attachRenderer(std::make_unique<pf::Renderer>());
    }
}

ScenarioDriver::~ScenarioDriver()
{
    // The runtime holds the renderer, so it goes first, while the window that was opened for
    // drawing still exists. The data folder goes last, as a member destroyed after this body.
    pf::Runtime::shutDown();
    _window.reset();
}

pf::Runtime& ScenarioDriver::runtime()
{
    return pf::Runtime::instance();
}

pf::Stage& ScenarioDriver::stage()
{
    return *runtime().stage();
}

void ScenarioDriver::advance(int frames)
{
    runtime().advanceFrames(frames);
}

bool ScenarioDriver::advanceUntil(const std::function<bool()>& condition, int maxFrames)
{
    // The condition is tested before each frame and once more after the last: a limit of 3 allows
    // three frames and four tests, and a limit of 0 tests once without advancing.
    for (int frame = 0; frame < maxFrames; ++frame) {
        if (condition()) {
            return true;
        }
        advance();
    }
    return condition();
}

pf::Ref<pf::DisplayObject> ScenarioDriver::find(std::string_view path) const
{
    pf::Ref<pf::DisplayObject> current = pf::Runtime::instance().stage();
    for (std::string_view step : splitPath(path)) {
        auto container = std::dynamic_pointer_cast<pf::DisplayObjectContainer>(current);
        if (!container) {
            return nullptr;
        }
        // Each step keeps only the first match and does not go back. With two parts named "a",
        // "a/b" gives null when the first has no "b" below it, even if the second has one.
        current = findBelow(*container, step);
        if (!current) {
            return nullptr;
        }
    }
    return current;
}

pf::Ref<pf::DisplayObject> ScenarioDriver::get(std::string_view path) const
{
    auto found = find(path);
    if (!found) {
        throw std::runtime_error("no part at \"" + std::string(path) + "\"");
    }
    return found;
}

bool ScenarioDriver::isShown(std::string_view path) const
{
    auto found = find(path);
    if (!found || found->stage() == nullptr) {
        return false;
    }
    // An alpha of 0 anywhere up the chain hides the part as well. Position is not looked at, so a
    // part that is covered or outside the view still counts as shown.
    for (const pf::DisplayObject* object = found.get(); object != nullptr; object = object->parent()) {
        if (!object->visible() || object->alpha() <= 0) {
            return false;
        }
    }
    return true;
}

pf::Point ScenarioDriver::centreOf(std::string_view path) const
{
    auto part = get(path);
    pf::Stage& onStage = *pf::Runtime::instance().stage();
    pf::Point centre = part->getBounds(&onStage).center();
    pf::Ref<pf::DisplayObject> hit = onStage.hitTest(centre);
    // A hit on a descendant counts, such as the label inside a button. A hit on a parent or on a
    // part lying above does not.
    if (!hit || !isAncestorOrSelf(part.get(), hit.get())) {
        std::string other = hit ? "\"" + hit->name() + "\"" : "nothing";
        throw std::runtime_error("a tap on \"" + std::string(path) + "\" would reach " + other);
    }
    return centre;
}

void ScenarioDriver::tap(std::string_view path)
{
    pf::Point centre = centreOf(path);
    tapAt(centre.x, centre.y);
}

void ScenarioDriver::tapAt(double x, double y)
{
    using Kind = pf::IInputSink::TouchKind;
    // Takes stage coordinates and makes no hit check, unlike tap(). The frames between press and
    // release let the game see them as two separate events.
    runtime().injectTouch(0, Kind::Down, x, y);
    advance(FRAMES_PER_PRESS);
    runtime().injectTouch(0, Kind::Up, x, y);
    advance(FRAMES_PER_PRESS);
}

void ScenarioDriver::swipe(std::string_view path, double dx, double dy)
{
    using Kind = pf::IInputSink::TouchKind;
    pf::Point start = centreOf(path);
    runtime().injectTouch(0, Kind::Down, start.x, start.y);
    advance();
    for (int step = 1; step <= SWIPE_STEPS; ++step) {
        // Converted to double first, as 1 / 4 in integers would be 0. With dx = 40 the moves land
        // at 10, 20, 30 and 40 from the start, one frame apart, and the release repeats the last
        // position.
        double part = double(step) / SWIPE_STEPS;
        runtime().injectTouch(0, Kind::Move, start.x + dx * part, start.y + dy * part);
        advance();
    }
    runtime().injectTouch(0, Kind::Up, start.x + dx, start.y + dy);
    advance(FRAMES_PER_PRESS);
}

void ScenarioDriver::pressBack()
{
    runtime().injectKey(pf::Key::Back);
    advance();
}

void ScenarioDriver::resize(int width, int height)
{
    runtime().injectResize(width, height);
    advance();
}

pf::Bitmap ScenarioDriver::screenshot()
{
    pf::Renderer* renderer = runtime().renderer();
    // There is a renderer only when the constructor was asked for drawing.
    if (renderer == nullptr) {
        throw std::logic_error("screenshots need a driver started with drawing");
    }
    return stage().drawToBitmap(*renderer);
}

void ScenarioDriver::saveScreenshot(const std::string& pngPath)
{
    std::vector<std::uint8_t> png = pf::BitmapCodec::encodePng(screenshot());
    std::ofstream(pngPath, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
}

} // namespace hd::test
