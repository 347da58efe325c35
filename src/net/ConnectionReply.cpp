/*
 * Applies a server reply, or a save dressed as one, to the local save and to the running game. A
 * reply that parses to an object is merged into the save, then its keys are handed to handlers in
 * two passes, so that player data, lists and time are in place before quests, offers and level
 * starts act on them. One-shot callbacks left by earlier requests run along the way or after the
 * passes. A level start leaves its answer in shared level data, which the delayed dialog reads.
 * Switching users clears the game's state and replays the stored save along the same path.
 */
#include "net/Connection.h"
#include "net/HelpStatus.h"
#include "net/LevelAnswer.h"

#include "Res.h"
#include "data/Actions.h"
#include "data/AmuletData.h"
#include "data/FriendsLock.h"
#include "data/LocationList.h"
#include "data/User.h"
#include "data/UserBoosters.h"
#include "data/UserMail.h"
#include "data/UserVirality.h"
#include "data/Userlevels.h"
#include "data/WheelOfFortuneManager.h"
#include "net/ConnectionDetail.h"
#include "net/ConnectionLinks.h"
#include "net/NetworkEvent.h"
#include "net/socialapi/ZelSocApi.h"
#include "utils/Log.h"
#include "utils/TimeoutUtil.h"
#include "utils/Timestamp.h"
#include "utils/VersionGame.h"

#include "platform/core/Timer.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cmath>
#include <optional>
#include <unordered_map>

namespace hd {

using namespace JsonRead;

namespace {

constexpr std::string_view FORCED_UPDATE = "invalid_game_version";
constexpr std::string_view NO_LIFE = "no_life";
constexpr std::string_view BOSS_TYPE = "boss";
constexpr int TITLE_SCREEN = 0;
constexpr int LEVEL_DIALOG_FRAMES = 3;
constexpr double CURTAIN_DELAY_MS = 500;

/// User fields that a reply copies into the save when set; life and coins also when 0, since a spent last life or
/// gold must stay spent offline.
constexpr std::array<const char*, 5> NUMBER_FIELDS = {"level", "life", "max_life", "my_time", "coins"};
constexpr std::array<const char*, 2> OTHER_FIELDS = {"seeds", "level_played"};
// These lists replace the saved ones whole; entries are not merged one by one.
constexpr std::array<const char*, 3> REPLACED_ENTRIES = {"levels", "user_boosters", "friends_level"};

// Accepts a finite number or a text that is one from end to end: "12" passes, while "12a", "" and
// "1e999", which overflows to infinity, do not. Booleans and null fail as well.
bool isNumber(const Json& value)
{
    if (value.is_number()) {
        return std::isfinite(value.get<double>());
    }
    if (!value.is_string()) {
        return false;
    }
    const std::string& text = value.get_ref<const std::string&>();
    char* end = nullptr;
    double number = std::strtod(text.c_str(), &end);
    return !text.empty() && end && *end == '\0' && std::isfinite(number);
}

bool copiedEvenWhenZero(std::string_view field)
{
    return field == "life" || field == "coins";
}

/// The open level and the lives limit are never below 1.
bool mustBePositive(std::string_view field)
{
    return field == "level" || field == "max_life";
}

/// Merges the reply's player and lists into the local save. Values of a shape that cannot be a number are left out,
/// so that no reply can spoil the save's figures.
void mergeIntoSave(const Json& reply)
{
    // This refers to the loaded save itself, not a copy, so the edits below land in it directly;
    // the save at the end writes them out.
    Json& local = Connection::load();
    if (const Json* user = find(reply, "user"); user && user->is_object()) {
        Json& saved = local["user"];
        for (const char* field : NUMBER_FIELDS) {
            const Json* value = find(*user, field);
            // Coins of 0 are copied, but a "my_time" of 0 is left out and the saved one stays. A
            // level of -3 counts as set, so it takes the last test to keep it out.
            if (!value || !isNumber(*value) || (!copiedEvenWhenZero(field) && !truthy(*value)) ||
                (mustBePositive(field) && toInt(*value) <= 0)) {
                continue;
            }
            saved[field] = *value;
        }
        for (const char* field : OTHER_FIELDS) {
            if (const Json* value = find(*user, field); value && truthy(*value)) {
                saved[field] = *value;
            }
        }
    }
    for (const char* entry : REPLACED_ENTRIES) {
        const Json* value = find(reply, entry);
        if (!value || !truthy(*value)) {
            continue;
        }
        if (value->is_array()) {
            local[entry] = *value;
        } else if (value->is_object()) {
            // A list may also come as an object of its entries; the save keeps it as a list.
            Json list = Json::array();
            // {"a": x, "b": y} is saved as [x, y]: the keys are lost, so an entry has to carry its
            // own identity.
            for (const auto& [key, item] : value->items()) {
                list.push_back(item);
            }
            local[entry] = list;
        }
    }
    Connection::save(local);
}

// Empties the slot before the call, not after it. The callback may then put a new one in the same
// slot, or cause another reply to be parsed, without being run twice or having its successor
// wiped.
void runOnce(Connection::Callback& slot)
{
    Connection::Callback call = std::move(slot);
    slot = {};
    if (call) {
        call();
    }
}

// Turns a missing "top" and a "top" of false alike into null, so that what reads it has one form
// of "no list" to handle.
Json topOf(const Json& value)
{
    const Json* top = find(value, "top");
    if (!top || (top->is_boolean() && !top->get<bool>())) {
        return nullptr;
    }
    return *top;
}

void setTop(const Json& value)
{
    if (ConnectionLinks::setTopScoresForLevel && value.is_object()) {
        ConnectionLinks::setTopScoresForLevel(intAt(value, "id"), topOf(value));
    }
}

void friendsData(const std::string& key, const Json& value)
{
    if (ConnectionLinks::friendsData) {
        ConnectionLinks::friendsData(key, value);
    }
}

/// The shipped record of a level; an empty object where the game has no levels data to look in, and none where
/// the data holds no such level.
std::optional<Json> levelRecord(int level)
{
    const std::optional<std::string>& text = Res::levels();
    if (!text) {
        return Json::object();
    }
    Json levels = parse(*text);
    const Json* record = find(levels, std::to_string(level));
    return record ? std::optional<Json>(*record) : std::nullopt;
}

void showLevelDialog(bool boss)
{
    if (ConnectionLinks::showLevelDialog) {
        ConnectionLinks::showLevelDialog(boss, Connection::levelData);
    }
}

bool noLife(const Json& value)
{
    return value.is_string() && value.get<std::string>() == NO_LIFE;
}

/// A "new_game" answer opens the start dialog of the level, or the boss's.
void openLevelInfo(const Json& value)
{
    ConnectionLinks::call(ConnectionLinks::hideWaitOverlay);
    bool onTitle = ConnectionLinks::currentScreen && ConnectionLinks::currentScreen() == TITLE_SCREEN;
    // A "no_life" answer, an answer that comes in on the title screen and one that is no object
    // all open nothing.
    if (Connection::hasError(value) || onTitle || !value.is_object()) {
        return;
    }
    // An id that names no level of the game would open the dialog, and then the board, of a level without moves
    // or goals that never ends: such an answer starts nothing, and the map takes taps again.
    const int id = intAt(value, "id");
    // An id of 0 or less, which includes a missing one, is refused without parsing the levels
    // data.
    const std::optional<Json> record = id > 0 ? levelRecord(id) : std::nullopt;
    if (!record) {
        Log::w("new_game: no level", dump(value));
        return;
    }
    // Works on a copy, since the reply stays constant here and goes back to the caller of
    // parseResponse unchanged.
    Json data = value;
    data["top"] = topOf(value);
    setTop(data);
    Connection::levelData = LevelAnswer::parse(data);
    // The type comes from the shipped record, not from the server's answer. Without levels data
    // the record is an empty object, so the level opens with the normal dialog.
    bool boss = textAt(*record, "type") == BOSS_TYPE;
    if (ConnectionLinks::prepareLevelDialog) {
        ConnectionLinks::prepareLevelDialog(boss);
    }
    // The dialog is created at once but shown some frames later, by a function that takes no
    // arguments. It reads Connection::levelData at that moment, so the data must be set before
    // this and still be the same level's when the delay ends.
    TimeoutUtil::timeout(LEVEL_DIALOG_FRAMES, boss ? &Connection::showBossLevelInfo : &Connection::showNormalLevelInfo);
}

// Stores the level data as a normal start does, but opens no start dialog and makes no check
// against the shipped levels; it only lifts the loading curtain after a delay.
void openHardcoreLevel(const Json& value)
{
    if (noLife(value) || !value.is_object()) {
        return;
    }
    Json data = value;
    data["top"] = topOf(value);
    setTop(data);
    Connection::levelData = LevelAnswer::parse(data);
    pf::Timer::after(CURTAIN_DELAY_MS, [] { ConnectionLinks::call(ConnectionLinks::hideLoadingCurtain); });
}

// The reply maps user ids to flags, so {"17": 1} marks the player whose network id is "17".
// Without a network id nobody is looked up and the answer is false.
bool moderatorFlag(const Json& value)
{
    std::string me = ZelSocApi::network_user_id();
    const Json* entry = me.empty() ? nullptr : find(value, me);
    return entry && truthy(*entry);
}

using KeyHandler = void (*)(const Json& value);

/// Keys the server sends that the game has no use for; they are taken and dropped.
void ignored(const Json&) {}

// Handlers that put the reply's state in place. The table is built once, at first use, and its
// keys may be string views because they point at literals, which last as long as the program.
const std::unordered_map<std::string_view, KeyHandler>& firstPass()
{
    static const std::unordered_map<std::string_view, KeyHandler> table = {
        {"instance", [](const Json& v) { Connection::instance_key = toInt(v); }},
        {"error",
         [](const Json& v) {
             if (ConnectionLinks::showErrorOverlay) {
                 ConnectionLinks::showErrorOverlay(v);
             }
         }},
        {"lock_time", [](const Json& v) { LocationList::getInstance().setOpenLocationTimer(toNumber(v)); }},
        {"var1",
         [](const Json& v) {
             if (ConnectionLinks::setCosts) {
                 // The two costs arrive under separate keys, so each handler passes -1 in the
                 // place of the cost it does not carry.
                 ConnectionLinks::setCosts(toInt(v), -1);
             }
         }},
        {"var2",
         [](const Json& v) {
             if (ConnectionLinks::setCosts) {
                 ConnectionLinks::setCosts(-1, toInt(v));
             }
         }},
        {"mail_out", [](const Json& v) { UserMail::setOutMail(v); }},
        {"mail_in", [](const Json& v) { UserMail::setInMail(v); }},
        {"unl", [](const Json& v) { LocationList::getInstance().setUnLocksConfig(v); }},
        {"user_boosters",
         [](const Json& v) {
             // The list is set before the event goes out, so that a listener that turns to
             // UserBoosters does not find the old one.
             UserBoosters::setList(v);
             ConnectionDetail::sendUpdateUserBoosters(v);
         }},
        {"user", [](const Json& v) { ConnectionDetail::sendUpdateUser(v); }},
        {"friends_jammed", [](const Json& v) { friendsData("friends_jammed", v); }},
        {"help_jammed_level", [](const Json& v) { User::player().haveHelpOnJammedLevel = toText(v); }},
        {"jammed_status",
         [](const Json& v) {
             // This callback is not taken out of its slot, unlike those given to runOnce, so it
             // can answer more than one reply.
             if (ConnectionDetail::onJammedCallback) {
                 ConnectionDetail::onJammedCallback(HelpStatus::parse(v));
             }
         }},
        {"friends_list_actions",
         [](const Json& v) {
             User::player().friends_list_actions = toInt(v);
             if (toInt(v) >= User::FRIENDS_LIST_ACTIONS_LIMIT) {
                 ConnectionLinks::call(ConnectionLinks::blockHelpToFriend);
             }
         }},
        {"friends_level", [](const Json& v) { friendsData("friends_level", v); }},
        {"three_days_lost", [](const Json& v) { friendsData("three_days_lost", v); }},
        {"vip_friends", [](const Json& v) { friendsData("vip_friends", v); }},
        {"timestamp", [](const Json& v) { Timestamp::setTime(toUInt(v)); }},
        {"levels", [](const Json& v) { Userlevels::setLevels(v); }},
        {"v_help",
         [](const Json& v) {
             UserVirality::setData(v);
             // The virality data is set first, because the waiting callback is there to act on it;
             // it runs for one reply and is then gone.
             runOnce(ConnectionDetail::useViralHelpCall);
         }},
        {"moderators",
         [](const Json& v) {
             if (moderatorFlag(v)) {
                 // A reply can only turn this on: an absent or false flag leaves the present value
                 // as it is.
                 VersionGame::DEBUG = true;
             }
         }},
        {"friends_lock", [](const Json& v) { FriendsLock::instance().setList(v); }},
        {"curr_top", [](const Json& v) { setTop(v); }},
        {"next_top", [](const Json& v) { setTop(v); }},
        {"collected_friends",
         [](const Json& v) {
             // The order matters: the data is handed over, then listeners are told, then the
             // waiting callback runs once.
             friendsData("collected_friends", v);
             Connection::GLOBAL_DISPATCHER().dispatchEventWith(std::string(NetworkEvent::FRIEND_COLLECTED));
             runOnce(ConnectionDetail::collectCoinCallback);
         }},
        {"bank_coins", ignored},
        {"location", ignored},
        {"v_action", ignored},
    };
    return table;
}

// Handlers that act on what the first pass has set, such as the level starts and the time left to
// a new life. A handler that needs another key's result from the same reply belongs here, with
// that key in the first table.
const std::unordered_map<std::string_view, KeyHandler>& secondPass()
{
    static const std::unordered_map<std::string_view, KeyHandler> table = {
        {"quest",
         [](const Json&) { Connection::GLOBAL_DISPATCHER().dispatchEventWith(std::string(NetworkEvent::QUEST)); }},
        {"wheel_prizes", [](const Json& v) { WheelOfFortuneManager::instance().setData(v); }},
        {"pack_data",
         [](const Json& v) {
             if (ConnectionLinks::setPackData) {
                 ConnectionLinks::setPackData(v);
             }
         }},
        {"open_loc", [](const Json&) { ConnectionLinks::call(ConnectionLinks::setRoadBlockDelayShow); }},
        {"stock", [](const Json& v) { Actions::setActions(v); }},
        {"friends_unlocks", [](const Json& v) { LocationList::getInstance().initFriendsUnlock(v); }},
        {"my_time", [](const Json& v) { User::player().setTimeLeftForNewLife(toInt(v)); }},
        {"new_year_amulet_time", [](const Json& v) { AmuletData::setNewYearAmuletTime(toInt(v)); }},
        {"interview",
         [](const Json& v) {
             if (ConnectionLinks::setCompetition) {
                 Log::add("need_CompetitionDialog ", dump(v));
                 ConnectionLinks::setCompetition(
                     {intAt(v, "flag"), intAt(v, "level"), textAt(v, "group_link"), intAt(v, "time")});
             }
         }},
        {"daily", [](const Json&) { ConnectionLinks::call(ConnectionLinks::setWheelDelayShow); }},
        {"new_game", [](const Json& v) { openLevelInfo(v); }},
        {"new_hardcore_game", [](const Json& v) { openHardcoreLevel(v); }},
        {"gifts", ignored},
        {"ny_gifts", ignored},
        {"news", ignored},
        {"hardcore_user", ignored},
        {"boosters", ignored},
    };
    return table;
}

void runPass(const Json& reply, const std::unordered_map<std::string_view, KeyHandler>& table)
{
    // The order within a pass is that of the reply's items, not that of the table, so handlers in
    // one table must not count on each other. A key found in neither table is passed over, with
    // the same effect as one listed as ignored.
    for (const auto& [key, value] : reply.items()) {
        auto found = table.find(key);
        if (found != table.end()) {
            found->second(value);
        }
    }
}

} // namespace

// Carries the level from the answer that starts it to the dialog shown some frames later; a
// further level start overwrites it.
LevelAnswer Connection::levelData;

bool Connection::hasError(const Json& levelAnswer)
{
    return noLife(levelAnswer);
}

void Connection::showBossLevelInfo()
{
    showLevelDialog(true);
}

void Connection::showNormalLevelInfo()
{
    showLevelDialog(false);
}
// The completion of a purchase; parseResponse runs it once, on a reply whose "buy_status" is "ok".
Connection::Callback Connection::_callback;

void ConnectionDetail::sendUpdateUser(const Json& user)
{
    Connection::GLOBAL_DISPATCHER().dispatchEventWith(std::string(NetworkEvent::UPDATE_USER), false, user);
}

void ConnectionDetail::sendUpdateUserBoosters(const Json& list)
{
    Connection::GLOBAL_DISPATCHER().dispatchEventWith(std::string(NetworkEvent::UPDATE_USER_BOOSTERS), false, list);
}

void ConnectionDetail::applyReply(const std::string& reply)
{
    Connection::parseResponse(reply);
}

// Turns built data into text and has it parsed again, so that a local save passes the same checks,
// merge and handlers as a server reply.
void ConnectionDetail::applyBuilt(const Json& reply)
{
    Connection::parseResponse(dump(reply), true);
}

// Returns the parsed reply, or null when it is the bare word "error", does not parse, is no object
// or demands an update. In those cases it returns before the merge, so the save stays untouched
// and waiting callbacks keep waiting. A reply from the net and one built on the device are treated
// alike.
Json Connection::parseResponse(const std::string& response, bool /*notFromNet*/)
{
    if (response == "error") {
        return nullptr;
    }
    std::string error;
    Json reply = parse(response, &error);
    if (!error.empty()) {
        Log::add("parseResponse:: JSON.parse error", error);
        return nullptr;
    }
    if (!reply.is_object()) {
        return nullptr;
    }
    // Only this one error stops the reply. Any other "error" value goes on to the first pass,
    // which shows the overlay, and the remaining keys are applied as well.
    if (const Json* failure = find(reply, "error"); failure && failure->is_string() && *failure == FORCED_UPDATE) {
        ConnectionLinks::call(ConnectionLinks::showForcedUpdate);
        return nullptr;
    }
    // The save is merged before the handlers run, so a callback or listener that loads it already
    // finds the new figures.
    mergeIntoSave(reply);
    runPass(reply, firstPass());
    runPass(reply, secondPass());
    if (const Json* status = find(reply, "buy_status"); status && status->is_string() && *status == "ok") {
        // Runs after both passes, so that the purchase completes with the reply's gold and
        // boosters in place.
        runOnce(_callback);
    }
    ConnectionDetail::updateBoostersTimers();
    ConnectionDetail::saveBoostersTimers();
    runOnce(ConnectionDetail::openNYGiftCall);
    LocationList::getInstance().checkStartOpenLocationTimer();
    return reply;
}

// Empties the player, boosters and levels held in memory and then replays the given store's save.
// The clearing has to come first, since the replay touches only the keys that the save contains
// and would leave the former user's values standing in the others.
void Connection::clearUserData(const std::string& storeSuffix)
{
    User::resetPlayer();
    UserBoosters::clear();
    Userlevels::list.clear();
    Json stored = load(storeSuffix);
    parseResponse(dump(stored), true);
    // Both events are sent even when the store has no such entry, then with null. The replay
    // cannot do that, because its handlers run only for keys that are present.
    ConnectionDetail::sendUpdateUser(stored.contains("user") ? stored["user"] : Json());
    ConnectionDetail::sendUpdateUserBoosters(stored.contains("user_boosters") ? stored["user_boosters"] : Json());
}

} // namespace hd
