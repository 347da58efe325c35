#pragma once

#include "platform/device/IStore.h"

#include <map>
#include <vector>

namespace hd::test {

/// An in-app store that works: it records every order and answers on the next DeviceServices::update(), with
/// success and order ids "order-1", "order-2", ... or, once told to, with a failure.
class FakeStore : public pf::IStore {
public:
    bool available() const override { return _available; }
    void purchase(const pf::StoreOrder& order, std::function<void(const pf::StoreResult&)> done) override;
    std::optional<std::string> priceText(std::string_view product) const override;

    void setAvailable(bool available) { _available = available; }
    /// Makes the following orders fail with that reason; an empty reason makes them succeed again.
    void setFailure(std::string reason) { _failure = std::move(reason); }
    void setPrice(std::string product, std::string text) { _prices[std::move(product)] = std::move(text); }
    const std::vector<pf::StoreOrder>& orders() const { return _orders; }

private:
    bool _available = true;
    std::string _failure;
    std::map<std::string, std::string, std::less<>> _prices;
    std::vector<pf::StoreOrder> _orders;
};

} // namespace hd::test
