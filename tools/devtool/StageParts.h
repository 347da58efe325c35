#pragma once

#include "platform/core/Object.h"

#include <string_view>

namespace pf {
class DisplayObject;
class DisplayObjectContainer;
} // namespace pf

namespace devtool {

// What a player who only looks and taps can tell of the parts on the stage.

/// True when ancestor is the object or one of its parents.
bool contains(const pf::DisplayObject* ancestor, const pf::DisplayObject* object);
/// On the stage and seen: it and all its parents visible and not wholly transparent.
bool seen(const pf::DisplayObject& part);
/// The first part below root, depth first in display order, that is named so and seen.
pf::Ref<pf::DisplayObject> findShown(const pf::DisplayObjectContainer& root, std::string_view name);

} // namespace devtool
