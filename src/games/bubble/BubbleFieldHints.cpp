// The check for a possible move after the board has settled, the hint the tutorial asks for, and the flight of the
// pieces when a board without a move is reshuffled.
#include "games/bubble/BubbleField.h"

#include "games/bubble/BoardReshuffle.h"
#include "games/bubble/BubbleMain.h"
#include "games/bubble/BubbleSuggest.h"
#include "games/bubble/Config.h"
#include "games/bubble/IBoardSession.h"
#include "games/bubble/balls/BaseBall.h"
#include "games/bubble/cells/BubbleCell.h"
#include "platform/core/Bind.h"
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

void BubbleField::remix()
{
    _remixing = true;
    _weCanMove = false;
    _suggest->stopTimer();
    resetSelection();
    std::optional<std::vector<BallRef>> dealt = BoardReshuffle::deal(_list, *_suggest);
    if (!dealt) {
        _remixing = false;
        _weCanMove = true;
        session().checkEndGame(BubbleMain::END_GAME_NO_POSSIBLES);
        return;
    }
    _movableItems = std::move(*dealt);
    remixToCentre();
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
