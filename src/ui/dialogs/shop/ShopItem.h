#pragma once

#include "ui/Container.h"
#include "utils/JsonRead.h"

#include <functional>
#include <string_view>

namespace pf {
class Event;
class Texture;
class Timer;
class Tween;
} // namespace pf

namespace hd {

class Booster;
class Button;
class MagicRays;

/// One tile of the shop: the item's picture and name and a buy button with the price, or a locked button for an
/// item the player has not reached yet.
///
/// The class also keeps the pending order: the one purchase refused for lack of gold, remembered while the player
/// is in the gold bank.
class ShopItem : public Container {
public:
    explicit ShopItem(LayoutConfig config = {}) : Container(std::move(config)) {}

    /// The item's picture in the icons atlas, or null.
    static pf::Ref<pf::Texture> iconTexture(const Booster& item);

    /// The tile for a catalogue item, given the item: the VIP amulet's, an amulet's, or a booster's for every other
    /// kind. The index a pager passes is not used.
    static pf::Ref<ShopItem> factory(const pf::Ref<Booster>& item, int index = -1);
    /// The tile of an item that comes free with a gold pack, marked free and without buttons: a booster on a card
    /// as high as the pack's own tile, an amulet on its shop tile.
    static pf::Ref<ShopItem> freeFactory(const pf::Ref<Booster>& item);
    /// The tile of a gift for friends, given its record ("title", "photo", "price").
    static pf::Ref<ShopItem> gift_factory(const Json& gift, int index = -1);
    /// A booster tile without an item.
    static pf::Ref<ShopItem> createFreeBooster(const std::string& name, int count);

    static void setLastOrder(pf::Ref<Booster> item, std::function<void()> callback);
    static void clearLastOrder();
    static bool hasLastOrder();
    /// Buys the remembered item at its shop price when the gold covers it; the order is dropped in every case.
    static void tryMakeLastOrder();
    static const pf::Ref<Booster>& lastOrder() { return _lastOrder; }

    virtual void setData(const pf::Ref<Booster>& item);
    const pf::Ref<Booster>& booster() const { return _data; }
    /// Hides both the buy and the locked button.
    void hideButton();
    /// Turns the tile into a free gift: the free text, a badge of -100%, no counts.
    void showFreeText();
    /// Starts the discount badge's pulse: a glowing copy of the badge swells and fades every 4.5 s over rays.
    void setJumpTimer();
    static constexpr double JUMP_INTERVAL_MS = 4500;
    static constexpr double JUMP_TIME = 2;
    static constexpr std::string_view DISCOUNT_GHOST_LAYOUT = "SuperDiscountSmallMobile";
    bool jumping() const { return static_cast<bool>(_jumpTween); }
    void destruct() override;

    const pf::Ref<Button>& activeButton() const { return _activeButton; }
    pf::Ref<Button> buyButton() const;
    pf::Ref<Button> disabledButton() const;

protected:
    virtual void initButtons();
    virtual void buyHandler();
    virtual void buyProofCallback();

    pf::Ref<Booster> _data;
    pf::Ref<Button> _activeButton;
    pf::Ref<pf::DisplayObject> _icon;
    bool _buyArmed = false;

private:
    void jump();
    void stopPulse();
    pf::Ref<pf::Timer> _jumpTimer;
    pf::Ref<pf::Tween> _jumpTween;
    pf::Ref<Container> _ghost;
    pf::Ref<MagicRays> _rays;
    double _badgeWidth = 0;
    double _badgeHeight = 0;
    double _badgeScale = 1;

private:
    static inline pf::Ref<Booster> _lastOrder;
    static inline std::function<void()> _lastOrderCallback;
};

/// The tile of an amulet, and on the phone of every item: the held mark with the remaining time, or the time on offer.
class ShopItemAmulet : public ShopItem {
public:
    static constexpr std::string_view LAYOUT = "ShopItemAmuletMobile";
    using ShopItem::ShopItem;

    void setData(const pf::Ref<Booster>& item) override;

protected:
    std::string_view parseUIClass() const override { return LAYOUT; }
    virtual void updateView();
    void buyProofCallback() override { updateView(); }
};

/// The phone's shop tile, for boosters and amulets alike: the price or the level to complete, the pieces a
/// purchase gives, the player's stock, and the item's description shown on a tap on the locked button.
class ShopItemAmuletMobile : public ShopItemAmulet {
public:
    static constexpr std::string_view LAYOUT_PORT = "ShopItemAmuletMobilePort";
    /// Frames after the locked button's tap before a touch on the tile closes the description.
    static constexpr int INFO_TOUCH_DELAY_FRAMES = 3;

    ShopItemAmuletMobile();

    bool infoShown() const { return _infoShown; }
    void destruct() override;

protected:
    std::string_view parseUIClass() const override { return _portrait ? LAYOUT_PORT : LAYOUT; }
    void initButtons() override;
    void updateView() override;
    void buyHandler() override;
    void buyProofCallback() override;

    void onLockedBtn();
    void onCloseInfo(pf::Event& event);
    void setBuyCount();
    void setPlayerCount();

private:
    void disarm();
    bool isBoosterItem() const;

    bool _portrait = true;
    bool _infoShown = false;
    bool _listening = false;
    bool _lockedArmed = false;
};

} // namespace hd
