#include "platform/core/Clock.h"

namespace pf {

Clock& Clock::instance()
{
    static Clock clock;
    return clock;
}

void Clock::advance(double elapsedMs)
{
    ++_frame;
    if (elapsedMs > 0) {
        _milliseconds += elapsedMs;
    }
}

void Clock::reset(std::int64_t wallStartMs)
{
    _frame = 0;
    _milliseconds = 0;
    _wallStart = wallStartMs;
}

} // namespace pf
