#pragma once

#include "platform/http/FormEncoding.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace hd {

/// The client of the studio's own statistics server. The game calls its tracking operations at moments of play, and
/// the first frame hands it the social app's id and the user id, but its send step does nothing: no statistics
/// request leaves the device and every tracking call returns without an effect outside this class.
///
/// It still knows the protocol: a request's variables ("app_key", "user_" and the operation's arguments under the
/// names of its type), their signature with the app's secret, and the queue that would carry them (StatLoader).
/// The apps, their keys and secrets and the two server addresses are the deployment's settings; none is built in,
/// and the secret is never written anywhere.
class ZelStatistics {
public:
    // Event types.
    static constexpr std::string_view LAUNCH = "launch";
    static constexpr std::string_view SESSION = "session";
    static constexpr std::string_view PAYMENT = "payment";
    static constexpr std::string_view USE_BOOSTER = "usebooster";
    static constexpr std::string_view AD_COMPANIES = "ad-companies";
    static constexpr std::string_view REQUEST = "request";
    static constexpr std::string_view POST = "post";
    static constexpr std::string_view CPU = "cpu";
    static constexpr std::string_view MISSION = "mission";
    static constexpr std::string_view CUSTOM = "custom";

    // Mission events.
    static constexpr std::string_view MISSION_STARTED = "started";
    static constexpr std::string_view MISSION_WON = "won";
    static constexpr std::string_view MISSION_FAILED = "failed";
    static constexpr std::string_view MISSION_ABORTED = "aborted";

    // Custom events.
    static constexpr std::string_view OPEN_UN_LOCKER = "open_un_locker";
    static constexpr std::string_view ASK_UNLOCK_LOCATION = "ask_unlock_location";
    static constexpr std::string_view INVITE_UNLOCK_LOCATION = "invite_unlock_location";
    static constexpr std::string_view FIRST_LOAD = "first_load";
    static constexpr std::string_view PRE_PRELOADER_INIT = "pre_preloader_init";
    static constexpr std::string_view PRE_PRELOADER_DISPOSE = "pre_preloader_dispose";
    static constexpr std::string_view PRE_PRELOADER_INIT_LAUNCHER = "pre_preloader_init_launcher";
    static constexpr std::string_view START = "start";
    static constexpr std::string_view MODULES = "modules";
    static constexpr std::string_view THREE_D = "3d";
    static constexpr std::string_view SOC = "soc";
    static constexpr std::string_view AUTH = "auth";
    static constexpr std::string_view TUTOR = "tutor";
    static constexpr std::string_view CUSTOM_LEVEL_WIN_BOAST = "level_win_boast";
    static constexpr std::string_view LEVEL_RECORD_BOAST = "level_record_boast";
    static constexpr std::string_view DETAILED_TRACK = "detailed_track";

    // Advertising events.
    static constexpr std::string_view AD_INSTALL = "install";
    static constexpr std::string_view AD_CLICK = "click";

    static constexpr std::string_view TEST_SERVER_SETTING = "studio_stats.test_url";
    static constexpr std::string_view PRODUCTION_SERVER_SETTING = "studio_stats.production_url";
    /// An app's settings are "studio_stats.NETWORK.SERVER." followed by "app_id", "app_key" and "app_secret", for
    /// the networks "vk", "ok" and "mm" and the servers "test" and "production".
    static constexpr std::string_view APP_SETTING_PREFIX = "studio_stats.";
    static constexpr double SESSION_INTERVAL_MS = 60000;
    static constexpr std::size_t SIGNATURE_LENGTH = 10;

    /// An argument of a request; nothing and negative numbers are left out.
    using Value = std::variant<std::monostate, std::string, std::int64_t, bool>;

    /// One app of the configuration.
    struct App {
        std::string appId;
        std::string appKey;
        std::string appSecret;
        std::string serverUrl;
    };

    ZelStatistics() = delete;

    /// Chooses the app by its id; an id the configuration lacks leaves the client without key and secret, on the
    /// test server.
    static void init(const std::string& appId, const std::string& userId);

    static void trackPayment(std::int64_t price, std::int64_t amount, std::int64_t level, bool real,
                             std::int64_t item = -1);
    static void trackUseBooster(std::int64_t booster, std::int64_t level);
    static void trackRequest(const std::string& from, const std::string& to);
    static void trackMission(std::string_view eventType, std::int64_t mission, std::int64_t complete = -1);
    static void trackCustom(std::string_view type, std::int64_t sort, const std::string& add = "");
    static void trackPost(const std::string& type);
    static void trackCpu(const std::string& gender, std::int64_t age, std::int64_t friends,
                         const std::string& countryCode, std::int64_t level, const std::string& abGroup);
    static void trackLaunch(const std::string& gender, std::int64_t age, std::int64_t friends,
                            const std::string& whoInvited, const std::string& countryCode, const std::string& abGroup);
    static void trackAdCompanies(const std::string& ref, const std::string& type);
    /// Would send a "session" event every minute.
    static void startSessionTracking();
    /// True once init() has run.
    static bool initialized();

    /// The variables of a request of the type, for the app and user chosen at init(), signed when the app's secret is
    /// known. A custom event with the sort -1 takes the run's next running number instead.
    static pf::HttpFields buildRequest(std::string_view type, const std::vector<Value>& arguments);
    /// The first SIGNATURE_LENGTH hexadecimal digits of the MD5 of the variables' values, ordered by their
    /// "name=value" texts, joined, with the secret after them.
    static std::string signature(const pf::HttpFields& variables, const std::string& secret);
    /// The variable names of a type's arguments, by position.
    static const std::vector<std::string_view>& variablesOf(std::string_view type);

    /// The apps of the deployment's settings; those without an app id are left out.
    static std::vector<App> configuration();

    static const std::optional<std::string>& appKey();
    static bool hasAppSecret();
    static const std::string& serverUrl();
    static const std::string& userId();

    /// Forgets the app, the user and the running number; for tests.
    static void resetForTests();

private:
    /// The end of every tracking operation: statistics are not sent.
    static void send(std::string_view type, const std::vector<Value>& arguments);
};

} // namespace hd
