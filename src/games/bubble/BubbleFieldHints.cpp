// The check for a possible move after the board has settled, the hint the tutorial asks for, and the reshuffle
// of a board without a move.
#include "games/bubble/BubbleField.h"

#include "games/bubble/BubbleMain.h"
#include "games/bubble/BubbleSuggest.h"
#include "games/bubble/Config.h"
#include "games/bubble/IBoardSession.h"
#include "games/bubble/balls/BaseBall.h"
#include "games/bubble/cells/BubbleCell.h"
#include "platform/core/Bind.h"
#include "platform/core/Random.h"
#include "platform/display/Juggler.h"
#include "platform/display/Transitions.h"
#include "platform/display/Tween.h"

#include <cmath>

namespace hd {

namespace {

/// The top-left corner of cell (4, 4), where the reshuffled pieces gather.
constexpr double REMIX_CENTRE = 4.0 * IBubbleCell::CELL_SIZE;

} // namespace

void BubbleField::checkForPossibleMoves()
{
    // A reshuffle under way ends by unlocking the board itself; a refill under way checks again when it rests.
    if (_remixing || !isAtRest() || _destroyed) {
        return;
    }
    // Spores on their way change the board, and one landing in a reshuffle would take a piece out of its flight.
    if (_sporesInFlight > 0) {
        _checkAwaitsSpores = true;
        return;
    }
    _checkAwaitsSpores = false;
    if (_suggest->getSuggestedComboCells()) {
        unlockField();
        return;
    }
    remix();
}

void BubbleField::recheckPossibleMoves()
{
    // A look for a move that waited for these spores takes place now: the board stayed locked only for them.
    const bool waited = sporesLanded();
    if (_finished) {
        return;
    }
    // A reshuffle under way chose its arrangement on the cells as they were: it checks again when it ends.
    if (_remixing) {
        _recheckAfterRemix = true;
        return;
    }
    if (!waited && (!_weCanMove || _chainRunning || _boosterEffect)) {
        return;
    }
    checkForPossibleMoves();
}

bool BubbleField::sporesLanded()
{
    if (_sporesInFlight > 0) {
        --_sporesInFlight;
    }
    if (_sporesInFlight > 0 || !_checkAwaitsSpores) {
        return false;
    }
    _checkAwaitsSpores = false;
    return true;
}

void BubbleField::forceSuggest(const std::vector<std::uint32_t>& gridIndexes)
{
    if (!gridIndexes.empty()) {
        CellList cells;
        for (std::uint32_t idx : gridIndexes) {
            if (idx < FIELD2D_SIZE) {
                cells.push_back(_list[idx]);
            }
        }
        _suggest->setCache(std::move(cells));
    }
    _suggest->startTimer(FORCED_HINT_MS);
}

int BubbleField::sortShuffle(const BallRef&, const BallRef&)
{
    return static_cast<int>(std::floor(pf::Random::rules().next() * 3)) - 1;
}

bool BubbleField::takesPartInRemix(const BubbleCell& cell)
{
    const BallRef& piece = cell.ball();
    return piece && !cell.isAntiMove() && !piece->isIngridient() && piece->isMovable();
}

void BubbleField::remix()
{
    _remixing = true;
    _weCanMove = false;
    _suggest->stopTimer();
    resetSelection();
    _movableItems.clear();
    for (const auto& cell : _cells) {
        if (takesPartInRemix(*cell)) {
            _movableItems.push_back(cell->ball());
        }
    }
    _movableItemsLn = static_cast<std::uint32_t>(_movableItems.size());
    const std::vector<BallRef> before = _movableItems;
    bool found = false;
    // With fewer than two pieces no try changes anything: the board stays without a move.
    if (_movableItemsLn >= 2) {
        int counted = 0;
        for (int arrangement = 0; arrangement < REMIX_ARRANGEMENTS && counted < REMIX_TRIES; ++arrangement) {
            if (!tryArrangement()) {
                continue;
            }
            ++counted;
            if (_suggest->getSuggestedComboCells()) {
                found = true;
                break;
            }
        }
    }
    if (!found) {
        // The pictures never moved: the cells take their old pieces back, so that both agree.
        _movableItems = before;
        placeMovableItems();
        _movableItems.clear();
        _movableItemsLn = 0;
        _remixing = false;
        _weCanMove = true;
        session().checkEndGame(BubbleMain::END_GAME_NO_POSSIBLES);
        return;
    }
    remixToCentre();
}

bool BubbleField::tryArrangement()
{
    pf::Random& random = pf::Random::rules();
    for (std::uint32_t i = _movableItemsLn - 1; i > 0; --i) {
        std::swap(_movableItems[i], _movableItems[static_cast<std::size_t>(random.nextInt(static_cast<int>(i + 1)))]);
    }
    placeMovableItems();
    // An arrangement with a ready line does not count as a try.
    return !_suggest->hasCombinations();
}

void BubbleField::placeMovableItems()
{
    // The cells that take part stay the same from try to try: only pieces that take part move, and only into them.
    _currChangedMovableBallIdx = 0;
    for (const auto& cell : _cells) {
        if (_currChangedMovableBallIdx < _movableItemsLn && takesPartInRemix(*cell)) {
            cell->setBall(_movableItems[_currChangedMovableBallIdx++]);
        }
    }
}

void BubbleField::remixToCentre()
{
    stopRemixTweens();
    _tweensLeft = _movableItems.size();
    for (const BallRef& piece : _movableItems) {
        pf::Ref<BaseBall> view = BaseBall::of(piece);
        _tweens.push_back(pf::Juggler::main().tween(view, REMIX_TO_CENTER, {{"x", REMIX_CENTRE}, {"y", REMIX_CENTRE}},
                                                    pf::Transitions::EASE_IN, 0, pf::weak(this, [](BubbleField& self) {
                                                        if (--self._tweensLeft == 0) {
                                                            self.remixToCells();
                                                        }
                                                    })));
    }
}

void BubbleField::remixToCells()
{
    _tweens.clear();
    _tweensLeft = _movableItems.size();
    for (const BallRef& piece : _movableItems) {
        pf::Ref<BaseBall> view = BaseBall::of(piece);
        const double x = piece->pos().x() * double(IBubbleCell::CELL_SIZE);
        const double y = piece->pos().y() * double(IBubbleCell::CELL_SIZE);
        _tweens.push_back(pf::Juggler::main().tween(view, Config::REMIX_BALL_MOVE_TO_POSITION, {{"x", x}, {"y", y}},
                                                    pf::Transitions::EASE_IN_OUT, 0,
                                                    pf::weak(this, [](BubbleField& self) {
                                                        if (--self._tweensLeft == 0) {
                                                            self._tweens.clear();
                                                            self._movableItems.clear();
                                                            self._movableItemsLn = 0;
                                                            self._remixing = false;
                                                            if (self._recheckAfterRemix) {
                                                                self._recheckAfterRemix = false;
                                                                self.checkForPossibleMoves();
                                                                return;
                                                            }
                                                            self.unlockField();
                                                        }
                                                    })));
    }
}

void BubbleField::stopRemixTweens()
{
    for (const pf::Ref<pf::Tween>& tween : _tweens) {
        pf::Juggler::main().remove(tween.get());
    }
    _tweens.clear();
    _tweensLeft = 0;
}

} // namespace hd
