/*
 * Plays one turn as a chain of callbacks. act melts the snow, afterMelt decides whether this turn
 * throws and how many balls, throwNext launches one flight and is called again by that flight's
 * COMPLETE, and finish hands control back to the caller. _ballsToThrow carries the remaining count
 * from one flight to the next.
 */
#include "games/bubble/mechanics/SnowballMachine.h"

#include "games/bubble/BubbleField.h"
#include "games/bubble/cells/BubbleCell.h"
#include "games/bubble/mechanics/ThrowSnowballAnimation.h"
#include "platform/core/Bind.h"
#include "platform/core/Event.h"
#include "platform/core/Random.h"

#include <algorithm>
#include <cmath>

namespace hd {

// A period of at least 1 keeps the remainder in afterMelt from dividing by zero; a negative count
// becomes 0, which throws nothing.
SnowballMachine::SnowballMachine(int throwPeriod, double throwCount)
    : _throwPeriod(std::max(throwPeriod, 1)), _throwCount(std::max(throwCount, 0.0))
{
}

void SnowballMachine::install()
{
    Game::snowballMachineFactory = [](int period, double balls) { return pf::make<SnowballMachine>(period, balls); };
}

void SnowballMachine::act(std::function<void()> callback)
{
    _actCallback = std::move(callback);
    _anySnowdriftMeltdown = false;
    ++_turn;
    BubbleField* field = BubbleField::getInstance();
    BubbleCell* watchCell = nullptr;
    if (field) {
        for (IBubbleCell* cell : field->getFieldCells()) {
            if (!cell->isSnowCovered()) {
                continue;
            }
            auto* snowed = static_cast<BubbleCell*>(cell);
            snowed->meltSnow();
            watchCell = snowed;
            if (!snowed->isSnowCovered()) {
                _anySnowdriftMeltdown = true;
            }
        }
    }
    // With no snow on the board no cell would call back, so the turn goes on at once.
    if (!watchCell) {
        afterMelt();
        return;
    }
    // The last cell melted calls back 100 ms after its melt; every cell melted at once, so it is the last to.
    watchCell->setOnMeltSnowCompleteCallback(pf::weak(this, &SnowballMachine::afterMelt));
}

void SnowballMachine::afterMelt()
{
    // act has already raised _turn, so a period of 3 throws on turns 3, 6 and 9.
    if (_turn % _throwPeriod != 0) {
        finish();
        return;
    }
    const double whole = std::floor(_throwCount);
    _ballsToThrow = static_cast<int>(whole);
    const double fraction = _throwCount - whole;
    // A count of 2.25 gives two balls and a third with a chance of 0.25; a whole count draws no
    // random number.
    if (fraction > 0 && pf::Random::rules().next() < fraction) {
        ++_ballsToThrow;
    }
    throwNext();
}

void SnowballMachine::throwNext()
{
    BubbleField* field = BubbleField::getInstance();
    if (_ballsToThrow <= 0 || !field) {
        finish();
        return;
    }
    --_ballsToThrow;
    // Asked again for each ball, because the ball before has already put its snow on a cell.
    const std::vector<BubbleCell*> candidates = field->getSnowballTargetCandidates();
    if (candidates.empty()) {
        _ballsToThrow = 0;
        finish();
        return;
    }
    BubbleCell* target =
        candidates[static_cast<std::size_t>(pf::Random::rules().nextInt(static_cast<int>(candidates.size())))];
    auto flight = pf::make<ThrowSnowballAnimation>(*target);
    flight->addEventListener(pf::Event::COMPLETE, this, &SnowballMachine::throwNext);
    flight->start(field->layerMain());
}

void SnowballMachine::finish()
{
    // Emptied before the call, so a callback that starts another act does not have its new
    // callback wiped.
    std::function<void()> callback = std::move(_actCallback);
    _actCallback = nullptr;
    if (callback) {
        callback();
    }
}

} // namespace hd
