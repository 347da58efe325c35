#pragma once

#include <string>
#include <string_view>

namespace hd {

/// The build's flags and the app's version as the server link and analytics send it.
///
/// The version token is each dot-separated part of the app's version number right-padded with zeros to three digits,
/// all joined: 1.2.3 gives "100200300", 2.10.5 "200100500". It is worked out on first use and kept.
class VersionGame {
public:
    /// Every game-server command answered by the local emulation, and the offline start-up.
    static constexpr bool OFFLINE = false;
    /// The game-server traffic is Base64 in both directions.
    static constexpr bool SECURE = true;
    /// Emulated purchases that take no gold.
    static constexpr bool IMMORTAL = false;
    /// The debug keys and the log layer; a server reply may switch it on, nothing switches it off.
    static bool DEBUG;

    /// The version token; logs "getVersion appVersion " and the token on every call.
    static std::string getVersion();
    /// The version number as the app's descriptor gives it; empty until the first getVersion().
    static const std::string& appVersionString();
    static std::string tokenOf(std::string_view versionNumber);

    /// "ios" when the device maker's text contains "ios" in any case, else "win" when it contains "win", else
    /// "android".
    static std::string getPlatform();
    static std::string platformOf(std::string_view manufacturer);

    /// The facts of the device that the runtime reports: the app's version number and the device maker's text. The
    /// application hands them over at start, before anything asks for the version.
    static void setDeviceFacts(std::string appVersion, std::string manufacturer);

    static void reset();
};

} // namespace hd
