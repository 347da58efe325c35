// The booster bar of the in-level panel: one item per booster of the catalogue, the purchase of a unit inside the
// level, the choice of a targeted booster with its cursor and target, and the accounting of every use.

#include "ui/panels/GamePanel.h"

#include "Display.h"
#include "Main.h"
#include "data/Booster.h"
#include "data/Game.h"
#include "data/ShopListItems.h"
#include "data/User.h"
#include "data/UserBoosters.h"
#include "data/Userlevels.h"
#include "games/bubble/BubbleBackground.h"
#include "games/bubble/IBubbleCell.h"
#include "games/bubble/SelectionCells.h"
#include "modules/Root3d.h"
#include "modules/Root3dAsset.h"
#include "net/Connection.h"
#include "statistics/VexiloApiWrapperMobile.h"
#include "ui/buttons/Button.h"
#include "ui/event/GuiEvent.h"
#include "ui/panels/CounterPanel.h"
#include "ui/panels/FloatingWordsLayer.h"
#include "ui/panels/GamePanelLinks.h"
#include "ui/panels/LevelLoadingPanel.h"
#include "utils/Dim.h"
#include "utils/LangManager.h"
#include "utils/Log.h"
#include "utils/SoundManager.h"
#include "utils/TimeoutUtil.h"

#include "platform/core/Bind.h"
#include "platform/core/Random.h"
#include "platform/core/Timer.h"
#include "platform/display/BlendMode.h"
#include "platform/display/Image.h"
#include "platform/display/Juggler.h"
#include "platform/display/TextField.h"
#include "platform/display/TextureAtlas.h"
#include "platform/display/Touch.h"
#include "platform/display/TouchEvent.h"
#include "platform/display/Transitions.h"
#include "platform/display/Tween.h"

#include <nlohmann/json.hpp>

namespace hd {

namespace {

// The glow made in initBoosters takes its scale from the fitted picture and not from this
// constant, so the two stay the same size whatever fitIn does to the picture.
constexpr double ICON_SCALE = 0.67;
constexpr double GLOW_ALPHA = 0.5;
constexpr double ACCEPT_DIM = 0.5;
// Longer than LOADING_USE_FRAMES, so the loading panel is still up when the deferred use in
// proceedTouch runs. A targeted booster hides it sooner, at the end of activateManualBooster; for
// the others it goes when this timeout ends.
constexpr int LOADING_HIDE_FRAMES = 15;
constexpr int LOADING_USE_FRAMES = 5;
constexpr double STAGE_TOUCH_DELAY_MS = 50;
constexpr std::string_view SELECT_SOUND = "selectBooster";
constexpr std::string_view EXTRA_SOUND = "boosterExtra";

/// The atlas of each booster's effect pictures, by id.
std::string_view effectAtlas(const std::string& id)
{
    // Ids are compared as strings. Only "2", "3" and "4" have a branch; any other id, known or
    // not, falls through to the cat atlas.
    if (id == "2") {
        return Root3dAsset::ATLAS_BOOSTER_PICK;
    }
    if (id == "3") {
        return Root3dAsset::ATLAS_BOOSTER_LOCUST;
    }
    if (id == "4") {
        return Root3dAsset::ATLAS_BOOSTER_PLUS_ONE;
    }
    return Root3dAsset::ATLAS_BOOSTER_CAT;
}

// An unset link counts as "no tutorial", so the panel works without one. The helpers below test
// their links the same way before calling them.
bool tutorialUp()
{
    return GamePanelLinks::tutorialOnScreen && GamePanelLinks::tutorialOnScreen();
}

// An unset link gives false here, and proceedTouch and onBoosterUp then ignore touches: without a
// board to ask, no booster can be chosen or aimed.
bool boardAccepts()
{
    return GamePanelLinks::boardAcceptsMoves && GamePanelLinks::boardAcceptsMoves();
}

bool heroMode()
{
    return GamePanelLinks::heroModeActive && GamePanelLinks::heroModeActive();
}

bool sessionPaused()
{
    return GamePanelLinks::sessionPaused && GamePanelLinks::sessionPaused();
}

Game* levelRecord()
{
    return GamePanelLinks::game ? GamePanelLinks::game() : nullptr;
}

// Gives 0 when no level is running, which matches none of the levels that setBoosterButtonSelected
// checks for a hint.
int levelNumber()
{
    Game* game = levelRecord();
    return game ? game->level : 0;
}

bool timedLevel()
{
    Game* game = levelRecord();
    return game && game->isType(Game::ON_TIME);
}

// Passes 1 for the one use just made, not a running total, so it has to be called once per use.
void countBoosterUse()
{
    Userlevels::saveLevelStats(levelNumber(), nlohmann::ordered_json{{"boostersUsed", 1}});
}

// Tells the board which booster is in hand. An id of 0 means none: useBoosterComplete and
// deactivateManualBooster send it when the booster is used or dropped.
void chooseOnBoard(int id)
{
    Display::dispEvent(GuiEvent::BOOSTER_CHOOSE, id);
}

// atoi yields 0 for an id that does not start with a number, the same value chooseOnBoard sends
// for "no booster", so catalogue ids must be non-zero numbers.
int idOf(const Booster& booster)
{
    return std::atoi(booster.id().c_str());
}

} // namespace

// Builds one item per catalogue booster, stores the booster in the item's data and keeps the item
// in _boostersArray, where itemNamed finds it by the booster's name. It sets neither counts nor
// positions; updateBoosters and layoutBoosters do that.
void GamePanel::initBoosters()
{
    auto bar = getChild<pf::DisplayObjectContainer>("panelBoosters");
    pf::Ref<pf::TextureAtlas> icons = Root3dAsset::getAtlas(Root3dAsset::ATLAS_ICONS);
    for (const pf::Ref<Booster>& booster : ShopListItems::getInstance().getListGameBooster()) {
        auto item = pf::make<Container>(LayoutConfig(UIParser::parse("BoosterItemQXMobile")));
        // The data must hold exactly a pf::Ref<Booster>: onTouchBooster, addHintToBooster and
        // onCompleteHideHintToBooster read it back with any_cast, which gives null for any other
        // type.
        item->data = booster;
        item->setName(booster->name);
        item->getChild("placeholder")->setVisible(false);
        bar->addChild(item);
        _boostersArray.push_back(item);
        pf::Ref<pf::Texture> texture = icons ? icons->getTexture("icon2_" + booster->name) : nullptr;
        // An item without a picture stays in the bar and in _boostersArray, but the continue skips
        // both the glow and the touch listener, so it cannot be tapped. That is why
        // setBoosterButtonSelected checks that the glow exists before using it.
        if (!texture) {
            Log::add("Booster icon texture not found");
            continue;
        }
        auto holder = item->getChild<pf::DisplayObjectContainer>("icon");
        auto picture = pf::make<pf::Image>(texture);
        picture->setSmoothing(pf::TextureSmoothing::Bilinear);
        picture->setScale(ICON_SCALE);
        UIParser::fitIn(picture, *holder);
        // The glow is a second image of the same texture laid exactly over the picture and blended
        // additively, so showing it brightens the icon. It is found later by its name "selected"
        // and stays hidden until the booster is chosen.
        auto glow = pf::make<pf::Image>(texture);
        glow->setSmoothing(pf::TextureSmoothing::Bilinear);
        glow->setScale(picture->scaleX());
        glow->setPosition(picture->x(), picture->y());
        glow->setName("selected");
        glow->setAlpha(GLOW_ALPHA);
        glow->setBlendMode(pf::BlendMode::Add);
        glow->setVisible(false);
        holder->addChild(glow);
        item->addEventListener(pf::TouchEvent::TOUCH, this, &GamePanel::onBoosterItemTouch);
    }
    // The bar goes directly above the background when that is a child of this container, and
    // otherwise to the very bottom, so that the panel's other children are drawn over it.
    container().setChildIndex(getChild("panelBoosters"), bg() && bg()->parent() == &container() ? 1 : 0);
}

pf::Ref<Container> GamePanel::itemNamed(const std::string& name) const
{
    for (const auto& item : _boostersArray) {
        if (item->name() == name) {
            return item;
        }
    }
    return nullptr;
}

// Redraws every item from the stock and the player's level. The bg frames are "1" for none owned,
// "2" for some owned, "3" for locked and "4" for chosen; later tests override earlier ones. It is
// called after each change of stock made in these methods.
void GamePanel::updateBoosters()
{
    // On the map, or before the layout is parsed, there are no items to draw, so the call does
    // nothing.
    if (Display::getInstance().screen() == Display::MAP_SCREEN || !_isParsed) {
        return;
    }
    // Any refresh also ends a running nag, because the loop below hides "buy_me" and resets the bg
    // frame that the nag had changed.
    hideInfernalHintBooster();
    const int playerLevel = Main::player().level();
    for (const pf::Ref<Booster>& booster : ShopListItems::getInstance().getListGameBooster()) {
        pf::Ref<Container> item = itemNamed(booster->name);
        if (!item) {
            continue;
        }
        const int count = UserBoosters::getCountById(booster->id());
        item->getChild("buy_me")->setVisible(false);
        auto badge = item->getChild<Container>("count");
        auto bg = item->getChild<Container>("bg");
        if (count > 0) {
            badge->getChild<pf::TextField>("txt")->setText(std::to_string(count));
            badge->setVisible(true);
            bg->setFrame("2");
        } else {
            badge->setVisible(false);
            bg->setFrame("1");
        }
        item->getChild("iconAdd")->setVisible(false);
        item->setAlpha(1);
        // A booster opens at the level equal to its need: with need 5, a player of level 4 sees
        // the locked frame and the "tip_lockboost" hint, while one of level 5 goes on to the
        // normal hint. The continue keeps a locked item from being drawn as chosen.
        if (playerLevel < booster->need) {
            bg->setFrame("3");
            badge->setVisible(false);
            item->getChild("icon")->setVisible(false);
            item->hint = LangManager::getText("tip_lockboost", booster->need);
            continue;
        }
        item->getChild("icon")->setVisible(true);
        if (_currentBooster && _currentBooster->id() == booster->id() && boosterIslelected) {
            bg->setFrame("4");
        }
        const std::string description = LangManager::get(booster->descriptionKey());
        // The price is added only when none is owned, since a tap then leads to a purchase instead
        // of a use.
        item->hint =
            count >= 1 ? description
                       : description + "\n" + LangManager::get("cost") + " " + std::to_string(booster->getLevelPrice());
    }
}

// Places the items along x in portrait and along y in landscape. While a booster is chosen, only
// its item is placed, in the middle of the bar, as setBoosterButtonSelected has hidden the others.
// The accept and decline buttons exist once per orientation, and just the pair that fits is shown.
void GamePanel::layoutBoosters(bool landscape, double F)
{
    auto bar = getChild("panelBoosters");
    if (boosterIslelected && selectedButtonBooster) {
        double half = bar->width() / 2;
        // With a bar 400 wide and F at 0.8, half goes from 200 to 250; from 1 upwards it stays at
        // 200.
        if (F < 1) {
            half /= F;
        }
        selectedButtonBooster->setPosition(landscape ? 0 : half, landscape ? half : 0);
        selectedButtonBooster->setScale(BOOSTER_ITEM_SCALE);
    } else {
        for (std::size_t i = 0; i < _boostersArray.size(); ++i) {
            const double step = BOOSTER_ITEM_STEP * static_cast<double>(i);
            _boostersArray[i]->setPosition(landscape ? 0 : step, landscape ? step : 0);
            _boostersArray[i]->setScale(BOOSTER_ITEM_SCALE);
        }
    }
    getChild("boosterAcceptBtnLands")->setVisible(boosterIslelected && landscape);
    getChild("boosterDeclineBtnLands")->setVisible(boosterIslelected && landscape);
    getChild("boosterAcceptBtnPortr")->setVisible(boosterIslelected && !landscape);
    getChild("boosterDeclineBtnPortr")->setVisible(boosterIslelected && !landscape);
    _btnSettings->setVisible(!boosterIslelected);
}

void GamePanel::onBoosterItemTouch(pf::Event& event)
{
    auto* touchEvent = dynamic_cast<pf::TouchEvent*>(&event);
    auto* item = dynamic_cast<Container*>(event.currentTarget());
    // Reacts only to the start of a touch, so moving or lifting the finger does not choose the
    // booster again.
    if (!touchEvent || !item || !touchEvent->getTouch(item, pf::TouchPhase::Began)) {
        return;
    }
    // The event gives a raw pointer; shared_from_this turns it into an owning reference, which
    // keeps the item alive during the call.
    onTouchBooster(std::static_pointer_cast<Container>(item->shared_from_this()));
}

void GamePanel::onTouchBooster(const pf::Ref<Container>& item)
{
    if (heroMode() || !item) {
        return;
    }
    const auto* booster = std::any_cast<pf::Ref<Booster>>(&item->data);
    if (booster && *booster) {
        proceedTouch(*booster);
    }
}

// The one way into using a booster, from a tap or from a finished purchase. It drops whatever was
// in hand, then buys a unit if none is available, waits if the effect atlas is missing, and
// finally either uses the booster at once or hands it to activateManualBooster to be aimed.
void GamePanel::proceedTouch(const pf::Ref<Booster>& b)
{
    if (sessionPaused() || !boardAccepts() || stopGame || Main::player().level() < b->need) {
        return;
    }
    // Each accepted touch gets a new number. Timeouts and server replies keep the number they
    // started with and compare it on arrival, so work begun for an earlier choice does not act on
    // a later one.
    ++_boosterGeneration;
    // Must be read before deactivateManualBooster, which clears _currentBooster. It is what makes
    // a second tap on the same booster only put it down.
    const bool wasChosen = _currentBooster && _currentBooster->id() == b->id();
    // A unit bought in the level is the player's: a second tap or another booster puts it back into the stock.
    deactivateManualBooster(true);
    // Covers a bought unit that deactivateManualBooster left in place, as it does when no booster
    // is in hand. Without this the unit would be lost as soon as another booster took its place.
    if (_LevelBooster && _LevelBooster->id() != b->id()) {
        Connection::add1Booster(_LevelBooster->id());
        _LevelBooster = nullptr;
        updateBoosters();
    }
    if (wasChosen) {
        return;
    }
    // A unit bought in the level may not show in the stock count, so it is accepted on its own.
    // This is how the second pass works: the purchase sets _LevelBooster and calls proceedTouch
    // again, which finds paidFor true and goes on to the use instead of opening the purchase once
    // more.
    const bool paidFor = _LevelBooster && _LevelBooster->id() == b->id();
    if (UserBoosters::getCountById(b->id()) < 1 && !paidFor) {
        if (!GamePanelLinks::proof) {
            return;
        }
        // A timed level must not run down while the player decides on the purchase; the last
        // callback passed to proof starts the countdown again.
        if (timedLevel() && GamePanelLinks::stopCountdown) {
            GamePanelLinks::stopCountdown();
        }
        SoundManager::playSound(SELECT_SOUND);
        b->isLevelBooster = true;
        VexiloApiWrapperMobile::instance().trackEvent("shop/ingame_booster_popup");
        // A purchase may complete after the level has gone: the unit is then the player's all the same.
        pf::WeakRef<GamePanel> weakPanel = self<GamePanel>();
        GamePanelLinks::proof(
            b,
            [weakPanel, b] {
                pf::Ref<GamePanel> panel = weakPanel.lock();
                if (!panel || panel->_tornDown) {
                    Connection::add1Booster(b->id());
                    return;
                }
                // Another bought unit may already be waiting in _LevelBooster. It is returned to
                // the stock before being overwritten, so that no paid unit disappears.
                if (panel->_LevelBooster && panel->_LevelBooster->id() != b->id()) {
                    Connection::add1Booster(panel->_LevelBooster->id());
                }
                panel->_LevelBooster = b;
                panel->updateBoosters();
                panel->proceedTouch(b);
            },
            [] {
                if (timedLevel() && GamePanelLinks::startCountdown) {
                    GamePanelLinks::startCountdown();
                }
            },
            true);
        return;
    }
    // With the atlas missing, the use is put off by a few frames behind the loading panel, and
    // getAtlas is called there. Until then _currentBooster stays null, so nothing is in hand if
    // the timeout finds a newer generation and gives up.
    if (!Root3dAsset::isAtlasLoaded(effectAtlas(b->id()))) {
        LevelLoadingPanel::getInstance().showWithoutCook();
        TimeoutUtil::timeout(LOADING_HIDE_FRAMES, [] { LevelLoadingPanel::getInstance().hideWithoutCook(); });
        const std::uint64_t generation = _boosterGeneration;
        TimeoutUtil::timeout(LOADING_USE_FRAMES, this, [b, generation](GamePanel& panel) {
            if (panel._tornDown || generation != panel._boosterGeneration) {
                return;
            }
            Root3dAsset::getAtlas(effectAtlas(b->id()));
            panel._currentBooster = b;
            if (panel.tryUseInstantBooster(b)) {
                countBoosterUse();
            } else {
                panel.activateManualBooster();
            }
        });
        return;
    }
    _currentBooster = b;
    if (tryUseInstantBooster(b)) {
        if (b->id() == std::to_string(ShopListItems::BOOST_PLUS_1)) {
            if (GamePanelLinks::tutorialSaveFlag) {
                GamePanelLinks::tutorialSaveFlag("plusOneInGameHintWasShown", true);
            }
        }
    } else {
        activateManualBooster();
    }
}

// Returns true when the booster is dealt with, even if it had nothing to act on and was not spent,
// and false when it needs a target. Only the plus1 is instant; callers pass every other booster on
// to activateManualBooster.
bool GamePanel::tryUseInstantBooster(const pf::Ref<Booster>& b)
{
    if (b->id() != std::to_string(ShopListItems::BOOST_PLUS_1)) {
        return false;
    }
    std::vector<BallRef> pieces;
    if (GamePanelLinks::ballsThatNeedExtraValue) {
        pieces = GamePanelLinks::ballsThatNeedExtraValue();
    }
    const bool bought = static_cast<bool>(_LevelBooster);
    // With nothing to rain on, the plus1 is not spent: neither the player's own nor one bought in the level,
    // which goes back to the stock.
    if (pieces.empty()) {
        if (bought) {
            Connection::add1Booster(_LevelBooster->id());
            _LevelBooster = nullptr;
            updateBoosters();
        }
        _currentBooster = nullptr;
        return true;
    }
    SoundManager::playSound(EXTRA_SOUND);
    UserBoosters::useBooster(b->id());
    // The count is redrawn at once, so the player sees the change without waiting for the server,
    // and again when the reply to updateBooster arrives.
    updateBoosters();
    if (GamePanelLinks::applyPlusOne) {
        GamePanelLinks::applyPlusOne(pieces);
    }
    Connection::updateBooster(idOf(*b), pf::weak(this, [](GamePanel& panel, bool) { panel.updateBoosters(); }));
    if (tutorialUp() && GamePanelLinks::tutorialHide) {
        GamePanelLinks::tutorialHide();
    }
    // The bought unit is simply forgotten here and not returned with add1Booster, because it has
    // just been spent.
    _LevelBooster = nullptr;
    _currentBooster = nullptr;
    return true;
}

// Puts a targeted booster in the player's hand: announces it to the board, shows its cursor and
// the accept and decline buttons, then starts to listen for the touch that picks a target. Expects
// _currentBooster to be set and does nothing otherwise.
void GamePanel::activateManualBooster()
{
    if (!_currentBooster) {
        return;
    }
    const pf::Ref<Booster> b = _currentBooster;
    SoundManager::playSound(SELECT_SOUND);
    chooseOnBoard(idOf(*b));
    if (GamePanelLinks::makeCursor) {
        _boosterCursor = GamePanelLinks::makeCursor(*b);
    }
    if (_boosterCursor) {
        // The cursor is added to the root and not to this panel, so it has to be removed
        // separately, by useBoosterComplete or deactivateManualBooster.
        if (Root3d::exists()) {
            Root3d::instance().addChild(_boosterCursor);
        }
        if (GamePanelLinks::showCursor) {
            GamePanelLinks::showCursor(*_boosterCursor);
        }
    }
    setBoosterButtonSelected(b->name, true);
    FloatingWordsLayer::superwords(b->nameKey());
    if (BubbleBackground::instance) {
        BubbleBackground::instance->doLightAnim2();
    }
    // Listening starts 50 ms later, so that the events of the tap that chose the booster are not
    // at once read as a target on the board. Any earlier timer is cancelled first, and the
    // callback checks both the generation and _currentBooster in case the choice has changed
    // meanwhile.
    const std::uint64_t generation = _boosterGeneration;
    cancelAddTouchListener();
    _timeoutAddTouchListener =
        pf::Timer::after(STAGE_TOUCH_DELAY_MS, pf::weak(this, [generation](GamePanel& panel) {
                             panel._timeoutAddTouchListener = nullptr;
                             if (generation == panel._boosterGeneration && panel._currentBooster) {
                                 panel.listenStageTouches(true);
                             }
                         }));
    if (tutorialUp() && GamePanelLinks::tutorialHidePointer) {
        GamePanelLinks::tutorialHidePointer();
    }
    LevelLoadingPanel::getInstance().hideWithoutCook();
}

// Switches the bar between its two states. With on, the chosen item glows and the others are
// hidden; without it, all of them come back. Either way the target is cleared, so a booster always
// starts without one.
void GamePanel::setBoosterButtonSelected(const std::string& name, bool on)
{
    // updateBoosters and layoutBoosters read this flag, so it is set before anything below redraws
    // or lays out the bar.
    boosterIslelected = on;
    pf::Ref<Container> chosen = itemNamed(name);
    selectedButtonBooster = chosen;
    if (chosen) {
        if (auto holder = chosen->child<pf::DisplayObjectContainer>("icon")) {
            if (auto glow = holder->getChildByName("selected")) {
                glow->setVisible(on);
            }
        }
        // Frame "2" is put back whatever the stock is; the next updateBoosters changes it to "1"
        // if no unit is left.
        chosen->getChild<Container>("bg")->setFrame(on ? "4" : "2");
    }
    for (const auto& item : _boostersArray) {
        if (item != chosen) {
            item->setVisible(!on);
        }
    }
    wireBoosterButtons(on);
    unselectBoosterTarget();
    const int level = levelNumber();
    // With no tutorialFlag link a hint counts as not shown yet, so on levels 3, 5 and 9 the hint
    // is then requested.
    const auto shown = [](const std::string& key) {
        return GamePanelLinks::tutorialFlag && GamePanelLinks::tutorialFlag(key);
    };
    if ((level == 3 && !shown("pickInGameHintWasShown")) || (level == 5 && !shown("locustInGameHintWasShown")) ||
        (level == 9 && !shown("catInGameHintWasShown"))) {
        if (GamePanelLinks::tutorialHintForBooster) {
            GamePanelLinks::tutorialHintForBooster();
        }
    }
    // Has to come after wireBoosterButtons, which makes the decline buttons touchable again.
    // During a tutorial the player may not drop the booster, a rule deactivateManualBooster keeps
    // as well.
    if (tutorialUp()) {
        getChild("boosterDeclineBtnLands")->setTouchable(false);
        getChild("boosterDeclineBtnPortr")->setTouchable(false);
    }
    onResize();
}

// Both orientations are wired together, so turning the device while a booster is chosen needs no
// rewiring. Calls should alternate between on and off, so that the listeners added are the ones
// removed.
void GamePanel::wireBoosterButtons(bool on)
{
    for (const char* name : {"boosterDeclineBtnLands", "boosterDeclineBtnPortr"}) {
        auto button = getChild<Button>(name);
        if (on) {
            button->setTouchable(true);
            button->addEventListener(pf::Event::TRIGGERED, this, &GamePanel::onBoosterDeclineBtn);
        } else {
            button->removeEventListener(pf::Event::TRIGGERED, this, &GamePanel::onBoosterDeclineBtn);
        }
    }
    for (const char* name : {"boosterAcceptBtnLands", "boosterAcceptBtnPortr"}) {
        auto button = getChild<Button>(name);
        if (on) {
            button->addEventListener(pf::Event::TRIGGERED, this, &GamePanel::onBoosterAcceptBtn);
        } else {
            button->removeEventListener(pf::Event::TRIGGERED, this, &GamePanel::onBoosterAcceptBtn);
        }
    }
}

// boosterTargetWasChosen, _cell and the brightness of the accept buttons belong together: they are
// reset here and set together in selectBoosterTarget. _cell is a raw pointer to a cell of the
// board, so it must not outlive the choice.
void GamePanel::unselectBoosterTarget()
{
    if (GamePanelLinks::selectPiece) {
        GamePanelLinks::selectPiece(nullptr);
    }
    boosterTargetWasChosen = false;
    getChild("boosterAcceptBtnLands")->setAlpha(ACCEPT_DIM);
    getChild("boosterAcceptBtnPortr")->setAlpha(ACCEPT_DIM);
    _cell = nullptr;
}

// Takes the cell first and checks it against the booster afterwards. A touch outside the board or
// on a closed cell keeps the earlier target, while one on an open but unsuitable cell clears it.
void GamePanel::selectBoosterTarget(pf::Point point, bool isLocust)
{
    if (!_currentBooster) {
        return;
    }
    IBubbleCell* cell = nullptr;
    if (isLocust && GamePanelLinks::cellByCoordsForLocust) {
        cell = GamePanelLinks::cellByCoordsForLocust(point);
    } else if (!isLocust && GamePanelLinks::cellByCoords) {
        cell = GamePanelLinks::cellByCoords(point);
    }
    if (!cell || cell->getType() == IBubbleCell::CLOSE) {
        return;
    }
    _cell = cell;
    BallModel* piece = cell->ball().get();
    if (GamePanelLinks::selectPiece) {
        // The null call takes the mark off the earlier piece before the new one is marked. The
        // piece itself may be null when the cell is empty.
        GamePanelLinks::selectPiece(nullptr);
        GamePanelLinks::selectPiece(piece);
    }
    if (!boosterTargetWasChosen) {
        boosterTargetWasChosen = true;
        getChild("boosterAcceptBtnLands")->setAlpha(1);
        getChild("boosterAcceptBtnPortr")->setAlpha(1);
    }
    const std::string& id = _currentBooster->id();
    const bool pick = id == std::to_string(ShopListItems::BOOST_PICK);
    const bool cat = id == std::to_string(ShopListItems::BOOST_CAT);
    // The pick needs a piece that is neither an ingredient nor a basket; the cat needs one of a
    // base type in a cell that is not frozen. Other targeted boosters accept any cell that is not
    // closed, even an empty one.
    if (pick && (!piece || piece->isIngridient() || piece->isBasket())) {
        unselectBoosterTarget();
    } else if (cat && (!piece || !piece->isOfBaseType() || cell->isFrozen())) {
        unselectBoosterTarget();
    }
}

void GamePanel::cancelAddTouchListener()
{
    if (_timeoutAddTouchListener) {
        _timeoutAddTouchListener->stop();
        _timeoutAddTouchListener = nullptr;
    }
}

void GamePanel::listenStageTouches(bool on)
{
    // _stageTouches records whether the listener is attached, so repeated calls neither add it
    // twice nor remove it twice. Without a root nothing changes, the flag included.
    if (on == _stageTouches || !Root3d::exists()) {
        return;
    }
    _stageTouches = on;
    // In the capture phase, so that the target is taken before the cursor follows the same touch.
    if (on) {
        Root3d::instance().addEventListener(pf::TouchEvent::TOUCH, this, &GamePanel::onBoosterUp,
                                            pf::ListenPhase::Capture);
    } else {
        Root3d::instance().removeEventListener(pf::TouchEvent::TOUCH, this, &GamePanel::onBoosterUp,
                                               pf::ListenPhase::Capture);
    }
}

void GamePanel::onBoosterUp(pf::Event& event)
{
    auto* touchEvent = dynamic_cast<pf::TouchEvent*>(&event);
    if (!touchEvent || touchEvent->touches().empty()) {
        return;
    }
    const bool holds = GamePanelLinks::tutorialHoldsTarget && GamePanelLinks::tutorialHoldsTarget();
    // After a use has been accepted the listener can still be attached until the server replies;
    // the test of _currentBooster makes such touches harmless.
    if (!GamePanelLinks::game || sessionPaused() || !boardAccepts() || stopGame || !_currentBooster || holds) {
        return;
    }
    // The accept and decline buttons stay buttons: a touch on them picks no target.
    for (const char* name :
         {"boosterAcceptBtnLands", "boosterAcceptBtnPortr", "boosterDeclineBtnLands", "boosterDeclineBtnPortr"}) {
        auto button = getChild(name);
        // Hidden buttons are skipped, so the pair of the other orientation does not block touches
        // on the board beneath it.
        if (button->visible() && touchEvent->getTouch(button.get())) {
            return;
        }
    }
    const pf::Touch& touch = touchEvent->touches().front();
    selectBoosterTarget({touch.globalX, touch.globalY}, false);
}

void GamePanel::onBoosterAcceptBtn(pf::Event&)
{
    Log::add("onBoosterAcceptBtn acceptBoosterBtnAvailable " +
             std::string(acceptBoosterBtnAvailable ? "true" : "false"));
    if (!boosterTargetWasChosen || !_cell) {
        return;
    }
    const bool used = GamePanelLinks::tryUseBooster && GamePanelLinks::tryUseBooster(*_cell);
    // A refused use keeps the booster, its target and any bought unit, so the player can pick
    // another cell or decline.
    if (!used) {
        SelectionCells::stopGroupSelection();
        return;
    }
    countBoosterUse();
    // The name is needed to restore the item, so this comes before _currentBooster is cleared.
    // _LevelBooster is dropped without add1Booster because the unit has been used.
    if (_currentBooster) {
        setBoosterButtonSelected(_currentBooster->name, false);
    }
    SelectionCells::stopGroupSelection();
    _LevelBooster = nullptr;
    _currentBooster = nullptr;
}

// Ends a use: removes the cursor, reports the booster to the server and tells the board that none
// is in hand. Works through _instance and does nothing when there is no panel.
void GamePanel::useBoosterComplete()
{
    GamePanel* panel = _instance;
    if (!panel) {
        return;
    }
    Log::add("GamePanel useBoosterComplete");
    if (panel->_boosterCursor) {
        if (GamePanelLinks::hideCursor) {
            GamePanelLinks::hideCursor(*panel->_boosterCursor, true);
        }
        panel->_boosterCursor->removeFromParent();
        panel->_boosterCursor = nullptr;
    }
    // The id falls back to 0 once _currentBooster is cleared, so this has to run before
    // onBoosterAcceptBtn clears it for the booster's own id to be reported.
    const int id = panel->_currentBooster ? idOf(*panel->_currentBooster) : 0;
    const std::uint64_t generation = panel->_boosterGeneration;
    Connection::updateBooster(id, pf::weak(panel, [generation](GamePanel& alive, bool) {
                                  alive.updateBoosters();
                                  // A reply that comes after the player has taken up another booster leaves that
                                  // booster's touch handling alone.
                                  if (generation == alive._boosterGeneration || !alive._currentBooster) {
                                      alive.listenStageTouches(false);
                                  }
                              }));
    chooseOnBoard(0);
}

void GamePanel::onBoosterDeclineBtn(pf::Event&)
{
    deactivateManualBooster(static_cast<bool>(_LevelBooster));
}

// Undoes activateManualBooster step by step. It does nothing without a booster in hand or while a
// tutorial is up, so callers cannot assume that _currentBooster is null afterwards.
void GamePanel::deactivateManualBooster(bool giveBack)
{
    // A unit bought in the level goes back to the stock whoever drops the booster: the player paid for it and has
    // not used it, so giveBack only says that the caller knows of one waiting.
    (void)giveBack;
    if (!_currentBooster || tutorialUp()) {
        return;
    }
    setBoosterButtonSelected(_currentBooster->name, false);
    if (_boosterCursor) {
        if (GamePanelLinks::hideCursor) {
            GamePanelLinks::hideCursor(*_boosterCursor, false);
        } else {
            _boosterCursor->removeFromParent();
        }
        _boosterCursor = nullptr;
    }
    _currentBooster = nullptr;
    chooseOnBoard(0);
    // The timer is stopped as well as the listener; otherwise a decline within the first 50 ms
    // would leave it pending.
    cancelAddTouchListener();
    listenStageTouches(false);
    SelectionCells::stopGroupSelection();
    if (_LevelBooster) {
        Connection::add1Booster(_LevelBooster->id());
        _LevelBooster = nullptr;
        // Runs last, when _currentBooster is already null, so the item is drawn as an ordinary
        // one.
        updateBoosters();
    }
}

// Returns the item's "placeholder" child, which initBoosters hides, or null when there is no panel
// or no item of that name.
pf::Ref<pf::DisplayObject> GamePanel::returnBooster(const std::string& name)
{
    if (!_instance) {
        return nullptr;
    }
    pf::Ref<Container> item = _instance->itemNamed(name);
    return item ? item->child("placeholder") : nullptr;
}

pf::Ref<pf::DisplayObject> GamePanel::returnAcceptBoosterBtn()
{
    if (!_instance) {
        return nullptr;
    }
    return _instance->child(Dim::isPortrait() ? "boosterAcceptBtnPortr" : "boosterAcceptBtnLands");
}

// Counts calls and now and then makes one open booster invite the player to use or buy it. A nag
// ends on the 4th call after it appeared, or the 8th in a timed level; the next may come on the
// 3rd call after that, or the 5th. The first nag does not wait.
void GamePanel::addHintToBooster()
{
    Game* game = levelRecord();
    const bool timed = timedLevel();
    if (_nagItem) {
        if (++_movesWithNag > (timed ? 7 : 3)) {
            hideInfernalHintBooster();
        }
        return;
    }
    ++_movesSinceNag;
    if (!game || (_counterPanel && _counterPanel->checkTargets())) {
        return;
    }
    if (_nagShownOnce && _movesSinceNag < (timed ? 5 : 3)) {
        return;
    }
    std::vector<pf::Ref<Container>> open;
    for (const auto& item : _boostersArray) {
        const auto* booster = std::any_cast<pf::Ref<Booster>>(&item->data);
        // The need must be strictly below the player's level: at level 5, a booster with need 4
        // can be picked and one with need 5 is passed over.
        if (booster && *booster && (*booster)->need < Main::player().level()) {
            open.push_back(item);
        }
    }
    if (open.empty()) {
        return;
    }
    // With three open items, a random value of 0.5 gives 1.5, cut to index 1. The modulo keeps the
    // index in range should the product ever reach the size.
    _nagItem =
        open[static_cast<std::size_t>(pf::Random::decor().next() * static_cast<double>(open.size())) % open.size()];
    _nagShownOnce = true;
    _movesWithNag = 0;
    const auto& booster = std::any_cast<const pf::Ref<Booster>&>(_nagItem->data);
    auto label = _nagItem->getChild<Container>("buy_me");
    label->getChild<pf::TextField>("txt")->setText(
        LangManager::get(UserBoosters::getCountById(booster->id()) > 0 ? "use_boost" : "buy_boost"));
    label->setVisible(true);
    label->setAlpha(0);
    pf::Juggler& juggler = pf::Juggler::main();
    juggler.tween(label, 1, {{"alpha", 1.0}});
    juggler.tween(_nagItem->getChild("count"), 1, {{"alpha", 0.0}});
    juggler.tween(_nagItem->getChild("iconAdd"), 1, {{"alpha", 0.0}}, pf::Transitions::LINEAR, 0,
                  pf::keep(_nagItem, [](Container& nagged) { nagged.getChild<Container>("bg")->setFrame("4"); }));
}

void GamePanel::hideInfernalHintBooster()
{
    if (!_nagItem) {
        return;
    }
    pf::Juggler& juggler = pf::Juggler::main();
    juggler.tween(_nagItem->getChild("count"), 1, {{"alpha", 1.0}});
    juggler.tween(_nagItem->getChild("iconAdd"), 1, {{"alpha", 1.0}});
    juggler.tween(_nagItem->getChild("buy_me"), 1, {{"alpha", 0.0}}, pf::Transitions::LINEAR, 0,
                  pf::weak(this, [item = _nagItem](GamePanel& panel) { panel.onCompleteHideHintToBooster(item); }));
    _nagItem = nullptr;
    _movesSinceNag = 0;
}

// Shrinks and shifts the item with a reversing tween. The end values come from its present state:
// at scale 1 and width 100, scaleX goes to 0.9 and x moves 8.5 to the left.
void GamePanel::pulseBooster(const std::string& name)
{
    pf::Ref<Container> item = _instance ? _instance->itemNamed(name) : nullptr;
    if (!item) {
        return;
    }
    constexpr double PULSE_SCALE = 0.9;
    constexpr double PULSE_SHIFT = 0.17;
    auto pulse = pf::make<pf::Tween>(item, 0.5, pf::Transitions::EASE_OUT);
    pulse->animate("scaleX", item->scaleX() * PULSE_SCALE);
    pulse->animate("scaleY", item->scaleY() * PULSE_SCALE);
    pulse->animate("x", item->x() - PULSE_SHIFT * item->width() / 2);
    pulse->animate("y", item->y() - PULSE_SHIFT * item->height() / 2);
    pulse->setRepeatCount(0);
    pulse->setReverse(true);
    pf::Juggler::main().add(pulse);
}

void GamePanel::onCompleteHideHintToBooster(const pf::Ref<Container>& item)
{
    const auto* booster = std::any_cast<pf::Ref<Booster>>(&item->data);
    if (!booster || !*booster) {
        return;
    }
    item->getChild<Container>("bg")->setFrame(UserBoosters::getCountById((*booster)->id()) > 0 ? "2" : "1");
}

// Presses the accept button on the player's behalf when a unit has been bought while a target was
// already chosen. If either is missing, nothing happens.
void GamePanel::afterBuyLevelBooster()
{
    if (_LevelBooster && _cell && boosterTargetWasChosen) {
        pf::Event accept{std::string(pf::Event::TRIGGERED)};
        onBoosterAcceptBtn(accept);
    }
}

// The timer and the stage listener go first, as they lead back into the panel. Raising the
// generation then makes a use still waiting for its atlas give up, and the items are destroyed
// last.
void GamePanel::destroyBoosters()
{
    cancelAddTouchListener();
    listenStageTouches(false);
    ++_boosterGeneration;
    for (const auto& item : _boostersArray) {
        item->removeListenersOf(this);
        item->destruct();
        item->removeFromParent();
    }
    _boostersArray.clear();
    selectedButtonBooster = nullptr;
    _cell = nullptr;
}

} // namespace hd
