/*
 * Measures how far a piece of text moves the pen by laying it out with Pango and reading the
 * logical width. A fresh context and layout are made for each call, with hinting and rounding off
 * so that fractions survive.
 */
#include "tools/bake/GlyphAdvance.h"

#include <pango/pangocairo.h>

#include <cstdlib>
#include <memory>

namespace bake {

namespace {

PangoWeight parseWeight(const std::string& weight)
{
    if (weight == "bold" || weight == "bolder") {
        return PANGO_WEIGHT_BOLD;
    }
    if (weight == "lighter") {
        return PANGO_WEIGHT_LIGHT;
    }
    // A number such as "600" is used as it is; "normal" and other words convert to 0 and fall back
    // to the normal weight.
    int number = std::atoi(weight.c_str());
    return number > 0 ? static_cast<PangoWeight>(number) : PANGO_WEIGHT_NORMAL;
}

PangoStyle parseStyle(const std::string& style)
{
    if (style == "italic") {
        return PANGO_STYLE_ITALIC;
    }
    return style == "oblique" ? PANGO_STYLE_OBLIQUE : PANGO_STYLE_NORMAL;
}

// Lets unique_ptr drop the reference held on a GObject at scope exit.
template <class T>
struct GObjectDeleter {
    void operator()(T* object) const { g_object_unref(object); }
};

} // namespace

double glyphAdvance(const FontFace& face, std::string_view utf8)
{
    std::unique_ptr<PangoContext, GObjectDeleter<PangoContext>> context(
        pango_font_map_create_context(pango_cairo_font_map_get_default()));
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    pango_cairo_context_set_font_options(context.get(), options);
    cairo_font_options_destroy(options);
    // Without this Pango would round glyph positions to whole units, and the advance would lose
    // its fraction.
    pango_context_set_round_glyph_positions(context.get(), FALSE);

    PangoFontDescription* description = pango_font_description_new();
    pango_font_description_set_family(description, face.family.c_str());
    pango_font_description_set_weight(description, parseWeight(face.weight));
    pango_font_description_set_style(description, parseStyle(face.style));
    // The absolute size is in Pango units per pixel and ignores the screen resolution: size 16 is
    // passed as 16 * 1024 = 16384.
    pango_font_description_set_absolute_size(description, face.size * PANGO_SCALE);

    std::unique_ptr<PangoLayout, GObjectDeleter<PangoLayout>> layout(pango_layout_new(context.get()));
    pango_layout_set_font_description(layout.get(), description);
    pango_font_description_free(description);
    // The length is passed because a string_view need not end in a null character.
    pango_layout_set_text(layout.get(), utf8.data(), static_cast<int>(utf8.size()));
    PangoRectangle logical;
    // The logical rectangle is taken rather than the ink one, so a space has its width too.
    pango_layout_get_extents(layout.get(), nullptr, &logical);
    return static_cast<double>(logical.width) / PANGO_SCALE;
}

} // namespace bake
