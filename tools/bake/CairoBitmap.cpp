/*
 * Copies pixels between bitmaps and Cairo image surfaces, row by row, and saves a bitmap as PNG
 * through such a surface. Both directions move whole 32-bit words unchanged.
 */
#include "tools/bake/CairoBitmap.h"

#include "tools/bake/BakeError.h"

#include <algorithm>
#include <cstdint>

namespace bake {

cairo_surface_t* toCairoSurface(const pf::Bitmap& bitmap)
{
    // Sides are at least 1, so an empty bitmap becomes a single transparent pixel that the loops
    // leave untouched. The caller owns the surface and must destroy it.
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(bitmap.width(), 1), std::max(bitmap.height(), 1));
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < bitmap.height(); ++y) {
        // The stride counts bytes and may exceed four times the width, so each row is found from
        // it and not from the width.
        auto* out = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < bitmap.width(); ++x) {
            out[x] = bitmap.pixel(x, y);
        }
    }
    // Cairo has to be told that its memory was written directly, or it may go on using what it had
    // cached.
    cairo_surface_mark_dirty(surface);
    return surface;
}

pf::Bitmap fromCairoSurface(cairo_surface_t* surface)
{
    // Finishes any pending drawing, so that the memory read below holds it.
    cairo_surface_flush(surface);
    int width = cairo_image_surface_get_width(surface);
    int height = cairo_image_surface_get_height(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    pf::Bitmap bitmap(width, height);
    for (int y = 0; y < height; ++y) {
        const auto* in = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < width; ++x) {
            bitmap.setPixel(x, y, in[x]);
        }
    }
    return bitmap;
}

void savePng(const pf::Bitmap& bitmap, const std::filesystem::path& path)
{
    cairo_surface_t* surface = toCairoSurface(bitmap);
    cairo_status_t status = cairo_surface_write_to_png(surface, path.c_str());
    // Destroyed before the status is checked, so the throw below does not leak the surface.
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) {
        throw BakeError("cannot write " + path.string() + ": " + cairo_status_to_string(status));
    }
}

} // namespace bake
