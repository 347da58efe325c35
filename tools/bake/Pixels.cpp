/*
 * Finds the part of a bitmap that shows, and moves boxes of pixels between bitmaps row by row, at
 * four bytes a pixel with alpha last. The copies replace the target's bytes, alpha included,
 * without blending.
 */
#include "tools/bake/Pixels.h"

#include <algorithm>
#include <cstring>

namespace bake {

PixelBox inkBox(const pf::Bitmap& pixels)
{
    // Starts inside out, so the first inked pixel sets all four sides: one at (3, 5) gives 3, 5,
    // 4, 6.
    PixelBox ink{pixels.width(), pixels.height(), 0, 0};
    for (int y = 0; y < pixels.height(); ++y) {
        const std::uint8_t* row = pixels.row(y);
        for (int x = 0; x < pixels.width(); ++x) {
            if (row[x * 4 + 3] == 0) {
                continue;
            }
            ink.left = std::min(ink.left, x);
            ink.right = std::max(ink.right, x + 1);
            ink.top = std::min(ink.top, y);
            ink.bottom = std::max(ink.bottom, y + 1);
        }
    }
    // A clear bitmap leaves the inside-out box, whose width would be negative.
    return ink.empty() ? PixelBox{} : ink;
}

pf::Bitmap copyArea(const pf::Bitmap& source, const PixelBox& box)
{
    pf::Bitmap area(box.width(), box.height());
    for (int y = 0; y < area.height(); ++y) {
        std::memcpy(area.row(y), source.row(box.top + y) + box.left * 4, static_cast<std::size_t>(area.stride()));
    }
    return area;
}

void drawAt(pf::Bitmap& target, const pf::Bitmap& image, int left, int top)
{
    for (int y = 0; y < image.height(); ++y) {
        std::memcpy(target.row(top + y) + left * 4, image.row(y), static_cast<std::size_t>(image.stride()));
    }
}

} // namespace bake
