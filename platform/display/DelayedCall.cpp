#include "platform/display/DelayedCall.h"

#include "platform/core/Diagnostics.h"

#include <algorithm>

namespace pf {

namespace {

/// A delay that is this close to its end has passed: frame times do not add up exactly.
constexpr double END_TOLERANCE = 1e-9;

} // namespace

DelayedCall::DelayedCall(BoundCall<void()> call, double delay)
{
    reset(std::move(call), delay);
}

void DelayedCall::reset(BoundCall<void()> call, double delay)
{
    ++_generation;
    _call = call ? std::make_shared<const Callback>(call.release()) : nullptr;
    _totalTime = std::max(delay, 0.0);
    _currentTime = 0;
    _repeatCount = 1;
    _calls = 0;
    _complete = false;
}

void DelayedCall::setRepeatCount(int count)
{
    _repeatCount = std::max(count, 0);
}

void DelayedCall::advanceTime(double seconds)
{
    if (!(seconds > 0) || _complete) {
        return;
    }
    Ref<Object> alive = weak_from_this().lock();
    const std::uint64_t generation = _generation;
    _currentTime += seconds;
    while (!_complete && _currentTime + END_TOLERANCE >= _totalTime) {
        _currentTime = std::max(_currentTime - _totalTime, 0.0);
        if (!fire(generation)) {
            return;
        }
        // A call without delay repeats once a frame, not without end within one.
        if (_totalTime <= 0) {
            _currentTime = 0;
            return;
        }
    }
}

void DelayedCall::complete()
{
    if (_complete) {
        return;
    }
    Ref<Object> alive = weak_from_this().lock();
    _repeatCount = _calls + 1;
    _currentTime = _totalTime;
    fire(_generation);
}

bool DelayedCall::fire(std::uint64_t generation)
{
    ++_calls;
    if (_repeatCount != 0 && _calls >= _repeatCount) {
        _complete = true;
    }
    std::shared_ptr<const Callback> call = _call;
    if (_complete) {
        // A finished call holds nothing alive, whoever keeps it.
        _call.reset();
    }
    if (call) {
        runGuarded("delayed call", [&call] { (*call)(); });
    }
    return generation == _generation;
}

} // namespace pf
