/*
 * Counts frames and elapsed time as the frame loop reports them, and derives the local UTC offset
 * from the resulting wall time.
 */
#include "platform/core/Clock.h"

#include <ctime>

namespace pf {

Clock& Clock::instance()
{
    static Clock clock;
    return clock;
}

void Clock::advance(double elapsedMs)
{
    ++_frame;
    // A zero or negative step still counts as a frame, but time never runs backwards.
    if (elapsedMs > 0) {
        _milliseconds += elapsedMs;
    }
}

int Clock::utcOffsetMinutes() const
{
    if (_fixedUtcOffset) {
        return *_fixedUtcOffset;
    }
    std::time_t now = static_cast<std::time_t>(wallMilliseconds() / 1000);
    std::tm local{};
    if (localtime_r(&now, &local) == nullptr) {
        return 0;
    }
    // tm_gmtoff is in seconds: 19800 gives 330.
    return static_cast<int>(local.tm_gmtoff / 60);
}

void Clock::reset(std::int64_t wallStartMs)
{
    _frame = 0;
    _milliseconds = 0;
    _wallStart = wallStartMs;
}

} // namespace pf
