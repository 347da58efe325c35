// The board's side of the boosters: the chosen booster, its target, and what the board does when its effect lands.
#include "games/bubble/BubbleField.h"

#include "data/Game.h"
#include "games/bubble/BoardMechanics.h"
#include "games/bubble/BoardSounds.h"
#include "games/bubble/BubbleMatch.h"
#include "games/bubble/IBoardSession.h"
#include "games/bubble/balls/BaseBall.h"
#include "games/bubble/cells/BubbleCell.h"
#include "platform/core/Diagnostics.h"
#include "platform/core/Event.h"
#include "platform/core/EventDispatcher.h"
#include "ui/event/GuiEvent.h"
#include "utils/TimeoutUtil.h"

#include <cmath>
#include <string>

namespace hd {

namespace {

constexpr int SAND_WORM_ATTACK = 31;
constexpr std::string_view DASHES = "-------------------------------------------------";

/// A booster with no animation installed: it lands on the next frame, never inside its start.
class InstantBooster : public IBoardBooster, public pf::EventDispatcher {
public:
    void applyToCell(BubbleCell&) override
    {
        TimeoutUtil::timeout(0, this,
                             [](InstantBooster& self) { self.dispatchEventWith(std::string(pf::Event::COMPLETE)); });
    }
    pf::EventDispatcher& completion() override { return *this; }
};

int boosterIdOf(const std::any& param)
{
    if (const int* number = std::any_cast<int>(&param)) {
        return *number;
    }
    if (const double* real = std::any_cast<double>(&param)) {
        return static_cast<int>(*real);
    }
    if (const std::string* text = std::any_cast<std::string>(&param)) {
        try {
            return std::stoi(*text);
        } catch (const std::exception&) {
            return 0;
        }
    }
    return 0;
}

bool takesPick(const BubbleCell& cell)
{
    const BallRef& piece = cell.ball();
    if (piece) {
        return !piece->isIngridient() && !piece->isBasket();
    }
    // Without a piece only a blocker gives the pick something to do; anything else would leave the board locked.
    return cell.isFlower() || cell.isSwamp() || cell.isLeaves() || cell.isMushroom();
}

bool takesCat(const BubbleCell& cell)
{
    return cell.ball() && cell.ball()->isOfBaseType() && !cell.isFrozen();
}

} // namespace

void BubbleField::onBoosterChoose(pf::Event& event)
{
    if (const auto* gui = dynamic_cast<const GuiEvent*>(&event)) {
        currentBoosterId = boosterIdOf(gui->param());
    } else {
        currentBoosterId = boosterIdOf(event.data());
    }
}

bool BubbleField::tryUseBooster(BubbleCell& cell)
{
    if (session().isStopped() || _finished || currentBoosterId == 0) {
        return false;
    }
    // A booster starts only on a board at rest: a second resolution must not run beside a move or a chain. The move
    // flag alone does not tell: a swap's own pieces are still moving while it stays set.
    if (!_weCanMove || _boosterEffect || _remixing || !isAtRest() || isChainRunning()) {
        return false;
    }
    if (session().tutorialOnScreen()) {
        BaseBall* piece = cell.ball() ? BaseBall::existing(*cell.ball()).get() : nullptr;
        if (!session().tutorialHighlights(piece)) {
            pf::logLine(pf::LogLevel::Error, std::string(DASHES));
            pf::logLine(pf::LogLevel::Error, "------------------tryUseBooster, HelperQX.onScreen=true, "
                                             "!HelperQX.getInstance().inHotItems(cell.ball.currentImage)=true");
            pf::logLine(pf::LogLevel::Error, std::string(DASHES));
        }
    }
    const int id = currentBoosterId;
    if (id == BOOST_PICK && !takesPick(cell)) {
        return false;
    }
    if (id == BOOST_CAT && !takesCat(cell)) {
        return false;
    }
    if (id != BOOST_PICK && id != BOOST_LOCUST && id != BOOST_CAT) {
        return false;
    }
    std::shared_ptr<IBoardBooster> effect = BoardMechanics::makeBooster ? BoardMechanics::makeBooster(id) : nullptr;
    if (!effect) {
        effect = pf::make<InstantBooster>();
    }
    _boosterEffect = effect;
    _boosterCell = cell.self<BubbleCell>();
    _boosterInUse = id;
    effect->completion().addEventListener(pf::Event::COMPLETE, this, &BubbleField::onBoosterComplete);
    resetSelection();
    effect->applyToCell(cell);
    if (session().tutorialOnScreen()) {
        session().hideTutorial();
    }
    lockField();
    session().useBoosterComplete();
    return true;
}

void BubbleField::onBoosterComplete()
{
    std::shared_ptr<IBoardBooster> effect = std::move(_boosterEffect);
    _boosterEffect.reset();
    if (!effect || _destroyed) {
        return;
    }
    effect->completion().removeListenersOf(this);
    pf::Ref<BubbleCell> cell = _boosterCell.lock();
    _boosterCell.reset();
    if (!cell) {
        fullDown();
        return;
    }
    if (_boosterInUse == BOOST_PICK) {
        applyPick(*cell);
    } else if (_boosterInUse == BOOST_LOCUST) {
        applyLocust(*cell);
    } else {
        applyCat(*cell);
    }
}

void BubbleField::applyPick(BubbleCell& cell)
{
    if (cell.isSnowCovered()) {
        cell.setSnow(0);
    }
    const BallRef piece = cell.ball();
    if (cell.isFlower() || cell.isSwamp()) {
        cell.upgradeCellType();
        fullDown();
    } else if (cell.isLeaves() || cell.isMushroom()) {
        cell.changeType(IBubbleCell::OPEN);
        fullDown();
    } else if (piece && piece->getSubType() == BallModel::WORM_TRANFORM_1) {
        // Outside any pack: the piece reports nothing, so the animator never binds it anywhere.
        if (pf::Ref<BaseBall> view = BaseBall::of(piece)) {
            view->doTransform(BallModel::WORM_TRANFORM_2, false);
        }
        fullDown();
    } else if (piece) {
        if (piece->getSubType() == BallModel::WORM_TRANFORM_2) {
            BubbleCombination single;
            single.cellCoordinates = {BubblePosition(cell.x(), cell.y())};
            single.ballType = piece->type();
            single.triggerBall = piece;
            session().addButterfly(single);
        }
        if (piece->type() == SAND_WORM_ATTACK) {
            _gameData->killSandWorm();
        }
        useBoosterOnBalls({piece});
    } else {
        fullDown();
    }
    BoardSounds::play("boosterPick");
}

void BubbleField::applyLocust(BubbleCell& target)
{
    std::vector<BallRef> pieces;
    for (std::uint32_t column = 0; column < FIELD_SIZE; ++column) {
        BubbleCell& cell = cellAt(column, target.y());
        if (cell.isSnowCovered()) {
            continue;
        }
        if (cell.isFlower() || cell.isSwamp()) {
            cell.upgradeCellType();
        } else if (cell.isLeaves()) {
            cell.changeType(IBubbleCell::OPEN);
        } else if (!cell.isMushroom() && cell.ball() && cell.ball()->isOfBaseType()) {
            pieces.push_back(cell.ball());
        }
    }
    useBoosterOnBalls(pieces);
    BoardSounds::play("boosterLocust");
}

void BubbleField::applyCat(BubbleCell& target)
{
    std::vector<BallRef> pieces;
    if (target.ball()) {
        for (BubbleCell* cell : getCellsWithBallsOfType(target.ball()->type())) {
            if (!cell->isFrozen()) {
                pieces.push_back(cell->ball());
            }
        }
    }
    useBoosterOnBalls(pieces);
}

void BubbleField::useBoosterOnBalls(const std::vector<BallRef>& pieces)
{
    if (!pieces.empty() && BubbleMatch::search(*this, _list, true, pieces, true)) {
        _stepQueue.push_back([this] { fullDown(); });
        lockField();
    } else {
        fullDown();
    }
    BoardSounds::playPostSounds();
    cleanLastCombination();
}

BubbleCell* BubbleField::getCellByCoordsForLocust(pf::Point& point)
{
    const double limit = session().backdropWidth();
    BubbleCell* found = nullptr;
    double step = 0;
    while (true) {
        point.x += step;
        if (point.x > limit) {
            return found;
        }
        found = getCellByCoords(point);
        if (found && !found->isClosed()) {
            return found;
        }
        step = std::floor(step + IBubbleCell::CELL_SIZE / 2.0);
    }
}

} // namespace hd
