#pragma once

#include "platform/core/Geometry.h"
#include "platform/core/Object.h"

namespace pf {

class DisplayObject;

/// Where a touch is in its life. Hover is a mouse moving with no button down.
enum class TouchPhase { Hover, Began, Moved, Stationary, Ended };

/// One finger (or the mouse) as a touch event reports it: positions in stage coordinates, the object it began on
/// (it keeps that target until it ends), and how many quick taps in one place led to it.
class Touch {
public:
    int id = 0;
    TouchPhase phase = TouchPhase::Hover;
    double globalX = 0;
    double globalY = 0;
    double previousGlobalX = 0;
    double previousGlobalY = 0;
    int tapCount = 0;
    /// Seconds since the start, from the game's clock.
    double timestamp = 0;
    WeakRef<DisplayObject> target;

    Ref<DisplayObject> targetObject() const { return target.lock(); }
    /// True when the touch's target is object or lies inside it.
    bool isTouching(const DisplayObject* object) const;
    Point getLocation(const DisplayObject& space) const;
    Point getPreviousLocation(const DisplayObject& space) const;
    /// The move since the previous report, in space's coordinates.
    Point getMovement(const DisplayObject& space) const;
};

} // namespace pf
