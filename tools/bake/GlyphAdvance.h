#pragma once

#include <string>
#include <string_view>

namespace bake {

/// The font a bitmap font's pattern names with its SVG attributes.
struct FontFace {
    std::string family = "sans-serif";
    /// As SVG writes it: "normal", "bold", "bolder", "lighter" or a number.
    std::string weight = "normal";
    /// "normal", "italic" or "oblique".
    std::string style = "normal";
    double size = 16;
};

/// How far the pen moves after the text, in the font's units (pixels at size `size`), as Pango lays it out: the same
/// layout librsvg uses to draw the glyph, with unhinted metrics.
double glyphAdvance(const FontFace& face, std::string_view utf8);

} // namespace bake
