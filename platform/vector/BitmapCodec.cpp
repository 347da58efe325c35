/*
 * Converts between bitmaps, whose pixels are red, green, blue and alpha with the colour multiplied
 * by the alpha, and encoded pictures or raw straight-alpha bytes. Writing PNG hands the pixels to
 * Cairo, and JPEG goes through a gdk-pixbuf copy without alpha. Reading goes the other way: decode
 * and fromArgb multiply the alpha in, while toArgb divides it out.
 */
#include "platform/vector/BitmapCodec.h"

#include "platform/vector/CairoImage.h"

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <algorithm>
#include <string>

namespace pf {

namespace {

// Rounds to the nearest value and caps it at 255, which a colour larger than its alpha would
// exceed. Together with premultiply it can lose a step: 200 at alpha 128 is stored as 100 and
// comes back as 199. At alpha 0 the colour is gone and black is returned.
std::uint8_t unpremultiply(std::uint8_t value, std::uint8_t alpha)
{
    return alpha == 0 ? 0 : static_cast<std::uint8_t>(std::min(255, (value * 255 + alpha / 2) / alpha));
}

std::uint8_t premultiply(std::uint8_t value, std::uint8_t alpha)
{
    return static_cast<std::uint8_t>((value * alpha + 127) / 255);
}

// Cairo may call this many times for one picture, so it appends to the vector that the closure
// points to.
cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length)
{
    auto* bytes = static_cast<std::vector<std::uint8_t>*>(closure);
    bytes->insert(bytes->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

} // namespace

std::vector<std::uint8_t> BitmapCodec::encodePng(const Bitmap& bitmap)
{
    std::vector<std::uint8_t> bytes;
    CairoImage image(bitmap);
    cairo_surface_write_to_png_stream(image.surface(), appendBytes, &bytes);
    return bytes;
}

std::vector<std::uint8_t> BitmapCodec::encodeJpeg(const Bitmap& bitmap, int quality)
{
    if (bitmap.empty()) {
        return {};
    }
    GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, bitmap.width(), bitmap.height());
    int stride = gdk_pixbuf_get_rowstride(pixbuf);
    guchar* pixels = gdk_pixbuf_get_pixels(pixbuf);
    for (int y = 0; y < bitmap.height(); ++y) {
        const std::uint8_t* source = bitmap.row(y);
        // Rows are found by the stride, not by width x 3, because gdk-pixbuf may pad them: 5
        // pixels take 15 bytes in a row of 16.
        guchar* target = pixels + static_cast<std::ptrdiff_t>(y) * stride;
        for (int x = 0; x < bitmap.width(); ++x) {
            // Premultiplied colour over black is the colour itself.
            std::copy_n(source + x * 4, 3, target + x * 3);
        }
    }
    gchar* buffer = nullptr;
    gsize size = 0;
    // The saver takes its options as pairs of strings ended by a null pointer, so the number goes
    // in as text.
    std::string level = std::to_string(std::clamp(quality, 0, 100));
    GError* error = nullptr;
    bool saved = gdk_pixbuf_save_to_buffer(pixbuf, &buffer, &size, "jpeg", &error, "quality", level.c_str(), nullptr);
    g_object_unref(pixbuf);
    if (!saved) {
        g_clear_error(&error);
        return {};
    }
    std::vector<std::uint8_t> bytes(buffer, buffer + size);
    g_free(buffer);
    return bytes;
}

std::optional<Bitmap> BitmapCodec::decode(std::span<const std::uint8_t> bytes)
{
    GdkPixbufLoader* loader = gdk_pixbuf_loader_new();
    GError* error = nullptr;
    bool read = gdk_pixbuf_loader_write(loader, bytes.data(), bytes.size(), &error);
    // The loader is closed even after a failed write, as it must be before its last reference
    // goes. It gets no error pointer then, because error is already set and GLib does not allow
    // overwriting it.
    bool closed = gdk_pixbuf_loader_close(loader, read ? &error : nullptr);
    GdkPixbuf* pixbuf = read && closed ? gdk_pixbuf_loader_get_pixbuf(loader) : nullptr;
    g_clear_error(&error);
    if (!pixbuf) {
        g_object_unref(loader);
        return std::nullopt;
    }
    int width = gdk_pixbuf_get_width(pixbuf);
    int height = gdk_pixbuf_get_height(pixbuf);
    int channels = gdk_pixbuf_get_n_channels(pixbuf);
    bool hasAlpha = gdk_pixbuf_get_has_alpha(pixbuf);
    int stride = gdk_pixbuf_get_rowstride(pixbuf);
    const guchar* pixels = gdk_pixbuf_read_pixels(pixbuf);
    Bitmap bitmap(width, height);
    for (int y = 0; y < height; ++y) {
        const guchar* source = pixels + static_cast<std::ptrdiff_t>(y) * stride;
        std::uint8_t* target = bitmap.row(y);
        for (int x = 0; x < width; ++x) {
            const guchar* p = source + x * channels;
            // Without an alpha channel a pixel has three bytes, and p[3] would belong to its
            // neighbour.
            std::uint8_t alpha = hasAlpha ? p[3] : 255;
            target[x * 4] = premultiply(p[0], alpha);
            target[x * 4 + 1] = premultiply(p[1], alpha);
            target[x * 4 + 2] = premultiply(p[2], alpha);
            target[x * 4 + 3] = alpha;
        }
    }
    // The pixbuf belongs to the loader, so the loader may go only after the pixels have been
    // copied.
    g_object_unref(loader);
    return bitmap;
}

std::vector<std::uint8_t> BitmapCodec::toArgb(const Bitmap& bitmap)
{
    std::vector<std::uint8_t> bytes(bitmap.byteSize());
    const std::uint8_t* source = bitmap.data();
    // Moves alpha from last to first while undoing the multiplication: stored 100, 0, 0, 128
    // becomes 128, 199, 0, 0.
    for (std::size_t i = 0; i + 3 < bytes.size(); i += 4) {
        std::uint8_t alpha = source[i + 3];
        bytes[i] = alpha;
        bytes[i + 1] = unpremultiply(source[i], alpha);
        bytes[i + 2] = unpremultiply(source[i + 1], alpha);
        bytes[i + 3] = unpremultiply(source[i + 2], alpha);
    }
    return bytes;
}

std::optional<Bitmap> BitmapCodec::fromArgb(int width, int height, std::span<const std::uint8_t> bytes)
{
    // The cast comes first so that the product is computed in std::size_t and not in int, which
    // 30000 x 30000 x 4 would overflow. Bytes beyond the needed number are ignored.
    if (width <= 0 || height <= 0 || bytes.size() < static_cast<std::size_t>(width) * height * 4) {
        return std::nullopt;
    }
    Bitmap bitmap(width, height);
    std::uint8_t* target = bitmap.data();
    for (std::size_t i = 0; i < bitmap.byteSize(); i += 4) {
        std::uint8_t alpha = bytes[i];
        target[i] = premultiply(bytes[i + 1], alpha);
        target[i + 1] = premultiply(bytes[i + 2], alpha);
        target[i + 2] = premultiply(bytes[i + 3], alpha);
        target[i + 3] = alpha;
    }
    return bitmap;
}

} // namespace pf
