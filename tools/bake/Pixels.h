#pragma once

#include "platform/display/Bitmap.h"

namespace bake {

/// A box of whole pixels, right and bottom exclusive.
struct PixelBox {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool empty() const { return right <= left || bottom <= top; }
};

/// The smallest box holding every pixel that is not fully transparent; empty for a clear bitmap.
PixelBox inkBox(const pf::Bitmap& pixels);
/// The pixels of a box that lies inside the bitmap.
pf::Bitmap copyArea(const pf::Bitmap& source, const PixelBox& box);
/// Copies image into target with its corner at (left, top); the image must fit.
void drawAt(pf::Bitmap& target, const pf::Bitmap& image, int left, int top);

} // namespace bake
