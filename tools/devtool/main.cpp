/*
 * Matches the first argument by exact name against the list devtool::commands() returns and runs
 * the command found with the remaining arguments, its result becoming the exit code.
 */
#include "DevCommand.h"

#include "platform/core/Diagnostics.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

void usage()
{
    std::printf("Usage: devtool COMMAND [ARGUMENTS]\n\nThe developer's tool; it is not part of the shipped game.\n\n");
    for (const devtool::DevCommand& command : devtool::commands()) {
        std::printf("  %s %s\n      %s\n", command.name.c_str(), command.arguments.c_str(), command.summary.c_str());
    }
}

} // namespace

int main(int argc, char** argv)
{
    // A fault in a callback fails the run here, as in the tests.
    pf::setStrictCallbacks(true);
    std::vector<std::string> arguments(argv + 1, argv + argc);
    if (arguments.empty() || arguments[0] == "--help" || arguments[0] == "-h") {
        usage();
        // Asking for help exits with 0; giving no command prints the same text but exits with 2,
        // as an unknown command does.
        return arguments.empty() ? 2 : 0;
    }
    for (const devtool::DevCommand& command : devtool::commands()) {
        if (command.name == arguments[0]) {
            return command.run({arguments.begin() + 1, arguments.end()});
        }
    }
    std::fprintf(stderr, "devtool: unknown command %s (try --help)\n", arguments[0].c_str());
    return 2;
}
