#include "platform/storage/DataFolder.h"

#include <cstdlib>

namespace pf {

namespace {

constexpr std::string_view APP_FOLDER = "harrowdell";

std::filesystem::path& currentRoot()
{
    static std::filesystem::path root = DataFolder::defaultRoot();
    return root;
}

bool isSafeSegment(std::string_view segment)
{
    return !segment.empty() && segment != "." && segment != "..";
}

} // namespace

const std::filesystem::path& DataFolder::root()
{
    return currentRoot();
}

void DataFolder::setRoot(std::filesystem::path root)
{
    currentRoot() = std::move(root);
}

std::filesystem::path DataFolder::defaultRoot()
{
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg != nullptr && std::filesystem::path(xdg).is_absolute()) {
        return std::filesystem::path(xdg) / APP_FOLDER;
    }
    const char* home = std::getenv("HOME");
    if (home != nullptr && *home != '\0') {
        return std::filesystem::path(home) / ".local" / "share" / APP_FOLDER;
    }
    return std::filesystem::current_path() / APP_FOLDER;
}

bool DataFolder::isSafeName(std::string_view name)
{
    if (name.empty() || name.front() == '/') {
        return false;
    }
    for (char c : name) {
        auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f || c == '\\') {
            return false;
        }
    }
    std::size_t start = 0;
    while (start <= name.size()) {
        std::size_t end = name.find('/', start);
        if (end == std::string_view::npos) {
            end = name.size();
        }
        if (!isSafeSegment(name.substr(start, end - start))) {
            return false;
        }
        start = end + 1;
    }
    return true;
}

std::optional<std::filesystem::path> DataFolder::under(const std::filesystem::path& base, std::string_view name)
{
    if (!isSafeName(name)) {
        return std::nullopt;
    }
    std::filesystem::path full = (base / std::filesystem::path(name)).lexically_normal();
    // A belt to the braces above: whatever the name, the result must still lie inside base.
    std::filesystem::path relative = full.lexically_relative(base.lexically_normal());
    if (relative.empty() || *relative.begin() == "..") {
        return std::nullopt;
    }
    return full;
}

std::optional<std::filesystem::path> DataFolder::resolve(std::string_view name)
{
    return under(root(), name);
}

} // namespace pf
