/*
 * Answers questions about display parts by following parent links upwards and child lists
 * downwards, with findShown putting a part whose name matches to the test of seen.
 */
#include "StageParts.h"

#include "platform/display/DisplayObject.h"
#include "platform/display/DisplayObjectContainer.h"

namespace devtool {

bool contains(const pf::DisplayObject* ancestor, const pf::DisplayObject* object)
{
    // A null object, or a null ancestor, gives false.
    for (; object != nullptr; object = object->parent()) {
        if (object == ancestor) {
            return true;
        }
    }
    return false;
}

bool seen(const pf::DisplayObject& part)
{
    // A detached tree can be visible throughout, so the stage is asked for first.
    if (part.stage() == nullptr) {
        return false;
    }
    for (const pf::DisplayObject* object = &part; object != nullptr; object = object->parent()) {
        if (!object->visible() || object->alpha() <= 0) {
            return false;
        }
    }
    return true;
}

pf::Ref<pf::DisplayObject> findShown(const pf::DisplayObjectContainer& root, std::string_view name)
{
    for (int i = 0; i < root.numChildren(); ++i) {
        pf::Ref<pf::DisplayObject> child = root.getChildAt(i);
        // A hidden part of that name does not end the search; a later one may be showing.
        if (child->name() == name && seen(*child)) {
            return child;
        }
        if (auto container = std::dynamic_pointer_cast<pf::DisplayObjectContainer>(child)) {
            if (auto found = findShown(*container, name)) {
                return found;
            }
        }
    }
    return nullptr;
}

} // namespace devtool
