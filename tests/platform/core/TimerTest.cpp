#include "platform/core/Timer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace pf;

namespace {

class TimerTest : public testing::Test {
protected:
    void TearDown() override { Timer::stopAll(); }
};

struct Owner : Object {
    int calls = 0;
    Ref<Timer> timer;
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
    Timer::after(150, [&order] { order.push_back("after"); });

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
    auto every = Timer::every(20, [&ticks] { ++ticks; });
    Timer::advanceAll(100);
    EXPECT_EQ(ticks, 5);
    every->stop();
    Timer::advanceAll(100);
    EXPECT_EQ(ticks, 5);
}

TEST_F(TimerTest, AStallCatchesUpMissedRepeatsOnlyUpToTheLimit)
{
    // A tick of a second catches up a two-hour stall whole, as the lives' countdown needs.
    int seconds = 0;
    Timer::every(1000, [&seconds] { ++seconds; });
    // A piece's hint: every 3 s a jump a moment later. Three days at once would be 86,400 jumps.
    int intervals = 0;
    int jumps = 0;
    Timer::every(3000, [&] {
        ++intervals;
        Timer::after(150, [&jumps] { ++jumps; });
    });

    Timer::advanceAll(2 * 3600 * 1000.0 + 500);
    EXPECT_EQ(seconds, 7200);
    EXPECT_EQ(intervals, 2400);
    EXPECT_EQ(jumps, 2400);

    Timer::advanceAll(3 * 24 * 3600 * 1000.0);
    EXPECT_EQ(intervals, 2400 + Timer::MAX_CATCH_UP);
    EXPECT_EQ(jumps, 2400 + Timer::MAX_CATCH_UP);

    // Afterwards both go on at their pace, with nothing left over from the stall.
    const int before = intervals;
    const int secondsBefore = seconds;
    for (int frame = 0; frame < 100; ++frame) {
        Timer::advanceAll(1000.0 / 30);
    }
    EXPECT_EQ(intervals - before, 1);
    EXPECT_EQ(seconds - secondsBefore, 3);
    EXPECT_EQ(jumps, intervals);
}
