#pragma once

#include "platform/core/Event.h"

#include <any>
#include <string>
#include <string_view>
#include <utility>

namespace hd {

/// The param of NetworkEvent::UNJAMMED_FRIEND: the helped friend's network id.
struct UnjammedFriend {
    std::string id;
};

/// An event of the server link and the network registry: a type and one optional value, its param.
class NetworkEvent : public pf::Event {
public:
    static constexpr std::string_view INIT_OK = "init_ok";
    static constexpr std::string_view LANG_READY = "lang_ready";
    static constexpr std::string_view AUTH_OK = "auth_ok";
    static constexpr std::string_view UPDATE_USER = "update_user";
    static constexpr std::string_view UPDATE_USER_BOOSTERS = "update_user_boosters";
    static constexpr std::string_view FRIEND_COLLECTED = "friend_collected";
    static constexpr std::string_view QUEST = "quest";
    static constexpr std::string_view API_READY = "api_ready";
    static constexpr std::string_view FRIENDS_APP_LIST_LOADED = "friends_app_list_loaded";
    static constexpr std::string_view FRIENDS_LIST_LOADED = "friends_list_loaded";
    static constexpr std::string_view V_ACTION_CHANGE = "v_action_change";
    /// The player helped a stuck friend; the param is an UnjammedFriend.
    static constexpr std::string_view UNJAMMED_FRIEND = "unjammed_friend";
    /// The connectivity checker's result: {"networkAvailable": bool, "isFifthCheckAtARow": bool}.
    static constexpr std::string_view NET_CHECKED = "net_checked";
    static constexpr std::string_view STARTED_NET_CKECKING = "started_net_checking";

    explicit NetworkEvent(std::string type, std::any param = {}) : pf::Event(std::move(type), false, std::move(param))
    {
    }

    const std::any& param() const { return data(); }
};

} // namespace hd
