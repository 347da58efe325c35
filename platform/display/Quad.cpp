/*
 * Holds a rectangle's size and colour, and writes them out as four vertices for the renderer. The
 * red, green and blue channels can also be read and set by name as numbers, which lets a tween
 * animate them one by one.
 */
#include "platform/display/Quad.h"

#include "platform/display/gl/Renderer.h"

#include <cmath>

namespace pf {

namespace {

// Matched by index with the shifts below, so both must keep the same order.
constexpr std::string_view COLOR_CHANNELS[] = {"red", "green", "blue"};
constexpr int CHANNEL_SHIFTS[] = {16, 8, 0};

} // namespace

Quad::Quad(double width, double height, std::uint32_t color) : _width(width), _height(height), _color(color & 0xffffff)
{
}

void Quad::setColor(std::uint32_t color)
{
    // Masked before comparing, so stray high bits neither get stored nor cause a needless redraw.
    color &= 0xffffff;
    if (_color != color) {
        _color = color;
        setRequiresRedraw();
    }
}

void Quad::setSize(double width, double height)
{
    if (_width != width || _height != height) {
        _width = width;
        _height = height;
        setRequiresRedraw();
    }
}

Rectangle Quad::getBounds(const DisplayObject* targetSpace) const
{
    return getTransformationMatrix(targetSpace).transformRect({0, 0, _width, _height});
}

void Quad::writeVertices(RenderVertex out[4]) const
{
    auto w = static_cast<float>(_width);
    auto h = static_cast<float>(_height);
    // Corners run top left, top right, bottom left, bottom right.
    float xs[4] = {0, w, 0, w};
    float ys[4] = {0, 0, h, h};
    for (int i = 0; i < 4; ++i) {
        out[i].x = xs[i];
        out[i].y = ys[i];
        out[i].u = 0;
        out[i].v = 0;
        out[i].r = (_color >> 16) & 0xff;
        out[i].g = (_color >> 8) & 0xff;
        out[i].b = _color & 0xff;
        // Opaque here; the object's own alpha is not part of the vertices.
        out[i].a = 255;
    }
}

void Quad::render(Renderer& renderer)
{
    RenderVertex v[4];
    writeVertices(v);
    renderer.drawQuads(v, 1, nullptr);
}

std::optional<double> Quad::numberProperty(std::string_view name) const
{
    for (int i = 0; i < 3; ++i) {
        if (name == COLOR_CHANNELS[i]) {
            return (_color >> CHANNEL_SHIFTS[i]) & 0xff;
        }
    }
    return DisplayObject::numberProperty(name);
}

bool Quad::setNumberProperty(std::string_view name, double value)
{
    for (int i = 0; i < 3; ++i) {
        if (name == COLOR_CHANNELS[i]) {
            // Rounded, then clamped, so a transition that overshoots to 300 gives 255 instead of
            // spilling into the next channel.
            auto channel = static_cast<std::uint32_t>(std::clamp(std::lround(value), 0L, 255L));
            // Setting green to 255 in 0x336699 clears the middle byte to 0x330099, then puts in
            // 0x00ff00, giving 0x33ff99.
            setColor((_color & ~(0xffu << CHANNEL_SHIFTS[i])) | (channel << CHANNEL_SHIFTS[i]));
            return true;
        }
    }
    return DisplayObject::setNumberProperty(name, value);
}

} // namespace pf
