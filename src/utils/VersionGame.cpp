/*
 * Keeps the device's facts in one static state and derives the version token and the platform name
 * from them. setDeviceFacts() has to come before the first getVersion(), which works the token out
 * once and keeps it; getPlatform() reads the manufacturer anew on each call.
 */
#include "utils/VersionGame.h"

#include "utils/Log.h"

#include <algorithm>
#include <cctype>
#include <optional>

namespace hd {

namespace {

constexpr std::size_t PART_DIGITS = 3;

struct VersionState {
    std::string appVersion;
    std::string manufacturer;
    std::string appVersionString;
    std::optional<std::string> token;
};

VersionState& state()
{
    static VersionState current;
    return current;
}

std::string lowerCase(std::string_view text)
{
    std::string lower(text);
    // The character is taken as unsigned because std::tolower is undefined for negative values
    // other than EOF.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char character) { return static_cast<char>(std::tolower(character)); });
    return lower;
}

} // namespace

bool VersionGame::DEBUG = true;

std::string VersionGame::getVersion()
{
    VersionState& current = state();
    // A version set after this point changes neither the token nor appVersionString() until
    // reset() empties the state.
    if (!current.token) {
        current.appVersionString = current.appVersion;
        current.token = tokenOf(current.appVersionString);
    }
    Log::add("getVersion appVersion " + *current.token);
    return *current.token;
}

const std::string& VersionGame::appVersionString()
{
    return state().appVersionString;
}

std::string VersionGame::tokenOf(std::string_view versionNumber)
{
    std::string token;
    std::size_t start = 0;
    while (true) {
        const std::size_t dot = versionNumber.find('.', start);
        // After the last dot the count is npos, which substr takes as the rest of the text.
        std::string part(versionNumber.substr(start, dot == std::string_view::npos ? dot : dot - start));
        // A part of three or more characters stays whole, and an empty one becomes "000": "1..2"
        // gives "100000200".
        if (part.size() < PART_DIGITS) {
            part.append(PART_DIGITS - part.size(), '0');
        }
        token += part;
        if (dot == std::string_view::npos) {
            return token;
        }
        start = dot + 1;
    }
}

std::string VersionGame::getPlatform()
{
    return platformOf(state().manufacturer);
}

std::string VersionGame::platformOf(std::string_view manufacturer)
{
    const std::string lower = lowerCase(manufacturer);
    // Tested first, so a text containing both "ios" and "win" gives "ios".
    if (lower.find("ios") != std::string::npos) {
        return "ios";
    }
    if (lower.find("win") != std::string::npos) {
        return "win";
    }
    return "android";
}

void VersionGame::setDeviceFacts(std::string appVersion, std::string manufacturer)
{
    state().appVersion = std::move(appVersion);
    state().manufacturer = std::move(manufacturer);
}

void VersionGame::reset()
{
    state() = {};
    DEBUG = true;
}

} // namespace hd
