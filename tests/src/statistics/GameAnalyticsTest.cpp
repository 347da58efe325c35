/*
 * Starts the whole game without a window and checks which analytics messages reach a local
 * collector. A test calls start(), which installs the device doubles and runs frames until the
 * title is built, then does something in the game and gathers the resulting messages with
 * awaited(). The collector keeps what it has received, so a count given to awaited() is a total
 * since the test began, not the number of new messages. Device services, links and settings belong
 * to the process rather than to a test, so they are cleared on both sides of each one.
 */
#include "AppLinks.h"
#include "Display.h"
#include "Main.h"
#include "data/User.h"
#include "games/bubble/BubbleMain.h"
#include "net/Connection.h"
#include "net/mobile/MobileNetworkingManager.h"
#include "net/socialapi/ZelSocApi.h"
#include "statistics/CustomEventsController.h"
#include "statistics/VexiloApiWrapperMobile.h"
#include "ui/event/GuiEvent.h"
#include "ui/popup/seeds/BuySeedsPopup.h"
#include "utils/Digest.h"
#include "utils/JsonRead.h"
#include "utils/Log.h"
#include "utils/ReportLinks.h"

#include "tests/support/CollectorPeer.h"
#include "tests/support/FakeDevice.h"
#include "tests/support/FakeTracker.h"
#include "tests/support/LoopbackPeer.h"
#include "tests/support/ScenarioDriver.h"

#include "platform/desktop/DeploymentSettings.h"
#include "platform/desktop/Runtime.h"
#include "platform/device/DeviceServices.h"
#include "platform/http/HttpClient.h"
#include "platform/storage/NamedStore.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using hd::test::CollectorMessage;

/// The whole game, started without a window, with the analytics settings pointing at a collector on 127.0.0.1: what
/// leaves the device at start, on resuming and around a level.
class GameAnalytics : public testing::Test {
protected:
    // The settings give this key to the game and the peer is built with the same one, so both ends
    // of an exchange agree on it.
    static constexpr const char* API_KEY = "00112233445566778899aabbccddeeff";
    // Bounds runUntil by frames, not by time. With 10 ms allowed for the sockets in each frame,
    // polling adds about six seconds at most (600 times 10 ms).
    static constexpr int MAX_FRAMES = 600;
    static constexpr int SOCKET_WAIT_MS = 10;
    // Has to be longer than the upload's own time limit, or the server's answer would end the
    // exchange first.
    static constexpr int STALL_MS = 30000;

    void SetUp() override
    {
        forget();
        pf::DeploymentSettings settings;
        settings.set(std::string(hd::VexiloApi::COLLECTOR_URL_SETTING), peer.collectorUrl());
        settings.set(std::string(hd::VexiloApi::APP_START_URL_SETTING), peer.appStartUrl());
        settings.set(std::string(hd::VexiloApiWrapperMobile::API_KEY_SETTING), API_KEY);
        pf::DeploymentSettings::setCurrent(std::move(settings));
        ids = std::make_shared<hd::test::FakeDeviceIds>();
        info = std::make_shared<hd::test::FakeDeviceInfo>();
    }

    void TearDown() override
    {
        // Requests still out are dropped while the driver exists, so none of them outlives the
        // runtime it was started in.
        pf::HttpClient::instance().cancelAll();
        driver.reset();
        forget();
        pf::DeploymentSettings::setCurrent({});
    }

    static void forget()
    {
        pf::DeviceServices::reset();
        hd::AppLinks::forgetGame();
    }

    /// Makes the device and its data folder; prepare may write into the folder before the game starts.
    void start(const std::function<void()>& prepare = {})
    {
        // The driver comes first because it brings the data folder that prepare writes into. The
        // doubles must be in place before Main::start, since the app start message carries device
        // data.
        driver = std::make_unique<hd::test::ScenarioDriver>();
        pf::DeviceServices::setDeviceIds(ids);
        pf::DeviceServices::setDeviceInfo(info);
        pf::DeviceServices::setTracker(tracker);
        if (prepare) {
            prepare();
        }
        hd::Main::start(driver->runtime());
        ASSERT_TRUE(runUntil([] { return hd::Main::instance() && hd::Main::instance()->titleBuilt(); }));
    }

    /// Advances frames, waiting a little on the sockets while requests are out, until done holds.
    bool runUntil(const std::function<bool()>& done)
    {
        // The condition is asked before each frame, so one that already holds costs no frame, and
        // once more after the loop, so the last frame's effect counts too.
        for (int frame = 0; frame < MAX_FRAMES; ++frame) {
            if (done()) {
                return true;
            }
            driver->advance();
            if (pf::HttpClient::instance().pending() > 0) {
                pf::HttpClient::instance().poll(SOCKET_WAIT_MS);
            }
        }
        return done();
    }

    /// Runs until the collector holds count messages of the type, then until nothing more is on its way.
    std::vector<CollectorMessage> awaited(std::string_view type, std::size_t count)
    {
        // The count is a lower bound. Draining the pending requests afterwards lets a surplus
        // message arrive as well, so that a caller's exact size check can catch it. A failed
        // EXPECT does not stop the test and fewer messages may come back, so check the size before
        // indexing.
        EXPECT_TRUE(runUntil([&] { return peer.messages(type).size() >= count; })) << type;
        EXPECT_TRUE(runUntil([] { return pf::HttpClient::instance().pending() == 0; }));
        return peer.messages(type);
    }

    /// The level events among those given, as "subtype/name=value", sorted: each message is a request of its own,
    /// and the collector may see them in any order.
    static std::vector<std::string> levelEvents(const std::vector<CollectorMessage>& events)
    {
        std::vector<std::string> names;
        for (const CollectorMessage& event : events) {
            std::string st1 = event.param("st1");
            // A level-up has no subtype and is picked by its name. An event with st1 "levelstart",
            // n "13" and v "4" becomes "levelstart/13=4"; a level-up becomes "/LEVEL_UP=" and its
            // value, which sorts first because a slash comes before letters.
            if (st1.starts_with("level") || event.param("n") == "LEVEL_UP") {
                names.push_back(st1 + "/" + event.param("n") + "=" + event.param("v"));
            }
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    std::string deviceUser() const
    {
        return hd::ZelSocApi::VX_network_user_id(hd::MobileDevicePropertiesUtil::getUDID());
    }

    hd::test::CollectorPeer peer{{API_KEY, {}}};
    std::shared_ptr<hd::test::FakeDeviceIds> ids;
    std::shared_ptr<hd::test::FakeDeviceInfo> info;
    std::shared_ptr<hd::test::FakeTracker> tracker = std::make_shared<hd::test::FakeTracker>();
    std::unique_ptr<hd::test::ScenarioDriver> driver;
};

TEST_F(GameAnalytics, AFirstStartReportsTheDeviceAndEachActivationItsFrameRate)
{
    start();
    std::vector<CollectorMessage> starts = awaited("track_app_start", 1);
    ASSERT_FALSE(starts.empty());
    const CollectorMessage& report = starts.front();
    EXPECT_EQ(report.param("install"), "true");
    EXPECT_EQ(report.param("user_id"), "");
    EXPECT_EQ(report.param("app"), "tollimer");
    EXPECT_EQ(report.param("mac"), "020000aabbcc");
    // The digest is taken over the six raw bytes of the hardware address, not over its hexadecimal
    // text. The explicit length is needed because the bytes include zeros, which would end a C
    // string.
    EXPECT_EQ(report.param("odin"), hd::Digest::sha1Hex(std::string("\x02\x00\x00\xaa\xbb\xcc", 6)));
    EXPECT_EQ(report.param("device_model"), "Test Phone");
    EXPECT_TRUE(report.param("dloc") == "RU" || report.param("dloc") == "EN") << report.param("dloc");
    EXPECT_FALSE(report.has("s"));
    EXPECT_FALSE(report.has("vx_key"));
    EXPECT_FALSE(report.param("sid").empty());
    EXPECT_EQ(hd::VexiloApiWrapperMobile::udid, hd::MobileDevicePropertiesUtil::getUDID());

    std::vector<CollectorMessage> samples = awaited("prf", 1);
    ASSERT_EQ(samples.size(), 1u);
    EXPECT_EQ(samples[0].param("n"), "fps");
    EXPECT_EQ(samples[0].param("v"), "0");
    EXPECT_EQ(samples[0].param("sid"), report.param("sid"));
    // A first run asks for no page: the tutorial's start goes to the install tracker instead.
    EXPECT_TRUE(peer.messages("pgr").empty());

    // Suspending and resuming makes a second activation without a new start. The awaited total is
    // therefore 2: the sample from the start and the one from the resume.
    driver->runtime().setSuspended(true);
    driver->runtime().setSuspended(false);
    samples = awaited("prf", 2);
    ASSERT_EQ(samples.size(), 2u);
    EXPECT_EQ(samples[1].param("v"), "0");
    EXPECT_EQ(samples[1].param("st1"), "0");
}

TEST_F(GameAnalytics, ALaterStartAsksForThePageOfTheDevice)
{
    // A stored uid is what makes this a later start: "install" turns to "false" and a page is
    // requested. It is flushed before the game starts. The page request still names the user
    // derived from the device id, not the stored "44".
    start([] {
        pf::Ref<pf::NamedStore> uinfo = pf::NamedStore::open("as/uinfo");
        ASSERT_TRUE(uinfo);
        uinfo->set("uid", "44");
        ASSERT_TRUE(uinfo->flush());
    });
    std::vector<CollectorMessage> pages = awaited("pgr", 1);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].param("s"), deviceUser());
    EXPECT_FALSE(pages[0].param("ts").empty());
    std::vector<CollectorMessage> starts = peer.messages("track_app_start");
    ASSERT_FALSE(starts.empty());
    EXPECT_EQ(starts.front().param("install"), "false");
}

TEST_F(GameAnalytics, TheChainAfterTheMapsLoadingReportsItsEnd)
{
    start();
    awaited("track_app_start", 1);
    auto loaded = [this] {
        std::vector<CollectorMessage> events = peer.messages("evt");
        return std::count_if(events.begin(), events.end(), [](const CollectorMessage& event) {
            return event.param("n") == hd::CustomEventsController::MAIN_MODULE_LOAD_COMPLETE;
        });
    };
    // Zero here shows that start-up alone does not report the event, so the one counted below
    // comes from afterInit().
    EXPECT_EQ(loaded(), 0);
    hd::Display::afterInit();
    EXPECT_TRUE(runUntil([&] { return loaded() == 1; }));
}

TEST_F(GameAnalytics, ALevelReportsItsStartAndHowItEnded)
{
    start();
    // The life count comes back as the value of the start event and the 13 passed to switchScreen
    // as its name, hence "levelstart/13=4". The player's level is read now because the end of the
    // level raises it.
    hd::User::player().setLife(4);
    const int playerLevel = hd::User::player().level();
    hd::Display::initLayers();
    driver->advance(32);
    hd::Display::switchScreen(hd::Display::GAME_SCREEN, hd::Display::Params{60, 13, {}});
    ASSERT_TRUE(runUntil([] { return hd::Display::getInstance().game() != nullptr; }));
    std::vector<CollectorMessage> events = awaited("evt", 1);
    EXPECT_EQ(levelEvents(events), std::vector<std::string>{"levelstart/13=4"});
    for (const CollectorMessage& event : events) {
        EXPECT_EQ(event.param("l"), std::to_string(playerLevel));
    }
    std::vector<CollectorMessage> samples = peer.messages("prf");
    // The start gave the first sample and entering the game screen adds another, so the newest one
    // is the one to look at.
    ASSERT_GE(samples.size(), 2u);
    EXPECT_EQ(samples.back().param("st1"), "2");

    // Three END_GAME events bring four messages: an exit, a loss, a win and a level-up that
    // carries the old level plus one. The total also includes whatever events came before, so the
    // wait is relative to that number.
    const std::size_t before = events.size();
    hd::Display::dispEvent(hd::GuiEvent::END_GAME, 0);
    hd::Display::dispEvent(hd::GuiEvent::END_GAME, 4);
    hd::Display::dispEvent(hd::GuiEvent::END_GAME, 12);
    events = awaited("evt", before + 4);
    const std::string next = std::to_string(playerLevel + 1);
    const std::vector<std::string> expected = {"/LEVEL_UP=" + next, "levelexit/13=1", "levellose/13=1",
                                               "levelstart/13=4", "levelwin/13=1"};
    EXPECT_EQ(levelEvents(events), expected);
}

TEST_F(GameAnalytics, UnansweredExchangesAreReportedAsErrors)
{
    start();
    // Waits until the start-up traffic is through, so that the error counted next belongs to the
    // exchange below.
    awaited("prf", 1);
    // Without a social network there is no game-server address: the exchange ends at its time limit.
    hd::Connection::wheel("update");
    std::vector<CollectorMessage> errors = awaited("err", 1);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].param("st2"), "server_response");
    EXPECT_EQ(errors[0].param("n"), "ping_timeout");
    EXPECT_FALSE(errors[0].has("sdk"));

    // The support report's upload to a server that never answers gives up after its own limit.
    hd::test::LoopbackPeer silent({.keepAlive = false});
    silent.reply("POST", "/report", hd::test::PeerReply::stall(STALL_MS));
    hd::ReportLinks::current().reportUrl = [&silent] { return silent.url("/report"); };
    hd::Log::sendReport();
    errors = awaited("err", 2);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[1].param("st2"), "server_response");
    EXPECT_EQ(errors[1].param("n"), "ping_timeout");
    // A single request shows that the upload is not tried again after its time limit.
    EXPECT_EQ(silent.requestCount(), 1u);
}

TEST_F(GameAnalytics, TheBankTellsTheInstallTrackerItWasOpened)
{
    start();
    hd::BuySeedsPopup::instance()->show();
    // The fake tracker records calls as text. Exactly one match is required, so the condition does
    // not hold before the call is made.
    auto opened = [this] {
        const std::vector<std::string>& calls = tracker->calls();
        return std::count(calls.begin(), calls.end(), "event:paywindow") == 1;
    };
    EXPECT_TRUE(runUntil(opened));
}

} // namespace
