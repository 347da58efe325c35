#pragma once

#include "platform/core/Geometry.h"
#include "platform/display/Bitmap.h"

#include <cairo.h>

namespace pf {

/// A Cairo image surface holding a copy of a bitmap's pixels. Cairo keeps premultiplied 32-bit words 0xAARRGGBB in
/// the machine's byte order, our bitmaps premultiplied bytes R, G, B, A: the two are converted on the way in and out.
class CairoImage {
public:
    /// A transparent surface of the size.
    CairoImage(int width, int height);
    /// A surface holding a copy of the bitmap's pixels.
    explicit CairoImage(const Bitmap& bitmap);
    /// A surface on the bitmap's own pixels, which are in Cairo's order until the image is destroyed. Nothing is
    /// allocated or copied, which counts for large pictures drawn while the player waits.
    explicit CairoImage(Bitmap* target);
    ~CairoImage();
    CairoImage(const CairoImage&) = delete;
    CairoImage& operator=(const CairoImage&) = delete;

    cairo_surface_t* surface() const { return _surface; }
    int width() const { return _width; }
    int height() const { return _height; }

    /// A drawing context on the surface; the caller destroys it.
    cairo_t* context() const;

    /// The pixels as a bitmap.
    Bitmap toBitmap() const;
    /// Writes the pixels into a bitmap of the same size.
    void copyTo(Bitmap& bitmap) const;

    static cairo_matrix_t toCairo(const Matrix& matrix);

private:
    /// Between the orders of a bitmap and of Cairo, in place; the same swap both ways.
    static void convertInPlace(Bitmap& bitmap, bool toCairo);

    cairo_surface_t* _surface = nullptr;
    Bitmap* _target = nullptr;
    int _width = 0;
    int _height = 0;
};

} // namespace pf
