#pragma once

#include "platform/core/Geometry.h"
#include "platform/core/Object.h"

#include <vector>

namespace pf {

class DisplayObject;
class Touch;

/// Recognises two touches moving apart or together and reports it as pinch events to the object the first of them
/// began on. The touch processor feeds it every change of the touches that are down.
class PinchGesture {
public:
    /// The touches down after a change (hover excluded).
    void update(const std::vector<Touch>& down);
    /// A whole pinch at once, as the mouse wheel gives it: began, changed by scale, ended.
    static void sendWhole(DisplayObject& target, Point center, double scale);
    bool active() const { return _active; }

private:
    bool _active = false;
    double _startDistance = 0;
    double _lastDistance = 0;
    Point _center;
    WeakRef<DisplayObject> _target;
};

} // namespace pf
