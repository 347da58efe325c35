/*
 * Describes one folder of drawings for the bake: its name, its sorted .svg files from all levels
 * below, and optional settings. The constructor does all the reading and throws a BakeError that
 * begins with the path at fault, so a constructed object is ready to use. The naming methods work
 * on paths alone and expect files below the folder.
 */
#include "tools/bake/ArtFolder.h"

#include "tools/bake/BakeError.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>

namespace bake {

namespace {

constexpr const char* SETTINGS_FILE = "atlas.json";

} // namespace

ArtFolder::ArtFolder(const std::filesystem::path& folder) : _path(folder.lexically_normal())
{
    // A path such as art/AtlasA/ has an empty last part, so the name would come out empty without
    // this step.
    if (!_path.has_filename()) {
        _path = _path.parent_path();
    }
    _name = _path.filename().string();
    std::error_code error;
    if (!std::filesystem::is_directory(_path, error)) {
        throw BakeError(_path.string() + ": not a folder of art");
    }
    // A failed step sets error and ends the loop; the check after it then throws, so a partial
    // list is never used.
    for (auto it = std::filesystem::recursive_directory_iterator(_path, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        if (it->is_regular_file() && it->path().extension() == ".svg") {
            _files.push_back(it->path());
        }
    }
    if (error) {
        throw BakeError(_path.string() + ": " + error.message());
    }
    // The file system gives no fixed order, so sorting keeps the list the same on each run.
    std::sort(_files.begin(), _files.end());
    if (std::filesystem::exists(_path / SETTINGS_FILE)) {
        readSettings(_path / SETTINGS_FILE);
    }
}

void ArtFolder::readSettings(const std::filesystem::path& settingsFile)
{
    std::ifstream in(settingsFile);
    // With exceptions turned off, broken JSON comes back as a discarded value, and so does a file
    // that cannot be read.
    nlohmann::json settings = nlohmann::json::parse(in, nullptr, false);
    if (settings.is_discarded() || !settings.is_object()) {
        throw BakeError(settingsFile.string() + ": not a JSON object");
    }
    if (settings.contains("sdScale")) {
        const nlohmann::json& scale = settings["sdScale"];
        if (!scale.is_number() || scale.get<double>() <= 0 || scale.get<double>() > 1) {
            throw BakeError(settingsFile.string() + ": sdScale must be a number above 0 and at most 1");
        }
        _sdScale = scale.get<double>();
    }
    if (settings.contains("hdOnly")) {
        if (!settings["hdOnly"].is_boolean()) {
            throw BakeError(settingsFile.string() + ": hdOnly must be true or false");
        }
        _hdOnly = settings["hdOnly"].get<bool>();
    }
}

std::string ArtFolder::pictureName(const std::filesystem::path& file) const
{
    std::filesystem::path relative = file.lexically_relative(_path);
    // Only the last extension goes: kit/eye.svg becomes kit/eye.
    relative.replace_extension();
    return relative.generic_string();
}

std::string ArtFolder::familyPrefix(const std::filesystem::path& file) const
{
    std::filesystem::path folder = file.lexically_relative(_path).parent_path();
    // Gives kit/ for kit/eye.svg, and nothing for a file directly in the folder.
    return folder.empty() ? std::string() : folder.generic_string() + "/";
}

} // namespace bake
