/*
 * Tests a queue of calls that wait for a number of frames, where each TimeoutUtil::pass() stands
 * for one frame. The queue is shared by the process, so the fixture empties it before and after
 * each test. Calls made by record() note the pass in which they ran, and the tests compare that
 * list with the expected order. Further tests cover calls tied to an owner, calls that throw, and
 * the hook that runs a pass on each frame event.
 */
#include "utils/TimeoutUtil.h"

#include "platform/core/Diagnostics.h"
#include "platform/core/Event.h"
#include "platform/core/EventDispatcher.h"
#include "tests/support/LocalScope.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

using hd::TimeoutUtil;

namespace {

class TimeoutUtilTest : public testing::Test {
protected:
    void SetUp() override { TimeoutUtil::clearQueue(); }
    void TearDown() override { TimeoutUtil::clearQueue(); }

    /// Runs passes 1..count; calls record themselves as "pass:name".
    void runPasses(int count)
    {
        // The counter is the member that recorded calls read, so it must be set before each pass.
        // It starts from 1 again at every runPasses(), while the counts inside the queue carry on.
        for (pass = 1; pass <= count; ++pass) {
            TimeoutUtil::pass();
        }
    }

    // The call captures the fixture, so none may be left in the queue when a test ends; TearDown()
    // sees to that. The children are queued while the pass is still running, and have no children
    // of their own.
    pf::BoundCall<void()> record(std::string name, std::vector<std::pair<std::string, double>> queues = {})
    {
        return pf::weak(scope, [this, name, queues] {
            seen.push_back(std::to_string(pass) + ":" + name);
            for (const auto& [child, frames] : queues) {
                TimeoutUtil::timeout(frames, record(child));
            }
        });
    }

    int pass = 0;
    std::vector<std::string> seen;
    pf::Ref<LocalScope> scope = pf::make<LocalScope>();
};

// An object that calls can be tied to. The test must set seen before a note is made. holder points
// at the variable that holds the owner, so that a call can let go of it from inside.
struct Owner : pf::Object {
    std::vector<std::string>* seen = nullptr;
    pf::Ref<Owner>* holder = nullptr;
    void note(const std::string& what) { seen->push_back(what); }
};

} // namespace

TEST_F(TimeoutUtilTest, CallQueuedWithNFramesRunsOnTheNextButNthFrame)
{
    // A count of n runs on pass n + 1. Negative counts act like 0, and a fraction acts as if cut
    // off: 7.5 runs on pass 8, as 7 would.
    const std::vector<std::pair<double, int>> cases = {{0, 1}, {1, 2}, {2, 3}, {30, 31}, {-5, 1}, {7.5, 8}, {0.9, 1}};
    std::map<std::size_t, int> ranOn;
    for (std::size_t index = 0; index < cases.size(); ++index) {
        TimeoutUtil::timeout(cases[index].first, pf::weak(scope, [this, &ranOn, index] { ranOn[index] = pass; }));
    }
    runPasses(40);
    for (std::size_t index = 0; index < cases.size(); ++index) {
        // A call that never ran reads as 0 here, which matches no expected pass. The 40 passes
        // leave room for the longest wait, which ends on pass 31.
        EXPECT_EQ(ranOn[index], cases[index].second) << "queued with " << cases[index].first;
    }
    EXPECT_EQ(TimeoutUtil::size(), 0u);
}

TEST_F(TimeoutUtilTest, CallsAddedDuringAPassUseTheStepsThatAreLeft)
{
    struct Case {
        const char* what;
        std::vector<std::tuple<std::string, double, std::vector<std::pair<std::string, double>>>> queued;
        std::vector<std::string> expected;
    };
    // The expected orders fit one rule: a pass starts with as many steps as there are entries, a
    // waiting call uses one step and a call that runs uses none. In the fifth case the queue
    // starts with A alone, so there is one step. A runs, C is counted down from 1 and uses the
    // step, and D has to wait for pass 2 although it is due.
    const std::vector<Case> cases = {
        {"same count keeps the order", {{"A", 1, {}}, {"B", 1, {}}}, {"2:A", "2:B"}},
        {"a due call added behind a waiting one runs", {{"A", 0, {{"C", 0}}}, {"B", 2, {}}}, {"1:A", "1:C", "3:B"}},
        {"an added later call is counted once", {{"A", 0, {{"C", 1}}}}, {"1:A", "2:C"}},
        {"two added due calls both run", {{"A", 0, {{"C", 0}, {"D", 0}}}}, {"1:A", "1:C", "1:D"}},
        {"steps run out before the second", {{"A", 0, {{"C", 1}, {"D", 0}}}}, {"1:A", "2:C", "2:D"}},
        {"a waiting call in front", {{"A", 3, {}}, {"B", 0, {{"C", 0}}}}, {"1:B", "1:C", "4:A"}},
    };
    for (const Case& scenario : cases) {
        TimeoutUtil::clearQueue();
        seen.clear();
        for (const auto& [name, frames, children] : scenario.queued) {
            TimeoutUtil::timeout(frames, record(name, children));
        }
        runPasses(6);
        EXPECT_EQ(seen, scenario.expected) << scenario.what;
    }
}

TEST_F(TimeoutUtilTest, EmptyHandlerWaitsUntilTheQueueIsCleared)
{
    TimeoutUtil::timeout(30, nullptr);
    TimeoutUtil::timeout(40, record("late"));
    runPasses(35);
    EXPECT_EQ(TimeoutUtil::size(), 2u);
    // These passes continue the same wait: "late" runs on the 41st pass overall, the sixth of this
    // round, which shows that the empty entry in front does not block it.
    runPasses(45);
    EXPECT_EQ(TimeoutUtil::size(), 1u) << "the empty entry stays and is stepped over";
    TimeoutUtil::clearQueue();
    EXPECT_EQ(TimeoutUtil::size(), 0u);
}

TEST_F(TimeoutUtilTest, ClearedCallsNeverRunAndNewOnesCountAfresh)
{
    for (int index = 0; index < 10; ++index) {
        TimeoutUtil::timeout(index, record("dropped"));
    }
    runPasses(0);
    TimeoutUtil::clearQueue();
    TimeoutUtil::timeout(2, record("new"));
    // The last dropped call would have run on pass 10, so 12 passes would show any survivor.
    runPasses(12);
    EXPECT_EQ(seen, std::vector<std::string>{"3:new"});
}

TEST_F(TimeoutUtilTest, DroppingOneOwnersCallsLeavesTheOthers)
{
    auto map = pf::make<Owner>();
    auto dialog = pf::make<Owner>();
    map->seen = dialog->seen = &seen;
    TimeoutUtil::timeout(1, map.get(), [](Owner& owner) { owner.note("map refresh"); });
    TimeoutUtil::timeout(1, dialog.get(), [](Owner& owner) { owner.note("dialog hide"); });
    TimeoutUtil::timeout(1, record("resize"));
    TimeoutUtil::timeout(3, map.get(), [](Owner& owner) { owner.note("map step"); });
    TimeoutUtil::clearQueue(map.get());
    EXPECT_EQ(TimeoutUtil::size(), 2u);
    runPasses(5);
    // Calls tied to an owner note their text without a pass number. Both remaining calls run in
    // pass 2, in the order they were queued.
    EXPECT_EQ(seen, (std::vector<std::string>{"dialog hide", "2:resize"}));
}

TEST_F(TimeoutUtilTest, DroppingAnOwnersCallsDuringAPassSkipsNoOtherCall)
{
    auto map = pf::make<Owner>();
    map->seen = &seen;
    TimeoutUtil::timeout(1, map.get(), [](Owner& owner) { owner.note("map before"); });
    TimeoutUtil::timeout(0, pf::weak(scope, [&map, this] {
                             seen.push_back("back key");
                             // This removes one entry in front of the running call and one behind
                             // it. The pass must allow for the shift: if it lost its place and
                             // left "waiting" uncounted, that call would run in pass 3 instead of
                             // 2.
                             TimeoutUtil::clearQueue(map.get());
                         }));
    TimeoutUtil::timeout(1, record("waiting"));
    TimeoutUtil::timeout(0, record("due"));
    TimeoutUtil::timeout(0, map.get(), [](Owner& owner) { owner.note("map after"); });
    runPasses(3);
    EXPECT_EQ(seen, (std::vector<std::string>{"back key", "1:due", "2:waiting"}));
}

TEST_F(TimeoutUtilTest, OwnerMayDropItselfAndItsCallsInItsOwnCall)
{
    pf::Ref<Owner> owner = pf::make<Owner>();
    owner->seen = &seen;
    owner->holder = &owner;
    pf::WeakRef<Owner> watch = owner;
    TimeoutUtil::timeout(0, owner.get(), [](Owner& self) {
        // This releases the last reference outside the queue, so the pass itself has to keep the
        // owner alive until the call returns.
        self.holder->reset();
        TimeoutUtil::clearQueue(&self);
        self.note("still alive while it runs");
    });
    TimeoutUtil::timeout(1, owner.get(), [](Owner& self) { self.note("dropped with its owner"); });
    TimeoutUtil::timeout(1, record("other"));
    runPasses(3);
    // Once the pass is over nothing may hold the owner any longer; a reference left in the queue
    // would show up here.
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(seen, (std::vector<std::string>{"still alive while it runs", "2:other"}));
}

TEST_F(TimeoutUtilTest, CallOfAnOwnerThatIsGoneIsSkipped)
{
    auto owner = pf::make<Owner>();
    owner->seen = &seen;
    TimeoutUtil::timeout(1, owner.get(), [](Owner& self) { self.note("gone"); });
    TimeoutUtil::timeout(1, record("other"));
    // The queue does not keep the owner alive, so its call is passed over when it falls due, and
    // the entry behind it still runs on time.
    owner.reset();
    runPasses(3);
    EXPECT_EQ(seen, std::vector<std::string>{"2:other"});
}

TEST_F(TimeoutUtilTest, FailingCallIsDroppedAndThePassGoesOn)
{
    TimeoutUtil::timeout(0, [] { throw std::runtime_error("broken"); });
    TimeoutUtil::timeout(0, record("next"));

    // With strict callbacks off, a failure goes to the log instead of leaving pass().
    pf::setStrictCallbacks(false);
    std::vector<std::string> logged;
    pf::setLogSink([&logged](pf::LogLevel, std::string_view text) { logged.emplace_back(text); });
    runPasses(2);
    // Both settings are global and the sink refers to a local variable, so they are put back
    // before the checks, one of which can end the test early.
    pf::setLogSink({});
    pf::setStrictCallbacks(true);

    EXPECT_EQ(seen, std::vector<std::string>{"1:next"});
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("broken"), std::string::npos);
    EXPECT_EQ(TimeoutUtil::size(), 0u);
}

TEST_F(TimeoutUtilTest, FailureInAStrictRunLeavesTheQueueInOrder)
{
    TimeoutUtil::timeout(0, [] { throw std::runtime_error("broken"); });
    TimeoutUtil::timeout(0, record("next"));
    // The pass is called directly because the exception has to leave it. The failed call is
    // already off the queue, or the second pass would throw again, and "next" is still there to
    // run.
    pass = 1;
    EXPECT_THROW(TimeoutUtil::pass(), std::runtime_error);
    pass = 2;
    TimeoutUtil::pass();
    EXPECT_EQ(seen, std::vector<std::string>{"2:next"});
}

TEST_F(TimeoutUtilTest, HookRunsAPassOnEveryFrameOfItsSource)
{
    auto runtime = pf::make<pf::EventDispatcher>();
    TimeoutUtil::timeout(1, record("early")); // queued before the hook exists: counts from its first frame
    auto hook = pf::make<TimeoutUtil>();
    hook->init(*runtime);
    // A source that already has a hook refuses a second one, which would otherwise count each
    // frame twice.
    EXPECT_THROW(pf::make<TimeoutUtil>()->init(*runtime), std::logic_error);
    for (pass = 1; pass <= 3; ++pass) {
        runtime->dispatchEventWith(std::string(pf::Event::ENTER_FRAME));
    }
    // A wait of 1 ends on the second frame, which shows one pass per frame.
    EXPECT_EQ(seen, std::vector<std::string>{"2:early"});
}
