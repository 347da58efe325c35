#pragma once

#include "platform/display/Bitmap.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace pf {

/// Pixels to bytes and back: PNG through Cairo's libpng writer, JPEG through gdk-pixbuf, which also reads PNG, JPEG
/// and GIF; and plain 32-bit pixels with straight alpha in the order alpha, red, green, blue, as a stored photo keeps
/// them.
class BitmapCodec {
public:
    static std::vector<std::uint8_t> encodePng(const Bitmap& bitmap);
    /// Quality from 0 to 100. JPEG has no alpha: transparent pixels come out black.
    static std::vector<std::uint8_t> encodeJpeg(const Bitmap& bitmap, int quality = 90);
    /// A PNG, JPEG or GIF picture; empty for bytes that are none of these.
    [[nodiscard]] static std::optional<Bitmap> decode(std::span<const std::uint8_t> bytes);

    /// Four bytes a pixel, alpha, red, green, blue, alpha not multiplied in, rows from the top.
    static std::vector<std::uint8_t> toArgb(const Bitmap& bitmap);
    /// Empty when the bytes are fewer than width x height x 4.
    [[nodiscard]] static std::optional<Bitmap> fromArgb(int width, int height, std::span<const std::uint8_t> bytes);
};

} // namespace pf
