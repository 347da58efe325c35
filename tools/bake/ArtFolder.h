#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace bake {

/// One atlas's folder of art: its name (the folder's), its SVG files and the settings of its atlas.json.
class ArtFolder {
public:
    static constexpr double DEFAULT_SD_SCALE = 0.5;

    /// Reads the folder; throws BakeError naming atlas.json when that is unreadable or holds wrong values.
    explicit ArtFolder(const std::filesystem::path& folder);

    const std::filesystem::path& path() const { return _path; }
    const std::string& name() const { return _name; }
    /// Every .svg below the folder, subfolders included, in name order.
    const std::vector<std::filesystem::path>& files() const { return _files; }

    /// Texture pixels per design unit of the standard-resolution atlas.
    double sdScale() const { return _sdScale; }
    /// Only the high-resolution atlas is made; every device reads that one.
    bool hdOnly() const { return _hdOnly; }

    /// The name under which a file's pictures go into the atlas: its path below the folder without ".svg",
    /// with "/" between folders.
    std::string pictureName(const std::filesystem::path& file) const;
    /// The prefix that the pictures of a family in this file get: the file's subfolder with a trailing "/", or
    /// nothing for a file at the top of the folder.
    std::string familyPrefix(const std::filesystem::path& file) const;

private:
    void readSettings(const std::filesystem::path& settingsFile);

    std::filesystem::path _path;
    std::string _name;
    std::vector<std::filesystem::path> _files;
    double _sdScale = DEFAULT_SD_SCALE;
    bool _hdOnly = false;
};

} // namespace bake
