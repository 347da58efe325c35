#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace pf {

/// Whole-file reads and writes that a crash cannot tear. A write goes to a temporary file beside the target, is synced
/// and then renamed over the target, so a reader finds the old content or the new one, never a mixture. The previous
/// content can be kept as a second file (the store's ".bak"); it is replaced by a hard link, again in one rename, once
/// the target holds the new content, so that the two are never one file.
namespace AtomicFile {

constexpr unsigned OWNER_ONLY = 0600;

struct WriteOptions {
    /// Permission bits of the written file, whatever the umask says: by default the user's alone.
    unsigned mode = OWNER_ONLY;
    /// Where the content that is being replaced goes; empty keeps nothing.
    std::filesystem::path previous;
};

/// Writes bytes to target, making its folder (the user's alone, 0700) when needed. False, with error set, when any step
/// failed; the target is then as it was before.
[[nodiscard]] bool write(const std::filesystem::path& target, std::string_view bytes, const WriteOptions& options,
                         std::string* error = nullptr);

/// How a bounded read ended.
enum class ReadStatus {
    Read,
    /// There is no such file.
    Missing,
    /// It is a folder, a pipe or a device rather than a file; it was not read.
    NotAFile,
    /// It holds more than the limit; it was not read.
    TooLarge,
    /// It could not be opened or read.
    Failed,
};

/// The whole file into content when it is a regular file of at most maxBytes. A pipe or a device is never opened for
/// reading, so a read cannot hang on one; error, when given, says what went wrong.
[[nodiscard]] ReadStatus readBounded(const std::filesystem::path& path, std::size_t maxBytes, std::string& content,
                                     std::string* error = nullptr);

/// The whole regular file, or nothing when it cannot be read.
[[nodiscard]] std::optional<std::string> read(const std::filesystem::path& path, std::string* error = nullptr);

} // namespace AtomicFile

} // namespace pf
