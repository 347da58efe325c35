#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

    /// Makes the folder and those above it that are missing, each the user's alone (0700). True when it is a folder.
    static bool makeFolders(const std::filesystem::path& folder, std::string* error = nullptr);
    /// Takes from group and others what they may do with a file or folder of the user's (0644 becomes 0600, 0755
    /// 0700), never through a symbolic link; anything else stays as it is.
    static void keepPrivate(const std::filesystem::path& path);
    /// keepPrivate() of a file of the data folder and of the folders between it and the data folder itself.
    static void keepPrivateInside(const std::filesystem::path& path);
    /// At start: makes the data folder when it is missing. A folder that is the game's own (the default one, or one
    /// made here) becomes the user's alone with everything in it. A folder of the user's that was named on the command
    /// line keeps its own mode and what else it holds: only the game's files at its top, the stores (NAME.json and the
    /// copies beside them, NAME.json.*) and those named in gameFiles, are made private now, and every other file the
    /// game opens there when it opens it. False, with error set, when there is no folder to write to.
    static bool prepare(const std::filesystem::path& folder, bool ownFolder, std::string* error = nullptr,
                        const std::vector<std::string_view>& gameFiles = {});
};

} // namespace pf
