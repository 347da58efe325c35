/*
 * Keeps one record for each touch that is down or hovering and turns each reported change into
 * events. A change updates the record, settles its target and is dispatched; only then is an ended
 * touch dropped, and the touches still down go to the pinch recogniser.
 */
#include "platform/display/TouchProcessor.h"

#include "platform/core/Clock.h"
#include "platform/display/PinchEvent.h"
#include "platform/display/Stage.h"
#include "platform/display/TouchEvent.h"

#include <algorithm>

namespace pf {

// The pointer holds only until _touches gains or loses an element.
Touch* TouchProcessor::find(int id)
{
    auto found = std::find_if(_touches.begin(), _touches.end(), [&](const Touch& t) { return t.id == id; });
    return found == _touches.end() ? nullptr : &*found;
}

Ref<DisplayObject> TouchProcessor::hit(double x, double y) const
{
    return _stage.hitTest(_stage.globalToLocal({x, y}));
}

void TouchProcessor::enqueue(int id, TouchPhase phase, double x, double y)
{
    double now = Clock::instance().milliseconds() / 1000.0;
    Touch* touch = find(id);
    Ref<DisplayObject> formerHoverTarget;
    // A press by a hovering mouse reuses its record but starts like a new touch, with the previous
    // position equal to the present one, so that it reports no movement.
    if (touch == nullptr || (phase == TouchPhase::Began && touch->phase == TouchPhase::Hover)) {
        if (phase == TouchPhase::Moved || phase == TouchPhase::Ended || phase == TouchPhase::Stationary) {
            return; // a finger we never saw go down
        }
        if (touch == nullptr) {
            _touches.push_back(Touch{});
            touch = &_touches.back();
        }
        touch->id = id;
        touch->previousGlobalX = x;
        touch->previousGlobalY = y;
    } else {
        touch->previousGlobalX = touch->globalX;
        touch->previousGlobalY = touch->globalY;
    }
    touch->globalX = x;
    touch->globalY = y;
    touch->timestamp = now;
    if (phase == TouchPhase::Hover) {
        Ref<DisplayObject> target = hit(x, y);
        Ref<DisplayObject> old = touch->target.lock();
        // The object left behind is remembered only when the target changes, so a mouse moving
        // within one object sends a single event.
        if (old != target) {
            formerHoverTarget = old;
        }
        touch->target = target;
    } else if (phase == TouchPhase::Began) {
        touch->target = hit(x, y);
        // Time runs from the end of the last tap to this press. After a first tap ending at 2.0 s,
        // a press at 2.2 s and 10 units away gets count 2; one at 2.4 s gets 1. The start value -1
        // means no tap has ended yet.
        bool quick = _lastTapTime >= 0 && now - _lastTapTime <= MULTITAP_TIME &&
                     Point::distance(_lastTap, {x, y}) <= MULTITAP_DISTANCE;
        touch->tapCount = quick ? _lastTapCount + 1 : 1;
    }
    touch->phase = phase;
    if (phase == TouchPhase::Ended) {
        _lastTapTime = now;
        _lastTap = {x, y};
        _lastTapCount = touch->tapCount;
    }
    // A copy, because listeners may feed in more input and so move or remove the elements of
    // _touches; the pointer is not used after this.
    Touch changed = *touch;
    deliver(changed, formerHoverTarget);
    if (phase == TouchPhase::Ended) {
        std::erase_if(_touches, [&](const Touch& t) { return t.id == id; });
    }
    std::vector<Touch> down;
    for (const Touch& t : _touches) {
        if (t.phase != TouchPhase::Hover && t.phase != TouchPhase::Ended) {
            down.push_back(t);
        }
    }
    _pinch.update(down);
}

void TouchProcessor::deliver(const Touch& changed, const Ref<DisplayObject>& formerHoverTarget)
{
    std::vector<Touch> reported{changed};
    for (Touch& other : _touches) {
        if (other.id != changed.id && other.phase != TouchPhase::Hover) {
            // Changed in the stored record as well, and kept until that touch reports a change of
            // its own.
            other.phase = TouchPhase::Stationary;
            reported.push_back(other);
        }
    }
    std::vector<Ref<DisplayObject>> targets;
    if (Ref<DisplayObject> target = changed.target.lock()) {
        targets.push_back(target);
    }
    if (formerHoverTarget) {
        targets.push_back(formerHoverTarget);
    }
    // An object the mouse has left gets the same report, in which the touch already names its new
    // target.
    for (const auto& target : targets) {
        TouchEvent event(reported);
        TouchEvent capture(reported, DisplayObject::captureType(TouchEvent::TOUCH), false);
        target->dispatchTravelling(event, capture);
    }
}

void TouchProcessor::cancelTouches()
{
    // Works on a copy, as each enqueue of an ended touch erases from _touches.
    std::vector<Touch> down = _touches;
    for (const Touch& touch : down) {
        if (touch.phase != TouchPhase::Hover) {
            enqueue(touch.id, TouchPhase::Ended, touch.globalX, touch.globalY);
        }
    }
}

void TouchProcessor::pinchAt(double x, double y, double scale)
{
    if (Ref<DisplayObject> target = hit(x, y)) {
        PinchGesture::sendWhole(*target, {x, y}, scale);
    }
}

} // namespace pf
