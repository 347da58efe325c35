/*
 * Steps a whole runtime frame by frame through ScenarioDriver and checks what reaches the
 * listeners and the stage. Input is injected between frames and takes effect when advance() or
 * tap() runs them. The cases cover resizing, suspension, touches and drawing, while the last test
 * feeds FramePacer plain numbers without any runtime.
 */
#include "tests/support/ScenarioDriver.h"

#include "platform/core/Clock.h"
#include "platform/core/Timer.h"
#include "platform/desktop/FramePacer.h"
#include "platform/desktop/Runtime.h"
#include "platform/display/Juggler.h"
#include "platform/display/Quad.h"
#include "platform/display/Stage.h"
#include "platform/display/TouchEvent.h"
#include "platform/display/Tween.h"
#include "tests/support/LocalScope.h"

#include <gtest/gtest.h>

#include <vector>

using namespace pf;
using hd::test::ScenarioDriver;

namespace {

// Writes the events it hears into one list as words, so a test can compare both their order and
// their number.
struct Listener : Object {
    std::vector<std::string> seen;
    void onResize()
    {
        seen.push_back("resize " + std::to_string(Runtime::instance().stageWidth()) + "x" +
                       std::to_string(Runtime::instance().stageHeight()));
    }
    void onFrame() { seen.push_back("frame"); }
    void onActivate() { seen.push_back("activate"); }
    void onDeactivate() { seen.push_back("deactivate"); }
    void onTouch(Event& event)
    {
        // The cast holds because this handler is registered for TouchEvent::TOUCH alone.
        auto& touches = static_cast<TouchEvent&>(event);
        for (const Touch& touch : touches.touches()) {
            // Other phases are left out, so a tap reads as just "began" and "ended".
            if (touch.phase == TouchPhase::Began || touch.phase == TouchPhase::Ended) {
                seen.push_back(touch.phase == TouchPhase::Began ? "began" : "ended");
            }
        }
    }
};

} // namespace

TEST(Runtime, ResizesAreCoalescedAndHeldBackWhileTurningIsForbidden)
{
    ScenarioDriver driver;
    auto listener = make<Listener>();
    driver.runtime().addEventListener(Runtime::STAGE_RESIZE, listener.get(), &Listener::onResize);

    // Three sizes before the next frame make one event, which carries the last of them.
    driver.runtime().injectResize(700, 1200);
    driver.runtime().injectResize(710, 1210);
    driver.runtime().injectResize(720, 1250);
    driver.advance(2);
    EXPECT_EQ(listener->seen, std::vector<std::string>{"resize 720x1250"});
    EXPECT_EQ(driver.stage().stageWidth(), 720);

    driver.runtime().setAutoOrients(false);
    driver.runtime().injectResize(1280, 720); // would turn the phone: waits
    driver.runtime().injectResize(700, 1100); // does not turn it: passes
    driver.advance(2);
    // Now the turning size is the last one asked for. It stays held through three frames and is
    // delivered in the first frame after turning is allowed again, which makes three events in
    // all.
    driver.runtime().injectResize(1280, 720);
    driver.advance(3);
    EXPECT_EQ(listener->seen.back(), "resize 700x1100");
    driver.runtime().setAutoOrients(true);
    driver.advance();
    EXPECT_EQ(listener->seen.back(), "resize 1280x720");
    EXPECT_EQ(listener->seen.size(), 3u);
}

TEST(Runtime, SuspensionStopsGameTimeButNotTheFrameEventOrTheClock)
{
    ScenarioDriver driver;
    auto listener = make<Listener>();
    Runtime& runtime = driver.runtime();
    runtime.addEventListener(Event::ENTER_FRAME, listener.get(), &Listener::onFrame);
    runtime.addEventListener(Runtime::ACTIVATE, listener.get(), &Listener::onActivate);
    runtime.addEventListener(Runtime::DEACTIVATE, listener.get(), &Listener::onDeactivate);
    auto quad = make<Quad>(10, 10);
    driver.stage().addChild(quad);
    auto tween = make<Tween>(quad, 1.0);
    tween->animate("x", 100);
    Juggler::main().add(tween);
    int ticks = 0;
    auto scope = make<LocalScope>();
    auto timer = Timer::every(100, pf::weak(scope, [&ticks] { ++ticks; }));

    runtime.setSuspended(true);
    double before = Clock::instance().milliseconds();
    driver.advance(30);
    // The driver's 30 frames last 1000 ms, about 33.3 ms each. The clock covers them all, while
    // the timer and the tween stand still.
    EXPECT_NEAR(Clock::instance().milliseconds() - before, 1000, 1);
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(quad->x(), 0);
    EXPECT_EQ(std::count(listener->seen.begin(), listener->seen.end(), "frame"), 30);

    runtime.setSuspended(false);
    driver.advance(31); // a little over a second of game time
    // 31 frames make about 1033 ms: ten ticks of 100 ms, with the eleventh still to come. The
    // tween of one second is past its end, so x is exactly 100.
    EXPECT_EQ(ticks, 10);
    EXPECT_DOUBLE_EQ(quad->x(), 100);
    EXPECT_EQ(std::count(listener->seen.begin(), listener->seen.end(), "deactivate"), 1);
    EXPECT_EQ(std::count(listener->seen.begin(), listener->seen.end(), "activate"), 1);
    // This test has no fixture that stops timers, so it stops its own.
    timer->stop();
}

TEST(ScenarioDriver, TapsThroughTheRealHitTest)
{
    ScenarioDriver driver;
    auto listener = make<Listener>();
    auto button = make<Quad>(100, 60, 0x33aa33);
    button->setName("button");
    button->setPosition(50, 50);
    driver.stage().addChild(button);
    button->addEventListener(TouchEvent::TOUCH, listener.get(), &Listener::onTouch);

    driver.tap("button");
    EXPECT_EQ(listener->seen, (std::vector<std::string>{"began", "ended"}));
    EXPECT_TRUE(driver.isShown("button"));

    // Added after the button and large enough to hide it: the button spans 50 to 150 across and 50
    // to 110 down. The hit test then finds the cover, and tap() throws instead of touching
    // something else.
    auto cover = make<Quad>(300, 300);
    cover->setName("cover");
    driver.stage().addChild(cover);
    EXPECT_THROW(driver.tap("button"), std::runtime_error);
    EXPECT_THROW(driver.tap("missing"), std::runtime_error);
    // An invisible object takes no touches, so the button is reachable again without removing the
    // cover.
    cover->setVisible(false);
    EXPECT_NO_THROW(driver.tap("button"));
}

TEST(ScenarioDriver, ScreenshotShowsTheStage)
{
    ScenarioDriver::Options options;
    options.width = 320;
    options.height = 480;
    // The screenshot below needs frames that are really drawn.
    options.drawing = true;
    ScenarioDriver driver(options);
    driver.stage().setColor(0x0000ff);
    auto quad = make<Quad>(100, 100, 0xff0000);
    quad->setPosition(10, 20);
    driver.stage().addChild(quad);
    driver.advance();
    Bitmap shot = driver.screenshot();
    ASSERT_EQ(shot.width(), 320);
    ASSERT_EQ(shot.height(), 480);
    // Pixels read as alpha, red, green, blue. The quad covers 10 to 110 across and 20 to 120 down,
    // so (50, 70) is red, and (200, 300) lies outside it and shows the stage's blue.
    EXPECT_EQ(shot.pixel(50, 70), 0xffff0000u);
    EXPECT_EQ(shot.pixel(200, 300), 0xff0000ffu);
}

// Sleeps wake late on a busy machine; the waits make up for it, so the frames keep their rate on average.
TEST(FramePacerTest, LateWakeUpsShortenTheNextWaitAndAFrameFarBehindStartsANewBeat)
{
    FramePacer pacer(100.0 / 3.0);
    // Times in milliseconds: when the frame began, when its work ended, and the wait expected
    // after it.
    struct Step {
        double begin;
        double end;
        double wait;
    };
    // Traced with a beat of 33.3: the second frame aims at 66.7 and waits 24.7, and the third aims
    // at 100 and waits 30. The fourth was due at 100 but begins at 170, so it aims at 203.3 and
    // waits 23.3. The fifth aims at 236.7 and has already ended at 240.
    const std::vector<Step> steps = {
        {0, 5, 100.0 / 3.0 - 5},             // on time: waits out the rest of the beat
        {40, 42, 200.0 / 3.0 - 42},          // woke 6.7 ms late: the beat stays, the wait is shorter
        {66, 70, 100 - 70},                  // slightly early: still on the beat
        {170, 180, 170 + 100.0 / 3.0 - 180}, // more than a beat behind: a new beat from 170
        {200, 240, 0},                       // a frame longer than a beat: no wait
    };
    // The pacer keeps its beat from one step to the next, so the steps count only in this order.
    for (const Step& step : steps) {
        pacer.beginFrame(step.begin);
        EXPECT_NEAR(pacer.waitAfter(step.end), step.wait, 1e-9) << "frame begun at " << step.begin;
    }
}
