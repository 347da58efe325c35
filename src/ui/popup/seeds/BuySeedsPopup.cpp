/*
 * Fills the gold bank with one row per pack, takes a row's order through the store and network
 * checks, and books the finished purchase. A tap runs onBuy(), which puts up the loading panel,
 * checks the network and, some frames later, orders the pack with buySeedsCallBack() as its
 * completion. That completion is static and works with or without an open bank; it closes the
 * bank, saves the coins and takes the panel down. The bank lives in one static reference, dropped
 * once hiding ends, while the returned-gold popup is made anew each time and holds itself. The
 * phone's bank also stops a timed level's clock when shown and starts it again after hiding.
 */
#include "ui/popup/seeds/BuySeedsPopup.h"

#include "Display.h"
#include "data/Booster.h"
#include "data/ShopListItems.h"
#include "data/User.h"
#include "net/Connection.h"
#include "net/ConnectionLinks.h"
#include "net/NetworkEvent.h"
#include "net/mobile/NetworkChecker.h"
#include "statistics/VexiloApiWrapperMobile.h"
#include "ui/ToolkitHooks.h"
#include "ui/UIParser.h"
#include "ui/buttons/Button.h"
#include "ui/buttons/DialogHeader.h"
#include "ui/dialogs/shop/ShopDialog.h"
#include "ui/dialogs/shop/ShopItem.h"
#include "ui/panels/LevelLoadingPanel.h"
#include "utils/Dim.h"
#include "utils/LangManager.h"
#include "utils/Log.h"
#include "utils/TimeoutUtil.h"
#include "utils/UpperCase.h"

#include "platform/core/Event.h"
#include "platform/device/DeviceServices.h"
#include "platform/device/IStore.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace hd {

namespace {

// Frames that the loading panel stays up after a completed purchase.
constexpr int OVERLAY_HIDE_FRAMES = 60;
constexpr double PORT_ROW_HEIGHT = 270;
constexpr double PORT_ROW_GAP = 18;
constexpr double LAND_ROW_HEIGHT = 190;
constexpr double LAND_ROW_GAP = 8;

// A part that the layout lacks is skipped, so one caller can serve layouts with different fields.
void setText(const Container& owner, std::string_view part, const std::string& text)
{
    if (auto field = owner.child<pf::TextField>(part)) {
        field->setText(text);
    }
}

void sendUpdateUser()
{
    Connection::GLOBAL_DISPATCHER().dispatchEventWith(std::string(NetworkEvent::UPDATE_USER));
}

} // namespace

// The row.

void MoneyBonus::setData(int bonus)
{
    setText(*this, "count", std::to_string(bonus));
    setText(*this, "bonus_txt_yellow", upperCase(LangManager::get("bonus")));
}

// The pack is stored first because setDiscount() and initButton() read it from _data, not from the
// argument.
void BuySeedsPopupItem::setData(const SeedPack& pack)
{
    _data = pack;
    if (auto icons = child<Container>("packIcons")) {
        icons->setFrame(pack.icon_name);
        if (!icons->hasFrame(pack.icon_name)) {
            Log::e("No icon for icon_name:", pack.icon_name);
        }
    }
    setDiscount();
    setText(*this, "count", std::to_string(pack.count));
    setText(*this, "title", LangManager::get(pack.title));
    initButton();
    // The pack's booster only supplies an id; the row keeps the catalogue's entry for it, or null
    // when the pack brings none, and then no icon is made.
    _booster = pack.booster ? ShopListItems::getInstance().getBoosterById(pack.booster->id()) : nullptr;
    auto box = child<pf::DisplayObjectContainer>("booster_icon");
    if (_booster && box) {
        if (pf::Ref<pf::Texture> texture = ShopItem::iconTexture(*_booster)) {
            _itemImage = pf::make<pf::Image>(texture);
            UIParser::fitIn(_itemImage, *box);
        }
    }
}

// A bonus of zero or less adds no badge. An empty old price hides the overlay and also clears the
// text, so nothing from the layout shows through.
void BuySeedsPopupItem::setDiscount()
{
    if (_data.bonus > 0) {
        _bonus = pf::make<MoneyBonus>();
        _bonus->setData(_data.bonus);
        _bonus->alignNormal();
        addChild(_bonus);
    }
    auto overlay = child("oldPriceOverlay");
    const bool old = !_data.old_price.empty();
    if (overlay) {
        overlay->setVisible(old);
    }
    setText(*this, "old_price", old ? _data.old_price : "");
}

void BuySeedsPopupItem::initButton()
{
    _buyBtn = child<Button>("button_buy");
    if (!_buyBtn) {
        return;
    }
    _buyBtn->setVisible(true);
    _buyBtn->setLabel(_data.price);
    // Removing the listener before adding it keeps a single registration when the button is set up
    // again, so one tap places one order.
    _buyBtn->removeEventListener(pf::Event::TRIGGERED, this, &BuySeedsPopupItem::onBuy);
    _buyBtn->addEventListener(pf::Event::TRIGGERED, this, &BuySeedsPopupItem::onBuy);
}

void BuySeedsPopupItem::onBuy()
{
    VexiloApiWrapperMobile::instance().trackEvent("bank/buy");
    // Gold is bought through the device's store: where there is none, the reason is that, not the connection.
    const pf::Ref<pf::IStore> store = pf::DeviceServices::store();
    if (!store || !store->available()) {
        if (ConnectionLinks::showToast) {
            ConnectionLinks::showToast(LangManager::get("purchases_unavailable"), true);
        }
        return;
    }
    // The panel goes up before the check and stays through the delay and the order. Here only the
    // offline branch takes it down; after a purchase buySeedsCallBack() does.
    LevelLoadingPanel::getInstance().showWithoutCook();
    // The id is copied because the answer comes later, when the row may already be destroyed;
    // neither the check nor the order refers to the row.
    const std::string packId = _data.id;
    NetworkChecker::getInstance().checkNetwork(
        [packId](bool online) {
            if (!online) {
                LevelLoadingPanel::getInstance().hideWithoutCook();
                return;
            }
            constexpr auto order = [](const std::string& pack) {
                Connection::buyCoinsPack(pack, &BuySeedsPopup::buySeedsCallBack);
            };
            TimeoutUtil::timeout(ORDER_DELAY_FRAMES, pf::unowned(order, packId));
        },
        true);
}

// Each reference is cleared once its object is released, so a second call finds nothing left to
// undo before it reaches the base class.
void BuySeedsPopupItem::destruct()
{
    if (_buyBtn) {
        _buyBtn->removeEventListener(pf::Event::TRIGGERED, this, &BuySeedsPopupItem::onBuy);
        _buyBtn = nullptr;
    }
    if (_itemImage) {
        _itemImage->removeFromParent();
        _itemImage = nullptr;
    }
    _booster = nullptr;
    if (_bonus) {
        _bonus->removeFromParent();
        _bonus->destruct();
        _bonus = nullptr;
    }
    Container::destruct();
}

// The orientation is read once, so parseUIClass() names the same layout for this row even if the
// device is turned later.
BuySeedsPopupItemMobile::BuySeedsPopupItemMobile() : _portrait(Dim::isPortrait()) {}

// Replaces the label that the base class took from the pack with the store's own price text. The
// store is asked by the gold count, not by the pack's id: a count of 500 asks for
// "coins_pack_500". Without a store or a price, the button shows the general buy text.
void BuySeedsPopupItemMobile::setData(const SeedPack& pack)
{
    BuySeedsPopupItem::setData(pack);
    if (!_buyBtn) {
        return;
    }
    std::optional<std::string> price;
    if (pf::Ref<pf::IStore> store = pf::DeviceServices::store()) {
        price = store->priceText("coins_pack_" + std::to_string(pack.count));
    }
    _buyBtn->setLabel(price ? *price : LangManager::get("button_buy"));
}

// The bank.

pf::Ref<BuySeedsPopup> BuySeedsPopup::instance()
{
    if (!_instance) {
        _instance = pf::make<BuySeedsPopupMobile>();
    }
    return _instance;
}

void BuySeedsPopup::resetForTests()
{
    if (_instance) {
        _instance->destruct();
    }
    _instance = nullptr;
    BuySeedsPopupMobile::levelClock() = {};
    BuySeedsPopupMobile::trackInstallEvent = {};
}

void BuySeedsPopup::initDialog()
{
    BasePopUp::initDialog();
    _packs = SeedPacksList::getList();
    if (auto header = child<DialogHeader>("header")) {
        header->setLabel(LangManager::get("buy_seeds"));
    }
    // Rows from an earlier run go first: _rows.size() gives each new row its place and must start
    // at zero.
    destroyRows();
    auto holder = child<pf::DisplayObjectContainer>("packsHolder");
    for (const SeedPack& pack : _packs) {
        if (pack.action) {
            continue;
        }
        pf::Ref<BuySeedsPopupItem> row = makeRow();
        row->setData(pack);
        // The place comes from the rows made so far, not from the index in the list, so a skipped
        // action pack leaves no gap. In portrait a row takes 270 + 18 = 288, which puts the rows
        // at 0, 288, 576 and so on.
        row->setY((itemHeight() + vGap()) * static_cast<double>(_rows.size()));
        if (holder) {
            holder->addChild(row);
        }
        _rows.push_back(row);
    }
    // A short list, such as the first purchase's three packs, stands in the middle of the column rather than at
    // its top above an empty half of the dialog.
    if (holder) {
        // The layout's own top is remembered once per holder. Reading it again after a shift would
        // push the column further down on each run. With three rows in portrait, two of five are
        // missing, so the holder moves down by 2 * 288 / 2 = 288; with five or more it stays in
        // place.
        if (_holder.lock() != holder) {
            _holder = holder;
            _holderTop = holder->y();
        }
        const auto missing = static_cast<double>(std::max(0, COLUMN_ROWS - static_cast<int>(_rows.size())));
        holder->setY(_holderTop + missing * (itemHeight() + vGap()) / 2);
    }
}

void BuySeedsPopup::destroyRows()
{
    for (const pf::Ref<BuySeedsPopupItem>& row : _rows) {
        row->removeFromParent();
        row->destruct();
    }
    _rows.clear();
}

void BuySeedsPopup::destruct()
{
    destroyRows();
    BasePopUp::destruct();
}

void BuySeedsPopup::buySeedsCallBack()
{
    VexiloApiWrapperMobile::instance().trackEvent("bank/buydone");
    // The test comes first because instance() would build a new bank just to hide it.
    if (exists()) {
        instance()->hide();
    }
    // The hide handler does this too, but it does not run when no bank is open.
    ShopItem::clearLastOrder();
    sendUpdateUser();
    // This is a reference, so the new amount is written into the loaded save itself before that is
    // stored and sent.
    Json& local = Connection::load();
    local["user"]["coins"] = User::player().coins();
    Connection::save(local);
    Connection::sendSaveToMobServer(true);
    TimeoutUtil::timeout(OVERLAY_HIDE_FRAMES, [] { LevelLoadingPanel::getInstance().hideWithoutCook(); });
    if (ConnectionLinks::showToast) {
        ConnectionLinks::showToast(LangManager::get("purch_made"), false);
    }
    if (ShopDialog::ShopDialogMobileShow) {
        if (pf::Ref<ShopDialog> shop = ShopDialog::instance()) {
            shop->updateCoinsCounter();
        }
    }
}

void BuySeedsPopup::onHideCompleteHandler()
{
    // Holds the popup until the method ends: clearing _instance may drop the last other reference
    // while the code still runs on this object.
    pf::Ref<BuySeedsPopup> me = self<BuySeedsPopup>();
    ShopItem::clearLastOrder();
    destroyRows();
    _packs.clear();
    // Only this bank's own entry is cleared; a newer bank in _instance stays.
    if (_instance == me) {
        _instance = nullptr;
    }
    BasePopUp::onHideCompleteHandler();
    sendUpdateUser();
}

BuySeedsPopupMobile::LevelClock& BuySeedsPopupMobile::levelClock()
{
    static LevelClock clock;
    return clock;
}

std::string_view BuySeedsPopupMobile::parseUIClass() const
{
    return Dim::isPortrait() ? LAYOUT_PORT : LAYOUT;
}

double BuySeedsPopupMobile::itemHeight() const
{
    return Dim::isPortrait() ? PORT_ROW_HEIGHT : LAND_ROW_HEIGHT;
}

double BuySeedsPopupMobile::vGap() const
{
    return Dim::isPortrait() ? PORT_ROW_GAP : LAND_ROW_GAP;
}

// Showing stops here when showAfterLesson() takes it over, and a bank already on screen is not
// shown twice.
void BuySeedsPopup::show()
{
    if (showAfterLesson()) {
        return;
    }
    if (onScreen()) {
        return;
    }
    BasePopUp::show();
}

void BuySeedsPopupMobile::onShowCompleteHandler()
{
    BuySeedsPopup::onShowCompleteHandler();
    const LevelClock& clock = levelClock();
    // The clock is touched only when a timed level is on screen and the link is set; the tracking
    // event below does not depend on it.
    if (clock.timedLevelOnScreen && clock.timedLevelOnScreen() && clock.stop) {
        clock.stop();
    }
    if (trackInstallEvent) {
        trackInstallEvent("paywindow");
    }
}

void BuySeedsPopupMobile::onHideCompleteHandler()
{
    // The base handler runs first, so the conditions below are judged after the bank has been
    // dropped.
    BuySeedsPopup::onHideCompleteHandler();
    const LevelClock& clock = levelClock();
    // A level that has ended, or that a dialog covers, keeps its clock standing.
    if (clock.timedLevelOnScreen && clock.timedLevelOnScreen() && clock.start &&
        (!clock.canResume || clock.canResume()) && Dialog::queue().empty()) {
        clock.start();
    }
}

// The returned gold.

pf::Ref<ReturnGoldPopup> ReturnGoldPopup::instance()
{
    return pf::make<ReturnGoldPopup>();
}

void ReturnGoldPopup::initDialog()
{
    BasePopUp::initDialog();
    setText(*this, "gold_count", std::to_string(Connection::refundMoneyAmount));
    // The header is looked up both as a plain container with a "txt" field and as a DialogHeader,
    // so either kind gets its title.
    if (auto header = child<Container>("header")) {
        setText(*header, "txt", LangManager::get("return_title"));
    }
    if (auto header = child<DialogHeader>("header")) {
        header->setLabel(LangManager::get("return_title"));
    }
    setText(*this, "descr", LangManager::get("return_desc"));
    if (auto use = child<Button>("btn_use")) {
        use->setLabel(LangManager::get("button_accept"));
        use->addEventListener(pf::Event::TRIGGERED, this, &ReturnGoldPopup::onUse);
    }
}

void ReturnGoldPopup::show()
{
    // Nothing else in this class keeps the popup, so it takes hold of itself before the first
    // early return. onHideCompleteHandler() must release this reference, or the popup would never
    // be freed.
    _self = self<ReturnGoldPopup>();
    if (showAfterLesson()) {
        return;
    }
    if (onScreen()) {
        return;
    }
    BasePopUp::show();
}

// Does nothing when the current popup is of another kind, is off screen or has had its button
// pressed, since that gold has been claimed. Otherwise a fresh popup takes over, and its show()
// decides whether to wait.
void ReturnGoldPopup::waitForLesson()
{
    auto shown = std::dynamic_pointer_cast<ReturnGoldPopup>(popup());
    if (!shown || !shown->onScreen() || shown->_used) {
        return;
    }
    shown->hide();
    instance()->show();
}

void ReturnGoldPopup::onUse()
{
    if (_used) {
        return;
    }
    // Set before the callback, so a second tap while the popup is still hiding cannot claim the
    // gold again.
    _used = true;
    Connection::onUseBtnCallback();
    hide();
}

void ReturnGoldPopup::onHideCompleteHandler()
{
    // Keeps the popup alive to the end of the method, past the release of _self.
    pf::Ref<ReturnGoldPopup> me = self<ReturnGoldPopup>();
    if (auto use = child<Button>("btn_use")) {
        use->removeEventListener(pf::Event::TRIGGERED, this, &ReturnGoldPopup::onUse);
    }
    BasePopUp::onHideCompleteHandler();
    _self = nullptr;
}

} // namespace hd
