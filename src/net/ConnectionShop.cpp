/*
 * Sells boosters for the player's gold, and gold packs, wheel rolls and VIP through the social
 * network's payment box. A booster purchase first waits for the network check, then either sends a
 * purchase command or, when offline or without a social network, is emulated locally. A paid gold
 * pack is finished in onOrderSeedsComplete, which may credit the gold here and then runs the
 * stored completion. The completions sit in shared single slots, _callback for gold purchases and
 * _bspCallback for gold packs and wheel rolls, so a newer purchase replaces the one waiting in its
 * slot.
 */
#include "net/Connection.h"

#include "data/Booster.h"
#include "data/SeedPacksList.h"
#include "data/User.h"
#include "net/ConnectionDetail.h"
#include "net/ConnectionLinks.h"
#include "net/mobile/NetworkChecker.h"
#include "net/socialapi/Networks/SocApiNetwork.h"
#include "net/socialapi/ZelSocApi.h"
#include "statistics/ZelStatistics.h"
#include "utils/Log.h"
#include "utils/TimeoutUtil.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <memory>

namespace hd {

using namespace JsonRead;

namespace {

constexpr const char* WHEEL_ITEM = "wheelRoll_777";
constexpr const char* VIP_ITEM = "vip_110";
constexpr const char* ORDER_TYPE = "item";

bool onSocialNetwork()
{
    return ZelSocApi::network != ZelSocApi::NO;
}

void report(const Connection::FailCallback& onFail, Connection::PurchaseFailure why)
{
    if (onFail) {
        onFail(why);
    }
}

bool boughtOk(const Json& reply)
{
    // A missing status, one that is no string and any text other than "ok" all count as a refusal.
    const Json* status = find(reply, "buy_status");
    return status && status->is_string() && *status == "ok";
}

/// The handling of a purchase's reply: applied, then the failure reported when it carried no "ok". A failure releases
/// the purchase's completion, unless a later purchase took its place.
void sendPurchase(const std::string& command, const Json& params, const Connection::FailCallback& onFail)
{
    Connection::sendCommand(
        command,
        [onFail](const std::string& reply) {
            // The overlay goes before the reply is applied. The reply is applied even when it
            // turns out to be a refusal, since the status is read from the parsed result.
            ConnectionLinks::call(ConnectionLinks::hideWaitOverlay);
            Json applied = Connection::parseResponse(reply);
            if (!boughtOk(applied)) {
                Log::add(std::string("buy:: no ok in the reply"));
                report(onFail, Connection::PurchaseFailure::Refused);
            }
        },
        params,
        [onFail] {
            // Failed means the command itself did not succeed; Refused, above, means a reply came
            // without an "ok".
            ConnectionLinks::call(ConnectionLinks::hideWaitOverlay);
            report(onFail, Connection::PurchaseFailure::Failed);
        });
}

/// Applies the reply when there is one, hides the wait overlay and opens the gold bank.
void getSeedPackCallback(const std::string& reply = {})
{
    // Called without a reply, as rememberAndOpenBank does, this only switches from the overlay to
    // the bank.
    if (!reply.empty()) {
        Connection::parseResponse(reply);
    }
    ConnectionLinks::call(ConnectionLinks::hideWaitOverlay);
    ConnectionLinks::call(ConnectionLinks::showGoldBank);
}

/// The shop item's remembered order (ShopItem.setLastOrder), retried once gold has come; then the gold bank.
void rememberAndOpenBank(const Booster& item, const Connection::Callback& callback)
{
    if (ConnectionLinks::setLastOrder) {
        ConnectionLinks::setLastOrder(item.id(), callback);
    }
    getSeedPackCallback();
}

} // namespace

// Filled by buyCoinsPack and buyWheelRoll, and emptied by whichever order completion runs next.
Connection::Callback Connection::_bspCallback;
std::string Connection::_currPackid;

// The level price takes precedence and ignores any first-purchase offer. Outside a level the
// offer's price applies only if the item uses it and actually has one; otherwise the ordinary
// price does.
int Connection::purchasePrice(const Booster& item, bool inLevel)
{
    if (inLevel) {
        return item.getLevelPrice();
    }
    if (item.useFirst() && item.firstBuy) {
        return item.firstBuy->price;
    }
    return item.getPrice();
}

void Connection::buyBoosterForSeeds(const pf::Ref<Booster>& item, Callback callback, FailCallback onFail)
{
    if (!item) {
        return;
    }
    Log::add("buyBoosterForSeeds::", item->id());
    const int price = purchasePrice(*item);
    // This check only decides on the early overlay, the statistics and the completion. The gold is
    // checked again once the network check answers, because it may have changed by then.
    if (User::player().canBuy(price)) {
        ConnectionLinks::call(ConnectionLinks::showWaitOverlay);
        long long itemNumber = -1;
        idNumber(item->id(), itemNumber);
        ZelStatistics::trackPayment(price, 1, User::player().level(), false, itemNumber);
        _callback = callback;
    }
    // The check may answer after this method has returned, so the handler keeps its own reference
    // to the item and copies of the callbacks.
    pf::Ref<Booster> bought = item;
    NetworkChecker::getInstance().checkNetwork([bought, price, callback, onFail](bool online) {
        if (!online || !onSocialNetwork()) {
            // The emulation charges the price the player was shown, and opens the bank when the gold is short.
            emulateBuy(bought->id(), callback, false, 0, false, price,
                       [onFail] { report(onFail, PurchaseFailure::NotEnoughGold); });
            return;
        }
        if (User::player().canBuy(price)) {
            ConnectionLinks::call(ConnectionLinks::showWaitOverlay);
            _callback = callback;
            Json params{{"booster_id", bought->id()}};
            // Only an action item names its stock; for other items the parameter is left out.
            if (bought->isAction()) {
                params["stock_id"] = bought->stock_id;
            }
            sendPurchase("buy_booster", params, onFail);
        } else {
            rememberAndOpenBank(*bought, callback);
            report(onFail, PurchaseFailure::NotEnoughGold);
        }
        getSeedPack();
    });
}

void Connection::buyLevelBooster(const pf::Ref<Booster>& item, Callback callback, FailCallback onFail)
{
    if (!item) {
        return;
    }
    Log::add("buyLevelBooster::", item->id());
    pf::Ref<Booster> bought = item;
    NetworkChecker::getInstance().checkNetwork([bought, callback, onFail](bool online) {
        // The price is worked out when the check answers, not when the player asks, so the
        // affordability test and the emulation use the same figure.
        const int price = purchasePrice(*bought, true);
        if (!online || !onSocialNetwork()) {
            emulateBuy(bought->id(), callback, false, 0, true, price,
                       [onFail] { report(onFail, PurchaseFailure::NotEnoughGold); });
            return;
        }
        if (User::player().canBuy(price)) {
            ConnectionLinks::call(ConnectionLinks::showWaitOverlay);
            _callback = callback;
            sendPurchase("buy_level_booster", Json{{"booster_id", bought->id()}}, onFail);
            return;
        }
        rememberAndOpenBank(*bought, callback);
        report(onFail, PurchaseFailure::NotEnoughGold);
    });
}

void Connection::sendGiftToFriend(const std::string& giftId, int price, const std::vector<std::string>& ids,
                                  Callback callback)
{
    // The price goes to the statistics only; the command names just the gift and its receivers.
    ZelStatistics::trackPayment(price, 1, User::player().level(), false, toInt(Json(giftId)));
    _callback = std::move(callback);
    std::string uids;
    for (const std::string& id : ids) {
        uids += (uids.empty() ? "" : ",") + id;
    }
    sendCommand("buy_gift", ConnectionDetail::applyReply, Json{{"gift_id", giftId}, {"uids", uids}});
}

void Connection::getSeedPack()
{
    // Despite its name, this only takes the wait overlay down; it requests no pack and credits
    // nothing.
    ConnectionLinks::call(ConnectionLinks::hideWaitOverlay);
}

void Connection::buyCoinsPack(const std::string& packId, Callback callback)
{
    const SeedPack* pack = SeedPacksList::getSeedPackById(packId);
    _bspCallback = std::move(callback);
    _currPackid = packId;
    Log::add("==PURCHASE== buyCoinsPack::", packId);
    if (!pack || !ZelSocApi::api()) {
        Log::w("buyCoinsPack:: no such pack or no network", packId);
        ConnectionLinks::call(ConnectionLinks::hideWaitOverlay);
        return;
    }
    // Fractions are dropped, so a price of 49.9 is charged as 49.
    const int amount = static_cast<int>(std::floor(toNumber(Json(pack->price))));
    // The prefix marks the item as a gold pack, and onOrderSeedsComplete strips it again to find
    // the pack. The handler given here is empty because the crediting and the stored completion
    // are dealt with there.
    ZelSocApi::api()->showPaymentOrOrderBox(amount, 0, std::string(GOLD_PACK_PREFIX) + packId, ORDER_TYPE,
                                            [](const PaymentOrder&) {});
}

void Connection::onOrderSeedsComplete(const PaymentOrder& order, bool creditHere)
{
    Log::add("==PURCHASE== onOrderSeedsComplete::", _currPackid);
    // The item's name is preferred and its id used only when the name is empty. The prefix is
    // optional, so prefixed and bare ids lead to the same pack.
    std::string packId = order.itemName.empty() ? order.itemId : order.itemName;
    if (packId.starts_with(GOLD_PACK_PREFIX)) {
        packId.erase(0, GOLD_PACK_PREFIX.size());
    }
    // The order names its own pack; the last ordered one only stands in for an order that names none.
    const SeedPack* pack = SeedPacksList::getSeedPackById(packId.empty() ? _currPackid : packId);
    const bool social = onSocialNetwork();
    // The gold is added here only without a social network, while offline, or when the caller asks
    // for it. Otherwise the balance is left to the refresh at the end.
    if (pack && (!social || !NetworkChecker::networkAvailable || creditHere)) {
        // A bonus counts only when positive: 100 with a bonus of 20 gives 120, and with a bonus of
        // -5 stays 100.
        const int gold = pack->count + (pack->bonus > 0 ? pack->bonus : 0);
        User::player().addCoins(gold);
        Json& local = load();
        Json& user = local["user"];
        if (!user.is_object()) {
            user = Json::object();
        }
        // The save takes the player's new total instead of adding the pack to its own figure, so
        // the two agree even if they differed before.
        user["coins"] = User::player().coins();
        save(local);
        if (social) {
            // Marks the save as changed without the social network. It loads the save anew, so the
            // coins have to be saved first.
            checkSocNetLost();
        }
    }
    // The slot is emptied before the completion runs, so a completion that starts another purchase
    // can store its own without losing it. The explicit reset is needed because a moved-from
    // function is not guaranteed to be empty.
    Callback done = std::move(_bspCallback);
    _bspCallback = {};
    if (done) {
        done();
    } else {
        ConnectionLinks::call(ConnectionLinks::buySeedsCallBack);
    }
    // This runs even when no pack was found: one update at once, then another after each of the
    // listed delays.
    if (social) {
        up();
        for (int frames : UP_REFRESH_FRAMES) {
            TimeoutUtil::timeout(frames, [] { up(); });
        }
    }
}

void Connection::buyWheelRoll(int price, Callback callback)
{
    _bspCallback = std::move(callback);
    Log::add("BUY WHEEL_ROLL");
    if (!ZelSocApi::api()) {
        return;
    }
    ZelSocApi::api()->showPaymentOrOrderBox(price, 0, WHEEL_ITEM, ORDER_TYPE, [](const PaymentOrder&) {
        // The roll is requested before the completion runs, and both wait for the payment box to
        // report the order.
        wheel("buy");
        Callback done = std::move(_bspCallback);
        _bspCallback = {};
        if (done) {
            done();
        }
    });
}

void Connection::buyVip(int price)
{
    Log::add("BUY VIP");
    if (!ZelSocApi::api()) {
        return;
    }
    // VIP keeps no completion in the shared slots; once the order is reported the shop closes and
    // the player's booster data is fetched again.
    ZelSocApi::api()->showPaymentOrOrderBox(price, 0, VIP_ITEM, ORDER_TYPE, [](const PaymentOrder& order) {
        Log::add("BUY VIP COMPLETE", dump(order.toJson()));
        ConnectionLinks::call(ConnectionLinks::hideShop);
        getUserBoosterData();
    });
}

} // namespace hd
