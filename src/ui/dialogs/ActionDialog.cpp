/*
 * Builds an offer dialog in one of two kinds, lays out its items and handles its buttons. A static
 * creator stores the offer and its kind, then calls build(), which fills the texts, wires the
 * buttons of that kind and makes the item views through the factories in Links. The sale kind
 * builds its items again when the boosters change and hides when none are left; the gold-pack kind
 * places one order, which a static callback completes. Hide completion takes the listeners off,
 * destroys the items and destructs the dialog.
 */
#include "ui/dialogs/ActionDialog.h"
#include "ui/dialogs/shop/ShopItem.h"

#include "data/User.h"
#include "managers/StartWindowsManager.h"
#include "net/Connection.h"
#include "net/NetworkEvent.h"
#include "net/socialapi/ZelSocApi.h"
#include "ui/buttons/Button.h"
#include "ui/buttons/ButtonWithPrice.h"
#include "ui/buttons/DialogHeader.h"
#include "ui/containers/HScroll.h"
#include "utils/LangManager.h"
#include "utils/Timestamp.h"

#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"

#include <algorithm>

namespace hd {

namespace {

constexpr std::string_view BUY_BUTTONS[] = {"btn_buy_vk", "btn_buy_ok", "btn_buy_mm"};

} // namespace

pf::Ref<ActionDialog> ActionDialog::create(const SaleAction& action)
{
    auto dialog = pf::make<ActionDialog>();
    dialog->_currAction = action;
    dialog->build();
    _instance = dialog;
    StartWindowsManager::instance().ActionDialogData = action;
    return dialog;
}

pf::Ref<ActionDialog> ActionDialog::createActionSeeds(const SeedPack& pack)
{
    auto dialog = pf::make<ActionDialog>();
    dialog->_currAction = pack;
    // The kind must be set before build(), which branches on it: sale() and pack() read the
    // variant with std::get, which throws when the other alternative is held.
    dialog->_actionSeeds = true;
    dialog->build();
    _instance = dialog;
    StartWindowsManager& manager = StartWindowsManager::instance();
    manager.ActionDialogData = pack;
    manager.IsActionSeeds = true;
    return dialog;
}

void ActionDialog::resetForTests()
{
    _instance = nullptr;
}

// Both times are in seconds, and the seconds left over are dropped: 7500 left give 2 hours and
// (7500 - 7200) / 60 = 5 minutes, while 59 left give 0 and 0.
std::string ActionDialog::timeLeftText(std::int64_t endDate, std::int64_t now)
{
    const std::int64_t left = endDate - now;
    const std::int64_t hours = left / 3600;
    const std::int64_t minutes = (left - hours * 3600) / 60;
    return LangManager::getText("action_time_left_text", hours, minutes);
}

void ActionDialog::initDialog()
{
    Dialog::initDialog();
    addMagicRays();
}

void ActionDialog::build()
{
    auto header = getChild<DialogHeader>("header");
    auto headerText = getChild<pf::TextField>("header_text");
    // All store buttons start hidden, so the sale kind shows none of them and the gold-pack kind
    // at most the one picked below.
    for (std::string_view name : BUY_BUTTONS) {
        getChild(name)->setVisible(false);
    }
    auto ok = getChild<Button>("ok_button");
    std::int64_t endDate = 0;
    if (_actionSeeds) {
        header->setLabel(LangManager::get("action_seeds"));
        headerText->setText(LangManager::get("action_header_seeds"));
        ok->setVisible(false);
        // The first two letters of the network's name pick the button, so a name that starts with
        // "ok" picks btn_buy_ok. If the layout has no such part, btn_buy stays null.
        btn_buy = child<ButtonWithPrice>("btn_buy_" + ZelSocApi::network.substr(0, 2));
        if (btn_buy) {
            btn_buy->setVisible(true);
            btn_buy->setLabel(LangManager::get("button_buy"));
            btn_buy->setPrice(pack().price);
            btn_buy->addEventListener(pf::Event::TRIGGERED, this, &ActionDialog::onBuy);
        }
        endDate = pack().end_date;
    } else {
        header->setLabel(LangManager::get("action"));
        headerText->setText(LangManager::get("action_header"));
        ok->setLabel(LangManager::get("button_ok"));
        ok->addEventListener(pf::Event::TRIGGERED, this, &ActionDialog::onOk);
        // This listener sits on the global dispatcher, not on a part of the dialog, so
        // onHideCompleteHandler has to take it off.
        Connection::GLOBAL_DISPATCHER().addEventListener(std::string(NetworkEvent::UPDATE_USER_BOOSTERS), this,
                                                         &ActionDialog::onBoostersChanged);
        endDate = sale().end_date;
    }
    buildItems();
    getChild<pf::TextField>("desc_text")->setText(timeLeftText(endDate, Timestamp::time()));
}

void ActionDialog::buildItems()
{
    // Building starts from nothing, so onBoostersChanged can call this again without doubling the
    // items.
    destroyItems();
    auto holderBox = child<pf::Sprite>("items_holder");
    _actionsHolder = pf::make<pf::Sprite>();
    if (_actionSeeds) {
        buildPackItems(holderBox);
        return;
    }
    // The shop's tiles are taller than the counter: each is scaled to its height, in a slot of its own, so that the
    // scroller lays out the tiles as they are drawn.
    const double counterHeight = holderBox ? holderBox->height() : 0;
    for (const Booster& item : sale().boosters) {
        if (!Actions::showInAction(item) || !Links::shopItem) {
            continue;
        }
        if (pf::Ref<Container> view = Links::shopItem(item, false)) {
            // A counter 100 high and a tile 125 high give a scale of 0.8; a tile that already fits
            // keeps its size. A counter height of 0 means there is no box to measure against.
            if (counterHeight > 0 && view->height() > counterHeight) {
                view->setScale(counterHeight / view->height());
            }
            auto slot = pf::make<pf::Sprite>();
            slot->addChild(view);
            _actionsHolder->addChild(slot);
            _actionsList.push_back(view);
        }
    }
    auto scroll = child<HScroll>("h_scroll");
    // The box becomes the scroller's viewport and the holder its moving content. This comes after
    // the loop because the scroller measures and places the slots it finds.
    if (scroll && holderBox) {
        scroll->setContent(holderBox, _actionsHolder);
        scroll->scrollTo(0);
    }
}

void ActionDialog::buildPackItems(const pf::Ref<pf::Sprite>& holderBox)
{
    // Nothing scrolls here.
    if (auto scroll = child("h_scroll")) {
        scroll->setVisible(false);
    }
    pf::Ref<Container> tile = Links::goldPackTile ? Links::goldPackTile(pack()) : nullptr;
    if (tile) {
        _actionsHolder->addChild(tile);
        _actionsList.push_back(tile);
    }
    pf::Ref<Container> gift = pack().booster && Links::shopItem ? Links::shopItem(*pack().booster, true) : nullptr;
    if (gift) {
        // The gift stands directly to the right of the pack, or at 0 when no pack tile was made.
        gift->setX(tile ? tile->width() : 0);
        _actionsHolder->addChild(gift);
        _actionsList.push_back(gift);
    }
    // A lower pack tile is centred against the gift: heights 80 and 100 put it at y = 10.
    if (tile && gift && tile->height() < gift->height()) {
        tile->setY((gift->height() - tile->height()) / 2);
    }
    if (!holderBox) {
        return;
    }
    // The pack and its gift stand whole on the counter, centred: scaled to fit inside the box rather than to cover
    // it, which would push them out of the dialog. The box is measured before they are put into it.
    const double w = holderBox->width();
    const double h = holderBox->height();
    // With neither tile nor gift the holder measures 0, and the divisions below must not run.
    if (_actionsHolder->width() > 0 && _actionsHolder->height() > 0) {
        // The smaller ratio wins: contents of 400 x 100 in a box of 300 x 100 get min(0.75, 1) =
        // 0.75. The position is worked out after scaling, from the drawn size 300 x 75, which
        // gives x = 0 and y = 12.5.
        const double factor = std::min(w / _actionsHolder->width(), h / _actionsHolder->height());
        _actionsHolder->setScale(factor);
        _actionsHolder->setPosition((w - _actionsHolder->width()) / 2, (h - _actionsHolder->height()) / 2);
    }
    holderBox->addChild(_actionsHolder);
}

// Does nothing when there are no items, so it can run before the first build and again at the
// hide. The views are destructed one by one before the holder that carried them is dropped.
void ActionDialog::destroyItems()
{
    for (const pf::Ref<Container>& view : _actionsList) {
        view->removeFromParent();
        view->destruct();
    }
    _actionsList.clear();
    if (_actionsHolder) {
        _actionsHolder->removeFromParent();
        _actionsHolder = nullptr;
    }
}

void ActionDialog::onBoostersChanged()
{
    buildItems();
    if (_actionsList.empty()) {
        hide();
    }
}

void ActionDialog::onOk()
{
    hide();
}

void ActionDialog::onBuy()
{
    // One store order per offer: the dialog hides, and a tap during the hide orders nothing more.
    if (_pending || !_actionSeeds) {
        return;
    }
    // The flag is set before the hide and stays set for the life of this dialog.
    _pending = true;
    hide();
    Connection::buyCoinsPack(pack().id, &ActionDialog::buySeedsCallBack);
}

// Static, because the order may complete after the dialog has hidden and been destructed. The last
// order is tried before it is cleared, since clearing it first would leave nothing to buy.
void ActionDialog::buySeedsCallBack()
{
    // The item refused earlier for lack of gold is bought now that the gold has come.
    ShopItem::tryMakeLastOrder();
    ShopItem::clearLastOrder();
    Connection::GLOBAL_DISPATCHER().dispatchEventWith(std::string(NetworkEvent::UPDATE_USER));
    SeedPacksList::makingPurchase();
    User::player().buyActionSeedPack();
}

void ActionDialog::onHideCompleteHandler()
{
    // Keeps the dialog alive to the end of this method, while _instance and the base class's lists
    // let go of it.
    pf::Ref<ActionDialog> me = self<ActionDialog>();
    Connection::GLOBAL_DISPATCHER().removeEventListener(std::string(NetworkEvent::UPDATE_USER_BOOSTERS), this,
                                                        &ActionDialog::onBoostersChanged);
    if (btn_buy) {
        btn_buy->removeEventListener(pf::Event::TRIGGERED, this, &ActionDialog::onBuy);
    }
    destroyItems();
    // A newer offer may have taken the slot by now, and it must stay there.
    if (_instance == me) {
        _instance = nullptr;
    }
    Dialog::onHideCompleteHandler();
    destruct();
}

} // namespace hd
