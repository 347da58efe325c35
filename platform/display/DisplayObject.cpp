/*
 * Keeps an object's place and look in the display tree, converts coordinates between objects,
 * passes events along the chain of parents and reports changes to the stage. Setters store a value
 * and end in noteChange(), which walks up the parents and tells the stage when the change can
 * show. Conversions between objects chain transformationMatrix() from each object up to the top.
 * An object holds a reference to its mask, and the mask points back with a raw pointer that
 * setMask() and the destructor keep in step.
 */
#include "platform/display/DisplayObject.h"

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Stage.h"

#include <numbers>
#include <vector>

namespace pf {

namespace {

// Whole turns are added or taken until the angle lies in -pi..pi, both ends included: 1.5 pi
// becomes -0.5 pi.
double normalizedAngle(double radians)
{
    constexpr double pi = std::numbers::pi;
    while (radians < -pi) {
        radians += 2 * pi;
    }
    while (radians > pi) {
        radians -= 2 * pi;
    }
    return radians;
}

double signOf(double value)
{
    return value < 0 ? -1.0 : 1.0;
}

} // namespace

DisplayObject::~DisplayObject()
{
    // The mask may outlive this object, so its raw back pointer is cleared, unless another object
    // has taken the mask since.
    if (_mask && _mask->_maskOf == this) {
        _mask->_maskOf = nullptr;
    }
}

void DisplayObject::setX(double value)
{
    // An unchanged value asks for no redraw, so a tween that writes the same number each frame
    // costs no drawing.
    if (_x != value) {
        _x = value;
        setRequiresRedraw();
    }
}

void DisplayObject::setY(double value)
{
    if (_y != value) {
        _y = value;
        setRequiresRedraw();
    }
}

void DisplayObject::setPosition(double x, double y)
{
    setX(x);
    setY(y);
}

void DisplayObject::setPivotX(double value)
{
    if (_pivotX != value) {
        _pivotX = value;
        setRequiresRedraw();
    }
}

void DisplayObject::setPivotY(double value)
{
    if (_pivotY != value) {
        _pivotY = value;
        setRequiresRedraw();
    }
}

void DisplayObject::setScaleX(double value)
{
    if (_scaleX != value) {
        _scaleX = value;
        setRequiresRedraw();
    }
}

void DisplayObject::setScaleY(double value)
{
    if (_scaleY != value) {
        _scaleY = value;
        setRequiresRedraw();
    }
}

void DisplayObject::setScale(double value)
{
    setScaleX(value);
    setScaleY(value);
}

void DisplayObject::setRotation(double radians)
{
    radians = normalizedAngle(radians);
    if (_rotation != radians) {
        _rotation = radians;
        setRequiresRedraw();
    }
}

void DisplayObject::setAlpha(double value)
{
    value = std::clamp(value, 0.0, 1.0);
    if (_alpha != value) {
        _alpha = value;
        setRequiresRedraw();
    }
}

void DisplayObject::setVisible(bool value)
{
    if (_visible != value) {
        _visible = value;
        // Showing or hiding changes the picture even though this object is hidden at one of the two moments.
        noteChange(true);
    }
}

void DisplayObject::setBlendMode(BlendMode mode)
{
    if (_blendMode != mode) {
        _blendMode = mode;
        setRequiresRedraw();
    }
}

void DisplayObject::setFilter(std::shared_ptr<ColorMatrixFilter> filter)
{
    // There is no comparison with the old filter: a filter changed in place tells nobody, and
    // setting the same one again brings the redraw.
    _filter = std::move(filter);
    setRequiresRedraw();
}

void DisplayObject::setMask(Ref<DisplayObject> mask)
{
    if (_mask && _mask->_maskOf == this) {
        _mask->_maskOf = nullptr;
    }
    _mask = std::move(mask);
    if (_mask) {
        // The back pointer lets noteChange() redraw this object when the mask changes; it holds
        // one object, the last to take the mask.
        _mask->_maskOf = this;
    }
    setRequiresRedraw();
}

Rectangle DisplayObject::bounds() const
{
    return getBounds(_parent);
}

double DisplayObject::width() const
{
    return bounds().width;
}

double DisplayObject::height() const
{
    return bounds().height;
}

void DisplayObject::setWidth(double value)
{
    // A scale of 0 gives a width of 0, from which no scale can be derived, so it starts again from
    // 1.
    if (_scaleX == 0) {
        setScaleX(1);
    }
    double unscaled = std::abs(width() / _scaleX);
    if (unscaled > 0) {
        // The sign is kept, so a mirrored object stays mirrored: at scale -0.5 and width 50 the
        // unscaled width is 100, and a value of 200 gives scale -2.
        setScaleX(signOf(_scaleX) * value / unscaled);
    }
}

void DisplayObject::setHeight(double value)
{
    if (_scaleY == 0) {
        setScaleY(1);
    }
    double unscaled = std::abs(height() / _scaleY);
    if (unscaled > 0) {
        setScaleY(signOf(_scaleY) * value / unscaled);
    }
}

Stage* DisplayObject::stage() const
{
    return dynamic_cast<Stage*>(base());
}

// Gives the ancestor directly under the stage, or this object itself if it stands there; without a
// stage, the topmost ancestor.
DisplayObject* DisplayObject::root() const
{
    auto* current = const_cast<DisplayObject*>(this);
    while (current->_parent != nullptr) {
        if (dynamic_cast<Stage*>(current->_parent) != nullptr) {
            return current;
        }
        current = current->_parent;
    }
    return current;
}

DisplayObject* DisplayObject::base() const
{
    auto* current = const_cast<DisplayObject*>(this);
    while (current->_parent != nullptr) {
        current = current->_parent;
    }
    return current;
}

Matrix DisplayObject::transformationMatrix() const
{
    // The pivot moves to the origin first, so scaling and rotation work about it and it ends up at
    // x, y. With pivot 10, scale 2 and x 100, local 15 becomes 5, then 10, then 110.
    Matrix m = Matrix::translation(-_pivotX, -_pivotY);
    m = m.concatenated(Matrix::scaling(_scaleX, _scaleY));
    if (_rotation != 0) {
        m = m.concatenated(Matrix::rotation(_rotation));
    }
    return m.concatenated(Matrix::translation(_x, _y));
}

Matrix DisplayObject::getTransformationMatrix(const DisplayObject* targetSpace) const
{
    if (targetSpace == this) {
        return {};
    }
    if (targetSpace == _parent && _parent != nullptr) {
        return transformationMatrix();
    }
    // Includes the topmost object's own matrix, as the target's walk below does, so that the
    // shared part cancels out against the inverse. Both objects must have the same top, or the
    // result relates two unconnected spaces.
    Matrix toTop;
    for (const DisplayObject* current = this; current != nullptr; current = current->_parent) {
        toTop = toTop.concatenated(current->transformationMatrix());
    }
    if (targetSpace == nullptr) {
        return toTop;
    }
    Matrix targetToTop;
    for (const DisplayObject* current = targetSpace; current != nullptr; current = current->_parent) {
        targetToTop = targetToTop.concatenated(current->transformationMatrix());
    }
    return toTop.concatenated(targetToTop.inverted());
}

Point DisplayObject::localToGlobal(Point local) const
{
    return getTransformationMatrix(nullptr).transformPoint(local);
}

Point DisplayObject::globalToLocal(Point global) const
{
    return getTransformationMatrix(nullptr).inverted().transformPoint(global);
}

Ref<DisplayObject> DisplayObject::hitTest(Point local)
{
    if (!_visible || !_touchable) {
        return nullptr;
    }
    if (!getBounds(this).contains(local)) {
        return nullptr;
    }
    if (_mask) {
        // A mask without a parent is placed in this object's own coordinates, so its matrix alone
        // is undone; one with a parent is reached through the top. The mask is tested by its
        // bounds, not its shape.
        Point inMask = _mask->parent() != nullptr ? _mask->globalToLocal(localToGlobal(local))
                                                  : _mask->transformationMatrix().inverted().transformPoint(local);
        if (!_mask->getBounds(_mask.get()).contains(inMask)) {
            return nullptr;
        }
    }
    return self<DisplayObject>();
}

void DisplayObject::removeFromParent(bool dispose)
{
    if (_parent != nullptr) {
        _parent->removeChild(self<DisplayObject>(), dispose);
    } else if (dispose) {
        this->dispose();
    }
}

void DisplayObject::dispose()
{
    removeEventListeners();
}

void DisplayObject::dispatchEvent(Event& event)
{
    if (!event.bubbles() || _parent == nullptr) {
        EventDispatcher::dispatchEvent(event);
        return;
    }
    // The chain is fixed before any listener runs: one that moves or drops objects does not change where the event
    // goes, and everything on the way stays alive until it has passed.
    std::vector<Ref<DisplayObject>> chain;
    for (DisplayObject* current = this; current != nullptr; current = current->_parent) {
        chain.push_back(current->self<DisplayObject>());
    }
    // A target set before the dispatch is kept, whereas dispatchTravelling() overwrites it.
    if (event.target() == nullptr) {
        setTarget(event, this);
    }
    for (const auto& object : chain) {
        object->invokeListeners(event);
        if (event.stopsPropagation()) {
            break;
        }
    }
}

// Sends captureEvent from the top down to the parent, then event from this object up. For a button
// in a panel on the stage, captureEvent visits stage and panel, then event visits button, panel
// and stage.
void DisplayObject::dispatchTravelling(Event& event, Event& captureEvent)
{
    std::vector<Ref<DisplayObject>> chain;
    for (DisplayObject* current = this; current != nullptr; current = current->_parent) {
        chain.push_back(current->self<DisplayObject>());
    }
    setTarget(event, this);
    setTarget(captureEvent, this);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (it->get() == this) {
            break;
        }
        (*it)->invokeListeners(captureEvent);
        // Stopping on the way down ends both passes: event then reaches nobody, not even the
        // target.
        if (captureEvent.stopsPropagation()) {
            return;
        }
    }
    for (const auto& object : chain) {
        object->invokeListeners(event);
        // Checked after the listeners have run, so an event that does not bubble still reaches the
        // target.
        if (event.stopsPropagation() || !event.bubbles()) {
            break;
        }
    }
}

std::string DisplayObject::captureType(std::string_view type)
{
    return std::string(type) + "@capture";
}

void DisplayObject::render(Renderer&) {}

std::optional<double> DisplayObject::numberProperty(std::string_view name) const
{
    using Getter = double (DisplayObject::*)() const;
    // The names match those in setNumberProperty(); add a new one to both tables so that it can be
    // read and written.
    static constexpr std::pair<std::string_view, Getter> getters[] = {
        {"x", &DisplayObject::x},           {"y", &DisplayObject::y},           {"scaleX", &DisplayObject::scaleX},
        {"scaleY", &DisplayObject::scaleY}, {"scale", &DisplayObject::scale},   {"rotation", &DisplayObject::rotation},
        {"alpha", &DisplayObject::alpha},   {"pivotX", &DisplayObject::pivotX}, {"pivotY", &DisplayObject::pivotY},
        {"width", &DisplayObject::width},   {"height", &DisplayObject::height},
    };
    for (const auto& [key, getter] : getters) {
        if (key == name) {
            return (this->*getter)();
        }
    }
    return std::nullopt;
}

bool DisplayObject::setNumberProperty(std::string_view name, double value)
{
    using Setter = void (DisplayObject::*)(double);
    static constexpr std::pair<std::string_view, Setter> setters[] = {
        {"x", &DisplayObject::setX},           {"y", &DisplayObject::setY},
        {"scaleX", &DisplayObject::setScaleX}, {"scaleY", &DisplayObject::setScaleY},
        {"scale", &DisplayObject::setScale},   {"rotation", &DisplayObject::setRotation},
        {"alpha", &DisplayObject::setAlpha},   {"pivotX", &DisplayObject::setPivotX},
        {"pivotY", &DisplayObject::setPivotY}, {"width", &DisplayObject::setWidth},
        {"height", &DisplayObject::setHeight},
    };
    // Values pass through the ordinary setters with their limits: writing 1.5 to alpha stores 1
    // and still returns true.
    for (const auto& [key, setter] : setters) {
        if (key == name) {
            (this->*setter)(value);
            return true;
        }
    }
    return false;
}

void DisplayObject::setRequiresRedraw()
{
    noteChange(false);
}

// evenIfHidden overlooks this object's own visibility but not that of its ancestors. The walk goes
// on after shows turns false, because an ancestor may be a mask whose masked object still has to
// be redrawn.
void DisplayObject::noteChange(bool evenIfHidden)
{
    // What changes under a hidden object shows nowhere: an idle animation on a hidden button costs no drawing. A
    // mask shows through the object it masks, hidden or not.
    DisplayObject* top = this;
    bool shows = true;
    for (DisplayObject* object = this; object != nullptr; object = object->parent()) {
        // Runs before the object's own visibility is looked at, so a hidden watcher still hears of
        // changes in its visible children.
        if (shows && object->_watchesContent) {
            object->contentChanged();
        }
        // The second test keeps an object masked by itself or by one of its ancestors from calling
        // back here without end.
        if (object->_maskOf != nullptr && object->_maskOf != this) {
            object->_maskOf->setRequiresRedraw();
        }
        if (!object->_visible && !(evenIfHidden && object == this)) {
            shows = false;
        }
        top = object;
    }
    if (shows) {
        if (auto* onStage = dynamic_cast<Stage*>(top)) {
            onStage->noteChanged(*this);
        }
    }
}

} // namespace pf
