/*
 * Drives tweens by hand with advanceTime and checks the values they write, the order of their
 * callbacks and what they keep alive. A tween is set up with a target, a duration and goals, and
 * then each step moves it along its delay, runs and pauses. Most targets are Props, read back by
 * name, and warnings are counted through the lines that the fixture collects. Where callbacks are
 * used, they are bound to the fixture's scope.
 */
#include "platform/display/Tween.h"

#include "TweenFixture.h"
#include "tests/support/LocalScope.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace pf;
using tweentest::Props;

namespace {

class TweenTest : public tweentest::LoggingTest {
protected:
    // As a member of the fixture it lives through the whole test body, so callbacks tied to it
    // with weak() stay valid while a tween runs.
    Ref<LocalScope> scope = make<LocalScope>();
};

} // namespace

// One timeline: half a second of delay, three runs of a second, every second run backwards, a quarter second
// between runs.
TEST_F(TweenTest, DelayRepeatReverseAndRepeatDelay)
{
    auto target = make<Props>();
    auto tween = make<Tween>(target, 1.0);
    tween->animate("x", 10);
    tween->setDelay(0.5);
    tween->setRepeatCount(3);
    tween->setReverse(true);
    tween->setRepeatDelay(0.25);

    struct Step {
        double advance;
        double x;
        bool complete;
    };
    // The steps add up to 4 seconds: 0.5 delay, three runs of 1 and two pauses of 0.25. The second
    // run starts at 1.75, so at 2.0 it has gone back a quarter of the way, from 10 to 7.5. During
    // a pause the value rests where the last run ended.
    const Step steps[] = {
        {0.5, 0, false},                       // the delay has just passed
        {0.5, 5, false},                       // half way through the first run
        {0.5, 10, false},                      // its end
        {0.25, 10, false}, {0.25, 7.5, false}, // waiting, then backwards
        {0.75, 0, false},  {0.25, 0, false},   {0.5, 5, false}, {0.5, 10, true},
    };
    double time = 0;
    for (const Step& step : steps) {
        tween->advanceTime(step.advance);
        time += step.advance;
        EXPECT_DOUBLE_EQ((*target)["x"], step.x) << "at " << time;
        EXPECT_EQ(tween->isComplete(), step.complete) << "at " << time;
    }
}

TEST_F(TweenTest, OneLargeStepCarriesOverIntoTheFollowingRuns)
{
    auto target = make<Props>();
    auto tween = make<Tween>(target, 1.0);
    tween->animate("x", 10);
    tween->setRepeatCount(3);
    tween->setReverse(true);
    // The first two runs use up 2 seconds, and the remaining 0.25 goes into the third, which runs
    // forwards again: 10 * 0.25 = 2.5.
    tween->advanceTime(2.25);
    EXPECT_DOUBLE_EQ((*target)["x"], 2.5);
    EXPECT_FALSE(tween->isComplete());
}

TEST_F(TweenTest, EndsExactlyOnTimeAndOnItsEndValues)
{
    auto target = make<Props>();
    target->values["x"] = 0.1;
    // Half a second is fifteen frames, although fifteen frame times add up to a little less.
    auto tween = make<Tween>(target, 0.5, Transitions::EASE_OUT_ELASTIC);
    tween->animate("x", 0.3);
    tween->scaleTo(2);
    // A careless curve that misses its end.
    auto careless = make<Tween>(target, 0.5, [](double p) { return 0.9 * p + 0.05; });
    careless->animate("y", 7);
    for (int frame = 0; frame < 15; ++frame) {
        EXPECT_FALSE(tween->isComplete());
        tween->advanceTime(1.0 / 30);
        careless->advanceTime(1.0 / 30);
    }
    EXPECT_TRUE(tween->isComplete());
    // Compared exactly on purpose: the end value itself must be written, as start plus difference
    // may be off in the last digit.
    EXPECT_EQ((*target)["x"], 0.3);
    EXPECT_EQ((*target)["scaleX"], 2);
    EXPECT_EQ((*target)["scaleY"], 2);
    EXPECT_EQ((*target)["y"], 7);
}

TEST_F(TweenTest, ShorthandsRoundingAndCurvesGivenAsFunctions)
{
    auto target = make<Props>();
    // Half the time gives 0.5 squared, so each property has gone a quarter of its way.
    auto tween = make<Tween>(target, 1.0, [](double p) { return p * p; });
    tween->moveTo(10, 20);
    tween->fadeTo(0);
    tween->rotateTo(4);
    tween->setRoundToInt(true);
    tween->advanceTime(0.5);
    EXPECT_EQ((*target)["x"], 3); // 2.5 rounds away from zero
    EXPECT_EQ((*target)["y"], 5);
    EXPECT_EQ((*target)["alpha"], 1); // 0.75
    // A quarter of 4. The angle is treated as a plain number and takes no shorter way round,
    // although 4 is more than half a turn.
    EXPECT_EQ((*target)["rotation"], 1);
    // Progress is what the curve returns, not the share of time, which is 0.5 here. A curve passed
    // as a function has no name to report.
    EXPECT_DOUBLE_EQ(tween->progress(), 0.25);
    EXPECT_TRUE(tween->transition().empty());
}

TEST_F(TweenTest, CallbacksComeInOrderAndStartValuesAreReadAtTheStart)
{
    auto target = make<Props>();
    auto tween = make<Tween>(target, 1.0);
    std::vector<std::string> calls;
    tween->animate("x", 8);
    tween->setDelay(0.5);
    tween->setRepeatCount(2);
    // Changes x from 0 to 4 before the tween reads it, so half way is 4 + (8 - 4) / 2 = 6. Had the
    // start been read earlier, the first update would show 4.
    tween->setOnStart(pf::weak(scope, [&] {
        calls.push_back("start");
        target->values["x"] = 4;
    }));
    tween->setOnUpdate(
        pf::weak(scope, [&] { calls.push_back("update " + std::to_string(static_cast<int>((*target)["x"]))); }));
    tween->setOnRepeat(pf::weak(scope, [&] { calls.push_back("repeat"); }));
    tween->setOnComplete(pf::weak(scope, [&] { calls.push_back("complete"); }));

    // The start is read after the delay and after onStart, so the runs go from 4 to 8.
    for (int step = 0; step < 5; ++step) {
        tween->advanceTime(0.5);
    }
    // The first step only uses up the delay, so no update is logged for it. At the end of a run
    // the update comes before repeat or complete, and the second run starts from 4 again without a
    // second start call.
    EXPECT_EQ(calls, (std::vector<std::string>{"start", "update 6", "update 8", "repeat", "update 6", "update 8",
                                               "complete"}));
}

TEST_F(TweenTest, MissingPropertiesAreReportedOnceAndSkipped)
{
    auto target = make<Props>();
    auto tween = make<Tween>(target, 1.0);
    tween->animate("glow", 3);
    tween->animate("x", 10);
    for (int step = 0; step < 4; ++step) {
        tween->advanceTime(0.25);
    }
    EXPECT_DOUBLE_EQ((*target)["x"], 10);
    // Four steps but one warning: the property is looked up once and then left out, while x goes
    // on normally.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("\"glow\""), std::string::npos);

    lines.clear();
    // No target and an unknown curve name at once. The setter needs no target, so it still runs,
    // from 100 down to 0.
    auto untargeted = make<Tween>(nullptr, 1.0, "noSuchCurve");
    double value = 0;
    untargeted->animate("x", 1);
    untargeted->animateSetter(pf::weak(scope, [&value](double v) { value = v; }), 100, 0);
    untargeted->advanceTime(0.25);
    untargeted->advanceTime(0.25);
    EXPECT_DOUBLE_EQ(value, 50); // the unknown curve fell back to the linear one
    EXPECT_EQ(untargeted->transition(), Transitions::LINEAR);
    EXPECT_EQ(lines.size(), 2u); // the curve and the property, each once
}

TEST_F(TweenTest, ACompleteTweenLetsGoAndMayBeResetToRunAgain)
{
    auto target = make<Props>();
    WeakRef<Props> watch = target;
    auto tween = make<Tween>(target, 0.5);
    int setterCalls = 0;
    // The capture holds a second reference to the target, so the expiry check below covers the
    // stored setter as well as the tween's own reference.
    tween->animateSetter(pf::weak(scope, [&setterCalls, keep = target](double) { ++setterCalls; }), 0, 1);
    tween->animate("y", 5);
    target.reset();
    tween->advanceTime(0.25);
    // Halfway through, the tween alone keeps the target alive, since the test has dropped its own
    // reference.
    EXPECT_FALSE(watch.expired());
    tween->advanceTime(0.25);
    EXPECT_TRUE(tween->isComplete());
    EXPECT_TRUE(watch.expired()); // neither the target nor the setter's capture is held any longer
    EXPECT_EQ(setterCalls, 2);

    auto other = make<Props>();
    // Starts over with a new target, duration and curve, and goals must be given again. Cubic
    // ease-in at half time gives 0.125, and 8 * 0.125 = 1.
    tween->reset(other, 1.0, Transitions::EASE_IN);
    tween->animate("y", 8);
    EXPECT_FALSE(tween->isComplete());
    tween->advanceTime(0.5);
    EXPECT_DOUBLE_EQ((*other)["y"], 1);
}

TEST_F(TweenTest, ACallbackMayResetTheTweenWhileItRuns)
{
    auto target = make<Props>();
    auto tween = make<Tween>(target, 1.0);
    Tween* raw = tween.get();
    int runs = 0;
    tween->animate("x", 10);
    // The tween stores this function, so capturing a Ref to the tween would make it own itself;
    // the raw pointer avoids that and is valid because the test holds the tween.
    tween->setOnUpdate(pf::weak(scope, [raw, target, &runs] {
        ++runs;
        // Replaces the running call and the target that it captures.
        raw->reset(target, 1.0);
        raw->animate("y", 10);
    }));
    tween->advanceTime(0.5);
    EXPECT_DOUBLE_EQ((*target)["x"], 5);
    tween->advanceTime(0.5);
    EXPECT_DOUBLE_EQ((*target)["y"], 5);
    // The reset also dropped the update callback, so the second step moves y without calling it
    // again.
    EXPECT_EQ(runs, 1);
}
