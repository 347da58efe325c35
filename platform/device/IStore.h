#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace pf {

/// An order for the device's in-app store: an item name such as "coins_pack_7" and its type ("item").
struct StoreOrder {
    std::string item;
    std::string type;
};

/// The store's answer to an order: success with the store's order id, or failure with a reason.
struct StoreResult {
    bool ok = false;
    std::string orderId;
    std::string error;
};

/// The device's in-app store. Where there is none, available() says so and every order fails on a later frame.
class IStore {
public:
    virtual ~IStore() = default;

    virtual bool available() const = 0;
    /// Places an order; done runs once, on a later frame, never inside this call.
    virtual void purchase(const StoreOrder& order, std::function<void(const StoreResult&)> done) = 0;
    /// The store's price text for a product name ("coins_pack_100"), where it has one.
    virtual std::optional<std::string> priceText(std::string_view product) const = 0;
};

} // namespace pf
