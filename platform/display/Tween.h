#pragma once

#include "platform/core/Bind.h"
#include "platform/core/Object.h"
#include "platform/display/Animatable.h"
#include "platform/display/Transitions.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pf {

/// Moves numeric properties of a target, or values handed to setters, to given end values over a time, on a curve.
///
/// Start values are read when the tween starts, that is at its first advance past its delay, so a tween chained
/// after another starts from where that one ended. Each run ends on the exact end value; with reverse set, every
/// second run goes back to the start. The tween keeps its target alive until it completes; once complete it lets go
/// of its target, setters and calls, so a finished tween kept somewhere holds nothing alive, and reset() makes it
/// ready again. A property that the target lacks is reported once and skipped.
///
/// Calls are run guarded and may remove or drop the tween, its target or its juggler, or reset the tween.
class Tween : public Object, public IAnimatable {
public:
    using Callback = std::function<void()>;
    using Setter = std::function<void(double)>;

    Tween(Ref<INumericProperties> target, double time, std::string_view transition = Transitions::LINEAR);
    Tween(Ref<INumericProperties> target, double time, Transition transition);

    /// Makes the tween new again for target: no properties, calls, delay, repeats or chained tween.
    void reset(Ref<INumericProperties> target, double time, std::string_view transition = Transitions::LINEAR);
    void reset(Ref<INumericProperties> target, double time, Transition transition);

    /// Animates the named property of the target to endValue; animating it again changes the end value.
    void animate(std::string_view property, double endValue);
    void moveTo(double x, double y);
    void scaleTo(double scale);
    void fadeTo(double alpha);
    void rotateTo(double angle);
    /// Animates a value that is no property of the target: setter gets each value from `from` to `to`.
    void animateSetter(BoundCall<void(double)> setter, double from, double to);

    void advanceTime(double seconds) override;
    bool isComplete() const override { return _complete; }

    /// Empty once the tween is complete.
    const Ref<INumericProperties>& target() const { return _target; }
    /// Seconds into the current run; negative while the delay or a repeat delay runs.
    double currentTime() const { return _currentTime; }
    /// Seconds of one run.
    double totalTime() const { return _totalTime; }
    /// The curve's value at the current time of the current run: 0 at its start, 1 at its end.
    double progress() const;

    double delay() const { return _delay; }
    void setDelay(double seconds);
    /// Runs in all; 0 repeats without end.
    int repeatCount() const { return _repeatCount; }
    void setRepeatCount(int count);
    double repeatDelay() const { return _repeatDelay; }
    void setRepeatDelay(double seconds) { _repeatDelay = seconds; }
    bool reverse() const { return _reverse; }
    void setReverse(bool reverse) { _reverse = reverse; }
    bool roundToInt() const { return _roundToInt; }
    void setRoundToInt(bool round) { _roundToInt = round; }

    /// The name of the curve; empty when it was given as a function.
    const std::string& transition() const { return _transitionName; }
    /// An unknown name is reported and the linear curve used.
    void setTransition(std::string_view name);
    void setTransition(Transition curve);

    /// Started on the same juggler when this tween completes.
    const Ref<Tween>& nextTween() const { return _nextTween; }
    void setNextTween(Ref<Tween> next) { _nextTween = std::move(next); }

    void setOnStart(BoundCall<void()> call) { _onStart = shareCall(call.release()); }
    void setOnUpdate(BoundCall<void()> call) { _onUpdate = shareCall(call.release()); }
    void setOnRepeat(BoundCall<void()> call) { _onRepeat = shareCall(call.release()); }
    void setOnComplete(BoundCall<void()> call) { _onComplete = shareCall(call.release()); }

private:
    // Calls are shared so that one may reset the tween, and so replace itself, while it runs.
    using SharedCall = std::shared_ptr<const Callback>;

    struct Property {
        std::string name;
        double end = 0;
        std::optional<double> start;
        bool failed = false;
    };

    struct SetterTrack {
        std::shared_ptr<const Setter> setter;
        double from = 0;
        double to = 0;
    };

    static SharedCall shareCall(Callback call);
    void resetState(Ref<INumericProperties> target, double time);
    double advanceRun(double seconds, std::uint64_t generation);
    void endRun(std::uint64_t generation);
    bool apply(double ratio, std::uint64_t generation);
    double valueOf(double start, double end, double eased) const;
    bool readStart(Property& property);
    void reportMissing(Property& property);
    bool fire(const SharedCall& call, std::string_view where, std::uint64_t generation);
    double eased(double ratio) const;
    void letGo();

    Ref<INumericProperties> _target;
    std::vector<Property> _properties;
    std::vector<SetterTrack> _setters;
    Transition _curve;
    std::string _transitionName;
    double _totalTime = 0;
    double _currentTime = 0;
    double _delay = 0;
    double _repeatDelay = 0;
    int _repeatCount = 1;
    int _currentCycle = 0;
    bool _reverse = false;
    bool _roundToInt = false;
    bool _started = false;
    bool _complete = false;
    // Counts resets, so that an advance notices when one of its calls has reset the tween.
    std::uint64_t _generation = 0;
    Ref<Tween> _nextTween;
    SharedCall _onStart;
    SharedCall _onUpdate;
    SharedCall _onRepeat;
    SharedCall _onComplete;
};

} // namespace pf
