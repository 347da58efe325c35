#pragma once

#include "platform/display/DisplayObject.h"
#include "platform/display/Juggler.h"

#include <string>
#include <vector>

namespace hd::test {

/// The display objects that a tween on the main clock moves while they are off the stage, each named by its path
/// up to the top of its tree ("face < main_button < SocNetworkButtonMobile"). A closed dialog should leave none: a
/// tween keeps its target, so an endless one keeps a part nobody sees alive and moving for ever.
inline std::vector<std::string> offStageTweens()
{
    std::vector<std::string> paths;
    for (const pf::INumericProperties* target : pf::Juggler::main().tweenTargets()) {
        const auto* object = dynamic_cast<const pf::DisplayObject*>(target);
        if (object == nullptr || object->stage() != nullptr) {
            continue;
        }
        std::string path;
        for (const pf::DisplayObject* part = object; part != nullptr; part = part->parent()) {
            path += (path.empty() ? "" : " < ") + (part->name().empty() ? std::string("?") : part->name());
        }
        paths.push_back(path);
    }
    return paths;
}

} // namespace hd::test
