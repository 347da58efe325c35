/*
 * Turns a name into a path inside one process-wide data folder and keeps what lies there closed to
 * group and others. A name is checked as text first, then joined to its base and compared with it
 * again, so no file need exist for a path to be given. prepare() serves the start: it makes the
 * folder when it is missing, then narrows permissions. Later, keepPrivateInside() does this for a
 * single path and relies on the root set by then, so setRoot() belongs before the first use of the
 * folder.
 */
#include "platform/storage/DataFolder.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pf {

namespace {

constexpr std::string_view APP_FOLDER = "harrowdell";
constexpr mode_t PRIVATE_FOLDER = 0700;
constexpr mode_t GROUP_AND_OTHERS = 0077;
/// The file name ending of a store (NamedStore).
constexpr std::string_view STORE_EXTENSION = ".json";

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

// Paths that were resolved earlier keep pointing into the former folder. A NamedStore holds its
// full path from the moment it is opened, so stores opened before this call go on writing to the
// old place.
void DataFolder::setRoot(std::filesystem::path root)
{
    currentRoot() = std::move(root);
}

std::filesystem::path DataFolder::defaultRoot()
{
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is passed over as if it were unset, since it would make the data
    // folder depend on the directory the game was started from.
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
    // The byte is compared unsigned: UTF-8 bytes from 0x80 up would be negative in a signed char
    // and fall below 0x20, and names with such letters would be refused.
    for (char c : name) {
        auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f || c == '\\') {
            return false;
        }
    }
    std::size_t start = 0;
    // The bound is inclusive so that a trailing slash is caught. For "as/" the second round starts
    // at 3, the size of the name, finds an empty segment and refuses it; for "as/uinfo" start ends
    // at 9, past the size of 8.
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

bool DataFolder::makeFolders(const std::filesystem::path& folder, std::string* error)
{
    std::error_code code;
    if (std::filesystem::is_directory(folder, code)) {
        return true;
    }
    // Goes up before it makes anything, so the topmost missing folder is made first. The climb
    // ends at an existing folder, at an empty parent (a relative name of one part) or at "/",
    // which is its own parent.
    std::filesystem::path above = folder.parent_path();
    if (!above.empty() && above != folder && !makeFolders(above, error)) {
        return false;
    }
    // EEXIST is no failure here, because another process may have made the folder since the check
    // above. Something else of that name gives the same error, which the next check tells apart.
    if (::mkdir(folder.c_str(), PRIVATE_FOLDER) != 0 && errno != EEXIST) {
        if (error != nullptr) {
            *error = "cannot make " + folder.string() + ": " + std::strerror(errno);
        }
        return false;
    }
    if (!std::filesystem::is_directory(folder, code)) {
        if (error != nullptr) {
            *error = folder.string() + " is no folder";
        }
        return false;
    }
    return true;
}

void DataFolder::keepPrivate(const std::filesystem::path& path)
{
    // Opened without following a link, so that what is changed is what was looked at.
    int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        return;
    }
    struct stat info {};
    // Type, owner and mode are read from the open descriptor and changed through it, so renaming
    // the path meanwhile cannot redirect the change. The owner's bits stay: 0750 & ~0077 gives
    // 0700.
    if (::fstat(fd, &info) == 0 && (S_ISREG(info.st_mode) || S_ISDIR(info.st_mode)) && info.st_uid == ::geteuid() &&
        (info.st_mode & GROUP_AND_OTHERS) != 0) {
        ::fchmod(fd, info.st_mode & 07777 & ~GROUP_AND_OTHERS);
    }
    ::close(fd);
}

void DataFolder::keepPrivateInside(const std::filesystem::path& path)
{
    keepPrivate(path);
    const std::filesystem::path top = root().lexically_normal();
    std::filesystem::path folder = path.lexically_normal().parent_path();
    // With the root /d, the path /d/as/uinfo.json narrows the file and then /d/as, and stops at
    // /d. A path outside the root gets only its own file narrowed, because its relative form
    // begins with "..".
    while (!folder.empty() && folder != top && folder != folder.parent_path()) {
        std::filesystem::path relative = folder.lexically_relative(top);
        if (relative.empty() || *relative.begin() == "..") {
            return;
        }
        keepPrivate(folder);
        folder = folder.parent_path();
    }
}

bool DataFolder::prepare(const std::filesystem::path& folder, bool ownFolder, std::string* error,
                         const std::vector<std::string_view>& gameFiles)
{
    std::error_code code;
    // The link itself is looked at, so a dangling link counts as present: no folder is made for
    // it, and the is_directory() check below, which follows links, refuses it.
    if (!std::filesystem::exists(std::filesystem::symlink_status(folder, code))) {
        if (!makeFolders(folder, error)) {
            return false;
        }
        ownFolder = true;
    }
    if (!std::filesystem::is_directory(folder, code)) {
        if (error != nullptr) {
            *error = "cannot make the data folder " + folder.string();
        }
        return false;
    }
    if (!ownFolder) {
        for (const auto& entry : std::filesystem::directory_iterator(folder, code)) {
            if (!std::filesystem::is_regular_file(entry.symlink_status())) {
                continue;
            }
            const std::string name = entry.path().filename().string();
            const std::size_t store = name.find(STORE_EXTENSION);
            // The ending must close the name or be followed by a dot. "uinfo.json.bak" has it at 5
            // and a dot at 10, so it matches; "uinfo.jsonl" has an "l" there and does not, and a
            // bare ".json" fails on store > 0.
            const bool isStore =
                store != std::string::npos && store > 0 &&
                (store + STORE_EXTENSION.size() == name.size() || name[store + STORE_EXTENSION.size()] == '.');
            if (isStore || std::find(gameFiles.begin(), gameFiles.end(), name) != gameFiles.end()) {
                keepPrivate(entry.path());
            }
        }
        return true;
    }
    keepPrivate(folder);
    auto entries = std::filesystem::recursive_directory_iterator(
        folder, std::filesystem::directory_options::skip_permission_denied, code);
    // An error while walking ends the loop, and prepare() still returns true: narrowing is best
    // effort, while a usable folder is what the result reports.
    for (auto end = std::filesystem::recursive_directory_iterator(); !code && entries != end; entries.increment(code)) {
        keepPrivate(entries->path());
    }
    return true;
}

} // namespace pf
