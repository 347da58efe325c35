#pragma once

#include "utils/JsonRead.h"

#include <array>
#include <string_view>
#include <utility>
#include <vector>

namespace hd {

/// The levels on which the player already asked friends for help, and the rewards the invite screens promise.
class UserVirality {
public:
    UserVirality() = delete;

    /// Catalogue item id and count for inviting friends: one pick and one locust.
    static constexpr std::array<std::pair<std::string_view, int>, 2> REWARDS_FOR_INVITE = {{{"2", 1}, {"3", 1}}};
    /// The language key of a reward's hint is this followed by the item id.
    static constexpr std::string_view REWARD_HINT_PREFIX = "use_booster_";
    static constexpr int COUNT_SEEDS_FOR_FRIEND = 200;

    /// The server's list of records with a "level".
    static void setData(const Json& records);
    static const std::vector<int>& levels() { return _levels; }
    /// Whether the player may ask for help on the level, by the rule of the player's A/B group.
    static bool canAsk(int level);
    /// Once per level.
    static bool canAskMovesAB(int level);
    /// Once at all.
    static bool canAskMovesOld();

private:
    static std::vector<int> _levels;
};

} // namespace hd
