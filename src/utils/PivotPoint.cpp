/*
 * Changes a display object's pivot and offsets its position by the same amount.
 */
#include "utils/PivotPoint.h"

#include "platform/display/DisplayObject.h"

namespace hd {

void PivotPoint::center(pf::DisplayObject& object)
{
    const double half = 0.5;
    // Dividing by the scale returns to the object's own units: a width of 200 at scale 2 puts the
    // pivot at 50.
    setToPoint(object, {object.width() / object.scaleX() * half, object.height() / object.scaleY() * half});
}

void PivotPoint::setToPoint(pf::DisplayObject& object, pf::Point point)
{
    const double dx = point.x - object.pivotX();
    const double dy = point.y - object.pivotY();
    object.setPivotX(point.x);
    object.setPivotY(point.y);
    object.setPosition(object.x() + dx, object.y() + dy);
}

void PivotPoint::reset(pf::DisplayObject& object)
{
    // Must come before the pivot is cleared, since it reads the old values.
    object.setPosition(object.x() - object.pivotX(), object.y() - object.pivotY());
    object.setPivotX(0);
    object.setPivotY(0);
}

} // namespace hd
