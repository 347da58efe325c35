#pragma once

#include "platform/core/Bind.h"
#include "platform/core/Object.h"
#include "platform/display/Animatable.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace pf {

/// A call made once a delay of animation time has passed, and again after each further delay while repeats are left.
/// It runs on a juggler, so it stops with its clock: paused, slowed, removed or purged. The call is run guarded and
/// may remove or drop the delayed call or its juggler.
class DelayedCall : public Object, public IAnimatable {
public:
    using Callback = std::function<void()>;

    DelayedCall(BoundCall<void()> call, double delay);

    /// Makes it new again: no time passed, one call.
    void reset(BoundCall<void()> call, double delay);

    void advanceTime(double seconds) override;
    bool isComplete() const override { return _complete; }

    /// Makes the call now, and no further one.
    void complete();

    /// Calls in all; 0 repeats without end.
    int repeatCount() const { return _repeatCount; }
    void setRepeatCount(int count);
    /// Seconds since the last call, or since the start.
    double currentTime() const { return _currentTime; }
    /// Seconds between calls.
    double totalTime() const { return _totalTime; }

private:
    bool fire(std::uint64_t generation);

    std::shared_ptr<const Callback> _call;
    double _totalTime = 0;
    double _currentTime = 0;
    int _repeatCount = 1;
    int _calls = 0;
    bool _complete = false;
    // Counts resets, so that an advance notices when its call has reset this one.
    std::uint64_t _generation = 0;
};

} // namespace pf
