#pragma once

#include "net/socialapi/Networks/SocApiNetwork.h"

#include "platform/core/Object.h"

#include <functional>
#include <optional>
#include <string>

namespace hd {

/// The real-money order of a network adapter: one at a time, after a connectivity check, through the device's store.
/// The store's success runs the order's callback, completes a gold pack once through NoNetwork::onOrderSeedsComplete
/// and reports the sale; a lost connection or the store's failure drops the order and takes the wait overlay away.
/// The order completes even when its adapter has been replaced meanwhile.
class OrderBox final : public pf::Object {
public:
    /// What an adapter adds on success: its log line and, on Mail.ru, the revenue analytics.
    using Success = std::function<void(int needReals, const std::string& orderId)>;

    OrderBox(std::string name, Success onSuccess = {});

    /// Ignored while an order is pending.
    void order(int needReals, const std::string& itemName, const std::string& itemType,
               SocApiNetwork::OrderCallback callback);
    bool pending() const { return _pending.has_value(); }

private:
    void purchase(int needReals);
    void complete(int needReals, const std::string& orderId);
    void drop();

    std::string _name;
    Success _onSuccess;
    std::optional<PaymentOrder> _pending;
};

} // namespace hd
