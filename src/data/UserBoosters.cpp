/*
 * Tracks which boosters the player holds, how many of each, and how long the timed ones last.
 * Setting the list replaces all entries and makes sure a repeating timer runs, whose ticks count
 * the remaining time down and notify the rest of the game through the RecordLinks hooks. The
 * `days` field of an entry holds seconds, and the display methods turn it into a rounded amount
 * and its unit.
 */
#include "data/UserBoosters.h"

#include "data/ShopListItems.h"
#include "data/User.h"

#include "platform/core/Diagnostics.h"
#include "platform/core/Timer.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace hd {

using namespace JsonRead;

std::vector<UserBooster> UserBoosters::_list;

namespace {

constexpr std::string_view TIMELESS_ID = "4";
constexpr std::string_view AMULET_OF_LIFE_ID = "101";
constexpr int RAISED_LIFE_LIMIT = 8;
constexpr int SECONDS_PER_MINUTE = 60;
constexpr int SECONDS_PER_HOUR = 3600;
constexpr int SECONDS_PER_DAY = 86400;

// Holding the reference in a static lets startMinuteTimer() find the timer of an earlier call.
pf::Ref<pf::Timer>& minuteTimer()
{
    static pf::Ref<pf::Timer> timer;
    return timer;
}

void startMinuteTimer()
{
    pf::Ref<pf::Timer>& timer = minuteTimer();
    // The list is set again and again; a second timer beside a running one would make the time run
    // down twice as fast.
    if (timer && timer->running()) {
        return;
    }
    timer = pf::Timer::every(UserBoosters::TICK_MS, [] { UserBoosters::tick(); });
}

int roundHalfUp(double value)
{
    return static_cast<int>(std::floor(value + 0.5));
}

UserBooster readEntry(const Json& record)
{
    return UserBooster{textAt(record, "booster_id"), textAt(record, "user_id"), intAt(record, "count"),
                       intAt(record, "days")};
}

} // namespace

// Input that is neither array nor object leaves both the list and the timer alone, while an empty
// array or object clears the list.
void UserBoosters::setList(const Json& entries)
{
    if (!entries.is_array() && !entries.is_object()) {
        return;
    }
    std::vector<UserBooster> read;
    for (const Json& record : entries) {
        if (record.is_object()) {
            read.push_back(readEntry(record));
        }
    }
    setList(std::move(read));
}

void UserBoosters::setList(std::vector<UserBooster> entries)
{
    _list = std::move(entries);
    startMinuteTimer();
}

// The pointer reaches into the list, so setList() or an addBooster() that appends an entry can
// invalidate it.
const UserBooster* UserBoosters::entry(std::string_view id)
{
    auto found =
        std::find_if(_list.begin(), _list.end(), [id](const UserBooster& e) { return sameId(e.booster_id, id); });
    return found == _list.end() ? nullptr : &*found;
}

// An entry with a count of 0 still counts as had here; hasAmulet() is the check that needs a
// positive count.
bool UserBoosters::isUserHave(std::string_view id)
{
    return entry(id) != nullptr;
}

// -1 tells a missing entry from one that is used up, which gives 0.
int UserBoosters::getCountById(std::string_view id)
{
    const UserBooster* found = entry(id);
    return found ? found->count : -1;
}

bool UserBoosters::hasAmulet(std::string_view id)
{
    if (getCountById(id) > 0) {
        return true;
    }
    // The amulet of life also shows in the player's raised life limit, so it counts as held even
    // without an entry in the list.
    return sameId(id, AMULET_OF_LIFE_ID) && User::player().max_life == RAISED_LIFE_LIMIT;
}

// Each limit belongs to the smaller unit: 3600 seconds show as 60 minutes, 3601 as 1 hour, and
// 86400 as 24 hours. Halves round up, so 5400 seconds show as 2 hours. Minutes never go below 1,
// so 10 seconds still show as 1 minute.
UserBoosters::ShownTime UserBoosters::showTime(int seconds)
{
    if (seconds <= SECONDS_PER_HOUR) {
        return {std::max(1, roundHalfUp(static_cast<double>(seconds) / SECONDS_PER_MINUTE)), TimeUnit::Minutes};
    }
    if (seconds <= SECONDS_PER_DAY) {
        return {roundHalfUp(static_cast<double>(seconds) / SECONDS_PER_HOUR), TimeUnit::Hours};
    }
    return {roundHalfUp(static_cast<double>(seconds) / SECONDS_PER_DAY), TimeUnit::Days};
}

std::string UserBoosters::timeUnitWord(int seconds)
{
    ShownTime shown = showTime(seconds);
    return RecordLinks::unitWord ? RecordLinks::unitWord(shown.unit, shown.amount) : std::string();
}

// -1 means there is no time to show: the id is the timeless one, there is no entry, or its time is
// 0.
int UserBoosters::getAmuletTime(std::string_view id)
{
    if (sameId(id, TIMELESS_ID)) {
        return -1;
    }
    const UserBooster* found = entry(id);
    if (!found || found->days == 0) {
        return -1;
    }
    return showTime(found->days).amount;
}

std::string UserBoosters::getAmuletTimeDimensions(std::string_view id)
{
    // This check also makes the dereference below valid, since getAmuletTime() returns -1 when the
    // entry is missing.
    if (getAmuletTime(id) == -1) {
        return {};
    }
    return timeUnitWord(entry(id)->days);
}

void UserBoosters::addBooster(std::string_view id, int amount)
{
    auto found =
        std::find_if(_list.begin(), _list.end(), [id](const UserBooster& e) { return sameId(e.booster_id, id); });
    if (found == _list.end()) {
        int days = sameId(id, TIMELESS_ID) ? -1 : DEFAULT_DAYS;
        _list.push_back(UserBooster{std::string(id), User::player().network_id, 0, days});
        // push_back() may move the vector's storage, so the iterator is taken afresh. The new
        // entry starts at 0 and gets its amount from the shared line below.
        found = std::prev(_list.end());
    }
    found->count += amount;
}

// A used-up entry stays in the list with a count of 0, and the count does not go below that.
void UserBoosters::useBooster(std::string_view id)
{
    for (UserBooster& e : _list) {
        if (sameId(e.booster_id, id) && e.count > 0) {
            --e.count;
        }
    }
}

// Builds a timer for each catalogue item that has a `time` and no entry in the player's list,
// leaving out the gold sent between friends. An entry with a count of 0 is enough to keep its item
// out.
std::vector<BoosterTimer> UserBoosters::emptyTimersBoosters()
{
    std::vector<BoosterTimer> timers;
    for (const auto& item : ShopListItems::getInstance().getListItems()) {
        if (sameId(item->id(), std::to_string(ShopListItems::SEEDS)) || item->time == 0 || isUserHave(item->id())) {
            continue;
        }
        timers.push_back(BoosterTimer{item->id(), item->time, RecordLinks::now()});
    }
    return timers;
}

void UserBoosters::tick()
{
    pf::logLine(pf::LogLevel::Info, "update user booster timer");
    for (UserBooster& e : _list) {
        // Skips entries without a running time, such as the timeless booster, which addBooster()
        // stores with -1.
        if (e.days <= 0) {
            continue;
        }
        e.days -= SECONDS_PER_TICK;
        if (e.days <= 0) {
            pf::logLine(pf::LogLevel::Info, "закончилось действие амулета " + e.booster_id);
            RecordLinks::call(RecordLinks::sendAmuletUpdate);
            return;
        }
    }
    RecordLinks::call(RecordLinks::inventoryUpdated);
}

} // namespace hd
