#pragma once

#include <cairo.h>

namespace pf {

/// Soft edges for pictures drawn at run time: glows and shadows of text, the blurred holes of the tutorial's dim
/// picture, the glow under the board's cells. A blur of b spreads an edge over about b pixels, as layout tools mean it.
class BitmapFilters {
public:
    /// Blurs an image surface (alpha-only or premultiplied colour) in place.
    static void blur(cairo_surface_t* surface, double amount);

    /// Multiplies the alpha of an alpha-only surface by the strength, clamped: a strong glow is a thick one.
    static void strengthen(cairo_surface_t* surface, double strength);

    /// How far a blur reaches beyond the edge it softens, in pixels.
    static double reach(double amount);
};

} // namespace pf
