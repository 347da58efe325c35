/*
 * Feeds touches into a stage's TouchProcessor and checks which objects hear of them, in which
 * order and in which phase. enqueue takes a finger id, a phase and a global point, and the
 * listeners have run by the time it returns, so the tests can check right after the call. Most
 * tests here compare a log of phases or strings; others follow movement, tap counts and object
 * lifetime. The last one turns two fingers into pinch events.
 */
#include "platform/display/PinchEvent.h"
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/display/TouchEvent.h"
#include "platform/display/TouchProcessor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pf {
namespace {

// Uses the phase's number as an index, so the names must stay in the order in which TouchPhase
// declares its values.
const char* phaseName(TouchPhase phase)
{
    static const char* const names[] = {"hover", "began", "moved", "stationary", "ended"};
    return names[static_cast<int>(phase)];
}

/// A stage with a panel holding a button, and a log of what each hears.
struct TouchScene {
    Ref<Stage> stage = make<Stage>(200, 200);
    Ref<Sprite> panel = make<Sprite>();
    Ref<Quad> button = make<Quad>(50, 50);
    std::vector<std::string> log;

    TouchScene()
    {
        // The offsets add up: the button covers 30 to 80 on both axes of the stage, so the point
        // (40, 40) used below lies on it and (150, 150) lies on the bare stage.
        panel->setPosition(20, 20);
        button->setPosition(10, 10);
        stage->addChild(panel);
        panel->addChild(button);
        listen(stage, "stage");
        listen(panel, "panel");
        listen(button, "button");
    }

    template <class T>
    void listen(const Ref<T>& object, std::string who)
    {
        // Captures this, so the scene must stay where it is while events arrive. A touch on a
        // descendant counts as the object's own, which is why the panel logs "panel:began" for a
        // touch on the button; with no such touch the entry is "away".
        object->addEventListener(TouchEvent::TOUCH, object.get(), [this, who](T& self, Event& event) {
            auto& touch = static_cast<TouchEvent&>(event);
            const Touch* mine = touch.getTouch(&self);
            log.push_back(who + (mine ? std::string(":") + phaseName(mine->phase) : ":away"));
        });
        // Runs on the way down and so logs before the target hears anything. At the target itself
        // it doesn't run, hence there is no "capture button" in the expected lists.
        object->addEventListener(
            TouchEvent::TOUCH, object.get(), [this, who](T&) { log.push_back("capture " + who); },
            ListenPhase::Capture);
    }

    // Hands over the log and leaves it empty, so the next check sees only what came after.
    std::vector<std::string> take() { return std::exchange(log, {}); }
};

TEST(Touch, CaptureRunsDownThenTheEventBubblesUp)
{
    TouchScene scene;
    scene.stage->touchProcessor().enqueue(1, TouchPhase::Began, 40, 40);
    EXPECT_EQ(scene.take(), (std::vector<std::string>{"capture stage", "capture panel", "button:began", "panel:began",
                                                      "stage:began"}));
}

TEST(Touch, TouchKeepsItsTargetFromBeganToEnded)
{
    TouchScene scene;
    TouchProcessor& input = scene.stage->touchProcessor();
    input.enqueue(1, TouchPhase::Began, 40, 40);
    scene.take();
    Point seen;
    scene.button->addEventListener(TouchEvent::TOUCH, scene.button.get(), [&](Quad& self, Event& event) {
        if (const Touch* t = static_cast<TouchEvent&>(event).getTouch(&self, TouchPhase::Moved)) {
            // Movement is measured in the given object's space. Nothing is scaled here, so going
            // from (40, 40) to (150, 160) gives (110, 120).
            seen = t->getMovement(self);
        }
    });
    input.enqueue(1, TouchPhase::Moved, 150, 160); // far off the button
    EXPECT_EQ(seen, (Point{110, 120}));
    input.enqueue(1, TouchPhase::Ended, 150, 160);
    auto log = scene.take();
    ASSERT_FALSE(log.empty());
    // Entries 0 and 1 are the captures on stage and panel, so entry 2 is the first listener at the
    // target. The button still hears the move although the finger is now outside it.
    EXPECT_EQ(log[2], "button:moved");
    EXPECT_EQ(log.back(), "stage:ended");
    // An ended touch has left the list once enqueue returns.
    EXPECT_TRUE(input.touches().empty());
    // A finger never seen going down is ignored.
    input.enqueue(7, TouchPhase::Moved, 40, 40);
    EXPECT_TRUE(scene.take().empty());
}

TEST(Touch, HoverFollowsTheMouseAndTellsTheObjectItLeft)
{
    TouchScene scene;
    TouchProcessor& input = scene.stage->touchProcessor();
    input.enqueue(0, TouchPhase::Hover, 40, 40);
    EXPECT_EQ(scene.take()[2], "button:hover");
    input.enqueue(0, TouchPhase::Hover, 150, 150);
    auto log = scene.take();
    // First the stage, now the target, then the button, which the mouse has left.
    EXPECT_EQ(log, (std::vector<std::string>{"stage:hover", "capture stage", "capture panel", "button:away",
                                             "panel:away", "stage:hover"}));
    // The press replaces the hover of the same id and goes to the stage alone; the button was told
    // already and hears nothing more.
    input.enqueue(0, TouchPhase::Began, 150, 150);
    EXPECT_EQ(scene.take(), (std::vector<std::string>{"stage:began"}));
}

TEST(Touch, OtherFingersAreReportedStationaryAndQuickTapsCount)
{
    TouchScene scene;
    TouchProcessor& input = scene.stage->touchProcessor();
    std::vector<TouchPhase> phases;
    scene.stage->addEventListener(TouchEvent::TOUCH, scene.stage.get(), [&](Stage&, Event& event) {
        // Starts afresh with each event, so phases describes the latest one and not the whole
        // history.
        phases.clear();
        for (const Touch& t : static_cast<TouchEvent&>(event).touches()) {
            phases.push_back(t.phase);
        }
    });
    input.enqueue(1, TouchPhase::Began, 40, 40);
    input.enqueue(2, TouchPhase::Began, 150, 150);
    input.enqueue(2, TouchPhase::Moved, 151, 150);
    // Only finger 2 was enqueued, yet the event lists finger 1 as well, as stationary and after
    // the one that moved.
    EXPECT_EQ(phases, (std::vector<TouchPhase>{TouchPhase::Moved, TouchPhase::Stationary}));
    input.enqueue(1, TouchPhase::Ended, 40, 40);
    input.enqueue(2, TouchPhase::Ended, 151, 150);

    int taps = 0;
    scene.button->addEventListener(TouchEvent::TOUCH, scene.button.get(), [&](Quad& self, Event& event) {
        // Looks at presses alone, so a release leaves taps untouched and the value checked comes
        // from finger 4. Its press is 2 to the right and 1 below the one before, so a repeated tap
        // need not hit the same point.
        if (const Touch* t = static_cast<TouchEvent&>(event).getTouch(&self, TouchPhase::Began)) {
            taps = t->tapCount;
        }
    });
    input.enqueue(3, TouchPhase::Began, 40, 40);
    input.enqueue(3, TouchPhase::Ended, 40, 40);
    input.enqueue(4, TouchPhase::Began, 42, 41);
    EXPECT_EQ(taps, 2);
}

TEST(Touch, ButtonMayRemoveAndDropItselfInItsTouchListener)
{
    auto stage = make<Stage>(100, 100);
    auto button = make<Quad>(50, 50);
    WeakRef<Quad> watch = button;
    int parentHeard = 0;
    stage->addEventListener(TouchEvent::TOUCH, stage.get(), [&](Stage&) { ++parentHeard; });
    button->addEventListener(TouchEvent::TOUCH, button.get(), [](Quad& self) { self.removeFromParent(true); });
    // Moving the reference in leaves the stage as the only owner. A copy kept in this function
    // would hold the button alive and the expiry check would fail.
    stage->addChild(std::move(button));
    stage->touchProcessor().enqueue(1, TouchPhase::Began, 10, 10);
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(parentHeard, 1); // the bubbling path was fixed before the listener ran
    // The touch's target is gone: its end reaches no one.
    stage->touchProcessor().enqueue(1, TouchPhase::Ended, 10, 10);
    EXPECT_EQ(parentHeard, 1);
    EXPECT_TRUE(stage->touchProcessor().touches().empty());
}

TEST(Touch, TwoFingersMovingApartPinch)
{
    auto stage = make<Stage>(400, 400);
    // Covers the whole stage, so both fingers land on the same object; the stage hears the pinch
    // from there.
    auto map = make<Quad>(400, 400);
    stage->addChild(map);
    std::vector<std::pair<PinchEvent::Phase, double>> pinches;
    Point center;
    stage->addEventListener(PinchEvent::PINCH, stage.get(), [&](Stage&, Event& event) {
        auto& pinch = static_cast<PinchEvent&>(event);
        pinches.emplace_back(pinch.phase(), pinch.totalScale());
        center = pinch.center();
    });
    TouchProcessor& input = stage->touchProcessor();
    input.enqueue(1, TouchPhase::Began, 100, 200);
    // One finger has no distance to compare, so nothing is reported until the second goes down.
    EXPECT_TRUE(pinches.empty());
    input.enqueue(2, TouchPhase::Began, 200, 200);
    input.enqueue(2, TouchPhase::Moved, 300, 200);
    input.enqueue(1, TouchPhase::Moved, 150, 200);
    input.enqueue(2, TouchPhase::Ended, 300, 200);
    ASSERT_EQ(pinches.size(), 4u);
    EXPECT_EQ(pinches[0].first, PinchEvent::Phase::Began);
    // Scale is the present distance over the distance at the start, which was 100. Finger 2 at x =
    // 300 makes it 200, so 2; finger 1 moving to x = 150 leaves 150, so 1.5. It is a total, not
    // the change since the last event.
    EXPECT_DOUBLE_EQ(pinches[1].second, 2);
    EXPECT_DOUBLE_EQ(pinches[2].second, 1.5);
    EXPECT_EQ(pinches[3].first, PinchEvent::Phase::Ended);
    // Midway between the fingers' last places: (150 + 300) / 2 = 225.
    EXPECT_EQ(center, (Point{225, 200}));

    pinches.clear();
    // Plays a whole pinch in one call, without fingers: three events, the last of them ended and
    // carrying the full scale.
    input.pinchAt(50, 60, 1.25);
    ASSERT_EQ(pinches.size(), 3u);
    EXPECT_EQ(pinches[2].first, PinchEvent::Phase::Ended);
    EXPECT_DOUBLE_EQ(pinches[2].second, 1.25);
    EXPECT_EQ(center, (Point{50, 60}));
}

} // namespace
} // namespace pf
