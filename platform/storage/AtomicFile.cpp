#include "platform/storage/AtomicFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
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

/// Keeps the content about to be replaced: a hard link under a temporary name, renamed over the previous copy.
void keepPrevious(const std::filesystem::path& target, const std::filesystem::path& previous)
{
    if (previous.empty() || ::access(target.c_str(), F_OK) != 0) {
        return;
    }
    std::filesystem::path staging = previous;
    staging += ".tmp";
    ::unlink(staging.c_str());
    if (::link(target.c_str(), staging.c_str()) == 0) {
        if (::rename(staging.c_str(), previous.c_str()) != 0) {
            ::unlink(staging.c_str());
        }
        return;
    }
    // A folder without hard links: a copy, written the same careful way.
    if (std::optional<std::string> old = read(target)) {
        WriteOptions plain;
        plain.mode = SHARED_READ;
        struct stat info {};
        if (::stat(target.c_str(), &info) == 0) {
            plain.mode = info.st_mode & 0777;
        }
        write(previous, *old, plain);
    }
}

} // namespace

bool write(const std::filesystem::path& target, std::string_view bytes, const WriteOptions& options, std::string* error)
{
    std::error_code code;
    std::filesystem::path folder = target.parent_path();
    if (!folder.empty()) {
        std::filesystem::create_directories(folder, code);
        if (code) {
            return fail(error, "cannot make " + folder.string() + ": " + code.message());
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
    keepPrevious(target, options.previous);
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        int renameError = errno;
        ::unlink(temporary.c_str());
        return fail(error, describe("cannot replace", target, renameError));
    }
    syncFolder(folder.empty() ? std::filesystem::path(".") : folder);
    return true;
}

std::optional<std::string> read(const std::filesystem::path& path, std::string* error)
{
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        fail(error, describe("cannot open", path, errno));
        return std::nullopt;
    }
    std::string content;
    char buffer[16384];
    while (true) {
        ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            int readError = errno;
            ::close(fd);
            fail(error, describe("cannot read", path, readError));
            return std::nullopt;
        }
        if (got == 0) {
            break;
        }
        content.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return content;
}

} // namespace pf::AtomicFile
