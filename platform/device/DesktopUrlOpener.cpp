/*
 * Passes a link to SDL only once isAllowedLink accepts it; refusal and SDL failure both log a
 * warning and return false.
 */
#include "platform/device/DesktopUrlOpener.h"

#include "platform/core/Diagnostics.h"

#include <SDL2/SDL.h>
#include <string>

namespace pf {

bool DesktopUrlOpener::open(std::string_view url)
{
    if (!isAllowedLink(url)) {
        logLine(LogLevel::Warning, "A link was refused: only http, https and mailto links open");
        return false;
    }
    // SDL needs a terminated string, which a string_view does not promise.
    std::string text(url);
    if (SDL_OpenURL(text.c_str()) != 0) {
        logLine(LogLevel::Warning, std::string("A link could not be opened: ") + SDL_GetError());
        return false;
    }
    return true;
}

} // namespace pf
