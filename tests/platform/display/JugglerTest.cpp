/*
 * Covers the clocks that drive animation: a Juggler passes time to the tweens, delayed calls and
 * nested jugglers added to it, and lets go of them once they finish. The first tests follow values
 * and call counts through steps of time; the later ones let callbacks add, remove or destroy the
 * very objects being advanced. Most tests use the fixture's own juggler, but Juggler::main() is
 * shared by the whole process and is purged after each test. Weak references show whether an
 * object is really gone.
 */
#include "platform/display/Juggler.h"

#include "platform/core/Bind.h"
#include "platform/display/DelayedCall.h"
#include "platform/display/Tween.h"

#include "TweenFixture.h"
#include "tests/support/LocalScope.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace pf;
using tweentest::Props;

namespace {

class JugglerTest : public tweentest::LoggingTest {
protected:
    void TearDown() override
    {
        // Comes before the base class's teardown, so that nothing left on the shared clock can run
        // in a later test.
        Juggler::main().purge();
        LoggingTest::TearDown();
    }

    Ref<Juggler> juggler = make<Juggler>();
    // Callbacks are bound to this object with pf::weak. Many of them capture locals of a test body
    // by reference, so the clocks must not be advanced once that body has ended.
    Ref<LocalScope> scope = make<LocalScope>();
};

} // namespace

TEST_F(JugglerTest, AChainedTweenStartsWhereThePreviousOneEnded)
{
    auto target = make<Props>();
    auto first = juggler->tween(target, 1.0, {{"x", 10}});
    auto second = make<Tween>(target, 1.0);
    second->animate("x", 20);
    first->setNextTween(second);

    // The second tween is taken on in this step but gets no time from it. It reads its start value
    // when it starts: half way from 10 to 20 is 15, whereas a start value read at construction,
    // when x was 0, would give 10.
    juggler->advanceTime(1.0);
    EXPECT_DOUBLE_EQ((*target)["x"], 10);
    EXPECT_FALSE(juggler->contains(first));
    EXPECT_TRUE(juggler->contains(second));
    juggler->advanceTime(0.5);
    EXPECT_DOUBLE_EQ((*target)["x"], 15);
    juggler->advanceTime(0.5);
    EXPECT_DOUBLE_EQ((*target)["x"], 20);
    EXPECT_EQ(juggler->size(), 0u);
}

TEST_F(JugglerTest, TheConvenienceTweenTakesCurveDelayAndCompletion)
{
    auto target = make<Props>();
    bool done = false;
    juggler->tween(target, 1.0, {{"x", 8}, {"alpha", 0}}, Transitions::EASE_IN, 0.5,
                   pf::weak(scope, [&done] { done = true; }));
    // The delay takes 0.5 s and leaves half of the duration. The cubic curve turns 0.5 into 0.125,
    // so x is 8 * 0.125 = 1 and alpha, which falls from 1, is 0.875.
    juggler->advanceTime(1.0);
    EXPECT_DOUBLE_EQ((*target)["x"], 1);
    EXPECT_DOUBLE_EQ((*target)["alpha"], 0.875);
    juggler->advanceTime(0.5);
    EXPECT_TRUE(done);
    EXPECT_EQ((*target)["alpha"], 0);
}

TEST_F(JugglerTest, ANestedClockRunsOnlyWhileItIsInItsParentAndNotPaused)
{
    auto parent = make<Juggler>();
    auto child = make<Juggler>();
    auto target = make<Props>();
    parent->add(child);
    child->setTimeScale(2);
    child->tween(target, 1.0, {{"x", 10}});

    // The child doubles the 0.25 s it is given, so its tween is half done after one step.
    parent->advanceTime(0.25);
    EXPECT_DOUBLE_EQ((*target)["x"], 5);
    EXPECT_DOUBLE_EQ(child->elapsedTime(), 0.5);

    child->setPaused(true);
    parent->advanceTime(0.25);
    EXPECT_DOUBLE_EQ((*target)["x"], 5);

    child->setPaused(false);
    parent->remove(child);
    parent->advanceTime(0.25);
    EXPECT_DOUBLE_EQ((*target)["x"], 5);

    // The time that passed while the child was paused or removed is not made up: 0.125 s doubled
    // adds a quarter of the way, from 5 to 7.5.
    parent->add(child);
    parent->advanceTime(0.125);
    EXPECT_DOUBLE_EQ((*target)["x"], 7.5);
}

TEST_F(JugglerTest, TweensAreRemovedByTargetAndByID)
{
    auto a = make<Props>();
    auto b = make<Props>();
    juggler->tween(a, 1.0, {{"x", 10}});
    auto aAgain = juggler->tween(a, 1.0, {{"y", 10}});
    juggler->tween(b, 1.0, {{"x", 10}});
    int calls = 0;
    Juggler::Id callId = juggler->add(make<DelayedCall>(pf::weak(scope, [&calls] { ++calls; }), 0.5));
    EXPECT_NE(callId, 0u);
    EXPECT_EQ(juggler->add(aAgain), juggler->add(aAgain)); // added once, with one id

    // Takes out both tweens of this target, whichever property they animate, and leaves the other
    // target's tween and the delayed call running.
    juggler->removeTweens(a);
    EXPECT_FALSE(juggler->containsTweens(a));
    EXPECT_TRUE(juggler->containsTweens(b));
    juggler->advanceTime(0.5);
    EXPECT_DOUBLE_EQ((*a)["x"], 0);
    EXPECT_DOUBLE_EQ((*a)["y"], 0);
    EXPECT_DOUBLE_EQ((*b)["x"], 5);
    EXPECT_EQ(calls, 1);

    auto repeating = juggler->repeatCall(pf::weak(scope, [&calls] { ++calls; }), 0.1);
    // repeatCall() has already added the call, so adding it again serves only to learn its id.
    Juggler::Id id = juggler->add(repeating);
    EXPECT_TRUE(juggler->removeByID(id));
    EXPECT_FALSE(juggler->removeByID(id));
    juggler->advanceTime(0.5);
    EXPECT_EQ(calls, 1);
}

TEST_F(JugglerTest, WhatIsAddedOrRemovedDuringAnAdvanceWaitsOrStops)
{
    auto target = make<Props>();
    auto late = make<Props>();
    auto removed = make<Props>();
    Ref<Tween> added;
    // A plain pointer, because a Ref captured by the callback would let the clock's own tween keep
    // the clock alive.
    Juggler* clock = juggler.get();
    auto first = juggler->tween(target, 1.0, {{"x", 10}});
    auto second = juggler->tween(removed, 1.0, {{"x", 10}});
    first->setOnUpdate(pf::weak(scope, [clock, &added, &late, second] {
        // The callback runs on each advance, and this test makes it act only on the first one. The
        // second tween comes after the first in the clock, so it is removed before its turn in the
        // same pass and its target stays at 0.
        if (!added) {
            added = clock->tween(late, 1.0, {{"x", 10}});
            clock->remove(second);
        }
    }));

    juggler->advanceTime(0.5);
    EXPECT_DOUBLE_EQ((*target)["x"], 5);
    EXPECT_DOUBLE_EQ((*late)["x"], 0); // starts with the next advance
    EXPECT_DOUBLE_EQ((*removed)["x"], 0);
    juggler->advanceTime(0.5);
    EXPECT_DOUBLE_EQ((*late)["x"], 5);
    EXPECT_DOUBLE_EQ((*removed)["x"], 0);
    EXPECT_TRUE(juggler->contains(added));
    EXPECT_FALSE(juggler->contains(first)); // finished and let go
}

TEST_F(JugglerTest, DelayedCallsFireOnTimeRepeatAndComplete)
{
    std::vector<std::string> calls;
    juggler->delayCall(pf::weak(scope, [&calls] { calls.push_back("once"); }), 0.2);
    auto thrice = juggler->repeatCall(pf::weak(scope, [&calls] { calls.push_back("thrice"); }), 0.25, 3);
    auto forever = juggler->repeatCall(pf::weak(scope, [&calls] { calls.push_back("forever"); }), 1.0);

    for (int frame = 0; frame < 6; ++frame) { // a fifth of a second is six frames
        juggler->advanceTime(1.0 / 30);
    }
    // Six steps of 1/30 may miss 0.2 by a rounding error, and the call still has to come in the
    // sixth frame.
    EXPECT_EQ(calls, (std::vector<std::string>{"once"}));
    // Time goes from 0.2 to 1.0, which passes 0.25, 0.5 and 0.75 for the one call and just reaches
    // 1.0 for the other.
    juggler->advanceTime(0.8); // one large step makes every call that falls into it
    EXPECT_EQ(calls, (std::vector<std::string>{"once", "thrice", "thrice", "thrice", "forever"}));
    EXPECT_TRUE(thrice->isComplete());
    EXPECT_EQ(juggler->size(), 1u);

    // Completing by hand makes one last call at once, the sixth, and ends the repetition; the
    // clock drops the call on its next advance.
    forever->complete();
    EXPECT_EQ(calls.back(), "forever");
    EXPECT_EQ(calls.size(), 6u);
    juggler->advanceTime(5);
    EXPECT_EQ(calls.size(), 6u);
    EXPECT_EQ(juggler->size(), 0u);

    // Without a delay a repeating call comes once an advance.
    juggler->repeatCall(pf::weak(scope, [&calls] { calls.push_back("each frame"); }), 0);
    // A zero interval would fit into a step without end, so the length of the step cannot decide
    // the count. Two advances take it from 6 to 8.
    juggler->advanceTime(1.0 / 30);
    juggler->advanceTime(1.0 / 30);
    EXPECT_EQ(calls.size(), 8u);
}

namespace {

// An object that owns a clock, a target and a tween, and knows the Ref that owns it. Clearing that
// Ref through holder lets a callback destroy everything in one stroke, so the Ref must outlive the
// object.
struct Owner : Object {
    Ref<Juggler> clock = make<Juggler>();
    Ref<Props> target = make<Props>();
    Ref<Tween> tween;
    Ref<Owner>* holder = nullptr;
};

} // namespace

// The last call of a level drops the level itself, with its clock, its pieces and the tween that is running.
TEST_F(JugglerTest, ACallbackMayDropItsOwnerTargetTweenAndClock)
{
    auto owner = make<Owner>();
    owner->holder = &owner;
    WeakRef<Owner> watchOwner = owner;
    WeakRef<Juggler> watchClock = owner->clock;
    WeakRef<Props> watchTarget = owner->target;
    Juggler::main().add(owner->clock);
    owner->tween = owner->clock->tween(owner->target, 0.5, {{"x", 10}});
    // Bound weakly, since a tween that held its owner strongly would close a circle and nothing
    // would ever be freed.
    owner->tween->setOnComplete(weak(owner.get(), [](Owner& self) {
        Juggler::main().remove(self.clock);
        *self.holder = nullptr;
    }));
    WeakRef<Tween> watchTween = owner->tween;
    owner->clock->repeatCall(weak(owner.get(), [](Owner& self) { self.clock->purge(); }), 0.75);

    // The completion runs inside the tween, inside the owner's clock, inside the main clock. The
    // callback drops the last outside references to the first two, so each must stay alive until
    // its own advance has returned.
    Juggler::main().advanceTime(0.5);
    EXPECT_FALSE(owner);
    EXPECT_TRUE(watchOwner.expired());
    EXPECT_TRUE(watchClock.expired());
    EXPECT_TRUE(watchTarget.expired());
    EXPECT_TRUE(watchTween.expired());
    // The main clock must have kept no trace of the clock that was removed during its pass.
    Juggler::main().advanceTime(1.0);
}

// Clocks, tweens and delayed calls advanced by their owner alone, with nobody else holding them.
TEST_F(JugglerTest, WhatIsAdvancedDirectlyMayBeDroppedByItsOwnCall)
{
    auto owner = make<Owner>();
    owner->holder = &owner;
    WeakRef<Juggler> watchClock = owner->clock;
    owner->clock->tween(owner->target, 1.0, {{"x", 10}});
    owner->clock->delayCall(weak(owner.get(),
                                 [](Owner& self) {
                                     self.clock->purge();
                                     *self.holder = nullptr;
                                 }),
                            0.25);
    // A plain reference, as a Ref here would keep the clock alive and defeat the test. It must not
    // be used after the advance, which destroys the clock.
    Juggler& clock = *owner->clock;
    clock.advanceTime(0.25);
    EXPECT_FALSE(owner);
    EXPECT_TRUE(watchClock.expired());

    owner = make<Owner>();
    owner->holder = &owner;
    owner->tween = make<Tween>(owner->target, 0.5);
    owner->tween->animate("x", 10);
    owner->tween->setOnComplete(weak(owner.get(), [](Owner& self) { *self.holder = nullptr; }));
    WeakRef<Props> watchTarget = owner->target;
    Tween& tween = *owner->tween;
    // The step overshoots the 0.5 s duration, so the tween completes and its callback frees both
    // the tween and the owner while this call is still running.
    tween.advanceTime(1.0);
    EXPECT_FALSE(owner);
    EXPECT_TRUE(watchTarget.expired());

    Ref<DelayedCall> call;
    call = make<DelayedCall>(pf::weak(scope, [&call] { call.reset(); }), 0.1);
    call->setRepeatCount(0);
    DelayedCall& delayed = *call;
    // Five intervals of 0.1 fall into this step, and the first call already drops the only
    // reference.
    delayed.advanceTime(0.5);
    EXPECT_FALSE(call);
}

TEST_F(JugglerTest, ATweenKeepsItsTargetUntilItCompletesOrIsPurged)
{
    auto target = make<Props>();
    WeakRef<Props> watch = target;
    // The target is moved in, which leaves the tween as its only owner.
    juggler->tween(std::move(target), 1.0, {{"x", 10}});
    juggler->advanceTime(0.5);
    EXPECT_FALSE(watch.expired());
    juggler->advanceTime(0.5);
    EXPECT_TRUE(watch.expired());

    auto looping = make<Props>();
    watch = looping;
    auto pulse = make<Tween>(std::move(looping), 1.0);
    pulse->scaleTo(1.2);
    pulse->setRepeatCount(0);
    pulse->setReverse(true);
    // Repeating without end, this tween would hold its target for good; 100 frames are more than
    // three of its runs, and only the purge frees both.
    Juggler::main().add(std::move(pulse));
    for (int frame = 0; frame < 100; ++frame) {
        Juggler::main().advanceTime(1.0 / 30);
    }
    EXPECT_FALSE(watch.expired());
    EXPECT_TRUE(Juggler::main().containsTweens(watch.lock().get()));
    Juggler::main().purge();
    EXPECT_TRUE(watch.expired());
}
