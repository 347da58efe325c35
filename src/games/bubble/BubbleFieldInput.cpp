// The board's move input: taps and swipes, the swap and the step queue of a move.
#include "games/bubble/BubbleField.h"
#include "ui/tutorial/HelperQX.h"

#include "data/Game.h"
#include "games/bubble/BallPhysics.h"
#include "games/bubble/BoardMove.h"
#include "games/bubble/BoardSounds.h"
#include "games/bubble/BubbleEvent.h"
#include "games/bubble/BubbleMain.h"
#include "games/bubble/BubbleMatch.h"
#include "games/bubble/BubbleSuggest.h"
#include "games/bubble/IBoardSession.h"
#include "games/bubble/animations/BubbleBallSelector.h"
#include "games/bubble/balls/BaseBall.h"
#include "games/bubble/cells/BubbleCell.h"
#include "platform/core/Diagnostics.h"
#include "platform/core/EventDispatcher.h"
#include "platform/core/Random.h"
#include "ui/panels/GamePanel.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace hd {

namespace {

constexpr std::string_view LOCK_PREFIX = " -------------lock field,  ";
constexpr double HINT_RESTART_MS = 5000;
constexpr double WRONG_LOW = 1;
constexpr double WRONG_SPAN = 3;

void logRefusal(const std::string& text)
{
    pf::logLine(pf::LogLevel::Info, std::string(LOCK_PREFIX) + text);
}

ActionRef moveRecord(const IBubbleCell& from, const IBubbleCell& to)
{
    auto record = std::make_shared<BubbleActionVO>();
    record->actionType = "move";
    record->from = BubblePosition(from.x(), from.y());
    record->to = BubblePosition(to.x(), to.y());
    return record;
}

bool areNeighbours(const BallModel& a, const BallModel& b)
{
    const int dx = std::abs(static_cast<int>(a.pos().x()) - static_cast<int>(b.pos().x()));
    const int dy = std::abs(static_cast<int>(a.pos().y()) - static_cast<int>(b.pos().y()));
    return dx + dy == 1;
}

} // namespace

void BubbleField::setWeCanMove(bool value)
{
    if (BubbleAnimator::hasActionQueue()) {
        return;
    }
    _weCanMove = value;
}

bool BubbleField::isAtRest() const
{
    return !BubbleAnimator::hasActionQueue() && BubbleAnimator::queuedPacks() == 0 && _stepQueue.empty();
}

void BubbleField::lockField()
{
    _weCanMove = false;
    _suggest->stopTimer();
}

void BubbleField::unlockField()
{
    for (auto& cell : _cells) {
        if (!cell->ball()) {
            continue;
        }
        if (auto view = BaseBall::existing(*cell->ball())) {
            view->setPivotX(0);
            view->setPivotY(0);
            view->setPosition(cell->x() * double(IBubbleCell::CELL_SIZE), cell->y() * double(IBubbleCell::CELL_SIZE));
        }
    }
    _weCanMove = true;
    _suggest->startTimer(HINT_RESTART_MS);
}

void BubbleField::checkAmuletTimer(bool value)
{
    if (_gameData->hasAmulet(Game::BOOSTER_ID_FREEZE)) {
        _dispatcher->dispatchEventWith(std::string(BubbleEvent::FREEZE_TIME), false, value);
    }
}

bool BubbleField::refusedByState()
{
    if (BubbleMain* session = BubbleMain::getInstance(); session && session->paused()) {
        logRefusal("BubbleMain.getInstance().paused");
        return true;
    }
    if (!_weCanMove || _finished) {
        logRefusal(std::string("weCanMove:") + (_weCanMove ? "true" : "false") +
                   ", _gameFinished:" + (_finished ? "true" : "false"));
        return true;
    }
    return false;
}

bool BubbleField::refusedByTutorial(const BaseBall& target, bool isMove, int xOffset, int yOffset) const
{
    std::optional<pf::Point> swipeTarget;
    if (isMove) {
        const BaseBall& from = _selectedBall ? *_selectedBall : target;
        swipeTarget = pf::Point{static_cast<double>(static_cast<int>(from.pos().x()) + xOffset),
                                static_cast<double>(static_cast<int>(from.pos().y()) + yOffset)};
    }
    if (HelperQX::refusesTouch(static_cast<int>(target.pos().x()), static_cast<int>(target.pos().y()), swipeTarget)) {
        logRefusal("HelperQX");
        return true;
    }
    return false;
}

bool BubbleField::acceptsPiece(const BaseBall& piece) const
{
    const BallRef model = piece.model();
    if (!model) {
        return false;
    }
    const std::uint32_t idx =
        IBubbleCell::checkBorderAndCalcIndex(static_cast<int>(model->pos().x()), static_cast<int>(model->pos().y()));
    // A piece on its way out, such as the worm's victim rising from the cell the worm now holds, still knows that
    // cell: its picture takes no tap, or the swap would move what the cell holds now.
    if (idx == BubblePosition::NONE_INDEX || _cells[idx]->isAntiMove() || _cells[idx]->ball() != model) {
        return false;
    }
    return model->isIngridient() || model->isMovable();
}

void BubbleField::selectPiece(BaseBall* piece)
{
    _selectedBall = piece ? piece->self<BaseBall>() : nullptr;
    if (piece) {
        BubbleBallSelector::instance()->select(piece);
    } else {
        BubbleBallSelector::instance()->unselect();
    }
}

void BubbleField::resetSelection()
{
    dropSelection();
}

void BubbleField::click(BaseBall& target, bool isMove, int xOffset, int yOffset)
{
    // A booster aimed at a cell waits for its confirmation: piece taps are ignored, and the selection, which marks
    // the booster's cell, is kept. The refused tap takes back its count: counted, the taps made while the booster
    // waits would carry the count past a second tap's, and no tap after them would ever swap again.
    if (GamePanel* panel = GamePanel::instance(); panel && panel->boosterTargetWasChosen) {
        logRefusal("GamePanel.instance.boosterTargetWasChosen");
        if (downCounter > 0) {
            --downCounter;
        }
        return;
    }
    if (refusedByState()) {
        // The selection and the count of touches stay in step: a refused touch counts for nothing.
        dropSelection();
        return;
    }
    if (refusedByTutorial(target, isMove, xOffset, yOffset)) {
        dropSelection();
        return;
    }
    if (BubbleAnimator::hasActionQueue()) {
        logRefusal("BubbleAnimator.hasActionQueue");
        BubbleAnimator::logActionInProcess();
        dropSelection();
        return;
    }
    if (!acceptsPiece(target)) {
        dropSelection();
        return;
    }
    BaseBall* piece = &target;
    if (isMove && _selectedBall) {
        const int x = static_cast<int>(_selectedBall->pos().x()) + xOffset;
        const int y = static_cast<int>(_selectedBall->pos().y()) + yOffset;
        const std::uint32_t idx = IBubbleCell::checkBorderAndCalcIndex(x, y);
        BubbleCell* aimed = idx == BubblePosition::NONE_INDEX ? nullptr : _cells[idx].get();
        if (!aimed || !aimed->ball() || aimed->isAntiMove() || !aimed->ball()->isMovable()) {
            dropSelection();
            return;
        }
        piece = BaseBall::of(aimed->ball()).get();
    }
    if (!_selectedBall) {
        selectPiece(piece);
        return;
    }
    if (piece == _selectedBall.get() && !isMove) {
        if (downCounter == 2) {
            downCounter = 1;
        }
        return;
    }
    if (downCounter != 2 && !isMove) {
        return;
    }
    if (!isMove && !areNeighbours(*piece->model(), *_selectedBall->model())) {
        downCounter = 1;
        _triggers.clear();
        selectPiece(piece);
        return;
    }
    downCounter = 0;
    BubbleBallSelector::instance()->unselect();
    _triggers = {piece->model(), _selectedBall->model()};
    if (currentBoosterId != 0) {
        return;
    }
    play(BoardMove(_selectedBall->pos(), piece->pos()));
}

void BubbleField::dropSelection()
{
    // A refused touch leaves nothing half done: no selection that a later swipe would move, and no count of touches
    // that would make the next tap a second one. The swap's pieces stay, a running move may still need them.
    if (_selectedBall) {
        selectPiece(nullptr);
    }
    downCounter = 0;
}

void BubbleField::play(const BoardMove& move)
{
    BubbleCell& first = cellAt(move.from().x(), move.from().y());
    BubbleCell& second = cellAt(move.to().x(), move.to().y());
    _triggers = {second.ball(), first.ball()};
    const bool accepted = move.check(*this, _list, _triggers);
    if (!accepted) {
        lastSwapSuccessful = false;
        const double draw = WRONG_LOW + pf::Random::rules().next() * WRONG_SPAN;
        BoardSounds::play("wrong_0" + std::to_string(std::lround(draw)));
        playSwap(first, second, false);
        return;
    }
    _suggest->stopTimer();
    checkAmuletTimer(false);
    ++nMoveBeforeNewIngridient;
    const int density = _gameData->ingredientSpawnDensity;
    if (density > 0 && nMoveBeforeNewIngridient % density == 0 && !_gameData->ingredientComplete() &&
        isIngredientAdditionNeeded()) {
        ++ingridientsToAdd;
    }
    BubbleMatch::nCascade = 1;
    lastSwapSuccessful = true;
    _dispatcher->dispatchEventWith(std::string(BubbleEvent::DO_MOVE), false, {});
    playSwap(first, second, true);
    _selectedBall = nullptr;
}

void BubbleField::playSwap(BubbleCell& a, BubbleCell& b, bool accepted)
{
    BubbleAnimator::addActionsPack({moveRecord(a, b), moveRecord(b, a)});
    setWeCanMove(false);
    if (!accepted) {
        BubbleAnimator::addActionsPack({moveRecord(b, a), moveRecord(a, b)});
        _stepQueue.push_back([this] {
            _triggers.clear();
            if (_selectedBall) {
                selectPiece(nullptr);
            }
            setWeCanMove(true);
        });
    } else {
        _swampExpansionAllowed = true;
        _stepQueue.push_back([this] { searchForMatches(); });
    }
    BoardSounds::play("swap");
}

void BubbleField::onNextStep()
{
    if (_destroyed) {
        return;
    }
    // The board stays alive while its step runs, even if the step ends the level and the session lets it go.
    auto keepAlive = self<BubbleField>();
    if (!_stepQueue.empty()) {
        auto step = std::move(_stepQueue.front());
        _stepQueue.pop_front();
        step();
    }
    if (_stepQueue.empty() && !_destroyed) {
        _dispatcher->dispatchEventWith(std::string(BubbleEvent::FIN_DO_STEP), false, {});
    }
}

void BubbleField::searchForMatches()
{
    if (_finished) {
        BubbleMatch::nCascade = 1;
    }
    if (BubbleMatch::search(*this, _list, true, _triggers)) {
        _triggers.clear();
        _stepQueue.push_back([this] { fullDown(); });
        lockField();
        BoardSounds::playPostSounds();
        cleanLastCombination();
        return;
    }
    // The move has settled: the level's end test, which starts the after-move chain when the level goes on.
    if (!_finished) {
        session().checkEndGame(0);
    }
}

void BubbleField::fullDown()
{
    std::vector<BubbleActionPack> packs = BallPhysics::fallDown(*this, _list);
    if (packs.empty()) {
        searchForMatches();
        return;
    }
    _fallSteps.assign(std::make_move_iterator(packs.begin()), std::make_move_iterator(packs.end()));
    playFallStep();
}

void BubbleField::playFallStep()
{
    if (_fallSteps.empty()) {
        return;
    }
    BubbleActionPack pack = std::move(_fallSteps.front());
    _fallSteps.pop_front();
    BubbleAnimator::addActionsPack(std::move(pack));
    if (!_fallSteps.empty()) {
        _stepQueue.push_back([this] { playFallStep(); });
    } else {
        _stepQueue.push_back([this] { searchForMatches(); });
    }
}

} // namespace hd
