#pragma once

#include <functional>
#include <string>
#include <vector>

namespace devtool {

/// One command of the developer's tool: `devtool NAME ARGUMENTS...`. Commands register themselves from their own
/// source files, so each later part of the game adds its own checks and screens without touching main().
struct DevCommand {
    std::string name;
    std::string arguments;
    std::string summary;
    /// Exit code 0 on success.
    std::function<int(const std::vector<std::string>&)> run;
};

void registerCommand(DevCommand command);
const std::vector<DevCommand>& commands();

} // namespace devtool
