#pragma once

#include <string_view>

namespace pf {

/// A file of the data folder held open for appending, such as the log of the run. Each write reaches the file before
/// it returns; a failed write is reported and changes nothing else.
class AppendFile {
public:
    /// Opens, or makes, the file of that name in the data folder; a refused name leaves it closed.
    explicit AppendFile(std::string_view name);
    ~AppendFile();
    AppendFile(const AppendFile&) = delete;
    AppendFile& operator=(const AppendFile&) = delete;

    bool isOpen() const { return _fd >= 0; }
    [[nodiscard]] bool write(std::string_view text);

private:
    int _fd = -1;
};

} // namespace pf
