/*
 * Keeps the commands in a list built on first use, so registrations during static initialization
 * find it ready.
 */
#include "DevCommand.h"

namespace devtool {

namespace {

std::vector<DevCommand>& registry()
{
    static std::vector<DevCommand> all;
    return all;
}

} // namespace

void registerCommand(DevCommand command)
{
    registry().push_back(std::move(command));
}

const std::vector<DevCommand>& commands()
{
    return registry();
}

} // namespace devtool
