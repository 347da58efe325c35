#include "utils/RealTimer.h"

#include "platform/core/Clock.h"
#include "platform/core/Diagnostics.h"
#include "platform/desktop/Runtime.h"

namespace hd {

RealTimer::RealTimer(double delayMs, bool repeat, pf::BoundCall<void()> call)
    : _delay(delayMs), _repeat(repeat), _call(call.release())
{
}

RealTimer::~RealTimer()
{
    if (_running && pf::Runtime::exists()) {
        pf::Runtime::instance().removeEventListener(pf::Event::ENTER_FRAME, this, &RealTimer::onEnterFrame);
    }
}

pf::Ref<RealTimer> RealTimer::after(double delayMs, pf::BoundCall<void()> call)
{
    auto timer = pf::make<RealTimer>(delayMs, false, std::move(call));
    timer->start();
    return timer;
}

pf::Ref<RealTimer> RealTimer::every(double intervalMs, pf::BoundCall<void()> call)
{
    auto timer = pf::make<RealTimer>(intervalMs, true, std::move(call));
    timer->start();
    return timer;
}

void RealTimer::start()
{
    if (_running || !pf::Runtime::exists()) {
        return;
    }
    _running = true;
    _count = 0;
    _due = pf::Clock::instance().milliseconds() + _delay;
    pf::Runtime::instance().addEventListener(pf::Event::ENTER_FRAME, this, &RealTimer::onEnterFrame);
}

void RealTimer::stop()
{
    if (!_running) {
        return;
    }
    _running = false;
    if (pf::Runtime::exists()) {
        pf::Runtime::instance().removeEventListener(pf::Event::ENTER_FRAME, this, &RealTimer::onEnterFrame);
    }
}

void RealTimer::onEnterFrame()
{
    if (!_running || pf::Clock::instance().milliseconds() < _due) {
        return;
    }
    ++_count;
    if (_repeat) {
        // Periods missed while the clock jumped or the game slept are dropped: firing once a frame to catch up on
        // them would send a probe every frame for as long as the jump was.
        const double now = pf::Clock::instance().milliseconds();
        _due += _delay;
        if (_due <= now) {
            _due = now + _delay;
        }
    } else {
        stop();
    }
    // The owner of this timer may drop it inside the call; it stays alive until the call is over.
    pf::Ref<RealTimer> alive = self<RealTimer>();
    std::function<void()> call = _call;
    pf::runGuarded("real-time timer", call);
}

} // namespace hd
