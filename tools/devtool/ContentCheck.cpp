#include "ContentCheck.h"

#include "DevCommand.h"

#include <cstdio>

namespace devtool {

namespace {

std::vector<ContentCheck>& registry()
{
    static std::vector<ContentCheck> all;
    return all;
}

int checkContent(const std::vector<std::string>& arguments);

// The folders the build wrote into this tool's binary; the arguments may name others.
const bool REGISTERED = [] {
    registerCommand({"check-content", "[ASSETS ATLASES]",
                     "loads every asset with the game's loaders; fails naming the file at fault", checkContent});
    return true;
}();

int checkContent(const std::vector<std::string>& arguments)
{
    ContentFolders folders{HD_SOURCE_ASSETS, HD_BAKED_ATLASES};
    if (arguments.size() == 2) {
        folders = {arguments[0], arguments[1]};
    } else if (!arguments.empty()) {
        std::fprintf(stderr, "check-content takes no arguments, or the assets and the baked atlases folders\n");
        return 2;
    }
    ContentReport report;
    for (const ContentCheck& check : contentChecks()) {
        check.run(folders, report);
    }
    for (const std::string& fault : report.faults()) {
        std::fprintf(stderr, "%s\n", fault.c_str());
    }
    if (!report.faults().empty()) {
        std::fprintf(stderr, "check-content: %zu faults\n", report.faults().size());
        return 1;
    }
    std::printf("check-content: %d files loaded by %zu checks, no fault\n", report.loaded(), contentChecks().size());
    return 0;
}

} // namespace

void ContentReport::fault(const std::string& file, const std::string& message)
{
    _faults.push_back(file + ": " + message);
}

void ContentReport::note(const std::string& line)
{
    std::printf("%s\n", line.c_str());
}

void registerContentCheck(ContentCheck check)
{
    registry().push_back(std::move(check));
}

const std::vector<ContentCheck>& contentChecks()
{
    return registry();
}

} // namespace devtool
