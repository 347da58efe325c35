/*
 * Plays the server's part on the device when a command cannot be sent, and carries out purchases
 * and booster spending. Most functions follow one path: load the save, change it, store it, then
 * hand a reply built from it to applyBuilt, so that the game is updated in the same way as by a
 * server. Completions come after that. pendingCharges links emulateBuy with sendSeeds: it holds
 * the gold of purchases whose charge is not yet settled.
 */
#include "net/Connection.h"

#include "data/ShopListItems.h"
#include "data/User.h"
#include "data/UserBoosters.h"
#include "data/Userlevels.h"
#include "net/ConnectionDetail.h"
#include "net/ConnectionLinks.h"
#include "net/NetworkEvent.h"
#include "net/socialapi/ZelSocApi.h"
#include "utils/Log.h"
#include "utils/Timestamp.h"
#include "utils/VersionGame.h"

#include "platform/core/Clock.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace hd {

using namespace JsonRead;

namespace {

constexpr int RAISED_LIFE_LIMIT = 8;
// Also stands in for max_life wherever the save has none.
constexpr int LIFE_LIMIT = 5;

// Anything but an object is replaced by an empty one, so callers can write fields at once. Take
// the reference afresh after adding keys to the save, which may move it.
Json& userOf(Json& save)
{
    Json& user = save["user"];
    if (!user.is_object()) {
        user = Json::object();
    }
    return user;
}

// A missing or malformed list becomes an empty array, so callers can loop over it or append.
Json& boostersOf(Json& save)
{
    Json& boosters = save["user_boosters"];
    if (!boosters.is_array()) {
        boosters = Json::array();
    }
    return boosters;
}

std::int64_t deviceSeconds()
{
    return pf::Clock::instance().wallMilliseconds() / 1000;
}

/// Adds n to every entry of the id, or appends one entry with n; extra fields go to every entry touched.
void addToEntries(Json& save, const std::string& id, int n, const Json& extra = Json::object())
{
    Json& boosters = boostersOf(save);
    bool found = false;
    for (Json& entry : boosters) {
        if (!entry.is_object() || !sameId(textAt(entry, "booster_id"), id)) {
            continue;
        }
        found = true;
        // Entries with the same id are all raised: counts 1 and 2 with n = 3 become 4 and 5.
        entry["count"] = intAt(entry, "count") + n;
        for (const auto& [key, value] : extra.items()) {
            entry[key] = value;
        }
    }
    if (found) {
        return;
    }
    long long number = 0;
    // An id that reads as a number is stored as one, otherwise as text. An n of 0 still creates
    // the entry, which emulateBuy uses for a fake purchase.
    Json entry = {{"user_id", ZelSocApi::network_user_id()},
                  {"booster_id", idNumber(id, number) ? Json(number) : Json(id)},
                  {"count", n}};
    for (const auto& [key, value] : extra.items()) {
        entry[key] = value;
    }
    boosters.push_back(entry);
}

// An absent key becomes null in the built reply.
Json copyOrNull(const Json& save, const char* key)
{
    const Json* value = find(save, key);
    return value ? *value : Json();
}

} // namespace

void ConnectionDetail::emulateAuth()
{
    Log::add("auth:: EMULATE");
    ConnectionLinks::call(ConnectionLinks::useEmptyProfile);
    // A copy, so that the reply does not change if applying it writes to the save.
    Json whole = Connection::load();
    applyBuilt(whole);
    // The same event as after a server login, so listeners need not tell the two apart.
    Connection::GLOBAL_DISPATCHER().dispatchEventWith(std::string(NetworkEvent::AUTH_OK));
}

void ConnectionDetail::emulateStartLevel(const std::vector<std::string>& amuletIds,
                                         const Connection::Callback& callback)
{
    Log::add("startLevel:: emulateServer::");
    Connection::checkSocNetLost();
    Connection::emulateBoostersTimersChecking();
    Json& local = Connection::load();
    Json& user = userOf(local);
    // Must come before the life is taken: only leaving full lives starts the refill clock. With 5
    // of 5 the clock starts now and 4 remain; with 3 of 5 the running clock is kept.
    if (intAt(user, "life") == intAt(user, "max_life", LIFE_LIMIT)) {
        user["life_time"] = Timestamp::time();
        user["my_time"] = User::DEFAULT_LIFE_REFILL_TIME;
    }
    // A reply may have taken the lives since the level was chosen: the start leaves none, never fewer.
    user["life"] = std::max(intAt(user, "life") - 1, 0);
    for (Json& entry : boostersOf(local)) {
        // Used-up entries are skipped, so a count never drops below 0 here.
        if (!entry.is_object() || intAt(entry, "count") <= 0) {
            continue;
        }
        std::string id = textAt(entry, "booster_id");
        if (std::find(amuletIds.begin(), amuletIds.end(), id) != amuletIds.end()) {
            entry["count"] = intAt(entry, "count") - 1;
        }
    }
    // The entries above may have moved the user object; read it afresh.
    const Json& after = local["user"];
    // Carries only what the start changed for the game; life_time stays in the save.
    Json reply = {{"user", {{"life", copyOrNull(after, "life")}, {"my_time", copyOrNull(after, "my_time")}}},
                  {"user_boosters", local["user_boosters"]}};
    Connection::save(local);
    applyBuilt(reply);
    if (callback) {
        callback();
    }
}

void ConnectionDetail::emulateLevelTop(const std::string& levelId, const Connection::Callback& callback)
{
    Connection::checkSocNetLost();
    long long id = 0;
    Json level = idNumber(levelId, id) ? Json(id) : Json(levelId);
    // The level gets an empty list of results, since no friends' scores can be had offline.
    applyBuilt(Json{{"new_game", {{"id", level}, {"top", Json::array()}}}});
    if (callback) {
        callback();
    }
}

void ConnectionDetail::emulateEndGame(int level, int endCode)
{
    Log::add("endGame:: emulateServer::");
    Connection::checkSocNetLost();
    Json& local = Connection::load();
    Json& user = userOf(local);
    // A lost level changes no field, but the save is still stored and the reply applied.
    if (endCode == 0) {
        // With the amulet a win can lift the lives to 8, otherwise to 5: a player with 5 lives
        // stays at 5 or goes to 6.
        int cap = UserBoosters::hasAmulet("101") ? RAISED_LIFE_LIMIT : LIFE_LIMIT;
        // Lives below 0 from a broken reply are none: the won life is the first.
        user["life"] = std::min(std::max(intAt(user, "life"), 0) + 1, cap);
        // Only winning the newest open level opens the next: at level 12, winning 12 gives 13 and
        // replaying 7 changes nothing. If endGame has already stored 13, the numbers differ and
        // the level is not raised twice.
        if (intAt(user, "level") == level && !lastLevelReached) {
            user["level"] = intAt(user, "level") + 1;
        }
        // Lives are full again, so no refill time is left to wait for.
        if (intAt(user, "life") == intAt(user, "max_life", LIFE_LIMIT)) {
            user["my_time"] = 0;
        }
        Json levels = Userlevels::toJson();
        local["levels"] = levels;
    }
    const Json& after = local["user"];
    Json reply = {{"user", {{"life", copyOrNull(after, "life")}, {"level", copyOrNull(after, "level")}}}};
    Connection::save(local);
    applyBuilt(reply);
}

void ConnectionDetail::emulateAddCoins(int amount, const Connection::Callback& callback)
{
    Log::add("emulateServer::");
    Connection::checkSocNetLost();
    Json& local = Connection::load();
    Json& user = userOf(local);
    // Missing or zero gold counts as 0, so the amount itself is the result. 50 with 20 gives 70;
    // 50 with -80 gives 0.
    const Json* coins = find(user, "coins");
    // A charge whose price a reply's lower gold has outrun meanwhile takes what is left: gold never goes below 0.
    user["coins"] = std::max(0, coins && toInt(*coins) != 0 ? toInt(*coins) + amount : amount);
    Json reply = {{"user", user}};
    Connection::save(local);
    applyBuilt(reply);
    if (callback) {
        callback();
    }
}

void ConnectionDetail::spendBooster(int boosterId)
{
    Json& local = Connection::load();
    std::string id = std::to_string(boosterId);
    for (Json& entry : boostersOf(local)) {
        // Only entries with units left are lowered, so spending a booster that has run out changes
        // nothing.
        if (entry.is_object() && sameId(textAt(entry, "booster_id"), id) && intAt(entry, "count") > 0) {
            entry["count"] = intAt(entry, "count") - 1;
        }
    }
    Connection::save(local);
    applyBuilt(Json{{"user_boosters", local["user_boosters"]}});
}

int Connection::pendingCharges()
{
    return ConnectionDetail::pendingCharges;
}

// Grants the goods in the save at once and settles the price afterwards through sendSeeds. The
// callback of a paid purchase waits for that charge; onShort runs when the gold is not enough.
void Connection::emulateBuy(const std::string& itemId, Callback callback, bool getForFree, int amount, bool fake,
                            int shownPrice, Callback onShort)
{
    Log::add("emulateBuy::", itemId, getForFree, amount, fake);
    checkSocNetLost();
    Json& local = load();
    pf::Ref<Booster> item = ShopListItems::getInstance().getBoosterById(itemId);
    if (!item) {
        Log::w("emulateBuy:: no such item", itemId);
        ConnectionLinks::call(ConnectionLinks::hideWaitOverlay);
        return;
    }
    // The later choice wins: the normal price, then the level price for a fake purchase or else
    // the first-purchase price, then the price shown to the player. Normal 100, first 60 and shown
    // 80 charge 80; a shown price of 0 counts, a negative one means none.
    int price = item->getPrice();
    if (fake) {
        price = item->getLevelPrice();
    } else if (item->useFirst() && item->firstBuy) {
        price = item->firstBuy->price;
    }
    if (shownPrice >= 0) {
        price = shownPrice;
    }
    int n = amount != 0 ? amount : item->getCount();
    // Charges of earlier purchases may still wait for their probe: they count as spent.
    bool canPay = User::player().coins() - ConnectionDetail::pendingCharges >= price;
    // With 100 gold, 60 pending and a price of 50, only 40 is free and the purchase is refused. A
    // free item passes regardless.
    if (!canPay && !getForFree) {
        Log::add("emulateBuy:: not enough gold for", itemId);
        ConnectionLinks::call(ConnectionLinks::showGoldBank);
        ConnectionLinks::call(ConnectionLinks::sendSaveToMobServer);
        ConnectionLinks::call(ConnectionLinks::hideWaitOverlay);
        if (onShort) {
            onShort();
        }
        return;
    }
    int id = toInt(Json(itemId));
    Json& user = userOf(local);
    if (id == ShopListItems::LIFE) {
        // Refills to the player's own maximum rather than adding a single life.
        user["life"] = user.contains("max_life") ? user["max_life"] : Json(LIFE_LIMIT);
    } else if (id == ShopListItems::LOCATION) {
        user["level"] = intAt(user, "level") + 1;
        local["levels"] = Userlevels::toJson();
    } else if (ShopListItems::isBoosterIsAmuletWithTime(id)) {
        int duration = ShopListItems::getInstance().getBoosterTimeById(itemId);
        // The purchase time and duration are written to each entry of the amulet, so buying it
        // again restarts its time.
        addToEntries(local, itemId, n,
                     Json{{"buyTime", deviceSeconds()}, {"days", duration}, {"expiresDefault", duration}});
    } else if (id != ShopListItems::FIVE_MOVES && id != ShopListItems::ADD_TIME) {
        // FIVE_MOVES and ADD_TIME do not get here: they leave no entry in the save. A fake
        // purchase adds 0, which makes sure the entry exists without giving a unit.
        addToEntries(local, itemId, fake ? 0 : n);
        if (id == ShopListItems::AMULET_OF_LIFE) {
            // Looked up again, because adding an entry may have moved the user object.
            userOf(local)["max_life"] = RAISED_LIFE_LIMIT;
            userOf(local)["life"] = RAISED_LIFE_LIMIT;
        }
    }
    // Stored before the charge, whose emulation loads the save and lowers the gold in it.
    save(local);
    if (!getForFree && !VersionGame::IMMORTAL) {
        // Raised before sending, because the charge may complete inside the call and lower it
        // again.
        ConnectionDetail::pendingCharges += price;
        sendSeeds(-price, [price, callback] {
            ConnectionDetail::pendingCharges = std::max(0, ConnectionDetail::pendingCharges - price);
            if (callback) {
                callback();
            }
        });
    }
    // Loaded again, so that gold already taken by an emulated charge is in the reply.
    Json& after = load();
    ConnectionDetail::applyBuilt(
        Json{{"user", copyOrNull(after, "user")}, {"user_boosters", copyOrNull(after, "user_boosters")}});
    // A free purchase has no charge to wait for, so its completion runs here.
    if (getForFree && callback) {
        callback();
    }
    ConnectionLinks::call(ConnectionLinks::sendSaveToMobServer);
    ConnectionLinks::call(ConnectionLinks::hideWaitOverlay);
}

// Gives one unit with no price and no network check.
void Connection::add1Booster(const std::string& itemId)
{
    Json& local = load();
    addToEntries(local, itemId, 1);
    save(local);
    ConnectionDetail::applyBuilt(
        Json{{"user", copyOrNull(local, "user")}, {"user_boosters", copyOrNull(local, "user_boosters")}});
    ConnectionLinks::call(ConnectionLinks::sendSaveToMobServer);
}

} // namespace hd
