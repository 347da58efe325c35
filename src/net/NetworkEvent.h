#pragma once

#include "platform/core/Event.h"

#include <any>
#include <string>
#include <string_view>
#include <utility>

namespace hd {

/// An event of the server link and the network registry: a type and one optional value, its param.
class NetworkEvent : public pf::Event {
public:
    static constexpr std::string_view INIT_OK = "init_ok";
    static constexpr std::string_view LANG_READY = "lang_ready";
    static constexpr std::string_view AUTH_OK = "auth_ok";
    static constexpr std::string_view UPDATE_USER = "update_user";

    explicit NetworkEvent(std::string type, std::any param = {}) : pf::Event(std::move(type), false, std::move(param))
    {
    }

    const std::any& param() const { return data(); }
};

} // namespace hd
