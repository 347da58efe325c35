#pragma once

#include "platform/core/Geometry.h"
#include "platform/core/Object.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace pf {

class QuadBatch;
class Texture;

/// How lines of text sit in their box.
enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Center, Bottom };

/// A font whose glyphs are pictures in one texture region, read from an XML descriptor:
///
///     <font><info face="GrayFont" size="48"/><common lineHeight="56" base="44"/>
///       <chars><char id="48" x="0" y="0" width="30" height="40" xoffset="1" yoffset="4" xadvance="32"/></chars>
///       <kernings><kerning first="49" second="48" amount="-2"/></kernings></font>
///
/// Glyph coordinates are design units relative to the region the font is made from.
class BitmapFont : public Object {
public:
    struct Glyph {
        Ref<Texture> texture;
        double xOffset = 0;
        double yOffset = 0;
        double xAdvance = 0;
    };

    /// What a layout of text gives: the glyph quads placed, the ink's extent and the font size used.
    struct Layout {
        struct Placed {
            const Glyph* glyph;
            Rectangle rectangle;
        };
        std::vector<Placed> glyphs;
        Rectangle textBounds;
        double fontSize = 0;
    };

    BitmapFont(Ref<Texture> region, std::string_view descriptor);

    const std::string& name() const { return _name; }
    double size() const { return _size; }
    double lineHeight() const { return _lineHeight; }
    double baseline() const { return _baseline; }
    const Ref<Texture>& texture() const { return _region; }

    /// Null for a character the font lacks.
    const Glyph* glyph(char32_t character) const;
    double kerning(char32_t first, char32_t second) const;

    /// Lays the text out in a box at fontSize (the font's own size when 0 or less). With wrap, lines break at
    /// spaces to fit the width; with autoScale, the size shrinks until the text fits the box.
    Layout layout(std::u32string_view text, double boxWidth, double boxHeight, double fontSize, HAlign hAlign,
                  VAlign vAlign, bool wrap, bool autoScale) const;

    /// Drops the glyphs' references to the texture.
    void dispose();

private:
    struct Line {
        std::vector<Layout::Placed> glyphs;
        double width = 0;
    };
    bool arrange(std::u32string_view text, double boxWidth, double scale, bool wrap, std::vector<Line>& lines) const;

    std::string _name;
    double _size = 0;
    double _lineHeight = 0;
    double _baseline = 0;
    Ref<Texture> _region;
    std::unordered_map<char32_t, Glyph> _glyphs;
    std::unordered_map<std::uint64_t, double> _kernings;
};

} // namespace pf
