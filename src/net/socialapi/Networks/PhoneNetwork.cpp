#include "net/socialapi/Networks/PhoneNetwork.h"

#include "net/NetworkEvent.h"
#include "net/socialapi/ZelSocApi.h"
#include "utils/Log.h"
#include "utils/RealTimer.h"

#include "platform/core/Bind.h"

#include <nlohmann/json.hpp>

namespace hd {

PhoneNetwork::PhoneNetwork(std::string uid, std::string orderName, OrderBox::Success onOrder, double readyDelayMs)
    : _uid(std::move(uid)),
      _orders(pf::make<OrderBox>(std::move(orderName), std::move(onOrder))),
      _readyDelayMs(readyDelayMs)
{
}

PhoneNetwork::~PhoneNetwork() = default;

void PhoneNetwork::construct()
{
    _readyTimer = RealTimer::after(_readyDelayMs, pf::weak(this, [](PhoneNetwork&) {
                                       NetworkEvent ready{std::string(NetworkEvent::API_READY)};
                                       ZelSocApi::GLOBAL_DISPATCHER().dispatchEvent(ready);
                                   }));
}

std::string PhoneNetwork::getUserNetworkId() const
{
    return _uid;
}

void PhoneNetwork::getAppUserInfo(const UsersCallback& callback)
{
    Log::add("getAppuserInfo");
    getProfiles({_uid}, callback);
}

void PhoneNetwork::showPaymentOrOrderBox(int needReals, int, const std::string& orderItem, const std::string& orderType,
                                         OrderCallback orderCompleteCallback)
{
    _orders->order(needReals, orderItem, orderType, std::move(orderCompleteCallback));
}

void PhoneNetwork::showOrderBox(const std::string& itemName, const std::string& itemType, OrderCallback callback)
{
    _orders->order(0, itemName, itemType, std::move(callback));
}

void PhoneNetwork::sigIt(Json& request)
{
    Log::add("Calc request signature:");
    request["sig"] = signatureOf(request, ZelSocApi::auth_key());
}

bool PhoneNetwork::answeredEmpty(const std::vector<std::string>& uids, const UsersCallback& callback)
{
    if (!uids.empty()) {
        return false;
    }
    if (callback) {
        callback({});
    }
    return true;
}

} // namespace hd
