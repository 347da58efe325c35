#include "net/Connection.h"

#include "Res.h"
#include "data/AmuletClock.h"
#include "data/LivesRefill.h"
#include "data/RecordLinks.h"
#include "data/User.h"
#include "data/UserBoosters.h"
#include "net/ConnectionDetail.h"
#include "net/socialapi/ZelSocApi.h"
#include "utils/Log.h"
#include "utils/SharedManager.h"
#include "utils/Timestamp.h"

#include "platform/core/Clock.h"
#include "platform/storage/NamedStore.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <optional>

namespace hd {

using namespace JsonRead;

namespace {

constexpr const char* STORE_PREFIX = "as/";
constexpr const char* DEVICE_STORE = "as/uinfo";
constexpr const char* TIMERS = "boosters_timers";
constexpr std::uint32_t SECONDS_PER_HOUR = 3600;
constexpr int DEFAULT_LIVES = 5;
constexpr std::array<int, 12> NEW_SAVE_ITEMS = {1, 2, 3, 4, 5, 101, 102, 103, 104, 105, 106, 107};
/// The list a save without one gets: ids 1 to 10 with these counts.
constexpr std::array<int, 10> FILLED_COUNTS = {0, 1, 3, 1, 3, 3, 1, 3, 1, 1};
constexpr std::array<const char*, 4> RESET_STORES = {"Helper", "wheelOfFortune", "ActionDialog", "CompetitionDialog"};

/// Saves whose store cannot be opened (a name that would lead out of the data folder) live in memory.
Json& memoryStore(const std::string& name)
{
    static std::map<std::string, Json> stores;
    Json& content = stores[name];
    if (!content.is_object()) {
        content = Json::object();
    }
    return content;
}

Json& contentOf(const std::string& name, pf::Ref<pf::NamedStore>& store)
{
    store = pf::NamedStore::open(name);
    return store ? store->content() : memoryStore(name);
}

Json boosterEntry(int id, int count)
{
    return Json{{"user_id", ZelSocApi::network_user_id()}, {"booster_id", id}, {"count", count}};
}

std::int64_t deviceSeconds()
{
    return pf::Clock::instance().wallMilliseconds() / 1000;
}

/// A figure of the player as the save may hold it: a number, or the decimal text the server sends.
std::optional<double> figureOf(const Json& value)
{
    double number = 0;
    if (value.is_number()) {
        number = value.get<double>();
    } else if (long long whole = 0; value.is_string() && idNumber(value.get<std::string>(), whole)) {
        number = static_cast<double>(whole);
    } else {
        return std::nullopt;
    }
    if (!std::isfinite(number)) {
        return std::nullopt;
    }
    return std::trunc(number);
}

/// The bounds within which a figure of a saved player is believable.
struct FigureBounds {
    const char* key;
    double low;
    double high;
    /// What a figure that is no number becomes.
    int fallback;
};

constexpr double MOST_COUNTED = 2147483647.0;
constexpr double MOST_SECONDS = 4294967295.0;
constexpr std::array<FigureBounds, 5> PLAYER_FIGURES = {{{"level", 1, MOST_COUNTED, 1},
                                                         {"coins", 0, MOST_COUNTED, 0},
                                                         {"life", 0, MOST_COUNTED, DEFAULT_LIVES},
                                                         {"max_life", 1, MOST_COUNTED, DEFAULT_LIVES},
                                                         {"life_time", 0, MOST_SECONDS, 0}}};

/// What makes a save read from the device damaged rather than merely old: a player that is missing or no object, a
/// figure of the player that is no number or out of its bounds, lists that are no lists. A field that is absent is
/// no damage, since a saved player may hold only some of them.
std::string checkSave(const Json& save)
{
    const Json* user = find(save, "user");
    if (user == nullptr) {
        return "it has no player";
    }
    if (!user->is_object()) {
        return "its player is no object";
    }
    for (const FigureBounds& figure : PLAYER_FIGURES) {
        const Json* value = find(*user, figure.key);
        if (value == nullptr) {
            continue;
        }
        const std::optional<double> number = figureOf(*value);
        if (!number) {
            return std::string("the player's ") + figure.key + " is no number";
        }
        if (*number < figure.low || *number > figure.high) {
            return std::string("the player's ") + figure.key + " is out of bounds";
        }
    }
    for (const char* list : {"user_boosters", "levels"}) {
        const Json* value = find(save, list);
        if (value != nullptr && !value->is_array()) {
            return std::string(list) + " is no list";
        }
    }
    return {};
}

/// Brings each figure of the saved player within its bounds, the level within the levels the game has: a save read
/// without a good copy, or a reply merged into it, may hold what no game could reach, and that is neither shown nor
/// written back as it came. Lives above the limit are left to the refill, which brings them down to it. where names
/// the step in the log.
void clampPlayer(Json& save, std::string_view where)
{
    Json& user = save["user"];
    for (const FigureBounds& figure : PLAYER_FIGURES) {
        auto found = user.find(figure.key);
        if (found == user.end()) {
            continue;
        }
        double high = figure.high;
        if (std::string_view(figure.key) == "level" && RecordLinks::maxLevelAvailable > 0) {
            high = RecordLinks::maxLevelAvailable;
        }
        const std::optional<double> number = figureOf(*found);
        if (!number) {
            Log::w(std::string(where) + ":: the player's " + figure.key + " is no number and is reset");
            *found = figure.fallback;
        } else if (*number < figure.low || *number > high) {
            Log::w(std::string(where) + ":: the player's " + figure.key + " is out of bounds and is clamped");
            *found = static_cast<std::int64_t>(std::clamp(*number, figure.low, high));
        }
    }
    if (const Json* levels = find(save, "levels"); levels != nullptr && !levels->is_array()) {
        save["levels"] = Json::array();
    }
}

const bool saveChecksInstalled = [] {
    for (std::string_view code :
         {ZelSocApi::NO, ZelSocApi::VKMOBILE, ZelSocApi::OKMOBILE, ZelSocApi::MMMOBILE, ZelSocApi::FBMOBILE}) {
        pf::NamedStore::checkContent(STORE_PREFIX + std::string(code), checkSave);
    }
    return true;
}();

} // namespace

std::string ConnectionDetail::storeName(const std::string& storeSuffix)
{
    return STORE_PREFIX + (storeSuffix.empty() ? ZelSocApi::network : storeSuffix);
}

Json Connection::createNewSave()
{
    Json boosters = Json::array();
    for (int id : NEW_SAVE_ITEMS) {
        boosters.push_back(boosterEntry(id, 0));
    }
    Json catalogue = Res::boosters() ? parse(*Res::boosters()) : Json();
    return Json{{"user",
                 {{"user_id", "AnonymMouse"},
                  {"level", 1},
                  {"life", DEFAULT_LIVES},
                  {"max_life", DEFAULT_LIVES},
                  {"life_time", 1357905656},
                  {"my_time", User::DEFAULT_LIFE_REFILL_TIME},
                  {"coins", 50},
                  {"hero", 0},
                  {"reserv_life", 0},
                  {"ban_time", 0},
                  {"fps", 0},
                  {"register", "2013-01-01"}}},
                {"user_boosters", boosters},
                {"levels", Json::array()},
                {"friends_level", Json::array()},
                {"mail_in", Json::array()},
                {"var1", 3},
                {"var2", 25},
                {"boosters", catalogue.is_object() ? catalogue : Json::object()},
                {"timestamp", 0}};
}

Json& Connection::load(const std::string& storeSuffix)
{
    pf::Ref<pf::NamedStore> store;
    Json& content = contentOf(ConnectionDetail::storeName(storeSuffix), store);
    if (!find(content, "user") || !content["user"].is_object()) {
        content = createNewSave();
        save(content, storeSuffix);
        return content;
    }
    if (!find(content, "user_boosters") || !content["user_boosters"].is_array()) {
        Json list = Json::array();
        for (std::size_t index = 0; index < FILLED_COUNTS.size(); ++index) {
            list.push_back(boosterEntry(static_cast<int>(index) + 1, FILLED_COUNTS[index]));
        }
        content["user_boosters"] = list;
    }
    clampPlayer(content, "Connection.load");
    Json& user = content["user"];
    int maxLife = intAt(user, "max_life", DEFAULT_LIVES);
    LivesRefill refill =
        LivesRefill::compute(intAt(user, "life"), maxLife, int64At(user, "life_time"), Timestamp::time());
    user["life"] = refill.life;
    user["life_time"] = refill.lifeTime;
    user["my_time"] = refill.myTime;
    save(content, storeSuffix);
    return content;
}

void Connection::save(Json& object, const std::string& storeSuffix)
{
    if (!object.is_object()) {
        return;
    }
    object["timestamp"] =
        static_cast<std::int64_t>(std::ceil(static_cast<double>(pf::Clock::instance().wallMilliseconds()) / 1000.0));
    pf::Ref<pf::NamedStore> store;
    Json& content = contentOf(ConnectionDetail::storeName(storeSuffix), store);
    if (&content != &object) {
        for (const auto& [key, value] : object.items()) {
            content[key] = value;
        }
    }
    // What a server reply or a backend copy merged in is bounded before it reaches the file: written as it came, the
    // next start would find the save damaged and go back to the copy before it.
    if (const Json* user = find(content, "user"); user != nullptr && user->is_object()) {
        clampPlayer(content, "Connection.save");
    }
    if (store && !store->flush()) {
        Log::e("Connection.save:: the save could not be written");
    }
}

void Connection::checkSocNetLost()
{
    if (ZelSocApi::network == ZelSocApi::NO) {
        return;
    }
    Json& local = load();
    local["lostNetOnSoc"] = true;
    ++ConnectionDetail::markGeneration;
    save(local);
}

void Connection::emulateBoostersTimersChecking()
{
    Json& local = load();
    AmuletClock::check(local, deviceSeconds());
    save(local);
    ConnectionDetail::applyBuilt(Json{{"user_boosters", local["user_boosters"]}});
}

void ConnectionDetail::saveBoostersTimers()
{
    std::vector<BoosterTimer> fresh = UserBoosters::emptyTimersBoosters();
    Json& local = Connection::load();
    const Json* stored = find(local, TIMERS);
    if (!stored || !stored->is_array()) {
        Json list = Json::array();
        for (const BoosterTimer& timer : fresh) {
            list.push_back(Json{{"id", timer.id}, {"time", timer.time}, {"start", timer.start}});
        }
        local[TIMERS] = list;
        Connection::save(local);
        return;
    }
    if (fresh.empty()) {
        return;
    }
    Json list = *stored;
    for (const BoosterTimer& timer : fresh) {
        bool known = false;
        for (const Json& entry : list) {
            known = known || sameId(textAt(entry, "id"), timer.id);
        }
        if (!known) {
            list.push_back(Json{{"id", timer.id}, {"time", timer.time}, {"start", timer.start}});
        }
    }
    local[TIMERS] = list;
    Connection::save(local);
}

void ConnectionDetail::updateBoostersTimers()
{
    Json& local = Connection::load();
    const Json* stored = find(local, TIMERS);
    if (!stored || !stored->is_array()) {
        return;
    }
    std::uint32_t now = Timestamp::time();
    Json remaining = Json::array();
    std::vector<std::string> due;
    for (const Json& timer : *stored) {
        std::uint32_t elapsed = now - uintAt(timer, "start");
        if (static_cast<std::uint64_t>(elapsed) >=
            static_cast<std::uint64_t>(uintAt(timer, "time")) * SECONDS_PER_HOUR) {
            due.push_back(textAt(timer, "id"));
        } else {
            remaining.push_back(timer);
        }
    }
    for (const std::string& id : due) {
        UserBoosters::addBooster(id, 1);
        Json& boosters = local["user_boosters"];
        if (!boosters.is_array()) {
            boosters = Json::array();
        }
        bool added = false;
        for (Json& entry : boosters) {
            if (!added && entry.is_object() && sameId(textAt(entry, "booster_id"), id)) {
                entry["count"] = intAt(entry, "count") + 1;
                added = true;
            }
        }
        if (!added) {
            boosters.push_back(Json{{"user_id", ZelSocApi::network_user_id()}, {"booster_id", id}, {"count", 1}});
        }
    }
    local[TIMERS] = remaining;
    Connection::save(local);
}

bool Connection::isLaunchedFirstTime()
{
    pf::Ref<pf::NamedStore> store;
    Json& device = contentOf(DEVICE_STORE, store);
    bool launched = truthyAt(device, "isLaunchedFirstTime");
    if (launched) {
        getInstallationTime();
    }
    device["isLaunchedFirstTime"] = true;
    if (store) {
        static_cast<void>(store->flush());
    }
    return launched;
}

double Connection::getInstallationTime()
{
    pf::Ref<pf::NamedStore> store;
    Json& device = contentOf(DEVICE_STORE, store);
    if (!find(device, "installationTime")) {
        device["installationTime"] = pf::Clock::instance().wallMilliseconds();
        if (store) {
            static_cast<void>(store->flush());
        }
    }
    return numberAt(device, "installationTime");
}

void Connection::resetSharedObj()
{
    for (const char* name : RESET_STORES) {
        if (pf::Ref<pf::NamedStore> store = pf::NamedStore::open(name)) {
            store->clear();
            static_cast<void>(store->flush());
        }
    }
}

void Connection::reset()
{
    resetSharedObj();
    SharedManager::clear();
    sendCommand("reset", ConnectionDetail::applyReply);
}

} // namespace hd
