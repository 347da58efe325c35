/*
 * Stands in for a social network when the player has none: one fixed profile, no friends, and
 * purchases through the device's store. The queries answer at once, inside the call, so callers
 * must be ready for the callback before they ask. A purchase runs in steps, from the network check
 * through placeOrder to completeOrder, and the order travels along inside the callbacks. When a
 * step fails, the wait overlay is hidden and the chain stops without calling the order's callback.
 */
#include "net/socialapi/Networks/NoNetwork.h"

#include "Main.h"
#include "net/ConnectionLinks.h"
#include "net/NetworkEvent.h"
#include "net/mobile/NetworkChecker.h"
#include "net/socialapi/SocApiUser.h"
#include "net/socialapi/ZelSocApi.h"
#include "utils/LangManager.h"
#include "utils/Log.h"
#include "utils/RealTimer.h"

#include "platform/core/Bind.h"
#include "platform/device/DeviceServices.h"
#include "platform/device/IStore.h"

#include <locale>
#include <stdexcept>

namespace hd {

namespace {

constexpr std::string_view RUSSIAN = "ru";
constexpr std::string_view ENGLISH = "en";
constexpr std::string_view NO_CONNECTION_KEY = "no_conn_label";

} // namespace

// Shared by all instances, so it stays set when the adapter is replaced. It is empty until
// assigned, and completeOrder checks for that.
std::function<void(const PaymentOrder&)> NoNetwork::onOrderSeedsComplete;

NoNetwork::NoNetwork()
{
    Log::add("[SOCIAL API] Init NoNetwork (", USER_ID, ", 0, 0, 0, 0)");
}

NoNetwork::~NoNetwork() = default;

// Readiness is announced from a timer instead of inside this call, which leaves the caller
// READY_DELAY_MS to finish its own setup.
void NoNetwork::construct()
{
    _readyTimer = RealTimer::after(READY_DELAY_MS, pf::weak(this, [](NoNetwork&) {
                                       NetworkEvent ready{std::string(NetworkEvent::API_READY)};
                                       ZelSocApi::GLOBAL_DISPATCHER().dispatchEvent(ready);
                                   }));
}

pf::Ref<SocApiUser> NoNetwork::fixedProfile()
{
    auto user = std::make_shared<SocApiUser>();
    user->network_id = USER_ID;
    user->first_name = PLAYER_NAME;
    user->last_name = PLAYER_NAME;
    return user;
}

// Goes through getProfiles, which ignores the ids it is given and answers with the same profile
// for any request.
void NoNetwork::getAppUserInfo(const UsersCallback& callback)
{
    getProfiles({USER_ID}, callback);
}

void NoNetwork::getAppFriends(const IdsCallback& callback)
{
    if (callback) {
        callback({});
    }
}

void NoNetwork::getAllFriends(const UsersCallback& callback)
{
    if (callback) {
        callback({});
    }
}

void NoNetwork::getProfiles(const std::vector<std::string>&, const UsersCallback& callback)
{
    if (callback) {
        callback({fixedProfile()});
    }
}

void NoNetwork::getUserSettings(const std::function<void()>& onGetSettings)
{
    if (onGetSettings) {
        onGetSettings();
    }
}

std::vector<std::string> NoNetwork::sendRequest(const std::string&, const std::vector<std::string>& uids,
                                                const SentCallback&, const std::function<void()>&,
                                                const std::function<void()>&)
{
    return uids;
}

// Nothing is bought before the network check answers. The order is moved into the handler, so it
// does not depend on the caller's arguments still being alive.
void NoNetwork::showPaymentOrOrderBox(int needReals, int, const std::string& orderItem, const std::string& orderType,
                                      OrderCallback orderCompleteCallback)
{
    _needReals = needReals;
    PaymentOrder order{orderItem, orderType, std::move(orderCompleteCallback), {}};
    // An order must still complete once paid, even if a new login has replaced this adapter meanwhile.
    NetworkChecker::getInstance().checkNetwork(
        pf::keep(this,
                 [needReals, order = std::move(order)](NoNetwork& self, bool online) {
                     if (!online) {
                         ConnectionLinks::call(ConnectionLinks::hideWaitOverlay);
                         // The toast is an optional hook and calling an empty std::function would
                         // throw, hence the test.
                         if (ConnectionLinks::showToast) {
                             ConnectionLinks::showToast(LangManager::get(std::string(NO_CONNECTION_KEY)), true);
                         }
                         return;
                     }
                     // The captured order is const inside the handler, so placeOrder receives its
                     // own copy.
                     self.placeOrder(needReals, order);
                 }),
        true);
}

void NoNetwork::placeOrder(int needReals, PaymentOrder order)
{
    const pf::Ref<pf::IStore> store = pf::DeviceServices::store();
    if (!store) {
        Log::w("NoNetwork: no store for the order", order.itemName);
        ConnectionLinks::call(ConnectionLinks::hideWaitOverlay);
        return;
    }
    // Built before the purchase call because the capture there moves order away; its names must
    // not be read from order afterwards.
    const pf::StoreOrder storeOrder{order.itemName, order.itemType};
    store->purchase(storeOrder, pf::keep(this, [needReals, order = std::move(order)](NoNetwork& self,
                                                                                     const pf::StoreResult& result) {
                        if (!result.ok) {
                            Log::w("NoNetwork: the store refused the order", order.itemName, result.error);
                            ConnectionLinks::call(ConnectionLinks::hideWaitOverlay);
                            return;
                        }
                        self.completeOrder(needReals, order);
                    }));
}

// Runs once the store has accepted the purchase. The order's own callback comes first, then, for
// items whose name starts with GOLD_PACK_PREFIX, the shared handler.
void NoNetwork::completeOrder(int needReals, PaymentOrder order)
{
    _pendingOrder = std::move(order);
    // Refers into _pendingOrder and is valid only until the reset below, so both callbacks must
    // run before it. The sale report needs just needReals.
    const PaymentOrder& completed = *_pendingOrder;
    if (completed.callback) {
        completed.callback(completed);
    }
    if (completed.itemName.starts_with(GOLD_PACK_PREFIX) && onOrderSeedsComplete) {
        onOrderSeedsComplete(completed);
    }
    _pendingOrder.reset();
    Main::reportAppEvent(SALE_EVENT, std::to_string(needReals), SALE_CURRENCY);
}

std::string NoNetwork::getLanguage() const
{
    return languageFor(systemLanguage());
}

// "ru" must be the whole language part: "ru", "ru_RU.UTF-8" and "ru-RU" give Russian, while "rum",
// "C" and an empty name give English. The length is compared before the character after the prefix
// is looked at.
std::string NoNetwork::languageFor(const std::string& systemLanguage)
{
    const bool russian = systemLanguage.starts_with(RUSSIAN) &&
                         (systemLanguage.size() == RUSSIAN.size() || systemLanguage[RUSSIAN.size()] == '_' ||
                          systemLanguage[RUSSIAN.size()] == '-' || systemLanguage[RUSSIAN.size()] == '.');
    return std::string(russian ? RUSSIAN : ENGLISH);
}

// The empty name asks for the user's preferred locale without changing the program's global one.
// The constructor throws runtime_error when the environment names a locale the system lacks; the
// empty result then leads languageFor to English.
std::string NoNetwork::systemLanguage()
{
    try {
        return std::locale("").name();
    } catch (const std::runtime_error&) {
        return {};
    }
}

} // namespace hd
