/*
 * Keeps the shared count of live bombs in step with each bomb's fate: the constructor adds one,
 * and countOut takes it off at most once. It also clamps and reports the countdown, and follows a
 * blast with a delayed callback.
 */
#include "games/bubble/balls/cherryBomb/CherryBombBall.h"

#include "platform/core/Timer.h"

#include <algorithm>

namespace hd {

int CherryBombBall::createdCount = 0;

CherryBombBall::CherryBombBall()
{
    ++createdCount;
    setSubType(CHERRY_BOMB);
}

void CherryBombBall::setCountdownTime(int value)
{
    if (value == _countdownTime) {
        return;
    }
    _countdownTime = std::clamp(value, 0, MAX_COUNTDOWN);
    if (onCountdownChanged) {
        onCountdownChanged(_countdownTime);
    }
}

std::uint32_t CherryBombBall::applyTransform(std::uint32_t subtype)
{
    // Counting out comes first, because countOut tests isCherryBomb, which may be false under the
    // new subtype.
    countOut();
    return BallModel::applyTransform(subtype);
}

void CherryBombBall::onCollected()
{
    countOut();
}

void CherryBombBall::explode()
{
    std::function<void()> onEnd = [callback = explodeCompleteCallback]() mutable {
        // exchange empties the captured callback, so a second call of onEnd would schedule
        // nothing.
        if (callback) {
            pf::Timer::after(EXPLODE_COMPLETE_DELAY_MS, std::exchange(callback, nullptr));
        }
    };
    if (playBlast) {
        playBlast(*this, std::move(onEnd));
    } else {
        onEnd();
    }
}

void CherryBombBall::countOut()
{
    // A bomb leaves the live count once, whichever comes first.
    if (_live && isCherryBomb()) {
        --createdCount;
        _live = false;
    }
}

} // namespace hd
