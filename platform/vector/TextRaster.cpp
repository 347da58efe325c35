#include "platform/vector/TextRaster.h"

#include "platform/vector/BitmapFilters.h"
#include "platform/vector/CairoImage.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

namespace pf {

namespace {

constexpr std::string_view TITLE_FACE = "Comfortaa";
constexpr std::string_view SENTENCE_FACE = "PT Sans Narrow";
constexpr std::string_view DEVICE_SANS = "Sans";
constexpr double SMALLEST_SIZE = 4;
constexpr int FIT_STEPS = 12;
/// Room for rounding when a measured size is compared with the box.
constexpr double FIT_SLACK = 0.01;

struct FontAlias {
    std::string_view name;
    std::string_view family;
    bool bold;
};

/// Faces that the game's texts name, drawn with the free faces we ship.
constexpr std::array FONT_ALIASES = {
    FontAlias{"Dom BoldC BT", TITLE_FACE, true},   FontAlias{"Comfortaa Bold", TITLE_FACE, true},
    FontAlias{"Comfortaa", TITLE_FACE, false},     FontAlias{"Myriad Pro Cond", SENTENCE_FACE, false},
    FontAlias{"Myriad Pro", SENTENCE_FACE, false}, FontAlias{"PT Sans Narrow", SENTENCE_FACE, false},
    FontAlias{"_sans", DEVICE_SANS, false},
};

/// One Pango context for all text of a thread (each thread has a font map of its own): no hinting, so that sizes
/// scale exactly with the drawing scale.
PangoContext* sharedContext()
{
    static thread_local PangoContext* context = [] {
        PangoFontMap* map = pango_cairo_font_map_get_default();
        PangoContext* made = pango_font_map_create_context(map);
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
        pango_cairo_context_set_font_options(made, options);
        cairo_font_options_destroy(options);
        pango_context_set_round_glyph_positions(made, FALSE);
        return made;
    }();
    return context;
}

struct LayoutDeleter {
    void operator()(PangoLayout* layout) const { g_object_unref(layout); }
};
using Layout = std::unique_ptr<PangoLayout, LayoutDeleter>;

Layout makeLayout(std::string_view utf8, const TextStyle& style, double size, double boxWidth)
{
    Layout layout(pango_layout_new(sharedContext()));
    bool bold = style.bold;
    std::string family = resolveFontFamily(style.font, &bold);
    PangoFontDescription* font = pango_font_description_new();
    pango_font_description_set_family(font, family.c_str());
    pango_font_description_set_weight(font, bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_absolute_size(font, size * PANGO_SCALE);
    pango_layout_set_font_description(layout.get(), font);
    pango_font_description_free(font);
    pango_layout_set_text(layout.get(), utf8.data(), static_cast<int>(utf8.size()));
    pango_layout_set_spacing(layout.get(), static_cast<int>(style.leading * PANGO_SCALE));
    PangoAlignment alignment = style.align == TextStyle::Align::Center  ? PANGO_ALIGN_CENTER
                               : style.align == TextStyle::Align::Right ? PANGO_ALIGN_RIGHT
                                                                        : PANGO_ALIGN_LEFT;
    pango_layout_set_alignment(layout.get(), alignment);
    if (style.wrap && boxWidth > 0) {
        pango_layout_set_width(layout.get(), static_cast<int>(boxWidth * PANGO_SCALE));
        pango_layout_set_wrap(layout.get(), PANGO_WRAP_WORD);
    }
    return layout;
}

Rectangle toRectangle(const PangoRectangle& r)
{
    return {double(r.x) / PANGO_SCALE, double(r.y) / PANGO_SCALE, double(r.width) / PANGO_SCALE,
            double(r.height) / PANGO_SCALE};
}

struct Extents {
    Rectangle ink;
    Rectangle logical;
};

Extents extentsOf(PangoLayout* layout)
{
    PangoRectangle ink;
    PangoRectangle logical;
    pango_layout_get_extents(layout, &ink, &logical);
    return {toRectangle(ink), toRectangle(logical)};
}

bool fits(const Extents& extents, double boxWidth, double boxHeight)
{
    bool wideEnough = boxWidth <= 0 || extents.logical.width <= boxWidth + FIT_SLACK;
    return wideEnough && extents.logical.height <= boxHeight + FIT_SLACK;
}

/// The size that a bisection of [low, high] reaches after FIT_STEPS halvings whose choices are the bits of `step`,
/// highest first: a set bit keeps the upper half. Computed as the bisection itself computes it, so that the same step
/// gives the same size to the last bit.
double sizeAtStep(double low, double high, int step)
{
    for (int bit = FIT_STEPS - 1; bit >= 0; --bit) {
        double middle = (low + high) / 2;
        if ((step >> bit) & 1) {
            low = middle;
        } else {
            high = middle;
        }
    }
    return low;
}

/// The largest size up to the asked one at which the text fits the box: the largest of the 2^FIT_STEPS sizes that
/// a bisection from the smallest size to the asked one can reach. Each layout at a size of its own costs a font of
/// that size, so the search first bisects on the layout at the asked size, its width and spacing widened in
/// proportion (as the letters shrink, the box grows around them), and then settles the answer with layouts at the
/// sizes themselves, starting where that estimate lies.
double fittingSize(std::string_view utf8, const TextStyle& style, double boxWidth, double boxHeight)
{
    Layout sample = makeLayout(utf8, style, style.size, boxWidth);
    if (fits(extentsOf(sample.get()), boxWidth, boxHeight)) {
        return style.size;
    }
    const double low = std::min(SMALLEST_SIZE, style.size);
    const double high = style.size;
    constexpr int STEPS = 1 << FIT_STEPS;
    const bool wrapped = style.wrap && boxWidth > 0;
    auto roughlyFitsAt = [&](int step) {
        double size = sizeAtStep(low, high, step);
        if (size <= 0) {
            return true;
        }
        double grow = style.size / size;
        if (wrapped) {
            pango_layout_set_width(sample.get(), static_cast<int>(boxWidth * grow * PANGO_SCALE));
        }
        pango_layout_set_spacing(sample.get(), static_cast<int>(style.leading * grow * PANGO_SCALE));
        Extents extents = extentsOf(sample.get());
        extents.logical.width /= grow;
        extents.logical.height /= grow;
        return fits(extents, boxWidth, boxHeight);
    };
    auto fitsAt = [&](int step) {
        return step <= 0 || fits(extentsOf(makeLayout(utf8, style, sizeAtStep(low, high, step), boxWidth).get()),
                                 boxWidth, boxHeight);
    };
    int guess = 0;
    for (int bit = FIT_STEPS - 1; bit >= 0; --bit) {
        if (roughlyFitsAt(guess | (1 << bit))) {
            guess |= 1 << bit;
        }
    }
    // Brackets the last step that fits between one that fits and one that does not, widening from the guess.
    int fitting = 0;
    int failing = STEPS;
    if (fitsAt(guess)) {
        fitting = guess;
        for (int reach = 1; fitting + reach < STEPS; reach *= 2) {
            if (!fitsAt(fitting + reach)) {
                failing = fitting + reach;
                break;
            }
            fitting += reach;
        }
    } else {
        failing = guess;
        for (int reach = 1; failing - reach > 0; reach *= 2) {
            if (fitsAt(failing - reach)) {
                fitting = failing - reach;
                break;
            }
            failing -= reach;
        }
    }
    while (failing - fitting > 1) {
        int middle = fitting + (failing - fitting) / 2;
        if (fitsAt(middle)) {
            fitting = middle;
        } else {
            failing = middle;
        }
    }
    return sizeAtStep(low, high, fitting);
}

void setSource(cairo_t* context, std::uint32_t rgb, double alpha)
{
    cairo_set_source_rgba(context, ((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0,
                          alpha);
}

/// The letters' outline as the current path, the layout's origin at the point.
void letterPath(cairo_t* context, PangoLayout* layout, Point at)
{
    cairo_save(context);
    cairo_translate(context, at.x, at.y);
    cairo_new_path(context);
    pango_cairo_layout_path(context, layout);
    cairo_restore(context);
}

void paintLetters(cairo_t* context, PangoLayout* layout, Point at, const TextStyle& style, bool solid)
{
    letterPath(context, layout, at);
    if (style.strokeColor && style.strokeWidth > 0) {
        // The outline lies behind the letters, so all of its width shows outside them.
        if (!solid) {
            setSource(context, *style.strokeColor, 1);
        }
        cairo_set_line_width(context, style.strokeWidth);
        cairo_set_line_join(context, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(context);
    }
    if (!solid) {
        setSource(context, style.color, 1);
    }
    cairo_fill(context);
}

/// The letters with their outline, thickened by `thicken` box units on every side, as an alpha mask on a surface of
/// the bitmap's size.
cairo_surface_t* letterMask(int width, int height, const cairo_matrix_t& toPixels, PangoLayout* layout, Point at,
                            const TextStyle& style, double thicken)
{
    cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, width, height);
    cairo_t* context = cairo_create(mask);
    cairo_set_matrix(context, &toPixels);
    cairo_set_source_rgba(context, 0, 0, 0, 1);
    TextStyle solid = style;
    double outline = style.strokeColor ? style.strokeWidth : 0;
    if (thicken > 0) {
        solid.strokeColor = 0;
        solid.strokeWidth = outline + 2 * thicken;
    }
    paintLetters(context, layout, at, solid, true);
    cairo_destroy(context);
    return mask;
}

void paintMask(cairo_t* context, cairo_surface_t* mask, std::uint32_t color, double alpha, double dy)
{
    cairo_save(context);
    cairo_identity_matrix(context);
    setSource(context, color, std::clamp(alpha, 0.0, 1.0));
    cairo_mask_surface(context, mask, 0, dy);
    cairo_restore(context);
}

} // namespace

std::string resolveFontFamily(std::string_view name, bool* bold)
{
    for (const FontAlias& alias : FONT_ALIASES) {
        if (alias.name == name) {
            if (bold && alias.bold) {
                *bold = true;
            }
            return std::string(alias.family);
        }
    }
    return std::string(SENTENCE_FACE);
}

Rectangle measureText(std::string_view utf8, const TextStyle& style, double boxWidth)
{
    Extents extents = extentsOf(makeLayout(utf8, style, style.size, boxWidth).get());
    return {0, 0, extents.logical.width, extents.logical.height};
}

RasterizedText rasterizeText(std::string_view utf8, const TextStyle& style, double boxWidth, double boxHeight,
                             double scale)
{
    RasterizedText result;
    result.scale = scale;
    result.fontSize = style.autoScale ? fittingSize(utf8, style, boxWidth, boxHeight) : style.size;
    Layout layout = makeLayout(utf8, style, result.fontSize, boxWidth);
    Extents extents = extentsOf(layout.get());

    // Where the layout's origin goes in the box: wrapped lines are aligned by Pango within the box's width; a text
    // that does not wrap is aligned here as one block.
    double alignFactor = style.align == TextStyle::Align::Center ? 0.5 : style.align == TextStyle::Align::Right ? 1 : 0;
    bool wrapped = style.wrap && boxWidth > 0;
    double x = wrapped ? 0 : alignFactor * (boxWidth - extents.logical.width) - extents.logical.x;
    double vFactor = style.valign == TextStyle::VAlign::Center   ? 0.5
                     : style.valign == TextStyle::VAlign::Bottom ? 1
                                                                 : 0;
    double y = vFactor * (boxHeight - extents.logical.height) - extents.logical.y;
    Point at{x, y};
    result.textBounds = {extents.ink.x + x, extents.ink.y + y, extents.ink.width, extents.ink.height};

    double reach = style.strokeColor ? style.strokeWidth / 2 : 0;
    double below = 0;
    if (style.glow) {
        reach += std::max(0.0, style.glow->strength) + BitmapFilters::reach(style.glow->blur * scale) / scale + 1;
    }
    if (style.shadow) {
        below = BitmapFilters::reach(style.shadow->blur * scale) / scale + std::max(0.0, style.shadow->distance) + 1;
    }
    Rectangle area = Rectangle{0, 0, boxWidth, boxHeight}.united(result.textBounds).inflated(reach + 1, reach + 1);
    area.height += below;
    area.x = std::floor(area.x * scale) / scale;
    area.y = std::floor(area.y * scale) / scale;
    int width = std::max(1, static_cast<int>(std::ceil(area.width * scale)));
    int height = std::max(1, static_cast<int>(std::ceil(area.height * scale)));
    result.origin = area.topLeft();

    CairoImage image(width, height);
    cairo_t* context = image.context();
    cairo_matrix_t toPixels;
    cairo_matrix_init_scale(&toPixels, scale, scale);
    cairo_matrix_translate(&toPixels, -area.x, -area.y);
    if (style.shadow) {
        cairo_surface_t* mask = letterMask(width, height, toPixels, layout.get(), at, style, 0);
        BitmapFilters::blur(mask, style.shadow->blur * scale);
        paintMask(context, mask, style.shadow->color, style.shadow->alpha, style.shadow->distance * scale);
        cairo_surface_destroy(mask);
    }
    if (style.glow) {
        cairo_surface_t* mask =
            letterMask(width, height, toPixels, layout.get(), at, style, std::max(0.0, style.glow->strength));
        BitmapFilters::blur(mask, style.glow->blur * scale);
        paintMask(context, mask, style.glow->color, style.glow->alpha, 0);
        cairo_surface_destroy(mask);
    }
    cairo_set_matrix(context, &toPixels);
    paintLetters(context, layout.get(), at, style, false);
    cairo_destroy(context);
    result.bitmap = image.toBitmap();
    return result;
}

} // namespace pf
