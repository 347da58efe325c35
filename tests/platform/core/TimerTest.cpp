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
