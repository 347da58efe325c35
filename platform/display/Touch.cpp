/*
 * Tests a touch's target by walking up its parents, and maps the touch's stage positions into
 * another object's coordinates.
 */
#include "platform/display/Touch.h"

#include "platform/display/DisplayObjectContainer.h"

namespace pf {

bool Touch::isTouching(const DisplayObject* object) const
{
    // Holds the target during the walk; one already gone gives false.
    Ref<DisplayObject> hit = target.lock();
    for (const DisplayObject* current = hit.get(); current != nullptr; current = current->parent()) {
        if (current == object) {
            return true;
        }
    }
    return false;
}

Point Touch::getLocation(const DisplayObject& space) const
{
    return space.globalToLocal({globalX, globalY});
}

Point Touch::getPreviousLocation(const DisplayObject& space) const
{
    return space.globalToLocal({previousGlobalX, previousGlobalY});
}

Point Touch::getMovement(const DisplayObject& space) const
{
    return getLocation(space) - getPreviousLocation(space);
}

} // namespace pf
