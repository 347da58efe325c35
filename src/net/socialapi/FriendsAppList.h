#pragma once

#include "net/LevelAnswer.h"
#include "utils/JsonRead.h"

#include "platform/core/Object.h"

#include <optional>
#include <string>
#include <vector>

namespace hd {

class SocApiUser;

/// The ids of the player's friends who play the game, with what the game server says of them: their levels and
/// total scores, the VIP, stuck and collected flags (set on their profiles in FriendsAllList), the per-level top lists
/// and the friends absent for three days. A new login replaces the lists. All static; it lives for the whole run.
class FriendsAppList {
public:
    FriendsAppList() = delete;

    static const std::vector<std::string>& appFriends();
    static void setAppFriends(std::vector<std::string> ids);
    static bool issetFriendById(const std::string& id);

    /// Rows {"user_id", "level", "total_score"}: sets level and total score on the playing friends' profiles.
    static void initFriendsLevel(const Json& rows);
    /// Rows {"user_id"}: marks those playing friends VIP.
    static void initVipFriends(const Json& rows);
    /// Rows {"user_id"}: marks those playing friends stuck on a level.
    static void initJammedFriends(const Json& rows);
    /// Keeps the ids; every playing friend with a profile is collected exactly when the list holds its id.
    static void initCollectedFriends(const Json& ids);
    static const std::vector<std::string>& collectedFriends();

    /// The playing friends' ids joined with ","; "" when there are none.
    static std::string toStr();
    /// The playing friends' profiles in appFriends order; ids without a profile are skipped.
    static std::vector<pf::Ref<SocApiUser>> getFullFriendsInfo();
    /// Re-sorts appFriends by the friends' levels, highest first, dropping ids without a profile.
    static void reset();
    static const std::vector<std::string>& getTop() { return appFriends(); }

    /// The server's rows for the level; none before the server sent that level, and none when it sent no list for it.
    static std::optional<std::vector<TopScore>> getTopScoresForLevel(int levelId);
    /// Whether the server sent anything for the level.
    static bool hasTopScoresForLevel(int levelId);
    /// Keeps the rows {"user_id", "score"}, read loosely: a row that is no record is an empty id with no score.
    static void setTopScoresForLevel(int levelId, const Json& rows);
    /// The stored rows of the level, sorted in place by score, highest first.
    static std::optional<std::vector<TopScore>> getSortedTopScoresForLevel(int levelId);

    /// Appends the rows' ids to the three-days-lost list and logs it at the error level.
    static void setThreeDaysLost(const Json& rows);
    static int getThreeDaysLostCount();
    /// An id picked at random from the three-days-lost list; "" when it is empty.
    static std::string getRandomLostId();

    /// Empty again, as at program start; for tests.
    static void clear();
};

} // namespace hd
