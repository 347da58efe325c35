#pragma once

#include "utils/JsonRead.h"

#include "platform/core/Object.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pf {
class Timer;
}

namespace hd {

/// One location of the map: a run of consecutive levels, with a road block after its last level when locked.
struct Location {
    int id = 0;
    int from = 0;
    int to = 0;
    int lock = 0;
};

/// A friend's help to open a location: who helped, and at which level.
struct FriendUnlock {
    std::string who_unlock_user_id;
    int level_id = 0;
};

/// The locations of the map and what it takes to go from one to the next. The server may hold the player at the end
/// of a location for a while; the lock timer counts that wait down and then asks the server to open the next one.
class LocationList : public pf::Object {
public:
    /// Friends' unlocks needed at a road block before the server has said otherwise.
    static constexpr int DEFAULT_UNLOCKS_COUNT = 3;
    static constexpr double LOCK_TICK_MS = 1000;
    /// The only level at which an invitation opens the way.
    static constexpr int INVITE_UNLOCK_LEVEL = 25;

    static LocationList& getInstance();

    /// Reads the locations file's object once; later calls change nothing.
    void initList(const Json& locations);
    const std::vector<Location>& locations() const { return _locations; }
    int maxlevel() const { return _maxLevel; }
    int maxLocation() const { return _maxLocation; }

    /// The friends' unlocks needed per level ("0" for all others), from the server.
    void setUnLocksConfig(const Json& config);
    int getUnLocksCount(int level) const;
    void initFriendsUnlock(const Json& unlocks);
    const std::vector<FriendUnlock>& getUnlockersFriend() const { return _friendsUnlocks; }
    bool alreadyHelpedToUnLock(std::string_view userId) const;
    /// The friends who helped at the player's level.
    std::vector<std::string> getCurrentLvlUnLockersIds() const;
    static bool unLockWithInvite(int level) { return level == INVITE_UNLOCK_LEVEL; }

    /// The id of the location that holds the level; 0 for none.
    int levelOfLocation(int level) const;
    int numLevelOfLocation(int id) const;
    /// The last level of a location; 0 for none.
    int lastLevelOfLocation(int id) const;
    int firstLevelOfLocation(int id) const;
    /// The id of the location that ends at the level; 0 when it ends none.
    int locationEndingAt(int level) const;
    /// The id of the location that begins at the level; 0 when it begins none.
    int locationStartingAt(int level) const;
    /// The last level of every locked location but the last locked one: where road blocks stand.
    std::vector<int> getUnlockers() const;
    /// The id of the n-th locked location, counted from 1; 3 when there are fewer.
    int getNumberLocationUnlockers(int n) const;

    /// The server's wait in seconds before the next location opens; stops a wait under way.
    void setOpenLocationTimer(double seconds);
    /// Starts the wait when the player stands at the end of a location with a result there.
    void checkStartOpenLocationTimer();
    void stopLockTimer();
    /// The wait under way, or null. Its repeat count is the seconds of the wait, its count those gone by.
    const pf::Ref<pf::Timer>& openLockTimer() const { return _lockTimer; }
    double lockTime() const { return _lockTime; }

    /// Forgets everything; for a fresh start and tests.
    void clear();

private:
    void onLockTimerComplete();

    bool _loaded = false;
    std::vector<Location> _locations;
    int _maxLevel = 0;
    int _maxLocation = 0;
    std::optional<std::map<std::string, int>> _unlocksConfig;
    std::vector<FriendUnlock> _friendsUnlocks;
    double _lockTime = 0;
    pf::Ref<pf::Timer> _lockTimer;
};

} // namespace hd
