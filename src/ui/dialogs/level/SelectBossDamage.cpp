/*
 * Offers the extra boss damage, has it paid for where it is not free, and carries the choice into
 * the started level. A tap reaches choose, which checks the lives and then either calls start or
 * opens the purchase confirmation, whose success callback leads to start. The damage and the level
 * are put in static storage there, because the dialog goes away while the curtain comes in. Static
 * functions do the rest: startLevelNow sends the request and onCurtainComplete opens the game
 * screen. _leaving and _buying keep two of these paths from running at once.
 */
#include "ui/dialogs/level/SelectBossDamage.h"
#include "ui/dialogs/level/LevelInfoDialog.h"

#include "Display.h"
#include "data/Booster.h"
#include "data/Game.h"
#include "data/ShopListItems.h"
#include "data/User.h"
#include "data/UserBoosters.h"
#include "games/bubble/BubbleMain.h"
#include "modules/Root3dAsset.h"
#include "net/Connection.h"
#include "platform/core/Bind.h"
#include "platform/core/Event.h"
#include "platform/display/TextField.h"
#include "ui/Map.h"
#include "ui/buttons/Button.h"
#include "ui/buttons/DialogHeader.h"
#include "ui/dialogs/level/NoMoreLivesDialog.h"
#include "ui/panels/GamePanel.h"
#include "ui/panels/LevelLoadingPanel.h"
#include "ui/popup/PurchaseProofPopUp.h"
#include "utils/Dim.h"
#include "utils/JsonRead.h"
#include "utils/LangManager.h"
#include "utils/Log.h"

#include <array>

namespace hd {

namespace {

constexpr int MAP_FRAMES = 30;
constexpr std::array<std::string_view, 3> BUTTONS = {SelectBossDamage::NO_DAMAGE, SelectBossDamage::PLUS_ONE,
                                                     SelectBossDamage::PLUS_TWO};

/// The level to open once the curtain is in; kept beyond the dialog, which is gone by then.
int& levelToStart()
{
    static int level = 0;
    return level;
}

// The part is tried as a dialog header first and then as a plain text field; a part that the
// layout lacks is skipped.
void setText(const Container& owner, std::string_view part, const std::string& text)
{
    if (auto header = owner.child<DialogHeader>(part)) {
        header->setLabel(text);
    } else if (auto field = owner.child<pf::TextField>(part)) {
        field->setText(text);
    }
}

// Any value but 1 gives the +2 item, so 0 must be settled before this is asked; choose does so,
// because isFree(0) is true.
int itemOf(int damage)
{
    return damage == 1 ? ShopListItems::BOSS_DAMAGE_PLUS_1 : ShopListItems::BOSS_DAMAGE_PLUS_2;
}

bool holdsSubscription()
{
    return UserBoosters::hasAmulet(std::to_string(ShopListItems::VIP_SUBSCRIPTION));
}

/// The first two starts of level 10, for a player who stands on it, give the extra damage away.
bool firstStartsOfLevel10()
{
    const User& player = User::player();
    // The gift follows the player's own progress, not the level field of the dialog.
    return player.level() == SelectBossDamage::FREE_LEVEL && !player.isLevelPlayed(SelectBossDamage::FREE_LEVEL);
}

} // namespace

pf::Ref<SelectBossDamage> SelectBossDamage::instance()
{
    // A choice that the dialogs' reset forgot is not reused.
    if (!_instance || !Dialog::isCreated(*_instance)) {
        _instance = pf::make<SelectBossDamageMobile>();
    }
    return _instance;
}

bool SelectBossDamage::isFree(int damage)
{
    if (damage <= 0) {
        return true;
    }
    // The gift covers +1 and +2, so it is tested before the subscription, which covers +1 alone.
    // For a subscriber on level 11, isFree(1) is true and isFree(2) is false.
    if (firstStartsOfLevel10()) {
        return true;
    }
    return damage == 1 && holdsSubscription();
}

// Asks the catalogue only and does not look at isFree; initDialog writes the 0 for a subscriber
// over the +1 price afterwards.
std::string SelectBossDamage::priceText(int damage)
{
    pf::Ref<Booster> item = ShopListItems::getInstance().getBoosterById(itemOf(damage));
    if (!item) {
        return std::string(damage == 1 ? FALLBACK_PRICE_1 : FALLBACK_PRICE_2);
    }
    return std::to_string(item->getPrice());
}

void SelectBossDamage::initDialog()
{
    Dialog::initDialog();
    setName("SelectBossDamage");
    setText(*this, "header", LangManager::get("boss_damage"));
    setText(*this, "damag_text_0", LangManager::get("no"));
    setText(*this, "damag_text_1", "+1");
    setText(*this, "damag_text_2", "+2");
    setText(*this, "extra_damage_text_0", LangManager::get("strengthening"));
    setText(*this, "extra_damage_text_1", LangManager::get("extra_damage"));
    setText(*this, "extra_damage_text_2", LangManager::get("extra_damage"));
    if (hasChild("title_text")) {
        setText(*this, "title_text", LangManager::get("boss_damage_desc"));
    }
    setText(*this, "count_seed_1", priceText(1));
    setText(*this, "count_seed_2", priceText(2));
    // A choice that spends gold says so; the free ones start the level.
    for (std::size_t i = 0; i < BUTTONS.size(); ++i) {
        if (auto button = child<Button>(BUTTONS[i])) {
            // The index in BUTTONS is the damage itself, 0 for none up to 2 for +2, so the order
            // of that array must not change.
            const int damage = static_cast<int>(i);
            button->setLabel(LangManager::get(isFree(damage) ? "button_play" : "button_buy"));
        }
    }
    if (holdsSubscription()) {
        setText(*this, "count_seed_1", "0");
        // A subscriber has +1 for nothing, so the option without extra damage is dimmed and takes
        // no touch.
        if (auto none = child(NO_DAMAGE)) {
            none->setAlpha(VIP_DIM_ALPHA);
            none->setTouchable(false);
        }
    }
}

void SelectBossDamage::onShowCompleteHandler()
{
    Dialog::onShowCompleteHandler();
    arm(true);
    // If a way out was taken while the dialog was still coming up, it is locked against touch
    // here, although its buttons have just been armed.
    if (_leaving) {
        setTouchable(false);
    }
}

void SelectBossDamage::arm(bool on)
{
    using Handler = void (SelectBossDamage::*)();
    // Entry i serves BUTTONS[i], so both arrays must keep the same order. Removal has to name the
    // same handler that was added.
    const std::array<Handler, 3> handlers = {&SelectBossDamage::onNoDamage, &SelectBossDamage::onPlusOne,
                                             &SelectBossDamage::onPlusTwo};
    for (std::size_t i = 0; i < BUTTONS.size(); ++i) {
        if (auto button = child<Button>(BUTTONS[i])) {
            if (on) {
                button->addEventListener(pf::Event::TRIGGERED, this, handlers[i]);
            } else {
                button->removeEventListener(pf::Event::TRIGGERED, this, handlers[i]);
            }
        }
    }
}

bool SelectBossDamage::mayAct() const
{
    // _buying ends when the confirmation closes, but the order may still be waiting then;
    // purchasePending covers that time.
    return _onScreen && !_leaving && !_buying && !PurchaseProofPopUp::purchasePending();
}

void SelectBossDamage::choose(int damage)
{
    if (!mayAct()) {
        return;
    }
    if (User::player().life() <= 0) {
        // Nothing is bought for a level that cannot start.
        _leaving = true;
        arm(false);
        setTouchable(false);
        hide();
        NoMoreLivesDialog::getInstance()->show();
        // On the map the no-lives dialog already has its screen beneath it; from any other screen
        // the map is brought in.
        if (Display::getInstance().screen() != Display::MAP_SCREEN) {
            Display::switchScreen(Display::MAP_SCREEN, Display::Params{MAP_FRAMES, {}, {}});
        }
        return;
    }
    if (isFree(damage)) {
        start(damage);
        return;
    }
    pf::Ref<Booster> item = ShopListItems::getInstance().getBoosterById(itemOf(damage));
    if (!item) {
        // The dialog stays open, and since _buying is not yet set the other options still work.
        Log::e("the boss damage item is missing from the catalogue:", itemOf(damage));
        return;
    }
    // Set before proof is called, so that a callback answering at once clears the flag and is not
    // overwritten by this line.
    _buying = true;
    // The callbacks hold the dialog weakly, as the answer may come after it has gone, and damage
    // is captured by value for the same wait.
    PurchaseProofPopUp::instance()->proof(item,
                                          pf::weak(this, [damage](SelectBossDamage& self) { self.onBought(damage); }),
                                          pf::weak(this, [](SelectBossDamage& self) { self.onPurchaseClosed(); }));
}

void SelectBossDamage::onPurchaseClosed()
{
    // Closed without buying, or the order placed: from here the pending order holds the options.
    _buying = false;
}

void SelectBossDamage::onBought(int damage)
{
    _buying = false;
    // An answer that comes after the choice was left starts nothing.
    if (_leaving || !Dialog::isCreated(*this)) {
        return;
    }
    // Goes straight to start: through choose, a bought +2 would still not count as free and the
    // confirmation would open again.
    start(damage);
}

void SelectBossDamage::start(int damage)
{
    _leaving = true;
    arm(false);
    setTouchable(false);
    // Written for 0 as well, so that the extra damage of an earlier level does not carry over.
    Game::extraDamageToBoss = damage;
    const int answered = Connection::levelData.id;
    // The server link's level wins when it has one: an answered id of 20 with level at 10 stores
    // 20, an answered id of 0 stores 10.
    levelToStart() = answered > 0 ? answered : level;
    hide();
    LevelLoadingPanel::getInstance().show(&SelectBossDamage::startLevelNow);
}

void SelectBossDamage::startLevelNow()
{
    Display& display = Display::getInstance();
    display.hideMainGame();
    // The lives are checked again because they may have changed since choose, and because this
    // function can be called without it.
    if (User::player().life() <= 0) {
        NoMoreLivesDialog::getInstance()->show();
        if (display.screen() != Display::MAP_SCREEN) {
            Display::switchScreen(Display::MAP_SCREEN, Display::Params{MAP_FRAMES, {}, {}});
        } else {
            // No screen switch follows when the map is already shown, so the curtain is lifted
            // here.
            LevelLoadingPanel::getInstance().hide();
        }
        return;
    }
    LevelLoadingPanel& curtain = LevelLoadingPanel::getInstance();
    // Removing first leaves one listener however often this runs. It is added before the request
    // goes out, so that a curtain completing meanwhile is not missed.
    curtain.removeEventListener(pf::Event::COMPLETE, &SelectBossDamage::onCurtainComplete);
    curtain.addEventListener(pf::Event::COMPLETE, &SelectBossDamage::onCurtainComplete);
    Connection::startLevel({});
    if (display.screen() == Display::MAP_SCREEN && Map::exists()) {
        Map::getInstance()->updateMap();
    }
}

void SelectBossDamage::onCurtainComplete(pf::Event&)
{
    // Runs once per start: the curtain is shared, and a listener left on it would open the game
    // screen again at its next COMPLETE.
    LevelLoadingPanel::getInstance().removeEventListener(pf::Event::COMPLETE, &SelectBossDamage::onCurtainComplete);
    // The level of the last answer the server link holds, whether or not a "new_game" went out just now.
    const int answered = Connection::levelData.id;
    // The link is read anew, since an answer may have arrived after start stored its level; the
    // stored one is the fallback.
    const int id = answered > 0 ? answered : levelToStart();
    Log::add("SelectBossDamage: boss level", id, "with extra damage", Game::extraDamageToBoss);
    Display::switchScreen(Display::GAME_SCREEN, Display::Params{START_FRAMES, id, {}});
    LevelInfoDialog::passTopToPanel(Connection::levelData.top);
}

void SelectBossDamage::onCloseTriggeredHandler()
{
    // With a purchase open or pending the dialog must stay, because onBought starts nothing once
    // it has been left. hiding() covers a hide begun elsewhere.
    if (_leaving || _buying || PurchaseProofPopUp::purchasePending() || hiding()) {
        return;
    }
    _leaving = true;
    arm(false);
    Dialog::onCloseTriggeredHandler();
    // Given up on the level screen after a loss: back to the map; the level was reported when it ended.
    if (Display::getInstance().screen() == Display::GAME_SCREEN) {
        if (BubbleMain* session = BubbleMain::getInstance()) {
            session->surrender();
        } else {
            // Without a session there is nothing to surrender, so the map is opened directly.
            Display::switchScreen(Display::MAP_SCREEN, Display::Params{MAP_FRAMES, {}, {}});
        }
    }
}

void SelectBossDamage::onHideCompleteHandler()
{
    // Holds the object until the end of the method, as clearing _instance may drop the last other
    // reference before destruct runs.
    pf::Ref<SelectBossDamage> me = self<SelectBossDamage>();
    arm(false);
    Dialog::onHideCompleteHandler();
    if (_instance == me) {
        _instance = nullptr;
    }
    destruct();
}

void SelectBossDamage::destruct()
{
    Dialog::destruct();
    // The paper sheets of both forms; a rebuild after a turn loads them again.
    Root3dAsset::unloadAsset(Root3dAsset::BOSS_CELL_BACK);
}

std::string_view SelectBossDamageMobile::parseUIClass() const
{
    // The orientation is read at each call, so a rebuild after a turn gets the other layout.
    return Dim::isPortrait() ? LAYOUT_PORT : LAYOUT;
}

} // namespace hd
