#pragma once

#include "utils/JsonRead.h"

#include "platform/core/EventDispatcher.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace hd {

/// The link to the game server, and the keeper of the player's local save.
///
/// Every game action the server must know about is one command, sent through one signed envelope (sendCommand) and
/// answered by a reply that parseResponse turns into state: the records, the local save, events on GLOBAL_DISPATCHER
/// and the dialogs it opens. The commands play cannot do without (the login, a level's start and end, its top list,
/// gold and boosters) are carried out on the local save when the device is offline, plays without a network, or loses
/// the exchange; their replies are built from the save and go through the same parser.
///
/// All state is class-wide; everything runs on the game's one thread.
class Connection {
public:
    using Callback = std::function<void()>;
    using ReplyCallback = std::function<void(const std::string& reply)>;

    /// The server link's event bus, there from the start of the run.
    static pf::EventDispatcher& GLOBAL_DISPATCHER();

    // Addresses, from the server-address file and then the remote configuration. Empty until the first read.
    static std::string SOCIAL_BACKEND_OK;
    static std::string SOCIAL_BACKEND_MM;
    static std::string SOCIAL_BACKEND_VK;
    static std::string MM_CONNECT_URL;
    static std::string OK_CONNECT_URL;
    static std::string REPORT_URL;
    static std::string MOBILE_BACKEND;
    static std::string PUSH_TOKEN_URL;
    static std::string POSTS_IMAGES_URL;
    static std::string OK_MOBILE_SHARE_URL;
    static std::string STORE_LINK;
    /// Support mail addresses by language code.
    static Json REPORT_EMAILS_LIST;

    /// The file of the remote configuration on the static content host.
    static constexpr std::string_view REMOTE_CONFIG_PATH = "vantle_mm/server_mobile/assets_mobile/config_prod.json";

    /// Reads the configuration from text, or from the embedded file when the text is empty, and fills every address.
    /// Text that is no JSON object or lacks "store_links", "soc" or "soc_connections" changes nothing.
    static void getUrlsFromJson(std::string_view text = {});
    /// The start-up read: the addresses, then the gold packs, the locations and the item catalogue.
    static void initFromJSONs();
    /// The remote configuration's address for a device time; "" without the setting "content_host".
    static std::string remoteConfigUrl(std::int64_t wallMilliseconds);
    /// The game-server address of the active network; "" for "no", "fbm" and until the configuration is read.
    static std::string gameServerUrl();

    // The envelope.
    static constexpr std::string_view MOB_PLATFORM = "android";
    /// Builds, signs, encodes and sends one command. The callback gets the decoded reply; the error callback runs
    /// when the exchange fails or its reply is of no use.
    static void sendCommand(const std::string& command, ReplyCallback callback, const Json& params,
                            Callback errorCallback = {});
    static void sendCommand(const std::string& command, ReplyCallback callback);
    /// The request object as it goes on the wire: compact JSON whose characters above U+00FF are \u escapes, so that
    /// one byte per character carries every text whole.
    static std::string requestText(const Json& request);
    /// The last value of the reply key "instance".
    static int instance_key;

    // The reply parser.
    /// Applies one reply text. Returns the reply object, or null when the text was "error", no JSON object, or the
    /// forced-update reply. notFromNet marks a reply the game built itself; it is applied the same way.
    static Json parseResponse(const std::string& response, bool notFromNet = false);
    /// Fresh records, then the save of the named store applied as a reply, then UPDATE_USER and UPDATE_USER_BOOSTERS.
    static void clearUserData(const std::string& storeSuffix);
    /// The last "new_game" value: the level's "id" and its friends' "top".
    static Json levelData;
    /// The pending completion of a gold purchase or a gift; runs on a reply with "buy_status" "ok".
    static Callback _callback;

    // The local save.
    /// The save of the store "as/" + suffix (the active network's when empty), lives refilled: the store's live
    /// content.
    static Json& load(const std::string& storeSuffix = {});
    /// Stamps "timestamp" on the object, copies its top-level keys into the store and writes the store.
    static void save(Json& object, const std::string& storeSuffix = {});
    static void save(Json&& object, const std::string& storeSuffix = {}) { save(object, storeSuffix); }
    static Json createNewSave();
    /// On a social network, marks the save so that the next command carries it.
    static void checkSocNetLost();
    /// The timed-amulet check on the device clock; applies the list as a reply.
    static void emulateBoostersTimersChecking();
    static bool isLaunchedFirstTime();
    static double getInstallationTime();
    /// Clears the tutorial and dialog stores and the settings and sends "reset".
    static void reset();
    static void resetSharedObj();

    // Commands.
    static void auth();
    static void startLevel(const Json& amulets, Callback callback);
    static void loadLevelTopResults(const std::string& levelId, Callback callback);
    static void endGame(int level, int score, int endCode, Callback onDone);
    static void sendSeeds(int amount, Callback callback);
    static void updateBooster(int boosterId, std::function<void(bool)> callback);
    static void getSocialMail();
    static void up();
    static void getUserBoosterData();
    static void wheel(const Json& params);
    static void packs(const Json& params);
    static void increase_friends_list_counter();
    static void accept_help_jammed_level(const Json& params, std::function<void(const Json&)> callback);
    static void viralActionProgress(const Json& params);
    static void viralActionPayOut();
    static void openGift(const std::string& giftId, Callback callback);
    static void accept_NY_Gift(const std::string& mailValue, Callback callback);
    static void acceptRequest(const Json& mail);
    static void openLocation();
    static void updateAmulet();
    static void updateNewYearAmulet();
    static void loadHardcoreLevelTopResults(const std::string& levelId, Callback callback);
    static void paymentHardcoreLevel(const std::string& levelId, Callback callback);
    static void quest(const Json& params);
    static void useViralHelp(int level, Callback callback);
    static void enable_tutorial(int flag);
    static void collectCoinFromFriend(const std::string& friendId, Callback callback);
    static void resetMemcache();
    static void openAllLevels();
    static void openAllLevels3Star();

    /// A "new_game" was sent and no "end_game" since.
    static bool startLevelBeenCalled;

    // Offline emulation.
    /// The purchase on the local save. shownPrice is the price the player was shown (negative: the catalogue's);
    /// it is tested against the gold less the charges still under way.
    static void emulateBuy(const std::string& itemId, Callback callback = {}, bool getForFree = false, int amount = 0,
                           bool fake = false, int shownPrice = -1);
    /// Gives one unit of a booster back on the device.
    static void add1Booster(const std::string& itemId);
    /// Gold of emulated purchases whose charge has not been applied yet.
    static int pendingCharges();

    /// Installs the server clock and the commands into the records' links.
    static void installRecordLinks();

    /// Forgets every pending callback, the envelope's and the parser's state, the addresses and the open exchanges;
    /// for tests.
    static void resetForTests();

private:
    friend struct ConnectionDetail;
};

} // namespace hd
