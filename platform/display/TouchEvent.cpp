/*
 * Filters an event's touches by target, phase and id, keeping their order.
 */
#include "platform/display/TouchEvent.h"

namespace pf {

const Touch* TouchEvent::getTouch(const DisplayObject* target, std::optional<TouchPhase> phase, int id) const
{
    for (const Touch& touch : _touches) {
        // A missing phase or a negative id matches any touch.
        if ((!phase || touch.phase == *phase) && (id < 0 || touch.id == id) && touch.isTouching(target)) {
            // Points into the event's own list, so it must not be kept longer than the event.
            return &touch;
        }
    }
    return nullptr;
}

std::vector<Touch> TouchEvent::getTouches(const DisplayObject* target, std::optional<TouchPhase> phase) const
{
    std::vector<Touch> found;
    for (const Touch& touch : _touches) {
        if ((!phase || touch.phase == *phase) && touch.isTouching(target)) {
            found.push_back(touch);
        }
    }
    return found;
}

bool TouchEvent::interactsWith(const DisplayObject* target) const
{
    return getTouch(target) != nullptr;
}

} // namespace pf
