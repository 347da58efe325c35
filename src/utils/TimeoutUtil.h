#pragma once

#include "platform/core/Bind.h"
#include "platform/core/Object.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace pf {
class EventDispatcher;
}

namespace hd {

/// The game's queue of calls delayed by whole frames. A call queued with n frames runs on the (n + 1)-th frame from
/// now: 0 runs it on the next frame. Callers that think in time convert at 30 frames a second.
///
/// The queue is one list for the whole run and accepts calls at any time; it starts counting when the application's
/// hook is initialised and counts the runtime's frames, which go on while the game is suspended. Calls due in one frame
/// run in the order queued. A call queued during a frame's pass is looked at in that same pass while the pass has
/// steps left (one step for each entry that was waiting when the pass began, less those that ran): a due one runs at
/// once, a later one is counted down once.
///
/// Queued calls are bound (see pf::BoundCall); the overload that takes an owner binds weakly itself and files the call
/// under that owner, so that the owner's pending calls can be dropped without touching anyone
/// else's. An exception that leaves a call is logged and the pass goes on; the call is not retried.
class TimeoutUtil : public pf::Object {
public:
    using Handler = std::function<void()>;

    TimeoutUtil() = default;
    ~TimeoutUtil() override;

    /// Queues handler to run on the (n + 1)-th frame. A fractional n is cut toward zero, a negative one counts as 0.
    /// An empty handler is never called and stays queued until clearQueue().
    static void timeout(double frames, pf::BoundCall<void()> handler);

    /// Queues a member function or a lambda of owner, bound weakly, under that owner.
    template <class Owner, class Fn>
    static void timeout(double frames, Owner* owner, Fn fn)
    {
        push(frames, pf::weak(owner, std::move(fn)), owner);
    }

    /// Drops every pending call; none of them runs.
    static void clearQueue();
    /// Drops the pending calls filed under owner and leaves the others.
    static void clearQueue(const pf::Object* owner);

    /// Pending entries, the waiting empty ones included.
    static std::size_t size();

    /// One frame's pass over the queue. The hook runs it on every frame; tests run it directly.
    static void pass();

    /// Starts the passes: this hook runs one on every ENTER_FRAME of frameSource (the runtime). One hook serves the
    /// whole run; a second one refuses to start.
    void init(pf::EventDispatcher& frameSource);

private:
    struct Entry {
        std::int32_t duration = 0;
        Handler handler;
        const pf::Object* owner = nullptr;
    };

    static void push(double frames, Handler handler, const pf::Object* owner);
    void onEnterFrame();

    static std::vector<Entry>& queue();
};

} // namespace hd
