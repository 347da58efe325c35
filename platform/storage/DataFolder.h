#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace pf {

/// The folder where the game keeps what it writes: saves, settings, the log, the device id. By default the XDG data
/// folder ($XDG_DATA_HOME/harrowdell, else ~/.local/share/harrowdell); the command line may name another, and each
/// test and scenario uses a folder of its own.
///
/// Names of files and stores inside it are relative, may hold "/" and can never lead out of it: resolve() refuses
/// absolute names, "..", "." and empty segments, backslashes, NUL and other control characters.
class DataFolder {
public:
    static const std::filesystem::path& root();
    static void setRoot(std::filesystem::path root);
    static std::filesystem::path defaultRoot();

    /// The path of name inside the data folder, or nothing when the name is refused.
    static std::optional<std::filesystem::path> resolve(std::string_view name);
    /// The path of name inside base, or nothing when the name is refused.
    static std::optional<std::filesystem::path> under(const std::filesystem::path& base, std::string_view name);
    static bool isSafeName(std::string_view name);
};

} // namespace pf
