/*
 * Offers a pack on a failed level and carries its purchase through to the running level.
 * showResults finds the pack by its discount, fills the layout and asks for a place in the dialog
 * queue; the buy button is wired once the show has completed. From there _pending and _bought
 * steer everything: while an order is out, buying and closing are both refused, and a completed
 * purchase sends the pack to the level session as an event before the dialog hides. After the hide
 * the shared instance is dropped and its layout released.
 */
#include "ui/dialogs/PackLevelFailedLastChanceDialog.h"

#include "data/Booster.h"
#include "data/ShopListItems.h"
#include "games/bubble/BubbleEvent.h"
#include "managers/PackManager.h"
#include "net/Connection.h"
#include "ui/buttons/ButtonWithPrice.h"
#include "ui/buttons/DialogHeader.h"
#include "utils/LangManager.h"
#include "utils/Log.h"

#include "platform/display/TextField.h"

#include <nlohmann/json.hpp>

namespace hd {

namespace {

// The level type whose pack is counted in seconds; any other type is offered moves.
constexpr std::string_view TIME_LEVEL = "time";

// Puts a plus sign before the amount and the translated unit after it: 5 with "sec" gives "+5 "
// and the text stored under "sec".
std::string plus(int amount, std::string_view unitKey)
{
    return "+" + std::to_string(amount) + " " + LangManager::get(unitKey);
}

} // namespace

PackLevelFailedLastChanceDialog::PackLevelFailedLastChanceDialog()
{
    setName("PackLevelFailedLastChanceDialog");
}

// _bought is not set back to false once a purchase is done, so a later offer needs an object of
// its own; onHideCompleteHandler clears _instance to make this build one.
const pf::Ref<PackLevelFailedLastChanceDialog>& PackLevelFailedLastChanceDialog::instance()
{
    if (!_instance) {
        _instance = pf::make<PackLevelFailedLastChanceDialog>();
    }
    return _instance;
}

void PackLevelFailedLastChanceDialog::showResults(int endCode, int level, const std::string& levelType, int discount)
{
    _endGameType = endCode;
    _level = level;
    _levelType = levelType;
    _type = discount;
    // The discount serves as the catalogue id too: an offer of 40 looks up booster "40" and later
    // prints "-40%".
    _booster = ShopListItems::getInstance().getBoosterById(std::to_string(discount));
    // Leaves before show(), so a discount without a pack puts nothing in the queue. onBought reads
    // pack_data without asking again and relies on this check.
    if (!_booster || !_booster->pack_data) {
        Log::e("PackLevelFailedLastChanceDialog: no pack", discount);
        return;
    }
    const Booster::PackData& pack = *_booster->pack_data;
    getChild<DialogHeader>("header")->setLabel(LangManager::get("pack_header"));
    getChild<pf::TextField>("desc_text")->setText(LangManager::get("pack_desc"));
    const bool timed = levelType == TIME_LEVEL;
    getChild<pf::TextField>("counter")->setText(timed ? plus(pack.time, "sec") : plus(pack.move, "label_moves_left_2"));
    getChild("moves_icon")->setVisible(!timed);
    getChild("time_icon")->setVisible(timed);
    getChild<pf::TextField>("desc_text_2")->setText(LangManager::get(timed ? "pack_desc_time" : "pack_desc_moves"));
    auto cherry = getChild("prolong_cherrybombs");
    // An unset hook counts as a board without cherry bombs, and the line for them is hidden.
    const bool cherries = Links::hasCherryBomb && Links::hasCherryBomb();
    cherry->setVisible(cherries);
    if (cherries) {
        std::string text = plus(pack.cherry, "booster_bonus_cherrybombs_text");
        // The layout may give this part as a text field or as a container that holds a field named
        // "txt"; both are served.
        if (auto field = std::dynamic_pointer_cast<pf::TextField>(cherry)) {
            field->setText(text);
        } else if (auto holder = std::dynamic_pointer_cast<Container>(cherry)) {
            holder->getChild<pf::TextField>("txt")->setText(text);
        }
    }
    getChild<Container>("discount_text")
        ->getChild<pf::TextField>("percent")
        ->setText("-" + std::to_string(discount) + "%");
    auto buy = getChild<ButtonWithPrice>("buy_button");
    buy->setPrice(std::to_string(_booster->getPrice()));
    buy->setLabel(LangManager::get("button_buy"));
    show();
}

// Removing the listener before adding it keeps it single however often this is called with true,
// so one tap cannot start onBuy twice. A layout without the button is passed over.
void PackLevelFailedLastChanceDialog::wireBuy(bool wire)
{
    if (auto buy = child<ButtonWithPrice>("buy_button")) {
        buy->removeEventListener(pf::Event::TRIGGERED, this, &PackLevelFailedLastChanceDialog::onBuy);
        if (wire) {
            buy->addEventListener(pf::Event::TRIGGERED, this, &PackLevelFailedLastChanceDialog::onBuy);
        }
    }
}

// Wiring waits for the end of the show, so a tap while the dialog is still dropping in orders
// nothing.
void PackLevelFailedLastChanceDialog::onShowCompleteHandler()
{
    Dialog::onShowCompleteHandler();
    wireBuy(true);
}

void PackLevelFailedLastChanceDialog::onBuy()
{
    // From the order until its outcome nothing else may act: a second tap would pay twice, and a close would end
    // the level under a purchase that is still to come.
    if (_pending || _bought || !_booster) {
        return;
    }
    _pending = true;
    // Both callbacks hold this reference, which keeps the dialog alive until the order is
    // answered, even if _instance has been cleared by then.
    pf::Ref<PackLevelFailedLastChanceDialog> me = self<PackLevelFailedLastChanceDialog>();
    Connection::buyBoosterForSeeds(
        _booster, [me] { me->onBought(); },
        [me](Connection::PurchaseFailure) {
            // Too little gold opens the gold bank; the offer stays open, and so does any other failure.
            me->_pending = false;
        });
}

void PackLevelFailedLastChanceDialog::onBought()
{
    _pending = false;
    _bought = true;
    // A purchase at any discount records PACK_40 unless isBuyPack40 is already set; the 50 percent
    // pack records PACK_50 on top of it, under its own flag.
    if (!PackManager::isBuyPack40) {
        PackManager::saveUserActions(PackManager::PACK_40);
    }
    if (_type == PackManager::PACK_50_PERCENTS && !PackManager::isBuyPack50) {
        PackManager::saveUserActions(PackManager::PACK_50);
    }
    PackManager::instance().update_pack_status(PackManager::FAILS_COUNT, _level, 0);
    // Must come before hide(): this callback is the caller's end-of-level step, and left in place
    // it would end the level that the pack has just prolonged.
    onHideComplete = nullptr;
    const Booster::PackData& pack = *_booster->pack_data;
    if (pf::EventDispatcher* session = Links::session ? Links::session() : nullptr) {
        // The level reads the pack's extra turns for every cherry bomb beside its moves or its seconds.
        if (_levelType == TIME_LEVEL) {
            session->dispatchEventWith(std::string(BubbleEvent::ADD_TIME), false,
                                       Json{{"CherryBombs", pack.cherry}, {"Time", pack.time}});
        } else {
            session->dispatchEventWith(std::string(BubbleEvent::ADD_MOVES), false,
                                       Json{{"CherryBombs", pack.cherry}, {"Moves", pack.move}});
        }
    } else {
        Log::e("PackLevelFailedLastChanceDialog: no level session for the pack");
    }
    hide();
}

// While an order is out the base handler is not reached, so the dialog stays open. Closing without
// a purchase reports 1 for the level's FAILS_COUNT, where onBought reports 0; the _bought test
// keeps a close after the purchase from overwriting that 0.
void PackLevelFailedLastChanceDialog::onCloseTriggeredHandler()
{
    if (_pending) {
        return;
    }
    if (!_bought) {
        PackManager::instance().update_pack_status(PackManager::FAILS_COUNT, _level, 1);
    }
    Dialog::onCloseTriggeredHandler();
}

void PackLevelFailedLastChanceDialog::onHideCompleteHandler()
{
    // Clearing _instance may drop the last other reference, so this one keeps the object alive
    // until destruct() has run. _instance is cleared only if it still points at this dialog.
    pf::Ref<PackLevelFailedLastChanceDialog> me = self<PackLevelFailedLastChanceDialog>();
    wireBuy(false);
    Dialog::onHideCompleteHandler();
    if (_instance == me) {
        _instance = nullptr;
    }
    destruct();
}

} // namespace hd
