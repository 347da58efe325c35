#pragma once

#include "platform/core/Event.h"
#include "platform/core/Geometry.h"

#include <string_view>

namespace pf {

/// A two-finger pinch (or the mouse wheel standing for one): how far the fingers moved apart since the last report
/// and since the pinch began, and their centre in stage coordinates. Bubbles from the object the pinch began on.
class PinchEvent : public Event {
public:
    static constexpr std::string_view PINCH = "pinch";
    enum class Phase { Began, Changed, Ended };

    PinchEvent(Phase phase, double scale, double totalScale, Point center)
        : Event(std::string(PINCH), true), _phase(phase), _scale(scale), _totalScale(totalScale), _center(center)
    {
    }

    Phase phase() const { return _phase; }
    /// The change since the previous report: above 1 when the fingers move apart.
    double scale() const { return _scale; }
    double totalScale() const { return _totalScale; }
    Point center() const { return _center; }

private:
    Phase _phase;
    double _scale;
    double _totalScale;
    Point _center;
};

} // namespace pf
