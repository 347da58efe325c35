/*
 * Fills a shop tile from a Booster and runs its buttons, its discount pulse and the one purchase
 * that can wait for gold. setData stores the item and sets up name, icon and buttons; the amulet
 * tile then adjusts what is visible by whether the item is unlocked and already held. The phone
 * tile adds counts, a purchase popup and an explanation shown when a locked item is tapped. Button
 * choice must come before the view update, which shows or hides the chosen _activeButton.
 * Listeners, tweens and timers are released in destruct, before the container itself goes.
 */
#include "ui/dialogs/shop/ShopItem.h"

#include "data/Booster.h"
#include "data/ShopListItems.h"
#include "data/User.h"
#include "data/UserBoosters.h"
#include "modules/Root3dAsset.h"
#include "net/Connection.h"
#include "statistics/VexiloApiWrapperMobile.h"
#include "ui/UIParser.h"
#include "ui/buttons/Button.h"
#include "ui/dialogs/shop/ShopDialog.h"
#include "ui/popup/PurchaseProofPopUp.h"
#include "utils/Dim.h"
#include "utils/LangManager.h"
#include "utils/TimeoutUtil.h"

#include "platform/core/Event.h"
#include "platform/core/Timer.h"
#include "platform/display/BlendMode.h"
#include "platform/display/Image.h"
#include "platform/display/Juggler.h"
#include "platform/display/TextField.h"
#include "platform/display/TextureAtlas.h"
#include "platform/display/TouchEvent.h"
#include "platform/display/Transitions.h"
#include "platform/display/Tween.h"
#include "ui/effects/MagicRays.h"

namespace hd {

namespace {

void setText(const Container& owner, std::string_view part, const std::string& text)
{
    // A part that the layout lacks is skipped, so the same code can fill layouts with different
    // sets of fields.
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

bool isLifeAmulet(const Booster& item)
{
    // Item ids are strings while the list's constants are numbers, so the constant is converted
    // before comparing.
    return item.id() == std::to_string(ShopListItems::AMULET_OF_LIFE);
}

bool isAmulet(const Booster& item)
{
    return item.type == Booster::TYPE_AMULET;
}

} // namespace

// Returns null when the icon atlas is not available or the item has no name, and setData then
// leaves the icon holder without a new picture. A booster named "x" is looked up as "icon2_x".
pf::Ref<pf::Texture> ShopItem::iconTexture(const Booster& item)
{
    pf::Ref<pf::TextureAtlas> icons = Root3dAsset::getAtlas(Root3dAsset::ATLAS_ICONS);
    if (!icons || item.name.empty()) {
        return nullptr;
    }
    // The booster bar's pictures serve the boosters; every other item has its own.
    const std::string name = item.type == Booster::TYPE_BOOSTER ? "icon2_" + item.name : item.iconName();
    return icons->getTexture(name);
}

// There is a single slot, shared by all tiles: a new order replaces the one that was waiting,
// together with its callback.
void ShopItem::setLastOrder(pf::Ref<Booster> item, std::function<void()> callback)
{
    _lastOrder = std::move(item);
    _lastOrderCallback = std::move(callback);
}

void ShopItem::clearLastOrder()
{
    _lastOrder = nullptr;
    _lastOrderCallback = {};
}

bool ShopItem::hasLastOrder()
{
    return static_cast<bool>(_lastOrder);
}

// Takes the waiting order and buys it if the player's gold now covers the price. An order that
// still costs too much is dropped, not kept for another try.
void ShopItem::tryMakeLastOrder()
{
    if (!hasLastOrder()) {
        return;
    }
    pf::Ref<Booster> item = _lastOrder;
    std::function<void()> callback = _lastOrderCallback;
    // The slot is emptied before the purchase starts, so one order is sent at most once; the local
    // copies keep the item and callback alive for the call.
    clearLastOrder();
    if (User::player().canBuy(item->getPrice())) {
        Connection::buyBoosterForSeeds(item, callback);
    }
}

pf::Ref<Button> ShopItem::buyButton() const
{
    return child<Button>("buy_button");
}

pf::Ref<Button> ShopItem::disabledButton() const
{
    return child<Button>("disabled_button");
}

// Can be called again on a filled tile. A null item only stores the null and hides the free text;
// the rest of the tile keeps what it showed.
void ShopItem::setData(const pf::Ref<Booster>& item)
{
    _data = item;
    setShown(*this, "free_text", false);
    if (!_data) {
        return;
    }
    setText(*this, "itemName", LangManager::get(_data->nameKey()));
    // The old picture goes first, so that filling the tile again doesn't stack a second icon on
    // it, and an item without a texture doesn't keep the previous one.
    if (_icon) {
        _icon->removeFromParent();
        _icon = nullptr;
    }
    if (auto holder = child<pf::DisplayObjectContainer>("icon_holder")) {
        if (pf::Ref<pf::Texture> texture = iconTexture(*_data)) {
            _icon = pf::make<pf::Image>(texture);
            UIParser::fitIn(_icon, *holder);
        }
    }
    initButtons();
}

void ShopItem::initButtons()
{
    pf::Ref<Button> buy = buyButton();
    pf::Ref<Button> locked = disabledButton();
    // A negative need marks an item with no button at all; the return comes before an active
    // button is chosen.
    if (_data->need < 0) {
        hideButton();
        return;
    }
    if (ShopListItems::getInstance().isBoosterUnlocked(_data->id())) {
        _activeButton = buy;
        if (buy) {
            buy->setLabel(std::to_string(_data->getPrice()));
            // setData may run several times on one tile, and the flag keeps the handler from being
            // added again each time.
            if (!_buyArmed) {
                buy->addEventListener(pf::Event::TRIGGERED, this, &ShopItem::buyHandler);
                _buyArmed = true;
            }
        }
        if (locked) {
            locked->setVisible(false);
        }
    } else {
        _activeButton = locked;
        if (locked) {
            locked->setLabel(LangManager::get("button_buy_disabled"));
            locked->isScalable = false;
        }
        if (buy) {
            buy->setVisible(false);
        }
    }
    if (_activeButton) {
        _activeButton->setVisible(true);
    }
}

void ShopItem::hideButton()
{
    setShown(*this, "buy_button", false);
    setShown(*this, "disabled_button", false);
}

// Presents the item as a gift: the free text and a "-100%" badge are shown and both count fields
// are hidden. setData hides the free text again but leaves the badge as it is.
void ShopItem::showFreeText()
{
    if (auto free = child<pf::TextField>("free_text")) {
        free->setText(LangManager::get("free_text_booster"));
        free->setVisible(true);
    }
    if (auto badge = child<Container>("discount")) {
        badge->setVisible(true);
        setText(*badge, "percent", "-100%");
    }
    setShown(*this, "count", false);
    setShown(*this, "buyCount", false);
}

// Starts the badge's pulse: a glowing copy swells and fades over the badge every JUMP_INTERVAL_MS,
// with rays behind it. Without a badge that has a parent nothing starts, as the copy and the rays
// are placed among its siblings.
void ShopItem::setJumpTimer()
{
    auto badge = child<Container>("discount");
    if (!badge || !badge->parent()) {
        return;
    }
    stopPulse();
    _badgeWidth = badge->width();
    _badgeHeight = badge->height();
    _badgeScale = badge->scaleX();
    // The pivot is in the badge's own unscaled units, while width includes the scale. With a width
    // of 60 at scale 0.5 the pivot becomes 60 / 2 / 0.5 = 60, which is 30 on screen, and x moves
    // by the same 30. A badge whose pivot was at its corner thus stays in place but now scales
    // about its middle.
    badge->setPivotX(_badgeWidth / 2 / _badgeScale);
    badge->setPivotY(_badgeHeight / 2 / _badgeScale);
    badge->setX(badge->x() + _badgeWidth / 2);
    badge->setY(badge->y() + _badgeHeight / 2);
    _ghost = pf::make<Container>(LayoutConfig(std::string(DISCOUNT_GHOST_LAYOUT)));
    setShown(*_ghost, "percent", false);
    _ghost->setBlendMode(pf::BlendMode::Add);
    _ghost->setPivotX(_ghost->width() / 2);
    _ghost->setPivotY(_ghost->height() / 2);
    _ghost->setPosition(badge->x(), badge->y());
    _ghost->setScale(_badgeScale);
    _ghost->setAlpha(0);
    pf::DisplayObjectContainer& holder = *badge->parent();
    _rays = pf::make<MagicRays>();
    _rays->setScale(0.1);
    _rays->setPosition(badge->x(), badge->y());
    holder.addChildAt(_rays, holder.getChildIndex(badge.get()));
    _rays->show();
    // The index is read again because the rays have just pushed the badge up. With the badge at 3,
    // the rays take 3, the badge moves to 4 and the ghost goes to 5, so the order is rays, badge,
    // ghost.
    holder.addChildAt(_ghost, holder.getChildIndex(badge.get()) + 1);
    _jumpTimer = pf::Timer::every(JUMP_INTERVAL_MS, pf::weak(this, &ShopItem::jump));
    // The timer's first tick comes only after a full interval, so the first pulse is started by
    // hand.
    jump();
}

// One pulse is two chained tweens: the ghost appears while going to scale 0.65, then fades while
// returning to the badge's scale. _jumpTween stays set through both, so a timer tick that falls
// inside a running pulse does nothing.
void ShopItem::jump()
{
    auto badge = child<Container>("discount");
    if (_jumpTween || !badge || !_ghost) {
        return;
    }
    badge->setScale(_badgeScale);
    // Copies the ghost's scale to the badge on every update, and once more as each tween ends, so
    // the two move as one. It captures nothing, which lets the nested callbacks use it too.
    static constexpr auto follow = [](ShopItem& item) {
        if (item._ghost) {
            if (auto shown = item.child<Container>("discount")) {
                shown->setScale(item._ghost->scaleX());
            }
        }
    };
    _jumpTween =
        pf::Juggler::main().tween(_ghost, JUMP_TIME, {{"alpha", 1}, {"scale", 0.65}}, pf::Transitions::EASE_IN_ELASTIC,
                                  0, pf::weak(this, [](ShopItem& item) {
                                      // stopPulse may have removed the ghost, and then there is
                                      // nothing to fade back.
                                      if (!item._ghost) {
                                          return;
                                      }
                                      follow(item);
                                      item._jumpTween = pf::Juggler::main().tween(
                                          item._ghost, JUMP_TIME, {{"alpha", 0}, {"scale", item._badgeScale}},
                                          pf::Transitions::EASE_OUT_ELASTIC, 0, pf::weak(&item, [](ShopItem& done) {
                                              follow(done);
                                              done._jumpTween = nullptr;
                                          }));
                                      item._jumpTween->setOnUpdate(pf::weak(&item, follow));
                                  }));
    _jumpTween->setOnUpdate(pf::weak(this, follow));
}

// Ends the pulse and drops its timer, ghost and rays; calling it when nothing runs is harmless.
// The ghost's tweens are removed before it is destructed, so none goes on driving it. Clearing
// _jumpTween matters for a restart, since jump refuses to run while it is set.
void ShopItem::stopPulse()
{
    if (_jumpTimer) {
        _jumpTimer->stop();
        _jumpTimer = nullptr;
    }
    if (_ghost) {
        pf::Juggler::main().removeTweens(_ghost.get());
        _ghost->removeFromParent();
        _ghost->destruct();
        _ghost = nullptr;
    }
    if (_rays) {
        _rays->removeFromParent();
        _rays = nullptr;
    }
    _jumpTween = nullptr;
}

// Only reports the tap to the statistics; opening the purchase popup is left to the phone tile's
// own handler, which calls this one afterwards.
void ShopItem::buyHandler()
{
    VexiloApiWrapperMobile::instance().trackEvent("shop/buy");
    VexiloApiWrapperMobile::instance().trackEvent("shop/booster_popup");
}

void ShopItem::buyProofCallback()
{
    VexiloApiWrapperMobile::instance().trackEvent("shop/buydone");
}

void ShopItem::destruct()
{
    // The button is found through the children, so this has to precede Container::destruct.
    if (pf::Ref<Button> buy = buyButton()) {
        buy->removeEventListener(pf::Event::TRIGGERED, this, &ShopItem::buyHandler);
    }
    _buyArmed = false;
    stopPulse();
    if (_icon) {
        _icon->removeFromParent();
        _icon = nullptr;
    }
    _activeButton = nullptr;
    Container::destruct();
}

// The base call picks _activeButton, which updateView then shows or hides, so the order matters.
// With a null item the view is left alone, because updateView reads _data unchecked.
void ShopItemAmulet::setData(const pf::Ref<Booster>& item)
{
    ShopItem::setData(item);
    if (_data) {
        updateView();
    }
}

// Has two outcomes. An unlocked item the player holds gets the check mark, and an amulet then
// trades its button for the time left, or for "purchased" if it is the amulet of life. Otherwise
// the active button is shown, and an amulet displays its expiry date, or "forever" for the amulet
// of life.
void ShopItemAmulet::updateView()
{
    const Booster& item = *_data;
    const bool held = UserBoosters::hasAmulet(item.id());
    setShown(*this, "is_new", item.is_new);
    if (auto badge = child<Container>("is_new")) {
        setText(*badge, "txt", LangManager::get("is_new"));
    }
    const bool unlocked = ShopListItems::getInstance().isBoosterUnlocked(item.id());
    auto timeLeft = child<pf::TextField>("timeLeft");
    auto time = child<pf::TextField>("time");
    if (unlocked && held) {
        setShown(*this, "check", true);
        if (_activeButton) {
            _activeButton->setVisible(false);
        }
        if (isAmulet(item)) {
            setShown(*this, "buy_button", false);
            if (timeLeft) {
                timeLeft->setVisible(true);
                timeLeft->setText(isLifeAmulet(item) ? LangManager::get("purchased")
                                                     : std::to_string(UserBoosters::getAmuletTime(item.id())) + " " +
                                                           UserBoosters::getAmuletTimeDimensions(item.id()));
            }
        } else {
            // A held item that isn't an amulet can be bought again, so the button hidden just
            // above is shown once more.
            setShown(*this, "buy_button", true);
            if (timeLeft) {
                timeLeft->setVisible(false);
            }
        }
        if (time) {
            time->setVisible(false);
        }
        return;
    }
    setShown(*this, "check", false);
    if (_activeButton) {
        _activeButton->setVisible(true);
    }
    if (time) {
        time->setVisible(isAmulet(item));
        if (isAmulet(item)) {
            time->setText(isLifeAmulet(item) ? LangManager::get("forever") : LangManager::getDate(item.expires));
        }
    }
    if (timeLeft) {
        timeLeft->setVisible(false);
    }
}

ShopItemAmuletMobile::ShopItemAmuletMobile() : _portrait(Dim::isPortrait()) {}

bool ShopItemAmuletMobile::isBoosterItem() const
{
    return _data && _data->type == Booster::TYPE_BOOSTER;
}

// Also sets the tile's hint: the description for an unlocked item, the needed level for a locked
// one. Unlike the base version it makes the locked button react to taps, and it shows the counts
// for boosters only.
void ShopItemAmuletMobile::initButtons()
{
    pf::Ref<Button> buy = buyButton();
    pf::Ref<Button> locked = disabledButton();
    if (ShopListItems::getInstance().isBoosterUnlocked(_data->id())) {
        _activeButton = buy;
        if (buy) {
            buy->setLabel(std::to_string(_data->getPrice()));
            if (!_buyArmed) {
                buy->addEventListener(pf::Event::TRIGGERED, this, &ShopItemAmuletMobile::buyHandler);
                _buyArmed = true;
            }
        }
        if (locked) {
            locked->setVisible(false);
        }
        hint = LangManager::get(_data->descriptionKey());
    } else {
        _activeButton = locked;
        // The text gets one less than the item's need: a need of 12 is shown as 11.
        hint = LangManager::getText("disabled_need_level", _data->need - 1);
        if (locked) {
            locked->setLabel(hint);
            if (!_lockedArmed) {
                locked->addEventListener(pf::Event::TRIGGERED, this, &ShopItemAmuletMobile::onLockedBtn);
                _lockedArmed = true;
            }
        }
        if (buy) {
            buy->setVisible(false);
        }
    }
    if (_activeButton) {
        _activeButton->setVisible(true);
    }
    if (isBoosterItem()) {
        setBuyCount();
        setPlayerCount();
    } else {
        setShown(*this, "buy_count", false);
        setShown(*this, "player_count", false);
    }
}

void ShopItemAmuletMobile::setBuyCount()
{
    const int count = _data->getCount();
    const bool fiveMoves = _data->id() == std::to_string(ShopListItems::FIVE_MOVES);
    // A pack of 3 reads "x3". A single item shows no number, and neither does FIVE_MOVES, whatever
    // its count.
    setText(*this, "buy_count", count > 1 && !fiveMoves ? "x" + std::to_string(count) : "");
    setShown(*this, "buy_count", true);
}

// Shows how many of the booster the player owns; at zero the whole badge is hidden instead of
// showing "0".
void ShopItemAmuletMobile::setPlayerCount()
{
    auto stock = child<Container>("player_count");
    if (!stock) {
        return;
    }
    const int count = UserBoosters::getCountById(_data->id());
    setText(*stock, "txt", std::to_string(count));
    stock->setVisible(count > 0);
}

void ShopItemAmuletMobile::updateView()
{
    ShopItemAmulet::updateView();
    if (auto info = child<pf::TextField>("infoText")) {
        info->setVisible(false);
        // The description is filled in while hidden, ready for onLockedBtn, which only has to make
        // it visible.
        info->setText(LangManager::get(_data->descriptionKey()));
    }
}

void ShopItemAmuletMobile::buyHandler()
{
    // The popup's callback holds the tile weakly, so an open popup doesn't keep a closed shop's
    // tile alive, and a purchase finished after the tile is gone leaves it untouched.
    pf::WeakRef<ShopItemAmuletMobile> tile = self<ShopItemAmuletMobile>();
    PurchaseProofPopUp::instance()->proof(_data, [tile] {
        if (pf::Ref<ShopItemAmuletMobile> alive = tile.lock(); alive && alive->_data) {
            alive->buyProofCallback();
        }
    });
    ShopItem::buyHandler();
}

// Runs once the popup confirms the purchase: refreshes the owned count, the shop's gold if a shop
// is open, and the check mark and times. The caller has already made sure _data is set.
void ShopItemAmuletMobile::buyProofCallback()
{
    if (isBoosterItem()) {
        setPlayerCount();
    }
    if (pf::Ref<ShopDialog> shop = ShopDialog::instance()) {
        shop->updateCoinsCounter();
    }
    ShopItemAmulet::updateView();
}

// Replaces the tile's contents with the item's description until the tile is touched. _infoShown
// makes further taps do nothing while it is up.
void ShopItemAmuletMobile::onLockedBtn()
{
    if (_infoShown) {
        return;
    }
    _infoShown = true;
    for (std::string_view part : {"timeLeft", "time", "buy_count", "icon_holder", "itemName"}) {
        setShown(*this, part, false);
    }
    hideButton();
    if (_activeButton) {
        _activeButton->setVisible(false);
    }
    setShown(*this, "infoText", true);
    // The closing listener is added only after INFO_TOUCH_DELAY_FRAMES, so touches before that
    // can't close the text. The flags are checked again when the delay ends, which keeps a second
    // listener from being added.
    TimeoutUtil::timeout(INFO_TOUCH_DELAY_FRAMES, this, [](ShopItemAmuletMobile& self) {
        if (self._infoShown && !self._listening) {
            self.addEventListener(pf::TouchEvent::TOUCH, &self, &ShopItemAmuletMobile::onCloseInfo);
            self._listening = true;
        }
    });
}

void ShopItemAmuletMobile::onCloseInfo(pf::Event& event)
{
    auto* touches = dynamic_cast<pf::TouchEvent*>(&event);
    // Only a touch that begins on this tile closes the text; moves, releases and touches elsewhere
    // are ignored.
    if (!touches || !touches->getTouch(this, pf::TouchPhase::Began)) {
        return;
    }
    removeEventListener(pf::TouchEvent::TOUCH, this, &ShopItemAmuletMobile::onCloseInfo);
    _listening = false;
    _infoShown = false;
    // Refilling restores texts, times and buttons, but it doesn't make the icon holder and the
    // name visible again, so they are shown by hand below. The locked button is forced on since
    // the description can only be opened from it.
    setData(_data);
    setShown(*this, "buy_button", false);
    if (pf::Ref<Button> locked = disabledButton()) {
        locked->setScale(1);
        locked->setVisible(true);
    }
    setShown(*this, "icon_holder", true);
    setShown(*this, "itemName", true);
    setShown(*this, "buy_count", isBoosterItem());
    setShown(*this, "infoText", false);
}

// Removes the handlers that initButtons and onLockedBtn added, naming the phone tile's own
// methods, which the base destruct doesn't. The flags are cleared with them, so they keep matching
// the listeners really in place.
void ShopItemAmuletMobile::disarm()
{
    if (pf::Ref<Button> buy = buyButton()) {
        buy->removeEventListener(pf::Event::TRIGGERED, this, &ShopItemAmuletMobile::buyHandler);
    }
    if (pf::Ref<Button> locked = disabledButton()) {
        locked->removeEventListener(pf::Event::TRIGGERED, this, &ShopItemAmuletMobile::onLockedBtn);
    }
    if (_listening) {
        removeEventListener(pf::TouchEvent::TOUCH, this, &ShopItemAmuletMobile::onCloseInfo);
    }
    _buyArmed = false;
    _lockedArmed = false;
    _listening = false;
}

void ShopItemAmuletMobile::destruct()
{
    disarm();
    // Cancels the delay onLockedBtn may have left pending, so it can't add a touch listener to a
    // destructed tile.
    TimeoutUtil::clearQueue(this);
    ShopItemAmulet::destruct();
}

} // namespace hd
