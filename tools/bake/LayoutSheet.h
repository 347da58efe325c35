#pragma once

#include "platform/core/Geometry.h"
#include "platform/display/Bitmap.h"

#include <filesystem>
#include <string_view>

namespace pf {
class VectorLibrary;
class VectorSymbol;
} // namespace pf

namespace bake {

/// The preview of a layout class for whoever draws or places it: every frame of the symbol with its parts, the
/// placeholders (which the game never draws) and the boxes of the text fields outlined and named.
class LayoutSheet {
public:
    static constexpr int LARGEST_SIDE = 720;
    static constexpr std::uint32_t PLACEHOLDER_COLOR = 0xffe0208c;
    static constexpr std::uint32_t TEXT_BOX_COLOR = 0xff1c8ce0;

    /// One frame drawn at one pixel per unit; `origin` is where the symbol's own 0, 0 lies in the bitmap.
    struct DrawnFrame {
        pf::Bitmap pixels;
        pf::Point origin;
    };

    /// The symbol's current frame with its outlines.
    static DrawnFrame drawFrame(const pf::VectorSymbol& symbol);

    /// Writes every frame of the class as one PNG; throws BakeError when the library has no such class.
    static void write(const pf::VectorLibrary& library, std::string_view className, const std::filesystem::path& png);
};

} // namespace bake
