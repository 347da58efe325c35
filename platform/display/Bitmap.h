#pragma once

#include <cstdint>
#include <vector>

namespace pf {

/// Pixels in memory: width x height, four bytes each in the order red, green, blue, alpha, with premultiplied alpha,
/// rows from the top. What the vector renderer draws into, what a texture is made from and what a screenshot gives.
class Bitmap {
public:
    Bitmap() = default;
    /// A fully transparent bitmap; a side of 0 or less gives an empty one.
    Bitmap(int width, int height);

    int width() const { return _width; }
    int height() const { return _height; }
    bool empty() const { return _width <= 0 || _height <= 0; }

    std::uint8_t* data() { return _pixels.data(); }
    const std::uint8_t* data() const { return _pixels.data(); }
    std::size_t byteSize() const { return _pixels.size(); }
    int stride() const { return _width * 4; }

    std::uint8_t* row(int y) { return _pixels.data() + static_cast<std::size_t>(y) * stride(); }
    const std::uint8_t* row(int y) const { return _pixels.data() + static_cast<std::size_t>(y) * stride(); }

    /// One pixel as 0xAARRGGBB, premultiplied; 0 outside the bitmap.
    std::uint32_t pixel(int x, int y) const;
    void setPixel(int x, int y, std::uint32_t argb);

    /// Every pixel fully transparent.
    bool isTransparent() const;

    void fill(std::uint32_t argb);

private:
    int _width = 0;
    int _height = 0;
    std::vector<std::uint8_t> _pixels;
};

} // namespace pf
