#pragma once

#include "platform/core/Event.h"
#include "platform/display/Touch.h"

#include <optional>
#include <string_view>
#include <vector>

namespace pf {

/// Reports the touches of one moment: those that changed and, as Stationary, the others that are down. It bubbles
/// from the target of each changed touch, after a capture phase from the stage down.
class TouchEvent : public Event {
public:
    static constexpr std::string_view TOUCH = "touch";

    explicit TouchEvent(std::vector<Touch> touches, std::string type = std::string(TOUCH), bool bubbles = true)
        : Event(std::move(type), bubbles), _touches(std::move(touches))
    {
    }

    const std::vector<Touch>& touches() const { return _touches; }
    /// The first touch on target (or inside it), in the given phase when one is given; null when none.
    const Touch* getTouch(const DisplayObject* target, std::optional<TouchPhase> phase = std::nullopt,
                          int id = -1) const;
    std::vector<Touch> getTouches(const DisplayObject* target, std::optional<TouchPhase> phase = std::nullopt) const;
    /// True when any touch of the event is on target or inside it.
    bool interactsWith(const DisplayObject* target) const;

private:
    std::vector<Touch> _touches;
};

} // namespace pf
