// The board's construction, the starting position and the start of the game.
#include "games/bubble/BubbleField.h"

#include "Display.h"
#include "com/tovrel/mossgrange/constants/KeyCellType.h"
#include "data/Game.h"
#include "games/bubble/BallPhysics.h"
#include "games/bubble/BoardMechanics.h"
#include "games/bubble/BoardSounds.h"
#include "games/bubble/BubbleEvent.h"
#include "games/bubble/BubbleMatch.h"
#include "games/bubble/BubbleSuggest.h"
#include "games/bubble/SoloSession.h"
#include "games/bubble/animations/BoringMode.h"
#include "games/bubble/animations/BubbleBallSelector.h"
#include "games/bubble/animations/SuperPowerAnimation.h"
#include "games/bubble/balls/BallCreator.h"
#include "games/bubble/balls/BaseBall.h"
#include "games/bubble/balls/basket/BasketBall.h"
#include "games/bubble/balls/cherryBomb/CherryBombBall.h"
#include "games/bubble/cells/BubbleCell.h"
#include "games/bubble/mechanics/BossHitManager.h"
#include "games/bubble/mechanics/MechanicsBoard.h"
#include "games/bubble/mechanics/SnowballMachine.h"
#include "games/bubble/mechanics/megaHarvest/MegaHarvest.h"
#include "modules/Root3d.h"
#include "platform/core/Diagnostics.h"
#include "platform/core/EventDispatcher.h"
#include "platform/core/Random.h"
#include "platform/display/Juggler.h"
#include "ui/event/GuiEvent.h"
#include "ui/panels/CounterPanel.h"
#include "ui/panels/GamePanel.h"
#include "utils/TimeoutUtil.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace hd {

namespace {

// Builds a level's board, keeps its cells, pieces and pictures in step, and takes it apart in
// destroy. construct makes the layers and listeners, then startGame repeats tryStart until a
// position offers a move or START_TRIES is used up, and finaliseStart shows the result. addBall
// places a piece by way of placeBall, which sets its position and picture, and then binds it to
// its cell. _cells holds references to the cells and _list plain pointers to them, both indexed by
// column * FIELD_SIZE + row, whereas the level's maps are read as [row][column].
constexpr int CHERRY_FIRST = 81;
constexpr int CHERRY_LAST = 86;
// Subtracted from a drawn code to find the type it lines up with: 81 to 86 become 1 to 6.
constexpr int CHERRY_OFFSET = 80;
constexpr int BUTTERFLY_OFFSET = 580;

bool isCherryCode(int code)
{
    return code >= CHERRY_FIRST && code <= CHERRY_LAST;
}

} // namespace

BubbleField::BubbleField(std::shared_ptr<Game> game)
    : _gameData(std::move(game)), _solo(std::make_unique<SoloSession>(*this))
{
    _instance = this;
    // The board's own mechanics: the level record makes its snowball machine with them.
    if (!Game::snowballMachineFactory) {
        SnowballMachine::install();
    }
    BubbleMatch::clearSuperPowerAnimations();
    SuperPowerAnimation::destroyAll();
    BossHitManager::reset();
    // The record of the sounds played is the current board's: kept over every board, it would grow without end.
    BoardSounds::clearPlayed();
    // Made before construct runs, because createFieldCells hands it to each cell and finaliseStart
    // subscribes to it.
    _dispatcher = pf::make<pf::EventDispatcher>();
}

BubbleField::~BubbleField()
{
    // A newer board may have taken over _instance or the animator by now, so each is let go only
    // while it still belongs to this board.
    if (_instance == this) {
        _instance = nullptr;
    }
    if (BubbleAnimator::board() == this) {
        BubbleAnimator::stop();
    }
}

void BubbleField::construct()
{
    pf::Sprite::construct();
    // Added before the main layer, so the key and exit icons lie beneath the pieces.
    _keyLayer = pf::make<pf::Sprite>();
    _keyLayer->setTouchable(false);
    addChild(_keyLayer);
    _layerMain = pf::make<pf::Sprite>();
    addChild(_layerMain);
    BubbleCell::boardLayer = _layerMain;

    // Must exist before startGame: tryStart asks it for a move and finaliseStart starts its timer.
    _suggest = pf::make<BubbleSuggest>(*this);
    BubbleAnimator::clear();
    BubbleAnimator::start(*this);
    BubbleAnimator::dispatcher().addEventListener(BubbleEvent::NEXT_STEP, this, &BubbleField::onNextStep);
    Display::GLOBAL_DISPATCHER().addEventListener(GuiEvent::BOOSTER_CHOOSE, this, &BubbleField::onBoosterChoose);
    // The level session forbids the swamp's spread on this too; a board without a session hears it itself.
    BubbleAnimator::dispatcher().addEventListener(BubbleEvent::SWAMP_DESTROYED, this, &BubbleField::onSwampDestroyed);
    BubbleAnimator::dispatcher().addEventListener(BubbleEvent::INGRIDIENT_FALL_COMPLETE, this,
                                                  &BubbleField::onIngredientFallen);

    startGame();

    // Added twice, it is heard once: a successful start has subscribed already.
    _dispatcher->addEventListener(BubbleEvent::REDRAW_CELL, this, &BubbleField::onRedrawCell);
    // Joins the layer after startGame has added the starting pieces, and so lies above them.
    auto selector = pf::make<BubbleBallSelector>();
    BubbleBallSelector::setInstance(selector);
    _layerMain->addChild(selector);
    // The level session subscribes the board to its "ADD_MOVES" and "ADD_TIME" with listenToSession().
}

void BubbleField::destroy()
{
    if (_destroyed) {
        return;
    }
    // Set before the teardown begins, so a second call, even one made from within it, returns at
    // once.
    _destroyed = true;
    finishBoringMode();
    BubbleAnimator::dispatcher().removeListenersOf(this);
    Display::GLOBAL_DISPATCHER().removeListenersOf(this);
    _dispatcher->removeListenersOf(this);
    // The chain's listeners go while its dispatcher still exists; the reset after it drops the
    // dispatcher.
    unsubscribeChain();
    _chainDispatcher.reset();
    _chainRunning = false;
    if (_boosterEffect) {
        _boosterEffect->completion().removeListenersOf(this);
        _boosterEffect.reset();
    }
    stopRemixTweens();
    _remixing = false;
    _recheckAfterRemix = false;
    _sporesInFlight = 0;
    _checkAwaitsSpores = false;
    _movableItems.clear();
    // The fall's recorded paths hold pieces; none may outlive the board.
    BallPhysics::animTrajectories().clear();
    TimeoutUtil::clearQueue(this);
    // The session is held weakly and may have ended first; then there is nothing to unsubscribe
    // from.
    if (auto session = _session.lock()) {
        session->removeListenersOf(this);
    }
    if (_suggest) {
        _suggest->stopTimer();
    }
    _stepQueue.clear();
    _fallSteps.clear();
    if (const auto& worm = _gameData->getSandWorm()) {
        worm->destroy();
    }
    MechanicsBoard::levelTeardown();
    BubbleAnimator::stop();
    BubbleAnimator::clear();
    BubbleMatch::clearSuperPowerAnimations();
    // The effects still playing, their timers and queued sounds, and the shaken layer end with the level.
    SuperPowerAnimation::destroyAll();
    SuperPowerAnimation::destructors();
    MegaHarvest::getInstance().stop();
    // The selector is shared, so it is given up only if it sits on this board's layer. The test
    // has to come before the layer is emptied, since a removed selector no longer has that parent.
    if (BubbleBallSelector::instance()->parent() == _layerMain.get()) {
        BubbleBallSelector::setInstance(nullptr);
    }
    _selectedBall = nullptr;
    _triggers.clear();
    _layerMain->removeChildren(0, -1, true);
    _foreground.reset();
    _backdrop.reset();
    _keyLayer->removeChildren(0, -1, true);
    removeChildren(0, -1, true);
    // The cells stay in the tables and only let go of their pieces, so a late lookup by index
    // finds an empty cell.
    for (auto& cell : _cells) {
        cell->setBall(nullptr);
    }
    if (_instance == this) {
        _instance = nullptr;
    }
}

void BubbleField::startGame()
{
    const int ingredientsBefore = CounterPanel::ingredientsCreated;
    for (_startTries = 1; _startTries <= START_TRIES; ++_startTries) {
        CounterPanel::ingredientsCreated = ingredientsBefore;
        if (tryStart()) {
            finaliseStart();
            return;
        }
    }
    // After a loop without success the counter stands one past the limit; this puts it back to the
    // number of tries made.
    _startTries = START_TRIES;
    // No try offered a move: show the last one rather than an empty board. The session checks for moves (and
    // reshuffles) when it opens the board.
    _startFailed = true;
    pf::logLine(pf::LogLevel::Warning, "the board found no starting position with a move");
    finaliseStart();
}

bool BubbleField::tryStart()
{
    CherryBombBall::createdCount = 0;
    // The ingredients of a failed try were never on the board: the goal counter's count goes back with the board's.
    CounterPanel::ingredientsCreated -= _ingredientsMade;
    _ingredientsMade = 0;
    // The order counts. Fresh cells come first, then the level's own pieces, so that the random
    // fill works around them. The key cells must be read before placeStartIngredients, which uses
    // their flags. The search for a move comes last, because it has to judge the position with the
    // ingredients already in it.
    createFieldCells();
    placePredefined();
    fillEmptyCells();
    readKeyCells();
    initCherryBombsOnField();
    placeStartIngredients();
    if (_suggest->getSuggestedComboCells()) {
        return true;
    }
    // The level's ingredient record is reset after a failed try, before the next one asks it for
    // ingredients.
    _gameData->resetIngredients();
    return false;
}

void BubbleField::finaliseStart()
{
    for (auto& cell : _cells) {
        if (cell->ball()) {
            pf::Ref<BaseBall> view = BaseBall::of(cell->ball());
            // Starting pieces are placed with show false, so the pictures of the final position
            // join the layer here and those of failed tries never do.
            if (!view->parent()) {
                _layerMain->addChild(view);
            }
        }
    }
    _suggest->startTimer();
    _dispatcher->addEventListener(BubbleEvent::REDRAW_CELL, this, &BubbleField::onRedrawCell);
    // Comes last, when the views are on the layer and the redraw listener is in place.
    redrawAll();
}

void BubbleField::createFieldCells()
{
    // Old cells release their pieces before they are replaced; on the first try the table is still
    // empty and nothing happens.
    for (auto& old : _cells) {
        old->setBall(nullptr);
    }
    _cells.assign(FIELD2D_SIZE, nullptr);
    _list.assign(FIELD2D_SIZE, nullptr);
    _positions.clear();
    for (std::uint32_t idx = 0; idx < FIELD2D_SIZE; ++idx) {
        // Same order as the cells: with a FIELD_SIZE of 8, index 19 is column 2, row 3.
        _positions.emplace_back(idx / FIELD_SIZE, idx % FIELD_SIZE);
    }
    for (std::uint32_t row = 0; row < FIELD_SIZE; ++row) {
        for (std::uint32_t column = 0; column < FIELD_SIZE; ++column) {
            const int type = _gameData->tileMap[row][column];
            // A negative tile value would become a huge unsigned type, so it is raised to 0.
            auto cell = pf::make<BubbleCell>(static_cast<std::uint32_t>(std::max(type, 0)));
            cell->setPos(column, row);
            cell->setDispatcher(_dispatcher);
            const std::size_t idx = column * FIELD_SIZE + row;
            _cells[idx] = cell;
            _list[idx] = cell.get();
        }
    }
    for (auto& cell : _cells) {
        // Linking needs the complete list, so it waits until the last cell has been made.
        cell->linkExchange(_list);
    }
    // readKeyCells only ever sets these flags and adds icons, so each try has to start with both
    // cleared.
    _hasKeyDropAll = false;
    _hasKeyDropElements = false;
    _hasKeyCollectPepperbox = false;
    _keyLayer->removeChildren(0, -1, true);
}

void BubbleField::placePredefined()
{
    if (!_gameData->crysMap) {
        return;
    }
    for (auto& cell : _cells) {
        const int entry = (*_gameData->crysMap)[cell->y()][cell->x()];
        // A basket fills the cells to its right, below and diagonally below as soon as it is
        // placed. Those come later in this walk, and without the test for a piece an entry there
        // would overwrite a basket part.
        if (entry != 0 && !cell->ball()) {
            addBall(cell->x(), cell->y(), entry, -1, false);
        }
    }
}

void BubbleField::fillEmptyCells()
{
    for (auto& cell : _cells) {
        // Closed and blocked cells stay empty, and pieces that the level has placed are kept.
        if (cell->isClosed() || cell->isBlocked() || cell->ball()) {
            continue;
        }
        const int x = static_cast<int>(cell->x());
        const int y = static_cast<int>(cell->y());
        int type = getRandBallType(*cell);
        // With fewer than three types that can be drawn every type may stand in a line; the draws are bounded and
        // the last one is taken then.
        for (int draw = 1; draw < FILL_DRAWS && makesRun(x, y, type); ++draw) {
            type = getRandBallType(*cell);
        }
        addBall(cell->x(), cell->y(), type, -1, false);
    }
}

bool BubbleField::holdsType(int x, int y, int type) const
{
    const std::uint32_t idx = IBubbleCell::checkBorderAndCalcIndex(x, y);
    if (idx == BubblePosition::NONE_INDEX) {
        return false;
    }
    const BallRef& ball = _cells[idx]->ball();
    if (!ball) {
        return false;
    }
    // The offsets are taken from the drawn code, so 83 also counts a piece of type 3 as its own
    // kind, and so does 583.
    return ball->type() == type || ball->type() == type - CHERRY_OFFSET || ball->type() == type - BUTTERFLY_OFFSET;
}

// Tells whether type t at (x, y) would complete a line of three. It looks at the two cells on each
// of the four sides and at the pair around the cell: with t at columns 1 and 3 of a row, placing
// it at column 2 makes a run. Cells off the board or without a piece never match, so the edges
// need no test here.
bool BubbleField::makesRun(int x, int y, int t) const
{
    return (holdsType(x + 1, y, t) && holdsType(x + 2, y, t)) || (holdsType(x - 1, y, t) && holdsType(x - 2, y, t)) ||
           (holdsType(x, y + 1, t) && holdsType(x, y + 2, t)) || (holdsType(x, y - 1, t) && holdsType(x, y - 2, t)) ||
           (holdsType(x, y - 1, t) && holdsType(x, y + 1, t)) || (holdsType(x - 1, y, t) && holdsType(x + 1, y, t));
}

int BubbleField::getRandBallType(const IBubbleCell& cell)
{
    // Ingredients still to be added come before any draw. Where the board has DROP_ALL cells, only
    // those receive them; an id of 0 means that none is needed, and the normal draw follows.
    if (ingridientsToAdd > 0 && (!_hasKeyDropAll || cell.keyType() == KeyCellType::DROP_ALL)) {
        if (const int id = _gameData->getNeededIngredientId(); id != 0) {
            return id;
        }
    }
    // Without a table of chances the last drawn type is repeated.
    if (!_gameData->elementsChances) {
        return _lastDrawnType;
    }
    const bool cherriesLeft = CherryBombBall::createdCount < _gameData->cherryBombsMax;
    std::vector<std::pair<int, double>> enabled;
    double sum = 0;
    for (const auto& [code, chance] : *_gameData->elementsChances) {
        // Once the allowed number of cherry bombs exists, their codes leave the sum as well, so
        // the remaining codes share the whole range.
        if (isCherryCode(code) && !cherriesLeft) {
            continue;
        }
        enabled.emplace_back(code, chance);
        sum += chance;
    }
    // A weighted draw: with chances 2, 3 and 5 the sum is 10, and an r of 4 passes the first
    // running total, 2, and stops at the second, 5.
    const double r = pf::Random::rules().next() * sum;
    double running = 0;
    for (const auto& [code, chance] : enabled) {
        running += chance;
        // The test for a positive chance matters when r is 0: a leading code with chance 0 would
        // otherwise be chosen.
        if (running >= r && chance > 0) {
            _lastDrawnType = code;
            return code;
        }
    }
    // Reached when no code is enabled, when no chance is positive, or when rounding leaves r just
    // above the last total.
    return _lastDrawnType;
}

void BubbleField::readKeyCells()
{
    _hasIngridients = _gameData->isType(Game::ON_INGRID);
    if (_gameData->keyMap) {
        for (auto& cell : _cells) {
            const int key = (*_gameData->keyMap)[cell->y()][cell->x()];
            if (key == 0) {
                continue;
            }
            cell->setKeyType(key);
            if (key == KeyCellType::DROP_ALL) {
                _hasKeyDropAll = true;
            } else if (key == KeyCellType::DROP_ELEMENTS) {
                _hasKeyDropElements = true;
            } else if (key == KeyCellType::COLLECT_PEPPERBOX) {
                _hasKeyCollectPepperbox = true;
                // These cells serve as the exits, and their presence turns off the bottom-cell
                // exits below.
                addKeyIcon(cell->x(), cell->y(), 0, 0, 1);
            }
        }
    }
    // Without COLLECT_PEPPERBOX cells an ingredient level lets its ingredients out at the bottom
    // cells, so those get the icon instead.
    if (_hasIngridients && !_hasKeyCollectPepperbox) {
        constexpr double EXIT_DX = -17;
        constexpr double EXIT_DY = -27;
        constexpr double EXIT_FACTOR = 1.5;
        for (auto& cell : _cells) {
            if (BallPhysics::isBottomCell(_list, *cell)) {
                addKeyIcon(cell->x(), cell->y(), EXIT_DX, EXIT_DY, EXIT_FACTOR);
            }
        }
    }
}

bool BubbleField::isIngredientAdditionNeeded() const
{
    for (const auto& [type, count] : _gameData->ingredientsForCompleteQuest) {
        if (type == INGREDIENT) {
            // The first INGREDIENT goal decides; a level without one needs none.
            return CounterPanel::ingredientsCreated < count;
        }
    }
    return false;
}

void BubbleField::placeStartIngredients()
{
    if (!_hasIngridients || !isIngredientAdditionNeeded()) {
        return;
    }
    int onBoard = 0;
    for (auto& cell : _cells) {
        onBoard += cell->ball() && cell->ball()->type() == INGREDIENT ? 1 : 0;
    }
    // With a minimum of 3 and one ingredient already placed, 2 are owed.
    int owed = _gameData->ingredientsOnScreenMin - onBoard;
    if (owed <= 0) {
        return;
    }
    // A start ingredient takes the place of a drawn plain piece only: never one that the level places (a lesson's
    // swap is made of those), a basket, a cherry bomb or another special, and never on an exit, where it would
    // leave at once.
    std::vector<IBubbleCell*> eligible;
    for (auto& cell : _cells) {
        const BallRef& ball = cell->ball();
        if (cell->isBlocked() || cell->isAntiMove() || !ball || ball->type() == INGREDIENT || !ball->isOfPrimeType()) {
            continue;
        }
        if (_gameData->crysMap && (*_gameData->crysMap)[cell->y()][cell->x()] != 0) {
            continue;
        }
        // DROP_ALL cells, where the board has any, are the only places allowed, as in
        // getRandBallType.
        if (_hasKeyDropAll && cell->keyType() != KeyCellType::DROP_ALL) {
            continue;
        }
        // The exits follow the rule by which readKeyCells places the icons.
        const bool exit = _hasKeyCollectPepperbox ? cell->keyType() == KeyCellType::COLLECT_PEPPERBOX
                                                  : BallPhysics::isBottomCell(_list, *cell);
        if (!exit) {
            eligible.push_back(cell.get());
        }
    }
    // Never more than there are places. As each round removes one cell, the list cannot be empty
    // when an index is drawn, and size() - 1 does not wrap around.
    owed = std::min(owed, static_cast<int>(eligible.size()));
    for (int i = 0; i < owed; ++i) {
        // Scales to the last index and rounds: with 5 cells, 0.7 * 4 = 2.8 gives index 3.
        const auto at = static_cast<std::size_t>(
            std::lround(pf::Random::rules().next() * static_cast<double>(eligible.size() - 1)));
        IBubbleCell* cell = eligible[at];
        const int id = _gameData->getNeededIngredientId();
        // The level has no further ingredient to give, so the remaining places keep their plain
        // pieces.
        if (id == 0) {
            return;
        }
        addBall(cell->x(), cell->y(), id, -1, false);
        // Removed from the list so that the next round cannot pick the same cell again.
        eligible.erase(eligible.begin() + static_cast<std::ptrdiff_t>(at));
    }
}

BallRef BubbleField::createBall(int code, int)
{
    BallRef ball = BallCreator::createBall(code);
    if (auto* cherry = dynamic_cast<CherryBombBall*>(ball.get())) {
        cherry->setCountdownTime(_gameData->cherryBombTime);
    }
    // An ingredient made by any route, drawn, predefined or placed at the start, is counted here,
    // and the number still to add stops at 0.
    if (ball->isIngridient()) {
        ++CounterPanel::ingredientsCreated;
        ingridientsToAdd = std::max(0, ingridientsToAdd - 1);
        ++_ingredientsMade;
    }
    return ball;
}

BallRef BubbleField::addBall(std::uint32_t column, std::uint32_t row, int code, int subtype, bool show)
{
    BallRef ball = createBall(code, subtype);
    // The picture goes first, because placeBall finds the piece to be replaced through the cell.
    // If the new piece were bound beforehand, the cell would name it as present and the old
    // picture would stay on the layer.
    setBallToField(ball, column, row, show);
    cellAt(column, row).setBall(ball);
    if (code == BASKET) {
        setUpBasket(ball, column, row, show);
    }
    return ball;
}

void BubbleField::setUpBasket(const BallRef& basket, std::uint32_t column, std::uint32_t row, bool show)
{
    auto owner = std::dynamic_pointer_cast<BasketBall>(basket);
    if (!owner) {
        return;
    }
    // Offsets as column and row: a basket at (2, 3) gets parts at (3, 3), (2, 4) and (3, 4). Parts
    // that would lie past the edge are left out.
    const std::pair<int, int> parts[] = {{1, 0}, {0, 1}, {1, 1}};
    for (const auto& [dx, dy] : parts) {
        if (column + dx >= FIELD_SIZE || row + dy >= FIELD_SIZE) {
            continue;
        }
        BallRef part = addBall(column + dx, row + dy, BASKET_PART, -1, show);
        if (auto* piece = dynamic_cast<BasketBallPart*>(part.get())) {
            piece->setBasketBall(owner);
        }
    }
    owner->linkSelf();
    // The level's basket table is keyed by the two digits, column first: column 2, row 3 is "23".
    const std::string key = std::to_string(column) + std::to_string(row);
    std::vector<std::pair<int, int>> wants;
    if (_gameData->baskets) {
        if (auto found = _gameData->baskets->find(key); found != _gameData->baskets->end()) {
            wants = found->second;
        }
    }
    // A basket without an entry in the table is still set up, with an empty list of wants.
    owner->init(key, wants);
}

void BubbleField::setBallToField(const BallRef& piece, std::uint32_t column, std::uint32_t row)
{
    // The animator's: the cell keeps its holder, which during a fall is the piece that ends there and may still be
    // on its way; its picture stays.
    placeBall(piece, column, row, true, false);
}

void BubbleField::setBallToField(const BallRef& piece, std::uint32_t column, std::uint32_t row, bool show)
{
    // Here the new piece takes over the cell, so the picture of the piece it replaces may go.
    placeBall(piece, column, row, show, true);
}

// Puts the piece's view at its cell's pixels, tells the piece its position and routes touches to
// the board. The cell's own holder is read but not changed; binding is left to the caller. With
// replace set, the picture of another piece held there is exchanged for the new one.
void BubbleField::placeBall(const BallRef& piece, std::uint32_t column, std::uint32_t row, bool show, bool replace)
{
    pf::Ref<BaseBall> view = BaseBall::of(piece);
    if (!view) {
        return;
    }
    view->setPosition(column * double(IBubbleCell::CELL_SIZE), row * double(IBubbleCell::CELL_SIZE));
    piece->setPos(column, row);
    routeTouch(*view);
    BubbleCell& cell = cellAt(column, row);
    // A copy of the reference, so the present piece stays alive for the comparisons below.
    const BallRef present = cell.ball();
    pf::Ref<BaseBall> old = replace && present && present != piece ? BaseBall::existing(*present) : nullptr;
    if (old && old->parent() == _layerMain.get()) {
        // The new picture takes the old one's depth, which keeps the drawing order of the
        // neighbouring pieces. With show false nothing is added, but the old picture can still go.
        const int depth = _layerMain->getChildIndex(old.get());
        if (show) {
            _layerMain->addChildAt(view, depth);
        }
        // The present piece's picture goes only when no other cell holds that piece.
        const bool heldElsewhere = std::any_of(_cells.begin(), _cells.end(), [&](const pf::Ref<BubbleCell>& other) {
            return other.get() != &cell && other->ball() == present;
        });
        if (!heldElsewhere) {
            _layerMain->removeChild(old, true);
        }
        return;
    }
    // A view already on the layer is not added again and keeps its depth.
    if (show && view->parent() != _layerMain.get()) {
        _layerMain->addChild(view);
    }
}

void BubbleField::routeTouch(BaseBall& view)
{
    // The view keeps these callbacks and the board's layer keeps the view, so a strong reference
    // here would form a circle and the board would never be freed.
    std::weak_ptr<BubbleField> weakBoard = self<BubbleField>();
    view.onMouseDown(
        [weakBoard](BaseBall& piece, bool isMove, int dx, int dy) {
            if (auto field = weakBoard.lock()) {
                field->click(piece, isMove, dx, dy);
            }
        },
        [weakBoard] {
            if (auto field = weakBoard.lock()) {
                ++field->downCounter;
            }
        });
}

void BubbleField::bindBallToCell(std::uint32_t gridIdx, const BallRef& piece)
{
    // An index off the board is ignored. Unlike setBallToField, this does not go through
    // placeBall.
    if (gridIdx < FIELD2D_SIZE) {
        _cells[gridIdx]->setBall(piece);
    }
}

BubbleCell* BubbleField::getCellByPosition(const BubblePosition& position)
{
    return position.gridIdx() < FIELD2D_SIZE ? _cells[position.gridIdx()].get() : nullptr;
}

// Unchecked, unlike getCellByPosition: column and row must both be below FIELD_SIZE.
BubbleCell& BubbleField::cellAt(std::uint32_t column, std::uint32_t row) const
{
    return *_cells[column * FIELD_SIZE + row];
}

void BubbleField::listenToSession(const pf::Ref<pf::EventDispatcher>& session)
{
    // Remembered so that destroy can take the board's listeners off the session again.
    _session = session;
    session->addEventListener(BubbleEvent::ADD_MOVES, this, &BubbleField::onMoreMovesOrTime);
    session->addEventListener(BubbleEvent::ADD_TIME, this, &BubbleField::onMoreMovesOrTime);
}

void BubbleField::onMoreMovesOrTime()
{
    // Takes back the mark that stopGame has set, as extra moves or time let the level go on.
    _finished = false;
    GamePanel::stopGame = false;
}

void BubbleField::stopGame()
{
    _finished = true;
    _suggest->stopTimer();
    _suggest->stopOfferTimer();
}

void BubbleField::startBoringMode()
{
    // Made on first use and kept for later starts.
    if (!_boringMode) {
        _boringMode = pf::make<BoringMode>();
    }
    pf::WeakRef<BubbleField> owner = self<BubbleField>();
    // The list is looked up at each call through a weak reference. The result is a reference, so
    // the empty list must be static to outlive the call when the board is gone.
    _boringMode->start(*this, [owner]() -> const CellList& {
        static const CellList none;
        pf::Ref<BubbleField> board = owner.lock();
        return board ? board->_list : none;
    });
}

bool BubbleField::boringModeOn() const
{
    return _boringMode && _boringMode->isOn();
}

void BubbleField::finishBoringMode()
{
    if (_boringMode) {
        _boringMode->finish();
    }
}

bool BubbleField::isRefillOn() const
{
    return !_gameData->isType(Game::ON_PUZZLE);
}

EffectBoard BubbleField::effectBoard() const
{
    // The game container is null while no Root3d exists.
    return EffectBoard{_layerMain, _list, Root3d::exists() ? Root3d::instance().gameContainer() : nullptr};
}

IBubbleCell* BubbleField::cellOf(const BallModel& piece) const
{
    const std::uint32_t idx = piece.pos().gridIdx();
    // The piece's own position is tried first, but it can differ from its holder: the animator's
    // setBallToField moves the position and leaves the cells as they are. The scan over all cells
    // covers that case, and null means that no cell holds the piece.
    if (idx < FIELD2D_SIZE && _list[idx]->ball().get() == &piece) {
        return _list[idx];
    }
    for (IBubbleCell* cell : _list) {
        if (cell->ball().get() == &piece) {
            return cell;
        }
    }
    return nullptr;
}

void BubbleField::startSuperPowerAnimation(const IBubbleCell& cell, std::uint32_t subtype,
                                           const std::vector<BubblePosition>& area, std::function<void()> onComplete)
{
    const EffectBoard board{_layerMain, _list, Root3d::exists() ? Root3d::instance().gameContainer() : nullptr};
    // If no effect starts, completion is reported at once, so whoever waits for it goes on either
    // way.
    if (!SuperPowerAnimation::startFor(board, cell, subtype, area, onComplete)) {
        onComplete();
    }
}

void BubbleField::onIngredientDelivered(BallModel& ingredient)
{
    const std::uint32_t idx = ingredient.pos().gridIdx();
    // Announced only while the cell at the piece's position still holds it; otherwise nothing is
    // sent. The event carries the cell's shared reference, because the caller gives only a plain
    // one. construct has subscribed onIngredientFallen to it.
    if (idx < FIELD2D_SIZE && _list[idx]->ball().get() == &ingredient) {
        BubbleAnimator::dispatchBubbleEvent(BubbleEvent::INGRIDIENT_FALL_COMPLETE, _list[idx]->ball());
    }
}

void BubbleField::showHint(BallModel& ball)
{
    // Uses a view that is already there; a piece without one shows no hint.
    if (auto view = BaseBall::existing(ball)) {
        view->showHint();
    }
}

void BubbleField::hideHint(BallModel& ball)
{
    if (auto view = BaseBall::existing(ball)) {
        view->hideHint();
    }
}

} // namespace hd
