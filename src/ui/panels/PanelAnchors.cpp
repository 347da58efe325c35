/*
 * Turns the screen size into a scale and edge shifts, then positions parts from their recorded
 * design places. A panel calls record() once before anything moves, then placeAll() with a new fit
 * after each resize.
 */
#include "ui/panels/PanelAnchors.h"

#include "modules/Root3d.h"
#include "utils/Dim.h"

#include <algorithm>
#include <cmath>

namespace hd {

PanelAnchors::Fit PanelAnchors::fit(double deviceWidth, double deviceHeight, double rootScale, double designWidth,
                                    double designHeight)
{
    Fit result;
    // A root scale of zero or less counts as 1. The root's scale is divided out of the layout's,
    // so w and h do not depend on it. A 2400 x 1080 screen under root scale 1 gives scale 1.25, w
    // 1920, h 864, dx 0 and dy 416.
    const double r = rootScale > 0 ? rootScale : 1;
    result.scale = std::max(deviceWidth, deviceHeight) / designWidth / r;
    result.w = deviceWidth / result.scale / r;
    result.h = deviceHeight / result.scale / r;
    result.dx = static_cast<int>(std::trunc(designWidth - result.w));
    result.dy = static_cast<int>(std::trunc(designHeight - result.h));
    return result;
}

void PanelAnchors::place(pf::DisplayObject& part, pf::Point design, unsigned edges, const Fit& fit)
{
    // With dy 416 a bottom part at design y 1200 moves to 784, still 80 above the edge at 864. In
    // portrait dy can be negative, which moves the part down.
    const double x = (edges & RIGHT) != 0 ? design.x - fit.dx : design.x;
    const double y = (edges & BOTTOM) != 0 ? design.y - fit.dy : design.y;
    part.setPosition(x, y);
}

PanelAnchors::Fit PanelAnchors::screenFit()
{
    return fit(Dim::W, Dim::H, Root3d::exists() ? Root3d::instance().scaleX() : 1);
}

void PanelAnchors::record(std::span<const Anchor> anchors, const PartFinder& find, Positions& design)
{
    for (const Anchor& anchor : anchors) {
        if (pf::Ref<pf::DisplayObject> part = find(anchor.name)) {
            design[anchor.name] = {part->x(), part->y()};
        }
    }
}

void PanelAnchors::placeAll(std::span<const Anchor> anchors, const PartFinder& find, const Positions& design,
                            const Fit& fit)
{
    // Positions are computed from the design each time, so repeated calls do not add up. Parts
    // that are absent or were not recorded are skipped.
    for (const Anchor& anchor : anchors) {
        auto found = design.find(anchor.name);
        pf::Ref<pf::DisplayObject> part = find(anchor.name);
        if (part && found != design.end()) {
            place(*part, found->second, anchor.edges, fit);
        }
    }
}

} // namespace hd
