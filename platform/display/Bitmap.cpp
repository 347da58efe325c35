/*
 * Stores and reads pixels, changing the channel order on the way: colours are 0xAARRGGBB outside
 * and red, green, blue, alpha bytes in memory.
 */
#include "platform/display/Bitmap.h"

#include <algorithm>

namespace pf {

Bitmap::Bitmap(int width, int height)
{
    if (width <= 0 || height <= 0) {
        return;
    }
    _width = width;
    _height = height;
    // The cast makes the product std::size_t, as a large bitmap's byte count can exceed int.
    _pixels.assign(static_cast<std::size_t>(width) * height * 4, 0);
}

std::uint32_t Bitmap::pixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= _width || y >= _height) {
        return 0;
    }
    const std::uint8_t* p = row(y) + x * 4;
    return (std::uint32_t(p[3]) << 24) | (std::uint32_t(p[0]) << 16) | (std::uint32_t(p[1]) << 8) | p[2];
}

void Bitmap::setPixel(int x, int y, std::uint32_t argb)
{
    if (x < 0 || y < 0 || x >= _width || y >= _height) {
        return;
    }
    std::uint8_t* p = row(y) + x * 4;
    // 0x80402010 is stored as the bytes 40 20 10 80; nothing is premultiplied here.
    p[0] = (argb >> 16) & 0xff;
    p[1] = (argb >> 8) & 0xff;
    p[2] = argb & 0xff;
    p[3] = (argb >> 24) & 0xff;
}

bool Bitmap::isTransparent() const
{
    // Index 3 is the first alpha byte; a bitmap without pixels skips the loop and counts as
    // transparent.
    for (std::size_t i = 3; i < _pixels.size(); i += 4) {
        if (_pixels[i] != 0) {
            return false;
        }
    }
    return true;
}

void Bitmap::fill(std::uint32_t argb)
{
    for (int y = 0; y < _height; ++y) {
        for (int x = 0; x < _width; ++x) {
            setPixel(x, y, argb);
        }
    }
}

} // namespace pf
