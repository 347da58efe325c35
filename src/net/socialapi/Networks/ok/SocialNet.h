#pragma once

#include "platform/core/EventDispatcher.h"

#include <string>
#include <string_view>

namespace hd {

/// The base of a social network's web-canvas client: the names of its events and its operations, which do nothing
/// here.
class SocialNet : public pf::EventDispatcher {
public:
    static constexpr std::string_view on_received_user_info = "onReceivedUserInfo";
    static constexpr std::string_view on_received_friend_list = "onReceivedFriendList";
    static constexpr std::string_view on_received_vote_count = "onReceivedVoteCount";
    static constexpr std::string_view on_all_friends_received = "onAllFriendsRecieved";

    virtual void login(const std::string&) {}
    virtual void request_user_info() {}
    virtual void request_friend_list() {}
    virtual void request_vote_count() {}
    virtual void request_friends_all() {}
    virtual void show_invite_window() {}
};

} // namespace hd
