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
    setWatchesContent(false);
    setRequiresRedraw();
}

void Sprite::unflatten()
{
    _flattened = false;
    _cacheValid = false;
    setWatchesContent(false);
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
    // The cache is drawn again when asked to, and when it has no picture, neither on the graphics side nor kept.
    if (!_cacheValid || !_cache || !_cache->prepare(renderer)) {
        if (_cache) {
            _cache->dispose();
        }
        double scale = stage() != nullptr ? stage()->contentScale() : 1;
        const long laterBefore = renderer.laterRestoredDraws();
        _drawingCache = true;
        _cache = renderer.drawToTexture(*this, scale, &_cacheOrigin);
        _drawingCache = false;
        _cacheValid = true;
        // Drawn again after a loss, the picture would lack what comes back only later.
        if (renderer.laterRestoredDraws() != laterBefore) {
            _cache->keepDrawing(renderer);
        }
        setWatchesContent(_cache->holdsUnkeptDrawing());
    }
    Image picture(_cache);
    picture.setPosition(_cacheOrigin.x, _cacheOrigin.y);
    RenderVertex v[4];
    picture.writeVertices(v);
    renderer.pushState(picture.transformationMatrix(), 1, BlendMode::Auto, nullptr);
    renderer.drawQuads(v, 1, _cache.get());
    renderer.popState();
}

void Sprite::contentChanged()
{
    // The content is about to differ from the picture, which can then no longer be drawn again: it is kept now,
    // while the graphics still hold it.
    setWatchesContent(false);
    Renderer* renderer = Renderer::current();
    if (_cache && _cacheValid && renderer != nullptr) {
        _cache->keepDrawing(*renderer);
    }
}

void Sprite::dispose()
{
    unflatten();
    DisplayObjectContainer::dispose();
}

} // namespace pf
