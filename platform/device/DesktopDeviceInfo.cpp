/*
 * Reads the machine's facts once, in the constructor, and keeps them as strings for the getters.
 * Firmware files and os-release text are trimmed and unquoted by the helpers here, and orElse
 * fills whatever comes out empty from uname or a fixed word. A file that yields no text therefore
 * ends in a fallback, not an error.
 */
#include "platform/device/DesktopDeviceInfo.h"

#include "platform/storage/AtomicFile.h"

#include <map>
#include <sys/utsname.h>

namespace pf {

namespace {

std::string trimmed(std::string_view text)
{
    std::size_t start = text.find_first_not_of(" \t\r\n");
    if (start == std::string_view::npos) {
        return {};
    }
    std::size_t end = text.find_last_not_of(" \t\r\n");
    return std::string(text.substr(start, end - start + 1));
}

/// An os-release value: quoted or bare, with backslash escapes inside quotes.
std::string unquoted(std::string_view value)
{
    // The length test comes first so that a lone quote character is not taken for both the opening
    // and the closing one.
    if (value.size() < 2 || (value.front() != '"' && value.front() != '\'') || value.back() != value.front()) {
        return std::string(value);
    }
    std::string out;
    for (std::size_t i = 1; i + 1 < value.size(); ++i) {
        // A backslash takes the next character literally: "a\"b" gives a"b. One directly before
        // the closing quote has nothing to escape and stays in the text.
        if (value[i] == '\\' && i + 2 < value.size()) {
            ++i;
        }
        out += value[i];
    }
    return out;
}

std::map<std::string, std::string> readOsRelease(const std::filesystem::path& path)
{
    std::map<std::string, std::string> values;
    std::string text = AtomicFile::read(path).value_or("");
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        // On a last line without a newline, end is npos; the oversized count is cut to the rest of
        // the text by substr.
        std::string line = trimmed(std::string_view(text).substr(start, end - start));
        start = end == std::string::npos ? text.size() : end + 1;
        std::size_t equals = line.find('=');
        if (line.empty() || line.front() == '#' || equals == std::string::npos) {
            continue;
        }
        // Splits at the first equals sign, so the value may contain more of them. A repeated key
        // keeps its last value.
        values[line.substr(0, equals)] = unquoted(trimmed(std::string_view(line).substr(equals + 1)));
    }
    return values;
}

std::string firmwareValue(const std::filesystem::path& folder, const char* name)
{
    return trimmed(AtomicFile::read(folder / name).value_or(""));
}

std::string orElse(std::string value, std::string fallback)
{
    return value.empty() ? std::move(fallback) : std::move(value);
}

} // namespace

DesktopDeviceInfo::DesktopDeviceInfo() : DesktopDeviceInfo("/etc/os-release", "/sys/class/dmi/id") {}

DesktopDeviceInfo::DesktopDeviceInfo(const std::filesystem::path& osRelease,
                                     const std::filesystem::path& firmwareFolder)
{
    utsname system{};
    ::uname(&system);
    std::map<std::string, std::string> release = readOsRelease(osRelease);
    _maker = orElse(firmwareValue(firmwareFolder, "sys_vendor"), "unknown");
    _model = orElse(firmwareValue(firmwareFolder, "product_name"), system.machine);
    // Indexing a missing key gives an empty string, which makes orElse choose the uname field.
    _osName = orElse(release["NAME"], system.sysname);
    _osVersion = orElse(release["VERSION_ID"], system.release);
}

} // namespace pf
