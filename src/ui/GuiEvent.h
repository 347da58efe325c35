#pragma once

#include "platform/core/Event.h"

#include <any>
#include <string>
#include <string_view>
#include <utility>

namespace hd {

/// An event of the screens' bus (Display::GLOBAL_DISPATCHER): a type and one optional value, its param.
class GuiEvent : public pf::Event {
public:
    static constexpr std::string_view END_GAME = "end_game";
    static constexpr std::string_view UI_UPDATE_DIALOG = "UI_UPDATE_DIALOG";
    static constexpr std::string_view UI_UPDATE_USER = "UI_UPDATE_USER";

    explicit GuiEvent(std::string type, std::any param = {}) : pf::Event(std::move(type), false, std::move(param)) {}

    const std::any& param() const { return data(); }
};

} // namespace hd
