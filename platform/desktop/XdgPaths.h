#pragma once

#include <string>

namespace pf {

/// Where a desktop program keeps its settings by the XDG conventions. Saves and logs go to the storage's data folder.
namespace XdgPaths {

/// $XDG_CONFIG_HOME/harrowdell, or ~/.config/harrowdell.
std::string configFolder();

} // namespace XdgPaths

} // namespace pf
