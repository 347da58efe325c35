#pragma once

#include "platform/vector/TextRaster.h"

#include <pugixml.hpp>

namespace pf {

/// The filters that a layout gives a text field or a symbol with `data-glow="#fff 1 12 2"` (colour, alpha, blur,
/// strength), `data-shadow="#2b1204 .4 6 4"` (colour, alpha, blur, distance downwards) and `data-blur="8"`. They are
/// applied by the code that draws the part, not by the SVG renderer, so layouts stay fast to draw.
struct VectorFilters {
    std::optional<TextStyle::Glow> glow;
    std::optional<TextStyle::Shadow> shadow;
    double blur = 0;

    /// The element's own filters. Throws std::invalid_argument on broken text.
    static VectorFilters of(pugi::xml_node element);

    bool empty() const { return !glow && !shadow && blur <= 0; }

    /// How far the filters reach past the ink: each blur counts, and a shadow's distance on top.
    double margin() const;

    /// Applies the filters to a picture drawn at `scale` pixels per unit, in place: the shadow and the glow are made
    /// from its shape and laid under it, and a blur softens the whole. The picture should leave room for their reach.
    void applyTo(Bitmap& picture, double scale) const;
};

} // namespace pf
