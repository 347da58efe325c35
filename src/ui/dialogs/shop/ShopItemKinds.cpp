/*
 * Builds the shop tiles and fills in the booster, the VIP amulet and the gift. The factories pick
 * a class from the item's type and id, then pass the item on through setData, or a gift record
 * through setGift. The subscription and gift tiles add their own button handlers behind an armed
 * flag, so filling a tile again does not register a handler twice, and destruct takes the handler
 * off before the base class runs. Neither tile completes a purchase itself: one passes its item to
 * a popup or an installed hook, the other leaves the gift in GiftManager for the picker.
 */
#include "ui/dialogs/shop/ShopItemKinds.h"

#include "data/Booster.h"
#include "data/GiftManager.h"
#include "data/ShopListItems.h"
#include "data/UserBoosters.h"
#include "modules/Root3dAsset.h"
#include "ui/UIParser.h"
#include "ui/buttons/Button.h"
#include "ui/dialogs/shop/ShopDialog.h"
#include "ui/popup/SubscriptionPopUp.h"
#include "utils/LangManager.h"

#include "platform/core/Clock.h"
#include "platform/core/Event.h"
#include "platform/core/Timer.h"
#include "platform/display/Image.h"
#include "platform/display/TextField.h"
#include "platform/display/TextureAtlas.h"

#include <cmath>

namespace hd {

namespace {

void setText(const Container& owner, std::string_view part, const std::string& text)
{
    // A part that the layout lacks is skipped, so the same code can fill layouts with different
    // parts.
    if (auto field = owner.child<pf::TextField>(part)) {
        field->setText(text);
    }
}

void setShown(const Container& owner, std::string_view part, bool shown)
{
    if (auto object = owner.child(part)) {
        object->setVisible(shown);
    }
}

} // namespace

// A null item takes the last branch and yields a booster tile, whose setData accepts null.
pf::Ref<ShopItem> ShopItem::factory(const pf::Ref<Booster>& item, int)
{
    pf::Ref<ShopItem> tile;
    if (item && item->type == Booster::TYPE_AMULET) {
        // The id is text and the constant a number, so they are compared as text.
        if (item->id() == std::to_string(ShopListItems::VIP_SUBSCRIPTION)) {
            tile = pf::make<ShopItemSubscription>();
        } else {
            tile = pf::make<ShopItemAmulet>();
        }
    } else {
        tile = pf::make<ShopItemBooster>();
    }
    tile->setData(item);
    return tile;
}

pf::Ref<ShopItem> ShopItem::freeFactory(const pf::Ref<Booster>& item)
{
    pf::Ref<ShopItem> tile;
    if (item && item->type == Booster::TYPE_AMULET) {
        tile = factory(item);
    } else {
        // The flag picks the short card's layout. A null item comes here too.
        tile = pf::make<ShopItemBooster>(true);
        tile->setData(item);
    }
    tile->hideButton();
    tile->showFreeText();
    return tile;
}

pf::Ref<ShopItem> ShopItem::gift_factory(const Json& gift, int)
{
    auto tile = pf::make<ShopItemGift>();
    tile->setGift(Gift::read(gift));
    return tile;
}

// Both arguments are ignored and setData is not called, so booster() stays null.
pf::Ref<ShopItem> ShopItem::createFreeBooster(const std::string&, int)
{
    return pf::make<ShopItemBooster>();
}

// The booster tile.

void ShopItemBooster::setData(const pf::Ref<Booster>& item)
{
    ShopItem::setData(item);
    if (!_data) {
        return;
    }
    const int count = _data->getCount();
    // A pack of 3 reads "x3"; a single piece leaves the text empty.
    setText(*this, "buyCount", count > 1 ? "x" + std::to_string(count) : "");
    updateCounts();
}

// Needs _data to be set. It also runs after a purchase, so the stock shown follows UserBoosters.
void ShopItemBooster::updateCounts()
{
    setShown(*this, "is_new", _data->is_new);
    if (auto badge = child<Container>("is_new")) {
        setText(*badge, "txt", LangManager::get("is_new"));
    }
    // An item the player does not have counts as -1, and any count below 1 hides the badge.
    const int owned = UserBoosters::isUserHave(_data->id()) ? UserBoosters::getCountById(_data->id()) : -1;
    if (auto count = child<Container>("count")) {
        setText(*count, "txt", std::to_string(owned));
        count->setVisible(owned > 0);
    }
}

// The subscription tile.

void ShopItemSubscription::initButtons()
{
    if (auto get = child<Button>("btnGet")) {
        get->setLabel(LangManager::get("button_get"));
        if (!_getArmed) {
            get->addEventListener(pf::Event::TRIGGERED, this, &ShopItemSubscription::onGet);
            _getArmed = true;
        }
        _activeButton = get;
    }
    // The buttons may be set up again for a refilled tile, so the old timer has to go first or two
    // would run to close the shop.
    stopTimer();
    if (_data->useFirst()) {
        const double nowMs = static_cast<double>(pf::Clock::instance().wallMilliseconds());
        // Rounded down to whole seconds: with 90,500 ms left the timer is set for 90 s, so it
        // fires up to a second before the offer ends, not after it.
        const double seconds = std::floor((_data->endFirstBuy - nowMs) / 1000.0);
        // The shop closes when the offer has run out.
        _offerTimer = pf::Timer::after(seconds * 1000.0, [] {
            if (pf::Ref<ShopDialog> shop = ShopDialog::instance()) {
                shop->hide();
            }
        });
    }
}

void ShopItemSubscription::onGet()
{
    // The popup may outlive the tile, so the completion holds it weakly and does nothing once the
    // tile is gone or has lost its item.
    pf::WeakRef<ShopItemSubscription> tile = self<ShopItemSubscription>();
    auto refresh = [tile] {
        if (pf::Ref<ShopItemSubscription> alive = tile.lock(); alive && alive->_data) {
            alive->updateView();
        }
    };
    // An installed hook replaces the popup entirely and gets the same completion.
    if (openSubscription) {
        openSubscription(_data, refresh);
        return;
    }
    SubscriptionPopUp::instance()->proof(_data, refresh);
}

void ShopItemSubscription::stopTimer()
{
    if (_offerTimer) {
        _offerTimer->stop();
        _offerTimer = nullptr;
    }
}

void ShopItemSubscription::destruct()
{
    if (auto get = child<Button>("btnGet")) {
        get->removeEventListener(pf::Event::TRIGGERED, this, &ShopItemSubscription::onGet);
    }
    // With the flag cleared, a later initButtons would register the handler again.
    _getArmed = false;
    stopTimer();
    ShopItemAmulet::destruct();
}

// The gift tile.

void ShopItemGift::setGift(const Gift& gift)
{
    _gift = gift;
    setShown(*this, "free_text", false);
    setText(*this, "itemName", LangManager::get(gift.title));
    setShown(*this, "discount", false);
    setShown(*this, "disabled_button", false);
    // The old picture is taken out first, so a second gift does not stack its picture on the
    // first. If the atlas or the texture is missing, _icon stays null.
    if (_icon) {
        _icon->removeFromParent();
        _icon = nullptr;
    }
    if (auto holder = child<pf::DisplayObjectContainer>("icon_holder")) {
        if (pf::Ref<pf::TextureAtlas> icons = Root3dAsset::getAtlas(Root3dAsset::ATLAS_ICONS)) {
            if (pf::Ref<pf::Texture> texture = icons->getTexture(gift.photo)) {
                _icon = pf::make<pf::Image>(texture);
                UIParser::fitIn(_icon, *holder);
            }
        }
    }
    clearView();
    if (pf::Ref<Button> buy = buyButton()) {
        buy->setLabel(std::to_string(gift.price));
        buy->setVisible(true);
        if (!_giftArmed) {
            buy->addEventListener(pf::Event::TRIGGERED, this, &ShopItemGift::onBuyGift);
            _giftArmed = true;
        }
        _activeButton = buy;
    }
}

// Hides the marks for new, held and timed items. It is also the tile's purchase callback, so those
// marks stay hidden then as well.
void ShopItemGift::clearView()
{
    setShown(*this, "is_new", false);
    if (auto badge = child<Container>("is_new")) {
        setText(*badge, "txt", LangManager::get("is_new"));
    }
    setShown(*this, "check", false);
    setShown(*this, "time", false);
    setShown(*this, "timeLeft", false);
    setText(*this, "timeLeft", "");
}

void ShopItemGift::onBuyGift()
{
    // The gift is stored before the picker opens, so the picker can already read it there.
    GiftManager::instance().gift_to_buy = _gift;
    if (showGiftPicker) {
        showGiftPicker();
    }
    if (pf::Ref<ShopDialog> shop = ShopDialog::instance()) {
        shop->hide();
    }
}

void ShopItemGift::destruct()
{
    if (pf::Ref<Button> buy = buyButton()) {
        buy->removeEventListener(pf::Event::TRIGGERED, this, &ShopItemGift::onBuyGift);
    }
    _giftArmed = false;
    ShopItem::destruct();
}

} // namespace hd
