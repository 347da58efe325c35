/*
 * Keeps a list of animatable objects and passes each advance of time on to them, scaled by the
 * clock's speed. Methods that advance or remove entries hold a Busy guard, under which drop()
 * empties slots without shifting the others; compact() erases the empty ones when the outermost
 * guard ends. An object that reports itself complete goes through finish(), which also queues a
 * tween's successor. The tween and call helpers build an object, configure it and hand it to
 * add().
 */
#include "platform/display/Juggler.h"

#include "platform/display/DelayedCall.h"
#include "platform/display/Tween.h"

#include <algorithm>

namespace pf {

/// Marks the juggler busy: while it is, removal leaves an empty slot, so that indices stay valid for a loop over the
/// slots even when something that goes re-enters the juggler. The last one out sweeps the empty slots away. What
/// goes, or a call, may drop the juggler itself; it stays alive until it is no longer busy.
class Juggler::Busy {
public:
    explicit Busy(Juggler& juggler) : _alive(juggler.weak_from_this().lock()), _juggler(juggler) { ++_juggler._busy; }
    ~Busy()
    {
        // Guards nest: a remove() made from inside advanceTime() takes the count from 1 to 2 and
        // back to 1, so nothing is swept until the advance itself ends.
        if (--_juggler._busy == 0) {
            _juggler.compact();
        }
    }
    // A copy would lower the count twice for one increment and sweep too early.
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;

private:
    // Released after the destructor's body, so compact() still has a juggler to work on.
    Ref<Object> _alive;
    Juggler& _juggler;
};

Juggler& Juggler::main()
{
    static Ref<Juggler> clock = make<Juggler>();
    return *clock;
}

Juggler::Id Juggler::add(Ref<IAnimatable> object)
{
    // A juggler holding itself would advance itself without end. The null case also serves
    // finish(), which passes null when no tween follows.
    if (!object || object.get() == this) {
        return 0;
    }
    for (const Entry& entry : _entries) {
        if (entry.object == object) {
            return entry.id;
        }
    }
    Id id = _nextId++;
    // Taken before the move below empties object. The raw pointer stays valid as long as the entry
    // holds its object.
    auto* tween = dynamic_cast<Tween*>(object.get());
    _entries.push_back(Entry{std::move(object), tween, id});
    return id;
}

void Juggler::remove(const IAnimatable* object)
{
    if (!object) {
        return;
    }
    Busy busy(*this);
    for (std::size_t i = 0; i < _entries.size(); ++i) {
        if (_entries[i].object.get() == object) {
            drop(i);
            return;
        }
    }
}

bool Juggler::removeByID(Id id)
{
    Busy busy(*this);
    for (std::size_t i = 0; i < _entries.size(); ++i) {
        // An emptied slot keeps its id until it is swept, so the object is checked too; otherwise
        // a second removal during an advance would also report true.
        if (_entries[i].object && _entries[i].id == id) {
            drop(i);
            return true;
        }
    }
    return false;
}

bool Juggler::contains(const IAnimatable* object) const
{
    return object && std::any_of(_entries.begin(), _entries.end(),
                                 [object](const Entry& entry) { return entry.object.get() == object; });
}

void Juggler::removeTweens(const INumericProperties* target)
{
    if (!target) {
        return;
    }
    Busy busy(*this);
    for (std::size_t i = 0; i < _entries.size(); ++i) {
        // The loop goes on after a match, since a target may have several tweens. The size is read
        // again on each pass, so a tween added by something that goes is looked at too.
        if (_entries[i].object && _entries[i].tween && _entries[i].tween->target().get() == target) {
            drop(i);
        }
    }
}

bool Juggler::containsTweens(const INumericProperties* target) const
{
    return target && std::any_of(_entries.begin(), _entries.end(), [target](const Entry& entry) {
               return entry.object && entry.tween && entry.tween->target().get() == target;
           });
}

void Juggler::purge()
{
    Busy busy(*this);
    for (std::size_t i = 0; i < _entries.size(); ++i) {
        drop(i);
    }
}

Ref<Tween> Juggler::tween(Ref<INumericProperties> target, double time, PropertyList properties,
                          std::string_view transition, double delay, BoundCall<void()> onComplete)
{
    auto tween = make<Tween>(std::move(target), time, transition);
    for (const auto& [name, endValue] : properties) {
        tween->animate(name, endValue);
    }
    tween->setDelay(delay);
    tween->setOnComplete(std::move(onComplete));
    // Added last, so the tween is on the clock only once its properties, delay and callback are
    // set.
    add(tween);
    return tween;
}

Ref<DelayedCall> Juggler::delayCall(BoundCall<void()> call, double seconds)
{
    auto delayed = make<DelayedCall>(std::move(call), seconds);
    add(delayed);
    return delayed;
}

Ref<DelayedCall> Juggler::repeatCall(BoundCall<void()> call, double interval, int count)
{
    auto delayed = make<DelayedCall>(std::move(call), interval);
    delayed->setRepeatCount(count);
    add(delayed);
    return delayed;
}

void Juggler::advanceTime(double seconds)
{
    // At a time scale of 2, 0.5 seconds become 1 second for the objects here; a nested juggler
    // then applies its own scale to that second.
    double scaled = seconds * _timeScale;
    // Written as a negated comparison so that NaN is turned away along with zero and negative
    // time.
    if (_paused || !(scaled > 0)) {
        return;
    }
    Busy busy(*this);
    _elapsedTime += scaled;

    // Only what was here when the advance began; slots keep their places until it ends.
    const std::size_t count = _entries.size();
    for (std::size_t i = 0; i < count; ++i) {
        // A copy, not a reference: the call below may add objects and reallocate the entries, or
        // remove this one.
        Ref<IAnimatable> object = _entries[i].object;
        if (!object) {
            continue;
        }
        object->advanceTime(scaled);
        // The object may have been removed during its own advance. If it was also added again it
        // sits in a later slot, and this one no longer matches.
        if (_entries[i].object == object && object->isComplete()) {
            finish(i);
        }
    }
}

std::size_t Juggler::size() const
{
    return static_cast<std::size_t>(
        std::count_if(_entries.begin(), _entries.end(), [](const Entry& entry) { return entry.object != nullptr; }));
}

std::vector<const INumericProperties*> Juggler::tweenTargets() const
{
    std::vector<const INumericProperties*> targets;
    for (const Entry& entry : _entries) {
        if (entry.object && entry.tween) {
            // A target with several tweens appears once for each. The pointers own nothing.
            targets.push_back(entry.tween->target().get());
        }
    }
    return targets;
}

void Juggler::drop(std::size_t index)
{
    if (!_entries[index].object) {
        return;
    }
    // Clear the slot before the object goes: what goes with it may come back to this clock.
    Ref<IAnimatable> last = std::move(_entries[index].object);
    _entries[index].tween = nullptr;
}

// Called while busy.
void Juggler::finish(std::size_t index)
{
    // Read before drop(), which clears the slot's tween pointer.
    Ref<Tween> next = _entries[index].tween ? _entries[index].tween->nextTween() : nullptr;
    drop(index);
    // The successor goes to the end of the list, beyond the count advanceTime() took, so it gets
    // no time from the current advance.
    add(std::move(next));
}

void Juggler::compact()
{
    // Shifts later entries down, which is why it must wait until no loop holds an index.
    std::erase_if(_entries, [](const Entry& entry) { return !entry.object; });
}

} // namespace pf
