/*
 * Collects named pictures and draws them in the order they were added on one sheet of fixed width;
 * it can also write a bitmap to disk. Composing goes over the cells twice: the first pass gives
 * each a place and a zoom and so finds the sheet's height, the second draws there. The two passes
 * share nothing but the index, so there must be exactly one place for each cell, in the same
 * order.
 */
#include "tools/bake/SheetPreview.h"

#include "platform/vector/CairoImage.h"
#include "tools/bake/BakeError.h"

#include <pango/pangocairo.h>

#include <algorithm>

namespace bake {

namespace {

constexpr int MARGIN = 8;
constexpr int LABEL_HEIGHT = 18;
// Leaves room for a readable name under a narrow picture.
constexpr int MIN_CELL_WIDTH = 96;
constexpr int CHECKER = 8;
constexpr const char* LABEL_FONT = "PT Sans Narrow 11px";

struct Placed {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    double zoom = 1;
};

// Goes by the longer side, so proportions hold, and never enlarges: with a limit of 256, a 512 by
// 128 picture gets 0.5 and a 100 by 40 one stays at 1.
double zoomFor(const pf::Bitmap& picture, int largestSide)
{
    int side = std::max(picture.width(), picture.height());
    return side > largestSide ? double(largestSide) / side : 1.0;
}

void drawChecker(cairo_t* cr, const Placed& area)
{
    cairo_save(cr);
    cairo_rectangle(cr, area.x, area.y, area.width, area.height);
    // Cuts off the squares that reach past the right and bottom edges when the area is no multiple
    // of CHECKER; the restore lifts the clip for later drawing.
    cairo_clip(cr);
    for (int y = area.y; y < area.y + area.height; y += CHECKER) {
        for (int x = area.x; x < area.x + area.width; x += CHECKER) {
            bool dark = ((x - area.x) / CHECKER + (y - area.y) / CHECKER) % 2 == 1;
            cairo_set_source_rgb(cr, dark ? 0.80 : 0.90, dark ? 0.78 : 0.88, dark ? 0.74 : 0.84);
            cairo_rectangle(cr, x, y, CHECKER, CHECKER);
            cairo_fill(cr);
        }
    }
    cairo_restore(cr);
}

void drawLabel(cairo_t* cr, const std::string& text, int x, int y, int width)
{
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* font = pango_font_description_from_string(LABEL_FONT);
    pango_layout_set_font_description(layout, font);
    pango_font_description_free(font);
    pango_layout_set_width(layout, width * PANGO_SCALE);
    // Takes effect only because a width is set above; a long name loses its middle and keeps both
    // ends.
    pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_MIDDLE);
    pango_layout_set_text(layout, text.c_str(), -1);
    cairo_set_source_rgb(cr, 0.29, 0.16, 0.06);
    cairo_move_to(cr, x, y);
    pango_cairo_show_layout(cr, layout);
    g_object_unref(layout);
}

} // namespace

void SheetPreview::add(std::string name, pf::Bitmap picture)
{
    _cells.push_back({std::move(name), std::move(picture)});
}

pf::Bitmap SheetPreview::compose() const
{
    // Lay the cells out in rows first, to know the sheet's height.
    std::vector<Placed> placed;
    int x = MARGIN;
    int y = MARGIN;
    int rowHeight = 0;
    for (const Cell& cell : _cells) {
        double zoom = zoomFor(cell.picture, _largestSide);
        // Rounds to the nearest pixel but keeps at least one: a 1000 by 1 strip at zoom 0.256
        // would otherwise get height 0.
        int w = std::max(1, int(cell.picture.width() * zoom + 0.5));
        int h = std::max(1, int(cell.picture.height() * zoom + 0.5));
        int cellWidth = std::max(w, MIN_CELL_WIDTH);
        // The first cell of a row stays even if it is too wide, so no row is left empty. Of cells
        // 256 wide, the seventh would start at 1592 and need 1856, so it wraps.
        if (x > MARGIN && x + cellWidth + MARGIN > SHEET_WIDTH) {
            x = MARGIN;
            y += rowHeight + LABEL_HEIGHT + MARGIN;
            rowHeight = 0;
        }
        placed.push_back({x, y, w, h, zoom});
        x += cellWidth + MARGIN;
        rowHeight = std::max(rowHeight, h);
    }
    int width = SHEET_WIDTH;
    // The last row was not closed by a wrap, so its height is added here; without cells the sheet
    // is 34 high.
    int height = y + rowHeight + LABEL_HEIGHT + MARGIN;

    pf::CairoImage sheet(width, height);
    cairo_t* cr = sheet.context();
    cairo_set_source_rgb(cr, 1, 0.98, 0.94);
    cairo_paint(cr);
    for (std::size_t i = 0; i < _cells.size(); ++i) {
        const Placed& p = placed[i];
        drawChecker(cr, p);
        pf::CairoImage picture(_cells[i].picture);
        cairo_save(cr);
        cairo_translate(cr, p.x, p.y);
        cairo_scale(cr, p.zoom, p.zoom);
        cairo_set_source_surface(cr, picture.surface(), 0, 0);
        cairo_paint(cr);
        // Ends the shift and zoom before the label, which is placed in sheet coordinates and must
        // keep its font size.
        cairo_restore(cr);
        drawLabel(cr, _cells[i].name, p.x, p.y + p.height + 1, std::max(p.width, MIN_CELL_WIDTH));
    }
    cairo_destroy(cr);
    return sheet.toBitmap();
}

void savePng(const pf::Bitmap& bitmap, const std::filesystem::path& path)
{
    pf::CairoImage image(bitmap);
    cairo_status_t status = cairo_surface_write_to_png(image.surface(), path.c_str());
    if (status != CAIRO_STATUS_SUCCESS) {
        throw BakeError("cannot write " + path.string() + ": " + cairo_status_to_string(status));
    }
}

} // namespace bake
