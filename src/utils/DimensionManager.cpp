/*
 * Keeps the screen metrics in Dim in step with the window or device. init() stores the runtime and
 * takes the first measurement; after that a stage resize leads to measure(), which books
 * afterMeasure() for the next frame, and that one announces the new size. recalculate() derives
 * the root and dialog scales from the measured values, so it must run after a measurement.
 * Separately, a timer feeds the device's orientation to refreshOrientation(), which asks the
 * runtime to turn the stage. State carries the runtime, the timer and the pending wait between
 * these calls.
 */
#include "utils/DimensionManager.h"

#include "games/bubble/BubbleMain.h"
#include "modules/Root3d.h"
#include "platform/desktop/Runtime.h"
#include "ui/WebBrowser.h"
#include "ui/panels/CookCollectsVegetables.h"
#include "ui/panels/MegaHarvesterPanel.h"
#include "utils/Dim.h"
#include "utils/Log.h"
#include "utils/TimeoutUtil.h"

#include "platform/core/Timer.h"
#include "platform/device/DeviceServices.h"
#include "platform/device/IOrientationSensor.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace hd {

namespace {

constexpr int HD_RESOLUTION = 640;
constexpr double TABLET_INCHES = 3;
constexpr int RESIZE_DELAY_FRAMES = 1;
constexpr std::string_view DENSITY_FIELD = "&DP=";

struct State {
    pf::Runtime* runtime = nullptr;
    pf::Ref<pf::Timer> poll;
    DimensionManager::StageOrientation stageOrientation = DimensionManager::StageOrientation::Default;
    // True from measure() until afterMeasure(); resize events in that time start no measurement of
    // their own.
    bool waiting = false;
};

State& state()
{
    static State current;
    return current;
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

std::string urlDecoded(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A % without two hexadecimal digits after it stays as it is. %26DP%3D320 becomes &DP=320.
        if (text[i] == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 && hexValue(text[i + 2]) >= 0) {
            out += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
            i += 2;
        } else if (text[i] == '+') {
            out += ' ';
        } else {
            out += text[i];
        }
    }
    return out;
}

/// Cut to a whole number, but a quotient that comes out a hair below a whole one (W / (W / 760)) counts as that one.
int wholeUnits(double value)
{
    constexpr double ROUNDING_SLACK = 1e-6;
    return static_cast<int>(std::floor(value + ROUNDING_SLACK));
}

bool isUpright(DimensionManager::StageOrientation orientation)
{
    using S = DimensionManager::StageOrientation;
    return orientation == S::Default || orientation == S::UpsideDown;
}

} // namespace

double DimensionManager::densityOf(std::string_view capabilities, double otherwise)
{
    const std::string decoded = urlDecoded(capabilities);
    const std::size_t at = decoded.find(DENSITY_FIELD);
    if (at == std::string::npos) {
        return otherwise;
    }
    try {
        // stod stops at the first character that cannot belong to the number, so 320&X=1 reads as
        // 320. With no number at all it throws, and the fallback applies.
        const double value = std::stod(decoded.substr(at + DENSITY_FIELD.size()));
        return value > 0 ? value : otherwise;
    } catch (const std::exception&) {
        return otherwise;
    }
}

pf::EventDispatcher& DimensionManager::dispatcher()
{
    // Made on first use and kept apart from State, so listeners can register before init().
    static const pf::Ref<pf::EventDispatcher> bus = pf::make<pf::EventDispatcher>();
    return *bus;
}

void DimensionManager::init(pf::Runtime& runtime)
{
    State& current = state();
    // measure() throws without the runtime and its tablet test divides by Dim::DPI, so both are
    // set before it runs.
    current.runtime = &runtime;
    // A report without a density keeps the desktop's 160, which the tablet test and the map's zoom divide by.
    Dim::DPI = densityOf(runtime.capabilities(), Dim::DPI);
    runtime.setAutoOrients(Dim::autoOrient());
    runtime.addEventListener(pf::Runtime::STAGE_RESIZE, &DimensionManager::onStageResize);
    measure();
    if (runtime.hasAccelerometer() && !current.poll) {
        // Only a device with a sensor polls it; the desktop window has none, and turns by its shape.
        current.poll = pf::Timer::every(
            ORIENTATION_POLL_MS, [] { refreshOrientation(pf::DeviceServices::orientationSensor()->orientation()); });
    }
}

void DimensionManager::onStageResize(pf::Event&)
{
    if (state().waiting) {
        // The size is read again when the wait ends.
        return;
    }
    measure();
}

void DimensionManager::measure()
{
    State& current = state();
    if (current.runtime == nullptr) {
        throw std::logic_error("stage is not defined. call init() first");
    }
    pf::Runtime& runtime = *current.runtime;
    Dim::fullScreen = runtime.fullScreen();
    Dim::W = runtime.fullScreenWidth();
    Dim::H = runtime.fullScreenHeight();
    const std::string os = runtime.osDescription();
    // iPods and devices whose description contains "iPad1," stay with the smaller layouts whatever
    // their resolution.
    Dim::HD = runtime.screenResolutionX() >= HD_RESOLUTION && os.find("iPod") == std::string::npos &&
              os.find("iPad1,") == std::string::npos;
    // A square screen counts as portrait.
    if (Dim::W > Dim::H) {
        Dim::orientation = std::string(LANDSCAPE);
        Dim::sizeLayout = Dim::HD ? sizeHDlayoutLandscape : sizeNonHDlayoutLandscape;
        // 1920 x 1080 gives 1.78 / 1.5 = 1.19; 1024 x 768 gives 1.33 / 1.5 = 0.89.
        Dim::fitScale = (Dim::W / Dim::H) / (Dim::sizeLayout.width / Dim::sizeLayout.height);
    } else {
        Dim::orientation = std::string(PORTRAIT);
        Dim::sizeLayout = Dim::HD ? sizeHDlayoutPortrait : sizeNonHDlayoutPortrait;
        Dim::fitScale = (Dim::H / Dim::W) / (Dim::sizeLayout.height / Dim::sizeLayout.width);
    }
    // At a density of 160, a shorter side of 768 pixels is 4.8 inches and makes a tablet.
    Dim::tablet = std::min(Dim::W, Dim::H) / Dim::DPI > TABLET_INCHES;
    Log::add(Dim::W, Dim::H);
    if (Root3d::exists()) {
        Root3d::instance().setVisible(false);
    }
    current.waiting = true;
    TimeoutUtil::timeout(RESIZE_DELAY_FRAMES, &DimensionManager::afterMeasure);
}

void DimensionManager::afterMeasure()
{
    State& current = state();
    current.waiting = false;
    // reset() does not cancel the timeout, so the runtime may have been forgotten by now.
    if (current.runtime == nullptr) {
        return;
    }
    // A resize that came during the wait would otherwise leave the layout at the old size.
    if (current.runtime->fullScreenWidth() != Dim::W || current.runtime->fullScreenHeight() != Dim::H) {
        // Starts another wait with the root still hidden, so RESIZE goes out only once the size
        // read after a wait matches the one measured before it.
        measure();
        return;
    }
    if (Root3d::exists()) {
        Root3d::instance().setVisible(true);
    }
    pf::Event event{std::string(RESIZE)};
    dispatcher().dispatchEvent(event);
}

double DimensionManager::rootScaleFor(double width, bool portrait)
{
    // In landscape this is 1500 * 760 / 900 = 1266.67 units, so a width of 1920 pixels gives a
    // scale of about 1.516.
    const double designWidth = portrait ? Dim::SOC_W : MAP_WIDTH * Dim::SOC_W / MAP_HEIGHT;
    return width / designWidth;
}

void DimensionManager::recalculate()
{
    const bool portrait = Dim::isPortrait();
    const double rootScale = rootScaleFor(Dim::W, portrait);
    // Pixels per dialog unit. The smaller ratio wins, so the whole design fits in both directions;
    // its 1920 side goes with the height in portrait and with the width in landscape.
    const double guiDesign = portrait ? std::min(Dim::H / Dim::MOB_GUI_WIDTH, Dim::W / Dim::MOB_GUI_HEIGHT)
                                      : std::min(Dim::W / Dim::MOB_GUI_WIDTH, Dim::H / Dim::MOB_GUI_HEIGHT);
    // Turns pixels per dialog unit into root units per dialog unit: 1920 x 1280 gives 1 / 1.516 =
    // 0.66.
    Dim::guiScale = guiDesign / rootScale;
    if (Root3d::exists()) {
        Root3d::instance().setScale(rootScale);
    }
    Dim::W_S = wholeUnits(Dim::W / rootScale);
    Dim::H_S = wholeUnits(Dim::H / rootScale);
    Log::i("Dim.W " + textOf(Dim::W) + " Dim.H " + textOf(Dim::H));
    Log::i("Dim.W_S " + textOf(Dim::W_S) + " Dim.H_S " + textOf(Dim::H_S));
    if (Root3d::exists()) {
        Root3d::instance().gameContainer()->setRotation(0);
    }
    // The two divisions together divide by guiDesign. For 1920 x 1080 that is 0.84375, giving
    // about 2275.6 x 1280: one side meets the design size and the other is at least as long.
    Dim::guiRect = {0, 0, Dim::W / Dim::guiScale / rootScale, Dim::H / Dim::guiScale / rootScale};
}

void DimensionManager::refreshOrientation(DeviceOrientation held)
{
    // Leaving here does not touch the stored orientation, so a turn made meanwhile is still
    // carried out by the first poll after the block ends.
    if (!Dim::autoOrient() || BubbleMain::megaHarvester || CookCollectsVegetables::onScreen ||
        MegaHarvesterPanel::PanelOnScreen || WebBrowser::onScreen) {
        return;
    }
    StageOrientation wanted;
    switch (held) {
    case DeviceOrientation::Upright:
        wanted = StageOrientation::Default;
        break;
    case DeviceOrientation::TurnedRight:
        // The stage turns against the device, which keeps the picture upright for the player.
        wanted = StageOrientation::RotatedLeft;
        break;
    case DeviceOrientation::TurnedLeft:
        wanted = StageOrientation::RotatedRight;
        break;
    case DeviceOrientation::UpsideDown:
        wanted = StageOrientation::UpsideDown;
        break;
    // Any other reading keeps the present orientation.
    default:
        return;
    }
    State& current = state();
    // Without this check each poll would disable the buttons again, even with the device at rest.
    if (wanted == current.stageOrientation) {
        return;
    }
    current.stageOrientation = wanted;
    ButtonsDisable = true;
    TimeoutUtil::timeout(BUTTONS_DISABLE_FRAMES, [] { ButtonsDisable = false; });
    if (current.runtime != nullptr) {
        // The runtime learns only portrait or not: both rotated orientations pass false, and a
        // flip from Default to UpsideDown passes true again.
        current.runtime->setStageOrientationPortrait(isUpright(wanted));
    }
}

DimensionManager::StageOrientation DimensionManager::stageOrientation()
{
    return state().stageOrientation;
}

void DimensionManager::reset()
{
    State& current = state();
    // A runtime that was shut down and replaced holds no listener of ours any more.
    if (current.runtime != nullptr && pf::Runtime::exists() && current.runtime == &pf::Runtime::instance()) {
        current.runtime->removeEventListener(pf::Runtime::STAGE_RESIZE, &DimensionManager::onStageResize);
    }
    if (current.poll) {
        current.poll->stop();
    }
    // Also ends a pending wait and puts the stage orientation back to Default, so the next init()
    // starts from the beginning. The timer is stopped first because its reference is dropped here.
    current = {};
    ButtonsDisable = false;
    dispatcher().removeEventListeners();
}

} // namespace hd
