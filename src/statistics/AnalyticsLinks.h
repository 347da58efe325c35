#pragma once

#include <functional>
#include <optional>
#include <string>

namespace hd {

/// What the analytics facade needs to know of the rest of the game: who the player is to the analytics service, which
/// network is active, the device's identities as the networking manager reads them, and the screen on show.
///
/// The services that know set these up as they come to exist. A link left empty answers as noted, which is what the
/// facade would see before that service has started.
struct AnalyticsLinks {
    // The network registry installs these.
    /// The analytics user id: the decimal CRC-32 of the given user id, or, given none, of the active network's user
    /// id, else of the user id kept in the local save; "" when there is none. Empty link: "" for everything.
    static std::function<std::string(const std::optional<std::string>& userId)> vxNetworkUserId;
    /// The active network's code ("no", "vkm", ...). Empty link: "no".
    static std::function<std::string()> activeNetwork;

    // The networking manager's device properties install these.
    /// The hashed device id (32 lower-case hexadecimal digits), "" when the device gives none. Empty link: "".
    static std::function<std::string()> deviceId;
    /// The hardware address of the device's first wireless interface, nothing when there is none. Empty link:
    /// nothing.
    static std::function<std::optional<std::string>()> hardwareAddress;
    /// The open device id, "" when the device has no such service. Empty link: "".
    static std::function<std::string()> openDeviceId;

    // The application installs these from the screen switcher and the runtime.
    /// The screen on show: 0 the title, 1 the map, 2 a level. Empty link: 0.
    static std::function<int()> currentScreen;

    /// The device's language code, such as "ru". Empty link: "".
    static std::function<std::string()> deviceLanguage;

    /// Puts every link back to its empty form; for a fresh start and tests.
    static void reset();

    // What the facade reads, each answering as noted above when its link is empty.
    static std::string userIdOf(const std::optional<std::string>& userId = std::nullopt);
    static std::string network();
    static std::string device();
    static std::optional<std::string> macAddress();
    static std::string openId();
    static int screen();
    static std::string language();
};

} // namespace hd
