#pragma once

#include "platform/display/DisplayObjectContainer.h"

#include <optional>

namespace pf {

class Texture;

/// The everyday container: it may clip its children to a rectangle and may cache its whole drawing in one
/// texture (flatten), which it then shows until flatten() is called again or unflatten() drops the cache.
///
/// A lost context takes the cache's picture with it unless the picture was kept: the sprite then draws its content
/// again, which gives the same picture while nothing in it has changed. So the picture is kept (read back from the
/// graphics) only once it could not be made again: at the first change in the content, at once when the content
/// shows a picture that comes back only later after a loss, and when a loss may come (Renderer::keepDrawings).
class Sprite : public DisplayObjectContainer {
public:
    Sprite() = default;
    ~Sprite() override;

    /// In the sprite's own coordinates; children are drawn, hit and measured only inside it.
    const std::optional<Rectangle>& clipRect() const { return _clipRect; }
    void setClipRect(std::optional<Rectangle> clip);

    /// Draws the children once into a texture at the next frame and shows that from then on.
    void flatten();
    void unflatten();
    bool isFlattened() const { return _flattened; }

    /// Marks the sprite as a button of the native layer, whose clicks the application answers with its click sound.
    bool buttonMode() const { return _buttonMode; }
    void setButtonMode(bool value) { _buttonMode = value; }

    Rectangle getBounds(const DisplayObject* targetSpace) const override;
    Ref<DisplayObject> hitTest(Point local) override;
    void render(Renderer& renderer) override;
    void dispose() override;

protected:
    void contentChanged() override;

private:
    void renderContent(Renderer& renderer);

    std::optional<Rectangle> _clipRect;
    bool _flattened = false;
    bool _buttonMode = false;
    bool _cacheValid = false;
    bool _drawingCache = false;
    Ref<Texture> _cache;
    Point _cacheOrigin;
};

} // namespace pf
