/*
 * Holds the map's locations and answers which location a level lies in, starts or ends. The
 * locations load once, and the server's unlock counts, friends' unlocks and wait time arrive
 * separately. A wait takes two steps: setOpenLocationTimer stores the seconds, then
 * checkStartOpenLocationTimer starts the countdown if the player's position allows it. When the
 * timer completes, the dialogs hide and the request to open the location goes out through
 * RecordLinks.
 */
#include "data/LocationList.h"

#include "data/RecordLinks.h"
#include "data/User.h"
#include "data/Userlevels.h"

#include "platform/core/Diagnostics.h"
#include "platform/core/Timer.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace hd {

using namespace JsonRead;

namespace {

constexpr int FALLBACK_LOCATION = 3;

} // namespace

LocationList& LocationList::getInstance()
{
    static pf::Ref<LocationList> instance = pf::make<LocationList>();
    return *instance;
}

void LocationList::initList(const Json& locations)
{
    if (_loaded) {
        return;
    }
    // Set before the shape check, so a first call with unusable data also counts as the load; only
    // clear allows another.
    _loaded = true;
    if (!locations.is_object() && !locations.is_array()) {
        return;
    }
    int most = RecordLinks::maxLocationAvailable;
    for (const Json& value : locations) {
        Location location{intAt(value, "id"), intAt(value, "from"), intAt(value, "to"), intAt(value, "lock")};
        if (most > 0 && location.id > most) {
            // The first id above the limit ends the reading, and later entries are dropped
            // whatever their ids. With a limit of 5, ids 4, 5, 6 keep 4 and 5, and _maxLevel is
            // the end of location 5.
            break;
        }
        _locations.push_back(location);
        _maxLevel = location.to;
        _maxLocation = location.id;
    }
}

void LocationList::setUnLocksConfig(const Json& config)
{
    std::map<std::string, int> counts;
    if (config.is_object()) {
        for (const auto& [level, count] : config.items()) {
            counts[level] = toInt(count);
        }
    }
    // Data that is not an object stores an empty map, which is not the same as no map:
    // getUnLocksCount then answers 0 instead of the default 3.
    _unlocksConfig = std::move(counts);
}

int LocationList::getUnLocksCount(int level) const
{
    if (!_unlocksConfig) {
        return DEFAULT_UNLOCKS_COUNT;
    }
    // An exact level wins over the "0" entry. With {"0": 2, "25": 1}, level 25 needs 1 and level
    // 30 needs 2.
    if (auto found = _unlocksConfig->find(std::to_string(level)); found != _unlocksConfig->end()) {
        return found->second;
    }
    auto fallback = _unlocksConfig->find("0");
    return fallback == _unlocksConfig->end() ? 0 : fallback->second;
}

void LocationList::initFriendsUnlock(const Json& unlocks)
{
    // Each call replaces the former list, and data of another shape leaves it empty.
    _friendsUnlocks.clear();
    if (!unlocks.is_array() && !unlocks.is_object()) {
        return;
    }
    for (const Json& unlock : unlocks) {
        pf::logLine(pf::LogLevel::Info, "_friends_unlocks " + JsonRead::dump(unlock));
        _friendsUnlocks.push_back(FriendUnlock{textAt(unlock, "who_unlock_user_id"), intAt(unlock, "level_id")});
    }
}

bool LocationList::alreadyHelpedToUnLock(std::string_view userId) const
{
    return std::any_of(_friendsUnlocks.begin(), _friendsUnlocks.end(),
                       [userId](const FriendUnlock& u) { return sameId(u.who_unlock_user_id, userId); });
}

std::vector<std::string> LocationList::getCurrentLvlUnLockersIds() const
{
    std::vector<std::string> ids;
    for (const FriendUnlock& unlock : _friendsUnlocks) {
        // Compared with the player's level at the time of the call, so the answer changes as the
        // player moves on.
        if (unlock.level_id == User::player().level()) {
            ids.push_back(unlock.who_unlock_user_id);
        }
    }
    return ids;
}

int LocationList::levelOfLocation(int level) const
{
    for (const Location& location : _locations) {
        // Both ends belong to the location: with from 11 and to 25, levels 11 and 25 both match.
        if (location.from <= level && location.to >= level) {
            return location.id;
        }
    }
    return 0;
}

int LocationList::numLevelOfLocation(int id) const
{
    for (const Location& location : _locations) {
        if (location.id == id) {
            return location.to - location.from + 1;
        }
    }
    return 0;
}

int LocationList::lastLevelOfLocation(int id) const
{
    for (const Location& location : _locations) {
        if (location.id == id) {
            return location.to;
        }
    }
    return 0;
}

int LocationList::firstLevelOfLocation(int id) const
{
    for (const Location& location : _locations) {
        if (location.id == id) {
            return location.from;
        }
    }
    return 0;
}

int LocationList::locationEndingAt(int level) const
{
    for (const Location& location : _locations) {
        if (location.to == level) {
            return location.id;
        }
    }
    return 0;
}

int LocationList::locationStartingAt(int level) const
{
    for (const Location& location : _locations) {
        if (location.from == level) {
            return location.id;
        }
    }
    return 0;
}

std::vector<int> LocationList::getUnlockers() const
{
    std::vector<int> levels;
    for (const Location& location : _locations) {
        if (location.lock == 1) {
            levels.push_back(location.to);
        }
    }
    // Locked locations ending at 10, 25 and 40 give 10 and 25. The check is needed because
    // pop_back on an empty vector is undefined.
    if (!levels.empty()) {
        levels.pop_back();
    }
    return levels;
}

int LocationList::getNumberLocationUnlockers(int n) const
{
    int seen = 0;
    for (const Location& location : _locations) {
        // The count rises only for locked locations, as the lock test comes first. With locked ids
        // 2, 4 and 5, n = 2 gives 4, while n = 4 or n = 0 gives the fallback.
        if (location.lock == 1 && ++seen == n) {
            return location.id;
        }
    }
    return FALLBACK_LOCATION;
}

void LocationList::setOpenLocationTimer(double seconds)
{
    // Must come before the assignment, because stopping also sets _lockTime to 0. The new wait
    // does not run until checkStartOpenLocationTimer is called.
    stopLockTimer();
    _lockTime = std::isfinite(seconds) ? seconds : 0;
}

void LocationList::checkStartOpenLocationTimer()
{
    // A running countdown is left alone, so repeated calls do not restart it.
    if (_lockTimer) {
        return;
    }
    int level = User::player().level();
    if (locationEndingAt(level) == 0 || !Userlevels::getLevelById(level) || !(_lockTime > 0)) {
        return;
    }
    // A wait of less than a second still takes one tick: a timer of no repeats would never end.
    int ticks = static_cast<int>(std::clamp(std::trunc(_lockTime), 1.0, static_cast<double>(INT32_MAX)));
    // One tick per whole second: a wait of 90.7 gives 90 ticks, one of 0.4 gives 1.
    _lockTimer = pf::make<pf::Timer>(LOCK_TICK_MS, ticks);
    _lockTimer->addEventListener(pf::Event::TIMER_COMPLETE, this, &LocationList::onLockTimerComplete);
    _lockTimer->start();
}

void LocationList::onLockTimerComplete()
{
    RecordLinks::call(RecordLinks::hideAllDialogs);
    // Stopped before the request goes out, so that a new wait set while the request is handled is
    // not wiped here.
    stopLockTimer();
    RecordLinks::call(RecordLinks::sendOpenLocation);
}

void LocationList::stopLockTimer()
{
    if (_lockTimer) {
        _lockTimer->stop();
        // openLockTimer hands out the reference, so others may still hold the timer; without its
        // listener it can no longer call back here.
        _lockTimer->removeListenersOf(this);
    }
    _lockTimer = nullptr;
    _lockTime = 0;
}

void LocationList::clear()
{
    stopLockTimer();
    _loaded = false;
    _locations.clear();
    _maxLevel = 0;
    _maxLocation = 0;
    _unlocksConfig.reset();
    _friendsUnlocks.clear();
}

} // namespace hd
