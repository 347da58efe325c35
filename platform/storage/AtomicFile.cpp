#include "platform/storage/AtomicFile.h"

#include "platform/storage/DataFolder.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace pf::AtomicFile {

namespace {

std::string describe(std::string_view step, const std::filesystem::path& path, int code)
{
    return std::string(step) + " " + path.string() + ": " + std::strerror(code);
}

bool fail(std::string* error, std::string text)
{
    if (error != nullptr) {
        *error = std::move(text);
    }
    return false;
}

bool writeAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

/// Makes a finished rename survive a power cut as well as a crash.
void syncFolder(const std::filesystem::path& folder)
{
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

/// Stages the content about to be replaced for keeping: a hard link to the target under a temporary name beside the
/// previous copy, which still holds what it held. The name of what was staged; empty when nothing was.
std::filesystem::path stagePrevious(const std::filesystem::path& target, const std::filesystem::path& previous)
{
    if (previous.empty() || ::access(target.c_str(), F_OK) != 0) {
        return {};
    }
    std::filesystem::path staging = previous;
    staging += ".tmp";
    ::unlink(staging.c_str());
    if (::link(target.c_str(), staging.c_str()) == 0) {
        return staging;
    }
    // A folder without hard links: a copy, written the same careful way, and a file of its own.
    if (std::optional<std::string> old = read(target)) {
        WriteOptions plain;
        plain.mode = OWNER_ONLY;
        struct stat info {};
        if (::stat(target.c_str(), &info) == 0) {
            plain.mode = info.st_mode & 0777;
        }
        // Keeping the previous content is a courtesy, as the link above is: the write itself goes on without it.
        static_cast<void>(write(previous, *old, plain));
    }
    return {};
}

} // namespace

bool write(const std::filesystem::path& target, std::string_view bytes, const WriteOptions& options, std::string* error)
{
    std::filesystem::path folder = target.parent_path();
    if (!folder.empty()) {
        std::string folderError;
        if (!DataFolder::makeFolders(folder, &folderError)) {
            return fail(error, folderError);
        }
    }
    std::filesystem::path temporary = target;
    temporary += ".tmp";
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, options.mode);
    if (fd < 0) {
        return fail(error, describe("cannot create", temporary, errno));
    }
    bool ok = ::fchmod(fd, options.mode) == 0 && writeAll(fd, bytes) && ::fsync(fd) == 0;
    int writeError = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        writeError = errno;
    }
    if (!ok) {
        ::unlink(temporary.c_str());
        return fail(error, describe("cannot write", temporary, writeError));
    }
    // The previous copy takes the old content only once the target holds the new one: until then the target and its
    // previous copy are two files, so that a kill between the steps never leaves them one file, which a single damage
    // would then take both of.
    const std::filesystem::path staged = stagePrevious(target, options.previous);
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        int renameError = errno;
        ::unlink(temporary.c_str());
        if (!staged.empty()) {
            ::unlink(staged.c_str());
        }
        return fail(error, describe("cannot replace", target, renameError));
    }
    if (!staged.empty() && ::rename(staged.c_str(), options.previous.c_str()) != 0) {
        ::unlink(staged.c_str());
    }
    syncFolder(folder.empty() ? std::filesystem::path(".") : folder);
    return true;
}

ReadStatus readBounded(const std::filesystem::path& path, std::size_t maxBytes, std::string& content,
                       std::string* error)
{
    content.clear();
    // Without blocking, so that opening a pipe with no writer returns at once; a regular file reads as always.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        const int openError = errno;
        fail(error, describe("cannot open", path, openError));
        return openError == ENOENT ? ReadStatus::Missing : ReadStatus::Failed;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        const int statError = errno;
        ::close(fd);
        fail(error, describe("cannot read", path, statError));
        return ReadStatus::Failed;
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        fail(error, "cannot read " + path.string() + ": it is not a regular file");
        return ReadStatus::NotAFile;
    }
    auto tooLarge = [&] {
        ::close(fd);
        content.clear();
        fail(error, "cannot read " + path.string() + ": it is larger than " + std::to_string(maxBytes) + " bytes");
        return ReadStatus::TooLarge;
    };
    if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
        return tooLarge();
    }
    content.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[16384];
    while (true) {
        ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            int readError = errno;
            ::close(fd);
            content.clear();
            fail(error, describe("cannot read", path, readError));
            return ReadStatus::Failed;
        }
        if (got == 0) {
            break;
        }
        // A file that grows while it is read is held to the same limit.
        if (content.size() + static_cast<std::size_t>(got) > maxBytes) {
            return tooLarge();
        }
        content.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return ReadStatus::Read;
}

std::optional<std::string> read(const std::filesystem::path& path, std::string* error)
{
    std::string content;
    if (readBounded(path, std::numeric_limits<std::size_t>::max(), content, error) != ReadStatus::Read) {
        return std::nullopt;
    }
    return content;
}

} // namespace pf::AtomicFile
