/*
 * Answers a subscription through DeviceServices::later() and reads the token and the refusal flag
 * only on delivery, so a test can still change either after subscribe() returns.
 */
#include "tests/support/FakePushService.h"

#include "platform/device/DeviceServices.h"

namespace hd::test {

void FakePushService::subscribe(const std::string& senderId)
{
    ++_subscriptions;
    _senderId = senderId;
    pf::DeviceServices::later(pf::keep(this, [](FakePushService& self) {
        if (self._refuse) {
            self.dispatchEventWith(std::string(PERMISSION_REFUSED));
        } else {
            self.dispatchEventWith(std::string(TOKEN), false, self._token);
        }
    }));
}

void FakePushService::openFromNotification()
{
    dispatchEventWith(std::string(OPENED_FROM_NOTIFICATION));
}

} // namespace hd::test
