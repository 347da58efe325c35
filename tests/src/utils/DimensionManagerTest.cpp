/*
 * Drives the screen metrics from a headless runtime and from hand-set sizes, and checks what the
 * rest of the game would read from Dim. The fixture's start builds a stage with the display root,
 * lets DimensionManager measure it and adds a listener; frame then runs one runtime frame and one
 * pass of the frame queue, which is how delayed notices come out. Dim, DimensionManager,
 * TimeoutUtil and the runtime keep static state, so the fixture clears them around each test. The
 * two DimMetricsTest cases need no runtime and call the calculations directly.
 */
#include "utils/DimensionManager.h"

#include "games/bubble/BubbleMain.h"
#include "modules/Root3d.h"
#include "platform/desktop/Runtime.h"
#include "platform/device/DeviceServices.h"
#include "platform/device/IOrientationSensor.h"
#include "platform/device/UnavailableServices.h"
#include "platform/display/Stage.h"
#include "tests/support/FakeDevice.h"
#include "utils/Dim.h"
#include "utils/Log.h"
#include "utils/TimeoutUtil.h"

#include <gtest/gtest.h>

using hd::Dim;
using hd::DimensionManager;

namespace {

// Copies Dim's size inside the callback, so a test sees what a listener could read at the moment
// of the notice and not what Dim held later.
struct ResizeListener : pf::Object {
    int resizes = 0;
    std::pair<double, double> size;
    void onResize()
    {
        ++resizes;
        size = {Dim::W, Dim::H};
    }
};

/// A headless runtime with the display root on its stage; the frame queue is passed by hand after each frame.
class DimensionManagerTest : public testing::Test {
protected:
    void SetUp() override
    {
        hd::Log::resetForTests();
        hd::TimeoutUtil::clearQueue();
        Dim::reset();
        DimensionManager::reset();
    }
    // The root is released before the runtime that owns its stage is shut down. One test calls
    // this by hand between two starts, so it has to bear a second run with nothing started in
    // between.
    void TearDown() override
    {
        DimensionManager::reset();
        Dim::reset();
        root.reset();
        pf::DeviceServices::reset();
        pf::Runtime::shutDown();
        hd::TimeoutUtil::clearQueue();
    }

    // The listener is added after init and still hears of the first measurement, because that
    // notice waits for later frames.
    void start(int width, int height)
    {
        pf::Runtime::Options options;
        options.width = width;
        options.height = height;
        runtime = &pf::Runtime::startHeadless(options);
        root = pf::make<hd::Root3d>();
        runtime->stage()->addChild(root);
        DimensionManager::init(*runtime);
        DimensionManager::addEventListener(DimensionManager::RESIZE, listener.get(), &ResizeListener::onResize);
    }

    // Both steps are needed and in this order: the runtime advances by a thirtieth of a second,
    // about 33.3 ms, then the queue counts one pass for whatever is waiting in it.
    void frame()
    {
        runtime->runFrame(1000.0 / 30);
        hd::TimeoutUtil::pass();
    }

    pf::Runtime* runtime = nullptr;
    pf::Ref<hd::Root3d> root;
    pf::Ref<ResizeListener> listener = pf::make<ResizeListener>();
    // An alias into the listener, which is declared above it so that it exists when the reference
    // is bound. Putting another listener in its place would leave this pointing at the old object.
    int& resizes = listener->resizes;
};

// A report may arrive plain or percent-encoded as a whole. The name must match in case, so "dp=1"
// is passed over and "DP=240.5" is taken; a cut or invalid escape such as "%2" or "%zz" does not
// stop the search. A missing, non-numeric, zero or negative density gives the fallback, here 72.
TEST(DimMetricsTest, TheDensityIsReadAfterItsFieldInAPlainOrAnEncodedReport)
{
    const std::pair<const char*, double> cases[] = {
        {"OS=Debian GNU/Linux 12 (bookworm)&R=72&DP=160", 160},
        {"OS%3DAndroid%206.0%26R%3D1080%26DP%3D480", 480},
        {"OS%3dAndroid+6%26dp%3d1%26DP%3d240.5", 240.5},
        {"OS=Android%2&DP=200", 200},
        {"OS=%zz%26DP=300", 300},
        {"OS=Android&DP=90%3", 90},
        {"OS=Android&R=1080", 72},
        {"OS=Android&DP=abc", 72},
        {"OS=Android&DP=0", 72},
        {"OS=Android&DP=-5", 72},
        {"", 72},
    };
    for (const auto& [report, density] : cases) {
        EXPECT_DOUBLE_EQ(DimensionManager::densityOf(report, 72), density) << report;
    }
}

TEST(DimMetricsTest, RootAndDialogMetricsFollowTheScreen)
{
    struct Case {
        double w, h;
        double rootScale;
        int ws, hs;
        double guiScale, guiW, guiH;
    };
    // Sizes in root units are the screen divided by the root scale with the fraction cut off: 1920
    // / 1.5158 is 1266.7 and gives 1266, and 1080 / 1.5158 gives 712. The first two screens share
    // a 16:9 shape, so everything except the root scale agrees.
    const Case cases[] = {{1920, 1080, 1.5158, 1266, 712, 0.5566, 2275.6, 1280},
                          {1280, 720, 1.0105, 1266, 712, 0.5566, 2275.6, 1280},
                          {1080, 1920, 1.4211, 760, 1351, 0.5938, 1280, 2275.6}};
    for (const Case& item : cases) {
        Dim::reset();
        Dim::W = item.w;
        Dim::H = item.h;
        // Nothing measures a screen here, so the orientation has to be set along with the size
        // before recalculate.
        Dim::orientation = std::string(item.w > item.h ? DimensionManager::LANDSCAPE : DimensionManager::PORTRAIT);
        DimensionManager::recalculate();
        EXPECT_NEAR(DimensionManager::rootScaleFor(item.w, Dim::isPortrait()), item.rootScale, 1e-4) << item.w;
        EXPECT_EQ(Dim::W_S, item.ws) << item.w;
        EXPECT_EQ(Dim::H_S, item.hs) << item.w;
        EXPECT_NEAR(Dim::guiScale, item.guiScale, 1e-4) << item.w;
        EXPECT_NEAR(Dim::guiRect.width, item.guiW, 0.1) << item.w;
        EXPECT_NEAR(Dim::guiRect.height, item.guiH, 0.1) << item.w;
    }
    Dim::orientation = std::string(DimensionManager::PORTRAIT);
    // In portrait the width in root units is 760 whatever the screen. As fractions are cut, a
    // quotient a hair under 760 would come out as 759, so each whole width in the range is tried.
    for (int width = 320; width <= 4096; ++width) {
        Dim::W = width;
        Dim::H = width * 2;
        DimensionManager::recalculate();
        ASSERT_EQ(Dim::W_S, 760) << width;
    }
    Dim::reset();
}

// A square screen counts as portrait. The root is hidden from the measurement until the listeners
// have been told, which takes two calls of frame.
TEST_F(DimensionManagerTest, MeasuringSetsOrientationLayoutAndFitAndTellsOneFrameLaterWithTheRootHidden)
{
    start(720, 720);
    EXPECT_TRUE(Dim::isPortrait());
    EXPECT_TRUE(Dim::HD);
    EXPECT_DOUBLE_EQ(Dim::DPI, 160);
    EXPECT_DOUBLE_EQ(Dim::sizeLayout.width, 1280);
    EXPECT_FALSE(root->visible());
    frame();
    EXPECT_EQ(resizes, 0);
    frame();
    EXPECT_EQ(resizes, 1);
    EXPECT_TRUE(root->visible());

    Dim::setAutoOrient(true);
    struct Case {
        int w, h;
        bool landscape, tablet;
        double fit;
    };
    // The fit here equals the long side over the short side, divided by 1.5: 1280 / 800 is 1.6 and
    // gives 1.0667. 1024x768 and 400x300 are both 4:3 and share 0.8889, though only the smaller
    // one is not a tablet.
    const Case cases[] = {{1280, 800, true, true, 1.0667},
                          {1024, 768, true, true, 0.8889},
                          {720, 1280, false, true, 1.1852},
                          {400, 300, true, false, 0.8889}};
    for (const Case& item : cases) {
        runtime->injectResize(item.w, item.h);
        frame();
        frame();
        EXPECT_EQ(Dim::orientation == DimensionManager::LANDSCAPE, item.landscape) << item.w;
        EXPECT_EQ(Dim::tablet, item.tablet) << item.w;
        EXPECT_NEAR(Dim::fitScale, item.fit, 1e-4) << item.w;
    }
    // One notice from the start and one for each of the four resizes, with none doubled.
    EXPECT_EQ(resizes, 1 + 4);
}

// The second resize arrives while the notice for the first is still waiting. The listener must
// hear once, with 1280x720, and never see 540x960; the root stays hidden until then.
TEST_F(DimensionManagerTest, AResizeDuringTheWaitIsMeasuredBeforeAnyoneIsTold)
{
    start(720, 1280);
    frame();
    frame();
    ASSERT_EQ(resizes, 1);
    Dim::setAutoOrient(true);
    runtime->injectResize(540, 960);
    frame();
    runtime->injectResize(1280, 720);
    frame();
    EXPECT_FALSE(root->visible());
    // How many frames the new measurement adds is left open, up to four; the loop stops at the
    // first notice so that the count below can show a second one only if both came together.
    for (int extra = 0; extra < 4 && resizes == 1; ++extra) {
        frame();
    }
    EXPECT_EQ(resizes, 2);
    EXPECT_EQ(listener->size, std::make_pair(1280.0, 720.0));
    EXPECT_TRUE(root->visible());
}

// A turn needs auto-orientation on and megaHarvester off. The stage turns against the device: held
// turned right, it becomes RotatedLeft. FaceUp neither turns the stage nor disables the buttons.
TEST_F(DimensionManagerTest, TheOrientationPollTurnsOnlyWhenAllowedAndStillsButtonsForFiveFrames)
{
    start(720, 1280);
    using Held = DimensionManager::DeviceOrientation;
    DimensionManager::refreshOrientation(Held::TurnedRight);
    EXPECT_EQ(DimensionManager::stageOrientation(), DimensionManager::StageOrientation::Default);
    Dim::setAutoOrient(true);
    hd::BubbleMain::megaHarvester = true;
    DimensionManager::refreshOrientation(Held::TurnedRight);
    EXPECT_EQ(DimensionManager::stageOrientation(), DimensionManager::StageOrientation::Default);
    hd::BubbleMain::megaHarvester = false;
    DimensionManager::refreshOrientation(Held::FaceUp);
    EXPECT_FALSE(DimensionManager::ButtonsDisable);
    DimensionManager::refreshOrientation(Held::TurnedRight);
    EXPECT_EQ(DimensionManager::stageOrientation(), DimensionManager::StageOrientation::RotatedLeft);
    EXPECT_TRUE(DimensionManager::ButtonsDisable);
    // The queue is passed directly, without frames. The buttons are still disabled after five
    // passes and come back on the sixth.
    for (int pass = 0; pass < 5; ++pass) {
        hd::TimeoutUtil::pass();
    }
    EXPECT_TRUE(DimensionManager::ButtonsDisable);
    hd::TimeoutUtil::pass();
    EXPECT_FALSE(DimensionManager::ButtonsDisable);
}

TEST_F(DimensionManagerTest, TheSensorsPollTurnsTheScreenAsTheDeviceTurnsAndTheDesktopHasNoSensor)
{
    // The desktop's own answer: no sensor, so no poll; the window turns by its shape alone.
    EXPECT_FALSE(pf::UnavailableOrientationSensor().available());
    EXPECT_EQ(pf::UnavailableOrientationSensor().orientation(), pf::DeviceOrientation::Unknown);
    start(720, 1280);
    Dim::setAutoOrient(true);
    // 70 frames are about 2333 ms, longer than one poll period, so a poll that existed would have
    // had its turn.
    for (int step = 0; step < 70; ++step) {
        frame();
    }
    EXPECT_TRUE(Dim::isPortrait());
    // Ends the first runtime by hand so that a second can start in the same test. It also resets
    // the device services, which is why the sensor is installed after it.
    TearDown();

    auto sensor = std::make_shared<hd::test::FakeOrientationSensor>();
    pf::DeviceServices::setOrientationSensor(sensor);
    start(720, 1280);
    frame();
    frame();
    // The listener outlives the restart and has counted the first start too, so counting begins
    // anew here.
    resizes = 0;
    Dim::setAutoOrient(true);
    sensor->held = pf::DeviceOrientation::TurnedRight;
    // The poll reads the sensor every 2000 ms, that is every 60 frames.
    for (int step = 0; step < 55; ++step) {
        frame();
    }
    // 2 + 55 = 57 frames have run since the start, short of the 60 that make a poll. The next ten
    // reach 67, which covers the poll and the two frames its notice takes.
    EXPECT_TRUE(Dim::isPortrait());
    EXPECT_EQ(resizes, 0);
    for (int step = 0; step < 10; ++step) {
        frame();
    }
    EXPECT_EQ(DimensionManager::stageOrientation(), DimensionManager::StageOrientation::RotatedLeft);
    EXPECT_FALSE(Dim::isPortrait());
    EXPECT_EQ(listener->size, std::make_pair(1280.0, 720.0));
    EXPECT_EQ(resizes, 1);

    // Lying flat tells nothing: the screen stays as it was; held upright again it turns back.
    sensor->held = pf::DeviceOrientation::FaceUp;
    for (int step = 0; step < 65; ++step) {
        frame();
    }
    EXPECT_EQ(resizes, 1);
    sensor->held = pf::DeviceOrientation::Upright;
    for (int step = 0; step < 65; ++step) {
        frame();
    }
    EXPECT_TRUE(Dim::isPortrait());
    EXPECT_EQ(resizes, 2);
}

} // namespace
