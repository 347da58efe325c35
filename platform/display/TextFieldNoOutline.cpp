#include "platform/core/Diagnostics.h"
#include "platform/display/TextField.h"

namespace pf {

// Built without the vector library, which draws outline fonts: such text fields show nothing and say so once.
void TextField::rebuildOutline(double) const
{
    static bool told = false;
    if (!told) {
        told = true;
        logLine(LogLevel::Warning, "outline-font text is not drawn: built without the vector library");
    }
    _textBounds = {};
}

} // namespace pf
