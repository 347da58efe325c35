#pragma once

#include "platform/core/Object.h"

namespace pf {
class Timer;
}

namespace hd {

/// The New Year amulet's clock: while the player holds it, all lives come back every hour. The server sends the
/// time left; the clock counts it down each minute from then on.
class AmuletData {
public:
    AmuletData() = delete;

    static constexpr int RECOVERY_ALL_LIVE = 3600;
    static constexpr double TICK_MS = 60000;
    static constexpr int SECONDS_PER_TICK = 60;

    /// The server's seconds left; starts the clock when the player holds the amulet.
    static void setNewYearAmuletTime(int seconds);
    /// Starts the clock. A running clock starts over and counts one minute at once.
    static void startTimer();
    /// The minutes left, at least 1, to the nearest whole minute.
    static int minutesToRecoveryAllLife();
    static int secondsLeft() { return _secondsLeft; }
    static const pf::Ref<pf::Timer>& timer() { return _timer; }

    /// One minute; the clock calls it.
    static void tick();
    /// Forgets the clock; for a fresh start and tests.
    static void reset();

private:
    static int _secondsLeft;
    static pf::Ref<pf::Timer> _timer;
};

} // namespace hd
