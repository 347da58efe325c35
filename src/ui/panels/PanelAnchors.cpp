#include "ui/panels/PanelAnchors.h"

#include <algorithm>
#include <cmath>

namespace hd {

PanelAnchors::Fit PanelAnchors::fit(double deviceWidth, double deviceHeight, double rootScale, double designWidth,
                                    double designHeight)
{
    Fit result;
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
    const double x = (edges & RIGHT) != 0 ? design.x - fit.dx : design.x;
    const double y = (edges & BOTTOM) != 0 ? design.y - fit.dy : design.y;
    part.setPosition(x, y);
}

} // namespace hd
