/*
 * Moves properties and setter values over time, with the caller's functions running in between.
 * advanceTime cuts the given seconds into runs and hands them to advanceRun, which moves the
 * clock, fires the start call once, applies the eased values, fires the update call and closes a
 * finished run through endRun. A call may reset the tween, so the generation taken when the
 * advance began is compared after the calls, and the advance stops when it differs. Waiting is
 * held as a negative current time, which serves the delay and the repeat delay alike.
 */
#include "platform/display/Tween.h"

#include "platform/core/Diagnostics.h"

#include <algorithm>
#include <cmath>

namespace pf {

namespace {

/// A run takes at least this long, so that a tween of no time still has a start and an end.
constexpr double MIN_TIME = 0.0001;
/// A run that is this close to its end has ended: frame times do not add up exactly.
constexpr double END_TOLERANCE = 1e-9;

} // namespace

Tween::Tween(Ref<INumericProperties> target, double time, std::string_view transition)
{
    reset(std::move(target), time, transition);
}

Tween::Tween(Ref<INumericProperties> target, double time, Transition transition)
{
    reset(std::move(target), time, std::move(transition));
}

void Tween::reset(Ref<INumericProperties> target, double time, std::string_view transition)
{
    // resetState leaves the curve alone, so the transition has to be set after it.
    resetState(std::move(target), time);
    setTransition(transition);
}

void Tween::reset(Ref<INumericProperties> target, double time, Transition transition)
{
    resetState(std::move(target), time);
    setTransition(std::move(transition));
}

void Tween::resetState(Ref<INumericProperties> target, double time)
{
    // An advance further up the call stack sees the new number and stops, instead of spending its
    // remaining time on the new animation.
    ++_generation;
    _target = std::move(target);
    _properties.clear();
    _setters.clear();
    // The ratio divides by this time, so it must stay above zero.
    _totalTime = std::max(time, MIN_TIME);
    _currentTime = 0;
    _delay = 0;
    _repeatDelay = 0;
    _repeatCount = 1;
    _currentCycle = 0;
    _reverse = false;
    _roundToInt = false;
    _started = false;
    _complete = false;
    _nextTween.reset();
    _onStart.reset();
    _onUpdate.reset();
    _onRepeat.reset();
    _onComplete.reset();
}

void Tween::animate(std::string_view property, double endValue)
{
    // Only the end changes: a start that was read is kept, so a running value jumps to the new
    // line. Half way from 0 to 10 on the linear curve it stands at 5; with the end changed to 20
    // the next step starts from 10.
    auto found = std::find_if(_properties.begin(), _properties.end(),
                              [property](const Property& known) { return known.name == property; });
    if (found != _properties.end()) {
        found->end = endValue;
        return;
    }
    _properties.push_back(Property{std::string(property), endValue, std::nullopt, false});
}

void Tween::moveTo(double x, double y)
{
    animate("x", x);
    animate("y", y);
}

void Tween::scaleTo(double scale)
{
    animate("scaleX", scale);
    animate("scaleY", scale);
}

void Tween::fadeTo(double alpha)
{
    animate("alpha", alpha);
}

void Tween::rotateTo(double angle)
{
    animate("rotation", angle);
}

void Tween::animateSetter(BoundCall<void(double)> setter, double from, double to)
{
    if (!setter) {
        return;
    }
    _setters.push_back(SetterTrack{std::make_shared<const Setter>(setter.release()), from, to});
}

// The current time plus the delay is the time already spent, and that sum is kept. With a delay of
// 2 and a current time of -0.5, 1.5 seconds are spent, so a new delay of 3 gives -1.5.
void Tween::setDelay(double seconds)
{
    // Only the part of the wait that is still to come moves.
    _currentTime = _currentTime + _delay - seconds;
    _delay = seconds;
}

void Tween::setRepeatCount(int count)
{
    // A negative count becomes 0 and so repeats without end.
    _repeatCount = std::max(count, 0);
}

void Tween::setTransition(std::string_view name)
{
    Transition curve = Transitions::find(name);
    if (!curve) {
        logLine(LogLevel::Error, "Tween: no transition named \"" + std::string(name) + "\"; the linear one is used");
        curve = Transitions::find(Transitions::LINEAR);
        // The stored name follows the curve in use, so transition() does not tell the unknown
        // name.
        name = Transitions::LINEAR;
    }
    _curve = std::move(curve);
    _transitionName = std::string(name);
}

void Tween::setTransition(Transition curve)
{
    if (!curve) {
        setTransition(Transitions::LINEAR);
        return;
    }
    _curve = std::move(curve);
    _transitionName.clear();
}

double Tween::progress() const
{
    if (!_started) {
        return 0;
    }
    // In a repeat delay the time is negative and clamps to 0. Before a backward run that ratio
    // gives 1, the end value at which the target is waiting.
    return eased(std::clamp(_currentTime / _totalTime, 0.0, 1.0));
}

Tween::SharedCall Tween::shareCall(Callback call)
{
    if (!call) {
        return nullptr;
    }
    return std::make_shared<const Callback>(std::move(call));
}

void Tween::advanceTime(double seconds)
{
    // Written as a negation so that NaN is turned away along with zero and negative times.
    if (!(seconds > 0) || _complete) {
        return;
    }
    // Whatever the calls below drop, the tween stays alive until this advance is over.
    Ref<Object> alive = weak_from_this().lock();
    const std::uint64_t generation = _generation;
    double left = seconds;
    // With runs of 1 second and no repeat delay, 2.5 seconds take three passes and leave the third
    // run at 0.5. Each pass fires its own update call.
    while (left > 0 && !_complete && generation == _generation) {
        left = advanceRun(left, generation);
    }
}

// Advances within one run and gives back the time that is left over for the next run.
double Tween::advanceRun(double seconds, std::uint64_t generation)
{
    // A negative current time makes the rest longer: at -0.5 in a run of 2 seconds, 2.5 are left.
    double rest = _totalTime - _currentTime;
    double carry = std::max(seconds - rest, 0.0);
    _currentTime = std::min(_currentTime + seconds, _totalTime);
    // Ten steps of 0.1 add up to slightly less than 1. Snapping makes the ratio exactly 1 and lets
    // the end test below succeed in this frame.
    if (_totalTime - _currentTime < END_TOLERANCE) {
        _currentTime = _totalTime;
    }
    if (_currentTime <= 0) {
        return 0;
    }
    if (!_started) {
        // Set before the call, so that an advance made from inside the call does not fire it
        // again.
        _started = true;
        if (!fire(_onStart, "tween start", generation)) {
            return 0;
        }
    }
    if (!apply(_currentTime / _totalTime, generation) || !fire(_onUpdate, "tween update", generation)) {
        return 0;
    }
    if (_currentTime >= _totalTime) {
        endRun(generation);
    }
    return carry;
}

void Tween::endRun(std::uint64_t generation)
{
    // Cycles count from 0: with a count of 3, cycles 0 and 1 have a successor and cycle 2 is the
    // last.
    bool another = _repeatCount == 0 || _currentCycle + 1 < _repeatCount;
    if (another) {
        // Time and cycle are moved on before the call. Nothing is written after it, so a reset
        // made by the call stays intact.
        _currentTime = -_repeatDelay;
        ++_currentCycle;
        fire(_onRepeat, "tween repeat", generation);
        return;
    }
    // Set before the call, so that the call sees a complete tween. If the call resets the tween,
    // letGo is skipped, as it would drop the new target.
    _complete = true;
    if (fire(_onComplete, "tween complete", generation)) {
        letGo();
    }
}

double Tween::eased(double ratio) const
{
    // Odd cycles run the curve backwards: a ratio of 0.25 is looked up at 0.75.
    bool backwards = _reverse && _currentCycle % 2 == 1;
    double share = backwards ? 1 - ratio : ratio;
    // The ends are exact whatever the curve computes there.
    if (share <= 0) {
        return 0;
    }
    if (share >= 1) {
        return 1;
    }
    return _curve(share);
}

double Tween::valueOf(double start, double end, double share) const
{
    // The ends are chosen directly, because start + (end - start) can differ from end by rounding.
    // A share outside 0 to 1 is not clamped and carries the value past an end.
    double value = share == 0 ? start : share == 1 ? end : start + (end - start) * share;
    return _roundToInt ? std::round(value) : value;
}

bool Tween::apply(double ratio, std::uint64_t generation)
{
    double share = eased(ratio);
    for (Property& property : _properties) {
        // Starts are read here on the first applied step, which is after the start call, so that
        // call can still set up the target.
        if (property.failed || (!property.start && !readStart(property))) {
            continue;
        }
        if (!_target->setNumberProperty(property.name, valueOf(*property.start, property.end, share))) {
            reportMissing(property);
        }
    }
    for (const auto& entry : _setters) {
        // The setter may reset the tween and clear this list. The copy keeps the function alive
        // while it runs, and the loop is left before it touches the cleared list.
        std::shared_ptr<const Setter> setter = entry.setter;
        double value = valueOf(entry.from, entry.to, share);
        runGuarded("tween setter", [&setter, value] { (*setter)(value); });
        if (generation != _generation) {
            return false;
        }
    }
    return true;
}

bool Tween::readStart(Property& property)
{
    std::optional<double> start = _target ? _target->numberProperty(property.name) : std::nullopt;
    if (!start) {
        reportMissing(property);
        return false;
    }
    property.start = start;
    return true;
}

void Tween::reportMissing(Property& property)
{
    property.failed = true;
    const char* what = _target ? "Tween: the target has no number property \"" : "Tween: no target to animate \"";
    logLine(LogLevel::Error, what + property.name + "\"");
}

// Tells whether the tween is still the one the advance began with; a call that is not set changes
// nothing about that.
bool Tween::fire(const SharedCall& call, std::string_view where, std::uint64_t generation)
{
    if (call) {
        SharedCall running = call;
        runGuarded(where, [&running] { (*running)(); });
    }
    return generation == _generation;
}

// The next tween stays set, so nextTween() still answers after completion.
void Tween::letGo()
{
    _target.reset();
    _setters.clear();
    _onStart.reset();
    _onUpdate.reset();
    _onRepeat.reset();
    _onComplete.reset();
}

} // namespace pf
