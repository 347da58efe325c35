#pragma once

#include "platform/core/EventDispatcher.h"
#include "platform/core/Geometry.h"
#include "platform/display/Animatable.h"
#include "platform/display/BlendMode.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace pf {

class ColorMatrixFilter;
class DisplayObjectContainer;
class Renderer;
class Stage;

/// Where a listener hears an event that travels through the tree: on the way down from the stage to the target
/// (capture) or on the way back up (bubble, the default).
enum class ListenPhase { Bubble, Capture };

/// Anything that can stand in the scene tree: its place, turn, scale and pivot, how it is blended, filtered and
/// masked, its bounds in any space, and its hit test. A parent owns its children; a child only points to its parent.
///
/// Bubbling events travel from the object up through its parents. A setter that changes what is seen tells the stage
/// that the next frame must be drawn. dispose() gives up what the object holds but leaves it valid, to be shown again.
class DisplayObject : public EventDispatcher, public INumericProperties {
public:
    DisplayObject() = default;
    ~DisplayObject() override;

    double x() const { return _x; }
    /// Virtual, so that an object may keep its place on whole units, also under tweens.
    virtual void setX(double value);
    double y() const { return _y; }
    virtual void setY(double value);
    void setPosition(double x, double y);
    double pivotX() const { return _pivotX; }
    void setPivotX(double value);
    double pivotY() const { return _pivotY; }
    void setPivotY(double value);
    double scaleX() const { return _scaleX; }
    void setScaleX(double value);
    double scaleY() const { return _scaleY; }
    void setScaleY(double value);
    /// Both scales at once; reading gives scaleX.
    double scale() const { return _scaleX; }
    void setScale(double value);
    /// In radians, clockwise on screen, kept within -pi..pi.
    double rotation() const { return _rotation; }
    void setRotation(double radians);
    double alpha() const { return _alpha; }
    void setAlpha(double value);
    bool visible() const { return _visible; }
    void setVisible(bool value);
    bool touchable() const { return _touchable; }
    void setTouchable(bool value) { _touchable = value; }
    const std::string& name() const { return _name; }
    void setName(std::string value) { _name = std::move(value); }
    BlendMode blendMode() const { return _blendMode; }
    void setBlendMode(BlendMode mode);
    const std::shared_ptr<ColorMatrixFilter>& filter() const { return _filter; }
    void setFilter(std::shared_ptr<ColorMatrixFilter> filter);
    /// Only the pixels of the mask that are not transparent let this object show. A mask without a parent is placed
    /// in this object's coordinates; one in the tree where it stands.
    const Ref<DisplayObject>& mask() const { return _mask; }
    void setMask(Ref<DisplayObject> mask);

    /// The bounds in this object's parent's coordinates, and setters that scale the object to reach a size.
    double width() const;
    virtual void setWidth(double value);
    double height() const;
    virtual void setHeight(double value);

    DisplayObjectContainer* parent() const { return _parent; }
    /// The stage this object stands on, or null.
    Stage* stage() const;
    /// The topmost object below the stage in this object's branch (the object itself when it has no parent).
    DisplayObject* root() const;
    /// The object at the top of the tree, stage or not.
    DisplayObject* base() const;

    /// From this object's coordinates to its parent's.
    Matrix transformationMatrix() const;
    /// From this object's coordinates to targetSpace's; null means the stage (global) coordinates.
    Matrix getTransformationMatrix(const DisplayObject* targetSpace) const;
    /// The bounds in targetSpace (null: global). Invisible children count.
    virtual Rectangle getBounds(const DisplayObject* targetSpace) const = 0;
    /// The bounds in the parent's coordinates (own coordinates without a parent).
    Rectangle bounds() const;

    Point localToGlobal(Point local) const;
    Point globalToLocal(Point global) const;

    /// The object under a point in local coordinates, or null. Invisible and untouchable objects are not hit; a mask
    /// must also be under the point.
    virtual Ref<DisplayObject> hitTest(Point local);

    void removeFromParent(bool dispose = false);
    /// Gives up listeners, textures and held resources; the object stays valid and may be shown again.
    virtual void dispose();

    /// Sends the event; a bubbling event then goes up through the parents until a listener stops it.
    void dispatchEvent(Event& event) override;

    using EventDispatcher::addEventListener;
    using EventDispatcher::removeEventListener;
    /// A listener for the capture phase of travelling events (touch): called on the way down to the target.
    template <class Owner, class Fn>
    void addEventListener(std::string_view type, Owner* owner, Fn fn, ListenPhase phase)
    {
        addEventListener(phase == ListenPhase::Capture ? captureType(type) : std::string(type), owner, fn);
    }
    template <class Owner, class Fn>
    void removeEventListener(std::string_view type, Owner* owner, Fn fn, ListenPhase phase)
    {
        removeEventListener(phase == ListenPhase::Capture ? captureType(type) : std::string(type), owner, fn);
    }
    /// The type under which capture listeners of `type` are kept.
    static std::string captureType(std::string_view type);

    /// Draws the object itself; the renderer already holds its matrix, alpha, blend mode and filter.
    virtual void render(Renderer& renderer);

    std::optional<double> numberProperty(std::string_view name) const override;
    bool setNumberProperty(std::string_view name, double value) override;

    /// Whether drawing the object can show anything at all.
    bool hasVisibleArea() const { return _visible && _alpha > 0 && _scaleX != 0 && _scaleY != 0; }

    /// Sends an event that travels: first to the capture listeners from the top of the tree down to this object's
    /// parent (captureEvent, of captureType's type), then as a bubbling event from this object up. A listener that
    /// stops propagation in the capture phase also ends the bubbling phase.
    void dispatchTravelling(Event& event, Event& captureEvent);

    /// The object changed what it shows: its stage draws the next frame, and repaints there at least where the
    /// object painted at the last frame and where it paints now.
    virtual void setRequiresRedraw();

    /// Where the object and everything under it painted in its stage's last frame, in stage units, and the number
    /// of that frame (0: it never painted).
    const Rectangle& paintedArea() const { return _paintedArea; }
    std::uint64_t paintedFrame() const { return _paintedFrame; }

protected:
    /// While set, contentChanged() hears of every change to this object or under it that shows, before the change
    /// is drawn.
    void setWatchesContent(bool watches) { _watchesContent = watches; }
    virtual void contentChanged() {}

private:
    friend class DisplayObjectContainer;
    friend class Stage;

    /// setRequiresRedraw; evenIfHidden counts the change of an object that is itself hidden (it was just hidden).
    void noteChange(bool evenIfHidden);

    double _x = 0;
    double _y = 0;
    double _pivotX = 0;
    double _pivotY = 0;
    double _scaleX = 1;
    double _scaleY = 1;
    double _rotation = 0;
    double _alpha = 1;
    bool _visible = true;
    bool _touchable = true;
    bool _watchesContent = false;
    std::string _name;
    BlendMode _blendMode = BlendMode::Auto;
    std::shared_ptr<ColorMatrixFilter> _filter;
    Ref<DisplayObject> _mask;
    /// The object that this one masks: what changes in a mask changes what shows of that object.
    DisplayObject* _maskOf = nullptr;
    DisplayObjectContainer* _parent = nullptr;
    Rectangle _paintedArea;
    std::uint64_t _paintedFrame = 0;
    /// The stage frame after which this object was last listed as changed.
    std::uint64_t _changedAfter = ~std::uint64_t{0};
};

} // namespace pf
