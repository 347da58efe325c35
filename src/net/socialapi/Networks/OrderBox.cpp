/*
 * Carries one purchase from request to result. order() stores it in _pending and checks the
 * connection, purchase() passes it to the device's store, and complete() takes it out and informs
 * those interested. _pending is the state that links these steps: while it is set, new orders are
 * turned away, and each ending, good or bad, clears it. An order that fails is dropped without
 * running its callback.
 */
#include "net/socialapi/Networks/OrderBox.h"

#include "Main.h"
#include "net/ConnectionLinks.h"
#include "net/mobile/NetworkChecker.h"
#include "net/socialapi/Networks/NoNetwork.h"
#include "utils/LangManager.h"
#include "utils/Log.h"

#include "platform/core/Bind.h"
#include "platform/device/DeviceServices.h"
#include "platform/device/IStore.h"

namespace hd {

namespace {

/// How each network's box logs an order's end: VK and OK in their own words, OK as a warning and an error, Mail.ru
/// its success only.
struct OrderLines {
    // Compared with the name the adapter gives its OrderBox, such as "OKM" from OKMNetwork.
    std::string_view box;
    std::string_view success;
    // When empty, a failure leaves no log line.
    std::string_view failure;
    bool loud = false;
};
constexpr OrderLines ORDER_LINES[] = {
    {"VKM", "onOrderSuccess:: ", "onOrderFail:: "},
    {"OKM", "OKM: ", "OKM: Order fail ", true},
    {"MMM", "Order OK: ", ""},
};

// The result points into the constant table, so it stays valid. It is null for a name that is not
// listed, and callers then log a general line that starts with the box's name.
const OrderLines* linesOf(std::string_view box)
{
    for (const OrderLines& lines : ORDER_LINES) {
        if (lines.box == box) {
            return &lines;
        }
    }
    return nullptr;
}

} // namespace

OrderBox::OrderBox(std::string name, Success onSuccess) : _name(std::move(name)), _onSuccess(std::move(onSuccess)) {}

void OrderBox::order(int needReals, const std::string& itemName, const std::string& itemType,
                     SocApiNetwork::OrderCallback callback)
{
    // The new order is ignored and its callback never runs; the order already under way is not
    // touched.
    if (_pending) {
        return;
    }
    // Set before the connection check starts, so the box already counts as busy during the check
    // and not just during the purchase.
    _pending = PaymentOrder{itemName, itemType, std::move(callback), {}};
    Log::add(_name + " showOrderBox:: itemName " + itemName + " itemType " + itemType);
    NetworkChecker::getInstance().checkNetwork(pf::keep(this,
                                                        [needReals](OrderBox& self, bool online) {
                                                            if (!online) {
                                                                ConnectionLinks::call(ConnectionLinks::hideWaitOverlay);
                                                                // The toast is shown only if a handler is installed.
                                                                if (ConnectionLinks::showToast) {
                                                                    ConnectionLinks::showToast(
                                                                        LangManager::get("no_conn_label"), true);
                                                                }
                                                                Log::add("NO CONNECTION");
                                                                self.drop();
                                                                return;
                                                            }
                                                            self.purchase(needReals);
                                                        }),
                                               true);
}

void OrderBox::purchase(int needReals)
{
    const pf::Ref<pf::IStore> store = pf::DeviceServices::store();
    // Without a store nothing could ever answer, so the order is dropped here; otherwise _pending
    // would stay set and block later orders.
    if (!store || !_pending) {
        Log::w(_name + ": no store for the order");
        ConnectionLinks::call(ConnectionLinks::hideWaitOverlay);
        drop();
        return;
    }
    store->purchase({_pending->itemName, _pending->itemType},
                    pf::keep(this, [needReals](OrderBox& self, const pf::StoreResult& result) {
                        // The log line depends on the box: "OKM" logs an error, "VKM" a plain
                        // line, "MMM" nothing, and an unlisted name a warning. The overlay and the
                        // pending order are cleared in every case.
                        if (!result.ok) {
                            const OrderLines* lines = linesOf(self._name);
                            if (!lines) {
                                Log::w(self._name + ": Order fail " + result.error);
                            } else if (lines->loud) {
                                Log::e(std::string(lines->failure) + result.error);
                            } else if (!lines->failure.empty()) {
                                Log::add(std::string(lines->failure) + result.error);
                            }
                            ConnectionLinks::call(ConnectionLinks::hideWaitOverlay);
                            self.drop();
                            return;
                        }
                        self.complete(needReals, result.orderId);
                    }));
}

// Runs the followers of a successful purchase in a fixed order: the order's callback, the gold
// pack completion, the adapter's own hook, then the sale event.
void OrderBox::complete(int needReals, const std::string& orderId)
{
    // With no order pending there is nothing to complete, so a repeated success answer cannot run
    // the callback or credit a gold pack twice.
    if (!_pending) {
        return;
    }
    const OrderLines* lines = linesOf(_name);
    if (!lines) {
        Log::add(_name + " Order OK: " + orderId);
    } else if (lines->loud) {
        Log::w(std::string(lines->success) + orderId);
    } else {
        Log::add(std::string(lines->success) + orderId);
    }
    // The order is moved out and the box freed before any callback runs, so a callback can place
    // the next order at once. The local copy stays valid until the sale has been reported.
    PaymentOrder order = std::move(*_pending);
    _pending.reset();
    if (order.callback) {
        order.callback(order);
    }
    // An item such as "coins_pack_3" matches the prefix; other items end with their own callback.
    // The handler is tested because it may be empty.
    if (order.itemName.starts_with(NoNetwork::GOLD_PACK_PREFIX) && NoNetwork::onOrderSeedsComplete) {
        NoNetwork::onOrderSeedsComplete(order);
    }
    if (_onSuccess) {
        _onSuccess(needReals, orderId);
    }
    Main::reportAppEvent(NoNetwork::SALE_EVENT, std::to_string(needReals), NoNetwork::SALE_CURRENCY);
}

void OrderBox::drop()
{
    _pending.reset();
}

} // namespace hd
