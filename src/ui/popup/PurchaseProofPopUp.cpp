/*
 * Asks for confirmation before a booster is bought, or before an owned one is used. proof stores
 * the item and its callbacks, fill writes the layout and show slides the popup in; a tap then
 * leads to onBuy or onUse, which start the hide and send the request through Connection. The end
 * of the hide clears the popup and frees the static slot, so the next call to instance builds a
 * new one. The static _pending flag outlives the popup and is cleared when the order is settled.
 */
#include "ui/popup/PurchaseProofPopUp.h"

#include "Display.h"
#include "data/Booster.h"
#include "data/ShopListItems.h"
#include "data/User.h"
#include "data/UserBoosters.h"
#include "net/Connection.h"
#include "statistics/VexiloApiWrapperMobile.h"
#include "ui/UIParser.h"
#include "ui/buttons/Button.h"
#include "ui/buttons/DialogHeader.h"
#include "ui/dialogs/level/NoMoreLivesDialog.h"
#include "ui/dialogs/shop/ShopItem.h"
#include "ui/panels/LevelLoadingPanel.h"
#include "ui/tutorial/HelperQX.h"
#include "utils/LangManager.h"
#include "utils/Log.h"

#include "platform/core/Event.h"
#include "platform/display/Image.h"
#include "platform/display/TextField.h"

#include <algorithm>
#include <cstdlib>

namespace hd {

namespace {

constexpr std::string_view BUY_BUTTON = "btn_accept";
constexpr std::string_view USE_BUTTON = "btn_use";

// A part the layout lacks is skipped, so the other fields are still filled.
void setText(const Container& owner, std::string_view part, const std::string& text)
{
    if (auto field = owner.child<pf::TextField>(part)) {
        field->setText(text);
    }
}

bool isImmediateUse(const Booster& booster)
{
    // Booster ids are text while the list holds numbers, so each number is turned into text for
    // the comparison.
    return std::ranges::any_of(ShopListItems::IMMEDIATE_USE_LIST,
                               [&](int id) { return booster.id() == std::to_string(id); });
}

/// The no-lives dialog goes with the popup when a purchase is made over it.
void hideNoLives()
{
    // Each link falls back by itself: with only the question filled in, the answer comes from the
    // link but the hide still goes to the game's own dialog.
    const PurchaseProofPopUp::Links& links = PurchaseProofPopUp::links();
    const bool onScreen = links.noLivesOnScreen ? links.noLivesOnScreen() : NoMoreLivesDialog::isOnScreen();
    if (!onScreen) {
        return;
    }
    if (links.hideNoLives) {
        links.hideNoLives();
    } else {
        NoMoreLivesDialog::getInstance()->hide();
    }
}

/// The tutorial's big arrow, which points at the buy button, fades once it was pressed.
void fadeTutorialArrow()
{
    const PurchaseProofPopUp::Links& links = PurchaseProofPopUp::links();
    const bool onScreen = links.tutorialOnScreen ? links.tutorialOnScreen() : HelperQX::onScreen;
    if (!onScreen) {
        return;
    }
    if (links.hideBigArrow) {
        links.hideBigArrow();
    } else {
        HelperQX::getInstance().hideBigArrow();
    }
}

} // namespace

PurchaseProofPopUp::Links& PurchaseProofPopUp::links()
{
    static Links links;
    return links;
}

pf::Ref<PurchaseProofPopUp> PurchaseProofPopUp::instance()
{
    if (!_instance) {
        _instance = pf::make<PurchaseProofPopUpMobile>();
    }
    return _instance;
}

void PurchaseProofPopUp::resetForTests()
{
    if (_instance) {
        _instance->destruct();
    }
    _instance = nullptr;
    _pending = false;
    // Empty links bring back the game's own services.
    links() = {};
}

// Looks at the item alone and not at the screen; proof adds the screen check. A level price of
// zero means the item has no price for one piece.
bool PurchaseProofPopUp::sellsInLevel(const Booster& booster)
{
    return booster.getLevelPrice() > 0 && !isImmediateUse(booster);
}

bool PurchaseProofPopUp::onLevelScreen() const
{
    if (links().onLevelScreen) {
        return links().onLevelScreen();
    }
    return Display::getInstance().screen() == Display::GAME_SCREEN;
}

pf::Ref<Button> PurchaseProofPopUp::buyBtn() const
{
    return child<Button>(BUY_BUTTON);
}

void PurchaseProofPopUp::initDialog()
{
    BasePopUp::initDialog();
    if (auto use = child<Button>(USE_BUTTON)) {
        use->setVisible(false);
    }
}

void PurchaseProofPopUp::proof(const pf::Ref<Booster>& booster, std::function<void()> onBought,
                               std::function<void()> onClosed, bool showWait)
{
    if (!booster) {
        return;
    }
    // Only items with a price for one piece are sold piece by piece in a level; any other stays a pack.
    booster->isLevelBooster = onLevelScreen() && sellsInLevel(*booster);
    _item = booster;
    _onBought = std::move(onBought);
    _onClosed = std::move(onClosed);
    _showWait = showWait;
    // fill reads _item and isLevelBooster, so both must be set before it runs.
    fill();
    show();
}

void PurchaseProofPopUp::proofUse(const pf::Ref<Booster>& booster, std::function<void()> onUsed)
{
    if (!booster) {
        return;
    }
    _item = booster;
    _onBought = std::move(onUsed);
    _useMode = true;
    if (pf::Ref<Button> buy = buyBtn()) {
        buy->setVisible(false);
    }
    if (auto header = child<DialogHeader>("header")) {
        header->setLabel(LangManager::get("proof_use"));
    }
    setText(*this, "boosters_count", std::to_string(UserBoosters::getCountById(booster->id())));
    if (auto use = child<Button>(USE_BUTTON)) {
        use->setLabel(LangManager::get("button_accept"));
        use->setY(use->y() + use->h() / 2);
        use->setVisible(true);
        // The flag keeps a second call on the same popup from attaching the handler twice, which
        // could spend two pieces for one tap.
        if (!_useArmed) {
            use->addEventListener(pf::Event::TRIGGERED, this, &PurchaseProofPopUp::onUse);
            _useArmed = true;
        }
    }
    if (auto balance = child("coinsBalance")) {
        balance->setVisible(false);
    }
    dropIcon();
    if (auto holder = child<pf::DisplayObjectContainer>("booster_image")) {
        if (pf::Ref<pf::Texture> texture = ShopItem::iconTexture(*booster)) {
            _icon = pf::make<pf::Image>(texture);
            UIParser::fitIn(_icon, *holder);
        }
    }
    setText(*this, "booster_description", LangManager::get(booster->descriptionKey()));
    show();
}

void PurchaseProofPopUp::onUse()
{
    // _onScreen turns false as soon as the hide starts, so a tap while the popup slides out does
    // nothing. An unsettled purchase blocks the use as well.
    if (_pending || !_item || !_onScreen) {
        return;
    }
    if (auto use = child<Button>(USE_BUTTON)) {
        use->removeEventListener(pf::Event::TRIGGERED, this, &PurchaseProofPopUp::onUse);
        _useArmed = false;
    }
    hide();
    const int id = std::atoi(_item->id().c_str());
    // The callback is copied into the request because the end of the hide empties _onBought,
    // possibly before the answer arrives.
    std::function<void()> onUsed = _onBought;
    // The result is ignored: onUsed runs whether it is true or false.
    Connection::updateBooster(id, [onUsed](bool) {
        if (onUsed) {
            onUsed();
        }
    });
}

void PurchaseProofPopUp::fill()
{
    Booster& item = *_item;
    // The flag sits on the booster object and not on the popup, so a value from an earlier showing
    // could linger. This step only clears it; proof is where it is set.
    if (!onLevelScreen() || isImmediateUse(item)) {
        item.isLevelBooster = false;
    }
    pf::Ref<Button> buy = buyBtn();
    if (auto use = child<Button>(USE_BUTTON)) {
        use->setVisible(false);
    }
    // A level purchase gives one piece, anything else the whole pack. A pack of 3 reads "x3"; a
    // single piece, or the FIVE_MOVES item at any count, leaves the field empty.
    const int units = item.isLevelBooster ? 1 : item.getCount();
    const bool fiveMoves = item.id() == std::to_string(ShopListItems::FIVE_MOVES);
    setText(*this, "boosters_count", units > 1 && !fiveMoves ? "x" + std::to_string(units) : "");
    if (auto header = child<DialogHeader>("header")) {
        header->setLabel(LangManager::get("proof_purchase"));
    }
    if (buy) {
        // The price follows the same flag by which onBuy chooses the order, so the button shows
        // the price of the kind of purchase that will be made.
        buy->setLabel(std::to_string(item.isLevelBooster ? item.getLevelPrice() : item.getPrice()));
        buy->setVisible(true);
        if (!_buyArmed) {
            buy->addEventListener(pf::Event::TRIGGERED, this, &PurchaseProofPopUp::onBuy);
            _buyArmed = true;
        }
    }
    VexiloApiWrapperMobile::instance().trackEvent("boosterpopup/show");
    updateCoinsCounter();
    // The previous picture goes first, or a second fill would lay the new icon over the old one.
    dropIcon();
    if (auto holder = child<pf::DisplayObjectContainer>("booster_image")) {
        if (pf::Ref<pf::Texture> texture = ShopItem::iconTexture(item)) {
            _icon = pf::make<pf::Image>(texture);
            UIParser::fitIn(_icon, *holder);
        }
    }
    setText(*this, "booster_description", LangManager::get(item.descriptionKey()));
}

void PurchaseProofPopUp::dropIcon()
{
    if (_icon) {
        _icon->removeFromParent();
        _icon = nullptr;
    }
}

void PurchaseProofPopUp::onShowCompleteHandler()
{
    if (_onShowCall) {
        // The hook is taken out and cleared before it runs, so it fires once, and a new hook set
        // from inside the call is kept for the next show.
        std::function<void()> call = std::move(_onShowCall);
        _onShowCall = {};
        call();
    }
    BasePopUp::onShowCompleteHandler();
}

void PurchaseProofPopUp::onBuy()
{
    // One order at a time: a second tap, here or on a new popup, waits for the first order's outcome.
    if (_pending || !_item || !_onScreen) {
        return;
    }
    _pending = true;
    if (pf::Ref<Button> buy = buyBtn()) {
        buy->removeEventListener(pf::Event::TRIGGERED, this, &PurchaseProofPopUp::onBuy);
        _buyArmed = false;
    }
    if (_showWait) {
        LevelLoadingPanel::getInstance().showWithoutCook();
    }
    VexiloApiWrapperMobile::instance().trackEvent("boosterpopup/buy");
    hide();
    hideNoLives();
    fadeTutorialArrow();
    // Local copies, because the popup may be hidden and cleared before the order is settled. The
    // two handlers below use only these copies and static state, never this popup's members.
    pf::Ref<Booster> item = _item;
    std::function<void()> onBought = _onBought;
    auto completion = [onBought] {
        // Cleared before the callback, so that onBought may itself open a confirmation whose buy
        // button works.
        _pending = false;
        if (onBought) {
            onBought();
        }
        // The popup shown has usually gone by now; a fresh hidden one takes the figure.
        instance()->updateCoinsCounter();
    };
    // A failed order only frees the buy controls again; onBought does not run.
    auto failure = [](Connection::PurchaseFailure why) {
        Log::add("purchase ended without the item:", static_cast<int>(why));
        _pending = false;
    };
    if (item->isLevelBooster) {
        Connection::buyLevelBooster(item, completion, failure);
    } else {
        Connection::buyBoosterForSeeds(item, completion, failure);
    }
}

void PurchaseProofPopUp::onHideCompleteHandler()
{
    // Holds the popup until this method returns: emptying _instance below may drop the last other
    // reference while members are still in use.
    pf::Ref<PurchaseProofPopUp> me = self<PurchaseProofPopUp>();
    if (_onClosed) {
        // Moved out and cleared before the call, so it cannot run a second time for this showing.
        std::function<void()> closed = std::move(_onClosed);
        _onClosed = {};
        closed();
    }
    if (pf::Ref<Button> buy = buyBtn()) {
        buy->removeEventListener(pf::Event::TRIGGERED, this, &PurchaseProofPopUp::onBuy);
    }
    _buyArmed = false;
    if (auto use = child<Button>(USE_BUTTON)) {
        use->removeEventListener(pf::Event::TRIGGERED, this, &PurchaseProofPopUp::onUse);
    }
    _useArmed = false;
    dropIcon();
    _item = nullptr;
    _onBought = {};
    // The slot is emptied only if it still names this popup, so a newer one is left alone.
    if (_instance == me) {
        _instance = nullptr;
    }
    // Comes last because the base version destructs the popup, and the steps above still need its
    // children.
    BasePopUp::onHideCompleteHandler();
}

void PurchaseProofPopUpMobile::updateCoinsCounter()
{
    if (auto balance = child<Container>("coinsBalance")) {
        setText(*balance, "tfCoinsAvailable", std::to_string(User::player().coins()));
    }
}

} // namespace hd
