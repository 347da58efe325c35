#pragma once

#include "platform/display/DisplayObjectContainer.h"

#include <cstdint>
#include <memory>

namespace pf {

class Bitmap;
class Texture;
class TouchProcessor;

/// The root of the scene: the screen's size in stage units, its background colour, and the content scale (pixels
/// per stage unit) at which text and caches are drawn. It sends the frame event, owns the touch processor and
/// knows whether anything visible changed since it was last drawn. The scene runs the same with no renderer.
class Stage : public DisplayObjectContainer {
public:
    Stage(double width, double height, std::uint32_t color = 0x000000);
    ~Stage() override;

    double stageWidth() const { return _width; }
    double stageHeight() const { return _height; }
    void setStageSize(double width, double height);
    std::uint32_t color() const { return _color; }
    void setColor(std::uint32_t color);
    double contentScale() const { return _contentScale; }
    void setContentScale(double scale);

    /// Sends the frame event, with the seconds passed as its data, to every object on the stage that listens.
    void advanceTime(double seconds);

    /// True when something visible changed since the last render.
    bool needsRedraw() const;
    void setRequiresRedraw() override { _dirty = true; }
    /// Every stage must be drawn again: textures came back after a lost context, or their pixels changed.
    static void invalidateAll();

    /// Draws the whole stage into the renderer's window.
    void render(Renderer& renderer) override;
    /// A screenshot of the whole stage at the content scale; empty without renderer.
    Bitmap drawToBitmap(Renderer& renderer);
    /// A new texture with the object drawn into it, from its bounds in its own coordinates.
    Ref<Texture> drawToTexture(Renderer& renderer, DisplayObject& object);

    TouchProcessor& touchProcessor() { return *_touches; }

    Ref<DisplayObject> hitTest(Point local) override;

protected:
    void construct() override;

private:
    void drawContent(Renderer& renderer);

    double _width;
    double _height;
    std::uint32_t _color;
    double _contentScale = 1;
    bool _dirty = true;
    std::uint64_t _seenEpoch = 0;
    std::unique_ptr<TouchProcessor> _touches;
};

} // namespace pf
