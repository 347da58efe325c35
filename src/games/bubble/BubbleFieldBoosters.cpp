// The board's side of the boosters: the chosen booster, its target, and what the board does when its effect lands.
#include "games/bubble/BubbleField.h"

#include "data/Game.h"
#include "games/bubble/BoardMechanics.h"
#include "games/bubble/BoardSounds.h"
#include "games/bubble/BoosterRules.h"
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

// Accepts an int, a double, which is truncated (2.9 gives 2), or a string of digits. Anything else
// gives 0, which tryUseBooster treats as no booster chosen.
int boosterIdOf(const std::any& param)
{
    if (const int* number = std::any_cast<int>(&param)) {
        return *number;
    }
    if (const double* real = std::any_cast<double>(&param)) {
        return static_cast<int>(*real);
    }
    if (const std::string* text = std::any_cast<std::string>(&param)) {
        // std::stoi throws both for text without a leading number and for a value that does not
        // fit an int.
        try {
            return std::stoi(*text);
        } catch (const std::exception&) {
            return 0;
        }
    }
    return 0;
}

// The result borrows raw pointers, so it must not outlive the references in the source list.
std::vector<CellModel*> modelsOf(const std::vector<pf::Ref<BubbleCell>>& cells)
{
    std::vector<CellModel*> models;
    models.reserve(cells.size());
    for (const auto& cell : cells) {
        models.push_back(cell.get());
    }
    return models;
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

// Every refusal returns before any booster state changes, so the same choice can be tried on
// another cell. True means the effect has started; its result reaches the board later, through
// onBoosterComplete.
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
    if (id == BOOST_PICK && !BoosterRules::takesPick(cell)) {
        return false;
    }
    if (id == BOOST_CAT && !BoosterRules::takesCat(cell)) {
        return false;
    }
    // The locust has no target rule of its own, so any cell passes. Unknown ids stop here, which
    // lets onBoosterComplete treat whatever is neither pick nor locust as the cat.
    if (id != BOOST_PICK && id != BOOST_LOCUST && id != BOOST_CAT) {
        return false;
    }
    // The factory may be unset or may return null for this id; both cases fall back to the instant
    // effect.
    std::shared_ptr<IBoardBooster> effect = BoardMechanics::makeBooster ? BoardMechanics::makeBooster(id) : nullptr;
    if (!effect) {
        effect = pf::make<InstantBooster>();
    }
    // The state and the listener must be in place before applyToCell, as completion reads them.
    // While _boosterEffect is set, no second booster can start.
    _boosterEffect = effect;
    _boosterCell = cell.self<BubbleCell>();
    _boosterInUse = id;
    effect->completion().addEventListener(pf::Event::COMPLETE, this, &BubbleField::onBoosterComplete);
    resetSelection();
    // Completion must not arrive inside this call: the lock and the session report below would
    // then follow the booster's resolution instead of preceding it.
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
    // Taking the effect out first makes a repeated completion find nothing and return. The local
    // reference also keeps the effect alive while its listener is removed.
    std::shared_ptr<IBoardBooster> effect = std::move(_boosterEffect);
    _boosterEffect.reset();
    if (!effect || _destroyed) {
        return;
    }
    effect->completion().removeListenersOf(this);
    pf::Ref<BubbleCell> cell = _boosterCell.lock();
    _boosterCell.reset();
    // The target is held weakly and may be gone by now. The board was locked at the start, so the
    // turn is still closed with a refill.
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

// The outcomes are tested independently, so one hit may transform a piece, release a butterfly and
// kill the sand worm together. Whatever happens, the method ends in one resolution: a plain refill
// or a search over the hit pieces.
void BubbleField::applyPick(BubbleCell& cell)
{
    const BoosterEffect effect = BoosterRules::pick(cell);
    if (effect.transformed) {
        // Outside any pack: the piece reports nothing, so the animator never binds it anywhere.
        if (pf::Ref<BaseBall> view = BaseBall::of(effect.transformed)) {
            view->doTransform(effect.transformTo, false);
        }
    }
    if (effect.butterfly) {
        // The session takes butterflies as combinations, so the single piece is wrapped as a
        // combination of one cell that is its own trigger.
        BubbleCombination single;
        single.cellCoordinates = {BubblePosition(cell.x(), cell.y())};
        single.ballType = effect.butterfly->type();
        single.triggerBall = effect.butterfly;
        session().addButterfly(single);
    }
    if (effect.killsSandWorm) {
        _gameData->killSandWorm();
    }
    if (effect.pieces.empty()) {
        fullDown();
    } else {
        useBoosterOnBalls(effect.pieces);
    }
    BoardSounds::play("boosterPick");
}

void BubbleField::applyLocust(BubbleCell& target)
{
    // Only the row of the target counts; its column plays no part.
    useBoosterOnBalls(BoosterRules::locust(modelsOf(_cells), target.y()).pieces);
    BoardSounds::play("boosterLocust");
}

void BubbleField::applyCat(BubbleCell& target)
{
    useBoosterOnBalls(BoosterRules::cat(_list, target).pieces);
}

// Shared ending for boosters and field bombs. When the search takes the pieces, the refill is
// queued as a later step and the field stays locked until then; with no pieces or no result, the
// refill starts at once.
void BubbleField::useBoosterOnBalls(const std::vector<BallRef>& pieces)
{
    if (!pieces.empty() && BubbleMatch::search(*this, _list, true, pieces, true)) {
        _stepQueue.push_back([this] { fullDown(); });
        lockField();
    } else {
        fullDown();
    }
    BoardSounds::playPostSounds();
    // The combination is cleared last, after the search and the sounds that follow it.
    cleanLastCombination();
}

// Scans to the right from the given point for a cell that is not closed. The caller's point is
// moved along, so afterwards it marks where the scan stopped.
BubbleCell* BubbleField::getCellByCoordsForLocust(pf::Point& point)
{
    const double limit = session().backdropWidth();
    BubbleCell* found = nullptr;
    double step = 0;
    while (true) {
        point.x += step;
        if (point.x > limit) {
            // Past the backdrop's edge the last lookup is returned, which may be null or a closed
            // cell, so the caller has to check it.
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
