#pragma once

#include "platform/core/Geometry.h"

namespace pf {
class DisplayObject;
}

namespace hd {

/// Moves a display object's pivot without moving the object: its position shifts by the pivot's change, so that an
/// object at scale 1 and without rotation stays where it was on screen.
class PivotPoint {
public:
    /// The pivot to the centre of the object's unscaled bounds.
    static void center(pf::DisplayObject& object);
    /// The pivot to point, in the object's own units.
    static void setToPoint(pf::DisplayObject& object, pf::Point point);
    /// The pivot back to 0, 0.
    static void reset(pf::DisplayObject& object);
};

} // namespace hd
