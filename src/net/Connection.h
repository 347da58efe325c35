#pragma once

#include "utils/JsonRead.h"

#include "platform/core/Object.h"

#include "platform/core/EventDispatcher.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace hd {

class Booster;
struct HelpStatus;
struct LevelAnswer;
struct PaymentOrder;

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
    /// Text that is no JSON object or lacks "store_links", "soc" or "soc_connections" changes nothing; then the result
    /// is false.
    static bool getUrlsFromJson(std::string_view text = {});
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
    static LevelAnswer levelData;
    /// Whether a level answer says the level cannot start: the text "no_life", the one such answer there is.
    static bool hasError(const Json& levelAnswer);
    /// Show the boss's start dialog, or the level's, for levelData.
    static void showBossLevelInfo();
    static void showNormalLevelInfo();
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

    // The mobile backend, which keeps a copy of the local save per device and account.
    static constexpr std::string_view MOBILE_METHOD_SAVE = "save";
    static constexpr std::string_view MOBILE_METHOD_CHECK_UPGRADE = "check_upgrade";
    static constexpr std::string_view MOBILE_METHOD_RESET = "reset";
    static constexpr std::string_view MOBILE_METHOD_MONEY_BACK = "money_back";
    /// The time limit of one exchange with the mobile backend.
    static constexpr int MOBILE_TIME_LIMIT_MS = 5000;
    /// Posts the whole save of the named store (the active network's when empty) with the method. force sets
    /// "rewrite" and leaves the backend's answer unread (but for "money_back"); social, when given, goes as "social".
    /// The callback runs once when the exchange ends, answered or not, so that whoever waits on it goes on.
    static void sendSaveToMobServer(bool force = false, const std::string& social = {},
                                    std::string_view method = MOBILE_METHOD_SAVE, Callback callback = {},
                                    const std::string& storeSuffix = {});
    /// Credits the gold of the last refund answer; the refund popup's accept button.
    static void onUseBtnCallback();
    /// Gold announced by the last refund answer, waiting for the player's acceptance.
    static int refundMoneyAmount;
    /// The backend exchanges under way.
    static std::size_t mobileExchanges();

    // Commands.
    /// Commands of the game server's protocol that the game never sends: gold packs are sold through the store, and
    /// the map has no hardcore levels to start or end.
    static constexpr std::array<std::string_view, 3> UNSENT_COMMANDS = {"seed_pack", "new_hardcore_game",
                                                                        "end_hardcore_game"};
    static void auth();
    /// Starts a level with the amulets of these ids, which go as one list in the order given.
    static void startLevel(const std::vector<std::string>& amuletIds, Callback callback);
    /// The same with no amulets.
    static void startLevel(Callback callback);
    static void loadLevelTopResults(const std::string& levelId, Callback callback);
    static void endGame(int level, int score, int endCode, Callback onDone);
    static void sendSeeds(int amount, Callback callback);
    static void updateBooster(int boosterId, std::function<void(bool)> callback);
    static void getSocialMail();
    static void up();
    static void getUserBoosterData();
    /// The wheel of fortune's action: "roll", "update" or "buy".
    static void wheel(std::string_view action);
    /// An offer pack bought: "add_moves", "pack_40" or "pack_50".
    static void packs(std::string_view action);
    /// A level's offer counters, as the JSON text that the level's entry keeps.
    static void packs(int level, const std::string& record);
    static void increase_friends_list_counter();
    using HelpCallback = std::function<void(const HelpStatus&)>;
    /// The help on a friend's stuck level: "help" names the friend, "status" and "clear" none. The callback
    /// hears the reply's status.
    static void accept_help_jammed_level(std::string_view action, HelpCallback callback = {});
    static void accept_help_jammed_level(std::string_view action, const std::string& userId, HelpCallback callback);
    /// The viral action's "va_status".
    static void viralActionProgress(int status);
    static void viralActionPayOut();
    /// onFail runs instead of the callback when the exchange fails.
    static void openGift(const std::string& giftId, Callback callback, Callback onFail = {});
    static void accept_NY_Gift(const std::string& mailValue, Callback callback, Callback onFail = {});
    /// Accepts the request of a mail record, given as its JSON text: its sender, request and value go back as sent.
    static void acceptRequest(const std::string& mailSource);
    static void openLocation();
    static void updateAmulet();
    static void updateNewYearAmulet();
    static void loadHardcoreLevelTopResults(const std::string& levelId, Callback callback);
    static void paymentHardcoreLevel(const std::string& levelId, Callback callback);
    static void quest(int questId);
    static void useViralHelp(int level, Callback callback);
    static void enable_tutorial(int flag);
    static void collectCoinFromFriend(const std::string& friendId, Callback callback);
    static void resetMemcache();
    static void openAllLevels();
    static void openAllLevels3Star();

    /// A "new_game" was sent and no "end_game" since.
    static bool startLevelBeenCalled;

    // Purchases for gold and store orders.
    /// Why a purchase for gold did not go through; each releases whoever waits on it.
    enum class PurchaseFailure { NotEnoughGold, Refused, Failed };
    using FailCallback = std::function<void(PurchaseFailure)>;
    /// The price a purchase for gold charges: the first-buy offer's while it runs, else the discount's or the
    /// regular price; inside a level, the in-level price.
    static int purchasePrice(const Booster& item, bool inLevel = false);
    static void buyBoosterForSeeds(const pf::Ref<Booster>& item, Callback callback = {}, FailCallback onFail = {});
    static void buyLevelBooster(const pf::Ref<Booster>& item, Callback callback = {}, FailCallback onFail = {});
    /// A gift for the friends; the callback runs on the reply's "buy_status" "ok".
    static void sendGiftToFriend(const std::string& giftId, int price, const std::vector<std::string>& ids,
                                 Callback callback = {});
    /// Only hides the wait overlay.
    static void getSeedPack();
    /// Orders the gold pack through the active network's order box.
    static void buyCoinsPack(const std::string& packId, Callback callback = {});
    /// A gold-pack order completed: credits the ordered pack on the device where the device must, runs the order's
    /// completion, and on a social network asks the server for its credit.
    static void onOrderSeedsComplete(const PaymentOrder& order, bool creditHere = false);
    static void buyWheelRoll(int price, Callback callback = {});
    static void buyVip(int price);
    /// The completion of the store order in flight, a gold pack or a wheel spin.
    static Callback _bspCallback;
    /// The gold pack last ordered; never cleared.
    static std::string _currPackid;
    static constexpr std::string_view GOLD_PACK_PREFIX = "coins_pack_";
    static constexpr int UP_REFRESH_FRAMES[3] = {30, 60, 120};

    // Friend requests.
    static constexpr int FRIEND_REQUEST_UNLOCK = 1;
    static constexpr int FRIEND_REQUEST_ASK = 2;
    static constexpr int FRIEND_REQUEST_SEND = 3;
    static constexpr int FRIEND_BONUS_FOR_LIFE = 4;
    static constexpr int FRIEND_REQUEST_LIFE = 5;
    static constexpr int FRIEND_REQUEST_SEND_LIFE = 6;
    static constexpr int FRIEND_HELP_JAMMED = 7;
    static constexpr int FRIEND_SEND_LIFE_THANKS = 8;
    static constexpr int FRIEND_REQUEST_DAILY = 1001;
    static constexpr int FRIEND_REQUEST_INVITE = 1003;
    static constexpr int FRIEND_REQUEST_SEND_GIFT = 1010;
    using SentCallback = std::function<void(const std::vector<std::string>& sent)>;
    /// The language key of a request's text; "" for the requests that have none.
    static std::string requestTextKey(int requestId, int value);
    /// Sends one request to the friends through the network and, once it reports them sent, records it on the game
    /// server and locks the friends for it. Returns the ids the network took. A request without a text goes to no
    /// network: it is recorded and locked at once.
    static std::vector<std::string> sendRequestsToFriends(const std::vector<std::string>& ids, int requestId, int value,
                                                          SentCallback onOk = {}, Callback onFail = {},
                                                          Callback onCancel = {});
    static std::vector<std::string> friendRequest(const std::string& id, int requestId, int value,
                                                  SentCallback onOk = {}, Callback onFail = {}, Callback onCancel = {});
    /// A life or gold to one friend, recorded and locked at once.
    static void friendRequestSendSeeds(const std::string& id, int requestId, int value);
    static void friendRequestDailyBonus(const std::string& id, int requestId, int value);
    static void askLives(const std::vector<std::string>& ids);
    static void sendBoosterToFriends(const std::vector<std::string>& ids, int boosterId);
    static void sendBoostersCountToFriend(const std::string& id, int value, int count);
    static void sendBonusForLife(const std::string& uid, const std::string& toUserId, int value, int count);
    static void askForHelp(const std::vector<std::string>& ids);
    static void inviteFriends(const std::vector<std::string>& ids);
    static void sendMessageToFriends(const std::vector<std::string>& ids, const std::string& message);

    // Offline emulation.
    /// The purchase on the local save. shownPrice is the price the player was shown (negative: the catalogue's);
    /// it is tested against the gold less the charges still under way.
    /// onShort runs when the gold does not reach, after the gold bank has opened.
    static void emulateBuy(const std::string& itemId, Callback callback = {}, bool getForFree = false, int amount = 0,
                           bool fake = false, int shownPrice = -1, Callback onShort = {});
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
