#pragma once

#include "platform/display/DisplayObjectContainer.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace pf {

class Bitmap;
class Texture;
class TouchProcessor;

/// The root of the scene: the screen's size in stage units, its background colour, and the content scale (pixels
/// per stage unit) at which text and caches are drawn. It sends the frame event, owns the touch processor and
/// knows whether anything visible changed since it was last drawn. The scene runs the same with no renderer.
///
/// It also knows where the picture changed: every object that tells it of a change (moved, turned, scaled, faded,
/// recoloured, given another texture, frame, text, clip, mask or filter, added, removed, shown or hidden) is listed
/// with the area where it painted at the last frame; before the next frame a pass that draws nothing learns where
/// each object paints now, and the frame repaints just those areas, where the renderer can keep the rest. It is
/// drawn whole on its first frame, after a lost context or a change of textures that anything may show, when the
/// window changed size, and where the changed areas cover most of the screen.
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
    /// The next frame is drawn whole.
    void setRequiresRedraw() override
    {
        _dirty = true;
        _whole = true;
    }
    /// Heard from an object on this stage that changed what it shows.
    void noteChanged(DisplayObject& object);
    /// The areas (stage units) that the last frame repainted, or empty when it was drawn whole.
    const std::vector<Rectangle>& repaintedAreas() const { return _repainted; }
    /// Frames drawn so far.
    std::uint64_t frameCount() const { return _frame; }
    /// Every stage must be drawn again: textures came back after a lost context, or their pixels changed.
    static void invalidateAll();

    /// Draws into the renderer's window what changed since the last frame, or the whole stage.
    void render(Renderer& renderer) override;
    /// render(), and when that repainted only a part of the window, the same frame drawn whole over it: empty when
    /// both give the same pixels, or else where the first pixel differs and which object painted it. The window
    /// then holds the whole frame; repaintedAreas() tells the parts.
    std::string renderChecked(Renderer& renderer);
    /// The objects that painted the point (stage units) in the last frame, the topmost first, as "Class 'name' in
    /// ...".
    std::string describePaintAt(Point point) const;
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
    bool _whole = true;
    std::uint64_t _frame = 0;
    /// More changed objects than this before a frame make it a whole one.
    static constexpr std::size_t MAX_CHANGED = 4096;
    /// Where the objects that changed painted at the last frame.
    std::vector<Rectangle> _damage;
    struct Changed {
        WeakRef<Object> keep;
        DisplayObject* object;
        Rectangle before;
    };
    /// "Class 'name' in Class ..." up to the stage.
    std::string describe(const DisplayObject& object) const;
    std::vector<Changed> _changed;
    std::vector<Rectangle> _repainted;
    std::uint64_t _seenEpoch = 0;
    std::unique_ptr<TouchProcessor> _touches;
};

} // namespace pf
