/*
 * Maps relative names to files below two roots, the assets and the data folder, and does simple
 * whole-file work on them. Each name passes through DataFolder's check before the disk is touched,
 * except in appendData(), which hands it to AppendFile. The assets root starts as a built-in
 * default and can be replaced while the game runs.
 */
#include "platform/storage/Files.h"

#include "platform/storage/AppendFile.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/DataFolder.h"

#include <cstdio>

namespace pf {

namespace {

std::filesystem::path& currentAssetsRoot()
{
    static std::filesystem::path root = HD_DEFAULT_ASSETS;
    return root;
}

std::optional<std::string> readUnder(const std::filesystem::path& base, std::string_view name, std::string* error)
{
    std::optional<std::filesystem::path> path = DataFolder::under(base, name);
    // The refusal is reported without the name, and the file system is not asked anything.
    if (!path) {
        if (error != nullptr) {
            *error = "refused file name";
        }
        return std::nullopt;
    }
    return AtomicFile::read(*path, error);
}

} // namespace

const std::filesystem::path& Files::assetsRoot()
{
    return currentAssetsRoot();
}

void Files::setAssetsRoot(std::filesystem::path root)
{
    currentAssetsRoot() = std::move(root);
}

std::optional<std::filesystem::path> Files::assetPath(std::string_view name)
{
    return DataFolder::under(assetsRoot(), name);
}

std::optional<std::string> Files::readAsset(std::string_view name, std::string* error)
{
    return readUnder(assetsRoot(), name, error);
}

std::optional<std::string> Files::readData(std::string_view name, std::string* error)
{
    return readUnder(DataFolder::root(), name, error);
}

bool Files::appendData(std::string_view name, std::string_view text)
{
    AppendFile file(name);
    return file.isOpen() && file.write(text);
}

bool Files::renameData(std::string_view from, std::string_view to)
{
    std::optional<std::filesystem::path> source = DataFolder::resolve(from);
    std::optional<std::filesystem::path> target = DataFolder::resolve(to);
    if (!source || !target) {
        return false;
    }
    // The result can be ignored because a folder that is still missing makes the rename below
    // fail.
    DataFolder::makeFolders(target->parent_path());
    if (std::rename(source->c_str(), target->c_str()) != 0) {
        return false;
    }
    // A rename carries the file's old mode along, so permissions are narrowed at the new place,
    // together with any folders between it and the root.
    DataFolder::keepPrivateInside(*target);
    return true;
}

bool Files::removeData(std::string_view name)
{
    std::optional<std::filesystem::path> path = DataFolder::resolve(name);
    std::error_code code;
    // False also when there was nothing to remove. The error code overload turns a file system
    // error into false instead of an exception.
    return path && std::filesystem::remove(*path, code);
}

bool Files::existsData(std::string_view name)
{
    std::optional<std::filesystem::path> path = DataFolder::resolve(name);
    std::error_code code;
    return path && std::filesystem::is_regular_file(*path, code);
}

} // namespace pf
