#pragma once

#include "platform/core/EventDispatcher.h"

#include <string>
#include <string_view>

namespace pf {

/// The device's push notifications. After subscribe() the service sends TOKEN (data: the token as std::string) or
/// PERMISSION_REFUSED; OPENED_FROM_NOTIFICATION when the player came in through a notification.
class IPushService : public EventDispatcher {
public:
    static constexpr std::string_view TOKEN = "pushToken";
    static constexpr std::string_view PERMISSION_REFUSED = "pushPermissionRefused";
    static constexpr std::string_view OPENED_FROM_NOTIFICATION = "pushOpenedFromNotification";

    virtual bool available() const = 0;
    /// Registers for push notifications under a sender id.
    virtual void subscribe(const std::string& senderId) = 0;
    virtual void setInForeground(bool foreground) = 0;
};

} // namespace pf
