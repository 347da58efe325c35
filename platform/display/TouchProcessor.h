#pragma once

#include "platform/display/PinchGesture.h"
#include "platform/display/Touch.h"

#include <vector>

namespace pf {

class Stage;

/// Turns raw input into touch events. The desktop (or a test driver) reports each finger or mouse change with an id,
/// a phase and a position in stage coordinates: Began, Moved and Ended while pressed, Hover for a mouse moving with
/// no button. A touch finds its target by hit test when it begins and keeps it until it ends; a hovering mouse is
/// hit-tested at each move, and the object it leaves hears one last event in which it is no longer the target.
/// Two fingers down also drive the pinch recogniser.
class TouchProcessor {
public:
    /// Quick taps closer than this in time (seconds) and space (stage units) count up tapCount.
    static constexpr double MULTITAP_TIME = 0.3;
    static constexpr double MULTITAP_DISTANCE = 25;

    explicit TouchProcessor(Stage& stage) : _stage(stage) {}

    void enqueue(int id, TouchPhase phase, double x, double y);
    /// Ends every touch that is down, as if all fingers were lifted where they are.
    void cancelTouches();
    /// The mouse wheel as a pinch that begins, changes by scale and ends at once.
    void pinchAt(double x, double y, double scale);

    /// The touches down or hovering now.
    const std::vector<Touch>& touches() const { return _touches; }

private:
    Touch* find(int id);
    Ref<DisplayObject> hit(double x, double y) const;
    void deliver(const Touch& changed, const Ref<DisplayObject>& formerHoverTarget);

    Stage& _stage;
    std::vector<Touch> _touches;
    PinchGesture _pinch;
    double _lastTapTime = -1;
    Point _lastTap;
    int _lastTapCount = 0;
};

} // namespace pf
