/*
 * Keeps one list of friend profiles and answers queries on it. Lookups by id scan this list, while
 * the split into playing and other friends comes from the ids in FriendsAppList at the time of the
 * call. Those ids must therefore be set first: with none set, every profile counts as not playing.
 */
#include "net/socialapi/FriendsAllList.h"

#include "net/socialapi/FriendsAppList.h"
#include "net/socialapi/SocApiUser.h"
#include "utils/Log.h"

namespace hd {

namespace {

std::vector<pf::Ref<SocApiUser>>& friendsSlot()
{
    static std::vector<pf::Ref<SocApiUser>> friends;
    return friends;
}

} // namespace

// Refers to the live list, so setAllFriends() and clear() change what a holder of this reference
// sees.
const std::vector<pf::Ref<SocApiUser>>& FriendsAllList::allFriends()
{
    return friendsSlot();
}

void FriendsAllList::setAllFriends(std::vector<pf::Ref<SocApiUser>> friends)
{
    // Both sizes are taken before the move, because a moved-from vector need not keep its size.
    const std::size_t before = friendsSlot().size();
    const std::size_t given = friends.size();
    friendsSlot() = std::move(friends);
    Log::add("FriendsAllList.allFriends was :", before, " set: ", given, " has: ", friendsSlot().size());
}

pf::Ref<SocApiUser> FriendsAllList::getFriendById(const std::string& id)
{
    for (const pf::Ref<SocApiUser>& user : friendsSlot()) {
        if (user && user->network_id == id) {
            return user;
        }
    }
    return nullptr;
}

std::vector<pf::Ref<SocApiUser>> FriendsAllList::getNotAppFriends()
{
    std::vector<pf::Ref<SocApiUser>> result;
    for (const pf::Ref<SocApiUser>& user : friendsSlot()) {
        if (user && !FriendsAppList::issetFriendById(user->network_id)) {
            result.push_back(user);
        }
    }
    return result;
}

std::vector<pf::Ref<SocApiUser>> FriendsAllList::getJammedFriends()
{
    std::vector<pf::Ref<SocApiUser>> result;
    for (const pf::Ref<SocApiUser>& user : friendsSlot()) {
        // Both tests are needed: a profile marked as jammed is left out if its id is not among the
        // playing friends.
        if (user && user->jammed && FriendsAppList::issetFriendById(user->network_id)) {
            result.push_back(user);
        }
    }
    return result;
}

std::vector<std::string> FriendsAllList::getNotAppFriendsIds()
{
    std::vector<std::string> ids;
    // Needs no null test, since getNotAppFriends() leaves null entries out.
    for (const pf::Ref<SocApiUser>& user : getNotAppFriends()) {
        ids.push_back(user->network_id);
    }
    return ids;
}

void FriendsAllList::clear()
{
    friendsSlot().clear();
}

} // namespace hd
