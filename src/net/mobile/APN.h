#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pf {
class Event;
}

namespace hd {

/// Push registration: registers the device with its push service and hands the token, with who the player is, to
/// the game server's push-token page, so that the server can reach the player. The networking manager decides when.
/// The sender id is the deployment's setting "push.sender_id". The token is never written to the log. All static.
class APN {
public:
    APN() = delete;

    static constexpr std::string_view SENDER_ID_SETTING = "push.sender_id";
    static constexpr std::string_view TOKEN_SETTING = "pushtoken";
    /// The push sender id under which the app registers: the setting SENDER_ID_SETTING.
    static std::string GOOGLE_PID();

    /// The last token sent was accepted.
    static bool isInited;
    /// The last token the push service gave.
    static std::string token;

    /// Registers for push notifications unless a token was accepted already; onDone runs once, before the first send.
    static void subscribe(std::function<void()> onDone = {});
    /// Sends the given token, or the kept one, with the player's fields.
    static void sendPushToken(const std::string& pushToken = {});

    /// The query fields of a send, in order: token, udid, tz, snname, uid, l, device, then name, sex and birthday
    /// where they apply.
    static std::vector<std::pair<std::string, std::string>> fields(const std::string& pushToken);
    /// "tz": UTC minus local time in whole hours, halves going up (Moscow gives "-3").
    static std::string timeZoneField(int utcOffsetMinutes);

    /// Makes the networking manager's push links lead here.
    static void install();
    /// Back to a fresh run; for tests.
    static void reset();

private:
    static void onPushToken(pf::Event& event);
    static void onPermissionRefused(pf::Event& event);
    static void onComingFromNotification(pf::Event& event);

    static inline std::function<void()> _onDone;
};

} // namespace hd
