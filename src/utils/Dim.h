#pragma once

#include "platform/core/Geometry.h"

#include <string>
#include <string_view>

namespace hd {

/// The screen metrics that every layout reads, in three spaces: device pixels (W x H); root units, the space of the
/// display root in which the map, the title and the board are laid out (W_S x H_S, 760 wide in portrait and 1266 in
/// landscape); and dialog-layer units, in which dialogs and panels are designed for 1920 x 1280 or 1280 x 1920
/// (guiRect; one such unit is guiScale root units).
///
/// DimensionManager measures the device side at start and after every resize; the controller's resize handler then
/// works out the root side (DimensionManager::recalculate). Until then the values are those given here.
class Dim {
public:
    /// The design width: the screen's width in root units in portrait, and the height of one map location.
    static constexpr double SOC_W = 760;
    /// The design height: the base of the in-level panel's scale.
    static constexpr double SOC_H = 650;
    /// The GUI's design size, landscape.
    static constexpr int MOB_GUI_WIDTH = 1920;
    static constexpr int MOB_GUI_HEIGHT = 1280;

    static inline double W = 760;
    static inline double H = 650;
    static inline int W_S = 760;
    static inline int H_S = 650;
    static inline std::string orientation = "DimensionManager.LANDSCAPE";
    static inline bool fullScreen = false;
    /// High-resolution art: the "HD" folder and the layouts drawn at scale 1.
    static inline bool HD = false;
    /// The shorter side is more than 3 inches.
    static inline bool tablet = false;
    static inline double DPI = 160;
    /// An extra drawing scale for the vector layouts; nothing changes it.
    static inline double DPI_Scale = 1;
    static inline double guiScale = 1;
    /// The layout size for the current orientation and resolution class.
    static inline pf::Rectangle sizeLayout{};
    /// The screen's long side over its short side, divided by the layouts' 3 : 2; below 1 the level screen shrinks.
    static inline double fitScale = 1;
    static inline pf::Rectangle guiRect{};
    /// The map's zoom and its limits; 0 until the first entry into the map works them out.
    static inline double mapScale = 0;
    static inline double minMapScale = 0;
    static inline double maxMapScale = 0;

    static bool isPortrait();

    /// The screen follows the device's orientation only while this is true. It is false until the launch screen has
    /// faded; overlays clear it while they move and set it again afterwards.
    static bool autoOrient() { return _autoOrient; }
    static void setAutoOrient(bool value);

    /// Puts every value back to its start; for tests.
    static void reset();

private:
    static inline bool _autoOrient = false;
};

} // namespace hd
