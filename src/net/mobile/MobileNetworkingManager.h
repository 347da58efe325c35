#pragma once

#include "net/mobile/SignType.h"
#include "utils/JsonRead.h"

#include "platform/core/Bind.h"
#include "platform/core/Object.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace pf {
class Event;
} // namespace pf

namespace hd {

class IGameService;

/// The device's identity as the networking services read it.
class MobileDevicePropertiesUtil {
public:
    MobileDevicePropertiesUtil() = delete;

    /// The setting that holds the app's salt text for the device's id service.
    static constexpr const char* SALT_SETTING = "device_id_salt";

    /// The lower-case hexadecimal MD5 of the device's id for the app's salt (without a salt or an id service, of the
    /// first interface's hardware address); "" when the device gives neither.
    static std::string getUDID();
    /// The hardware address of the first interface named "wifi" or "en0"; none when there is no such interface.
    static std::optional<std::string> getMac();
    static std::string getDeviceName();
    /// The device family for an operating-system description, by the first matching row of the name table.
    static std::string deviceNameFor(const std::string& osDescription);
    /// "1" on a tablet, "0" otherwise.
    static std::string getDeviceType();
    static std::string getDeviceOS();
    /// The open device id; "" without that service.
    static std::string getOUDID();
    static std::string model();
};

/// The phone's networking services, started once the title is up: server addresses, gold packs, locations and the
/// item catalogue from the embedded files, the connectivity probe, the remote configuration, the game services, the
/// rating prompt and the first-run report; then the last social network comes back, or the save goes to the mobile
/// backend. connectTo switches networks, playing offline included. All static; one thread.
class MobileNetworkingManager {
public:
    using Callback = std::function<void()>;
    /// A network's login: reports success with the parameter object of the switch, or failure.
    using LoginDone = std::function<void(bool ok, const Json& parameters)>;
    using Login = std::function<void(LoginDone done)>;

    /// What the manager asks of the screens, the device's push registration and the rating prompt, which come to
    /// exist apart from it. An empty link does nothing.
    struct Links {
        /// The game is refreshed for the new network (Main.updateGameState).
        static inline std::function<void()> updateGameState;
        /// The loading curtain prepares its content before a login.
        static inline std::function<void()> prepareLoadingCurtain;
        /// Closes an open login page without hiding the wait overlay.
        static inline std::function<void()> closeWebView;
        /// Push registration: whether the token was accepted, subscribing, and sending the kept token again.
        static inline std::function<bool()> pushInited;
        static inline std::function<void()> subscribePush;
        static inline std::function<void()> sendPushToken;
        /// Sets the rating prompt up; acts on its first call only.
        static inline std::function<void()> initRatingPrompt;
        static void reset();
    };

    /// The setting that replaces the remote configuration's address.
    static constexpr const char* CONFIG_URL_SETTING = "remote_config_url";
    /// The remote configuration's file on the static content host.
    static constexpr const char* CDN_JSONs_PATH = "/vantle_mm/server_mobile/assets_mobile/config_prod.json";
    static constexpr int FOLLOW_UP_FRAMES = 30;
    static constexpr int UNLOCK_FRAMES = 60;
    static constexpr const char* GS_SIGNED_IN = "GPG";
    static constexpr const char* GS_LOCAL = "LOC";

    static std::string udid;
    static std::string device_is_tablet;
    static std::string device_name;
    /// The game-services provider, made on the title on the first start-up; empty before.
    static pf::Ref<IGameService> gameService;
    static std::string gs_uid;
    static std::string gsName;
    static unsigned currLocSaveSign;
    static bool gotJSONsFromCDN;
    static bool connectionTypeChecked;

    static void init();
    static bool inited() { return _inited; }
    static void connectTo(const std::string& network, bool showLoader = true, bool blockTouch = true);
    static void checkMoneyBack();
    static void submitScore(int score);
    static void userClean();
    static bool hasSocNetCon();
    static std::string getSocNetCon();
    static void saveSocNetCon(const std::string& code);
    static unsigned getSaveSignType();
    static void saveSignType(unsigned level);
    static void initGS(Callback callback = {});
    static void saveGSuid(const std::string& id = {});
    static void saveGSname();
    static void tryToRestoreLastSession(bool online = true);
    static void goOffline();
    static void goOfflineWithSoc();
    static void deactivateGS();
    /// The address of the remote configuration file: the setting when given, else the file on the content host; ""
    /// without either.
    static std::string CDN_JSONs_URL();

    /// How each real network logs in; a network without a login cannot be reached and the switch ends on "no".
    static void setLogin(std::string_view code, Login login);

    /// Installs the device's identities into analytics' links and the game-services facts into the report's.
    static void installLinks();

    /// Back to before init; for tests.
    static void reset();

private:
    static void initAPIs(pf::BoundCall<void()> followUp = {});
    static void tryToGetURLs(Callback then);
    static void trackInitialStatistics();
    static void checkConnectionType();
    static void continueConnection(bool online);
    static void onNetworkSwitchDone(const std::string& code, const Json& parameters);
    static void onSocApiInited(const std::string& code);
    static void onUpgradeChecked(const std::string& code);
    static void netCheckedListener(pf::Event& event);
    static void onGameServicesDone();
    static void sendAppStartOnce();

    static inline bool _inited = false;
    static inline std::string _requested;
    static inline Callback _gsCallback;
    static inline bool _gsWaiting = false;
    static std::map<std::string, Login, std::less<>>& logins();
};

} // namespace hd
