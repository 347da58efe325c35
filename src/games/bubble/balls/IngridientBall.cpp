/*
 * Latches the start of an ingredient's exit, so repeated calls answer false.
 */
#include "games/bubble/balls/IngridientBall.h"

namespace hd {

bool IngridientBall::finishFalling()
{
    if (_exitStarted) {
        return false;
    }
    _exitStarted = true;
    return true;
}

} // namespace hd
