#pragma once

#include "platform/core/Geometry.h"
#include "platform/display/DisplayObject.h"

#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace hd {

/// How a panel drawn on the 1920 x 1280 design fills the screen: the layout is scaled so that its design width
/// spans the screen's longer side, and the parts anchored to the right or bottom edge keep their design distance
/// from that edge of the visible area.
struct PanelAnchors {
    enum Edge : unsigned { NONE = 0, RIGHT = 1, BOTTOM = 2 };

    struct Anchor {
        std::string name;
        unsigned edges = NONE;
    };

    /// The scale of the layout and the visible area in design units, with the shifts of the right and bottom edges
    /// cut to whole numbers toward zero.
    struct Fit {
        double scale = 1;
        double w = 0;
        double h = 0;
        int dx = 0;
        int dy = 0;
    };

    static Fit fit(double deviceWidth, double deviceHeight, double rootScale, double designWidth = 1920,
                   double designHeight = 1280);

    /// Puts the part back at its design position, shifted by the edges it keeps.
    static void place(pf::DisplayObject& part, pf::Point design, unsigned edges, const Fit& fit);

    /// The design positions of a panel's parts, by part name.
    using Positions = std::map<std::string, pf::Point, std::less<>>;
    /// A panel's part by name; null when the layout lacks it.
    using PartFinder = std::function<pf::Ref<pf::DisplayObject>(std::string_view)>;
    /// The fit of the screen as it is now, under the display root's scale.
    static Fit screenFit();
    /// Records where each anchored part that the panel holds stands in the design.
    static void record(std::span<const Anchor> anchors, const PartFinder& find, Positions& design);
    /// Puts each recorded anchored part back by the fit.
    static void placeAll(std::span<const Anchor> anchors, const PartFinder& find, const Positions& design,
                         const Fit& fit);
};

} // namespace hd
