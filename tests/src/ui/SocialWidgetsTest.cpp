// The network chooser, the connect button and the spinner: what a tap does while online and offline, and the
// chooser as the title and the map panel show it in the running game.
#include "OverlayFixture.h"

#include "AppLinks.h"
#include "Main.h"
#include "net/ConnectionLinks.h"
#include "net/NetworkEvent.h"
#include "net/mobile/MobileNetworkingManager.h"
#include "net/mobile/NetworkChecker.h"
#include "net/socialapi/ZelSocApi.h"
#include "tests/support/LoopbackPeer.h"
#include "ui/buttons/Button.h"
#include "ui/panels/MainPanelMobile.h"
#include "ui/panels/MenuPanel.h"
#include "ui/social/NetCheckLoading.h"
#include "ui/social/SocNetworkButtonMobile.h"
#include "ui/social/SocNetworkPanelMobile.h"
#include "utils/Dim.h"
#include "utils/Log.h"

#include "platform/core/Event.h"
#include "platform/device/DeviceServices.h"
#include "platform/display/Juggler.h"
#include "platform/display/Quad.h"
#include "platform/http/HttpClient.h"

#include <cmath>

using namespace hd;
using hd::test::LoopbackPeer;
using hd::test::OverlayTest;
using hd::test::PeerReply;

namespace {

/// The widgets on the display root, with a connectivity probe that the test turns on and off and the logins of the
/// networks recorded instead of run.
class SocialWidgetsTest : public OverlayTest {
protected:
    void SetUp() override
    {
        OverlayTest::SetUp();
        start();
        // The active network is static state shared by the tests, so each one starts from none
        // here and TearDown puts none back.
        ZelSocApi::network = std::string(ZelSocApi::NO);
        probe.reply("GET", "/probe", PeerReply::text("1"));
        setOnline(true);
        // The connection code speaks to the player through this hook. Routing it to the real
        // toaster lets the offline tests read the result from isShown.
        ConnectionLinks::showToast = [](const std::string& text, bool cross) {
            NotificationToaster::getInstance().show(text, cross ? NotificationToaster::CROSS_MARK
                                                                : NotificationToaster::CHECK_MARK);
        };
        // The recorded login ignores its LoginDone callback, so a connection is begun but never
        // completed. A code in logins means that a login was asked for, not that it succeeded. The
        // lambdas hold the fixture's pointer and must not be called once the fixture is gone.
        for (std::string_view code : {ZelSocApi::VKMOBILE, ZelSocApi::MMMOBILE, ZelSocApi::OKMOBILE}) {
            MobileNetworkingManager::setLogin(
                code, [this, code](MobileNetworkingManager::LoginDone) { logins.emplace_back(code); });
        }
    }

    void TearDown() override
    {
        // Requests still on their way are dropped first, so that no answer arrives while the state
        // it would act on is being reset.
        pf::HttpClient::instance().cancelAll();
        MobileNetworkingManager::reset();
        NetworkChecker::resetForTests();
        ZelSocApi::network = std::string(ZelSocApi::NO);
        ConnectionLinks::reset();
        OverlayTest::TearDown();
    }

    /// Frames, with the probe's answers taken in as they come.
    bool runUntil(const std::function<bool()>& done, int frames = 200)
    {
        // The condition is asked before each frame, so one that already holds costs no frame at
        // all. A condition that is never true runs exactly the given number of frames, which the
        // tests use to show that nothing happens late.
        for (int frame = 0; frame < frames && !done(); ++frame) {
            advance();
            if (pf::HttpClient::instance().pending() > 0) {
                pf::HttpClient::instance().poll(10);
            }
        }
        // Asked once more, so that a condition met in the very last frame still counts.
        return done();
    }

    /// A finger that goes down on the part and up again, through the real hit test.
    void tap(const pf::DisplayObject& part)
    {
        // With no target the box comes in the coordinates that touch() takes. A part at x 100 that
        // is 60 wide is touched at 130.
        const pf::Rectangle box = part.getBounds(nullptr);
        touch(Kind::Down, box.x + box.width / 2, box.y + box.height / 2);
        touch(Kind::Up, box.x + box.width / 2, box.y + box.height / 2);
        // The button's click follows its release.
        advance(2);
    }

    // A button's frame names its picture, and the pictures carry the network codes, so the tests
    // read from it which network a button stands for.
    static std::string frameOf(const pf::Ref<Button>& button) { return button->frame(); }

    /// Offline, the probe finds nothing listening.
    void setOnline(bool online)
    {
        // Only the address changes, so online and offline run the same checking code. Call it
        // before the tap whose probe it should affect.
        NetworkChecker::url = online ? probe.url("/probe") : LoopbackPeer::refusedUrl("/probe");
    }

    // Plain HTTP with a connection for each request. Its request count also tells how many
    // connectivity checks were made.
    LoopbackPeer probe{LoopbackPeer::Options{.tls = false, .keepAlive = false}};
    std::vector<std::string> logins;
};

// The chooser stands low on the root, at y 900, which leaves room above it for the strip that
// slides upwards.
class ChooserTest : public SocialWidgetsTest {
protected:
    void SetUp() override
    {
        SocialWidgetsTest::SetUp();
        panel = pf::make<SocNetworkPanelMobile>();
        panel->setPosition(100, 900);
        root->addChild(panel);
    }
    void TearDown() override
    {
        // The panel leaves the display and its last fixture reference goes before the base class
        // takes the display and the network state down.
        panel->removeFromParent();
        panel.reset();
        SocialWidgetsTest::TearDown();
    }

    // Strip buttons count from 1. With no network active, numbers 1, 2 and 3 show "vkm", "mmm" and
    // "okm".
    pf::Ref<Button> stripButton(int number) const
    {
        return panel->panelContainer()->getChild<Button>("button_" + std::to_string(number));
    }

    pf::Ref<SocNetworkPanelMobile> panel;
};

// The strip has two signs of being open: stripVisible() turns true with the tap, while panelShown
// turns true only once the slide has ended. The test follows both through opening, closing,
// removal and destruction.
TEST_F(ChooserTest, TheStripSlidesOutOfTheMainButtonAndAnyTouchThatEndsClosesIt)
{
    EXPECT_FALSE(panel->stripVisible());
    EXPECT_EQ(frameOf(panel->mainButton()), "socials");
    EXPECT_EQ(panel->mainButton()->alpha(), 1);
    EXPECT_EQ((std::vector<std::string>{frameOf(stripButton(1)), frameOf(stripButton(2)), frameOf(stripButton(3))}),
              (std::vector<std::string>{"vkm", "mmm", "okm"}));

    tap(*panel->mainButton());
    EXPECT_TRUE(panel->stripVisible());
    EXPECT_FALSE(panel->panelShown) << "the tap that opens the strip does not count as a touch outside";
    // The extra tenth of a second makes sure the slide's last frame has run, since panelShown
    // changes only at its end.
    advanceSeconds(SocNetworkPanelMobile::SLIDE_TIME + 0.1);
    ASSERT_TRUE(panel->panelShown);
    EXPECT_EQ(panel->panelContainer()->y(), panel->initPositionY);
    EXPECT_LT(panel->initPositionY, 0) << "the strip stands above the main button";

    // A point well away from the panel's place at (100, 900), so that the touch chooses no button.
    // The release clears panelShown at once, and the strip's way back to y 0 is checked after
    // another slide time.
    touch(Kind::Down, 600, 200);
    touch(Kind::Up, 600, 200);
    EXPECT_FALSE(panel->panelShown);
    advanceSeconds(SocNetworkPanelMobile::SLIDE_TIME + 0.1);
    EXPECT_FALSE(panel->stripVisible());
    EXPECT_EQ(panel->panelContainer()->y(), 0);

    // Taken off and put back, the strip starts hidden; hiding the panel never shows the strip.
    tap(*panel->mainButton());
    // Taken off in the frames right after the tap, while the strip is still sliding, so that a
    // half-finished slide has to be cleared as well.
    panel->removeFromParent();
    root->addChild(panel);
    EXPECT_FALSE(panel->stripVisible());
    panel->setVisible(false);
    panel->setVisible(true);
    EXPECT_FALSE(panel->stripVisible());
    EXPECT_TRUE(panel->mainButton()->visible());

    // Let go while the strip slides, the chooser stops its slide.
    tap(*panel->mainButton());
    ASSERT_TRUE(pf::Juggler::main().containsTweens(panel->panelContainer()));
    // The strip is held by a reference of its own, so that the juggler can still be asked about it
    // after the panel has been destructed.
    const pf::Ref<Container> strip = panel->panelContainer();
    panel->destruct();
    EXPECT_FALSE(pf::Juggler::main().containsTweens(strip));
}

TEST_F(ChooserTest, AChosenNetworkConnectsOnlineAndOfflineTheToastSpeaksAndNothingChanges)
{
    setOnline(false);
    tap(*panel->mainButton());
    advanceSeconds(SocNetworkPanelMobile::SLIDE_TIME + 0.1);
    tap(*stripButton(2));
    // The loading overlay is up while the connectivity check runs, so its going away marks the end
    // of the check.
    ASSERT_TRUE(runUntil([] { return !LevelLoadingPanel::shownWithoutCook; }));
    EXPECT_TRUE(NotificationToaster::getInstance().isShown);
    EXPECT_EQ(frameOf(panel->mainButton()), "socials");
    EXPECT_EQ(frameOf(stripButton(2)), "mmm");
    EXPECT_FALSE(panel->panelShown);
    // Thirty more frames would bring to light a login that started only after the overlay had
    // gone.
    runUntil([] { return false; }, 30);
    EXPECT_TRUE(logins.empty());

    setOnline(true);
    tap(*panel->mainButton());
    advanceSeconds(SocNetworkPanelMobile::SLIDE_TIME + 0.1);
    tap(*stripButton(2));
    ASSERT_TRUE(runUntil([this] { return !logins.empty(); }));
    EXPECT_EQ(logins, std::vector<std::string>{"mmm"});
    // The choice trades pictures: the main button goes from "socials" to "mmm" and strip button 2
    // from "mmm" to "socials". Alpha stays 1 because the login never completes and so no network
    // is active yet.
    EXPECT_EQ(frameOf(panel->mainButton()), "mmm") << "the main button shows the choice, still at full alpha";
    EXPECT_EQ(panel->mainButton()->alpha(), 1);
    EXPECT_EQ(frameOf(stripButton(2)), "socials");
}

TEST_F(ChooserTest, WithANetworkActiveTheMainButtonShowsItHalfSeenAndATapGoesBackToNone)
{
    ZelSocApi::network = std::string(ZelSocApi::VKMOBILE);
    // The panel was built while no network was active, so after the direct change of the static it
    // has to be told to read it again.
    panel->updateBtnsFrames();
    EXPECT_EQ(frameOf(panel->mainButton()), "vkm");
    EXPECT_EQ(panel->mainButton()->alpha(), SocNetworkPanelMobile::CONNECTED_ALPHA);

    // A probe reaches the peer in its own time: let those on their way arrive before counting, and those that the
    // tap sends before comparing.
    auto quiet = [] { return pf::HttpClient::instance().pending() == 0; };
    ASSERT_TRUE(runUntil(quiet));
    const std::size_t probesBefore = probe.requestCount();
    tap(*panel->mainButton());
    ASSERT_TRUE(runUntil(quiet));
    EXPECT_EQ(panel->mainButton()->alpha(), 1);
    EXPECT_FALSE(panel->stripVisible()) << "the tap switches, it does not open the strip";
    // Going back to none starts none of the recorded logins, so the switch is recognised by its
    // line in the log.
    EXPECT_NE(Log::getInstance().getLog().find("connectTo::  no"), std::string::npos);
    EXPECT_EQ(probe.requestCount(), probesBefore + 1)
        << "the switch makes its one connectivity test, and the panel none of its own";
}

// The connect button over a dialog's own button. The fixture only makes the widget; init() places
// it. The dialog at (120, 500) holds the target at (80, 300), so the target's corner lies at (200,
// 800) on the root and its centre at (380, 860).
class ConnectButtonTest : public SocialWidgetsTest {
protected:
    void SetUp() override
    {
        SocialWidgetsTest::SetUp();
        widget = pf::make<SocNetworkButtonMobile>();
        dialog = pf::make<pf::Sprite>();
        dialog->setPosition(120, 500);
        root->addChild(dialog);
        target = pf::make<pf::Quad>(360, 120);
        target->setPosition(80, 300);
        dialog->addChild(target);
    }
    void TearDown() override
    {
        dialog->removeFromParent();
        widget->removeFromParent();
        SocialWidgetsTest::TearDown();
    }

    // May be called repeatedly on the same widget: each call places it over the target again,
    // closed and with a new action.
    void initOver(std::function<void()> onConnected = {})
    {
        widget->init({dialog.get(), target, std::move(onConnected)});
    }
    // Unlike tap() it adds no frames after the release, so the checks that follow see what the
    // touches alone have done.
    void press(const pf::Ref<Button>& button)
    {
        const pf::Rectangle box = button->getBounds(nullptr);
        touch(Kind::Down, box.x + box.width / 2, box.y + box.height / 2);
        touch(Kind::Up, box.x + box.width / 2, box.y + box.height / 2);
    }
    // Sends by hand the event with which the registry announces that a network has started, so no
    // login has to complete.
    static void initOk()
    {
        NetworkEvent ready{std::string(NetworkEvent::INIT_OK)};
        ZelSocApi::GLOBAL_DISPATCHER().dispatchEvent(ready);
    }

    pf::Ref<SocNetworkButtonMobile> widget;
    pf::Ref<pf::Sprite> dialog;
    pf::Ref<pf::Quad> target;
};

TEST_F(ConnectButtonTest, WithANetworkActiveTheDialogsButtonIsLeftAlone)
{
    // Set before init(), which decides there whether the widget is needed. With a network active
    // it is not attached and the target stays visible.
    ZelSocApi::network = std::string(ZelSocApi::OKMOBILE);
    initOver();
    EXPECT_EQ(widget->parent(), nullptr);
    EXPECT_TRUE(target->visible());
}

TEST_F(ConnectButtonTest, ItCoversTheButtonTheMainNetworkNeedsTwoTouchesAndTheOthersOne)
{
    initOver();
    ASSERT_EQ(widget->parent(), dialog.get());
    EXPECT_FALSE(target->visible());
    EXPECT_TRUE(widget->visible());
    // Centres are compared, not corners, because the widget need not be as large as the button it
    // covers.
    EXPECT_NEAR(widget->x() + widget->width() / 2, target->x() + target->width() / 2, 1);
    EXPECT_NEAR(widget->y() + widget->height() / 2, target->y() + target->height() / 2, 1);
    EXPECT_EQ(frameOf(widget->mainButton()), "okm");
    EXPECT_EQ(frameOf(widget->getChild<Button>("button_1")), "vkm");
    EXPECT_EQ(frameOf(widget->getChild<Button>("button_2")), "mmm");
    EXPECT_FALSE(widget->_panelShown);

    press(widget->mainButton());
    EXPECT_TRUE(widget->_panelShown) << "the first touch opens";
    EXPECT_FALSE(LevelLoadingPanel::shownWithoutCook);
    press(widget->mainButton());
    EXPECT_TRUE(LevelLoadingPanel::shownWithoutCook);
    ASSERT_TRUE(runUntil([this] { return !logins.empty(); }));
    EXPECT_EQ(logins, std::vector<std::string>{"okm"});

    // Placed again and closed: a side button connects at once, and trades pictures with the main one.
    logins.clear();
    // The overlay is put away by hand, so that the next round starts without one left from this
    // round.
    LevelLoadingPanel::getInstance().hideWithoutCook();
    initOver();
    EXPECT_FALSE(widget->_panelShown);
    press(widget->getChild<Button>("button_1"));
    ASSERT_TRUE(runUntil([this] { return !logins.empty(); }));
    EXPECT_EQ(logins, std::vector<std::string>{"vkm"});
    EXPECT_EQ(frameOf(widget->mainButton()), "vkm");
    EXPECT_EQ(frameOf(widget->getChild<Button>("button_1")), "okm");

    // Let go while it opens, the button stops its growth and hears no more starts of the registry.
    logins.clear();
    LevelLoadingPanel::getInstance().hideWithoutCook();
    initOver();
    press(widget->mainButton());
    const pf::Ref<Button> main = widget->mainButton();
    // The first touch makes the main button grow by a tween, so destruct() has a running tween to
    // stop.
    ASSERT_TRUE(pf::Juggler::main().containsTweens(main));
    widget->destruct();
    EXPECT_FALSE(pf::Juggler::main().containsTweens(main));
    // The question is put to the whole dispatcher, so the check holds only while nothing else in
    // the test listens for this event.
    EXPECT_FALSE(ZelSocApi::GLOBAL_DISPATCHER().hasEventListener(NetworkEvent::INIT_OK));
}

TEST_F(ConnectButtonTest, OfflineTheOverlayGoesAndNothingIsSwappedOrStarted)
{
    setOnline(false);
    initOver();
    widget->show();
    press(widget->getChild<Button>("button_2"));
    ASSERT_TRUE(runUntil([] { return !LevelLoadingPanel::shownWithoutCook; }));
    EXPECT_TRUE(NotificationToaster::getInstance().isShown);
    runUntil([] { return false; }, 30);
    EXPECT_TRUE(logins.empty());
    EXPECT_EQ(frameOf(widget->mainButton()), "okm");
    EXPECT_EQ(frameOf(widget->getChild<Button>("button_2")), "mmm");
}

TEST_F(ConnectButtonTest, TheRegistrysNextStartGivesTheButtonBackOnceAndOnlyToTheDialogOnScreen)
{
    int connected = 0;
    initOver([&connected] { ++connected; });
    initOk();
    EXPECT_TRUE(target->visible());
    EXPECT_EQ(connected, 1);
    EXPECT_FALSE(widget->visible());
    initOk();
    EXPECT_EQ(connected, 1) << "it listens for one start only";

    // The dialog closes with the widget on it: a later switch touches neither its button nor its action.
    initOver([&connected] { ++connected; });
    // Off its dialog, the widget must ignore the event. The target is then hidden by hand, so that
    // a handler that still gave it back would show up as a visible button.
    widget->removeFromParent();
    target->setVisible(false);
    initOk();
    EXPECT_EQ(connected, 1);
    EXPECT_FALSE(target->visible());
}

TEST_F(ConnectButtonTest, ADialogThatReleasesItsPartsWithTheWidgetOnThemLeavesItWhole)
{
    initOver();
    // Removes the whole range of children and releases them, the widget among them. The fixture
    // still holds the widget and the target, and both are used again below.
    dialog->removeChildren(0, -1, true);
    EXPECT_EQ(widget->parent(), nullptr);
    // The target needs its new parent before init(), because the widget is expected to join the
    // target's parent, here the root.
    root->addChild(target);
    widget->init({root.get(), target, nullptr});
    ASSERT_TRUE(widget->parent() != nullptr && widget->parent() == target->parent());
    EXPECT_FALSE(target->visible());
    press(widget->getChild<Button>("button_2"));
    ASSERT_TRUE(runUntil([this] { return !logins.empty(); }));
    EXPECT_EQ(logins, std::vector<std::string>{"mmm"});
}

TEST_F(SocialWidgetsTest, TheSpinnerTurnsOnceForEachShowAndHidesOnAsking)
{
    auto spinner = pf::make<NetCheckLoading>();
    root->addChild(spinner);
    EXPECT_FALSE(spinner->visible());
    EXPECT_EQ(spinner->alpha(), NetCheckLoading::ALPHA_VALUE);
    int turns = 0;
    spinner->show([&turns] { ++turns; });
    EXPECT_TRUE(spinner->isShown);
    EXPECT_TRUE(spinner->visible());
    // The check is split at half a turn, which shows that the callback waits for the full turn and
    // does not come with show().
    advanceSeconds(NetCheckLoading::TWEEN_DURATION / 2);
    EXPECT_EQ(turns, 0);
    EXPECT_FALSE(spinner->tweenFinished);
    advanceSeconds(NetCheckLoading::TWEEN_DURATION / 2 + 0.1);
    EXPECT_EQ(turns, 1);
    EXPECT_TRUE(spinner->tweenFinished);

    spinner->show([&turns] { ++turns; });
    // Hidden before the second turn has run at all, so that turn's callback must never come and
    // the count stays at 1.
    spinner->hide();
    advanceSeconds(NetCheckLoading::TWEEN_DURATION + 0.1);
    EXPECT_EQ(turns, 1) << "a hidden spinner stops turning and calls nothing";
    EXPECT_FALSE(spinner->visible());
    EXPECT_FALSE(spinner->isShown);
}

} // namespace
