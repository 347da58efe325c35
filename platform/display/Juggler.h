#pragma once

#include "platform/core/Bind.h"
#include "platform/core/Object.h"
#include "platform/display/Animatable.h"
#include "platform/display/Transitions.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string_view>
#include <utility>
#include <vector>

namespace pf {

class DelayedCall;
class Tween;

/// An animation clock: it hands the time it is given on to its tweens, delayed calls, clips and child clocks.
///
/// A juggler added to another is a nested clock: it runs only while it is in its parent, at its own speed, and may be
/// paused on its own, so a screen's or a level's animations stop and end together. What finishes (a tween, a delayed
/// call) is let go; a tween's chained tween is then added in its place. Objects may be added and removed while the
/// juggler advances them: those added start with the next advance, and those removed are not advanced again.
class Juggler : public Object, public IAnimatable {
public:
    using Id = std::uint32_t;
    using PropertyList = std::initializer_list<std::pair<std::string_view, double>>;

    /// The display's main clock, advanced by the frame loop while the game is not suspended.
    static Juggler& main();

    /// Adds object, unless it is here already, and gives its id; 0 for no object.
    Id add(Ref<IAnimatable> object);
    void remove(const IAnimatable* object);
    void remove(const Ref<IAnimatable>& object) { remove(object.get()); }
    /// False when nothing here has that id.
    bool removeByID(Id id);
    bool contains(const IAnimatable* object) const;
    bool contains(const Ref<IAnimatable>& object) const { return contains(object.get()); }

    /// Removes every tween of this target, which is known by its identity.
    void removeTweens(const INumericProperties* target);
    void removeTweens(const Ref<INumericProperties>& target) { removeTweens(target.get()); }
    bool containsTweens(const INumericProperties* target) const;
    bool containsTweens(const Ref<INumericProperties>& target) const { return containsTweens(target.get()); }

    /// Removes everything at once.
    void purge();

    /// Adds a tween of the given properties of target to their end values.
    Ref<Tween> tween(Ref<INumericProperties> target, double time, PropertyList properties,
                     std::string_view transition = Transitions::LINEAR, double delay = 0,
                     BoundCall<void()> onComplete = {});
    /// Calls call once, after seconds.
    Ref<DelayedCall> delayCall(BoundCall<void()> call, double seconds);
    /// Calls call every interval seconds, count times in all; 0 for without end.
    Ref<DelayedCall> repeatCall(BoundCall<void()> call, double interval, int count = 0);

    void advanceTime(double seconds) override;

    /// Seconds this clock has run, after its speed.
    double elapsedTime() const { return _elapsedTime; }
    /// Its speed against its parent's: 2 runs twice as fast, 0 stands still.
    double timeScale() const { return _timeScale; }
    void setTimeScale(double scale) { _timeScale = scale; }
    bool paused() const { return _paused; }
    void setPaused(bool paused) { _paused = paused; }

    /// Objects on the clock, for diagnostics.
    std::size_t size() const;
    /// The targets of the tweens on the clock, for diagnostics.
    std::vector<const INumericProperties*> tweenTargets() const;

private:
    struct Entry {
        Ref<IAnimatable> object;
        // Set when the object is a tween, for removeTweens() and chaining.
        Tween* tween = nullptr;
        Id id = 0;
    };

    class Busy;

    void drop(std::size_t index);
    void finish(std::size_t index);
    void compact();

    std::vector<Entry> _entries;
    Id _nextId = 1;
    int _busy = 0;
    double _elapsedTime = 0;
    double _timeScale = 1;
    bool _paused = false;
};

} // namespace pf
