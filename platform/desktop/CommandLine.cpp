/*
 * Turns the argument strings into a CommandLine and writes the help text. parse() goes through
 * them once from left to right, and an option that needs a value takes the next argument as well.
 * The first bad argument ends the parse with a message in error and no result, so a half-filled
 * line never reaches the caller. When an option or parameter is repeated, the last one counts.
 */
#include "platform/desktop/CommandLine.h"

#include <charconv>

namespace pf {

namespace {

// The whole text must be one decimal number that fits an int: an empty text, "720px" and "+720"
// all fail.
bool parseSide(std::string_view text, int& side)
{
    auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), side);
    return status == std::errc() && end == text.data() + text.size();
}

bool parseSize(const std::string& text, int& width, int& height)
{
    // Splits at the first lower-case x. In "720x1280x2" the second part is "1280x2", which
    // parseSide() refuses.
    auto cross = text.find('x');
    if (cross == std::string::npos) {
        return false;
    }
    std::string_view view(text);
    if (!parseSide(view.substr(0, cross), width) || !parseSide(view.substr(cross + 1), height)) {
        return false;
    }
    // Checked after parsing; this is also what refuses negative numbers, which from_chars accepts.
    auto inRange = [](int side) { return side >= CommandLine::MIN_SIDE && side <= CommandLine::MAX_SIDE; };
    return inRange(width) && inRange(height);
}

} // namespace

std::optional<CommandLine> CommandLine::parse(const std::vector<std::string>& arguments, std::string& error)
{
    CommandLine line;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // Moves i on, so the loop does not read the value again as an argument. The next argument
        // is taken whatever it looks like: "--size --help" reports a bad size rather than showing
        // help.
        auto value = [&]() -> const std::string* {
            if (i + 1 >= arguments.size()) {
                error = argument + " needs a value";
                return nullptr;
            }
            return &arguments[++i];
        };
        if (argument == "--help" || argument == "-h") {
            // Parsing goes on, so a mistake further along still fails the whole line.
            line.help = true;
        } else if (argument == "--size") {
            const std::string* size = value();
            if (size == nullptr) {
                return std::nullopt;
            }
            if (!parseSize(*size, line.width, line.height)) {
                error = "bad size \"" + *size + "\": give WIDTHxHEIGHT, each side from " + std::to_string(MIN_SIDE) +
                        " to " + std::to_string(MAX_SIDE);
                return std::nullopt;
            }
        } else if (argument == "--data-dir" || argument == "--config") {
            const std::string* path = value();
            if (path == nullptr) {
                return std::nullopt;
            }
            // An empty path would look the same as an option that was never given, since both
            // fields start out empty.
            if (path->empty()) {
                error = argument + " needs a value";
                return std::nullopt;
            }
            (argument == "--config" ? line.configFile : line.dataDir) = *path;
        } else if (argument.starts_with("-")) {
            // Comes before the name=value test, so "-a=1" is an unknown option, not a parameter.
            error = "unknown option " + argument + " (try --help)";
            return std::nullopt;
        } else if (auto equals = argument.find('='); equals != std::string::npos && equals > 0) {
            // Only the first '=' splits: "a=b=c" gives a the value "b=c", and "a=" gives it an
            // empty one. "=b" has no name and falls through to the error below.
            line.parameters[argument.substr(0, equals)] = argument.substr(equals + 1);
        } else {
            error = "unexpected argument \"" + argument + "\": start parameters are given as name=value";
            return std::nullopt;
        }
    }
    return line;
}

std::string CommandLine::usage(const std::string& program)
{
    // The default size is written out in this text, so it must be changed along with DEFAULT_WIDTH
    // and DEFAULT_HEIGHT.
    return "Usage: " + program +
           " [--size WxH] [--data-dir DIR] [--config FILE] [name=value ...]\n"
           "\n"
           "Harrowdell, a match-3 cooking game. The window stands for a phone's screen: drag it wider than\n"
           "tall to turn the phone. Mouse or finger is touch, Escape is the back key, the Menu key the menu key,\n"
           "the mouse wheel zooms the map.\n"
           "\n"
           "  --size WxH       the window's size in pixels (default 720x1280)\n"
           "  --data-dir DIR   where saves and logs go (default: the XDG data folder)\n"
           "  --config FILE    the deployment's settings: hosts, application ids, keys\n"
           "                   (default: harrowdell/settings.json in the XDG config folder)\n"
           "  name=value       a start parameter, such as network=no or viewer_id=42\n"
           "  --help           this text\n";
}

} // namespace pf
