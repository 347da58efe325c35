#pragma once

#include <array>
#include <cstdint>

namespace pf {

/// A 4 x 5 colour matrix applied to every pixel an object draws, on colours without premultiplied alpha: each row
/// gives red, green, blue and alpha out as a weighted sum of red, green, blue and alpha in plus an offset (in 0..1).
/// The helpers change the matrix by concatenation, so greying and darkening can be combined.
class ColorMatrixFilter {
public:
    using Values = std::array<float, 20>;

    ColorMatrixFilter() { reset(); }
    explicit ColorMatrixFilter(const Values& values) : _values(values) {}

    const Values& values() const { return _values; }
    void setValues(const Values& values) { _values = values; }
    bool isIdentity() const;

    void reset();
    /// Follows the current matrix with another.
    void concat(const Values& values);
    /// Removes all colour; amount 1 is fully grey.
    void adjustSaturation(double amount);
    void greyscale() { adjustSaturation(-1); }
    /// Adds to red, green and blue, -1..1.
    void adjustBrightness(double amount);
    /// Every colour becomes `rgb` (0xRRGGBB), keeping the alpha: for outlines drawn from the shape of the picture.
    void tint(std::uint32_t rgb);

    /// a followed by b.
    static Values concatenated(const Values& a, const Values& b);

private:
    Values _values{};
};

} // namespace pf
