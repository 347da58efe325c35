#pragma once

#include "platform/core/Bind.h"
#include "platform/core/Object.h"

#include <functional>

namespace hd {

/// A timer on the runtime's millisecond clock, which runs on while the game is suspended or a level is paused: for
/// the limits of network exchanges and the connectivity probe's period. It is looked at once a frame, on the runtime's
/// ENTER_FRAME, so it fires on the first frame at or after its time. A repeating timer that fell more than a period
/// behind fires once and goes on a period from then. Without a running runtime it never fires.
class RealTimer : public pf::Object {
public:
    /// repeat 0 fires once; any other value fires every delayMs until stopped.
    RealTimer(double delayMs, bool repeat, pf::BoundCall<void()> call);
    ~RealTimer() override;

    static pf::Ref<RealTimer> after(double delayMs, pf::BoundCall<void()> call);
    static pf::Ref<RealTimer> every(double intervalMs, pf::BoundCall<void()> call);

    void start();
    void stop();
    bool running() const { return _running; }
    /// Times it has fired since it was started.
    int currentCount() const { return _count; }

private:
    void onEnterFrame();

    double _delay = 0;
    bool _repeat = false;
    std::function<void()> _call;
    bool _running = false;
    double _due = 0;
    int _count = 0;
};

} // namespace hd
