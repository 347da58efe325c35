/*
 * Follows the distance between two touches and turns its changes into pinch events. The first
 * update with exactly two touches fixes the starting distance and the target, later ones report
 * ratios, and any other number of touches ends the pinch.
 */
#include "platform/display/PinchGesture.h"

#include "platform/display/DisplayObject.h"
#include "platform/display/PinchEvent.h"
#include "platform/display/Touch.h"

namespace pf {

namespace {

// Closer than this the fingers give no usable ratio.
constexpr double MIN_DISTANCE = 1;

void send(const WeakRef<DisplayObject>& target, PinchEvent::Phase phase, double scale, double total, Point center)
{
    if (Ref<DisplayObject> object = target.lock()) {
        PinchEvent event(phase, scale, total, center);
        object->dispatchEvent(event);
    }
}

} // namespace

void PinchGesture::update(const std::vector<Touch>& down)
{
    if (down.size() != 2) {
        if (_active) {
            _active = false;
            // Two positions are no longer at hand, so the end reports the last known centre and
            // distance.
            send(_target, PinchEvent::Phase::Ended, 1, _lastDistance / _startDistance, _center);
        }
        return;
    }
    Point a{down[0].globalX, down[0].globalY};
    Point b{down[1].globalX, down[1].globalY};
    // The lower bound also keeps the divisions by the start and last distances from dividing by
    // zero.
    double distance = std::max(MIN_DISTANCE, Point::distance(a, b));
    _center = (a + b) * 0.5;
    if (!_active) {
        _active = true;
        _startDistance = distance;
        _lastDistance = distance;
        _target = down[0].target;
        send(_target, PinchEvent::Phase::Began, 1, 1, _center);
        return;
    }
    // From 100 apart to 150 gives a step of 1.5; then to 120 a step of 0.8, with a total of 1.2.
    double step = distance / _lastDistance;
    _lastDistance = distance;
    // Two fingers moving in parallel change the centre but send nothing.
    if (step != 1) {
        send(_target, PinchEvent::Phase::Changed, step, distance / _startDistance, _center);
    }
}

void PinchGesture::sendWhole(DisplayObject& target, Point center, double scale)
{
    WeakRef<DisplayObject> weakTarget = target.self<DisplayObject>();
    send(weakTarget, PinchEvent::Phase::Began, 1, 1, center);
    send(weakTarget, PinchEvent::Phase::Changed, scale, scale, center);
    send(weakTarget, PinchEvent::Phase::Ended, 1, scale, center);
}

} // namespace pf
