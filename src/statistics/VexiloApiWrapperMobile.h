#pragma once

#include "statistics/vexilo/VexiloApi.h"

#include "platform/core/Object.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace pf {
class Timer;
}

namespace hd {

class CustomEventsController;

/// The game's one entry to analytics. It owns the collector's client and turns the game's calls into its messages:
/// named events, performance samples, the player's profile (after a page request when the analytics user id changes),
/// the app-start report with the device's identifiers, and error reports.
///
/// Nothing waits for analytics: every call returns at once and no outcome reaches the game or the player. With no API
/// key set only the app-start report goes out, and only to a configured address.
class VexiloApiWrapperMobile {
    struct Key {
        explicit Key() = default;
    };

public:
    static constexpr std::string_view API_KEY_SETTING = "analytics.api_key";
    static constexpr std::string_view APP_NAME = "tollimer";
    static constexpr std::string_view GAME_LOCALE = "RU";
    /// The runtime's own version text, sent with every performance sample.
    static constexpr std::string_view RUNTIME_VERSION = "desktop 1";
    static constexpr std::string_view INSTALL_STORE = "as/uinfo";
    static constexpr std::string_view INSTALL_AT_KEY = "install_at";
    static constexpr std::string_view ERROR_ATTACHMENT_KEY = "at";
    static constexpr std::string_view ERROR_ATTACHMENT_NAME = "crash.log";
    static constexpr std::string_view ERROR_ATTACHMENT_TYPE = "text/plain";
    static constexpr double PAGE_REQUEST_INTERVAL_MS = 60000;

    explicit VexiloApiWrapperMobile(Key);
    ~VexiloApiWrapperMobile();
    VexiloApiWrapperMobile(const VexiloApiWrapperMobile&) = delete;
    VexiloApiWrapperMobile& operator=(const VexiloApiWrapperMobile&) = delete;

    /// The API key, 32 lower-case hexadecimal digits from the deployment's settings; empty turns off every message but
    /// the app-start report.
    static std::string DEV_API_KEY();
    /// The device id that the application stores at start; nothing is sent from it here.
    static std::string udid;
    /// Set by the networking manager once it has sent the app-start report with a user id, which goes once a run.
    static bool vxAppStartStatSent;

    /// The facade, made on first use with its client, its custom events and a first reading of the device's facts.
    static VexiloApiWrapperMobile& instance();

    /// One event. The name's pieces between "/" give the subtypes, the last piece the event's name; the value goes
    /// unless it is 0, and the player's level always.
    void trackEvent(std::string_view name, std::int64_t value = 1);
    /// One performance sample, with the build, the screen and the player.
    void trackPrf(std::string_view name, double value);
    /// The player's profile, after announcing the user id. gender: "1" female, "" unknown, anything else male.
    void trackUserInformation(const std::string& userId, double birthYear, const std::string& gender,
                              std::int64_t friendCount);
    /// Announces the analytics user id: a new one sends a page request for it. Does nothing without an API key.
    void setUserId(const std::string& userId);
    const std::optional<std::string>& userId() const { return _userId; }
    /// The app-start report with the device's identifiers; its record becomes params().
    void trackAppStart(bool install, const std::string& userId, VexiloApi::SuccessCallback onComplete = {});
    /// One error report of a kind (such as "server_response") and a name; an attachment goes as "crash.log".
    void trackError(std::string_view kind, std::string_view name,
                    const std::optional<std::string>& attachment = std::nullopt);
    /// With an API key: announces the user id, then sends the install message for it.
    void trackApplicationAdded(const std::string& userId);

    /// The client, for the messages that callers build themselves.
    VexiloApi& api() { return *_api; }
    /// The last app-start record, nothing before the first report.
    const std::optional<VexiloApi::Params>& params() const { return _params; }
    /// One member of the last app-start record; "" when it has none.
    std::string param(std::string_view key) const;
    CustomEventsController& customEventsController() { return *_customEvents; }

    /// Writes a collector's reply to the log, for one debugging the collector by hand.
    static void VexiloLog(const std::string& reply);

    /// Forgets the instance and the class-wide state; for tests.
    static void resetForTests();

private:
    VexiloApi::Params appStartRecord(bool install, const std::string& userId) const;
    std::string osText() const;

    std::unique_ptr<VexiloApi> _api;
    std::unique_ptr<CustomEventsController> _customEvents;
    pf::Ref<pf::Timer> _pageRequestTimer;
    std::string _deviceModel;
    std::string _deviceOsName;
    std::string _deviceOsVersion;
    std::optional<VexiloApi::Params> _params;
    std::optional<std::string> _userId;
};

} // namespace hd
