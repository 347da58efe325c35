/*
 * Softens and strengthens the pixels of a Cairo image surface in place. blur() runs a box filter
 * over all rows and then all columns, three times over, with a radius derived from the requested
 * amount; reach() tells how far that spreads. Both filters flush the surface before touching its
 * bytes and mark it dirty afterwards, which Cairo needs to see the changes.
 */
#include "platform/vector/BitmapFilters.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace pf {

namespace {

/// Three passes of a box filter come close to a Gaussian.
constexpr int PASSES = 3;

// Works out to a quarter of the amount, rounded: 8 gives a radius of 2, while 1 gives 0 and so no
// blur. Negative amounts count as 0.
int halfWidth(double amount)
{
    return static_cast<int>(std::lround(std::max(0.0, amount) / (2 * PASSES) * 1.5));
}

/// One pass of a running-sum box filter along a line of `count` samples `step` bytes apart.
void boxLine(unsigned char* line, int count, int step, int radius, std::vector<int>& buffer)
{
    // The line is copied first because results are written over it while later windows still need
    // the old samples.
    buffer.resize(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        buffer[static_cast<std::size_t>(i)] = line[static_cast<std::ptrdiff_t>(i) * step];
    }
    int window = 2 * radius + 1;
    int sum = 0;
    // Samples outside the line count as 0, yet the divisor stays the full window: 0, 255, 0 with
    // radius 1 becomes 85, 85, 85.
    auto at = [&](int i) { return i < 0 || i >= count ? 0 : buffer[static_cast<std::size_t>(i)]; };
    for (int i = -radius; i <= radius; ++i) {
        sum += at(i);
    }
    for (int i = 0; i < count; ++i) {
        line[static_cast<std::ptrdiff_t>(i) * step] = static_cast<unsigned char>((sum + window / 2) / window);
        // Slides the window one step by adding the sample that enters and taking off the one that
        // leaves, so the cost does not grow with the radius.
        sum += at(i + radius + 1) - at(i - radius);
    }
}

} // namespace

// Each pass spreads a pixel by one radius, so an amount of 8 reaches 2 x 3 = 6 pixels to each
// side.
double BitmapFilters::reach(double amount)
{
    return halfWidth(amount) * PASSES;
}

void BitmapFilters::blur(cairo_surface_t* surface, double amount)
{
    int radius = halfWidth(amount);
    if (radius <= 0) {
        return;
    }
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    int width = cairo_image_surface_get_width(surface);
    int height = cairo_image_surface_get_height(surface);
    int stride = cairo_image_surface_get_stride(surface);
    // Formats other than A8 are taken as four bytes a pixel, and each byte channel is blurred by
    // itself.
    int channels = cairo_image_surface_get_format(surface) == CAIRO_FORMAT_A8 ? 1 : 4;
    std::vector<int> buffer;
    for (int pass = 0; pass < PASSES; ++pass) {
        for (int y = 0; y < height; ++y) {
            for (int c = 0; c < channels; ++c) {
                boxLine(data + static_cast<std::ptrdiff_t>(y) * stride + c, width, channels, radius, buffer);
            }
        }
        for (int x = 0; x < width; ++x) {
            for (int c = 0; c < channels; ++c) {
                boxLine(data + x * channels + c, height, stride, radius, buffer);
            }
        }
    }
    cairo_surface_mark_dirty(surface);
}

// Treats a row as one byte a pixel, so it is meant for A8 masks. Results are capped at 255, since
// a larger value would not fit the byte.
void BitmapFilters::strengthen(cairo_surface_t* surface, double strength)
{
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    int width = cairo_image_surface_get_width(surface);
    int height = cairo_image_surface_get_height(surface);
    int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < height; ++y) {
        unsigned char* row = data + static_cast<std::ptrdiff_t>(y) * stride;
        for (int x = 0; x < width; ++x) {
            row[x] = static_cast<unsigned char>(std::min(255.0, row[x] * strength));
        }
    }
    cairo_surface_mark_dirty(surface);
}

} // namespace pf
