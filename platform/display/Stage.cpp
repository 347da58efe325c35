#include "platform/display/Stage.h"

#include "platform/display/Bitmap.h"
#include "platform/display/Quad.h"
#include "platform/display/Texture.h"
#include "platform/display/TouchProcessor.h"
#include "platform/display/gl/Renderer.h"

#include <vector>

namespace pf {

namespace {

std::uint64_t redrawEpoch = 1;

void collectFrameListeners(DisplayObject& object, std::vector<Ref<DisplayObject>>& out)
{
    if (object.hasEventListener(Event::ENTER_FRAME)) {
        out.push_back(object.self<DisplayObject>());
    }
    if (auto* container = dynamic_cast<DisplayObjectContainer*>(&object)) {
        for (const auto& child : container->children()) {
            collectFrameListeners(*child, out);
        }
    }
}

} // namespace

Stage::Stage(double width, double height, std::uint32_t color) : _width(width), _height(height), _color(color) {}

Stage::~Stage() = default;

void Stage::construct()
{
    DisplayObjectContainer::construct();
    _touches = std::make_unique<TouchProcessor>(*this);
}

void Stage::setStageSize(double width, double height)
{
    _width = width;
    _height = height;
    _dirty = true;
}

void Stage::setColor(std::uint32_t color)
{
    _color = color & 0xffffff;
    _dirty = true;
}

void Stage::setContentScale(double scale)
{
    _contentScale = scale > 0 ? scale : 1;
    _dirty = true;
}

void Stage::advanceTime(double seconds)
{
    // Listed first: objects added by a listener hear the next frame, and those it removes still hear this one.
    std::vector<Ref<DisplayObject>> listeners;
    collectFrameListeners(*this, listeners);
    for (const auto& object : listeners) {
        Event event{std::string(Event::ENTER_FRAME), false, seconds};
        object->dispatchEvent(event);
    }
}

bool Stage::needsRedraw() const
{
    return _dirty || _seenEpoch != redrawEpoch;
}

void Stage::invalidateAll()
{
    ++redrawEpoch;
}

void Stage::drawContent(Renderer& renderer)
{
    DisplayObjectContainer::render(renderer);
}

void Stage::render(Renderer& renderer)
{
    renderer.beginFrame(_width, _height, _color);
    drawContent(renderer);
    renderer.endFrame();
    _dirty = false;
    _seenEpoch = redrawEpoch;
}

Bitmap Stage::drawToBitmap(Renderer& renderer)
{
    Ref<Texture> shot = Texture::empty(_width, _height, _contentScale);
    renderer.drawIntoTexture(*shot, {}, [&] {
        RenderVertex v[4];
        Quad background(_width, _height, _color);
        background.writeVertices(v);
        renderer.drawQuads(v, 1, nullptr);
        drawContent(renderer);
    });
    Bitmap pixels = renderer.readTexture(*shot);
    shot->dispose();
    return pixels;
}

Ref<Texture> Stage::drawToTexture(Renderer& renderer, DisplayObject& object)
{
    return renderer.drawToTexture(object, _contentScale);
}

Ref<DisplayObject> Stage::hitTest(Point local)
{
    if (!visible() || !touchable() || !Rectangle{0, 0, _width, _height}.contains(local)) {
        return nullptr;
    }
    if (Ref<DisplayObject> hit = DisplayObjectContainer::hitTest(local)) {
        return hit;
    }
    return self<DisplayObject>();
}

} // namespace pf
