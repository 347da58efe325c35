/*
 * Settles a purchase's outcome at the call, but delivers it through DeviceServices::later, so the
 * callback does not run inside purchase().
 */
#include "tests/support/FakeStore.h"

#include "platform/device/DeviceServices.h"

namespace hd::test {

void FakeStore::purchase(const pf::StoreOrder& order, std::function<void(const pf::StoreResult&)> done)
{
    _orders.push_back(order);
    pf::StoreResult result;
    result.ok = _failure.empty();
    result.error = _failure;
    if (result.ok) {
        // The order is already stored, and failed ones count too: a failure followed by a success
        // yields "order-2".
        result.orderId = "order-" + std::to_string(_orders.size());
    }
    pf::DeviceServices::later([result, done = std::move(done)] {
        if (done) {
            done(result);
        }
    });
}

std::optional<std::string> FakeStore::priceText(std::string_view product) const
{
    auto found = _prices.find(product);
    if (found == _prices.end()) {
        return std::nullopt;
    }
    return found->second;
}

} // namespace hd::test
