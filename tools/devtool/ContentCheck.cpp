/*
 * Runs the registered content checks in the order they were registered, all over the same pair of
 * folders and into one report. That report decides the exit code: 1 with any fault, else 0; wrong
 * arguments give 2 before a check runs. Two text helpers turn a byte offset or a JSON member's
 * name into a line number that a fault can carry.
 */
#include "ContentCheck.h"

#include "DevCommand.h"

#include <algorithm>
#include <cstdio>

namespace devtool {

namespace {

// Built on the first call, so a check registered during static initialization finds the list
// ready, whatever order the source files initialize in.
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
        // A recorded fault does not end the loop, so one run can list the faults of several
        // checks.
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

void ContentReport::fault(const std::string& file, int line, const std::string& message)
{
    if (line <= 0) {
        fault(file, message);
        return;
    }
    _faults.push_back(file + ":" + std::to_string(line) + ": " + message);
}

int lineAt(std::string_view text, std::size_t offset)
{
    text = text.substr(0, std::min(offset, text.size()));
    return 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

int lineOfMember(std::string_view text, std::string_view key)
{
    // A small scanner over strings and nesting: the member is a string at depth one followed by a colon.
    int depth = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        if (c == '{' || c == '[') {
            ++depth;
        } else if (c == '}' || c == ']') {
            --depth;
        } else if (c == '"') {
            const std::size_t start = at + 1;
            for (++at; at < text.size() && text[at] != '"'; ++at) {
                // Steps over the character after a backslash, so that an escaped quote does not
                // end the string.
                at += text[at] == '\\' ? 1 : 0;
            }
            if (depth != 1 || text.substr(start, at - start) != key) {
                continue;
            }
            // A value may equal the key as well, and only the colon tells them apart: in {"a":
            // "b", "b": 1} the first "b" is passed over for key b.
            const std::size_t colon = text.find_first_not_of(" \t\r\n", at + 1);
            if (colon != std::string_view::npos && text[colon] == ':') {
                return lineAt(text, start);
            }
        }
    }
    return 0;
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
