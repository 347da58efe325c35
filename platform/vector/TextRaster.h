#pragma once

#include "platform/core/Geometry.h"
#include "platform/display/Bitmap.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace pf {

/// How an outline-font text is to look. Colours are 0xRRGGBB.
struct TextStyle {
    enum class Align { Left, Center, Right };
    enum class VAlign { Top, Center, Bottom };

    struct Glow {
        std::uint32_t color = 0xffffff;
        double alpha = 1;
        double blur = 8;     // radius in box units
        double strength = 2; // how much the glow is thickened before blurring

        bool operator==(const Glow&) const = default;
    };
    struct Shadow {
        std::uint32_t color = 0x000000;
        double alpha = 0.5;
        double blur = 4;
        double distance = 4; // downwards, in box units

        bool operator==(const Shadow&) const = default;
    };

    /// A family as layouts and code name it. Names of faces we do not ship map onto our two free faces.
    std::string font = "PT Sans Narrow";
    double size = 24;
    bool bold = false;
    std::uint32_t color = 0x000000;
    Align align = Align::Left;
    VAlign valign = VAlign::Center;
    /// Breaks lines at the box's width.
    bool wrap = true;
    /// Shrinks the text until it fits the box.
    bool autoScale = true;
    double leading = 0;
    std::optional<std::uint32_t> strokeColor;
    double strokeWidth = 0;
    std::optional<Glow> glow;
    std::optional<Shadow> shadow;

    bool operator==(const TextStyle&) const = default;
};

/// Text drawn into a bitmap. The bitmap has `scale` pixels per box unit; its top-left corner lies at `origin` in the
/// box's coordinates (outside the box when a glow or shadow reaches past it). `textBounds` is the ink of the letters
/// in box units, `fontSize` the size actually used after shrinking.
struct RasterizedText {
    Bitmap bitmap;
    Point origin;
    double scale = 1;
    Rectangle textBounds;
    double fontSize = 0;
};

/// The family that a font name is drawn with.
std::string resolveFontFamily(std::string_view name, bool* bold = nullptr);

/// The size the text takes in box units with wrapping at boxWidth (no wrapping when boxWidth is 0) and no shrinking.
Rectangle measureText(std::string_view utf8, const TextStyle& style, double boxWidth);

/// Draws the text into the box of boxWidth x boxHeight units at `scale` pixels per unit.
RasterizedText rasterizeText(std::string_view utf8, const TextStyle& style, double boxWidth, double boxHeight,
                             double scale = 1);

} // namespace pf
