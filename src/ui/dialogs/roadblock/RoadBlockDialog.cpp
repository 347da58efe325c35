/*
 * Shows the closed end of a location and offers inviting a friend, asking friends for help, buying
 * the opening or waiting for the lock. init stores the unlock records and then fills each part
 * from them, from the player's level and from the location's timer; it may run again on the same
 * dialog, so the fill steps replace or guard what an earlier run left. Asking and a finished
 * purchase both end in hide. When the hide completes, the dialog drops its listeners, slot and
 * countdown and releases the shared instance, so the next getInstance makes a new one.
 */
#include "ui/dialogs/roadblock/RoadBlockDialog.h"

#include "data/Booster.h"
#include "data/ShopListItems.h"
#include "data/User.h"
#include "net/socialapi/FriendsAllList.h"
#include "net/socialapi/FriendsAppList.h"
#include "platform/core/Timer.h"
#include "platform/display/TextField.h"
#include "ui/Map.h"
#include "ui/buttons/Button.h"
#include "ui/buttons/ButtonWithPrice.h"
#include "ui/buttons/DialogHeader.h"
#include "ui/dialogs/RoadBlockFriendItem.h"
#include "ui/popup/PurchaseProofPopUp.h"
#include "utils/Dim.h"
#include "utils/LangManager.h"

#include <string>

namespace hd {

namespace {

void setText(const Container& dialog, std::string_view part, const std::string& text)
{
    // A part that the layout lacks, or that is not a text field, is skipped, so the same fill code
    // serves different layouts.
    if (auto field = dialog.child<pf::TextField>(part)) {
        field->setText(text);
    }
}

} // namespace

const pf::Ref<RoadBlockDialog>& RoadBlockDialog::getInstance()
{
    if (!_instance) {
        // The phone subclass is made here although callers see the base type; that is how its
        // layouts and friend slot come into use.
        _instance = pf::make<RoadBlockDialogMobile>();
    }
    return _instance;
}

void RoadBlockDialog::resetForTests()
{
    if (_instance) {
        // The countdown calls back into this dialog, so it is stopped before the reference is
        // dropped.
        _instance->stopLockTimer();
    }
    _instance = nullptr;
}

pf::Ref<RoadBlockFriendItem> RoadBlockDialog::iconClass() const
{
    return pf::make<RoadBlockFriendItem>();
}

pf::Ref<Button> RoadBlockDialog::askButton() const
{
    return child<Button>("ask_button");
}

void RoadBlockDialog::initAndShow(const std::vector<FriendUnlock>& records)
{
    init(records);
    show();
}

void RoadBlockDialog::init(const std::vector<FriendUnlock>& records)
{
    // Stored before the parts are filled, because fillAsk counts these records.
    _friendsUnLockers = records;
    if (auto header = child<DialogHeader>("header")) {
        header->setLabel(LangManager::get("obstacle"));
    }
    setText(*this, "desc_text", LangManager::get("ask_or_buy_level"));
    fillInvite();
    setText(*this, "or_text_1", LangManager::get("or_text"));
    fillAsk();
    setText(*this, "or_text_2", LangManager::get("or_text"));
    fillBuy();
    startCountdown();
}

void RoadBlockDialog::fillInvite()
{
    setText(*this, "desc_text_invite", LangManager::get("desc_text_invite"));
    // init can run more than once. The slot from the earlier run is taken out first, or two slots
    // would lie on top of each other in the holder.
    if (_roadBlockFriendItem) {
        _roadBlockFriendItem->removeFromParent();
        _roadBlockFriendItem->destruct();
        _roadBlockFriendItem = nullptr;
    }
    if (auto holder = child<pf::DisplayObjectContainer>("friends_holder")) {
        _roadBlockFriendItem = iconClass();
        // No friend is passed: this slot stands for an invitation, not for a particular person.
        _roadBlockFriendItem->setData(this, nullptr);
        // The holder's size is read before the slot goes in, since a container's size follows its
        // children. The slot is then stretched to that size; an empty holder measures 0, and the
        // slot keeps its own size instead of being shrunk to nothing.
        const double width = holder->width();
        const double height = holder->height();
        holder->addChild(_roadBlockFriendItem);
        if (width > 0 && height > 0) {
            _roadBlockFriendItem->setWidth(width);
            _roadBlockFriendItem->setHeight(height);
        }
    }
    if (auto invite = child<Container>("inviteItem")) {
        invite->hint = LangManager::get("desc_text_invite_hint");
    }
    // With nobody left to invite, the text is dimmed; the slot itself is not changed here.
    if (FriendsAllList::getNotAppFriends().empty()) {
        if (auto text = child("desc_text_invite")) {
            text->setAlpha(DISABLED_ALPHA);
        }
    }
}

void RoadBlockDialog::fillAsk()
{
    // Helpers so far against helpers needed at the player's level: one record with three needed
    // gives "1/3".
    const std::string count = std::to_string(_friendsUnLockers.size()) + "/" +
                              std::to_string(LocationList::getInstance().getUnLocksCount(User::player().level()));
    setText(*this, "desc_text_spam_friend", LangManager::getText("desc_text_spam_friend", count));
    pf::Ref<Button> ask = askButton();
    if (!ask) {
        return;
    }
    ask->setLabel(LangManager::get("ask_button"));
    if (!FriendsAppList::appFriends().empty()) {
        ask->hint = LangManager::get("desc_text_spam_friend_hint");
        ask->setAlpha(1);
        // The flag keeps a repeated init from adding the listener twice.
        if (!_askArmed) {
            ask->addEventListener(pf::Event::TRIGGERED, this, &RoadBlockDialog::onAsk);
            _askArmed = true;
        }
        return;
    }
    // With no friends in the game there is nobody to ask: the button is dimmed, its hint says why,
    // and a listener added by an earlier fill is taken off again.
    ask->setAlpha(DISABLED_ALPHA);
    ask->hint = LangManager::get("desc_text_spam_no_friend_hint");
    if (_askArmed) {
        ask->removeEventListener(pf::Event::TRIGGERED, this, &RoadBlockDialog::onAsk);
        _askArmed = false;
    }
}

void RoadBlockDialog::fillBuy()
{
    setText(*this, "desc_text_buy", LangManager::get("desc_text_buy"));
    auto buy = child<Button>("buy_button");
    if (!buy) {
        return;
    }
    buy->setLabel(LangManager::get("button_buy"));
    buy->hint = LangManager::get("desc_text_buy");
    // A layout may use a plain button, which then goes without a price. If the catalogue has no
    // such item, the price on the button is left as it was.
    if (auto priced = std::dynamic_pointer_cast<ButtonWithPrice>(buy)) {
        if (pf::Ref<Booster> item = ShopListItems::getInstance().getBoosterById(LOCATION_ITEM)) {
            priced->setPrice(std::to_string(item->getPrice()));
        }
    }
    if (!_buyArmed) {
        buy->addEventListener(pf::Event::TRIGGERED, this, &RoadBlockDialog::onBuy);
        _buyArmed = true;
    }
}

void RoadBlockDialog::startCountdown()
{
    // A refill must not leave the earlier countdown ticking beside the new one.
    stopLockTimer();
    setText(*this, "wait_text", LangManager::get("wait_open_location"));
    const pf::Ref<pf::Timer>& lock = LocationList::getInstance().openLockTimer();
    if (!lock || !lock->running()) {
        return;
    }
    // The location's timer ticks on its own; this one only counts the same seconds down on screen.
    const int left = lock->repeatCount() - lock->currentCount() - 1;
    // A lock of 60 repeats with 20 done gives 60 - 20 - 1 = 39 ticks here. With 59 done the result
    // is 0, no timer is made and showTimeLeft writes zero.
    if (left > 0) {
        _openLockTimer = pf::make<pf::Timer>(TICK_MS, left);
        _openLockTimer->addEventListener(pf::Event::TIMER, this, &RoadBlockDialog::showTimeLeft);
        _openLockTimer->start();
    }
    // Writes the time now; the first tick comes only after a second.
    showTimeLeft();
}

void RoadBlockDialog::showTimeLeft()
{
    // One tick is one second, so the repeats still to come are the seconds left: 39 repeats with 4
    // done show 35.
    const int left = _openLockTimer ? _openLockTimer->repeatCount() - _openLockTimer->currentCount() : 0;
    setText(*this, "time_text", LangManager::getSimpleDateString(std::max(0, left)));
}

void RoadBlockDialog::stopLockTimer()
{
    if (_openLockTimer) {
        _openLockTimer->stop();
        // Whoever still holds the timer through openLockTimer can no longer make it call this
        // dialog.
        _openLockTimer->removeListenersOf(this);
    }
    _openLockTimer = nullptr;
}

void RoadBlockDialog::onAsk()
{
    // The request dialog waits in the queue until the road block has gone.
    if (RoadBlockFriendItem::showOpenLocationRequest) {
        RoadBlockFriendItem::showOpenLocationRequest();
    }
    hide();
}

void RoadBlockDialog::onBuy()
{
    pf::Ref<Booster> item = ShopListItems::getInstance().getBoosterById(LOCATION_ITEM);
    if (!item) {
        // Without the catalogue item there is nothing to buy, and the dialog stays open.
        return;
    }
    // The callback is weak, so a purchase that is confirmed after the dialog has gone does not
    // reach it.
    PurchaseProofPopUp::instance()->proof(item, pf::weak(this, &RoadBlockDialog::onBought));
}

void RoadBlockDialog::onBought()
{
    if (Map::exists()) {
        Map::getInstance()->updateMap();
    }
    hide();
}

void RoadBlockDialog::unwire()
{
    // Runs from both destruct and onHideCompleteHandler, so it has to stand being called twice:
    // the flags and the null slot turn the second run into a no-op. Clearing the flags also lets
    // the next init wire the buttons of a rebuilt layout.
    if (auto ask = askButton(); ask && _askArmed) {
        ask->removeEventListener(pf::Event::TRIGGERED, this, &RoadBlockDialog::onAsk);
    }
    if (auto buy = child<Button>("buy_button"); buy && _buyArmed) {
        buy->removeEventListener(pf::Event::TRIGGERED, this, &RoadBlockDialog::onBuy);
    }
    _askArmed = false;
    _buyArmed = false;
    if (_roadBlockFriendItem) {
        _roadBlockFriendItem->removeFromParent();
        _roadBlockFriendItem->destruct();
        _roadBlockFriendItem = nullptr;
    }
}

void RoadBlockDialog::destruct()
{
    unwire();
    Dialog::destruct();
}

void RoadBlockDialog::onHideCompleteHandler()
{
    // _instance may be the last owner. This reference keeps the dialog alive until the method
    // ends, through destruct and the reset below.
    pf::Ref<RoadBlockDialog> me = self<RoadBlockDialog>();
    unwire();
    stopLockTimer();
    _friendsUnLockers.clear();
    Dialog::onHideCompleteHandler();
    destruct();
    // Another dialog may have become the instance by now; that one must stay.
    if (_instance == me) {
        _instance = nullptr;
    }
}

std::string_view RoadBlockDialogMobile::parseUIClass() const
{
    // Asked for again when the layout is rebuilt, so a turned device gets the layout for its new
    // orientation.
    return Dim::isPortrait() ? LAYOUT_PORT : LAYOUT;
}

pf::Ref<RoadBlockFriendItem> RoadBlockDialogMobile::iconClass() const
{
    return pf::make<RoadBlockFriendItemMobile>();
}

void RoadBlockDialogMobile::recreate()
{
    // Copied before the rebuild, because friendsUnLockers returns a reference to the member and
    // init assigns to that same member.
    const std::vector<FriendUnlock> records = friendsUnLockers();
    RoadBlockDialog::recreate();
    init(records);
}

void RoadBlockDialogMobile::beforeShow()
{
    RoadBlockDialog::beforeShow();
    // Empty until the network chooser installs it, and calling an empty std::function throws.
    if (coverWithConnectButton) {
        if (pf::Ref<Button> ask = askButton()) {
            coverWithConnectButton(*this, ask);
        }
    }
}

} // namespace hd
