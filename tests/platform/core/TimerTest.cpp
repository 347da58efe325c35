/*
 * Moves the timers by hand through Timer::advanceAll, so time passes only by the milliseconds a
 * test hands in and nothing sleeps. Callbacks hang on an owner, as listeners or as weak calls, and
 * the tests check their order, their number and what happens once the owner or the timer is
 * dropped. Running timers are shared by the whole process, so the fixture stops them after each
 * test.
 */
#include "platform/core/Timer.h"
#include "tests/support/LocalScope.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace pf;

namespace {

class TimerTest : public testing::Test {
protected:
    void TearDown() override { Timer::stopAll(); }

    Ref<LocalScope> scope = make<LocalScope>();
};

struct Owner : Object {
    int calls = 0;
    Ref<Timer> timer;
    // Points at the test's own strong reference, so that a callback can release the very object it
    // runs on.
    Ref<Owner>* holder = nullptr;
    void onTimer() { ++calls; }
};

} // namespace

TEST_F(TimerTest, RepeatsAndCompletesInTimeOrder)
{
    std::vector<std::string> order;
    auto owner = make<Owner>();
    owner->timer = make<Timer>(100, 3);
    owner->timer->addEventListener(Event::TIMER, owner.get(), [&order](Owner&) { order.push_back("tick"); });
    owner->timer->addEventListener(Event::TIMER_COMPLETE, owner.get(), [&order](Owner&) { order.push_back("done"); });
    owner->timer->start();
    // 150 falls between the first tick at 100 and the second at 200, which is why "after" has to
    // come second in the order below.
    Timer::after(150, pf::weak(scope, [&order] { order.push_back("after"); }));

    Timer::advanceAll(99);
    EXPECT_TRUE(order.empty());
    Timer::advanceAll(1000);
    EXPECT_EQ(order, (std::vector<std::string>{"tick", "after", "tick", "tick", "done"}));
    EXPECT_FALSE(owner->timer->running());
    EXPECT_EQ(owner->timer->currentCount(), 3);
}

TEST_F(TimerTest, WeakCallIsSkippedOnceItsOwnerIsGone)
{
    auto owner = make<Owner>();
    Timer::after(10, weak(owner.get(), &Owner::onTimer));
    Timer::advanceAll(10);
    EXPECT_EQ(owner->calls, 1);
    Timer::after(10, weak(owner.get(), &Owner::onTimer));
    owner.reset();
    EXPECT_NO_THROW(Timer::advanceAll(10));
}

TEST_F(TimerTest, OwnerMayDropItselfInItsOwnTimer)
{
    auto owner = make<Owner>();
    owner->holder = &owner;
    WeakRef<Owner> watch = owner;
    owner->timer = make<Timer>(10, 0);
    owner->timer->addEventListener(Event::TIMER, owner.get(), [](Owner& self) {
        self.holder->reset(); // drops the owner, and with it the timer
        // This write needs the owner to be alive still, so the dispatch must hold it until the
        // callback returns.
        self.calls++;
    });
    owner->timer->start();
    Timer::advanceAll(50);
    EXPECT_TRUE(watch.expired());
}

TEST_F(TimerTest, DroppedTimerStopsAndEveryRunsUntilStopped)
{
    int ticks = 0;
    {
        auto unheld = make<Timer>(10, 0);
        unheld->start();
    }
    auto every = Timer::every(20, pf::weak(scope, [&ticks] { ++ticks; }));
    Timer::advanceAll(100);
    EXPECT_EQ(ticks, 5);
    every->stop();
    Timer::advanceAll(100);
    EXPECT_EQ(ticks, 5);
}

TEST_F(TimerTest, AFrameAfterDaysOfSleepCatchesUpOnlyItsLastStretch)
{
    // Pieces that wait for attention: each tick of an endless timer starts a short one-shot, as a hint's jump does.
    constexpr int PIECES = 64;
    int jumps = 0;
    std::vector<Ref<Timer>> intervals;
    for (int piece = 0; piece < PIECES; ++piece) {
        intervals.push_back(Timer::every(
            3000, pf::weak(scope, [this, &jumps] { Timer::after(150, pf::weak(scope, [&jumps] { ++jumps; })); })));
    }
    // A lives clock that counts to its end, and one that repeats without end.
    int lifeTicks = 0;
    auto counted = make<Timer>(1000, 500);
    counted->addEventListener(Event::TIMER, counted.get(), [&lifeTicks](Timer&) { ++lifeTicks; });
    counted->start();
    int seconds = 0;
    auto endless = Timer::every(1000, pf::weak(scope, [&seconds] { ++seconds; }));

    const double threeDays = 3.0 * 24 * 3600 * 1000;
    // The extra 500 ms lets the one-shots started by the tick at exactly three days fall due, 150
    // ms later. Ten minutes hold 600 ticks of 1000 ms and 200 of 3000 ms.
    Timer::advanceAll(threeDays + 500);
    // The last ten minutes' ticks, and every one-shot they started that fell due.
    EXPECT_EQ(seconds, 600);
    EXPECT_EQ(jumps, PIECES * 200);
    EXPECT_EQ(lifeTicks, 500) << "a timer with a count of repeats catches up whole";
    EXPECT_FALSE(counted->running());

    // Afterwards they keep their rhythm.
    Timer::advanceAll(1000);
    EXPECT_EQ(seconds, 601);
    Timer::advanceAll(3000);
    // Time now stands 4500 ms past the three days, so each piece has ticked once more at 3000 and
    // jumped at 3150.
    EXPECT_EQ(jumps, PIECES * 201);
    for (auto& interval : intervals) {
        interval->stop();
    }
    endless->stop();
}
