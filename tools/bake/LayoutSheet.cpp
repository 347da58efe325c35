/*
 * Renders each frame of a layout class, draws named outlines over its placeholders and text
 * fields, and gathers the frames into one PNG. Each frame is drawn from the symbol's current
 * state, so the symbol is moved to a frame before that frame is drawn. The symbol and the outlines
 * share one coordinate system, shifted by the same whole-pixel offset so that they line up.
 */
#include "tools/bake/LayoutSheet.h"

#include "platform/vector/CairoImage.h"
#include "platform/vector/VectorLibrary.h"
#include "platform/vector/VectorSymbol.h"
#include "tools/bake/BakeError.h"
#include "tools/bake/SheetPreview.h"

#include <pango/pangocairo.h>

#include <cmath>

namespace bake {

namespace {

/// Room around the drawing for the outlines and their names.
constexpr double BORDER = 6;
constexpr double OUTLINE_WIDTH = 2;
constexpr const char* NAME_FONT = "PT Sans Narrow Bold 12px";

// Splits a 0xAARRGGBB color into Cairo's 0 to 1 range: 0xffe0208c has alpha 1 and red 224 / 255,
// about 0.88.
void setColor(cairo_t* cr, std::uint32_t argb)
{
    cairo_set_source_rgba(cr, ((argb >> 16) & 0xff) / 255.0, ((argb >> 8) & 0xff) / 255.0, (argb & 0xff) / 255.0,
                          (argb >> 24) / 255.0);
}

/// The part's box as it stands in the symbol, turned and scaled with the part.
void outline(cairo_t* cr, const pf::VectorPart& part, std::uint32_t color, bool dashed)
{
    pf::Rectangle box = part.localBounds();
    const pf::Matrix& m = part.matrix();
    // Corners are transformed one at a time, because a turned box is no longer an upright
    // rectangle.
    pf::Point corners[] = {m.transformPoint({box.x, box.y}), m.transformPoint({box.right(), box.y}),
                           m.transformPoint({box.right(), box.bottom()}), m.transformPoint({box.x, box.bottom()})};
    cairo_new_path(cr);
    cairo_move_to(cr, corners[0].x, corners[0].y);
    for (int i = 1; i < 4; ++i) {
        cairo_line_to(cr, corners[i].x, corners[i].y);
    }
    cairo_close_path(cr);
    double dash[] = {6, 4};
    // A count of 0 switches dashing off. It is set on each call because the context keeps the
    // dashes of the part before.
    cairo_set_dash(cr, dash, dashed ? 2 : 0, 0);
    cairo_set_line_width(cr, OUTLINE_WIDTH);
    setColor(cr, color);
    cairo_stroke(cr);

    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* font = pango_font_description_from_string(NAME_FONT);
    pango_layout_set_font_description(layout, font);
    pango_font_description_free(font);
    pango_layout_set_text(layout, part.name().c_str(), -1);
    // The name starts just inside the box's transformed top left corner and stays upright even
    // when the part is turned.
    cairo_move_to(cr, corners[0].x + 3, corners[0].y + 2);
    pango_cairo_show_layout(cr, layout);
    g_object_unref(layout);
}

} // namespace

LayoutSheet::DrawnFrame LayoutSheet::drawFrame(const pf::VectorSymbol& symbol)
{
    // The area is widened to take in every part, so that the outlines drawn later are not cut off.
    pf::Rectangle area = symbol.bounds(true);
    for (const pf::VectorPart& part : symbol.parts()) {
        area = area.united(part.bounds());
    }
    double margin = BORDER + std::ceil(symbol.filterMargin());
    area = area.inflated(margin, margin);
    // Rounding outward keeps partly covered edge pixels: an area from -6.5 to 50.2 starts at -7
    // and is ceil(57.2) = 58 pixels wide.
    double left = std::floor(area.x);
    double top = std::floor(area.y);
    int width = std::max(1, static_cast<int>(std::ceil(area.right() - left)));
    int height = std::max(1, static_cast<int>(std::ceil(area.bottom() - top)));

    // The origin is the opposite of the corner: when the area starts at -7, the symbol's 0 lies at
    // pixel 7.
    DrawnFrame drawn{pf::Bitmap(width, height), {-left, -top}};
    symbol.render(drawn.pixels, pf::Matrix::translation(-left, -top), true);

    pf::CairoImage image(drawn.pixels);
    cairo_t* cr = image.context();
    // From here on the outlines can use the symbol's own coordinates.
    cairo_translate(cr, -left, -top);
    for (const pf::VectorPart& part : symbol.parts()) {
        if (part.kind() == pf::VectorPart::Kind::PlaceHolder) {
            outline(cr, part, PLACEHOLDER_COLOR, true);
        } else if (part.kind() == pf::VectorPart::Kind::TextField) {
            outline(cr, part, TEXT_BOX_COLOR, false);
        }
    }
    cairo_destroy(cr);
    // The outlines were drawn on the Cairo image, so they reach the returned bitmap only through
    // this copy.
    image.copyTo(drawn.pixels);
    return drawn;
}

void LayoutSheet::write(const pf::VectorLibrary& library, std::string_view className, const std::filesystem::path& png)
{
    std::shared_ptr<pf::VectorSymbol> symbol = library.create(className);
    if (!symbol) {
        throw BakeError("no layout defines the class " + std::string(className));
    }
    SheetPreview sheet(LARGEST_SIDE);
    // Frames are numbered from 1, so the last one is frameCount() itself.
    for (int frame = 1; frame <= symbol->frameCount(); ++frame) {
        symbol->gotoFrame(frame);
        std::string title = symbol->className() + " frame " + std::to_string(frame);
        if (std::optional<std::string> label = symbol->label(frame)) {
            // A labelled frame is titled like `Menu frame 2 "open"`.
            title += " \"" + *label + "\"";
        }
        sheet.add(title, drawFrame(*symbol).pixels);
    }
    savePng(sheet.compose(), png);
}

} // namespace bake
