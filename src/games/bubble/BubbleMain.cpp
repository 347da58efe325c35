/*
 * Runs one level session: it builds the board and its backdrop, sets up the moves or the clock by
 * level type, and decides when the level is over. Board events, bought extras and clock ticks
 * arrive through listeners. Most ends pass through checkEndGame, which waits for flying pieces and
 * open dialogs, asks winnerTest and loserTest, and goes on to endGame, which stops the board and
 * leads to the end dialogs. An end that cannot run yet is remembered and picked up by a polling
 * timer. construct has to run before init, which uses the board, and destroy takes everything down
 * once.
 */
#include "games/bubble/BubbleMain.h"
#include "games/bubble/BubbleBackground.h"
#include "games/bubble/SelectionCells.h"
#include "games/bubble/SessionBoardLink.h"
#include "ui/panels/FloatingWordsLayer.h"
#include "ui/panels/MegaHarvesterPanel.h"

#include "Display.h"
#include "data/Game.h"
#include "data/ShopListItems.h"
#include "data/User.h"
#include "data/UserBoosters.h"
#include "data/Userlevels.h"
#include "games/bubble/BubbleAnimator.h"
#include "games/bubble/BubbleEvent.h"
#include "games/bubble/BubbleField.h"
#include "games/bubble/Config.h"
#include "games/bubble/EndGameDialogManager.h"
#include "games/bubble/SessionLinks.h"
#include "games/bubble/animations/mushroom/MushroomInfectionAnimation.h"
#include "games/bubble/balls/BallImage.h"
#include "games/bubble/balls/BallModel.h"
#include "games/bubble/balls/BaseBall.h"
#include "games/bubble/balls/ExtraValueCounter.h"
#include "games/bubble/cells/BubbleCell.h"
#include "games/bubble/cells/BubbleCellBackground.h"
#include "games/bubble/mechanics/megaHarvest/MegaHarvest.h"
#include "platform/core/Bind.h"
#include "platform/core/Event.h"
#include "platform/core/EventDispatcher.h"
#include "platform/core/Timer.h"
#include "ui/ToolkitHooks.h"
#include "ui/dialogs/Dialog.h"
#include "ui/dialogs/level/LevelCompletedPopup.h"
#include "ui/dialogs/level/QuitLevelDialog.h"
#include "ui/dialogs/level/StartLevelOnTime.h"
#include "ui/event/GuiEvent.h"
#include "ui/panels/CookCollectsVegetables.h"
#include "ui/panels/CounterPanel.h"
#include "ui/panels/GamePanel.h"
#include "ui/panels/LevelLoadingPanel.h"
#include "utils/JsonRead.h"
#include "utils/Log.h"
#include "utils/MSound.h"
#include "utils/SoundManager.h"
#include "utils/TimeoutUtil.h"

#include <nlohmann/json.hpp>

#include "games/bubble/BubbleFieldMask.h"
#include "platform/display/Image.h"
#include "platform/display/Juggler.h"
#include "platform/display/TextField.h"
#include "platform/display/Transitions.h"
#include <algorithm>
#include <cmath>
#include <optional>

namespace hd {

namespace {

// The period of the rest watch, about 33.3 ms, so a put-off end is looked at some 30 times a
// second.
constexpr double REST_WATCH_MS = 1000.0 / 30;

// Keeps a strong reference to the newest session. destroy does not clear it, so getInstance can
// return a session that is already destroyed and has no board; callers that act on the board have
// to test for that.
pf::Ref<BubbleMain>& last()
{
    static pf::Ref<BubbleMain> session;
    return session;
}

// Brings the accepted forms of a level to one shared object: a shared pointer is passed on as it
// is, a plain object is copied, and a number is looked up. Anything else gives null.
std::shared_ptr<Game::Json> levelObjectOf(const std::any& level)
{
    if (const auto* object = std::any_cast<std::shared_ptr<Game::Json>>(&level)) {
        return *object;
    }
    if (const auto* object = std::any_cast<Game::Json>(&level)) {
        return std::make_shared<Game::Json>(*object);
    }
    if (const auto* number = std::any_cast<int>(&level)) {
        // The bound itself still belongs to the normal levels; the hardcore lookup starts with the
        // number after it.
        auto found = *number > Game::HARDCORE_FROM ? Game::getHardcoreLevelById(*number) : Game::getLevelById(*number);
        if (found) {
            return found;
        }
        // A number that neither lookup knows gives an object with nothing but its id, so 7 becomes
        // {"id": 7} instead of null.
        auto blank = std::make_shared<Game::Json>(Game::Json::object());
        (*blank)["id"] = *number;
        return blank;
    }
    return nullptr;
}

// Takes a ready map or a JSON object whose keys are ids written as text. From {"12": true, "x":
// true} just 12 is kept, because atoi turns "x" into 0 and id 0 is skipped. Other input gives an
// empty map.
std::map<int, bool> amuletsOf(const std::any& amulets)
{
    if (const auto* map = std::any_cast<std::map<int, bool>>(&amulets)) {
        return *map;
    }
    std::map<int, bool> result;
    if (const auto* object = std::any_cast<Game::Json>(&amulets); object && object->is_object()) {
        for (const auto& [key, value] : object->items()) {
            if (const int id = std::atoi(key.c_str()); id != 0) {
                result[id] = JsonRead::truthy(value);
            }
        }
    }
    return result;
}

/// The moves or seconds of ADD_MOVES or ADD_TIME and the cherry bombs' extra turns. A continue sends a plain number,
/// which gives the amount and leaves the turns to the caller; an offer pack sends an object that names both, the
/// amount under `amountKey` ("Moves" or "Time") and the turns under "CherryBombs", a missing member counting 0.
/// Anything else gives nothing.
struct Extension {
    int amount = 0;
    // Empty and 0 are different answers: value_or replaces an empty value with the caller's
    // default but leaves a 0 alone.
    std::optional<int> cherryBombs;
};

// any_cast matches the exact stored type, so int and double are tried one after the other. A
// double is cut toward zero: 5.9 gives 5.
Extension extensionOf(const std::any& data, std::string_view amountKey)
{
    if (const auto* number = std::any_cast<int>(&data)) {
        return {*number, std::nullopt};
    }
    if (const auto* number = std::any_cast<double>(&data)) {
        return {static_cast<int>(*number), std::nullopt};
    }
    if (const auto* object = std::any_cast<Json>(&data); object && object->is_object()) {
        return {JsonRead::intAt(*object, amountKey), JsonRead::intAt(*object, "CherryBombs")};
    }
    // The turns are a set 0 here, not empty; otherwise onAddTime would hand out its default turns
    // for a payload it could not read.
    return {0, 0};
}

const char* truth(bool value)
{
    return value ? "true" : "false";
}

} // namespace

// Prepares the level data and resets the state that levels share. The board, the children and the
// listeners follow in construct.
BubbleMain::BubbleMain(std::any level, std::any amulets)
{
    setName("BubbleMain");
    _dispatcher = pf::make<pf::EventDispatcher>();
    BubbleAnimator::clear();
    _gdata = std::make_shared<Game>(Game::Params{levelObjectOf(level), amuletsOf(amulets)});
    _gdata->timesPlayed = 1;
    if (_gdata->level != 0) {
        Userlevels::saveLevelStats(_gdata->level, Json{{"timesPlayed", 1}});
    }
    mushroomsInfected = false;
    gameWithMushrooms = false;
    // A level never starts in the bonus of the one before, whatever of that one's banner came late.
    megaHarvester = false;
    // Recording the level as played is a side matter: a failure is logged and swallowed, so it
    // cannot keep the level from opening.
    try {
        User::player().addLevelToPlayed(_gdata->level);
    } catch (const std::exception& error) {
        Log::w("addLevelToPlayed", error.what());
    }
    // This count is static and would otherwise carry over from the level before.
    CounterPanel::ingredientsCreated = 0;
    EndGameDialogManager::levelStarted();
}

void BubbleMain::construct()
{
    pf::Sprite::construct();
    // One session at a time: a level started again over its own screen takes the last one down first.
    if (last() && last().get() != this) {
        // This has to happen before the new board is made: destroy runs static clean-up for piece
        // views and cell backgrounds, which would otherwise hit the new level's as well.
        last()->destroy();
    }
    last() = self<BubbleMain>();
    _listener = pf::make<pf::Object>();

    _field = pf::make<BubbleField>(_gdata);
    _boardLink = std::make_shared<SessionBoardLink>(*this);
    _field->setSession(_boardLink);
    _field->listenToSession(_dispatcher);
    // The board stays closed while the level is being set up; initHelper is where this class
    // unlocks it.
    _field->lockField();
    _field->dispatcher()->addEventListener(BubbleEvent::FIN_DO_STEP, this, &BubbleMain::onFinDoStep);
    _field->dispatcher()->addEventListener(BubbleEvent::DO_MOVE, this, &BubbleMain::onDoMove);
    _field->dispatcher()->addEventListener(BubbleEvent::NO_MOVES, this, &BubbleMain::onNoMoves);
    // The board lies on the blurred location inside its cell mask, over the cell highlights.
    _bgFieldMask = pf::make<BubbleFieldMask>(_gdata->tileMap, _gdata->level);
    // Children go in from back to front: the mask's picture at index 0, then the cell highlights,
    // the board, and the floating words on top.
    if (BubbleFieldMask::_fieldBG) {
        addChildAt(BubbleFieldMask::_fieldBG, 0);
    }
    fieldBackground = pf::make<BubbleBackground>(_gdata->tileMap);
    fieldBackground->setPosition(FIELD_X, FIELD_Y);
    fieldBackground->setTouchable(false);
    addChild(fieldBackground);
    addChild(_field);
    _field->setPosition(FIELD_X, FIELD_Y);
    floatingWords = pf::make<FloatingWordsLayer>();
    FloatingWordsLayer::instance = floatingWords;
    addChild(floatingWords);

    // Extra moves and seconds come in on the session's own dispatcher, while the three events
    // above come from the board's.
    _dispatcher->addEventListener(BubbleEvent::ADD_MOVES, this, &BubbleMain::onAddMoves);
    _dispatcher->addEventListener(BubbleEvent::ADD_TIME, this, &BubbleMain::onAddTime);
    addEventListener(pf::Event::REMOVED_FROM_STAGE, this, &BubbleMain::onRemovedFromStage);
    // The blurred location lies on the display root, just under the session.
    addEventListener(pf::Event::ADDED_TO_STAGE, this, [](BubbleMain& session) {
        // A session under construction has no parent yet, so the mask is attached on arrival on
        // the stage. The test of the mask's own parent keeps a second arrival from inserting it
        // again.
        if (session._bgFieldMask && session.parent() && !session._bgFieldMask->parent()) {
            session.parent()->addChildAt(session._bgFieldMask, session.parent()->getChildIndex(&session));
        }
    });
    BoardServices::install(this);

    GamePanel::stopGame = false;
    // Zero means that no seconds were bought yet, which makes addExtraTime cap the clock at the
    // level's time limit.
    _extraTime = 0;
    Log::add("BubbleMain  constructor complete");
}

// Covers a session that goes away without destroy. The comparison leaves the services alone when a
// newer session has installed itself.
BubbleMain::~BubbleMain()
{
    if (BoardServices::current() == this) {
        BoardServices::install(nullptr);
    }
}

// The screen switcher scales the session by the cell mask's picture, once the session has one.
double BubbleMain::fieldBackdropWidth() const
{
    return BubbleFieldMask::_fieldBG ? BubbleFieldMask::_fieldBG->width() : FIELD_BACKDROP;
}

double BubbleMain::fieldBackdropHeight() const
{
    return BubbleFieldMask::_fieldBG ? BubbleFieldMask::_fieldBG->height() : FIELD_BACKDROP;
}

// May be null before the first session, and may be a destroyed one afterwards, since the reference
// is dropped by a successor or by resetForTests.
BubbleMain* BubbleMain::getInstance()
{
    return last().get();
}

// The session is destroyed while last() still holds it, and then the statics that destroy leaves
// untouched are cleared.
void BubbleMain::resetForTests()
{
    if (last()) {
        last()->destroy();
    }
    last().reset();
    megaHarvester = false;
    friendMaxScoreOnCurrentLevel.reset();
    friendBeforeTheTopCurrentLevel.reset();
    GamePanel::stopGame = false;
    CounterPanel::resetForTests();
    EndGameDialogManager::resetForTests();
}

// Null is possible until init has found or made a counter, so the callers here test the result and
// fall back to a neutral answer.
CounterPanel* BubbleMain::counter() const
{
    return CounterPanel::instance();
}

int BubbleMain::level() const
{
    return _gdata ? _gdata->level : 0;
}

bool BubbleMain::isTimeLevel() const
{
    return _gdata && _gdata->isType(Game::ON_TIME);
}

int BubbleMain::emptyRow() const
{
    return _gdata ? _gdata->empty_row : 0;
}

int BubbleMain::emptyCol() const
{
    return _gdata ? _gdata->empty_col : 0;
}

// --- Start -----------------------------------------------------------------------------------------------------

void BubbleMain::applyAmulets()
{
    // Raises the level's limits in place, so it must run once, and before init hands them to the
    // clock or to the move display. A second run would add the bonuses again.
    if (_gdata->isType(Game::ON_TIME)) {
        if (UserBoosters::hasAmulet(std::to_string(ShopListItems::AMULET_OF_TIME))) {
            // Adding 0.5 before floor rounds to the nearest second: a product of 63.6 becomes 64
            // and 63.4 becomes 63.
            _gdata->timeLimit = static_cast<int>(std::floor(double(_gdata->timeLimit) * TIME_106 + 0.5));
        }
        // The flat seconds come after the scaling, so they are not multiplied themselves.
        if (UserBoosters::hasAmulet(std::to_string(ShopListItems::VIP_SUBSCRIPTION))) {
            _gdata->timeLimit += SECONDS_110;
        }
        return;
    }
    // The move bonuses add up: a player with two of these amulets gets both amounts.
    if (UserBoosters::hasAmulet(std::to_string(ShopListItems::AMULET_OF_MOVEMENT))) {
        _gdata->maxMoves += MOVES_108;
    }
    if (UserBoosters::hasAmulet(std::to_string(ShopListItems::AMULET_OF_SAINT_PUMPKIN))) {
        _gdata->maxMoves += MOVES_109;
    }
    if (UserBoosters::hasAmulet(std::to_string(ShopListItems::VIP_SUBSCRIPTION))) {
        _gdata->maxMoves += MOVES_110;
    }
}

// Timed levels count their moves too; puzzle and clear levels are the two exceptions, and onDoMove
// leaves their count alone.
bool BubbleMain::countsMoves() const
{
    return !_gdata->isType(Game::ON_PUZZLE) && !_gdata->isType(Game::ON_CLEAR);
}

void BubbleMain::init()
{
    // A repeated call has to do nothing, or the amulets would raise the limits again and the level
    // would be set up twice.
    if (_inited || _destroyed) {
        return;
    }
    _inited = true;
    if (!CounterPanel::instance()) {
        // The in-level panel makes the goal counter with its goal slots; a session without a panel keeps one that
        // shows nothing.
        _ownCounter = pf::make<CounterPanel>();
        _ownCounter->createCounterPanel(_gdata);
    }
    applyAmulets();

    if (_gdata->isType(Game::ON_TIME)) {
        // A tick takes 1 off the time left whatever its length, so the freeze booster changes how
        // long a second of the level lasts in real time, not the number of seconds.
        const double tick = _gdata->hasAmulet(Game::BOOSTER_ID_FREEZE) ? FROZEN_COUNTDOWN_MS : COUNTDOWN_MS;
        // The timer is made here but not started; that is left to startCountdown, which checks
        // first that nothing holds the clock.
        _timerCountdown = pf::make<pf::Timer>(tick);
        _timerCountdown->addEventListener(pf::Event::TIMER, this, &BubbleMain::onTick);
        _gdata->setTimeLeft(_gdata->timeLimit);
        BubbleAnimator::dispatcher().addEventListener(BubbleEvent::ADD_BONUS_TIME, this, &BubbleMain::onAddBonusTime);
    } else if (_gdata->isType(Game::ON_QUEST) || _gdata->isType(Game::ON_BOSS)) {
        Display::dispEvent(GuiEvent::UPDATE_MOVES, _gdata->maxMoves);
    } else if (_gdata->isType(Game::ON_INGRID)) {
        BubbleAnimator::dispatcher().addEventListener(BubbleEvent::INGRIDIENT_FALL_COMPLETE, this,
                                                      &BubbleMain::onIngredientFall);
        Json tally = Json::object();
        for (const auto& [kind, entry] : _gdata->ingredients) {
            // JSON object keys are text, so the ingredient's number is written out as a string.
            tally[std::to_string(kind)] = entry.have;
        }
        Display::dispEvent(GuiEvent::UPDATE_MOVES, Json{{"moves", _gdata->maxMoves}, {"ingridients", tally}});
    }

    linkMegaHarvest();
    _gdata->initSandWorm();
    _gdata->initSnowballMachine();
    _field->lockField();

    // A missing hook counts as no tutorial, so the amulet's upgrade is then done at once.
    const bool noTutorial = !SessionLinks::absenceHelper || SessionLinks::absenceHelper();
    if (noTutorial) {
        if (UserBoosters::hasAmulet(std::to_string(ShopListItems::AMULET_OF_DESTRUCTION))) {
            _field->upgradeRandomVegetableToSuper();
        }
    } else {
        // With a tutorial due, the upgrade waits so that the tutorial plays on the board as it was
        // dealt. onTutorialComplete notes the amulet and onFinDoStep applies it after the next
        // finished step.
        Display::GLOBAL_DISPATCHER().addEventListener(GuiEvent::TUTORIAL_COMPLETE, this,
                                                      &BubbleMain::onTutorialComplete);
    }
    BubbleAnimator::dispatcher().addEventListener(BubbleEvent::SWAMP_DESTROYED, this, &BubbleMain::onSwampDestroyed);

    SelectionCells::init();
    _field->addExtraValueHerbalField();
    _field->lockField();

    // The start message needs a stage. If init runs before the session is shown, onAddedToStage
    // sends it later.
    if (stage()) {
        showGameTypeMessage();
    } else {
        addEventListener(pf::Event::ADDED_TO_STAGE, this, &BubbleMain::onAddedToStage);
    }
}

// Fills the table of callbacks through which the harvest bonus reaches the level. The table can
// outlive this session, so no callback captures this; the current session is looked up at the time
// of the call.
void BubbleMain::linkMegaHarvest()
{
    // The bonus reaches the level through the session made last; a link of a gone level does nothing.
    MegaHarvest::Links& links = MegaHarvest::links();
    // Gives null for a session that is destroyed or has no board, which turns the callbacks built
    // on it into no-ops or empty answers.
    const auto live = [] {
        BubbleMain* session = getInstance();
        return session && !session->_destroyed && session->_field ? session : nullptr;
    };
    links.level = [] { return getInstance() ? getInstance()->level() : 0; };
    links.abTest = [] { return User::player().ab_test; };
    links.isTimeLevel = [] { return getInstance() && getInstance()->isTimeLevel(); };
    // The reading callbacks do without live: they need just the level data, which a destroyed
    // session still holds, and they answer 0 when there is no session.
    links.movesLeft = [] { return getInstance() ? getInstance()->gdata()->movesLeft() : 0; };
    links.timeLeft = [] { return getInstance() ? double(getInstance()->gdata()->timeLeft()) : 0.0; };
    links.convertMoveToScore = [live] {
        if (BubbleMain* session = live()) {
            session->convertMoveToScore();
        }
    };
    links.convertTimeToScore = [live] {
        if (BubbleMain* session = live()) {
            session->convertTimeToScore();
        }
    };
    links.stopCountdown = [live] {
        if (BubbleMain* session = live()) {
            session->stopCountdown();
        }
    };
    links.showBanner = [] {
        // The banner's hiding starts the bonus, with hero mode on.
        MegaHarvesterPanel::startHeroMode = [] {
            BubbleMain* session = getInstance();
            // The level may have ended or been left while the banner was up, so its state is
            // tested again when the banner hides. The flag is set before act, so the bonus finds
            // hero mode on.
            if (session && !session->_destroyed && session->_field && !session->_field->isGameFinished()) {
                megaHarvester = true;
                MegaHarvest::getInstance().act();
            }
        };
        MegaHarvesterPanel::getInstance()->show();
    };
    links.endGame = [live](int code) {
        if (BubbleMain* session = live()) {
            session->endGame(code);
        }
    };
    links.lockField = [live] {
        if (BubbleMain* session = live()) {
            session->_field->lockField();
        }
    };
    links.fieldCells = [live] {
        BubbleMain* session = live();
        return session ? session->_field->getFieldCells() : CellList();
    };
    links.explodeBombsOnField = [live](int count) {
        BubbleMain* session = live();
        return session && session->_field->explodeBombsOnField(count);
    };
    links.extraValueCells = [live] {
        CellList cells;
        if (BubbleMain* session = live()) {
            for (IBubbleCell* cell : session->_field->getFieldCells()) {
                // Empty cells come out first because the piece is dereferenced in the last test;
                // cells immune to the bonus are left out whatever piece they hold.
                if (cell->ball() && !cell->isImmuneToExtraBonus() &&
                    session->_field->checkElementForExtraValue(*cell->ball())) {
                    cells.push_back(cell);
                }
            }
        }
        return cells;
    };
}

void BubbleMain::onAddedToStage()
{
    // The listener takes itself off, so a later return to the stage does not send the start
    // message again.
    removeEventListener(pf::Event::ADDED_TO_STAGE, this, &BubbleMain::onAddedToStage);
    if (!_messageShown) {
        showGameTypeMessage();
    }
}

void BubbleMain::showGameTypeMessage()
{
    _messageShown = true;
    Display::dispEvent(GuiEvent::UI_SHOW_BTN_CLOSE);
    // With a tutorial already up, the clock is started from here. Without one, initHelper shows
    // the start dialog of a timed level instead.
    if (isTimeLevel() && ToolkitHooks::tutorialOnScreen && ToolkitHooks::tutorialOnScreen()) {
        startCountdown();
    }
    Display::dispEvent(GuiEvent::UI_UPDATE_DIALOG);
    if (LevelLoadingPanel::onScreen) {
        LevelLoadingPanel::getInstance().hideFade();
    }
}

void BubbleMain::onTutorialComplete()
{
    Display::GLOBAL_DISPATCHER().removeEventListener(GuiEvent::TUTORIAL_COMPLETE, this,
                                                     &BubbleMain::onTutorialComplete);
    // The upgrade is only noted here and done in onFinDoStep, when the board reports a finished
    // step.
    if (UserBoosters::hasAmulet(std::to_string(ShopListItems::AMULET_OF_DESTRUCTION))) {
        _superAmuletWaits = true;
    }
}

void BubbleMain::initHelper()
{
    if (_destroyed || !_field) {
        return;
    }
    // The board is opened before the helper is considered, so play can begin even when no helper
    // may be shown.
    _field->unlockField();
    if (!canShowHelperNow) {
        return;
    }
    _helperDone = true;
    User& player = User::player();
    const bool always = SessionLinks::seeHelper && SessionLinks::seeHelper();
    // Unless the seeHelper hook forces it, the learning game is offered just on the player's
    // current level, and while that level does not count as played.
    if (SessionLinks::learnGame && (always || (level() == player.level() && !player.isLevelPlayed(level())))) {
        SessionLinks::learnGame(*_field, *_gdata);
    }
    // This is asked after learnGame, which may have just put a tutorial on the screen; the timed
    // level's start dialog must not open over it.
    const bool tutorialUp = ToolkitHooks::tutorialOnScreen && ToolkitHooks::tutorialOnScreen();
    if (!tutorialUp && isTimeLevel()) {
        StartLevelOnTime::getInstance()->showDialog();
    }
}

// --- Moves and the board's steps ---------------------------------------------------------------------------------

void BubbleMain::onDoMove()
{
    if (!countsMoves()) {
        return;
    }
    ++_gdata->moves;
    Display::dispEvent(GuiEvent::UPDATE_MOVES);
}

void BubbleMain::onNoMoves()
{
    endGame(END_GAME_NO_MOVES);
}

void BubbleMain::onFinDoStep()
{
    // The flag is shared by all boards, so it is cleared at the end of a step even if there is
    // nothing else to do.
    BubbleField::somethingGoingOnFlag = false;
    if (_superAmuletWaits && _field) {
        // Cleared before the upgrade, so that one amulet gives one super vegetable however many
        // steps follow.
        _superAmuletWaits = false;
        _field->upgradeRandomVegetableToSuper();
    }
}

void BubbleMain::onSwampDestroyed()
{
    if (_field) {
        _field->setSwampExpansionAllowed(false);
    }
}

void BubbleMain::restartMusic()
{
    SoundManager::playMusic(MSound::getGamePlayTrackName(), true);
}

void BubbleMain::onAddMoves(pf::Event& event)
{
    // This has to be read first. Further down the moves are already added and addTimeToCherryBombs
    // has cleared isCherryBoomTime, so the reason for looking over the board again would be lost.
    const bool reexamine = _gdata->movesLeft() <= 0 || isCherryBoomTime;
    const Extension extension = extensionOf(event.data(), "Moves");
    const int moves = extension.amount;
    // A plain 5 gives 5 moves and 5 turns for the cherry bombs. An offer with "Moves" 5 and no
    // "CherryBombs" gives 5 moves and 0 turns.
    const int cherries = extension.cherryBombs.value_or(moves);
    // Bought moves are taken off the count of moves made, and maxMoves stays as it was: after 20
    // moves, buying 5 brings the count to 15. The count may fall below zero.
    _gdata->moves -= moves;
    Display::dispEvent(GuiEvent::UPDATE_MOVES);
    if (_field) {
        _field->addTimeToCherryBombs(cherries);
    }
    restartMusic();
    if (reexamine && _field) {
        // The board is unlocked if it has a possible move; if not, this leads to the end test with
        // END_GAME_NO_POSSIBLES.
        _field->checkForPossibleMoves();
    }
}

void BubbleMain::onAddTime(pf::Event& event)
{
    const Extension extension = extensionOf(event.data(), "Time");
    const int seconds = extension.amount;
    // Seconds cannot be used as a number of turns, so a plain number of seconds brings the fixed
    // default for the cherry bombs.
    const int cherries = extension.cherryBombs.value_or(CHERRY_EXTENSION_FOR_TIME);
    // Holds the latest purchase, not a sum. From now on it is the cap for bonus seconds in
    // addExtraTime.
    _extraTime = seconds;
    _gdata->setTimeLeft(_gdata->timeLeft() + seconds);
    restartMusic();
    if (_field) {
        _field->addTimeToCherryBombs(cherries);
        _field->checkForPossibleMoves();
    }
    // Comes last, because startCountdown refuses while the time left is not above 0 or the board
    // still counts as finished.
    startCountdown();
}

// --- The clock ---------------------------------------------------------------------------------------------------

void BubbleMain::onTick()
{
    _gdata->setTimeLeft(_gdata->timeLeft() - 1);
    // The level ends one tick after the clock shows 0: the time left goes from 1 to 0, and the
    // next tick brings it to -1, which ends up here.
    if (_gdata->timeLeft() <= -1) {
        _timerCountdown->stop();
        finishGameOnTime();
        // Puts the clock back to 0 after the end test. hasTime is false for -1 as well as for 0,
        // so the test above does not depend on this.
        _gdata->setTimeLeft(0);
    }
}

void BubbleMain::finishGameOnTime()
{
    if (!_field) {
        return;
    }
    // The end test waits for the board to rest: a time-out in the middle of a swap, its swing back, a cascade, the
    // after-move chain or a reshuffle is remembered and tested once the board is open to moves again.
    if (_field->isEnableMove() && _field->isAtRest()) {
        checkEndGame();
        return;
    }
    // Set before the call below, because watchForRest does nothing unless an end is waiting.
    _timeoutMissed = true;
    watchForRest();
}

bool BubbleMain::countdownRunning() const
{
    return _timerCountdown && _timerCountdown->running();
}

void BubbleMain::startCountdown()
{
    // Callers may ask for the clock at any moment; the conditions are gathered here. A start or
    // quit dialog on the screen holds it back, and so do a pause, an empty clock and a finished
    // board.
    if (StartLevelOnTime::onScreenLvOnTime || QuitLevelDialog::onScreenNow) {
        return;
    }
    // An ended level keeps its clock still; bought seconds reopen the board before they start it again.
    const bool ended = !_field || _field->isGameFinished();
    if (_timerCountdown && _gdata->timeLeft() > 0 && !_paused && !_destroyed && !ended) {
        if (!_timerCountdown->running()) {
            _timerCountdown->start();
        }
    }
}

void BubbleMain::stopCountdown()
{
    if (_timerCountdown) {
        _timerCountdown->stop();
    }
}

void BubbleMain::pauseTimeForHelper(bool pause)
{
    if (!isTimeLevel()) {
        return;
    }
    if (pause) {
        stopCountdown();
    } else {
        startCountdown();
    }
}

// --- Pause -------------------------------------------------------------------------------------------------------

void BubbleMain::pause(bool paused)
{
    const bool tutorialUp = (ToolkitHooks::tutorialOnScreen && ToolkitHooks::tutorialOnScreen()) ||
                            (SessionLinks::sessionHelperOnScreen && SessionLinks::sessionHelperOnScreen());
    // A tutorial blocks pausing and resuming alike. A repeated state is ignored, so the quit
    // dialog is not shown twice for one pause.
    if (tutorialUp || paused == _paused) {
        return;
    }
    if (paused) {
        // Until the board is open and the tutorial has had its chance to start, a pause would hold a board that no
        // one could resume.
        if (!_helperDone || GamePanel::stopGame || !Dialog::queue().empty() || MegaHarvest::isActive()) {
            return;
        }
    }
    // Stored before the clock is touched, because startCountdown refuses while _paused is true.
    _paused = paused;
    if (isTimeLevel()) {
        if (paused) {
            Log::add("stopCountdown:: from pause::");
            stopCountdown();
        } else {
            Log::add("startCountdown:: from pause::");
            startCountdown();
        }
    }
    if (paused) {
        QuitLevelDialog::getInstance()->show();
    } else {
        // An end may have been put off during the pause; this makes sure that a watch is running
        // to deliver it.
        watchForRest();
    }
}

void BubbleMain::leaveChosen()
{
    // Drops the ends that are waiting. With the flag set, checkEndGame and endGame store no new
    // ones while a dialog holds them, and the rest watch stops itself, so no end dialog follows a
    // decision to leave.
    _leaveChosen = true;
    _putOffEnd.reset();
    _putOffCherryEnd = false;
    _timeoutMissed = false;
}

// --- Bonus seconds and the conversion of what is left ------------------------------------------------------------

bool BubbleMain::isAvailableForExtraTime() const
{
    if (!isTimeLevel() || !_field || _field->isGameFinished()) {
        return false;
    }
    // Bonus seconds are on offer until the first score target is reached. Without targets the
    // bound is 0, so a score of 0 or more already rules them out.
    const int first = _gdata->scoreTargets ? (*_gdata->scoreTargets)[0] : 0;
    return _gdata->score() < first;
}

void BubbleMain::addExtraTime(int seconds)
{
    if (!_field || _field->isGameFinished()) {
        return;
    }
    // The cap is the last bought amount, or the level's limit if nothing was bought. With a limit
    // of 60 and 55 seconds left, 10 more give min(65, 60) = 60.
    const int cap = _extraTime > 0 ? _extraTime : _gdata->timeLimit;
    // Bonus seconds never take time away: a clock above the cap after bought seconds stays where it is.
    const int raised = std::min(_gdata->timeLeft() + seconds, cap);
    // With a cap of 30 and 40 seconds on the clock, 5 more give min(45, 30) = 30, and max(40, 30)
    // keeps the 40.
    _gdata->setTimeLeft(std::max(_gdata->timeLeft(), raised));
    startCountdown();
}

void BubbleMain::onAddBonusTime(pf::Event& event)
{
    // No piece of the board is given bonus seconds today; the flight is kept for levels that will.
    const auto* piece = std::any_cast<BallRef>(&event.data());
    // The cast gives null for a payload of another type, so the order of the tests matters:
    // payload, then piece, then its seconds.
    if (!piece || !*piece || (*piece)->bonusTime <= 0) {
        return;
    }
    // The seconds are read and then cleared on the piece at once, so a second event for the same
    // piece adds nothing while the first text is still flying.
    const int seconds = (*piece)->bonusTime;
    (*piece)->bonusTime = 0;
    const pf::Ref<FloatingWordsLayer>& layer = FloatingWordsLayer::instance;
    pf::Ref<BaseBall> view = BaseBall::existing(**piece);
    // Without a layer, or with a piece that is not on the screen, there is nothing to fly from, so
    // the seconds count immediately.
    if (!layer || !view || view->stage() == nullptr) {
        addExtraTime(seconds);
        return;
    }
    // The piece's "+N" flies to the clock and fades; the seconds count when it arrives.
    auto text = pf::make<pf::TextField>(BONUS_TEXT_WIDTH, BONUS_TEXT_HEIGHT, "+" + std::to_string(seconds), "Comfortaa",
                                        BONUS_TEXT_SIZE, BONUS_TEXT_COLOR, true);
    text->setHAlign(pf::HAlign::Center);
    text->setVAlign(pf::VAlign::Center);
    // The pivot is moved to the middle of the text, so the start and end points of the flight
    // refer to its centre.
    text->setPivotX(BONUS_TEXT_WIDTH / 2);
    text->setPivotY(BONUS_TEXT_HEIGHT / 2);
    const pf::Point from =
        layer->globalToLocal(view->localToGlobal({IBubbleCell::CELL_SIZE / 2.0, IBubbleCell::CELL_SIZE / 2.0}));
    text->setPosition(from.x, from.y);
    FloatingWordsLayer::addMiscItem(text);
    pf::WeakRef<pf::TextField> flying = text;
    // The seconds are added on arrival. If the session was destroyed during the flight they are
    // lost, since addExtraTime returns when there is no board.
    auto arrived = pf::weak(this, [seconds, flying](BubbleMain& alive) {
        alive.addExtraTime(seconds);
        if (pf::Ref<pf::TextField> done = flying.lock()) {
            done->removeFromParent(true);
        }
    });
    // One tween moves the text to the clock and fades it to alpha 0, so it is invisible by the
    // time the callback removes it.
    pf::Juggler::main().tween(text, Config::FLY_BONUS_TIME_TO_CLOCK,
                              {{"x", BONUS_CLOCK_POINT.x}, {"y", BONUS_CLOCK_POINT.y}, {"alpha", 0.0}},
                              pf::Transitions::EASE_OUT, 0, arrived);
}

// Pays for one remaining move. It serves both the harvest bonus, through its links, and the timer
// that endGame starts after a boss win.
void BubbleMain::convertMoveToScore()
{
    if (CounterPanel* goals = counter()) {
        goals->addingScore(5);
    }
    SoundManager::playSound(MSound::GET_STAR_BOSS_LEVEL);
    // The paid move counts as made, so the remainder shrinks with the call and the same move is
    // not paid twice.
    ++_gdata->moves;
    Display::dispEvent(GuiEvent::UPDATE_MOVES);
}

void BubbleMain::convertTimeToScore()
{
    if (CounterPanel* goals = counter()) {
        goals->addingScore(5);
    }
    SoundManager::playSound(MSound::GET_STAR_BOSS_LEVEL);
    // A remainder of SECONDS_FOR_BOMB or less is used up whole for the same score, so the clock
    // ends at 0 and not below.
    _gdata->setTimeLeft(_gdata->timeLeft() > SECONDS_FOR_BOMB ? _gdata->timeLeft() - SECONDS_FOR_BOMB : 0);
}

// --- The end test ------------------------------------------------------------------------------------------------

void BubbleMain::cancelRetry()
{
    // Keeps at most one delayed end test alive; checkEndGame calls this first, so a newer test
    // replaces the one that was waiting.
    if (_checkEndGameTimeout) {
        _checkEndGameTimeout->stop();
        _checkEndGameTimeout.reset();
    }
}

// An end must not open its dialogs while another dialog is queued or the level is paused; the
// callers put it off instead.
bool BubbleMain::holdsEnds() const
{
    return !Dialog::queue().empty() || _paused;
}

// Decides whether the level ends now, later or not at all. The order matters: flying pieces first,
// then a board that is already finished, then dialogs and pause, and the win and loss tests last.
void BubbleMain::checkEndGame(int code)
{
    cancelRetry();
    if (_destroyed || !_field) {
        return;
    }
    // Pieces on their way to the goal counter may not be counted yet, and a test now could take a
    // win for a loss. The board is locked and the same code is tried again after
    // END_TEST_RETRY_MS.
    if (CounterPanel::countFlyElementsNow() != 0) {
        _field->lockField();
        _checkEndGameTimeout =
            pf::Timer::after(END_TEST_RETRY_MS, pf::weak(this, [code](BubbleMain& self) { self.checkEndGame(code); }));
        return;
    }
    if (_field->isGameFinished()) {
        return;
    }
    // The test that follows also answers a time-out that was waiting, so the flag must not trigger
    // a second one.
    _timeoutMissed = false;
    if (holdsEnds()) {
        // A level that ended under the quit dialog would leave its end dialog in a queue that the back key empties.
        if (!_leaveChosen) {
            // A waiting code other than 0 is kept against later ones; an empty slot or a waiting 0
            // takes the new code.
            _putOffEnd = _putOffEnd && *_putOffEnd != 0 ? *_putOffEnd : code;
            watchForRest();
        }
        return;
    }
    // The test runs now; one put off earlier has nothing left to decide.
    _putOffEnd.reset();
    // END_GAME_WIN is a request to run the tests, not a claim that the level is won. Other codes
    // name an outcome that is already known and skip the tests.
    if (code != END_GAME_WIN) {
        endGame(code);
        return;
    }
    // A loss still lets the move's after-move chain run on the ended board; a win or the bonus takes over.
    if (winnerTest()) {
        return;
    }
    loserTest();
    // The board is tested again because the calls above can lead to dialogs, and destroy resets
    // _field.
    if (!MegaHarvest::isActive() && _field) {
        _field->executeAftermoveMechanics();
    }
}

bool BubbleMain::hasMoves() const
{
    return _gdata->movesLeft() > 0;
}

bool BubbleMain::hasTime() const
{
    return _gdata->timeLeft() > 0;
}

// Returns true when the win has been taken in hand, either as an end or as the start of the
// harvest bonus; checkEndGame then does nothing more. A level type without a branch here gives
// false.
bool BubbleMain::winnerTest()
{
    CounterPanel* goals = counter();
    const bool met = goals && goals->checkTargets();
    const auto moveLike = [this] {
        // With moves left, the win is not declared yet and the harvest bonus starts instead. Level
        // 1 goes to the end directly, even with moves left.
        if (!hasMoves() || _gdata->level == 1) {
            endGame(END_GAME_WIN);
        } else {
            MegaHarvest::getInstance().act();
        }
        return true;
    };
    if (_gdata->isType(Game::ON_QUEST) || _gdata->isType(Game::ON_INGRID)) {
        return met ? moveLike() : false;
    }
    if (_gdata->isType(Game::ON_TIME)) {
        if (met) {
            endGame(END_GAME_WIN);
            return true;
        }
        return false;
    }
    if (_gdata->isType(Game::ON_BOSS)) {
        Display::dispEvent(GuiEvent::UPDATE_MOVES);
        // Using the very last move still wins: 20 made of 20 gives 0 and passes, 21 gives -1 and
        // does not.
        return _gdata->maxMoves - _gdata->moves >= 0 && met ? moveLike() : false;
    }
    return false;
}

void BubbleMain::loserTest()
{
    CounterPanel* goals = counter();
    const bool met = goals && goals->checkTargets();
    // Met goals are never a loss, even with no moves or time left. Without a counter, met is
    // false, so running out does lose.
    if (met) {
        return;
    }
    if ((_gdata->isType(Game::ON_QUEST) || _gdata->isType(Game::ON_BOSS)) && !hasMoves()) {
        endGame(END_GAME_LOSE_MOVE);
    } else if (_gdata->isType(Game::ON_INGRID) && !hasMoves()) {
        endGame(END_GAME_INGRID);
    } else if (_gdata->isType(Game::ON_TIME) && !hasTime()) {
        endGame(END_GAME_LOSE_TIME);
    }
}

void BubbleMain::onIngredientFall(pf::Event& event)
{
    const auto* piece = std::any_cast<BallRef>(&event.data());
    // A payload without a piece adds nothing, but the tally is still sent and the rest of the
    // method still runs.
    if (piece && *piece) {
        _gdata->addIngredient((*piece)->type());
    }
    Json tally = Json::object();
    for (const auto& [kind, entry] : _gdata->ingredients) {
        tally[std::to_string(kind)] = entry.have;
    }
    Display::dispEvent(GuiEvent::UPDATE_MOVES, Json{{"ingridients", tally}});
    if (!_gdata->ingredientComplete() && _field && _field->isIngredientAdditionNeeded()) {
        // Orders one more ingredient from the board and sets its waiting count of moves to 0.
        ++_field->ingridientsToAdd;
        _field->nMoveBeforeNewIngridient = 0;
    } else if (_field) {
        const int first = _gdata->scoreTargets ? (*_gdata->scoreTargets)[0] : 0;
        // This way to a win goes around checkEndGame, so it tests for itself that the board is
        // neither finished nor closed to moves.
        if (_gdata->score() >= first && !_field->isGameFinished() && _field->isEnableMove()) {
            endGame(END_GAME_WIN);
        }
    }
    SoundManager::playSound(MSound::INGREDIENT);
}

// --- The end step ------------------------------------------------------------------------------------------------

void BubbleMain::endGame(int code, bool guard)
{
    // With guard true this is the first call for an end. The closing call after the cook's run
    // passes false, which lets it through on a finished board and skips the bombs and the banner.
    if (_destroyed || !_field) {
        return;
    }
    if (code == END_GAME_CHERRY_BOOM && holdsEnds() && !_field->isGameFinished()) {
        if (!_leaveChosen) {
            // The explosion's end has a slot of its own, apart from _putOffEnd, because it goes
            // back to endGame directly and not through the end test.
            _putOffCherryEnd = true;
            watchForRest();
        }
        return;
    }
    // A board with no move left while the goals are met is a win; so it is before the standing specials are
    // fired, and the closing call after the cook's run then finds nothing left to fire.
    CounterPanel* goals = counter();
    if (code == END_GAME_NO_POSSIBLES && goals && goals->checkTargets()) {
        code = END_GAME_WIN;
    }
    // Only the first call fires: the closing call comes on a stopped board, whose chain would end in no check.
    if (code == END_GAME_WIN && guard && _field->explodeBombsOnField()) {
        // The specials fire two frames later and need a running board, so nothing is stopped yet.
        return;
    }
    // A level ends once: a further guarded call on a finished board changes neither the stored
    // code nor the dialogs.
    if (_field->isGameFinished() && guard) {
        return;
    }
    _typeEndGame = code;
    _field->stopGame();
    GamePanel::stopGame = true;
    stopCountdown();

    // The first call of a win on any level but a boss level shows the banner. Its hiding starts
    // the cook's run, and the end of that run calls endGame again with guard false, which goes on
    // to startEndChain.
    if (code == END_GAME_WIN && guard && !_gdata->isType(Game::ON_BOSS)) {
        SoundManager::playMusic(MSound::MUSIC_WIN, false);
        pf::Ref<LevelCompletedPopup> banner = LevelCompletedPopup::getInstance();
        banner->onHideComplete = [] {
            // At the end of the cook's run the win goes on to the end-of-level chain.
            CookCollectsVegetables::onRunEnd = [] {
                // The session is looked up when the run ends, since it may have been replaced by
                // then.
                if (BubbleMain* session = getInstance()) {
                    session->endGame(END_GAME_WIN, false);
                }
            };
            CookCollectsVegetables::getInstance().show();
        };
        banner->showNormal();
        return;
    }
    if (code == END_GAME_WIN && _gdata->isType(Game::ON_BOSS) && _gdata->maxMoves - _gdata->moves > 0) {
        // The number is fixed now, because convertMoveToScore raises the moves made at each tick.
        // With 30 allowed and 24 made, the timer ticks 6 times and then starts the end chain.
        const int left = _gdata->maxMoves - _gdata->moves;
        pf::Timer::after(
            BOSS_CONVERSION_DELAY_MS, pf::keep(this, [left](BubbleMain& self) {
                self._timerForBoss = pf::make<pf::Timer>(BOSS_CONVERSION_TICK_MS, left);
                self._timerForBoss->addEventListener(pf::Event::TIMER, &self, &BubbleMain::convertMoveToScore);
                self._timerForBoss->addEventListener(pf::Event::TIMER_COMPLETE, &self,
                                                     [](BubbleMain& me) { me.startEndChain(END_GAME_WIN); });
                self._timerForBoss->start();
            }));
        return;
    }
    startEndChain(code);
}

void BubbleMain::startEndChain(int code)
{
    // The open code for a cleared board is settled by the score: with a first target of 1000, 999
    // gives END_GAME_CLEAR_NO_SCORE and 1000 gives a win.
    if (code == END_GAME_UNKNOWN_CLEAR) {
        const int first = _gdata->scoreTargets ? (*_gdata->scoreTargets)[0] : 0;
        code = _gdata->score() < first ? END_GAME_CLEAR_NO_SCORE : END_GAME_WIN;
    }
    EndGameDialogManager::setEndGameData(_gdata, code, isCherryBoomTime);
    EndGameDialogManager::endGameDialogsMobile(_gdata);
}

// --- What waits for play to resume -------------------------------------------------------------------------------

void BubbleMain::watchForRest()
{
    // A running watch is reused, so several put-off ends share one timer.
    if (!hasPutOffEnd() || (_restWatch && _restWatch->running())) {
        return;
    }
    _restWatch = pf::Timer::every(REST_WATCH_MS, pf::weak(this, &BubbleMain::onRestWatch));
}

// Delivers at most one waiting end per tick, in a fixed order: the put-off test, the cherry bomb's
// end, the missed time-out.
void BubbleMain::onRestWatch()
{
    if (_destroyed || !_field || !hasPutOffEnd() || _leaveChosen) {
        // With nothing left to wait for, the watch stops itself; watchForRest makes a new one when
        // needed.
        if (_restWatch) {
            _restWatch->stop();
            _restWatch.reset();
        }
        return;
    }
    // The watch keeps running here, so the end comes through once the dialogs are gone and the
    // pause is over.
    if (holdsEnds()) {
        return;
    }
    if (_putOffEnd) {
        const int code = *_putOffEnd;
        // Cleared before the call, because checkEndGame may put the same end off again; clearing
        // it afterwards would lose it.
        _putOffEnd.reset();
        checkEndGame(code);
        return;
    }
    if (_putOffCherryEnd) {
        _putOffCherryEnd = false;
        endGame(END_GAME_CHERRY_BOOM);
        return;
    }
    // The time-out has a further condition that the other two lack: the board must be open to
    // moves and at rest, as in finishGameOnTime.
    if (_timeoutMissed && _field->isEnableMove() && _field->isAtRest()) {
        _timeoutMissed = false;
        checkEndGame();
    }
}

// --- Leaving -----------------------------------------------------------------------------------------------------

void BubbleMain::surrender()
{
    // Waiting ends are dropped first, so that none of them opens its dialogs over the surrender.
    leaveChosen();
    EndGameDialogManager::setEndGameData(_gdata, END_GAME_SURRENDER, isCherryBoomTime);
    EndGameDialogManager::surrender();
}

void BubbleMain::redrawBubbleFieldMask()
{
    if (_bgFieldMask) {
        _bgFieldMask->redrawBubbleFieldMask();
    }
}

void BubbleMain::onRemovedFromStage()
{
    // Leaving the stage ends the session for good; it cannot be shown again afterwards.
    destroy();
}

void BubbleMain::destroy()
{
    if (_destroyed) {
        return;
    }
    // Set before anything is taken down, so that calls that come back during the clean-up, and a
    // second destroy, return early.
    _destroyed = true;
    Log::add("BUBLEMAIN DELETE");
    canShowHelperNow = true;
    cancelRetry();
    if (_restWatch) {
        _restWatch->stop();
        _restWatch.reset();
    }
    if (_timerCountdown) {
        Log::add("_timerCountdown.stop()");
        _timerCountdown->stop();
        _timerCountdown->removeListenersOf(this);
    }
    BubbleCellBackground::destructor();
    BaseBall::destructor();
    ExtraValueCounter::destructor();
    BallImage::destructor();
    megaHarvester = false;
    MegaHarvest::getInstance().stop();
    // These two dispatchers are shared and outlive the session. Its listeners have to come off
    // here, or later events would reach a level that is gone.
    BubbleAnimator::dispatcher().removeListenersOf(this);
    Display::GLOBAL_DISPATCHER().removeListenersOf(this);
    if (_field) {
        _field->stopGame();
        // The listeners come off before the board is destroyed, so nothing the board sends while
        // going down reaches the session.
        _field->dispatcher()->removeListenersOf(this);
        _field->destroy();
    }
    SelectionCells::destructor();
    if (_bgFieldMask) {
        _bgFieldMask->destructor();
        // The mask hangs on the session's parent and not inside the session, so removeChildren
        // below would miss it.
        _bgFieldMask->removeFromParent();
        _bgFieldMask.reset();
    }
    if (floatingWords) {
        // Words, butterflies and bursts still on their way go with the level.
        floatingWords->destroy();
        // The shared pointer is cleared just when it still refers to this session's layer, so
        // another level's layer stays in place.
        if (FloatingWordsLayer::instance == floatingWords) {
            FloatingWordsLayer::instance.reset();
        }
        floatingWords.reset();
    }
    _dispatcher->removeListenersOf(this);
    removeListenersOf(this);
    // A counter made by init is taken down here. One that belongs to the in-level panel is left to
    // it.
    if (_ownCounter) {
        _ownCounter->destructor();
        _ownCounter.reset();
    }
    if (BoardServices::current() == this) {
        BoardServices::install(nullptr);
    }
    removeFromParent();
    removeChildren(0, -1, true);
    // The board goes last. From here on the tests for a missing _field stop late calls in the
    // methods above.
    _field.reset();
}

// --- The diagnostic report ---------------------------------------------------------------------------------------

std::string BubbleMain::getDump() const
{
    std::string text = "* BubbleMain: \n";
    // The word null stands in when there is no level object, so the report can be made for a level
    // that was not found.
    text += "- gameData : " + (_gdata && _gdata->currentLevelObj ? _gdata->currentLevelObj->dump() : "null") + "\n";
    text += "- _paused : " + std::string(truth(_paused)) + "\n";
    text += "- _typeEndGame : " + std::to_string(_typeEndGame) + "\n";
    text += "- megaHarvester : " + std::string(truth(megaHarvester)) + "\n";
    text += "- gameWithMushrooms : " + std::string(truth(gameWithMushrooms)) + "\n";
    text += "- isCherryBoomTime : " + std::string(truth(isCherryBoomTime)) + "\n";
    text += "- mushroomsInfected : " + std::string(truth(mushroomsInfected));
    return text;
}

// --- What the board asks of the level ----------------------------------------------------------------------------

bool BubbleMain::checkTypeRequiredForQuest(int type) const
{
    CounterPanel* goals = counter();
    return goals && goals->checkTypeRequiredForQuest(type);
}

pf::Point BubbleMain::getCounterPosition(int type) const
{
    CounterPanel* goals = counter();
    // The origin is the fallback when no counter exists, so a caller gets a valid point, though
    // not a meaningful one.
    return goals ? goals->getCounterPosition(type) : pf::Point{0, 0};
}

void BubbleMain::registerFlyingToCounterElement(const void* object)
{
    // Goes to the class and not to a counter object, so flights are tallied even without a
    // counter.
    CounterPanel::registerFlyingToCounterElement(object);
}

void BubbleMain::addCollectedItem(BallModel& piece)
{
    if (CounterPanel* goals = counter()) {
        goals->addCollectedItem(piece);
    } else {
        // Without a counter the flight still has to be signed off; otherwise countFlyElementsNow
        // would stay above 0 and checkEndGame would keep retrying without end.
        CounterPanel::unregisterFlyingToCounterElement(&piece);
    }
}

void BubbleMain::addCollectedFlower(const void* object)
{
    if (CounterPanel* goals = counter()) {
        goals->addCollectedFlower(object);
    } else if (object) {
        // Signed off for the same reason as a piece. A null object has no flight to sign off, so
        // it is left out.
        CounterPanel::unregisterFlyingToCounterElement(object);
    }
}

bool BubbleMain::checkElementForExtraValue(const BallModel& piece) const
{
    CounterPanel* goals = counter();
    return goals && goals->checkElementForExtraValue(piece);
}

bool BubbleMain::isBossMode() const
{
    CounterPanel* goals = counter();
    return goals && goals->isBossMode();
}

pf::DisplayObjectContainer* BubbleMain::hudLayer()
{
    return Display::getInstance().gamePanel().get();
}

pf::Point BubbleMain::getClockPosition() const
{
    GamePanel* panel = GamePanel::instance();
    return panel != nullptr ? panel->getClockPosition() : pf::Point{0, 0};
}

void BubbleMain::startMushroomInfection(BubbleCell& cell, const std::vector<BubblePosition>& targets)
{
    mushroomsInfected = true;
    MushroomInfectionAnimation::play(cell, targets);
}

bool BubbleMain::checkTypeForExtraValue(int type) const
{
    CounterPanel* goals = counter();
    return goals && goals->checkTypeForExtraValue(type);
}

} // namespace hd
