/*
 * Counts down to the next refill of all lives in steps of one minute, then begins another hour by
 * itself. The server's figure is stored before the timer starts, because starting a timer that
 * already exists ticks at once and works on that figure.
 */
#include "data/AmuletData.h"

#include "data/RecordLinks.h"
#include "data/ShopListItems.h"
#include "data/User.h"
#include "data/UserBoosters.h"

#include "platform/core/Diagnostics.h"
#include "platform/core/Timer.h"

#include <algorithm>
#include <cmath>

namespace hd {

int AmuletData::_secondsLeft = AmuletData::RECOVERY_ALL_LIVE;
pf::Ref<pf::Timer> AmuletData::_timer;

void AmuletData::setNewYearAmuletTime(int seconds)
{
    _secondsLeft = seconds;
    if (UserBoosters::hasAmulet(std::to_string(ShopListItems::AMULET_OF_NEW_YEAR))) {
        startTimer();
    }
}

void AmuletData::startTimer()
{
    // The first call only creates the timer. On a later call a fresh 3600 drops to 3540 straight
    // away.
    if (!_timer) {
        _timer = pf::Timer::every(TICK_MS, [] { AmuletData::tick(); });
        return;
    }
    _timer->reset();
    _timer->start();
    tick();
}

int AmuletData::minutesToRecoveryAllLife()
{
    // 90 seconds give floor(2.0) = 2 and 89 give 1; 20 give 0, which is raised to 1.
    return std::max(1, static_cast<int>(std::floor(_secondsLeft / 60.0 + 0.5)));
}

void AmuletData::tick()
{
    _secondsLeft -= SECONDS_PER_TICK;
    pf::logLine(pf::LogLevel::Info, "timerRecoveryAllLiveHandler");
    if (_secondsLeft <= 0) {
        // Any overshoot is dropped: -40 becomes a full 3600, so the hint callback below already
        // sees the new hour.
        _secondsLeft = RECOVERY_ALL_LIVE;
        RecordLinks::call(RecordLinks::sendRefresh);
        User::player().setLife(User::player().max_life);
    }
    RecordLinks::call(RecordLinks::newYearHintChanged);
}

void AmuletData::reset()
{
    if (_timer) {
        _timer->stop();
    }
    _timer = nullptr;
    _secondsLeft = RECOVERY_ALL_LIVE;
}

} // namespace hd
