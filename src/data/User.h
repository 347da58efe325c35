#pragma once

#include "data/BaseData.h"

#include "platform/core/Object.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace hd {

class SocApiUser;

/// The player as the game holds them between server replies: lives and their refill clock, gold, the open level and
/// the A/B group. There is one, `User::player()`; the reply parser fills it from the server's user objects, which
/// also arrive from the offline emulation of the local save.
class User : public BaseData {
public:
    /// Seconds for one life to come back, and the most that `timeLeftForNewLife` holds.
    static constexpr int DEFAULT_LIFE_REFILL_TIME = 1800;
    /// Help actions on the friends bar after which its help button is blocked.
    static constexpr int FRIENDS_LIST_ACTIONS_LIMIT = 30;

    static constexpr std::string_view TEST_GROUP_DEFAULT = "0";
    static constexpr std::string_view TEST_GROUP_A = "a";
    static constexpr std::string_view TEST_GROUP_B = "b";
    static constexpr std::string_view TEST_GROUP_C = "c";
    static constexpr std::string_view TEST_GROUP_D = "d";
    static constexpr std::string_view TEST_GROUP_E = "e";
    static constexpr std::string_view TEST_GROUP_F = "f";
    static constexpr std::string_view TEST_GROUP_G = "g";
    static constexpr std::string_view TEST_GROUP_J = "j";
    static constexpr std::string_view TEST_GROUP_K = "k";
    static constexpr std::string_view TEST_GROUP_L = "l";
    static constexpr std::string_view TEST_GROUP_M = "m";
    static constexpr std::string_view TEST_GROUP_N = "n";
    static constexpr std::string_view TEST_GROUP_O = "o";
    static constexpr std::string_view TEST_GROUP_P = "p";
    static constexpr std::string_view TEST_GROUP_Q = "q";
    static constexpr std::string_view TEST_GROUP_S = "s";
    static constexpr std::string_view TEST_GROUP_T = "t";
    static constexpr std::string_view TEST_GROUP_U = "u";
    static constexpr std::string_view TEST_GROUP_X = "x";
    static constexpr std::string_view TEST_GROUP_Y = "y";
    static constexpr std::array<std::string_view, 20> TEST_GROUPS = {
        TEST_GROUP_A, TEST_GROUP_B, TEST_GROUP_C, TEST_GROUP_D, TEST_GROUP_E, TEST_GROUP_G, TEST_GROUP_F,
        TEST_GROUP_J, TEST_GROUP_K, TEST_GROUP_L, TEST_GROUP_M, TEST_GROUP_N, TEST_GROUP_O, TEST_GROUP_P,
        TEST_GROUP_Q, TEST_GROUP_S, TEST_GROUP_T, TEST_GROUP_U, TEST_GROUP_X, TEST_GROUP_Y};

    /// The one player record.
    static User& player();
    /// Puts a fresh record in its place, as when the game falls back to a local save. A reference to the old record
    /// must not be kept across it.
    static void resetPlayer();

    /// Whether a group is one of the twenty A/B groups.
    static bool isTestGroup(std::string_view group);

    int life() const { return _life; }
    void setLife(int value) { _life = value; }
    int coins() const { return _coins; }
    void setCoins(int value) { _coins = value; }
    /// 1 once the first-purchase gold pack has been bought.
    int action_seeds() const { return _actionSeeds; }
    void setActionSeeds(int value) { _actionSeeds = value; }
    /// The highest open level. A value above the levels the game has is ignored.
    int level() const { return _level; }
    void setLevel(int value);
    /// Seconds until the next life, at most DEFAULT_LIFE_REFILL_TIME.
    int timeLeftForNewLife() const { return _timeLeftForNewLife; }
    void setTimeLeftForNewLife(int value);

    std::string network_id;
    std::string user_id;
    int score = 0;
    int max_life = 0;
    int friends_behind = -1;
    int life_time = 0;
    std::uint32_t hero = 0;
    /// The players whose location-unlock requests were already answered ("to_user_id" of each record).
    std::vector<std::string> mail_complete;
    pf::Ref<SocApiUser> socData;
    int need_tutorial = 0;
    int friends_list_actions = 0;
    std::string haveHelpOnJammedLevel;
    std::string ab_test;
    /// How many times each level was started, by level number.
    std::vector<int> level_played;

    /// The base copy; then a set "my_time" sets the life timer (a "my_time" of 0 leaves it).
    void updateFromObject(const Json& source) override;
    void init(const Json& source);
    void update(const Json& source);
    /// Takes the network id of the player's social profile.
    void initFromApi(const std::string& profileNetworkId);
    bool isUserLockForUnlockLocation(std::string_view userId) const;

    void addLevelToPlayed(int level);
    /// True from the second start of a level on.
    bool isLevelPlayed(int level) const;

    /// Adds (or, negative, takes) gold; the balance never falls below 0.
    void addCoins(int amount);
    bool canBuy(int price) const { return _coins >= price; }
    bool canBuyActionCoinsPack() const { return _actionSeeds == 0; }
    void buyActionSeedPack() { _actionSeeds = 1; }

protected:
    bool assignField(std::string_view name, const Json& value) override;

private:
    int _life = 0;
    int _coins = 0;
    int _actionSeeds = 0;
    int _level = 0;
    int _timeLeftForNewLife = DEFAULT_LIFE_REFILL_TIME;
};

} // namespace hd
