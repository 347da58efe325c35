#pragma once

#include "platform/display/Bitmap.h"

#include <string>
#include <vector>

namespace bake {

/// Makes a bitmap font from its rendered glyphs: trims each glyph, packs them on one glyph sheet (which becomes one
/// region of the atlas, named after the font) and writes the font's descriptor, whose glyph positions are measured
/// from the sheet's corner. All numbers in the descriptor are design units, so HD and SD descriptors agree.
class BitmapFontBuilder {
public:
    /// The line: lineHeight from its top to its bottom, base from its top down to the baseline; size is the
    /// font size the glyphs were drawn at.
    BitmapFontBuilder(std::string face, double size, double lineHeight, double base, double scale);

    /// A glyph drawn at the font's scale, with the pen on the baseline at (penX, penY) pixels of the drawing.
    /// advance is in design units.
    void addGlyph(char32_t code, const pf::Bitmap& drawing, double penX, double penY, double advance);

    /// Packs the glyphs. Call once, before sheet() and descriptor().
    void build();
    const pf::Bitmap& sheet() const { return _sheet; }
    /// The text of FONTNAME.xml.
    std::string descriptor() const;

private:
    struct Glyph {
        char32_t code = 0;
        pf::Bitmap pixels;
        int x = 0;
        int y = 0;
        double xOffset = 0;
        double yOffset = 0;
        double advance = 0;
    };

    std::string _face;
    double _size = 0;
    double _lineHeight = 0;
    double _base = 0;
    double _scale = 1;
    std::vector<Glyph> _glyphs;
    pf::Bitmap _sheet;
};

} // namespace bake
