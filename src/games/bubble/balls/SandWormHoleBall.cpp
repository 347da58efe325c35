#include "games/bubble/balls/SandWormHoleBall.h"

#include "games/bubble/balls/BallType.h"

namespace hd {

SandWormHoleBall::SandWormHoleBall()
{
    setType(static_cast<int>(BallType::SAND_WORM_HOLE));
}

void SandWormHoleBall::upgrade(double delayMs)
{
    if (delayMs > 0) {
        // The picture times the step: a hole whose picture is gone has left the board.
        if (onLifeStepLater) {
            onLifeStepLater(delayMs);
        }
        return;
    }
    ++_lifeStep;
    _closed = _lifeStep > LIFE_TIME;
    if (onLifeStep) {
        onLifeStep(_closed);
    }
}

} // namespace hd
