/*
 * Builds and combines colour matrices kept as 20 floats, row after row, the fifth of each row
 * being the offset. The saturation and brightness helpers follow the current matrix with their own
 * through concat(), while reset() and tint() replace it.
 */
#include "platform/display/ColorMatrixFilter.h"

namespace pf {

namespace {

constexpr ColorMatrixFilter::Values IDENTITY = {1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0};

// Weights of red, green and blue in perceived brightness.
constexpr float LUMA_R = 0.299f;
constexpr float LUMA_G = 0.587f;
constexpr float LUMA_B = 0.114f;

} // namespace

bool ColorMatrixFilter::isIdentity() const
{
    // The comparison is exact, so a matrix that rounding has left slightly off does not count as
    // the identity.
    return _values == IDENTITY;
}

void ColorMatrixFilter::reset()
{
    _values = IDENTITY;
}

void ColorMatrixFilter::concat(const Values& values)
{
    _values = concatenated(_values, values);
}

ColorMatrixFilter::Values ColorMatrixFilter::concatenated(const Values& a, const Values& b)
{
    // Rows of b applied to the output of a: out = B (A c + a_off) + b_off.
    Values result{};
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            float sum = 0;
            for (int k = 0; k < 4; ++k) {
                sum += b[row * 5 + k] * a[k * 5 + col];
            }
            result[row * 5 + col] = sum;
        }
        float offset = b[row * 5 + 4];
        for (int k = 0; k < 4; ++k) {
            // a's offsets pass through b's weights: brightness 0.2 followed by halving gives an
            // offset of 0.1.
            offset += b[row * 5 + k] * a[k * 5 + 4];
        }
        result[row * 5 + 4] = offset;
    }
    return result;
}

void ColorMatrixFilter::adjustSaturation(double amount)
{
    // At -1, s is 0 and each colour row becomes the three weights, which add up to 1, so greys
    // keep their value; at 0 the matrix is the identity.
    float s = static_cast<float>(1 + amount);
    float irl = (1 - s) * LUMA_R;
    float igl = (1 - s) * LUMA_G;
    float ibl = (1 - s) * LUMA_B;
    concat({irl + s, igl, ibl, 0, 0, irl, igl + s, ibl, 0, 0, irl, igl, ibl + s, 0, 0, 0, 0, 0, 1, 0});
}

void ColorMatrixFilter::adjustBrightness(double amount)
{
    float b = static_cast<float>(amount);
    concat({1, 0, 0, 0, b, 0, 1, 0, 0, b, 0, 0, 1, 0, b, 0, 0, 0, 1, 0});
}

void ColorMatrixFilter::tint(std::uint32_t rgb)
{
    float r = ((rgb >> 16) & 0xff) / 255.0f;
    float g = ((rgb >> 8) & 0xff) / 255.0f;
    float b = (rgb & 0xff) / 255.0f;
    // The colour weights are 0, so the offsets alone decide: 0xFF8000 gives 1, about 0.502 and 0.
    _values = {0, 0, 0, 0, r, 0, 0, 0, 0, g, 0, 0, 0, 0, b, 0, 0, 0, 1, 0};
}

} // namespace pf
