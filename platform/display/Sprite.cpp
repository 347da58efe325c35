#include "platform/display/Sprite.h"

#include "platform/display/Image.h"
#include "platform/display/Stage.h"
#include "platform/display/Texture.h"
#include "platform/display/gl/Renderer.h"

namespace pf {

Sprite::~Sprite() = default;

void Sprite::setClipRect(std::optional<Rectangle> clip)
{
    _clipRect = clip;
    setRequiresRedraw();
}

void Sprite::flatten()
{
    _flattened = true;
    _cacheValid = false;
    setRequiresRedraw();
}

void Sprite::unflatten()
{
    _flattened = false;
    _cacheValid = false;
    if (_cache) {
        _cache->dispose();
    }
    _cache.reset();
    setRequiresRedraw();
}

Rectangle Sprite::getBounds(const DisplayObject* targetSpace) const
{
    Rectangle all = DisplayObjectContainer::getBounds(targetSpace);
    if (!_clipRect) {
        return all;
    }
    Rectangle clip = getTransformationMatrix(targetSpace).transformRect(*_clipRect);
    return all.intersection(clip);
}

Ref<DisplayObject> Sprite::hitTest(Point local)
{
    if (_clipRect && !_clipRect->contains(local)) {
        return nullptr;
    }
    return DisplayObjectContainer::hitTest(local);
}

void Sprite::renderContent(Renderer& renderer)
{
    if (_clipRect) {
        renderer.pushClipRect(*_clipRect);
        DisplayObjectContainer::render(renderer);
        renderer.popClipRect();
        return;
    }
    DisplayObjectContainer::render(renderer);
}

void Sprite::render(Renderer& renderer)
{
    if (!_flattened || _drawingCache) {
        renderContent(renderer);
        return;
    }
    // Without a context nothing draws, and the cache, whose pixels come back with the context, stays.
    if (renderer.isContextLost()) {
        return;
    }
    // The cache is drawn again when asked to, and when it has no picture.
    if (!_cacheValid || !_cache || _cache->glName() == 0) {
        if (_cache) {
            _cache->dispose();
        }
        double scale = stage() != nullptr ? stage()->contentScale() : 1;
        _drawingCache = true;
        _cache = renderer.drawToTexture(*this, scale, &_cacheOrigin);
        _drawingCache = false;
        _cacheValid = true;
    }
    Image picture(_cache);
    picture.setPosition(_cacheOrigin.x, _cacheOrigin.y);
    RenderVertex v[4];
    picture.writeVertices(v);
    renderer.pushState(picture.transformationMatrix(), 1, BlendMode::Auto, nullptr);
    renderer.drawQuads(v, 1, _cache.get());
    renderer.popState();
}

void Sprite::dispose()
{
    unflatten();
    DisplayObjectContainer::dispose();
}

} // namespace pf
