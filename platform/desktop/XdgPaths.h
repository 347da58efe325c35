#pragma once

#include <string>

namespace pf {

/// Where a desktop program keeps its data and its settings by the XDG conventions.
namespace XdgPaths {

/// $XDG_DATA_HOME/harrowdell, or ~/.local/share/harrowdell.
std::string dataFolder();
/// $XDG_CONFIG_HOME/harrowdell, or ~/.config/harrowdell.
std::string configFolder();

} // namespace XdgPaths

} // namespace pf
