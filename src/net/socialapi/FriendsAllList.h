#pragma once

#include "platform/core/Object.h"

#include <string>
#include <vector>

namespace hd {

class SocApiUser;

/// The profiles of all the player's friends that the active network returned. A new login replaces them, so the
/// list never mixes the friends of two networks or holds one network's friends twice. All static; it lives for the
/// whole run.
class FriendsAllList {
public:
    FriendsAllList() = delete;

    static const std::vector<pf::Ref<SocApiUser>>& allFriends();
    /// Replaces the list, logging the counts before, given and after.
    static void setAllFriends(std::vector<pf::Ref<SocApiUser>> friends);

    /// The first profile with that network id, or null.
    static pf::Ref<SocApiUser> getFriendById(const std::string& id);
    /// The profiles of friends who do not play, in list order.
    static std::vector<pf::Ref<SocApiUser>> getNotAppFriends();
    /// The profiles of playing friends who are stuck on a level.
    static std::vector<pf::Ref<SocApiUser>> getJammedFriends();
    static std::vector<std::string> getNotAppFriendsIds();

    /// Empty again, as at program start; for tests.
    static void clear();
};

} // namespace hd
