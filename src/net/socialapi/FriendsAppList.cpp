/*
 * Holds the ids of the friends who play, along with level scores, collected friends and lost
 * friends, in one shared state. Server rows are matched by id to the profiles in FriendsAllList,
 * and level, VIP, jammed and collected marks are written onto those profiles. The playing ids and
 * the profiles must both be set before such rows arrive, because rows that find no match are
 * skipped and not kept for later.
 */
#include "net/socialapi/FriendsAppList.h"

#include "net/socialapi/FriendsAllList.h"
#include "net/socialapi/SocApiUser.h"
#include "utils/Log.h"

#include "platform/core/Random.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <functional>
#include <map>

namespace hd {

namespace {

struct State {
    std::vector<std::string> appFriends;
    // Keyed by the level id as text. A missing key means no result was set, an empty optional
    // means the result was not an array, and an empty list means there were no scores.
    std::map<std::string, std::optional<std::vector<TopScore>>> topScores;
    std::vector<std::string> collected;
    std::vector<std::string> threeDaysLost;
};

State& state()
{
    static State s;
    return s;
}

std::string idOf(const Json& row)
{
    const Json* id = JsonRead::find(row, "user_id");
    return id ? JsonRead::toText(*id) : std::string();
}

/// Runs apply on the profile of every row's playing friend; a playing friend without a profile is logged.
void forPlayingFriends(const Json& rows, const std::function<void(SocApiUser&, const Json&)>& apply)
{
    // Anything but an array leaves the profiles untouched.
    if (!rows.is_array()) {
        return;
    }
    for (const Json& row : rows) {
        const std::string id = idOf(row);
        if (!FriendsAppList::issetFriendById(id)) {
            continue;
        }
        const pf::Ref<SocApiUser> user = FriendsAllList::getFriendById(id);
        if (!user) {
            Log::add("lost friend:", id);
            continue;
        }
        apply(*user, row);
    }
}

// Puts commas between the ids alone: "12" and "7" give "12,7", and an empty list gives an empty
// text.
std::string joined(const std::vector<std::string>& ids)
{
    std::string text;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        text += i == 0 ? ids[i] : "," + ids[i];
    }
    return text;
}

} // namespace

const std::vector<std::string>& FriendsAppList::appFriends()
{
    return state().appFriends;
}

void FriendsAppList::setAppFriends(std::vector<std::string> ids)
{
    state().appFriends = std::move(ids);
}

bool FriendsAppList::issetFriendById(const std::string& id)
{
    const std::vector<std::string>& ids = state().appFriends;
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

void FriendsAppList::initFriendsLevel(const Json& rows)
{
    forPlayingFriends(rows, [](SocApiUser& user, const Json& row) {
        // The present value is the fallback, so a row without one of the fields does not wipe what
        // the profile had.
        user.level = JsonRead::intAt(row, "level", user.level);
        user.total_score = JsonRead::intAt(row, "total_score", user.total_score);
    });
}

void FriendsAppList::initVipFriends(const Json& rows)
{
    // Sets the mark and does not clear it: a friend absent from later rows stays VIP until the
    // profile is replaced.
    forPlayingFriends(rows, [](SocApiUser& user, const Json&) { user.vip = true; });
}

void FriendsAppList::initJammedFriends(const Json& rows)
{
    forPlayingFriends(rows, [](SocApiUser& user, const Json&) { user.jammed = true; });
}

void FriendsAppList::initCollectedFriends(const Json& ids)
{
    std::vector<std::string> collected;
    if (ids.is_array()) {
        for (const Json& id : ids) {
            collected.push_back(JsonRead::toText(id));
        }
    }
    // Replaces the earlier ids. Input that is not an array gives an empty list, which clears the
    // mark on all matched profiles below.
    state().collected = std::move(collected);
    const std::vector<std::string>& kept = state().collected;
    for (const pf::Ref<SocApiUser>& user : getFullFriendsInfo()) {
        // Written both ways, unlike the VIP and jammed marks, so a friend no longer in the list
        // loses it.
        user->collected = std::find(kept.begin(), kept.end(), user->network_id) != kept.end();
    }
}

const std::vector<std::string>& FriendsAppList::collectedFriends()
{
    return state().collected;
}

std::string FriendsAppList::toStr()
{
    return joined(state().appFriends);
}

// Follows the order of the playing ids, not that of the profiles, and leaves out ids without a
// profile.
std::vector<pf::Ref<SocApiUser>> FriendsAppList::getFullFriendsInfo()
{
    std::vector<pf::Ref<SocApiUser>> result;
    for (const std::string& id : state().appFriends) {
        if (pf::Ref<SocApiUser> user = FriendsAllList::getFriendById(id)) {
            result.push_back(std::move(user));
        }
    }
    return result;
}

// Reorders the playing ids by level, highest first, and does not empty the list as clear() does.
// Equal levels keep their order and ids without a profile drop out: a at level 5, b at 12, c
// without a profile and d at 5 become b, a, d. Called before the profiles are set, it leaves no
// ids.
void FriendsAppList::reset()
{
    std::vector<pf::Ref<SocApiUser>> friends = getFullFriendsInfo();
    std::stable_sort(friends.begin(), friends.end(),
                     [](const pf::Ref<SocApiUser>& a, const pf::Ref<SocApiUser>& b) { return a->level > b->level; });
    std::vector<std::string> ids;
    ids.reserve(friends.size());
    for (const pf::Ref<SocApiUser>& user : friends) {
        ids.push_back(user->network_id);
    }
    state().appFriends = std::move(ids);
}

std::optional<std::vector<TopScore>> FriendsAppList::getTopScoresForLevel(int levelId)
{
    const auto found = state().topScores.find(std::to_string(levelId));
    // Gives an empty optional both for a level with no entry and for one whose result was not an
    // array; hasTopScoresForLevel() tells the two apart.
    return found == state().topScores.end() ? std::nullopt : found->second;
}

bool FriendsAppList::hasTopScoresForLevel(int levelId)
{
    return state().topScores.contains(std::to_string(levelId));
}

void FriendsAppList::setTopScoresForLevel(int levelId, const Json& rows)
{
    // Creates the entry even when the rows turn out to be no array, so hasTopScoresForLevel() is
    // true after any call for this level.
    std::optional<std::vector<TopScore>>& kept = state().topScores[std::to_string(levelId)];
    kept.reset();
    if (!rows.is_array()) {
        return;
    }
    // An empty array thus leaves an empty list, not an empty optional.
    kept.emplace();
    for (const Json& row : rows) {
        kept->push_back(TopScore{JsonRead::textAt(row, "user_id"), JsonRead::intAt(row, "score")});
    }
}

std::optional<std::vector<TopScore>> FriendsAppList::getSortedTopScoresForLevel(int levelId)
{
    const auto found = state().topScores.find(std::to_string(levelId));
    if (found == state().topScores.end() || !found->second) {
        return std::nullopt;
    }
    std::vector<TopScore>& rows = *found->second;
    // Sorts the kept rows themselves and returns a copy, so getTopScoresForLevel() gives the
    // sorted order from then on. Equal scores keep their order.
    std::stable_sort(rows.begin(), rows.end(), [](const TopScore& a, const TopScore& b) { return a.score > b.score; });
    return rows;
}

void FriendsAppList::setThreeDaysLost(const Json& rows)
{
    if (rows.is_array()) {
        for (const Json& row : rows) {
            // Adds to the ids already held; clear() is what empties them.
            state().threeDaysLost.push_back(idOf(row));
        }
    }
    Log::e("three days lost friends:", joined(state().threeDaysLost));
}

int FriendsAppList::getThreeDaysLostCount()
{
    return static_cast<int>(state().threeDaysLost.size());
}

std::string FriendsAppList::getRandomLostId()
{
    const std::vector<std::string>& ids = state().threeDaysLost;
    // An empty list has no element to pick, so the caller gets an empty text.
    if (ids.empty()) {
        return {};
    }
    return ids[static_cast<std::size_t>(pf::Random::decor().nextInt(static_cast<int>(ids.size())))];
}

void FriendsAppList::clear()
{
    // Replaces the whole state, so a field added to State is cleared here too. The marks on the
    // profiles belong to FriendsAllList and stay.
    state() = State{};
}

} // namespace hd
