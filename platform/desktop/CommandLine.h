#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace pf {

/// What the game was started with:
///
///     harrowdell [--size WxH] [--data-dir DIR] [--config FILE] [name=value ...]
///
/// The name=value pairs are the start parameters the game reads as a phone app reads those of its launch.
struct CommandLine {
    static constexpr int MIN_SIDE = 320;
    static constexpr int MAX_SIDE = 8192;
    static constexpr int DEFAULT_WIDTH = 720;
    static constexpr int DEFAULT_HEIGHT = 1280;

    int width = DEFAULT_WIDTH;
    int height = DEFAULT_HEIGHT;
    std::string dataDir;
    std::string configFile;
    std::map<std::string, std::string> parameters;
    bool help = false;

    /// The parsed command line, or nothing with error set to one line saying what is wrong.
    [[nodiscard]] static std::optional<CommandLine> parse(const std::vector<std::string>& arguments,
                                                          std::string& error);

    static std::string usage(const std::string& program);
};

} // namespace pf
