#pragma once

#include "data/RecordLinks.h"
#include "utils/JsonRead.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace hd {

/// One entry of the player's inventory, as the server or the local save gives it.
struct UserBooster {
    /// The catalogue id, as text.
    std::string booster_id;
    /// The owner's network id.
    std::string user_id;
    /// Units held; for an amulet, more than 0 means held.
    int count = 0;
    /// Seconds of a timed item left (despite the name); 0 for none, -1 for an item that has no timer.
    int days = 0;
};

/// A free unit of a booster that the player lacks, due some hours after the moment it was first missed.
struct BoosterTimer {
    std::string id;
    std::uint32_t time = 0;
    std::uint32_t start = 0;
};

/// The player's boosters and amulets. The reply parser hands it every list the server sends (also those the offline
/// emulation builds from the local save, which keeps its own copy); a change made here does not reach the save.
///
/// Once filled it counts the time of timed amulets down each minute and asks the server to renew the inventory as
/// soon as one runs out.
class UserBoosters {
public:
    UserBoosters() = delete;

    static constexpr double TICK_MS = 60000;
    static constexpr int SECONDS_PER_TICK = 60;
    /// The time a new entry made on the device is given: 30 days.
    static constexpr int DEFAULT_DAYS = 2592000;

    /// Replaces the inventory with a list of entries (an array, or an object of entries) and starts the minute tick.
    static void setList(const Json& entries);
    static void setList(std::vector<UserBooster> entries);
    static const std::vector<UserBooster>& list() { return _list; }
    /// Empties the inventory, as when the player's records are made anew.
    static void clear() { _list.clear(); }

    static bool isUserHave(std::string_view id);
    /// Units of the first entry with the id; -1 when there is none.
    static int getCountById(std::string_view id);
    /// Held: more than 0 units, or, for the amulet of life, the lives limit raised to 8.
    static bool hasAmulet(std::string_view id);
    /// The remaining time of a held timed item in minutes, hours or days; -1 for none.
    static int getAmuletTime(std::string_view id);
    /// The unit word of getAmuletTime; "" where that gives -1.
    static std::string getAmuletTimeDimensions(std::string_view id);

    static void addBooster(std::string_view id, int amount);
    /// Takes one unit from every entry of the id that has any.
    static void useBooster(std::string_view id);
    /// A free-unit timer for every catalogue item with a timer that the player has no entry for.
    static std::vector<BoosterTimer> emptyTimersBoosters();

    /// A time in seconds as shown to the player: minutes up to an hour (at least 1), hours up to a day, then days.
    struct ShownTime {
        int amount = 0;
        TimeUnit unit = TimeUnit::Minutes;
    };
    static ShownTime showTime(int seconds);
    static std::string timeUnitWord(int seconds);

    /// One minute of the timed items; the timer calls it.
    static void tick();

private:
    static const UserBooster* entry(std::string_view id);

    static std::vector<UserBooster> _list;
};

} // namespace hd
