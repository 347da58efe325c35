#pragma once

#include "platform/core/Event.h"

#include <any>
#include <string>
#include <string_view>

namespace hd {

/// What the Odnoklassniki canvas client reports of the canvas page: a payment's outcome (data: bool, true when it
/// succeeded) or a notification's answer (data: pf::OkCanvasAnswer).
class BodyEvent : public pf::Event {
public:
    static constexpr std::string_view PAYMENT_STATUS = "PAYMENT_STATUS";
    static constexpr std::string_view NOTIFICATION_STATUS = "NOTIFICATION_STATUS";

    BodyEvent(std::string_view type, std::any payload) : pf::Event(std::string(type), false, std::move(payload)) {}
};

} // namespace hd
