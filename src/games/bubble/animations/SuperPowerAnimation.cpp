#include "games/bubble/animations/SuperPowerAnimation.h"

#include "games/bubble/IBubbleCell.h"
#include "games/bubble/balls/BaseBall.h"
#include "games/bubble/mechanics/MechanicsBoard.h"
#include "platform/display/Sprite.h"

namespace hd {

SuperPowerAnimation::SuperPowerAnimation(IBubbleCell& epicentre, std::vector<BubblePosition> affectedCells)
    : _epicentre(&epicentre), _affectedCells(std::move(affectedCells))
{
}

SuperPowerAnimation::~SuperPowerAnimation() = default;

void SuperPowerAnimation::construct()
{
    pf::EventDispatcher::construct();
    if (MechanicsBoard* board = MechanicsBoard::current()) {
        _fieldContainer = board->pieceLayer().self<pf::Sprite>();
    }
    defineVulnerableCells();
    defineVulnerableItems();
}

void SuperPowerAnimation::defineVulnerableCells()
{
    _vulnerableCells.clear();
}

void SuperPowerAnimation::defineVulnerableItems()
{
    MechanicsBoard* board = MechanicsBoard::current();
    if (board == nullptr) {
        return;
    }
    for (const BubblePosition& position : _affectedCells) {
        IBubbleCell* cell = board->cellAt(static_cast<int>(position.x()), static_cast<int>(position.y()));
        const BallRef ball = cell != nullptr ? cell->ball() : nullptr;
        if (!ball || !ball->isOfPrimeType() || ball->affectedBySuperPower()) {
            continue;
        }
        ball->setAffectedBySuperPower(true);
        if (pf::Ref<BaseBall> piece = BaseBall::existing(*ball)) {
            _vulnerableItems.push_back(piece);
        }
    }
}

} // namespace hd
