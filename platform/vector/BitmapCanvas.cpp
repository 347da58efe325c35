/*
 * Draws shapes and pictures onto an in-memory Cairo image. Each drawing method takes a context
 * from the image, sets operator and source, paints and destroys the context, so the image is the
 * only state that lasts between calls. Rectangles, circles and ellipses go through fillShape,
 * which first builds a coverage mask and then pours the colour through it. The glow method builds
 * such a mask itself, because it must strengthen it and draw the sharp shape on top.
 */
#include "platform/vector/BitmapCanvas.h"

#include "platform/vector/BitmapFilters.h"
#include "platform/vector/CairoImage.h"

#include <algorithm>
#include <numbers>

namespace pf {

namespace {

cairo_filter_t filterOf(DrawQuality quality)
{
    switch (quality) {
    case DrawQuality::Low:
    case DrawQuality::Medium:
        return CAIRO_FILTER_FAST;
    case DrawQuality::High:
        return CAIRO_FILTER_GOOD;
    case DrawQuality::Best:
        break;
    }
    return CAIRO_FILTER_BEST;
}

// Erase and Alpha use only the alpha of what is drawn, not its colour: erasing at 0.25 over an
// opaque pixel leaves it at 0.75. DEST_IN also clears the pixels that the drawing does not cover.
cairo_operator_t operatorOf(BitmapCanvas::Blend blend)
{
    switch (blend) {
    case BitmapCanvas::Blend::Normal:
        return CAIRO_OPERATOR_OVER;
    case BitmapCanvas::Blend::Erase:
        return CAIRO_OPERATOR_DEST_OUT;
    case BitmapCanvas::Blend::Alpha:
        return CAIRO_OPERATOR_DEST_IN;
    case BitmapCanvas::Blend::Multiply:
        return CAIRO_OPERATOR_MULTIPLY;
    }
    return CAIRO_OPERATOR_OVER;
}

// Splits the packed colour into the fractions Cairo wants: 0x336699 becomes 0.2, 0.4 and 0.6.
void setSource(cairo_t* context, std::uint32_t rgb, double alpha)
{
    cairo_set_source_rgba(context, ((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0,
                          std::clamp(alpha, 0.0, 1.0));
}

} // namespace

BitmapCanvas::BitmapCanvas(int width, int height) : _image(std::make_unique<CairoImage>(width, height)) {}

BitmapCanvas::BitmapCanvas(const Bitmap& bitmap) : _image(std::make_unique<CairoImage>(bitmap)) {}

BitmapCanvas::~BitmapCanvas() = default;

int BitmapCanvas::width() const
{
    return _image->width();
}

int BitmapCanvas::height() const
{
    return _image->height();
}

void BitmapCanvas::fill(std::uint32_t rgb, double alpha)
{
    cairo_t* context = _image->context();
    // SOURCE replaces the pixels, alpha included, so fill(0, 0) clears the canvas; the default
    // OVER would leave it unchanged.
    cairo_set_operator(context, CAIRO_OPERATOR_SOURCE);
    setSource(context, rgb, alpha);
    cairo_paint(context);
    cairo_destroy(context);
}

// The mask is as large as the canvas and the blur counts samples beyond it as zero, so a blurred
// shape that runs to the canvas edge fades there as well.
template <class PathFn>
void BitmapCanvas::fillShape(PathFn&& path, std::uint32_t rgb, double alpha, Blend blend, double blur)
{
    // The shape is drawn as an alpha mask first, so that a blur softens it before it meets the pixels beneath.
    cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, width(), height());
    cairo_t* maskContext = cairo_create(mask);
    cairo_set_source_rgba(maskContext, 0, 0, 0, 1);
    path(maskContext);
    cairo_fill(maskContext);
    cairo_destroy(maskContext);
    BitmapFilters::blur(mask, blur);

    cairo_t* context = _image->context();
    cairo_set_operator(context, operatorOf(blend));
    setSource(context, rgb, alpha);
    cairo_mask_surface(context, mask, 0, 0);
    cairo_destroy(context);
    cairo_surface_destroy(mask);
}

void BitmapCanvas::fillRect(const Rectangle& rect, std::uint32_t rgb, double alpha, Blend blend, double blur)
{
    fillShape([&](cairo_t* context) { cairo_rectangle(context, rect.x, rect.y, rect.width, rect.height); }, rgb, alpha,
              blend, blur);
}

void BitmapCanvas::fillCircle(Point center, double radius, std::uint32_t rgb, double alpha, Blend blend, double blur)
{
    fillShape(
        [&](cairo_t* context) {
            cairo_new_sub_path(context);
            cairo_arc(context, center.x, center.y, radius, 0, 2 * std::numbers::pi);
        },
        rgb, alpha, blend, blur);
}

// Scales a unit circle to the box: a box at 10, 20 of size 40 x 20 gives the centre 30, 30 and the
// radii 20 and 10. An empty box has to be turned away, because a scale of zero puts a Cairo
// context into an error state.
void BitmapCanvas::fillEllipse(const Rectangle& box, std::uint32_t rgb, double alpha, Blend blend)
{
    if (box.width <= 0 || box.height <= 0) {
        return;
    }
    fillShape(
        [&](cairo_t* context) {
            cairo_save(context);
            cairo_translate(context, box.x + box.width / 2, box.y + box.height / 2);
            cairo_scale(context, box.width / 2, box.height / 2);
            cairo_new_sub_path(context);
            cairo_arc(context, 0, 0, 1, 0, 2 * std::numbers::pi);
            // The path keeps its stretched shape after the restore, since Cairo transforms points
            // as they are added.
            cairo_restore(context);
        },
        rgb, alpha, blend, 0);
}

// Draws the glow first and the sharp rectangles over it. Both rely on the context starting with
// Cairo's default OVER operator, as none is set here.
void BitmapCanvas::fillRectsWithGlow(const std::vector<Rectangle>& rects, std::uint32_t rgb, double alpha,
                                     const TextStyle::Glow& glow)
{
    auto path = [&](cairo_t* context) {
        for (const Rectangle& rect : rects) {
            cairo_rectangle(context, rect.x, rect.y, rect.width, rect.height);
        }
    };
    cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, width(), height());
    cairo_t* maskContext = cairo_create(mask);
    path(maskContext);
    cairo_fill(maskContext);
    cairo_destroy(maskContext);
    BitmapFilters::blur(mask, glow.blur);
    // Must follow the blur: it lifts the softened edge, so that at strength 2 a coverage of 85
    // becomes 170 and one of 200 stops at 255.
    BitmapFilters::strengthen(mask, glow.strength);

    cairo_t* context = _image->context();
    setSource(context, glow.color, glow.alpha);
    cairo_mask_surface(context, mask, 0, 0);
    setSource(context, rgb, alpha);
    path(context);
    cairo_fill(context);
    cairo_destroy(context);
    cairo_surface_destroy(mask);
}

void BitmapCanvas::draw(const Bitmap& source, const Matrix& matrix, Blend blend, double alpha, bool smoothing,
                        DrawQuality quality)
{
    if (source.empty()) {
        // An empty mask is opaque nowhere, so masking by it leaves nothing; with the other blends
        // an empty picture changes nothing.
        if (blend == Blend::Alpha) {
            fill(0, 0);
        }
        return;
    }
    CairoImage picture(source);
    cairo_t* context = _image->context();
    cairo_matrix_t transform = CairoImage::toCairo(matrix);
    // The transform must be set before the source, because Cairo fixes a source to the matrix in
    // force when it is set. The filter comes after, as it belongs to that source.
    cairo_transform(context, &transform);
    cairo_set_source_surface(context, picture.surface(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(context), smoothing ? filterOf(quality) : CAIRO_FILTER_NEAREST);
    cairo_set_operator(context, operatorOf(blend));
    cairo_paint_with_alpha(context, std::clamp(alpha, 0.0, 1.0));
    cairo_destroy(context);
}

Bitmap BitmapCanvas::toBitmap() const
{
    return _image->toBitmap();
}

} // namespace pf
