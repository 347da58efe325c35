#pragma once

#include "platform/device/IPushService.h"

namespace hd::test {

/// A push service that hands out a token: subscribe() answers on the next DeviceServices::update() with TOKEN, or
/// with PERMISSION_REFUSED once told to refuse.
class FakePushService : public pf::IPushService {
public:
    bool available() const override { return true; }
    void subscribe(const std::string& senderId) override;
    void setInForeground(bool foreground) override { _inForeground = foreground; }

    void setToken(std::string token) { _token = std::move(token); }
    void setRefuse(bool refuse) { _refuse = refuse; }
    /// As if the player opened the app from a notification.
    void openFromNotification();

    int subscriptions() const { return _subscriptions; }
    const std::string& senderId() const { return _senderId; }
    bool inForeground() const { return _inForeground; }

private:
    std::string _token = "push-token-1";
    std::string _senderId;
    bool _refuse = false;
    bool _inForeground = true;
    int _subscriptions = 0;
};

} // namespace hd::test
