#pragma once

#include "platform/core/Geometry.h"
#include "platform/display/BlendMode.h"
#include "platform/display/ColorMatrixFilter.h"

#include <cstdint>

namespace pf {

/// One corner of a quad as the renderer takes it: position in the drawing object's coordinates, texture
/// coordinates, and a premultiplied colour.
struct RenderVertex {
    float x = 0;
    float y = 0;
    float u = 0;
    float v = 0;
    std::uint8_t r = 255;
    std::uint8_t g = 255;
    std::uint8_t b = 255;
    std::uint8_t a = 255;
};

namespace gl {

/// What an object in the tree draws with: the transform to the target's units, the alpha, the blend mode and the
/// colour matrix gathered from it and its parents.
struct RenderState {
    Matrix matrix;
    double alpha = 1;
    BlendMode blendMode = BlendMode::Normal;
    bool filtered = false;
    ColorMatrixFilter::Values colorMatrix{};
};

} // namespace gl
} // namespace pf
