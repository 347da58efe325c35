#include "platform/display/Stage.h"

#include "platform/display/Bitmap.h"
#include "platform/display/Quad.h"
#include "platform/display/TextField.h"
#include "platform/display/Texture.h"
#include "platform/display/TouchProcessor.h"
#include "platform/display/gl/Renderer.h"

#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <typeinfo>
#include <vector>

namespace pf {

namespace {

std::uint64_t redrawEpoch = 1;

/// A frame repaints at most this many separate areas; more are joined.
constexpr std::size_t MAX_AREAS = 8;
/// Changed areas that cover more of the screen than this are drawn as a whole frame.
constexpr double WHOLE_SHARE = 0.6;
/// Two areas are drawn as one where that paints no more than this share of the screen more: each area is a pass
/// over the whole scene, which costs about as much as repainting a third of a percent of the screen.
constexpr double JOIN_SLACK_SHARE = 1.0 / 300;

double areaOf(const Rectangle& r)
{
    return r.isEmpty() ? 0 : r.width * r.height;
}

/// The area in whole units: its parts then share their edges, and none is a sliver of a unit.
Rectangle wholeUnits(const Rectangle& r)
{
    const double left = std::floor(r.x);
    const double top = std::floor(r.y);
    return {left, top, std::ceil(r.right()) - left, std::ceil(r.bottom()) - top};
}

/// The union of the areas as rectangles that do not overlap: the areas' edges cut the plane into cells, each row of
/// cells gives runs of covered cells, and a run with the same ends as one in the row above continues it.
std::vector<Rectangle> disjointUnion(const std::vector<Rectangle>& areas)
{
    std::vector<double> xs;
    std::vector<double> ys;
    for (const Rectangle& area : areas) {
        xs.insert(xs.end(), {area.x, area.right()});
        ys.insert(ys.end(), {area.y, area.bottom()});
    }
    for (auto* edges : {&xs, &ys}) {
        std::sort(edges->begin(), edges->end());
        edges->erase(std::unique(edges->begin(), edges->end()), edges->end());
    }
    std::vector<Rectangle> out;
    // The rectangles that reach the row above, by their place in out.
    std::vector<std::size_t> open;
    for (std::size_t row = 0; row + 1 < ys.size(); ++row) {
        const double top = ys[row];
        const double bottom = ys[row + 1];
        std::vector<Rectangle> spanning;
        std::copy_if(areas.begin(), areas.end(), std::back_inserter(spanning),
                     [&](const Rectangle& area) { return area.y <= top && area.bottom() >= bottom; });
        auto covered = [&](std::size_t at) {
            return std::any_of(spanning.begin(), spanning.end(),
                               [&](const Rectangle& area) { return area.x <= xs[at] && area.right() >= xs[at + 1]; });
        };
        std::vector<std::size_t> reaching;
        for (std::size_t column = 0; column + 1 < xs.size();) {
            if (!covered(column)) {
                ++column;
                continue;
            }
            std::size_t end = column + 1;
            while (end + 1 < xs.size() && covered(end)) {
                ++end;
            }
            const double left = xs[column];
            const double right = xs[end];
            auto above = std::find_if(open.begin(), open.end(), [&](std::size_t at) {
                return out[at].x == left && out[at].right() == right && out[at].bottom() == top;
            });
            if (above != open.end()) {
                out[*above].height = bottom - out[*above].y;
                reaching.push_back(*above);
            } else {
                out.push_back({left, top, right - left, bottom - top});
                reaching.push_back(out.size() - 1);
            }
            column = end;
        }
        open = std::move(reaching);
    }
    return out;
}

/// Few areas that hold every changed one and paint little more than their union: overlapping areas become the
/// parts of their union, then the pairs that grow least when drawn as one are joined, while that costs less than
/// a pass of its own or the areas are too many.
std::vector<Rectangle> joined(std::vector<Rectangle> areas, const Rectangle& screen)
{
    const double slack = JOIN_SLACK_SHARE * areaOf(screen);
    constexpr std::size_t MANY = 64;
    if (areas.size() > MANY) {
        Rectangle all;
        for (const Rectangle& area : areas) {
            all = all.united(area);
        }
        return {all};
    }
    for (Rectangle& area : areas) {
        area = wholeUnits(area);
    }
    areas = disjointUnion(areas);
    while (areas.size() > 1) {
        std::size_t bestI = 0;
        std::size_t bestJ = 1;
        double bestGrowth = 0;
        bool found = false;
        for (std::size_t i = 0; i < areas.size(); ++i) {
            for (std::size_t j = i + 1; j < areas.size(); ++j) {
                const double growth = areaOf(areas[i].united(areas[j])) - areaOf(areas[i]) - areaOf(areas[j]);
                if (!found || growth < bestGrowth) {
                    bestGrowth = growth;
                    bestI = i;
                    bestJ = j;
                    found = true;
                }
            }
        }
        if (bestGrowth > slack && areas.size() <= MAX_AREAS) {
            break;
        }
        areas[bestI] = areas[bestI].united(areas[bestJ]);
        areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(bestJ));
    }
    return areas;
}

std::string className(const DisplayObject& object)
{
    const char* mangled = typeid(object).name();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(mangled);
}

/// The objects that painted the point in the frame, in drawing order (a parent before its children).
void paintersAt(const DisplayObject& object, Point point, std::uint64_t frame, std::vector<const DisplayObject*>& out)
{
    if (object.paintedFrame() == frame && object.paintedArea().contains(point)) {
        out.push_back(&object);
    }
    if (const auto* container = dynamic_cast<const DisplayObjectContainer*>(&object)) {
        for (const auto& child : container->children()) {
            paintersAt(*child, point, frame, out);
        }
    }
}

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
    setRequiresRedraw();
}

void Stage::setColor(std::uint32_t color)
{
    _color = color & 0xffffff;
    setRequiresRedraw();
}

void Stage::setContentScale(double scale)
{
    _contentScale = scale > 0 ? scale : 1;
    setRequiresRedraw();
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

void Stage::noteChanged(DisplayObject& object)
{
    _dirty = true;
    if (object._changedAfter == _frame) {
        return;
    }
    object._changedAfter = _frame;
    // Where it painted is known now; it may be gone by the next frame.
    const bool painted = _frame != 0 && object._paintedFrame == _frame;
    if (painted) {
        _damage.push_back(object._paintedArea);
    }
    if (_whole) {
        // The next frame is drawn whole: nothing to remember.
        return;
    }
    if (_changed.size() >= MAX_CHANGED) {
        // So many changes before a frame (a game played without drawing, or minimised) that the next frame is
        // drawn whole; the list, whose weak references hold the memory of objects long gone, is let go.
        _changed.clear();
        _damage.clear();
        _whole = true;
        return;
    }
    if (object.isShared()) {
        _changed.push_back({object.weak_from_this(), &object, painted ? object._paintedArea : Rectangle{}});
    }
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
    const bool whole = _whole || _seenEpoch != redrawEpoch || !renderer.canRepaintPart();
    const Rectangle screen{0, 0, _width, _height};
    // Texts that changed are drawn side by side on the workers while the frame is drawn.
    TextField::drawAhead(*this, _contentScale);
    Texture::uploadWaiting(renderer);
    ++_frame;
    renderer.setPaintFrame(_frame);
    _repainted.clear();
    if (!whole) {
        // Where everything paints now, drawing nothing; then the areas that changed, before and after.
        renderer.beginMeasure(_width, _height);
        drawContent(renderer);
        renderer.endFrame();
        for (const Changed& changed : _changed) {
            const Ref<Object> alive = changed.keep.lock();
            if (alive && changed.object->_paintedFrame == _frame) {
                _damage.push_back(changed.object->_paintedArea);
            }
        }
        std::vector<Rectangle> areas;
        for (const Rectangle& area : _damage) {
            // A pixel more all round: what a quad's edge touches stays inside.
            Rectangle onScreen = area.inflated(1, 1).intersection(screen);
            if (!onScreen.isEmpty()) {
                areas.push_back(onScreen);
            }
        }
        _repainted = joined(std::move(areas), screen);
        double covered = 0;
        for (const Rectangle& area : _repainted) {
            covered += areaOf(area);
        }
        if (covered > WHOLE_SHARE * areaOf(screen)) {
            _repainted.clear();
        } else if (_repainted.empty()) {
            // Nothing that changed shows: no pixel to draw.
            _damage.clear();
            _changed.clear();
            _dirty = false;
            renderer.setPaintFrame(0);
            return;
        }
    }
    if (_repainted.empty()) {
        renderer.beginFrame(_width, _height, _color);
        drawContent(renderer);
        renderer.endFrame();
    } else {
        for (std::size_t i = 0; i < _repainted.size(); ++i) {
            renderer.beginFrame(_width, _height, _color, &_repainted[i]);
            drawContent(renderer);
            renderer.endFrame(i + 1 == _repainted.size());
        }
    }
    renderer.setPaintFrame(0);
    _damage.clear();
    _changed.clear();
    _dirty = false;
    _whole = false;
    _seenEpoch = redrawEpoch;
}

std::string Stage::renderChecked(Renderer& renderer)
{
    // Kept to name what changed where a pixel differs.
    std::vector<Changed> checkedChanges = _changed;
    render(renderer);
    if (_repainted.empty()) {
        return {};
    }
    const std::vector<Rectangle> areas = _repainted;
    const std::vector<Changed> changed = std::move(checkedChanges);
    const Bitmap parts = renderer.readScreen();
    setRequiresRedraw();
    render(renderer);
    const Bitmap whole = renderer.readScreen();
    // Told as the frame that it checked.
    _repainted = areas;
    for (int y = 0; y < whole.height(); ++y) {
        for (int x = 0; x < whole.width(); ++x) {
            const std::size_t at = (static_cast<std::size_t>(y) * whole.width() + x) * 4;
            if (std::equal(parts.data() + at, parts.data() + at + 4, whole.data() + at)) {
                continue;
            }
            std::string repainted;
            for (const Rectangle& area : areas) {
                repainted += (repainted.empty() ? "" : ", ") + std::to_string(static_cast<int>(area.x)) + "," +
                             std::to_string(static_cast<int>(area.y)) + " " +
                             std::to_string(static_cast<int>(area.width)) + "x" +
                             std::to_string(static_cast<int>(area.height));
            }
            const double scaleX = _width / whole.width();
            const double scaleY = _height / whole.height();
            const Point point{(x + 0.5) * scaleX, (y + 0.5) * scaleY};
            std::string changedThere;
            for (const Changed& change : changed) {
                const Ref<Object> alive = change.keep.lock();
                const bool after =
                    alive && change.object->_paintedFrame == _frame && change.object->_paintedArea.contains(point);
                if (change.before.contains(point) || after) {
                    changedThere += (changedThere.empty() ? "" : "; ") +
                                    (alive ? describe(*change.object) : std::string("an object now gone"));
                }
            }
            return "the frame drawn in parts (" + repainted + ") differs from the frame drawn whole at pixel " +
                   std::to_string(x) + "," + std::to_string(y) + ", painted by " + describePaintAt(point) +
                   (changedThere.empty() ? std::string("; nothing that changed painted there")
                                         : "; changed there: " + changedThere);
        }
    }
    return {};
}

std::string Stage::describePaintAt(Point point) const
{
    std::vector<const DisplayObject*> painters;
    for (const auto& child : children()) {
        paintersAt(*child, point, _frame, painters);
    }
    if (painters.empty()) {
        return "nothing (the stage's colour)";
    }
    // The last painter drawn is the topmost.
    return describe(*painters.back());
}

std::string Stage::describe(const DisplayObject& object) const
{
    std::string out;
    for (const DisplayObject* at = &object; at != nullptr && at != this; at = at->parent()) {
        out += (out.empty() ? "" : " in ") + className(*at) +
               (at->name().empty() ? std::string() : " '" + at->name() + "'");
    }
    return out;
}

Bitmap Stage::drawToBitmap(Renderer& renderer)
{
    Texture::uploadWaiting(renderer);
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
