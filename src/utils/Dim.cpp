#include "utils/Dim.h"

#include "platform/desktop/Runtime.h"
#include "utils/DimensionManager.h"

namespace hd {

bool Dim::isPortrait()
{
    return orientation == DimensionManager::PORTRAIT;
}

void Dim::setAutoOrient(bool value)
{
    _autoOrient = value;
    // On the desktop turning the phone is resizing the window across the square; the runtime holds such a resize
    // back while the game forbids turning.
    if (pf::Runtime::exists()) {
        pf::Runtime::instance().setAutoOrients(value);
    }
}

void Dim::reset()
{
    W = 760;
    H = 650;
    W_S = 760;
    H_S = 650;
    orientation = std::string(DimensionManager::LANDSCAPE);
    fullScreen = false;
    HD = false;
    tablet = false;
    DPI = 160;
    DPI_Scale = 1;
    guiScale = 1;
    sizeLayout = {};
    fitScale = 1;
    guiRect = {};
    mapScale = 0;
    minMapScale = 0;
    maxMapScale = 0;
    _autoOrient = false;
}

} // namespace hd
