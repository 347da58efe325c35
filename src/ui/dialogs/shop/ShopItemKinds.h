#pragma once

#include "data/GiftManager.h"
#include "ui/dialogs/shop/ShopItem.h"
#include "utils/JsonRead.h"

#include <functional>
#include <memory>
#include <string_view>

namespace pf {
class Timer;
}

namespace hd {

/// A booster with its pack size and the player's own count.
class ShopItemBooster : public ShopItem {
public:
    static constexpr std::string_view LAYOUT = "ShopItemBooster";
    /// The short card of a booster that comes free with a gold pack: no button, so no room is kept for one.
    static constexpr std::string_view FREE_LAYOUT = "ShopItemBoosterFree";
    using ShopItem::ShopItem;
    explicit ShopItemBooster(bool free) : _free(free) {}

    void setData(const pf::Ref<Booster>& item) override;

protected:
    std::string_view parseUIClass() const override { return _free ? FREE_LAYOUT : LAYOUT; }
    void buyProofCallback() override { updateCounts(); }

private:
    void updateCounts();

    bool _free = false;
};

/// The VIP amulet: its button opens the subscription offer; while the first-purchase offer runs, the shop closes
/// when it runs out.
class ShopItemSubscription : public ShopItemAmulet {
public:
    static constexpr std::string_view LAYOUT = "ShopItemSubscription";
    using ShopItemAmulet::ShopItemAmulet;

    /// Stands in for the subscription popup (SubscriptionPopUp.proof) when set: the item and the completion to run
    /// when bought.
    static inline std::function<void(const pf::Ref<Booster>&, std::function<void()>)> openSubscription;

    void destruct() override;
    bool offerTimerRunning() const { return static_cast<bool>(_offerTimer); }

protected:
    std::string_view parseUIClass() const override { return LAYOUT; }
    void initButtons() override;

private:
    void onGet();
    void stopTimer();
    pf::Ref<pf::Timer> _offerTimer;
    bool _getArmed = false;
};

/// A gift the player buys for friends: its title, its picture and its price.
class ShopItemGift : public ShopItem {
public:
    static constexpr std::string_view LAYOUT = "ShopItemAmulet";
    using ShopItem::ShopItem;

    /// The friend picker that sends the gift, put right behind the shop; installed by its owner.
    static inline std::function<void()> showGiftPicker;

    void setGift(const Gift& gift);
    const Gift& gift() const { return _gift; }
    void destruct() override;

protected:
    std::string_view parseUIClass() const override { return LAYOUT; }
    void buyProofCallback() override { clearView(); }

private:
    void clearView();
    void onBuyGift();
    Gift _gift;
    bool _giftArmed = false;
};

} // namespace hd
