/*
 * Fills and runs the dialog that sells a refill of lives, sends the player to ask friends, or
 * offers the amulet. One shared instance is made on demand and dropped once its hide completes.
 * initDialog leads to fill, which sets texts and handlers for a layout, and on to updateView,
 * which runs again after an amulet purchase. A refill order is guarded by _pending, while the
 * amulet goes through PurchaseProofPopUp and comes back through the static buyLifeCallBack, which
 * has to work even when the dialog is gone by then.
 */
#include "ui/dialogs/level/NoMoreLivesDialog.h"

#include "data/Booster.h"
#include "data/ShopListItems.h"
#include "data/User.h"
#include "data/UserBoosters.h"
#include "modules/Root3dAsset.h"
#include "net/Connection.h"
#include "net/socialapi/ZelSocApi.h"
#include "platform/core/Bind.h"
#include "platform/display/Image.h"
#include "platform/display/TextField.h"
#include "platform/display/TextureAtlas.h"
#include "ui/Map.h"
#include "ui/ToolkitHooks.h"
#include "ui/UIParser.h"
#include "ui/buttons/Button.h"
#include "ui/buttons/ButtonWithPrice.h"
#include "ui/buttons/DialogHeader.h"
#include "ui/panels/MainPanel.h"
#include "ui/popup/PurchaseProofPopUp.h"
#include "utils/Dim.h"
#include "utils/LangManager.h"
#include "utils/Log.h"

#include <algorithm>

namespace hd {

namespace {

constexpr std::string_view BUY_BUTTON = "buy_button";
constexpr std::string_view ASK_BUTTON = "ask_button";
constexpr std::string_view BEST_OFFER = "bestOffer";
constexpr std::string_view AMULET_BUTTON = "best_offer_buy_button";
constexpr std::string_view AMULET_PICTURE = "icon_amuletOfLife";

// A part the layout lacks is skipped, so the same calls serve both the wide and the tall layout.
void setText(const Container& owner, std::string_view part, const std::string& text)
{
    if (auto field = owner.child<pf::TextField>(part)) {
        field->setText(text);
    }
}

void setPrice(const pf::Ref<Button>& button, int itemId)
{
    pf::Ref<Booster> item = ShopListItems::getInstance().getBoosterById(itemId);
    // A plain Button under this name simply shows no price. An item missing from the shop list
    // empties the price text instead of leaving an old one.
    if (auto priced = std::dynamic_pointer_cast<ButtonWithPrice>(button)) {
        priced->setPrice(item ? std::to_string(item->getPrice()) : std::string());
    }
}

std::string amuletId()
{
    return std::to_string(ShopListItems::AMULET_OF_LIFE);
}

} // namespace

NoMoreLivesDialog::Links& NoMoreLivesDialog::links()
{
    // Built at the first call, so an owner may install its link during start-up, before any dialog
    // exists.
    static Links links;
    return links;
}

pf::Ref<NoMoreLivesDialog> NoMoreLivesDialog::getInstance()
{
    // A dialog that the dialogs' reset forgot is not reused.
    if (!_instance || !Dialog::isCreated(*_instance)) {
        _instance = pf::make<NoMoreLivesDialogMobile>();
    }
    return _instance;
}

void NoMoreLivesDialog::resetForTests()
{
    _instance = nullptr;
    links() = {};
}

NoMoreLivesDialog::NoMoreLivesDialog()
{
    setName("NoMoreLivesDialog");
}

std::string_view NoMoreLivesDialogMobile::parseUIClass() const
{
    return Dim::isPortrait() ? LAYOUT_PORT : LAYOUT;
}

void NoMoreLivesDialog::showAndStart(const std::string& levelId)
{
    Log::add("NoMoreLivesDialog::showAndStart", levelId);
    // Set before the show, because the amulet handler copies it from here; it is cleared again
    // when the hide completes.
    _showLevel = levelId;
    show();
}

void NoMoreLivesDialog::initDialog()
{
    Dialog::initDialog();
    // Runs at construction and again for the layout of the other orientation, whose holder is a new one.
    _amuletImage = nullptr;
    // Must follow the reset above: fill ends in updateView, which makes the amulet picture only
    // while _amuletImage is null.
    fill();
}

bool NoMoreLivesDialog::livesFull() const
{
    const User& player = User::player();
    // Not a test for equality, since a count above the maximum is full too: with max_life 5, both
    // 5 and 6 are full and 4 is not.
    return player.life() >= player.max_life;
}

void NoMoreLivesDialog::fill()
{
    const User& player = User::player();
    if (auto header = child<DialogHeader>("header")) {
        header->setLabel(LangManager::get("no_lives"));
    }
    setText(*this, "desc_text", std::to_string(player.max_life) + " " + LangManager::get("five_lives"));
    setText(*this, "desc_text_2", LangManager::get("why_buy_lives"));
    if (auto buy = child<Button>(BUY_BUTTON)) {
        buy->setLabel(LangManager::get("button_buy"));
        setPrice(buy, ShopListItems::LIFE);
        // Clearing first leaves onBuyLives as the one TRIGGERED listener, however often the button
        // is filled.
        buy->removeEventListeners(pf::Event::TRIGGERED);
        buy->addEventListener(pf::Event::TRIGGERED, this, &NoMoreLivesDialog::onBuyLives);
    }
    if (auto ask = child<Button>(ASK_BUTTON)) {
        ask->setLabel(LangManager::get("button_ask_friends"));
        ask->removeEventListeners(pf::Event::TRIGGERED);
        ask->addEventListener(pf::Event::TRIGGERED, this, &NoMoreLivesDialog::onAskFriends);
    }
    updateView();
}

void NoMoreLivesDialog::updateView()
{
    // Only the look changes here; the buttons stay active, and onBuyLives and onAskFriends test
    // livesFull again themselves.
    const double alpha = livesFull() ? FULL_ALPHA : 1.0;
    for (std::string_view name : {BUY_BUTTON, ASK_BUTTON}) {
        if (auto button = child(name)) {
            button->setAlpha(alpha);
        }
    }
    const User& player = User::player();
    setText(*this, "desc_text", std::to_string(player.max_life) + " " + LangManager::get("five_lives"));
    // The offer needs both: the amulet is not owned yet and the shop list has it unlocked.
    // dialogBounds reads this flag later, so it has to match what is really visible.
    _bestOfferShown =
        !UserBoosters::hasAmulet(amuletId()) && ShopListItems::getInstance().isBoosterUnlocked(amuletId());
    auto offer = child<Container>(BEST_OFFER);
    if (!offer) {
        // Without the offer part nothing can be shown, whatever the shop says.
        _bestOfferShown = false;
        return;
    }
    offer->setVisible(_bestOfferShown);
    if (!_bestOfferShown) {
        return;
    }
    for (const char* key : {"best_offer_text1", "best_offer_text2", "best_offer_text3"}) {
        setText(*offer, key, LangManager::get(key));
    }
    if (auto buy = offer->child<Button>(AMULET_BUTTON)) {
        buy->setLabel(LangManager::get("button_buy"));
        setPrice(buy, ShopListItems::AMULET_OF_LIFE);
        // This method runs more than once on the same layout, so the old listener goes before the
        // new one is added.
        buy->removeEventListeners(pf::Event::TRIGGERED);
        buy->addEventListener(pf::Event::TRIGGERED, this, &NoMoreLivesDialog::onBuyAmulet);
    }
    auto holder = offer->child<pf::DisplayObjectContainer>("amulet");
    // One picture per layout. If the atlas or the texture is not there, _amuletImage stays null
    // and the next update tries again.
    if (holder && !_amuletImage) {
        pf::Ref<pf::TextureAtlas> icons = Root3dAsset::getAtlas(Root3dAsset::ATLAS_ICONS);
        if (pf::Ref<pf::Texture> icon = icons ? icons->getTexture(std::string(AMULET_PICTURE)) : nullptr) {
            _amuletImage = pf::make<pf::Image>(icon);
            _amuletImage->setName(std::string(AMULET_PICTURE));
            UIParser::fitIn(_amuletImage, *holder);
        }
    }
}

pf::Rectangle NoMoreLivesDialog::dialogBounds() const
{
    pf::Rectangle bounds = Dialog::dialogBounds();
    auto offer = child(BEST_OFFER);
    if (!_bestOfferShown || !offer) {
        return bounds;
    }
    // Measured in this dialog's own coordinates, so that it can be joined with the base bounds. If
    // the base spans x 0 to 400 and the offer 350 to 550, left is 0 and right is 550, giving a
    // width of 550 and not the sum 600.
    const pf::Rectangle extra = offer->getBounds(this);
    const double left = std::min(bounds.x, extra.x);
    const double top = std::min(bounds.y, extra.y);
    const double right = std::max(bounds.x + bounds.width, extra.x + extra.width);
    const double bottom = std::max(bounds.y + bounds.height, extra.y + extra.height);
    return {left, top, right - left, bottom - top};
}

void NoMoreLivesDialog::beforeShow()
{
    Dialog::beforeShow();
    // Playing without a network the shared connect button covers "ask", until a network has started.
    if (ZelSocApi::network == ZelSocApi::NO && ToolkitHooks::coverWithSocNetworkButton) {
        ToolkitHooks::coverWithSocNetworkButton(*this, ASK_BUTTON, false);
    }
}

void NoMoreLivesDialog::onBuyLives()
{
    // purchasePending also blocks the refill while an amulet order from the popup is open, which
    // _pending knows nothing of.
    if (livesFull() || _pending || PurchaseProofPopUp::purchasePending() || hiding()) {
        return;
    }
    pf::Ref<Booster> item = ShopListItems::getInstance().getBoosterById(ShopListItems::LIFE);
    if (!item) {
        return;
    }
    // Raised before the call: were it set afterwards, an outcome that arrives at once would clear
    // it too early and the dialog would stay locked.
    _pending = true;
    // The dialog stays while the order runs; a completed purchase hides it, too little gold leaves it for a retry.
    Connection::buyBoosterForSeeds(
        item,
        pf::weak(this,
                 [](NoMoreLivesDialog& self) {
                     self._pending = false;
                     self.hide();
                 }),
        pf::weak(this, [](NoMoreLivesDialog& self, Connection::PurchaseFailure) { self._pending = false; }));
}

void NoMoreLivesDialog::onAskFriends()
{
    if (livesFull() || _pending || hiding()) {
        return;
    }
    if (auto ask = child<Button>(ASK_BUTTON)) {
        // With the listener gone, further taps during the hide animation cannot open the friend
        // picker again.
        ask->removeEventListeners(pf::Event::TRIGGERED);
    }
    hide();
    if (links().showAskForLives) {
        links().showAskForLives();
    }
}

void NoMoreLivesDialog::onBuyAmulet()
{
    // Full lives do not matter here, unlike for the other two buttons, as the amulet is worth
    // buying at any count.
    if (UserBoosters::hasAmulet(amuletId()) || _pending || PurchaseProofPopUp::purchasePending() || hiding()) {
        return;
    }
    pf::Ref<Booster> item = ShopListItems::getInstance().getBoosterById(ShopListItems::AMULET_OF_LIFE);
    if (!item) {
        return;
    }
    // The level is kept apart from the dialog, which the popup's buy hides before the purchase completes.
    PurchaseProofPopUp::instance()->proof(item, [level = _showLevel] { buyLifeCallBack(level); });
}

void NoMoreLivesDialog::buyLifeCallBack(const std::string& levelId)
{
    // The popup may outlast the dialog, so _instance can be null here, or be a newer dialog than
    // the one that started the purchase.
    if (_instance && _instance->isParsed()) {
        _instance->updateView();
    }
    if (pf::Ref<MainPanel> panel = MainPanel::instance()) {
        panel->updatePanels();
    }
    // A dialog already on its way out is not hidden a second time.
    if (_instance && _instance->onScreen() && !_instance->hiding()) {
        _instance->hide();
    }
    // Comes last, so that the dialog has begun to hide before the level's info opens. An empty
    // level means the dialog was opened without one, and the player just stays where they are.
    if (!levelId.empty() && Map::exists()) {
        Map::getInstance()->startLevelInfo(levelId);
    }
}

void NoMoreLivesDialog::onCloseTriggeredHandler()
{
    // Closing is ignored only until the order's outcome, since success and failure both clear
    // _pending.
    if (_pending) {
        return;
    }
    Dialog::onCloseTriggeredHandler();
}

void NoMoreLivesDialog::onHideCompleteHandler()
{
    // Keeps the dialog alive to the end of this method; clearing _instance below could otherwise
    // drop the last reference while members are still in use.
    pf::Ref<NoMoreLivesDialog> me = self<NoMoreLivesDialog>();
    Dialog::onHideCompleteHandler();
    for (std::string_view name : {BUY_BUTTON, ASK_BUTTON}) {
        if (auto button = child(name)) {
            button->removeEventListeners(pf::Event::TRIGGERED);
        }
    }
    // getInstance may already have made a successor, which must not be dropped along with this
    // one.
    if (_instance == me) {
        _instance = nullptr;
    }
    _showLevel.clear();
    _amuletImage = nullptr;
    destruct();
}

} // namespace hd
