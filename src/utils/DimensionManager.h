#pragma once

#include "platform/core/EventDispatcher.h"
#include "platform/core/Geometry.h"
#include "platform/device/IOrientationSensor.h"

#include <string_view>

namespace pf {
class Runtime;
}

namespace hd {

/// Measures the screen into Dim when the app starts and after every resize of the stage, and tells its listeners one
/// frame later with RESIZE, once the scene may be laid out again. It hides the display root in between, so that no
/// frame shows the old layout at the new size. It also turns the stage to follow the device on phones that have an
/// accelerometer, and works out the root and dialog-layer metrics for the controller's resize handler.
class DimensionManager {
public:
    static constexpr std::string_view RESIZE = "DimensionManager.resize";
    static constexpr std::string_view LANDSCAPE = "DimensionManager.LANDSCAPE";
    static constexpr std::string_view PORTRAIT = "DimensionManager.PORTRAIT";

    static constexpr pf::Rectangle sizeHDlayoutLandscape{0, 0, 1920, 1280};
    static constexpr pf::Rectangle sizeHDlayoutPortrait{0, 0, 1280, 1920};
    static constexpr pf::Rectangle sizeNonHDlayoutLandscape{0, 0, 960, 640};
    static constexpr pf::Rectangle sizeNonHDlayoutPortrait{0, 0, 640, 960};

    /// Frames during which buttons stay dead after the poll turned the stage.
    static constexpr int BUTTONS_DISABLE_FRAMES = 5;
    static constexpr double ORIENTATION_POLL_MS = 2000;
    /// The height in root units of one map location, whose picture is designed 1500 x 900.
    static constexpr double MAP_WIDTH = 1500;
    static constexpr double MAP_HEIGHT = 900;

    /// Buttons send nothing while this is set.
    static inline bool ButtonsDisable = false;

    /// How the device is held, as its sensor tells.
    using DeviceOrientation = pf::DeviceOrientation;
    /// The stage orientations a runtime can be asked for.
    enum class StageOrientation { Default, RotatedLeft, RotatedRight, UpsideDown };

    /// Keeps the runtime, reads the density, measures once and measures again on every stage resize.
    static void init(pf::Runtime& runtime);
    /// The density after "&DP=" in a runtime's capability report, which may come URL-encoded; otherwise when the
    /// report has none, or none above zero.
    static double densityOf(std::string_view capabilities, double otherwise);

    template <class Owner, class Fn>
    static void addEventListener(std::string_view type, Owner* owner, Fn fn)
    {
        dispatcher().addEventListener(type, owner, fn);
    }
    template <class Owner, class Fn>
    static void removeEventListener(std::string_view type, Owner* owner, Fn fn)
    {
        dispatcher().removeEventListener(type, owner, fn);
    }
    static void dispatchEvent(pf::Event& event) { dispatcher().dispatchEvent(event); }
    static pf::EventDispatcher& dispatcher();

    /// Reads the screen into Dim. Throws when init() was not called.
    static void measure();

    /// The root scale, the dialog-layer scale, the screen in root units and the dialog rectangle, from Dim's device
    /// side; sets the display root's scale. The controller's resize handler runs it first.
    static void recalculate();
    /// The display root's scale for the screen: it is 760 root units wide in portrait and 1266.67 in landscape.
    static double rootScaleFor(double width, bool portrait);

    /// One turn of the orientation poll, with the device held as given.
    static void refreshOrientation(DeviceOrientation held);
    static StageOrientation stageOrientation();

    /// Forgets the runtime and the listeners; for tests.
    static void reset();

private:
    static void onStageResize(pf::Event& event);
    static void afterMeasure();
};

} // namespace hd
