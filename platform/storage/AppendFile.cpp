/*
 * Appends text to one file through a descriptor held for the object's lifetime. If the name is
 * refused or the open fails, the descriptor stays negative and write() returns false.
 */
#include "platform/storage/AppendFile.h"

#include "platform/storage/DataFolder.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace pf {

namespace {

constexpr unsigned FILE_MODE = 0600;

} // namespace

AppendFile::AppendFile(std::string_view name)
{
    std::optional<std::filesystem::path> path = DataFolder::resolve(name);
    if (!path) {
        return;
    }
    DataFolder::makeFolders(path->parent_path());
    // O_APPEND puts each write at the file's current end.
    _fd = ::open(path->c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, FILE_MODE);
    if (_fd >= 0) {
        DataFolder::keepPrivateInside(*path);
    }
}

AppendFile::~AppendFile()
{
    if (_fd >= 0) {
        ::close(_fd);
    }
}

bool AppendFile::write(std::string_view text)
{
    if (_fd < 0) {
        return false;
    }
    while (!text.empty()) {
        ssize_t written = ::write(_fd, text.data(), text.size());
        if (written < 0) {
            // Interrupted before any byte was written, so the same text is tried again.
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        // A write may take only part: 4 of 10 bytes leaves 6 for the next round.
        text.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

} // namespace pf
