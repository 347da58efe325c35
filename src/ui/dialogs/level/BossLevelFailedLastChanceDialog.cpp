#include "ui/dialogs/level/BossLevelFailedLastChanceDialog.h"

#include "data/Booster.h"
#include "data/ShopListItems.h"
#include "data/UserBoosters.h"
#include "games/bubble/BubbleEvent.h"
#include "games/bubble/BubbleMain.h"
#include "net/Connection.h"
#include "platform/core/Bind.h"
#include "platform/core/EventDispatcher.h"
#include "platform/display/TextField.h"
#include "ui/buttons/Button.h"
#include "ui/buttons/ButtonWithPrice.h"
#include "ui/popup/PurchaseProofPopUp.h"
#include "utils/LangManager.h"

namespace hd {

namespace {

void setText(const Container& dialog, std::string_view part, const std::string& text)
{
    if (auto field = dialog.child<pf::TextField>(part)) {
        field->setText(text);
    }
}

} // namespace

pf::Ref<BossLevelFailedLastChanceDialog> BossLevelFailedLastChanceDialog::getInstance()
{
    // A dialog that the dialogs' reset forgot is not reused.
    if (!_instance || !Dialog::isCreated(*_instance)) {
        _instance = pf::make<BossLevelFailedLastChanceDialogMobile>();
    }
    return _instance;
}

BossLevelFailedLastChanceDialog::BossLevelFailedLastChanceDialog()
{
    setName("BossLevelFailedLastChanceDialog");
}

void BossLevelFailedLastChanceDialog::show()
{
    fill();
    Dialog::show();
}

void BossLevelFailedLastChanceDialog::showResults(int endCode)
{
    _endGameType = endCode;
    show();
}

void BossLevelFailedLastChanceDialog::fill()
{
    if (!isParsed()) {
        parse();
        initDialog();
    }
    _booster = ShopListItems::getInstance().getBoosterById(ShopListItems::FIVE_MOVES);
    const bool cherry = _endGameType == BubbleMain::END_GAME_CHERRY_BOOM;
    // A stuck board still has moves on its counter: its title says that none can be made, not that they ran out.
    const char* header =
        cherry ? "header_level_failed_cherrybomb" : (deadBoard ? "header_level_failed_no_moves" : "no_more_moves_new");
    setText(*this, "header", LangManager::get(header));
    setText(*this, "title_text", LangManager::get("yolk_wants_you_dead"));
    setText(*this, "desc_text_1", LangManager::get(deadBoard ? "boss_board_stuck" : "get_5_moves"));
    setText(*this, "desc_text_2", deadBoard ? std::string() : LangManager::get("to_win"));

    disarm();
    _useButton = child<Button>("use_button");
    _buyButton = child<Button>("buy_button");
    const bool inStock = UserBoosters::getCountById(std::to_string(ShopListItems::FIVE_MOVES)) > 0;
    if (auto sign = child("moves_sign")) {
        sign->setVisible(!deadBoard);
    }
    if (deadBoard) {
        // Nothing is for sale: the one button goes on to the loss, as the close button does, so that the dialog
        // says how to leave it.
        if (_buyButton) {
            _buyButton->setVisible(false);
        }
        if (_useButton) {
            _useButton->setVisible(true);
            _useButton->setLabel(LangManager::get("button_continue"));
            _useButton->addEventListener(pf::Event::TRIGGERED, this,
                                         &BossLevelFailedLastChanceDialog::onCloseTriggeredHandler);
        }
        return;
    }
    if (_useButton) {
        _useButton->setVisible(inStock);
        _useButton->setLabel(LangManager::get("button_continue"));
        if (inStock) {
            _useButton->addEventListener(pf::Event::TRIGGERED, this, &BossLevelFailedLastChanceDialog::onUse);
        }
    }
    if (_buyButton) {
        _buyButton->setVisible(!inStock);
        const std::string price = _booster ? std::to_string(Connection::purchasePrice(*_booster)) : "";
        if (auto priced = std::dynamic_pointer_cast<ButtonWithPrice>(_buyButton)) {
            priced->setPrice(price);
        }
        // The price doubles as the label, so the button reads as what it costs.
        _buyButton->setLabel(price);
        if (!inStock) {
            _buyButton->addEventListener(pf::Event::TRIGGERED, this, &BossLevelFailedLastChanceDialog::onBuy);
        }
    }
}

void BossLevelFailedLastChanceDialog::disarm()
{
    if (_useButton) {
        _useButton->removeEventListeners(pf::Event::TRIGGERED);
    }
    if (_buyButton) {
        _buyButton->removeEventListeners(pf::Event::TRIGGERED);
    }
}

void BossLevelFailedLastChanceDialog::onUse()
{
    if (_pending || hiding() || PurchaseProofPopUp::purchasePending()) {
        return;
    }
    _pending = true;
    // Offline the stock is spent on the local save, so either answer gives the moves.
    Connection::updateBooster(ShopListItems::FIVE_MOVES, pf::weak(this, [](BossLevelFailedLastChanceDialog& self,
                                                                           bool) { self.onOrderAnswered(true); }));
}

void BossLevelFailedLastChanceDialog::onBuy()
{
    if (_pending || hiding() || !_booster || PurchaseProofPopUp::purchasePending()) {
        return;
    }
    // The confirmation places the order; until its outcome no confirmation buys again, and close waits for it
    // too. Too little gold opens the gold bank and leaves this dialog armed.
    PurchaseProofPopUp::instance()->proof(
        _booster, pf::weak(this, [](BossLevelFailedLastChanceDialog& self) { self.onOrderAnswered(true); }));
}

void BossLevelFailedLastChanceDialog::onOrderAnswered(bool done)
{
    _pending = false;
    if (done) {
        onBuyComplete();
    }
}

void BossLevelFailedLastChanceDialog::onBuyComplete()
{
    onHideComplete = nullptr;
    const int count = _booster ? _booster->getCount() : 0;
    if (BubbleMain* session = BubbleMain::getInstance()) {
        session->dispatcher()->dispatchEventWith(std::string(BubbleEvent::ADD_MOVES), false, count);
    }
    disarm();
    hide();
}

void BossLevelFailedLastChanceDialog::onCloseTriggeredHandler()
{
    if (_pending || PurchaseProofPopUp::purchasePending()) {
        return;
    }
    disarm();
    Dialog::onCloseTriggeredHandler();
}

void BossLevelFailedLastChanceDialog::onHideCompleteHandler()
{
    pf::Ref<BossLevelFailedLastChanceDialog> me = self<BossLevelFailedLastChanceDialog>();
    Dialog::onHideCompleteHandler();
    disarm();
    _useButton = nullptr;
    _buyButton = nullptr;
    _booster = nullptr;
    if (_instance == me) {
        _instance = nullptr;
    }
    destruct();
}

} // namespace hd
