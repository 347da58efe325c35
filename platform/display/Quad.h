#pragma once

#include "platform/display/DisplayObject.h"
#include "platform/display/gl/RenderState.h"

#include <cstdint>

namespace pf {

/// A rectangle of one colour, from 0, 0 to its size in its own coordinates. The base of Image.
class Quad : public DisplayObject {
public:
    explicit Quad(double width = 0, double height = 0, std::uint32_t color = 0xffffff);

    /// 0xRRGGBB; for an image, the tint its texture is multiplied by.
    std::uint32_t color() const { return _color; }
    void setColor(std::uint32_t color);
    /// The unscaled size; width() and height() include the scale.
    double quadWidth() const { return _width; }
    double quadHeight() const { return _height; }
    void setSize(double width, double height);

    Rectangle getBounds(const DisplayObject* targetSpace) const override;
    void render(Renderer& renderer) override;

    /// The four corners as drawn, in this object's coordinates.
    virtual void writeVertices(RenderVertex out[4]) const;

    std::optional<double> numberProperty(std::string_view name) const override;
    bool setNumberProperty(std::string_view name, double value) override;

private:
    double _width;
    double _height;
    std::uint32_t _color;
};

} // namespace pf
