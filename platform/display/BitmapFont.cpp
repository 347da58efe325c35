/*
 * Reads a font's metrics, glyphs and kernings from an XML descriptor and turns text into placed
 * glyph rectangles. layout() calls arrange() for one candidate size after another; arrange()
 * breaks the text into lines in the font's design units, and layout() then scales those lines to
 * the box and aligns them. A layout points into the font's glyph table instead of copying it, so
 * it is usable only while the font lives and has not been disposed.
 */
#include "platform/display/BitmapFont.h"

#include "platform/core/Diagnostics.h"
#include "platform/display/Texture.h"

#include <pugixml.hpp>

#include <cmath>

namespace pf {

namespace {

// Shrinking stops here: text this small is unreadable anyway.
constexpr double MIN_FONT_SIZE = 4;
constexpr double SHRINK_STEP = 1;

std::uint64_t pairKey(char32_t first, char32_t second)
{
    // The first character fills the upper 32 bits, so 49 before 48 and 48 before 49 are different
    // keys.
    return (std::uint64_t(first) << 32) | second;
}

} // namespace

BitmapFont::BitmapFont(Ref<Texture> region, std::string_view descriptor) : _region(std::move(region))
{
    pugi::xml_document document;
    pugi::xml_parse_result parsed = document.load_buffer(descriptor.data(), descriptor.size());
    pugi::xml_node font = document.child("font");
    if (!parsed || !font) {
        logLine(LogLevel::Warning, "bitmap font descriptor unreadable");
        return;
    }
    _name = font.child("info").attribute("face").as_string();
    _size = font.child("info").attribute("size").as_double();
    _lineHeight = font.child("common").attribute("lineHeight").as_double();
    _baseline = font.child("common").attribute("base").as_double();
    for (pugi::xml_node node : font.child("chars").children("char")) {
        Glyph glyph;
        Rectangle place{node.attribute("x").as_double(), node.attribute("y").as_double(),
                        node.attribute("width").as_double(), node.attribute("height").as_double()};
        // Without a region the glyph keeps its offsets and advance but has no picture, and
        // arrange() gives it a width and height of 0.
        if (_region) {
            glyph.texture = Texture::fromTexture(_region, place);
        }
        glyph.xOffset = node.attribute("xoffset").as_double();
        glyph.yOffset = node.attribute("yoffset").as_double();
        glyph.xAdvance = node.attribute("xadvance").as_double();
        _glyphs[static_cast<char32_t>(node.attribute("id").as_uint())] = glyph;
    }
    for (pugi::xml_node node : font.child("kernings").children("kerning")) {
        _kernings[pairKey(node.attribute("first").as_uint(), node.attribute("second").as_uint())] =
            node.attribute("amount").as_double();
    }
    // layout() divides by the size, so a descriptor without one falls back on the line height, or
    // on 1.
    if (_size <= 0) {
        _size = _lineHeight > 0 ? _lineHeight : 1;
    }
}

const BitmapFont::Glyph* BitmapFont::glyph(char32_t character) const
{
    auto found = _glyphs.find(character);
    return found == _glyphs.end() ? nullptr : &found->second;
}

double BitmapFont::kerning(char32_t first, char32_t second) const
{
    auto found = _kernings.find(pairKey(first, second));
    return found == _kernings.end() ? 0 : found->second;
}

bool BitmapFont::arrange(std::u32string_view text, double boxWidth, double scale, bool wrap,
                         std::vector<Line>& lines) const
{
    lines.assign(1, {});
    // Lines are broken in design units, so the box is converted instead of each glyph: 300 wide at
    // scale 0.5 leaves 600 units.
    double limit = boxWidth / scale;
    double penX = 0;
    int lastSpace = -1; // index in the current line's glyphs after which it may break
    double widthAtSpace = 0;
    char32_t previous = 0;
    bool fits = true;
    for (char32_t c : text) {
        if (c == U'\n') {
            lines.back().width = penX;
            lines.push_back({});
            penX = 0;
            lastSpace = -1;
            previous = 0;
            continue;
        }
        const Glyph* g = glyph(c);
        // A character the font lacks takes no room and leaves previous alone, so its neighbours
        // are kerned as if they touched.
        if (g == nullptr) {
            continue;
        }
        penX += kerning(previous, c);
        Line& line = lines.back();
        double right = penX + g->xOffset + (g->texture ? g->texture->width() : 0);
        if (wrap && boxWidth > 0 && right > limit && !line.glyphs.empty() && c != U' ') {
            // Break at the last space, moving the rest of the word to a new line; a word longer than the box
            // breaks where it overflows.
            Line next;
            double shift = penX;
            if (lastSpace >= 0) {
                line.width = widthAtSpace;
                std::size_t from = static_cast<std::size_t>(lastSpace) + 1;
                if (from < line.glyphs.size()) {
                    // Glyph x minus its xOffset is the pen position it was placed from: x 101 with
                    // offset 1 gives a shift of 100, and the word's first glyph lands at x 1.
                    shift = line.glyphs[from].rectangle.x - line.glyphs[from].glyph->xOffset;
                }
                next.glyphs.assign(line.glyphs.begin() + static_cast<long>(from), line.glyphs.end());
                // Cutting at the index of the space drops the space too, and the width noted
                // before it leaves it out of the alignment.
                line.glyphs.resize(static_cast<std::size_t>(lastSpace));
            } else {
                line.width = penX;
                shift = penX;
            }
            for (auto& placed : next.glyphs) {
                placed.rectangle.x -= shift;
            }
            penX -= shift;
            lines.push_back(std::move(next));
            lastSpace = -1;
            // The pen now belongs to the new line, so the right edge is worked out again for the
            // fit test below.
            right = penX + g->xOffset + (g->texture ? g->texture->width() : 0);
        }
        Line& current = lines.back();
        if (c == U' ') {
            lastSpace = static_cast<int>(current.glyphs.size());
            widthAtSpace = penX;
        }
        Rectangle place{penX + g->xOffset, g->yOffset, g->texture ? g->texture->width() : 0,
                        g->texture ? g->texture->height() : 0};
        current.glyphs.push_back({g, place});
        // A word broken in the middle still counts as fitting; what fails is a glyph past the edge
        // where it finally stands. The 1e-6 absorbs rounding, and a box width of 0 or less sets no
        // limit.
        if (boxWidth > 0 && right > limit + 1e-6) {
            fits = false;
        }
        penX += g->xAdvance;
        previous = c;
    }
    lines.back().width = penX;
    return fits;
}

BitmapFont::Layout BitmapFont::layout(std::u32string_view text, double boxWidth, double boxHeight, double fontSize,
                                      HAlign hAlign, VAlign vAlign, bool wrap, bool autoScale) const
{
    Layout result;
    double size = fontSize > 0 ? fontSize : _size;
    std::vector<Line> lines;
    double scale = 1;
    for (;;) {
        scale = size / _size;
        bool fitsWidth = arrange(text, boxWidth, scale, wrap, lines);
        double height = static_cast<double>(lines.size()) * _lineHeight * scale;
        bool fits = fitsWidth && (boxHeight <= 0 || height <= boxHeight + 1e-6);
        // Shrinking ends at 4 even if the text still overflows: 5.5 is followed by 4.5 and then 4.
        // A starting size of 4 or less is used as given.
        if (!autoScale || fits || size <= MIN_FONT_SIZE) {
            break;
        }
        size = std::max(MIN_FONT_SIZE, size - SHRINK_STEP);
    }
    result.fontSize = size;
    double textHeight = static_cast<double>(lines.size()) * _lineHeight * scale;
    double top = 0;
    if (vAlign == VAlign::Center) {
        // Text taller than the box gets a negative top: 140 in a box of 100 starts at -20 and
        // sticks out equally at both ends.
        top = (boxHeight - textHeight) / 2;
    } else if (vAlign == VAlign::Bottom) {
        top = boxHeight - textHeight;
    }
    bool first = true;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        double lineWidth = lines[i].width * scale;
        double left = 0;
        if (hAlign == HAlign::Center) {
            left = (boxWidth - lineWidth) / 2;
        } else if (hAlign == HAlign::Right) {
            left = boxWidth - lineWidth;
        }
        double lineTop = top + static_cast<double>(i) * _lineHeight * scale;
        for (const auto& placed : lines[i].glyphs) {
            Rectangle r{left + placed.rectangle.x * scale, lineTop + placed.rectangle.y * scale,
                        placed.rectangle.width * scale, placed.rectangle.height * scale};
            result.glyphs.push_back({placed.glyph, r});
            // Glyphs without a picture stay in the result but do not stretch the bounds. The first
            // one with a picture replaces the default rectangle, which would otherwise take part
            // in the union.
            if (r.width <= 0 || r.height <= 0) {
                continue;
            }
            result.textBounds = first ? r : result.textBounds.united(r);
            first = false;
        }
    }
    return result;
}

void BitmapFont::dispose()
{
    // Metrics and kernings stay; glyph() returns null from here on, so arrange() skips the text's
    // characters.
    _glyphs.clear();
    _region.reset();
}

} // namespace pf
