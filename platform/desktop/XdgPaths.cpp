/*
 * Builds the program's settings path from the environment and creates nothing on disk.
 */
#include "platform/desktop/XdgPaths.h"

#include <cstdlib>

namespace pf::XdgPaths {

namespace {

constexpr const char* APP_FOLDER = "harrowdell";

std::string folder(const char* variable, const char* fallbackUnderHome)
{
    const char* base = std::getenv(variable);
    // By the XDG rules a relative value is ignored like an unset one. Without HOME the path starts
    // at ".".
    if (base != nullptr && base[0] == '/') {
        return std::string(base) + "/" + APP_FOLDER;
    }
    const char* home = std::getenv("HOME");
    std::string root = home != nullptr && home[0] != '\0' ? home : ".";
    return root + "/" + fallbackUnderHome + "/" + APP_FOLDER;
}

} // namespace

std::string configFolder()
{
    return folder("XDG_CONFIG_HOME", ".config");
}

} // namespace pf::XdgPaths
