/*
 * Turns rendered glyph drawings into one packed sheet and an XML descriptor in design units.
 * Glyphs gather in a single list in the order they are added; packing writes each one's sheet
 * position back into that list, and the descriptor is generated from it. Add the glyphs first,
 * then pack, then ask for the descriptor: before packing, every position still reads 0.
 */
#include "tools/bake/BitmapFontBuilder.h"

#include "tools/bake/AtlasBuilder.h"
#include "tools/bake/AtlasPacker.h"
#include "tools/bake/BakeError.h"
#include "tools/bake/Pixels.h"

#include <pugixml.hpp>

#include <sstream>

namespace bake {

BitmapFontBuilder::BitmapFontBuilder(std::string face, double size, double lineHeight, double base, double scale)
    : _face(std::move(face)), _size(size), _lineHeight(lineHeight), _base(base), _scale(scale)
{
}

void BitmapFontBuilder::addGlyph(char32_t code, const pf::Bitmap& drawing, double penX, double penY, double advance)
{
    Glyph glyph;
    glyph.code = code;
    glyph.advance = advance;
    // A drawing without ink, such as a space, keeps an empty bitmap and zero offsets but is still
    // stored, because its advance moves the pen.
    PixelBox ink = inkBox(drawing);
    if (!ink.empty()) {
        glyph.pixels = copyArea(drawing, ink);
        // The offset runs from the pen to the first inked column: at scale 2, ink starting at
        // pixel 14 with the pen at 10 gives (14 - 10) / 2 = 2 units.
        glyph.xOffset = (ink.left - penX) / _scale;
        // Offsets are measured from the top of the line, which lies `base` above the baseline.
        glyph.yOffset = (ink.top - penY) / _scale + _base;
    }
    _glyphs.push_back(std::move(glyph));
}

void BitmapFontBuilder::build()
{
    std::vector<AtlasPacker::Size> sizes;
    // Blank glyphs are not packed, so sizes and glyphs have different indices; inked[k] is the
    // glyph that sizes[k], and later spots[k], belongs to.
    std::vector<std::size_t> inked;
    for (std::size_t i = 0; i < _glyphs.size(); ++i) {
        if (!_glyphs[i].pixels.empty()) {
            sizes.push_back({_glyphs[i].pixels.width(), _glyphs[i].pixels.height()});
            inked.push_back(i);
        }
    }
    // A font of blank glyphs only still succeeds: packing an empty list yields a small page of 4 x
    // 4 pixels.
    std::optional<AtlasPacker::Layout> layout = AtlasPacker::pack(sizes);
    if (!layout) {
        throw BakeError("font " + _face + ": its glyphs do not fit on one page");
    }
    _sheet = pf::Bitmap(layout->pageWidth, layout->pageHeight);
    for (std::size_t k = 0; k < inked.size(); ++k) {
        Glyph& glyph = _glyphs[inked[k]];
        glyph.x = layout->spots[k].x;
        glyph.y = layout->spots[k].y;
        drawAt(_sheet, glyph.pixels, glyph.x, glyph.y);
    }
}

std::string BitmapFontBuilder::descriptor() const
{
    pugi::xml_document doc;
    pugi::xml_node font = doc.append_child("font");
    pugi::xml_node info = font.append_child("info");
    info.append_attribute("face") = _face.c_str();
    info.append_attribute("size") = formatUnits(_size).c_str();
    pugi::xml_node common = font.append_child("common");
    common.append_attribute("lineHeight") = formatUnits(_lineHeight).c_str();
    common.append_attribute("base") = formatUnits(_base).c_str();
    pugi::xml_node chars = font.append_child("chars");
    chars.append_attribute("count") = static_cast<unsigned>(_glyphs.size());
    // Positions and sizes are whole pixels until here; the offsets and the advance are already in
    // units and must not be divided again.
    auto units = [this](int pixels) { return formatUnits(pixels / _scale); };
    for (const Glyph& glyph : _glyphs) {
        pugi::xml_node c = chars.append_child("char");
        c.append_attribute("id") = static_cast<unsigned>(glyph.code);
        c.append_attribute("x") = units(glyph.x).c_str();
        c.append_attribute("y") = units(glyph.y).c_str();
        c.append_attribute("width") = units(glyph.pixels.width()).c_str();
        c.append_attribute("height") = units(glyph.pixels.height()).c_str();
        c.append_attribute("xoffset") = formatUnits(glyph.xOffset).c_str();
        c.append_attribute("yoffset") = formatUnits(glyph.yOffset).c_str();
        c.append_attribute("xadvance") = formatUnits(glyph.advance).c_str();
    }
    font.append_child("kernings");
    std::ostringstream text;
    doc.save(text, "  ");
    return text.str();
}

} // namespace bake
