/*
 * Keeps a tree node's ordered child list and passes drawing, hit tests, bounds and disposal on to
 * the children. List order is drawing order, so hit tests walk it backwards. Adding changes the
 * list before its events go out, removal only afterwards, so that listeners find the child under
 * its parent both times. A listener may change the tree, so both paths check again where the child
 * stands.
 */
#include "platform/display/DisplayObjectContainer.h"

#include "platform/display/Stage.h"
#include "platform/display/gl/Renderer.h"

#include <algorithm>

namespace pf {

namespace {

/// Sends a non-bubbling event to an object and everything below it; the branch is listed first, so listeners that
/// change the tree do not change who hears it.
void broadcast(DisplayObject& top, std::string_view type)
{
    // Held by reference, so an object dropped by an earlier listener still lives when its turn
    // comes. Pushing children in reverse lists parents first and siblings in order: a top with A
    // and B, where A holds C, gives top, A, C, B.
    std::vector<Ref<DisplayObject>> objects;
    std::vector<DisplayObject*> pending{&top};
    while (!pending.empty()) {
        DisplayObject* current = pending.back();
        pending.pop_back();
        objects.push_back(current->self<DisplayObject>());
        if (auto* container = dynamic_cast<DisplayObjectContainer*>(current)) {
            for (auto it = container->children().rbegin(); it != container->children().rend(); ++it) {
                pending.push_back(it->get());
            }
        }
    }
    for (const auto& object : objects) {
        if (object->hasEventListener(type)) {
            Event event{std::string(type)};
            object->dispatchEvent(event);
        }
    }
}

} // namespace

DisplayObjectContainer::~DisplayObjectContainer()
{
    // A child may outlive the container through a reference held elsewhere; its raw parent pointer
    // must not dangle.
    for (const auto& child : _children) {
        child->_parent = nullptr;
    }
}

Ref<DisplayObject> DisplayObjectContainer::addChild(Ref<DisplayObject> child)
{
    return addChildAt(std::move(child), numChildren());
}

Ref<DisplayObject> DisplayObjectContainer::addChildAt(Ref<DisplayObject> child, int index)
{
    if (!child || child.get() == this) {
        return child;
    }
    if (index < 0 || index > numChildren()) {
        throw std::out_of_range("child index out of range");
    }
    if (child->_parent == this) {
        // A child already here takes up one of the places: with three children, addChild() of the
        // first passes 3, which becomes 2, the last index.
        setChildIndex(child, std::min(index, numChildren() - 1));
        return child;
    }
    if (child->_parent != nullptr) {
        child->_parent->removeChild(child);
        // The removal events may have run listeners that took children out of this container too,
        // so the index is limited again.
        index = std::min(index, numChildren());
    }
    _children.insert(_children.begin() + index, child);
    child->_parent = this;
    child->setRequiresRedraw();
    sendAdded(*child);
    return child;
}

void DisplayObjectContainer::sendAdded(DisplayObject& child)
{
    Ref<DisplayObject> keep = child.self<DisplayObject>();
    Event added{std::string(Event::ADDED), true};
    child.dispatchEvent(added);
    // A listener of the first event may have moved the child away; then no stage event is sent
    // from here.
    if (child._parent == this && stage() != nullptr) {
        broadcast(child, Event::ADDED_TO_STAGE);
    }
}

void DisplayObjectContainer::sendRemoved(DisplayObject& child)
{
    Event removed{std::string(Event::REMOVED), true};
    child.dispatchEvent(removed);
    if (stage() != nullptr) {
        broadcast(child, Event::REMOVED_FROM_STAGE);
    }
}

Ref<DisplayObject> DisplayObjectContainer::removeChild(const Ref<DisplayObject>& child, bool dispose)
{
    int index = getChildIndex(child.get());
    if (index < 0) {
        return child;
    }
    return removeChildAt(index, dispose);
}

Ref<DisplayObject> DisplayObjectContainer::removeChildAt(int index, bool dispose)
{
    if (index < 0 || index >= numChildren()) {
        throw std::out_of_range("child index out of range");
    }
    Ref<DisplayObject> child = _children[index];
    // A listener may drop the last other reference to this container, whose list is still needed
    // after the events.
    Ref<DisplayObject> keepSelf = isShared() ? self<DisplayObject>() : nullptr;
    // The events go out while the child still stands here, as its listeners expect; they may move it themselves.
    child->setRequiresRedraw();
    sendRemoved(*child);
    // The index may be stale after the events: if a listener removed child 0, the child from index
    // 2 now stands at 1. If the child itself has left, its parent pointer already tells its new
    // place and is not touched.
    auto found = std::find(_children.begin(), _children.end(), child);
    if (found != _children.end()) {
        _children.erase(found);
        child->_parent = nullptr;
    }
    if (dispose) {
        child->dispose();
    }
    return child;
}

void DisplayObjectContainer::removeChildren(int begin, int end, bool dispose)
{
    if (end < 0 || end >= numChildren()) {
        end = numChildren() - 1;
    }
    // Later children slide down, so the same index is removed each time and i only counts: begin 1
    // and end 3 of five children leave the first and the last. The second condition ends the loop
    // if listeners removed more.
    for (int i = begin; i <= end && begin < numChildren(); ++i) {
        removeChildAt(begin, dispose);
    }
}

Ref<DisplayObject> DisplayObjectContainer::getChildAt(int index) const
{
    // With four children, -1 becomes 3, while -5 becomes -1 and gives null.
    if (index < 0) {
        index += numChildren();
    }
    if (index < 0 || index >= numChildren()) {
        return nullptr;
    }
    return _children[index];
}

Ref<DisplayObject> DisplayObjectContainer::getChildByName(std::string_view name) const
{
    for (const auto& child : _children) {
        if (child->name() == name) {
            return child;
        }
    }
    return nullptr;
}

int DisplayObjectContainer::getChildIndex(const DisplayObject* child) const
{
    for (int i = 0; i < numChildren(); ++i) {
        if (_children[i].get() == child) {
            return i;
        }
    }
    return -1;
}

void DisplayObjectContainer::setChildIndex(const Ref<DisplayObject>& child, int index)
{
    int old = getChildIndex(child.get());
    if (old < 0) {
        throw std::invalid_argument("not a child of this container");
    }
    index = std::clamp(index, 0, numChildren() - 1);
    if (old == index) {
        return;
    }
    // The index counts places after the child is taken out: moving A to 2 in A, B, C, D gives B,
    // C, A, D.
    _children.erase(_children.begin() + old);
    _children.insert(_children.begin() + index, child);
    // Only where the child overlaps those it passed does the picture change.
    child->setRequiresRedraw();
}

void DisplayObjectContainer::swapChildren(const Ref<DisplayObject>& a, const Ref<DisplayObject>& b)
{
    swapChildrenAt(getChildIndex(a.get()), getChildIndex(b.get()));
}

void DisplayObjectContainer::swapChildrenAt(int a, int b)
{
    if (a < 0 || b < 0 || a >= numChildren() || b >= numChildren()) {
        throw std::out_of_range("child index out of range");
    }
    std::swap(_children[a], _children[b]);
    _children[a]->setRequiresRedraw();
    _children[b]->setRequiresRedraw();
}

bool DisplayObjectContainer::contains(const DisplayObject* object) const
{
    for (const DisplayObject* current = object; current != nullptr; current = current->parent()) {
        if (current == this) {
            return true;
        }
    }
    return false;
}

void DisplayObjectContainer::sortChildren(const std::function<bool(const DisplayObject&, const DisplayObject&)>& less)
{
    // The old order shows which places got another child; only the children now in those places
    // are marked for redraw.
    const std::vector<Ref<DisplayObject>> before = _children;
    std::stable_sort(_children.begin(), _children.end(), [&](const auto& a, const auto& b) { return less(*a, *b); });
    for (std::size_t i = 0; i < _children.size(); ++i) {
        if (_children[i] != before[i]) {
            _children[i]->setRequiresRedraw();
        }
    }
}

Rectangle DisplayObjectContainer::getBounds(const DisplayObject* targetSpace) const
{
    // An empty container still has a place: a rectangle of no size at its origin, which also
    // counts in its parent's bounds.
    if (_children.empty()) {
        Point origin = getTransformationMatrix(targetSpace).transformPoint({0, 0});
        return {origin.x, origin.y, 0, 0};
    }
    bool first = true;
    Rectangle all;
    for (const auto& child : _children) {
        Rectangle r = child->getBounds(targetSpace);
        // The first child's bounds start the union; starting from the default rectangle would draw
        // that one into the result.
        if (first) {
            all = r;
            first = false;
            continue;
        }
        // Edges are joined, not sizes: x 0 with width 10 and x 20 with width 10 give x 0 and width
        // 30.
        double l = std::min(all.x, r.x);
        double t = std::min(all.y, r.y);
        double rt = std::max(all.right(), r.right());
        double bt = std::max(all.bottom(), r.bottom());
        all = {l, t, rt - l, bt - t};
    }
    return all;
}

Ref<DisplayObject> DisplayObjectContainer::hitTest(Point local)
{
    if (!visible() || !touchable()) {
        return nullptr;
    }
    if (mask()) {
        // A mask in the tree may stand in another branch, so the point goes through global
        // coordinates; a mask without a parent needs only its own matrix undone. The test takes
        // the mask's bounding box, not its pixels.
        Point inMask = mask()->parent() != nullptr ? mask()->globalToLocal(localToGlobal(local))
                                                   : mask()->transformationMatrix().inverted().transformPoint(local);
        if (!mask()->getBounds(mask().get()).contains(inMask)) {
            return nullptr;
        }
    }
    // From the topmost child down, so the first hit is the one seen in front. The container is
    // never the hit itself: a point between its children gives null.
    for (int i = numChildren() - 1; i >= 0; --i) {
        DisplayObject& child = *_children[i];
        Point inChild = child.transformationMatrix().inverted().transformPoint(local);
        if (Ref<DisplayObject> hit = child.hitTest(inChild)) {
            return hit;
        }
    }
    return nullptr;
}

void DisplayObjectContainer::render(Renderer& renderer)
{
    // A copy: drawing runs no listener, but a child's render may build caches that touch the tree.
    std::vector<Ref<DisplayObject>> children = _children;
    for (const auto& child : children) {
        // A skipped child keeps the area and frame number of the last time it was painted.
        if (child->hasVisibleArea()) {
            renderChild(renderer, *child);
        }
    }
}

void DisplayObjectContainer::renderChild(Renderer& renderer, DisplayObject& child)
{
    renderer.pushState(child.transformationMatrix(), child.alpha(), child.blendMode(), child.filter().get());
    // Drawn into the window, the child learns where it painted: the area that a change of it repaints next frame.
    const bool records = renderer.recordsPaint();
    if (records) {
        renderer.beginPaintedArea();
    }
    DisplayObject* mask = child.mask().get();
    if (mask != nullptr) {
        renderer.pushMask(*mask, child);
    }
    child.render(renderer);
    if (mask != nullptr) {
        renderer.popMask(*mask, child);
    }
    // The area is closed after the mask is popped and before the state is, mirroring the order in
    // which they were opened; nested containers do the same inside child.render().
    if (records) {
        child._paintedArea = renderer.endPaintedArea();
        child._paintedFrame = renderer.paintFrame();
    }
    renderer.popState();
}

void DisplayObjectContainer::dispose()
{
    // The copy keeps the loop valid if a child's dispose() changes this container's list.
    std::vector<Ref<DisplayObject>> children = _children;
    for (const auto& child : children) {
        child->dispose();
    }
    DisplayObject::dispose();
}

} // namespace pf
