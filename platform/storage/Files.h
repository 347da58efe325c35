#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace pf {

/// Whole files from the install folder (the game's assets), and the few file operations the game makes in its data
/// folder: reading a file whole, appending to the log, moving the previous run's log aside. Every name is relative
/// to its folder and is refused when it could lead out of it (see DataFolder).
class Files {
public:
    static const std::filesystem::path& assetsRoot();
    static void setAssetsRoot(std::filesystem::path root);

    /// The path of an asset, or nothing when the name is refused. The file need not exist.
    static std::optional<std::filesystem::path> assetPath(std::string_view name);
    [[nodiscard]] static std::optional<std::string> readAsset(std::string_view name, std::string* error = nullptr);

    [[nodiscard]] static std::optional<std::string> readData(std::string_view name, std::string* error = nullptr);
    /// Appends text to a file of the data folder, making it (and its folder) when needed.
    [[nodiscard]] static bool appendData(std::string_view name, std::string_view text);
    /// Moves a file of the data folder to another name, replacing what was there.
    [[nodiscard]] static bool renameData(std::string_view from, std::string_view to);
    static bool removeData(std::string_view name);
    static bool existsData(std::string_view name);
};

} // namespace pf
