/*
 * Steps frames and checks what the loading panel, the toaster and the magic rays show after each
 * stretch of time. The panel carries two covers, a curtain from show() to a hide and an overlay
 * from showWithoutCook() to hideWithoutCook(); each holds Dim::autoOrient() off, and the panel
 * stays on the stage while either is up. An overlay that nobody ends is closed by a watchdog,
 * which raises a toast, and an open WebBrowser view puts that end off. The panel and the toaster
 * are singletons, so a test reaches the same object with each getInstance() call.
 */
#include "OverlayFixture.h"
#include "RaysDialog.h"

#include "tests/support/LocalScope.h"
#include "ui/ToolkitHooks.h"
#include "ui/UIParser.h"
#include "ui/effects/MagicRays.h"
#include "utils/Dim.h"
#include "utils/DimensionManager.h"
#include "utils/LangManager.h"

#include "platform/display/Image.h"
#include "platform/display/Juggler.h"
#include "platform/display/Quad.h"
#include "platform/display/TextField.h"

#include <cmath>
#include <numbers>

using namespace hd;
using hd::test::OverlayTest;

namespace {

class CurtainTest : public OverlayTest {
protected:
    void SetUp() override
    {
        OverlayTest::SetUp();
        start();
    }

    LevelLoadingPanel& panel() { return LevelLoadingPanel::getInstance(); }
    bool onStage() const { return LevelLoadingPanel::getInstance().stage() != nullptr; }

    // The callbacks are bound to this object through pf::weak(), so it is kept for the whole test
    // and they can still run many frames later.
    pf::Ref<LocalScope> scope = pf::make<LocalScope>();
};

TEST_F(CurtainTest, TheCurtainRunsItsCallbackWhenItIsInAndDropsASecondShow)
{
    int calls = 0;
    int second = 0;
    panel().show(pf::weak(scope, [&calls] { ++calls; }));
    EXPECT_TRUE(LevelLoadingPanel::onScreen);
    EXPECT_FALSE(Dim::autoOrient());
    // The curtain starts one screen width to the right and slides to x = 0.
    EXPECT_DOUBLE_EQ(panel().curtain()->x(), Dim::W_S);
    // Asked for while the first curtain is still sliding in, this show is dropped together with
    // its callback.
    panel().show(pf::weak(scope, [&second] { ++second; }));
    advanceSeconds(0.25);
    EXPECT_EQ(calls, 0);
    // The slide-in ends between 0.25 and 0.35 seconds, and the callback comes with the curtain in
    // place.
    advanceSeconds(0.1);
    EXPECT_EQ(calls, 1);
    EXPECT_DOUBLE_EQ(panel().curtain()->x(), 0);
    advanceSeconds(2);
    EXPECT_EQ(second, 0);
}

TEST_F(CurtainTest, ADelayedCallbackComesAfterTheCompletionEvent)
{
    std::vector<std::string> order;
    panel().addEventListener(pf::Event::COMPLETE, &panel(),
                             [&order](LevelLoadingPanel&, pf::Event&) { order.emplace_back("complete"); });
    panel().show(pf::weak(scope, [&order] { order.emplace_back("callback"); }), 30, true);
    advanceSeconds(0.25);
    EXPECT_TRUE(order.empty());
    // Stops in the frame that brought the event, so the delay of 30 frames can be counted from
    // there: nothing after 28, the callback after 28 + 2.
    ASSERT_TRUE(driver().advanceUntil([&] { return !order.empty(); }, 5));
    ASSERT_EQ(order, std::vector<std::string>{"complete"});
    advance(28);
    EXPECT_EQ(order.size(), 1u);
    advance(2);
    EXPECT_EQ(order, (std::vector<std::string>{"complete", "callback"}));
}

TEST_F(CurtainTest, HidingWaitsForCanBeHiddenThenSlidesOutAndTellsSo)
{
    int hidden = 0;
    panel().addEventListener(LevelLoadingPanel::WAS_HIDEN, &panel(), [&hidden](LevelLoadingPanel&) { ++hidden; });
    panel().show({}, 0, true);
    advanceSeconds(0.4);
    panel().canBeHidden = false;
    // With canBeHidden false this takes nothing down, even after two seconds.
    panel().hide();
    advanceSeconds(2);
    EXPECT_TRUE(LevelLoadingPanel::onScreen);
    EXPECT_TRUE(onStage());

    panel().canBeHidden = true;
    panel().hide();
    // The end of a hide comes in steps. The orientation is freed after HIDE_FRAMES, onScreen falls
    // OFF_SCREEN_FRAMES later, and the panel leaves the stage and sends WAS_HIDEN last. So
    // onScreen being false does not mean that the panel has gone.
    advance(LevelLoadingPanel::HIDE_FRAMES + 1);
    EXPECT_TRUE(Dim::autoOrient());
    advance(LevelLoadingPanel::OFF_SCREEN_FRAMES);
    EXPECT_FALSE(LevelLoadingPanel::onScreen);
    EXPECT_TRUE(onStage());
    EXPECT_EQ(hidden, 0);
    advanceSeconds(0.6);
    EXPECT_FALSE(onStage());
    EXPECT_EQ(hidden, 1);
}

TEST_F(CurtainTest, AShowWithinTenFramesOfTheHideIsDropped)
{
    panel().show({}, 0, true);
    advanceSeconds(0.4);
    panel().hideNow();
    advance(LevelLoadingPanel::HIDE_FRAMES + 3);
    int calls = 0;
    // The earlier hide is still under way, so this show is lost: its callback never runs and the
    // panel still leaves the stage.
    panel().show(pf::weak(scope, [&calls] { ++calls; }));
    advanceSeconds(2);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(onStage());
}

TEST_F(CurtainTest, ANewCurtainIsNotCarriedOffByTheSlideOutOfTheLastOne)
{
    panel().show({}, 0, true);
    advanceSeconds(0.4);
    panel().hideNow();
    // Past the ten frames, before the slide-out's half-second delay has run.
    advance(LevelLoadingPanel::HIDE_FRAMES + LevelLoadingPanel::OFF_SCREEN_FRAMES + 2);
    // A new show is accepted from here on, although the old slide-out is still to come.
    ASSERT_FALSE(LevelLoadingPanel::onScreen);
    panel().show({}, 0, true);
    // Two seconds outlast the old slide-out. Had the new show left it running, the panel would be
    // off the stage by now, and the new curtain with it.
    advanceSeconds(2);
    EXPECT_TRUE(onStage());
    EXPECT_TRUE(panel().curtain()->visible());
    EXPECT_DOUBLE_EQ(panel().curtain()->x(), 0);
}

TEST_F(CurtainTest, AskedToTheCurtainStaysOnTopOfWhatScreensAdd)
{
    panel().show({}, 0, true);
    panel().keepOnTop();
    // A child added later could cover the curtain, so the panel has to be at the last index,
    // numChildren() - 1, again after 0.2 seconds.
    root->addChild(pf::make<pf::Quad>(10, 10));
    advanceSeconds(0.2);
    EXPECT_EQ(root->gameContainer()->getChildIndex(&panel()), root->gameContainer()->numChildren() - 1);
}

TEST_F(CurtainTest, AFadedCurtainComesBackOpaque)
{
    bool faded = false;
    panel().show({}, 0, true);
    advanceSeconds(0.4);
    panel().hideFade(pf::weak(scope, [&faded] { faded = true; }));
    advanceSeconds(0.35);
    EXPECT_DOUBLE_EQ(panel().curtain()->alpha(), 0);
    advance(LevelLoadingPanel::HIDE_FRAMES + 3);
    EXPECT_TRUE(faded);
    advanceSeconds(2);
    // The curtain object is used again after its alpha went to 0. Without a reset in show() the
    // next curtain would be up but unseen.
    panel().show({}, 0, true);
    EXPECT_DOUBLE_EQ(panel().curtain()->alpha(), 1);
}

TEST_F(CurtainTest, TheOverlayAndTheCurtainNeverEndEachOther)
{
    panel().show({}, 0, true);
    advanceSeconds(0.4);
    panel().showWithoutCook();
    // The overlay puts the curtain's pictures out of sight while it is up, and its end has to
    // bring them back.
    EXPECT_FALSE(panel().curtain()->visible());
    panel().hideWithoutCook();
    // The curtain stays up with its pictures, its hold on the orientation and its resizes.
    EXPECT_TRUE(onStage());
    EXPECT_TRUE(panel().curtain()->visible());
    EXPECT_FALSE(Dim::autoOrient());
    EXPECT_TRUE(LevelLoadingPanel::onScreen);
    // The window holds its turn back while the curtain is up; the application's announcement still lays it out.
    applyMetrics(1280, 720);
    ToolkitHooks::resizeSource().dispatchEventWith(std::string(ToolkitHooks::RESIZE_RECALCULATION_COMPLETE));
    EXPECT_TRUE(panel().curtain()->getChildAt(0)->visible()) << "the landscape background";
    EXPECT_FALSE(panel().curtain()->getChildAt(1)->visible()) << "the portrait background";

    // And the curtain's slide-out leaves an overlay begun meanwhile.
    panel().showWithoutCook();
    panel().hideNow();
    // Long enough for the slide-out to finish. It may take the curtain away but not the panel,
    // because the overlay's dim still hangs on it, and the overlay keeps its own hold on the
    // orientation.
    advanceSeconds(2);
    EXPECT_TRUE(onStage());
    EXPECT_TRUE(panel().dim() && panel().dim()->parent() == &panel());
    EXPECT_FALSE(Dim::autoOrient());
    // The last of the two covers ends here, so now the panel leaves and the orientation is freed.
    panel().hideWithoutCook();
    EXPECT_FALSE(onStage());
    EXPECT_TRUE(Dim::autoOrient());
}

TEST_F(CurtainTest, AnUnansweredOverlayEndsWithTheNoConnectionToastAndTouchesWork)
{
    panel().showWithoutCook();
    // Kept so that the second showWithoutCook() can be checked by identity: a new spinner would
    // have another texture.
    const pf::Ref<pf::Texture> turner = panel().waitTurner();
    ASSERT_TRUE(turner);
    EXPECT_EQ(panel().spinner()->texture(), turner);
    panel().showWithoutCook();
    EXPECT_EQ(panel().waitTurner(), turner) << "one overlay, one spinner";
    // Switched off by hand, so that the check after the timeout shows that the watchdog's end
    // gives the touches back.
    root->setTouchable(false);
    advanceSeconds(0.6);
    EXPECT_DOUBLE_EQ(panel().dim()->alpha(), LevelLoadingPanel::DIM_ALPHA);
    EXPECT_FALSE(Dim::autoOrient());
    // The wait is 20 seconds from the show: the overlay is still up after 0.6 + 19.3 = 19.9 and
    // gone after 20.1.
    advanceSeconds(19.3);
    EXPECT_TRUE(LevelLoadingPanel::shownWithoutCook);
    advanceSeconds(0.2);
    EXPECT_FALSE(LevelLoadingPanel::shownWithoutCook);
    EXPECT_FALSE(onStage());
    EXPECT_FALSE(panel().waitTurner() || panel().spinner()) << "the spinner's picture goes with the overlay";
    EXPECT_FALSE(UIParser::objects().contains(UIParser::qualifiedName(LevelLoadingPanel::SPINNER_LAYOUT)));
    EXPECT_TRUE(root->touchable());
    EXPECT_TRUE(Dim::autoOrient());
    NotificationToaster& toaster = NotificationToaster::getInstance();
    EXPECT_TRUE(toaster.isShown);
    EXPECT_EQ(toaster.getChild<pf::TextField>("txt")->text(), LangManager::get("no_conn_label"));
    EXPECT_TRUE(toaster.getChild("crossMark")->visible());
    EXPECT_FALSE(toaster.getChild("checkMark")->visible());
    // The one watchdog is spent: nothing more happens.
    panel().hideWithoutCook();
    EXPECT_FALSE(panel().watchdogRunning());
}

TEST_F(CurtainTest, UnderTheWebViewTheWaitStartsAgainWhenTheViewCloses)
{
    panel().showWithoutCook();
    WebBrowser::show();
    // Longer than the 20 seconds after which an unanswered overlay would end without the view.
    advanceSeconds(21);
    EXPECT_TRUE(LevelLoadingPanel::shownWithoutCook) << "the view is up";
    EXPECT_FALSE(NotificationToaster::getInstance().isShown);
    // The owner closes the view and keeps the overlay: touches come back, the wait goes on.
    WebBrowser::close(nullptr, false);
    EXPECT_TRUE(root->touchable());
    EXPECT_TRUE(panel().watchdogRunning());
    // The wait counts from the closing of the view and not from the show, which is more than 21
    // seconds back: still up after 19.8, gone after 20.1.
    advanceSeconds(19.8);
    EXPECT_TRUE(LevelLoadingPanel::shownWithoutCook);
    advanceSeconds(0.3);
    EXPECT_FALSE(LevelLoadingPanel::shownWithoutCook);
    EXPECT_TRUE(NotificationToaster::getInstance().isShown);
}

TEST_F(CurtainTest, HidingTheOverlayUnderTheWebViewLeavesTheTouchesOff)
{
    panel().showWithoutCook();
    WebBrowser::show();
    panel().hideWithoutCook();
    // While the view is open the end of the overlay must not give the touches back; they return
    // with close().
    EXPECT_FALSE(root->touchable());
    WebBrowser::close();
    EXPECT_TRUE(root->touchable());
}

TEST_F(CurtainTest, OneToastAtATime)
{
    NotificationToaster& toaster = NotificationToaster::getInstance();
    toaster.show("first");
    // Lost as a whole, with its text and its mark: the check mark of the first toast stays.
    toaster.show("second", NotificationToaster::CROSS_MARK);
    EXPECT_EQ(toaster.getChild<pf::TextField>("txt")->text(), "first");
    EXPECT_TRUE(toaster.getChild("checkMark")->visible());
    // The toast starts above the top edge at a whole unit; a height of 80.6 would give -80.
    EXPECT_DOUBLE_EQ(toaster.y(), -std::trunc(toaster.height()));
    advanceSeconds(0.25);
    EXPECT_DOUBLE_EQ(toaster.y(), 0);
    // During the slide-out a toast is still lost; once it has gone, the next one shows.
    advanceSeconds(3.05);
    toaster.show("lost");
    EXPECT_EQ(toaster.getChild<pf::TextField>("txt")->text(), "first");
    advanceSeconds(0.15);
    EXPECT_FALSE(toaster.isShown);
    EXPECT_EQ(toaster.stage(), nullptr);
    toaster.show("third");
    EXPECT_EQ(toaster.getChild<pf::TextField>("txt")->text(), "third");
}

TEST_F(CurtainTest, AToastFollowsATurnOfTheScreen)
{
    NotificationToaster& toaster = NotificationToaster::getInstance();
    toaster.show("turned");
    advanceSeconds(0.5);
    resize(1280, 720);
    DimensionManager::dispatcher().dispatchEventWith(std::string(DimensionManager::RESIZE));
    EXPECT_DOUBLE_EQ(toaster.scaleX(), Dim::guiScale);
    // The centre may be off by up to one unit, which leaves room for a place cut to whole units.
    EXPECT_NEAR(toaster.x() + toaster.width() / 2, Dim::W_S / 2.0, 1);
    advanceSeconds(3);
    EXPECT_FALSE(toaster.isShown);
}

TEST_F(CurtainTest, ASecondToasterIsRefused)
{
    // Makes sure that the one toaster exists, so that the make() below asks for a second.
    NotificationToaster::getInstance();
    try {
        pf::make<NotificationToaster>();
        FAIL() << "a second toaster was made";
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(), "hd::NotificationToaster is a Singleton!");
    }
}

class MagicRaysTest : public CurtainTest {};

TEST_F(MagicRaysTest, TheFansTurnAndBreathe)
{
    auto rays = pf::make<MagicRays>();
    driver().stage().addChild(rays);
    EXPECT_FALSE(rays->visible());
    EXPECT_EQ(rays->rays1()->numChildren(), 8);
    EXPECT_EQ(rays->rays2()->numChildren(), 12);
    EXPECT_EQ(rays->rays3()->numChildren(), 30);
    EXPECT_DOUBLE_EQ(rays->rays2()->scaleX(), 0.9);
    EXPECT_EQ(rays->rays1()->blendMode(), pf::BlendMode::Add);

    rays->show();
    // A second show must not start a second run of steps. One frame turns the first fan by pi /
    // 1440, an eighth of a degree; two runs would turn it by a quarter.
    rays->show();
    advance();
    EXPECT_NEAR(rays->rays1()->rotation(), std::numbers::pi / 1440, 1e-9) << "one turn a frame, not two";
    EXPECT_GE(rays->rays2()->scaleX(), 1.146);
    EXPECT_NEAR(rays->rays2()->rotation(), -std::numbers::pi / 360, 1e-9);

    // A hide during the fade-in fades out from where the fade stood.
    advanceSeconds(0.3);
    const double reached = rays->alpha();
    // The fade has to be caught midway, strictly between 0 and 1. At either end the check after
    // hide() could not tell a fade that goes on from one that starts afresh at full alpha.
    ASSERT_GT(reached, 0);
    ASSERT_LT(reached, 1);
    rays->hide();
    advance();
    EXPECT_LT(rays->alpha(), reached);
    advanceSeconds(0.6);
    EXPECT_FALSE(rays->visible());
    EXPECT_FALSE(rays->moving());
    const double stopped = rays->rays1()->rotation();
    advance(5);
    // Once faded out the fans stand still, so hidden rays are no longer stepped.
    EXPECT_DOUBLE_EQ(rays->rays1()->rotation(), stopped);
}

TEST_F(MagicRaysTest, ADialogsRaysComeAndGoWithIt)
{
    auto dialog = pf::make<hd::test::RaysDialog>();
    ASSERT_TRUE(dialog->rays());
    EXPECT_EQ(dialog->getChildIndex(dialog->rays().get()), 0) << "beneath the dialog's picture";
    const pf::Rectangle bounds = dialog->dialogBounds();
    // The rays are centred on the dialog's bounds: x = 20 and width 600 would put them at 320.
    EXPECT_DOUBLE_EQ(dialog->rays()->x(), bounds.x + bounds.width / 2);
    dialog->show();
    advanceSeconds(1.2);
    EXPECT_TRUE(dialog->rays()->visible());
    EXPECT_TRUE(dialog->rays()->moving());
    dialog->hide();
    advanceSeconds(0.6);
    EXPECT_FALSE(dialog->rays()->visible());
    EXPECT_FALSE(dialog->rays()->moving());
}

TEST_F(MagicRaysTest, TheFirstFanIsBrightestAcrossItsTurn)
{
    auto rays = pf::make<MagicRays>();
    // Set one step short of a quarter turn, so that step() lands on pi / 2, where the alpha is 1.
    // The second start, one step before 0, lands on 0 and gives 0.5. The alpha is taken from the
    // angle after the turn.
    rays->rays1()->setRotation(std::numbers::pi / 2 - std::numbers::pi / 1440);
    rays->step();
    EXPECT_NEAR(rays->rays1()->alpha(), 1, 1e-9);
    rays->rays1()->setRotation(-std::numbers::pi / 1440);
    rays->step();
    EXPECT_NEAR(rays->rays1()->alpha(), 0.5, 1e-9);
}

} // namespace
