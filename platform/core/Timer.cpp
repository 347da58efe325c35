#include "platform/core/Timer.h"

#include "platform/core/Diagnostics.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace pf {

namespace {

struct Schedule {
    double now = 0;
    std::uint64_t nextOrder = 0;
    // Running timers. A timer made by after() or every() is held here, so its caller need not keep it.
    std::vector<Ref<Timer>> held;
    std::vector<WeakRef<Timer>> running;
};

Schedule& schedule()
{
    static Schedule instance;
    return instance;
}

/// A timer that repeats without end and fell further behind than this, as when a frame comes after the device slept
/// for days, fires only for the ticks of this last stretch: catching up on every tick would stall the game for
/// minutes. Timers with a count of repeats catch up whole, so that they complete when they should.
constexpr double CATCH_UP_WINDOW_MS = 10 * 60 * 1000;
/// Fires in one advance at most; past them, the endless timers still behind skip to the present.
constexpr int MOST_FIRES = 100000;

} // namespace

Timer::~Timer() = default;

void Timer::setDelay(double delayMs)
{
    _delay = delayMs;
    if (_running) {
        _due = schedule().now + std::max(_delay, 0.0);
    }
}

void Timer::start()
{
    if (_running) {
        return;
    }
    Schedule& s = schedule();
    _running = true;
    _due = s.now + std::max(_delay, 0.0);
    _order = s.nextOrder++;
    s.running.push_back(std::static_pointer_cast<Timer>(shared_from_this()));
    if (_selfHeld) {
        s.held.push_back(std::static_pointer_cast<Timer>(shared_from_this()));
    }
}

void Timer::stop()
{
    if (!_running) {
        return;
    }
    _running = false;
    Schedule& s = schedule();
    std::erase_if(s.running, [this](const WeakRef<Timer>& timer) {
        Ref<Timer> alive = timer.lock();
        return !alive || alive.get() == this;
    });
    if (_selfHeld) {
        // Drop our own hold last: this may be the final reference.
        auto found =
            std::find_if(s.held.begin(), s.held.end(), [this](const Ref<Timer>& t) { return t.get() == this; });
        if (found != s.held.end()) {
            Ref<Timer> last = std::move(*found);
            s.held.erase(found);
        }
    }
}

void Timer::reset()
{
    stop();
    _currentCount = 0;
}

void Timer::fire()
{
    Ref<Timer> alive = std::static_pointer_cast<Timer>(shared_from_this());
    ++_currentCount;
    bool last = _repeatCount > 0 && _currentCount >= _repeatCount;
    if (last) {
        stop();
    } else {
        _due += std::max(_delay, 1.0);
    }
    if (_call) {
        runGuarded("timer", _call);
    }
    dispatchEventWith(std::string(Event::TIMER));
    if (last) {
        dispatchEventWith(std::string(Event::TIMER_COMPLETE));
    }
}

Ref<Timer> Timer::after(double delayMs, BoundCall<void()> call)
{
    auto timer = make<Timer>(delayMs, 1);
    timer->_call = call.release();
    timer->_selfHeld = true;
    timer->start();
    return timer;
}

Ref<Timer> Timer::every(double intervalMs, BoundCall<void()> call)
{
    auto timer = make<Timer>(intervalMs, 0);
    timer->_call = call.release();
    timer->_selfHeld = true;
    timer->start();
    return timer;
}

void Timer::advanceAll(double elapsedMs)
{
    Schedule& s = schedule();
    double target = s.now + std::max(elapsedMs, 0.0);
    skipMissedTicks(target - CATCH_UP_WINDOW_MS);
    // Fire due timers in time order, then in the order they were started; a timer started by a call runs from now.
    int fires = 0;
    for (; fires < MOST_FIRES; ++fires) {
        Ref<Timer> next;
        for (const auto& weakTimer : s.running) {
            Ref<Timer> timer = weakTimer.lock();
            if (!timer || !timer->_running || timer->_due > target) {
                continue;
            }
            if (!next || timer->_due < next->_due || (timer->_due == next->_due && timer->_order < next->_order)) {
                next = timer;
            }
        }
        if (!next) {
            break;
        }
        s.now = std::max(s.now, next->_due);
        next->fire();
    }
    if (fires == MOST_FIRES) {
        skipMissedTicks(target);
    }
    s.now = target;
    std::erase_if(s.running, [](const WeakRef<Timer>& timer) { return timer.expired(); });
}

void Timer::skipMissedTicks(double from)
{
    for (const auto& weakTimer : schedule().running) {
        Ref<Timer> timer = weakTimer.lock();
        if (timer && timer->_running && timer->_repeatCount == 0 && timer->_due < from) {
            const double interval = std::max(timer->_delay, 1.0);
            timer->_due += std::ceil((from - timer->_due) / interval) * interval;
        }
    }
}

double Timer::now()
{
    return schedule().now;
}

void Timer::stopAll()
{
    Schedule& s = schedule();
    std::vector<WeakRef<Timer>> running = s.running;
    for (const auto& weakTimer : running) {
        if (Ref<Timer> timer = weakTimer.lock()) {
            timer->stop();
        }
    }
    s.running.clear();
    s.held.clear();
}

} // namespace pf
