/*
 * Reads glow, shadow and blur settings from an element's attributes and paints them around a
 * finished picture. The settings stay in layout units until applyTo multiplies radii and distances
 * by the scale. It builds alpha masks from the picture, blurs and colours them, and stacks them
 * with the picture in a second image that is copied back at the end.
 */
#include "platform/vector/VectorFilters.h"

#include "platform/vector/BitmapFilters.h"
#include "platform/vector/CairoImage.h"
#include "platform/vector/SvgStyle.h"
#include "platform/vector/SvgTransform.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace pf {

namespace {

/// "#fff 1 12 2" as a colour and the numbers after it.
std::vector<double> colorAndNumbers(std::string_view text, std::uint32_t& color, std::size_t count)
{
    // The colour runs to the first space or tab, so it must contain none itself. Without a blank
    // the whole text is taken as the colour.
    std::size_t blank = text.find_first_of(" \t");
    auto parsed = SvgStyle::parseColor(text.substr(0, blank));
    if (!parsed) {
        throw std::invalid_argument("no colour at the start of \"" + std::string(text) + "\"");
    }
    color = *parsed;
    std::vector<double> numbers;
    // substr would throw for npos, so a lone colour gets an empty rest and fails the count check
    // below with a clearer message.
    std::string_view rest = blank == std::string_view::npos ? std::string_view() : text.substr(blank);
    std::size_t pos = 0;
    double value = 0;
    while (SvgTransform::nextNumber(rest, pos, value)) {
        numbers.push_back(value);
    }
    // Scanning stops at the first text that is no number, so "#fff 1 12px 2" yields just 1 and 12
    // and is refused when three are needed. Callers can therefore index the result up to `count`
    // without checking.
    if (numbers.size() != count) {
        throw std::invalid_argument("\"" + std::string(text) + "\" needs a colour and " + std::to_string(count) +
                                    " numbers");
    }
    return numbers;
}

/// The shape of a picture: its alpha alone.
cairo_surface_t* shapeOf(const CairoImage& picture)
{
    // A new surface starts fully transparent, so painting the picture onto it stores exactly the
    // picture's alpha. The caller must destroy the returned surface.
    cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, picture.width(), picture.height());
    cairo_t* context = cairo_create(mask);
    cairo_set_source_surface(context, picture.surface(), 0, 0);
    cairo_paint(context);
    cairo_destroy(context);
    return mask;
}

/// Paints the colour through the mask, moved down by dy pixels.
void paintShape(cairo_t* context, cairo_surface_t* mask, std::uint32_t color, double alpha, double dy)
{
    cairo_set_source_rgba(context, ((color >> 16) & 0xff) / 255.0, ((color >> 8) & 0xff) / 255.0,
                          (color & 0xff) / 255.0, std::clamp(alpha, 0.0, 1.0));
    // The offset is in pixels, which is why applyTo scales the shadow's distance first: 4 units at
    // scale 2 move it by 8.
    cairo_mask_surface(context, mask, 0, dy);
}

} // namespace

void VectorFilters::applyTo(Bitmap& picture, double scale) const
{
    if (empty() || picture.empty()) {
        return;
    }
    CairoImage source(picture);
    CairoImage result(picture.width(), picture.height());
    cairo_t* context = result.context();
    // Painting order is stacking order: shadow lowest, glow over it, the picture on top.
    if (shadow) {
        cairo_surface_t* mask = shapeOf(source);
        BitmapFilters::blur(mask, shadow->blur * scale);
        paintShape(context, mask, shadow->color, shadow->alpha, shadow->distance * scale);
        cairo_surface_destroy(mask);
    }
    if (glow) {
        cairo_surface_t* mask = shapeOf(source);
        // Thickening has to come before the blur, which then softens the edge of the enlarged
        // shape.
        BitmapFilters::strengthen(mask, std::max(0.0, glow->strength));
        BitmapFilters::blur(mask, glow->blur * scale);
        paintShape(context, mask, glow->color, glow->alpha, 0);
        cairo_surface_destroy(mask);
    }
    // This changes `source` itself, so it must follow both masks; earlier, the shadow and glow
    // would be made from an already softened shape.
    if (blur > 0) {
        BitmapFilters::blur(source.surface(), blur * scale);
    }
    cairo_set_source_surface(context, source.surface(), 0, 0);
    cairo_paint(context);
    cairo_destroy(context);
    result.copyTo(picture);
}

VectorFilters VectorFilters::of(pugi::xml_node element)
{
    VectorFilters filters;
    // A missing attribute tests false and leaves its filter unset. Only this element is read, not
    // its ancestors.
    if (pugi::xml_attribute glow = element.attribute("data-glow")) {
        TextStyle::Glow value;
        auto numbers = colorAndNumbers(glow.as_string(), value.color, 3);
        value.alpha = numbers[0];
        value.blur = numbers[1];
        value.strength = numbers[2];
        filters.glow = value;
    }
    if (pugi::xml_attribute shadow = element.attribute("data-shadow")) {
        TextStyle::Shadow value;
        auto numbers = colorAndNumbers(shadow.as_string(), value.color, 3);
        value.alpha = numbers[0];
        value.blur = numbers[1];
        value.distance = numbers[2];
        filters.shadow = value;
    }
    if (pugi::xml_attribute blur = element.attribute("data-blur")) {
        std::size_t pos = 0;
        // Writes straight into the result; zero or a negative number passes here but counts as no
        // blur in empty() and applyTo.
        if (!SvgTransform::nextNumber(blur.as_string(), pos, filters.blur)) {
            throw std::invalid_argument("data-blur needs a number");
        }
    }
    return filters;
}

double VectorFilters::margin() const
{
    // The reaches are added up, not compared: blur 2, a glow blur of 12 and a shadow with blur 6
    // and distance 4 give 24. The sum is in layout units, before any scale.
    double total = blur;
    if (glow) {
        total += glow->blur;
    }
    if (shadow) {
        total += shadow->blur + shadow->distance;
    }
    return total;
}

} // namespace pf
