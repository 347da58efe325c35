#pragma once

#include "platform/core/Diagnostics.h"

#include <string>
#include <string_view>
#include <vector>

namespace hd::test {

/// Collects what the platform logs while it lives, so that a test can check a line was written, or that a secret
/// never was.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& lines() const { return _lines; }
    /// True when some line holds the text.
    bool contains(std::string_view text) const;

private:
    std::vector<std::string> _lines;
};

} // namespace hd::test
