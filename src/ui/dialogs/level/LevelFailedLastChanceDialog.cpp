/*
 * Offers one continue after a lost level and hands the extra moves or seconds to the running
 * BubbleMain session. showResults stores the outcome, fills the layout and shows it; the end of
 * the show arms one of two buttons, depending on the stock. A tap sends an order, and its answer
 * leads through onBuyComplete to an event for the session and then to hide. _pending marks an
 * order that is out and _continued a continue already given; the handlers check both. The end of
 * the hide clears the state and destroys the dialog, so the next getInstance builds a fresh one.
 */
#include "ui/dialogs/level/LevelFailedLastChanceDialog.h"

#include "data/Booster.h"
#include "data/Game.h"
#include "data/ShopListItems.h"
#include "data/User.h"
#include "data/UserBoosters.h"
#include "games/bubble/BubbleEvent.h"
#include "games/bubble/BubbleField.h"
#include "games/bubble/BubbleMain.h"
#include "modules/Root3dAsset.h"
#include "net/Connection.h"
#include "platform/core/EventDispatcher.h"
#include "platform/display/Image.h"
#include "platform/display/TextField.h"
#include "platform/display/TextureAtlas.h"
#include "ui/UIParser.h"
#include "ui/buttons/Button.h"
#include "ui/buttons/ButtonWithPrice.h"
#include "ui/buttons/DialogHeader.h"
#include "utils/Dim.h"
#include "utils/LangManager.h"

namespace hd {

namespace {
constexpr double TIME_IMAGE_GROWTH = 1.2;
constexpr double GREYED = 0.5;
} // namespace

pf::Ref<LevelFailedLastChanceDialog> LevelFailedLastChanceDialog::getInstance()
{
    if (!_instance) {
        _instance = pf::make<LevelFailedLastChanceDialogMobile>();
    }
    return _instance;
}

LevelFailedLastChanceDialog::LevelFailedLastChanceDialog()
{
    setName("LevelFailedLastChanceDialog");
}

bool LevelFailedLastChanceDialog::timed() const
{
    // Without a stored game this is false, so the callers fall back to the wording and the item
    // for extra moves.
    return _gameData && _gameData->isType(Game::ON_TIME);
}

void LevelFailedLastChanceDialog::showResults(int endCode, std::shared_ptr<Game> game, bool noPossibles)
{
    // The outcome is stored first because fill reads the game and the end code. applyNoPossibles
    // comes last, since it overwrites the title, button states and text that fill has set.
    _endGameType = endCode;
    _gameData = std::move(game);
    _noPossibles = noPossibles;
    fill();
    show();
    if (_noPossibles) {
        applyNoPossibles();
    }
}

void LevelFailedLastChanceDialog::showResultsNoPossibles(int endCode, std::shared_ptr<Game> game)
{
    _endGameType = endCode;
    _gameData = std::move(game);
    fill();
    show();
    applyNoPossibles();
}

std::string_view LevelFailedLastChanceDialogMobile::parseUIClass() const
{
    return Dim::isPortrait() ? LAYOUT_PORT : LAYOUT;
}

void LevelFailedLastChanceDialogMobile::initDialog()
{
    LevelFailedLastChanceDialog::initDialog();
    // A layout rebuilt after a turn is filled again; the show's end arms its buttons.
    if (filled()) {
        // While no game is stored, filled() is false and the first fill is left to showResults.
        // The greyed form follows the fill here for the same reason as there.
        fill();
        if (noPossibles()) {
            applyNoPossibles();
        }
    }
}

void LevelFailedLastChanceDialog::fill()
{
    auto bonus = child<pf::TextField>("add_time_count");
    if (bonus) {
        bonus->setText("");
    }
    const bool onTime = timed();
    const int item = onTime ? ShopListItems::ADD_TIME : ShopListItems::FIVE_MOVES;
    // The shop is keyed by the id as text. The result may be null, and the code below then shows a
    // count and a price of 0.
    _booster = ShopListItems::getInstance().getBoosterById(std::to_string(item));
    std::string header = onTime ? "header_level_failed_time" : "header_level_failed_last_chance";
    // A cherry bomb ending replaces the title on timed and untimed levels alike.
    if (_endGameType == BubbleMain::END_GAME_CHERRY_BOOM) {
        header = "header_level_failed_cherrybomb";
    }
    // On a timed level the booster's count is the number of seconds: a count of 15 gives "+15 "
    // and the translated word. Otherwise a fixed description is used.
    if (bonus) {
        bonus->setText(onTime
                           ? "+" + std::to_string(_booster ? _booster->getCount() : 0) + " " + LangManager::get("sec")
                           : LangManager::get("booster_description_1"));
    }
    // The line about cherry bombs appears only while a session has a field with such a bomb on it;
    // without a session it is emptied and hidden.
    if (auto cherry = child<pf::TextField>("prolong_cherrybombs")) {
        BubbleMain* session = BubbleMain::getInstance();
        const bool bombs = session && session->field() && session->field()->hasCherryBomb();
        cherry->setText(bombs ? LangManager::get("booster_bonus_cherrybombs") : "");
        cherry->setVisible(bombs);
    }
    if (auto title = child<DialogHeader>("header")) {
        title->setLabel(LangManager::get(header));
    }
    auto holder = child<pf::DisplayObjectContainer>("booster_image");
    // The holder grows up and to the left. One that is 100 wide becomes 120 wide and its x drops
    // by 20, which makes up for the growth. The old size must be read before the scale changes.
    if (holder && onTime) {
        const double w = holder->width();
        const double h = holder->height();
        holder->setScaleX(holder->scaleX() * TIME_IMAGE_GROWTH);
        holder->setScaleY(holder->scaleY() * TIME_IMAGE_GROWTH);
        holder->setX(holder->x() - (holder->width() - w));
        holder->setY(holder->y() - (holder->height() - h));
    }
    // This follows the growth above so that the picture is fitted to the enlarged holder. The
    // reference is kept because onHideCompleteHandler removes the picture again.
    if (holder && _booster) {
        pf::Ref<pf::TextureAtlas> icons = Root3dAsset::getAtlas(Root3dAsset::ATLAS_ICONS);
        if (pf::Ref<pf::Texture> icon = icons ? icons->getTexture(_booster->iconName()) : nullptr) {
            _boosterImage = pf::make<pf::Image>(icon);
            _boosterImage->setName("boosterImage");
            UIParser::fitIn(_boosterImage, *holder);
        }
    }
    showGold();
    // No booster gives -1, which is treated like an empty stock: the buy button is chosen, with a
    // price of 0.
    _curCount = _booster ? UserBoosters::getCountById(_booster->id()) : -1;
    // Both layouts must contain these two buttons, as they are used without a test, unlike the
    // optional parts fetched with child.
    auto use = getChild<Button>("use_button");
    auto buy = getChild<Button>("buy_button");
    if (_curCount > 0) {
        use->setLabel(LangManager::get("button_continue"));
        if (auto balance = child("coinsBalance")) {
            balance->setVisible(false);
        }
    } else {
        buy->setLabel(LangManager::get("button_buy"));
        if (auto price = buy->child<pf::TextField>("price_txt")) {
            price->setText(std::to_string(_booster ? Connection::purchasePrice(*_booster) : 0));
        }
    }
    // Exactly one button stays visible: a stock of 3 shows use, while 0 or -1 shows buy.
    use->setVisible(_curCount > 0);
    buy->setVisible(_curCount <= 0);
    // The shifts are added to the current positions, so fill should run once per built layout: a
    // second run would put the picture 90 lower instead of 45, and would enlarge its holder again.
    if (onTime) {
        const std::pair<std::string_view, double> shifts[] = {{"booster_image", 45},       {"add_time_count", 80},
                                                              {"prolong_cherrybombs", 20}, {"buy_button", -10},
                                                              {"use_button", -10},         {"coinsBalance", -10}};
        for (const auto& [name, dy] : shifts) {
            if (auto part = child(name)) {
                part->setY(part->y() + dy);
            }
        }
    }
}

void LevelFailedLastChanceDialog::showGold()
{
    // The gold's text lies inside the balance plate, a part of its own.
    auto balance = child<Container>("coinsBalance");
    // A layout without the plate or without its text field is left as it is. release calls this
    // too, so the amount is read anew after a failed purchase.
    if (auto gold = balance ? balance->child<pf::TextField>("tfCoinsAvailable") : nullptr) {
        gold->setText(std::to_string(User::player().coins()));
    }
}

void LevelFailedLastChanceDialog::applyNoPossibles()
{
    auto use = getChild<Button>("use_button");
    auto buy = getChild<Button>("buy_button");
    // The board has moves left but none that can be made: the title and the words under the picture say so, and
    // the greyed button has its reason above it.
    if (auto title = child<DialogHeader>("header")) {
        title->setLabel(LangManager::get("header_level_failed_no_moves"));
    }
    if (auto reason = child<pf::TextField>("add_time_count")) {
        reason->setText(LangManager::get("no_possible_moves"));
    }
    // Only the timed form blocks touches and the request button. On an untimed level the two main
    // buttons stay touchable, and arm decides whether they get a listener.
    if (timed()) {
        use->setTouchable(false);
        buy->setTouchable(false);
        if (auto request = child<Button>("request_button")) {
            request->setTouchable(false);
            request->setAlpha(GREYED);
            request->removeEventListeners(pf::Event::TRIGGERED);
        }
    }
    // Whatever the stock is, the greyed use button takes the place of buy, undoing the choice made
    // in fill.
    buy->setVisible(false);
    use->setVisible(true);
    use->setLabel(LangManager::get("button_continue"));
    use->setAlpha(GREYED);
    // When the player's coins cover the booster's price, the side block with the request to
    // friends is hidden. The dialog then moves right by half that block's width: 300 wide means
    // 150. The move is relative, so a repeated call on the same position adds to it.
    const bool affordable = _booster && _booster->getPrice() <= User::player().coins();
    if (auto side = child("sub_bg_hd"); side && affordable) {
        for (std::string_view name :
             {"sub_bg_hd", "free_text", "friends_holder", "request_button", "ask_friends", "have_moves"}) {
            if (auto part = child(name)) {
                part->setVisible(false);
            }
        }
        setX(x() + side->width() / 2);
    }
}

void LevelFailedLastChanceDialog::onShowCompleteHandler()
{
    Dialog::onShowCompleteHandler();
    arm();
}

void LevelFailedLastChanceDialog::arm()
{
    auto use = getChild<Button>("use_button");
    auto buy = getChild<Button>("buy_button");
    // Old listeners go first, so a show that completes again cannot leave two on one button and
    // send two orders for one tap.
    use->removeEventListeners(pf::Event::TRIGGERED);
    buy->removeEventListeners(pf::Event::TRIGGERED);
    // After this ending both buttons stay without a listener, so tapping the greyed one does
    // nothing.
    if (_endGameType == BubbleMain::END_GAME_NO_POSSIBLES) {
        return;
    }
    // The stock is counted again with the same limit as in fill: above 0 arms use, anything else
    // arms buy.
    _curCount = _booster ? UserBoosters::getCountById(_booster->id()) : -1;
    if (_curCount > 0) {
        use->addEventListener(pf::Event::TRIGGERED, this, &LevelFailedLastChanceDialog::onUse);
    } else {
        buy->addEventListener(pf::Event::TRIGGERED, this, &LevelFailedLastChanceDialog::onBuy);
    }
}

void LevelFailedLastChanceDialog::onUse()
{
    if (_pending || _continued || !_booster) {
        return;
    }
    // Set before the request goes out, so a further tap, the close button and hide() are held back
    // until the answer.
    _pending = true;
    // The answer can arrive after the dialog has gone. The weak reference does not keep it alive,
    // and the callback does nothing if locking fails.
    pf::WeakRef<LevelFailedLastChanceDialog> weak = self<LevelFailedLastChanceDialog>();
    Connection::updateBooster(std::stoi(_booster->id()), [weak](bool) {
        if (auto me = weak.lock()) {
            me->onBuyComplete();
        }
    });
}

void LevelFailedLastChanceDialog::onBuy()
{
    if (_pending || _continued || !_booster) {
        return;
    }
    _pending = true;
    pf::WeakRef<LevelFailedLastChanceDialog> weak = self<LevelFailedLastChanceDialog>();
    // Success goes on to the same end as using an item from stock. A failure only releases the
    // dialog, which stays open.
    Connection::buyBoosterForSeeds(
        _booster,
        [weak] {
            if (auto me = weak.lock()) {
                me->onBuyComplete();
            }
        },
        [weak](Connection::PurchaseFailure) {
            if (auto me = weak.lock()) {
                me->release();
            }
        });
}

void LevelFailedLastChanceDialog::release()
{
    // The listeners are still attached, so the player can try again or close.
    _pending = false;
    showGold();
}

void LevelFailedLastChanceDialog::onBuyComplete()
{
    // Only one continue per showing, and none once the dialog was closed or has gone.
    if (_continued || _noPossibles || hiding() || !_gameData) {
        return;
    }
    // Both flags must change before hide() below, which returns early while an order is pending
    // and no continue was given.
    _continued = true;
    _pending = false;
    // A callback waiting for the end of the hide is dropped, because the level goes on instead of
    // ending.
    onHideComplete = nullptr;
    const bool onTime = timed();
    const int count = _booster ? _booster->getCount() : 0;
    if (BubbleMain* session = BubbleMain::getInstance()) {
        // The event carries the booster's count as its data, as seconds or as moves. It is sent
        // before the hide, whose end lets go of the booster and the game.
        session->dispatcher()->dispatchEventWith(std::string(onTime ? BubbleEvent::ADD_TIME : BubbleEvent::ADD_MOVES),
                                                 false, count);
    }
    hide();
}

void LevelFailedLastChanceDialog::onCloseTriggeredHandler()
{
    if (_pending || _continued) {
        return;
    }
    Dialog::onCloseTriggeredHandler();
}

void LevelFailedLastChanceDialog::hide()
{
    // The back key hides the queue's dialog: it waits like the close button while an order is out.
    if (_pending && !_continued) {
        return;
    }
    Dialog::hide();
}

void LevelFailedLastChanceDialog::onHideCompleteHandler()
{
    // This reference keeps the dialog alive to the last line, even when _instance held the last
    // other one.
    pf::Ref<LevelFailedLastChanceDialog> me = self<LevelFailedLastChanceDialog>();
    Dialog::onHideCompleteHandler();
    if (auto use = child<Button>("use_button")) {
        use->removeEventListeners(pf::Event::TRIGGERED);
    }
    if (auto buy = child<Button>("buy_button")) {
        buy->removeEventListeners(pf::Event::TRIGGERED);
    }
    if (_boosterImage) {
        _boosterImage->removeFromParent(true);
        _boosterImage = nullptr;
    }
    _booster = nullptr;
    _gameData.reset();
    // Only its own entry is cleared, so another dialog that has become the instance meanwhile is
    // left in place.
    if (_instance == me) {
        _instance = nullptr;
    }
    destruct();
}

} // namespace hd
