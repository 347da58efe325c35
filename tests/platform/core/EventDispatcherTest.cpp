/*
 * Checks which listeners a dispatch reaches when they are repeated, removed, added or dropped,
 * even from inside a running listener. Counter counts the calls that reach it, and SelfDropper
 * lets go of itself during one. The dispatcher does not keep owners alive between dispatches but
 * does hold one during its call. Several tests dispatch twice, because a change made during the
 * first dispatch may show only in the second.
 */
#include "platform/core/EventDispatcher.h"

#include "platform/core/Diagnostics.h"

#include <gtest/gtest.h>

#include <vector>

using namespace pf;

namespace {

// Listeners may take the event or nothing, so there is one method of each kind, both raising the
// same count.
struct Counter : Object {
    int calls = 0;
    void onEvent(Event&) { ++calls; }
    void onPlain() { ++calls; }
};

/// Drops its own last reference from inside its listener.
struct SelfDropper : Object {
    // Points at the test's own reference rather than being one, so the object does not keep itself
    // alive.
    Ref<SelfDropper>* holder = nullptr;
    bool ranToEnd = false;
    void onEvent(Event&)
    {
        *holder = nullptr;
        ranToEnd = true; // still alive: the dispatcher holds the owner during the call
    }
};

} // namespace

TEST(EventDispatcher, MemberListenerAddedTwiceFiresOnceAndCanBeRemoved)
{
    auto dispatcher = make<EventDispatcher>();
    auto counter = make<Counter>();
    dispatcher->addEventListener("ping", counter.get(), &Counter::onEvent);
    dispatcher->addEventListener("ping", counter.get(), &Counter::onEvent);
    dispatcher->addEventListener("ping", counter.get(), &Counter::onPlain);
    dispatcher->dispatchEventWith("ping");
    // One call of onEvent, whose repeat was not added, and one of onPlain, which counts as a
    // listener of its own.
    EXPECT_EQ(counter->calls, 2);

    dispatcher->removeEventListener("ping", counter.get(), &Counter::onEvent);
    dispatcher->dispatchEventWith("ping");
    // Only onPlain is left, so 2 becomes 3; removing onEvent once was enough although it was added
    // twice.
    EXPECT_EQ(counter->calls, 3);
    dispatcher->removeListenersOf(counter.get());
    EXPECT_FALSE(dispatcher->hasEventListener("ping"));
}

TEST(EventDispatcher, LambdaListenerGetsOwnerAndData)
{
    auto dispatcher = make<EventDispatcher>();
    auto counter = make<Counter>();
    std::vector<int> seen;
    // Kept in a variable because adding it again and removing it must name the same listener; two
    // lambdas written alike have different types.
    auto listener = [&seen](Counter& self, Event& event) {
        self.calls++;
        seen.push_back(event.dataAs<int>());
    };
    dispatcher->addEventListener("value", counter.get(), listener);
    dispatcher->addEventListener("value", counter.get(), listener);
    dispatcher->dispatchEventWith("value", false, 7);
    EXPECT_EQ(seen, std::vector<int>{7});
    dispatcher->removeEventListener("value", counter.get(), listener);
    dispatcher->dispatchEventWith("value", false, 8);
    // Still 1: the repeat was not added, and the dispatch of 8 found no listener.
    EXPECT_EQ(counter->calls, 1);
}

TEST(EventDispatcher, ListenerOfDroppedOwnerIsSkipped)
{
    auto dispatcher = make<EventDispatcher>();
    auto counter = make<Counter>();
    dispatcher->addEventListener("ping", counter.get(), &Counter::onEvent);
    // Drops the only reference; the registered listener does not keep the counter alive.
    counter.reset();
    dispatcher->dispatchEventWith("ping");
    EXPECT_FALSE(dispatcher->hasEventListener("ping"));
}

TEST(EventDispatcher, OwnerMayDropItselfInItsOwnListener)
{
    auto dispatcher = make<EventDispatcher>();
    auto dropper = make<SelfDropper>();
    dropper->holder = &dropper;
    WeakRef<SelfDropper> watch = dropper;
    dispatcher->addEventListener("go", dropper.get(), &SelfDropper::onEvent);
    dispatcher->dispatchEventWith("go");
    EXPECT_TRUE(watch.expired());
    // The owner is gone by now, so this dispatch must pass without calling it.
    dispatcher->dispatchEventWith("go");
}

TEST(EventDispatcher, DispatcherMayBeDroppedByItsListener)
{
    auto dispatcher = make<EventDispatcher>();
    auto counter = make<Counter>();
    // Lets the listener drop the test's only reference to the dispatcher in the middle of its
    // dispatch.
    Ref<EventDispatcher>* holder = &dispatcher;
    dispatcher->addEventListener("go", counter.get(), [holder](Counter& self) {
        holder->reset();
        self.calls++;
    });
    dispatcher->addEventListener("go", counter.get(), &Counter::onPlain);
    (*holder)->dispatchEventWith("go");
    // Both listeners ran: the dispatch went on to the second after the first had dropped the
    // dispatcher.
    EXPECT_EQ(counter->calls, 2);
    EXPECT_EQ(dispatcher, nullptr);
}

TEST(EventDispatcher, RemovalDuringDispatchTakesEffectAtOnceAndAdditionsWaitForTheNext)
{
    auto dispatcher = make<EventDispatcher>();
    auto first = make<Counter>();
    auto second = make<Counter>();
    auto late = make<Counter>();
    // A raw pointer, since a Ref captured by a listener that the dispatcher stores would keep the
    // dispatcher alive for good.
    EventDispatcher* raw = dispatcher.get();
    dispatcher->addEventListener("go", first.get(), [raw, second, late](Counter& self) {
        self.calls++;
        raw->removeEventListener("go", second.get(), &Counter::onPlain);
        raw->addEventListener("go", late.get(), &Counter::onPlain);
    });
    dispatcher->addEventListener("go", second.get(), &Counter::onPlain);
    dispatcher->dispatchEventWith("go");
    EXPECT_EQ(second->calls, 0);
    EXPECT_EQ(late->calls, 0);
    dispatcher->dispatchEventWith("go");
    // The first listener adds late again during this dispatch, yet late is called just once.
    EXPECT_EQ(late->calls, 1);
}

TEST(EventDispatcher, StopImmediatePropagationSkipsTheRest)
{
    auto dispatcher = make<EventDispatcher>();
    auto first = make<Counter>();
    auto second = make<Counter>();
    dispatcher->addEventListener("go", first.get(), [](Counter& self, Event& event) {
        self.calls++;
        event.stopImmediatePropagation();
    });
    // Added after the stopping listener, so it comes later in the same dispatch and is the one
    // skipped.
    dispatcher->addEventListener("go", second.get(), &Counter::onPlain);
    dispatcher->dispatchEventWith("go");
    EXPECT_EQ(second->calls, 0);
}

TEST(EventDispatcher, ListenerBeforeMakeIsRefused)
{
    auto dispatcher = make<EventDispatcher>();
    // Lives on the stack instead of coming from make, so there is no shared ownership to watch;
    // the refusal comes on adding, not at the first dispatch.
    Counter unshared;
    EXPECT_THROW(dispatcher->addEventListener("go", &unshared, &Counter::onPlain), std::logic_error);
}

TEST(EventDispatcher, ExceptionInListenerFailsStrictRuns)
{
    auto dispatcher = make<EventDispatcher>();
    auto counter = make<Counter>();
    dispatcher->addEventListener("go", counter.get(), [](Counter&) { throw std::runtime_error("broken"); });
    EXPECT_THROW(dispatcher->dispatchEventWith("go"), std::runtime_error);
    // With strict callbacks off, the same exception no longer leaves the dispatch.
    setStrictCallbacks(false);
    EXPECT_NO_THROW(dispatcher->dispatchEventWith("go"));
    // The setting is global, so it is put back for the tests that follow.
    setStrictCallbacks(true);
}
