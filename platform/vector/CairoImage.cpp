/*
 * Holds a Cairo ARGB32 surface and moves pixels between it and a Bitmap. The surface either has
 * pixels of its own, filled and read back by copying, or lies directly on a bitmap's memory. In
 * the second case that memory is converted on construction and turned back by the destructor, so
 * the bitmap must outlive the image and reads as wrong colours until then.
 */
#include "platform/vector/CairoImage.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace pf {

// Sizes below 1 are raised to 1, so 0 x 5 becomes a surface of 1 x 5.
CairoImage::CairoImage(int width, int height) : _width(std::max(width, 1)), _height(std::max(height, 1))
{
    _surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, _width, _height);
    if (cairo_surface_status(_surface) != CAIRO_STATUS_SUCCESS) {
        // Cairo reports failure with an error surface, not null, and the destructor does not run
        // after a throw here.
        cairo_surface_destroy(_surface);
        throw std::runtime_error("cannot make an image of " + std::to_string(_width) + " x " + std::to_string(_height) +
                                 " pixels");
    }
}

CairoImage::CairoImage(const Bitmap& bitmap) : CairoImage(bitmap.width(), bitmap.height())
{
    if (bitmap.empty()) {
        return;
    }
    cairo_surface_flush(_surface);
    unsigned char* data = cairo_image_surface_get_data(_surface);
    int stride = cairo_image_surface_get_stride(_surface);
    for (int y = 0; y < bitmap.height(); ++y) {
        const std::uint8_t* source = bitmap.row(y);
        auto* target = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < bitmap.width(); ++x) {
            const std::uint8_t* p = source + x * 4;
            // The word is built by value, whatever the machine's byte order: bytes 11 22 33 80
            // (hex) become 0x80112233.
            target[x] = (std::uint32_t(p[3]) << 24) | (std::uint32_t(p[0]) << 16) | (std::uint32_t(p[1]) << 8) | p[2];
        }
    }
    // Cairo must be told that its pixels were changed from outside, or it may go on with older
    // content.
    cairo_surface_mark_dirty(_surface);
}

CairoImage::CairoImage(Bitmap* target) : _width(target->width()), _height(target->height())
{
    // An empty bitmap gets a separate 1 x 1 surface, and _target stays null so that the destructor
    // converts nothing.
    if (target->empty()) {
        _width = 1;
        _height = 1;
        _surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
        return;
    }
    _target = target;
    convertInPlace(*target, true);
    _surface =
        cairo_image_surface_create_for_data(target->data(), CAIRO_FORMAT_ARGB32, _width, _height, target->stride());
}

CairoImage::~CairoImage()
{
    // Finishing ends Cairo's use of the pixels even if a context still refers to the surface; only
    // then may they be turned back.
    cairo_surface_finish(_surface);
    cairo_surface_destroy(_surface);
    if (_target) {
        convertInPlace(*_target, false);
    }
}

void CairoImage::convertInPlace(Bitmap& bitmap, bool toCairo)
{
    std::uint8_t* p = bitmap.data();
    std::uint8_t* end = p + bitmap.byteSize();
    for (; p < end; p += 4) {
        std::uint32_t word;
        if (toCairo) {
            word = (std::uint32_t(p[3]) << 24) | (std::uint32_t(p[0]) << 16) | (std::uint32_t(p[1]) << 8) | p[2];
            std::memcpy(p, &word, 4);
        } else {
            std::memcpy(&word, p, 4);
            p[0] = (word >> 16) & 0xff;
            p[1] = (word >> 8) & 0xff;
            p[2] = word & 0xff;
            p[3] = (word >> 24) & 0xff;
        }
    }
}

cairo_t* CairoImage::context() const
{
    return cairo_create(_surface);
}

Bitmap CairoImage::toBitmap() const
{
    Bitmap bitmap(_width, _height);
    copyTo(bitmap);
    return bitmap;
}

// Copies the part that both sizes share, from the top left; the rest of a larger bitmap is left as
// it was.
void CairoImage::copyTo(Bitmap& bitmap) const
{
    cairo_surface_flush(_surface);
    const unsigned char* data = cairo_image_surface_get_data(_surface);
    int stride = cairo_image_surface_get_stride(_surface);
    int width = std::min(_width, bitmap.width());
    int height = std::min(_height, bitmap.height());
    for (int y = 0; y < height; ++y) {
        const auto* source = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        std::uint8_t* target = bitmap.row(y);
        for (int x = 0; x < width; ++x) {
            std::uint32_t word = source[x];
            std::uint8_t* p = target + x * 4;
            p[0] = (word >> 16) & 0xff;
            p[1] = (word >> 8) & 0xff;
            p[2] = word & 0xff;
            p[3] = (word >> 24) & 0xff;
        }
    }
}

cairo_matrix_t CairoImage::toCairo(const Matrix& m)
{
    cairo_matrix_t matrix;
    cairo_matrix_init(&matrix, m.a, m.b, m.c, m.d, m.tx, m.ty);
    return matrix;
}

} // namespace pf
