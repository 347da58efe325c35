#pragma once

#include "platform/core/Bind.h"
#include "platform/core/EventDispatcher.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace pf {

/// A millisecond timer of the game. It sends TIMER each time its delay has passed and TIMER_COMPLETE after the last
/// repeat (repeatCount 0 repeats without end). Timers run on game time, which stops while the game is suspended.
class Timer : public EventDispatcher {
public:
    Timer(double delayMs, int repeatCount = 0) : _delay(delayMs), _repeatCount(repeatCount) {}
    ~Timer() override;

    void start();
    void stop();
    /// Stops and sets the count back to 0.
    void reset();

    bool running() const { return _running; }
    int currentCount() const { return _currentCount; }
    double delay() const { return _delay; }
    void setDelay(double delayMs);
    int repeatCount() const { return _repeatCount; }
    void setRepeatCount(int count) { _repeatCount = count; }

    /// A one-shot call after delayMs, bound weak or keep. The returned timer may be stopped; it need not be kept.
    static Ref<Timer> after(double delayMs, BoundCall<void()> call);
    /// A call every intervalMs until the returned timer is stopped; it need not be kept.
    static Ref<Timer> every(double intervalMs, BoundCall<void()> call);

    /// Advances game time for every running timer. The frame loop calls it, except while suspended.
    static void advanceAll(double elapsedMs);
    /// Game time in milliseconds since the start, without the time spent suspended.
    static double now();
    /// Stops and forgets every timer; for tests and a fresh start.
    static void stopAll();

private:
    void fire();
    /// Endless timers due before from move their next tick on by whole intervals to from or later.
    static void skipMissedTicks(double from);

    double _delay = 0;
    int _repeatCount = 0;
    int _currentCount = 0;
    bool _running = false;
    double _due = 0;
    std::uint64_t _order = 0;
    std::function<void()> _call;
    bool _selfHeld = false;
};

} // namespace pf
