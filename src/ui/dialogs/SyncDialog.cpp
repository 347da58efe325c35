/*
 * Offers two save cards and runs the action of the one the player picks. The cards are filled
 * through initDeviceInfo1 and initDeviceInfo2, and the two callbacks are public members that must
 * be set before the choice is made. A touch or a selectDevice call moves the selection; the select
 * button hides the dialog and then runs the callback of the card selected at that moment. When
 * hiding completes, isSync drops and the instance is released, so the next getInstance builds a
 * new dialog.
 */
#include "ui/dialogs/SyncDialog.h"

#include "ui/buttons/Button.h"
#include "ui/buttons/DialogHeader.h"
#include "utils/LangManager.h"
#include "utils/TimeoutUtil.h"

#include "platform/display/TextField.h"
#include "platform/display/TouchEvent.h"

namespace hd {

namespace {

constexpr std::string_view CARD_1 = "deviceInfo1";
constexpr std::string_view CARD_2 = "deviceInfo2";

} // namespace

const pf::Ref<SyncDialog>& SyncDialog::getInstance()
{
    if (!_instance) {
        _instance = pf::make<SyncDialog>();
    }
    return _instance;
}

void SyncDialog::resetForTests()
{
    _instance = nullptr;
    isSync = false;
}

void SyncDialog::initDialog()
{
    Dialog::initDialog();
    getChild<DialogHeader>("header")->setLabel(LangManager::get("sync_header"));
    getChild<pf::TextField>("descTxt")->setText(LangManager::get("sync_desc1") + "\n" + LangManager::get("sync_desc2"));
    auto button = getChild<Button>("selectBtn");
    button->setLabel(LangManager::get("sync_select_btn"));
    button->addEventListener(pf::Event::TRIGGERED, this, &SyncDialog::onSelect);
    for (std::string_view name : {CARD_1, CARD_2}) {
        auto card = getChild<Container>(name);
        card->getChild<pf::TextField>("lvlLabel")->setText(LangManager::get("sync_lvlLabel"));
        card->getChild<pf::TextField>("boostLabel")->setText(LangManager::get("sync_boostLabel"));
        card->getChild<pf::TextField>("seedslLabel")->setText(LangManager::get("sync_seedslLabel"));
    }
    if (_buttonClose) {
        _buttonClose->setVisible(false);
    }
    listenToCards(true);
    select(1);
}

void SyncDialog::listenToCards(bool listen)
{
    for (std::string_view name : {CARD_1, CARD_2}) {
        if (auto card = child<Container>(name)) {
            if (listen) {
                card->addEventListener(pf::TouchEvent::TOUCH, this, &SyncDialog::onCardTouch);
            } else {
                card->removeEventListener(pf::TouchEvent::TOUCH, this, &SyncDialog::onCardTouch);
            }
        }
    }
}

void SyncDialog::show()
{
    if (!queue().empty()) {
        return;
    }
    // Raised only past the queue check: completion of the hide lowers it again, and a refused show
    // would never get that far.
    isSync = true;
    Dialog::show();
}

void SyncDialog::hide()
{
    // The listeners go before the hide starts, so a tap on a dialog that is already leaving can
    // neither choose again nor switch cards.
    getChild<Button>("selectBtn")->removeEventListener(pf::Event::TRIGGERED, this, &SyncDialog::onSelect);
    listenToCards(false);
    Dialog::hide();
}

void SyncDialog::fill(std::string_view name, int level, int boosters, int gold, const std::string& tabletFlag)
{
    auto card = getChild<Container>(name);
    card->getChild<pf::TextField>("lvlTxt")->setText(std::to_string(level));
    card->getChild<pf::TextField>("boostersTxt")->setText(std::to_string(boosters));
    card->getChild<pf::TextField>("seedsTxt")->setText(std::to_string(gold));
    card->getChild<Container>("devicePicture")->setFrame(tabletFlag == "1" ? "tablet" : "nontablet");
}

void SyncDialog::initDeviceInfo1(int level, int boosters, int gold, const std::string& tabletFlag)
{
    fill(CARD_1, level, boosters, gold, tabletFlag);
}

void SyncDialog::initDeviceInfo2(int level, int boosters, int gold, const std::string& tabletFlag)
{
    fill(CARD_2, level, boosters, gold, tabletFlag);
}

void SyncDialog::selectDevice1()
{
    select(1);
}

void SyncDialog::selectDevice2()
{
    select(2);
}

void SyncDialog::select(int card)
{
    // Accepts 1 or 2. With 2, the first card drops to alpha 0.7 and loses its sign while the
    // second gets alpha 1 and the sign.
    _selected = card;
    for (int i = 1; i <= 2; ++i) {
        auto view = getChild<Container>(i == 1 ? CARD_1 : CARD_2);
        view->setAlpha(i == card ? 1 : UNSELECTED_ALPHA);
        view->getChild("selectedSign")->setVisible(i == card);
    }
}

void SyncDialog::onCardTouch(pf::Event& event)
{
    auto* touches = dynamic_cast<pf::TouchEvent*>(&event);
    if (!touches) {
        return;
    }
    for (int i = 1; i <= 2; ++i) {
        auto card = child<Container>(i == 1 ? CARD_1 : CARD_2);
        // Only the start of a touch selects; a move or a lift over a card changes nothing.
        if (card && touches->getTouch(card.get(), pf::TouchPhase::Began)) {
            select(i);
        }
    }
}

void SyncDialog::onSelect()
{
    // Copied out before hide, so the call does not depend on the dialog's members outliving the
    // hide. An unset callback just closes the dialog.
    std::function<void()> chosen = _selected == 2 ? onDevice2Callback : onDevice1Callback;
    hide();
    if (chosen) {
        chosen();
    }
}

void SyncDialog::onShowCompleteHandler()
{
    Dialog::onShowCompleteHandler();
    centre();
    TimeoutUtil::timeout(RECENTRE_FRAMES, this, &SyncDialog::centre);
}

void SyncDialog::onHideCompleteHandler()
{
    // Keeps the dialog alive to the end of the handler, as clearing _instance may drop the last
    // other reference and destruct still has to run.
    pf::Ref<SyncDialog> me = self<SyncDialog>();
    isSync = false;
    Dialog::onHideCompleteHandler();
    if (_instance == me) {
        _instance = nullptr;
    }
    destruct();
}

} // namespace hd
