/*
 * Gathers platform log lines in a list through a sink that captures this, so the destructor
 * installs an empty sink before the list goes.
 */
#include "tests/support/LogCapture.h"

namespace hd::test {

LogCapture::LogCapture()
{
    pf::setLogSink([this](pf::LogLevel, std::string_view text) { _lines.emplace_back(text); });
}

LogCapture::~LogCapture()
{
    pf::setLogSink({});
}

bool LogCapture::contains(std::string_view text) const
{
    for (const std::string& line : _lines) {
        if (line.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

} // namespace hd::test
