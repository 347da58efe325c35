/*
 * Tests the rules of starting and framing the game: life refills, test groups, launcher
 * parameters, screen placement, map zoom, level layout and level-end reports. Most tests call
 * static functions with fixed inputs and need no running app. Two need more: the loading path runs
 * on a headless Runtime whose frames the test advances itself, and the level-end reports travel
 * over HTTP to a CollectorPeer that the test creates. Both of these change process-wide state, so
 * they reset it at their end.
 */
#include "Display.h"
#include "HarrowdellLauncher.h"
#include "HarrowdellLauncherMobile.h"
#include "Main.h"
#include "PrePreloaderMobile.h"
#include "games/bubble/BubbleMain.h"
#include "modules/Root3dAsset.h"
#include "statistics/VexiloApiWrapperMobile.h"
#include "ui/event/GuiEvent.h"
#include "utils/Dim.h"
#include "utils/DimensionManager.h"
#include "utils/LangManager.h"
#include "utils/Log.h"

#include "tests/support/CollectorPeer.h"

#include "platform/desktop/DeploymentSettings.h"
#include "platform/desktop/Runtime.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"
#include "platform/http/HttpClient.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace {

constexpr const char* COLLECTOR_KEY = "00112233445566778899aabbccddeeff";

TEST(MainRulesTest, TimeAwayCreditsOneLifePerStartedRefillAndCarriesTheOvershoot)
{
    // The wait is in seconds, the time away in milliseconds; a refill takes 1800 seconds.
    struct Case {
        int life, maxLife, timeLeft;
        double awayMs;
        int lifeAfter, timeAfter;
        bool credited;
    };
    // The time away is taken off the wait, and each refill begun below 0 gives a life and adds
    // 1800 back. In the first row 600 - 2700 = -2100, so two refills have begun and 2 * 1800 -
    // 2100 = 1500 remain. At exactly -1800 the second has not begun yet. In the full row 100 -
    // 10800 = -10700 takes six refills and comes back to 100; credited is true there although no
    // life was added.
    const Case cases[] = {
        {2, 5, 600, 45 * 60 * 1000.0, 4, 1500, true},   // -2100: two lives, 1500 left
        {2, 5, 900, 10 * 60 * 1000.0, 2, 300, false},   // runs down only
        {5, 5, 100, 3 * 3600 * 1000.0, 5, 100, true},   // full: the wait wraps, no life
        {1, 5, 100, 150500, 2, 1750, true},             // 100 - 150.5 cut to -50
        {1, 5, 0, 1800 * 1000.0, 2, 0, true},           // -1800: one life, 0 left
        {1, 5, 0, 1801 * 1000.0, 3, 1799, true},        // -1801: two lives
        {-5, 5, 0, 1801 * 1000.0, 2, 1799, true},       // below 0 is none: two lives from 0
        {-5, 5, 900, 10 * 60 * 1000.0, -5, 300, false}, // no life due: a reply's count stays
    };
    for (const Case& item : cases) {
        int life = item.life;
        int timeLeft = item.timeLeft;
        EXPECT_EQ(hd::Main::creditLives(life, item.maxLife, timeLeft, item.awayMs), item.credited) << item.awayMs;
        EXPECT_EQ(life, item.lifeAfter) << item.awayMs;
        EXPECT_EQ(timeLeft, item.timeAfter) << item.awayMs;
    }
}

TEST(MainRulesTest, OnlyTheTwentyGroupsAreTestGroups)
{
    for (const char* group : {"a", "g", "j", "q", "s", "u", "x", "y"}) {
        EXPECT_EQ(hd::Main::normalizedTestGroup(group), group);
    }
    // Leaving out h, i, r, v, w and z makes 20 of the 26 letters. The empty, the two-letter and
    // the capital name show that the whole string has to match, case included.
    for (const char* group : {"h", "i", "r", "v", "w", "z", "", "ab", "A"}) {
        EXPECT_EQ(hd::Main::normalizedTestGroup(group), "0") << group;
    }
}

TEST(LauncherRulesTest, StatisticsIdsFollowTheNetworkParameter)
{
    // All three id pairs are present at once, so only the network can decide which one is
    // returned.
    const std::map<std::string, std::string> parameters = {{"api_id", "1"},          {"viewer_id", "2"},
                                                           {"application_key", "3"}, {"logged_user_id", "4"},
                                                           {"app_id", "5"},          {"vid", "6"}};
    const std::map<std::string, std::pair<const char*, const char*>> expected = {
        {"vk", {"1", "2"}}, {"ok", {"3", "4"}}, {"mm", {"5", "6"}}};
    for (const auto& [network, ids] : expected) {
        auto withNetwork = parameters;
        withNetwork["network"] = network;
        auto [appId, userId] = hd::PrePreloaderMobile::statisticsIds(withNetwork);
        EXPECT_EQ(appId, ids.first) << network;
        EXPECT_EQ(userId, ids.second) << network;
    }
    for (const char* network : {"vkm", "no", ""}) {
        auto withNetwork = parameters;
        withNetwork["network"] = network;
        auto [appId, userId] = hd::PrePreloaderMobile::statisticsIds(withNetwork);
        EXPECT_FALSE(appId || userId) << network;
    }
    EXPECT_FALSE(hd::PrePreloaderMobile::statisticsIds({}).first);
}

TEST(LauncherRulesTest, TheLogoLogsThePackagesProgressOnlyUntilItIsComplete)
{
    using Progress = hd::PrePreloaderMobile::PackageProgress;
    const std::vector<std::string> arriving = hd::PrePreloaderMobile::progressLines(Progress{3, 10, 250000, 1200000});
    EXPECT_EQ(arriving, (std::vector<std::string>{"Frames loaded: 3 / 10", "Pre-preloading: 250000 / 1200000"}));
    EXPECT_TRUE(hd::PrePreloaderMobile::progressLines(Progress{10, 10, 1200000, 1200000}).empty());
    EXPECT_TRUE(hd::PrePreloaderMobile::installedPackage().complete()) << "the desktop has the whole app at once";
}

TEST(LauncherRulesTest, TheLaunchScreenIsPlacedByItsShortAndLongSidesAndReadsItsLists)
{
    const auto portrait = hd::HarrowdellLauncherMobile::placementFor(720, 1280);
    EXPECT_FALSE(portrait.wide);
    EXPECT_NEAR(portrait.layoutScale, 0.6667, 1e-4);
    // Negative because the layout is wider than the screen: 720 + 2 * 66.67 = 853.33, so the same
    // strip is cut off on both sides.
    EXPECT_NEAR(portrait.layoutX, -66.67, 0.01);
    EXPECT_NEAR(portrait.layoutY, 0, 1e-9);
    EXPECT_NEAR(portrait.titleCentreX, 360, 1e-9);
    // Titles must come out alike with the sides swapped, so they depend on the short and long side
    // rather than on width and height.
    for (const auto& [width, height] : {std::pair{720.0, 1280.0}, std::pair{1280.0, 720.0}}) {
        const auto placement = hd::HarrowdellLauncherMobile::placementFor(width, height);
        EXPECT_NEAR(placement.titleScale, 0.50625, 1e-6);
        EXPECT_NEAR(placement.titleFirstY, 56.25, 1e-6);
        EXPECT_NEAR(placement.titleSecondY, 196.875, 1e-6);
    }
    EXPECT_EQ(hd::HarrowdellLauncherMobile::xmlList().size(), 39u);
    EXPECT_EQ(hd::HarrowdellLauncherMobile::xmlList().front(), "AtlasHelper");
    EXPECT_EQ(hd::HarrowdellLauncherMobile::xmlList().back(), "fontBarrel");
    EXPECT_EQ(hd::HarrowdellLauncherMobile::atlasList().size(), 10u);
    EXPECT_EQ(hd::HarrowdellLauncherMobile::atlasList().back(), "TopFriends");
}

/// The launcher without the phone's launch screen, so that its own loading path runs.
class BaseLauncher : public hd::HarrowdellLauncher {
public:
    using HarrowdellLauncher::fadeToGame;
    using HarrowdellLauncher::loadEmbeddedAssets;
};

TEST(LauncherRulesTest, TheBaseLoadingPathReadsTheFullLoadFlagAndTurnsItsHintEveryFiveSeconds)
{
    std::ifstream file(std::string(HD_SOURCE_ROOT) + "/assets/data/texts_en.xml");
    std::stringstream english;
    english << file.rdbuf();
    // An empty level counts as none; only a filled one asks for the full load.
    const std::vector<std::pair<std::map<std::string, std::string>, bool>> cases = {
        {{}, false}, {{{"level", ""}}, false}, {{{"level", "12"}}, true}};
    for (const auto& [parameters, full] : cases) {
        pf::Runtime::Options options;
        options.startParameters = parameters;
        pf::Runtime& runtime = pf::Runtime::startHeadless(options);
        hd::LangManager::loadTexts(english.str());
        auto launcher = pf::make<BaseLauncher>();
        // On the stage the base measures the screen and picks the art folder; it builds no launch screen and starts
        // no display root of its own.
        hd::Root3dAsset::postfixDir.clear();
        // The folder name was emptied just above, so a value afterwards can only come from
        // entering the stage.
        runtime.stage()->addChild(launcher);
        EXPECT_EQ(hd::Root3dAsset::postfixDir, hd::Dim::HD ? "HD" : "SD");
        EXPECT_EQ(launcher->numChildren(), 0);
        EXPECT_EQ(runtime.stage()->numChildren(), 1);
        launcher->loadEmbeddedAssets();
        EXPECT_EQ(launcher->fullLoad(), full);
        ASSERT_TRUE(launcher->hintText());
        EXPECT_EQ(launcher->hintText()->parent(), launcher.get());
        auto hint = [&] { return launcher->hintText()->text(); };
        const std::string first = hd::LangManager::get("loading_hint_1");
        EXPECT_EQ(first.find('{'), std::string::npos) << "a text of the language file, not its key";
        EXPECT_EQ(hint(), first);
        // 5000 ms are 150 frames.
        runtime.advanceFrames(145);
        EXPECT_EQ(hint(), first);
        // The turns are due at about frames 150, 300 and 450. The checks stand at 145, 155, 305
        // and 455, five frames off on either side, so a turn that falls a frame early or late does
        // not upset them.
        runtime.advanceFrames(10);
        EXPECT_EQ(hint(), hd::LangManager::get("loading_hint_2"));
        runtime.advanceFrames(150);
        EXPECT_EQ(hint(), hd::LangManager::get("loading_hint_3"));
        runtime.advanceFrames(150);
        EXPECT_EQ(hint(), first) << "after the last the first again";
        // The fade to the game takes the hint away and stops its turning.
        launcher->fadeToGame();
        EXPECT_FALSE(launcher->hintText());
        EXPECT_EQ(launcher->numChildren(), 0);
        // More than one interval, so a turn still pending would come due here, when there is no
        // hint text left to change.
        runtime.advanceFrames(160);
        launcher->removeFromParent();
        // The launcher is let go while the runtime still runs, and the shared state is cleared
        // before the next row starts anew.
        launcher.reset();
        hd::LangManager::reset();
        hd::DimensionManager::reset();
        hd::Dim::reset();
        pf::Runtime::shutDown();
    }
}

// Held sideways, the portrait layout scaled to cover the screen showed only its sky on the left, the bar below the
// screen's bottom edge. The wide garden now covers the whole screen and the bar stands inside it, under the titles.
TEST(LauncherRulesTest, AWideScreenShowsTheWholeLaunchScreenWithItsBar)
{
    using Launcher = hd::HarrowdellLauncherMobile;
    // The bar is measured in units of the layout and the titles in their own, so each is
    // multiplied by its own scale before the comparison.
    constexpr double BAR_TOP = 1600;
    constexpr double BAR_HEIGHT = 60;
    constexpr double TITLES_HEIGHT = 260;
    for (const auto& [width, height] :
         {std::pair{1920.0, 1080.0}, std::pair{1024.0, 768.0}, std::pair{2400.0, 1080.0}}) {
        SCOPED_TRACE(std::to_string(int(width)) + "x" + std::to_string(int(height)));
        const auto placement = Launcher::placementFor(width, height);
        EXPECT_TRUE(placement.wide);
        EXPECT_LE(placement.backdropX, 0);
        EXPECT_LE(placement.backdropY, 0);
        // Together with a left edge at or before 0 this covers the full width. The lower edges
        // coincide, so a backdrop taller than the screen loses its top.
        EXPECT_GE(placement.backdropX + Launcher::BACKDROP_WIDTH * placement.backdropScale, width - 1e-6);
        EXPECT_NEAR(placement.backdropY + Launcher::BACKDROP_HEIGHT * placement.backdropScale, height, 1e-6);
        EXPECT_NEAR(placement.layoutX * 2 + Launcher::LAYOUT_WIDTH * placement.layoutScale, width, 1e-6);
        EXPECT_NEAR(placement.titleCentreX, width / 2, 1e-9);
        const double barTop = placement.layoutY + BAR_TOP * placement.layoutScale;
        EXPECT_GT(barTop, placement.titleSecondY + TITLES_HEIGHT * placement.titleScale);
        EXPECT_LT(barTop + BAR_HEIGHT * placement.layoutScale, height);
    }
}

TEST(DisplayRulesTest, TheFirstMapZoomFollowsTheShorterSideInWholeCentimetres)
{
    struct Case {
        double centimetres;
        double zoom, min, max;
    };
    // Centimetres are cut to whole ones: 6.9 counts as 6 and does not yet get the 1.25 that 7
    // gets. In each row the minimum is the zoom less 0.25 and the maximum the zoom plus 0.75; for
    // 5.5 that is 1.381 and 2.381.
    const Case cases[] = {{5.5, 1.631, 1.381, 2.381}, {6.9, 1.3175, 1.0675, 2.0675}, {7, 1.25, 1, 2}, {12, 1.25, 1, 2}};
    const double dpi = 160;
    for (const Case& item : cases) {
        const auto zoom = hd::Display::mapZoomFor(item.centimetres / 2.54 * dpi, dpi);
        EXPECT_NEAR(zoom.scale, item.zoom, 1e-3) << item.centimetres;
        EXPECT_NEAR(zoom.min, item.min, 1e-3) << item.centimetres;
        EXPECT_NEAR(zoom.max, item.max, 1e-3) << item.centimetres;
    }
}

TEST(DisplayRulesTest, TheLevelScreenCentresTheBoardBesideTheGauge)
{
    hd::Display::LevelLayoutInput portrait;
    portrait.portrait = true;
    portrait.W = 720;
    portrait.H = 1280;
    portrait.W_S = 760;
    portrait.H_S = 1351;
    // Root units times this scale give pixels: 760 * 0.947 is about 720 and 1351 * 0.947 about
    // 1280.
    portrait.rootScale = 720.0 / 760;
    portrait.fitScale = 1.185;
    portrait.backdropWidth = 760;
    portrait.backdropHeight = 760;
    portrait.panelPoints = {0, 100};
    const auto layout = hd::Display::layoutLevel(portrait);
    EXPECT_NEAR(layout.panelScale, 760.0 / 650, 1e-9);
    // A fit scale above 1 does not enlarge the board; below 1, as with the 0.889 further down, it
    // is used as it is and shrinks the panel too.
    EXPECT_DOUBLE_EQ(layout.sessionScale, 1);
    // Across: the 585-unit span centred in 760 with its 20-unit edge.
    EXPECT_DOUBLE_EQ(layout.sessionX, -185 + (760 - 585 + 20) / 2.0);
    // Down: between the gauge and a bottom margin of a twelfth of the screen plus 15 pixels.
    const int margin = static_cast<int>(1280 - 880 * (1280 / 960.0) + 15);
    const int start = static_cast<int>(100 + 235 * portrait.rootScale);
    const int extent = static_cast<int>(71 * 8 * portrait.rootScale);
    // Each step is cut to whole pixels, and the expected result depends on it: margin 121, start
    // 322 and extent 538 give 322 + 299 / 2 - 5 = 466.5, cut to 466. Dividing by rootScale brings
    // that back to root units, about 416.9 after the -75.
    const int position = static_cast<int>(start + (1280 - (margin + start) - extent) / 2.0 - 5);
    EXPECT_DOUBLE_EQ(layout.sessionY, -75 + position / portrait.rootScale);

    hd::Display::LevelLayoutInput narrow = portrait;
    narrow.fitScale = 0.889;
    const auto shrunk = hd::Display::layoutLevel(narrow);
    EXPECT_DOUBLE_EQ(shrunk.sessionScale, 0.889);
    EXPECT_NEAR(shrunk.panelScale, 760.0 / 650 * 0.889, 1e-9);
}

TEST(DisplayRulesTest, LevelEndsReportByTheirCodeAndTheSexRule)
{
    hd::Log::resetForTests();
    hd::test::CollectorPeer collector({COLLECTOR_KEY, {}});
    pf::DeploymentSettings settings;
    settings.set(std::string(hd::VexiloApi::COLLECTOR_URL_SETTING), collector.collectorUrl());
    settings.set(std::string(hd::VexiloApiWrapperMobile::API_KEY_SETTING), COLLECTOR_KEY);
    pf::DeploymentSettings::setCurrent(std::move(settings));
    hd::VexiloApiWrapperMobile::resetForTests();
    struct Listener : pf::Object {
        int heard = 0;
        void onEnd() { ++heard; }
    };
    auto listener = pf::make<Listener>();
    hd::Display::GLOBAL_DISPATCHER().addEventListener(hd::GuiEvent::END_GAME, listener.get(), &Listener::onEnd);
    auto session = pf::make<hd::BubbleMain>(12);
    // Four level ends, the last without a code. Together with LEVEL_UP, which carries an empty
    // st1, five messages are expected: one win, one exit and two losses besides it.
    hd::Display::dispEvent(hd::GuiEvent::END_GAME, 4);
    hd::Display::dispEvent(hd::GuiEvent::END_GAME, 0);
    hd::Display::dispEvent(hd::GuiEvent::END_GAME, 12);
    hd::Display::dispEvent(hd::GuiEvent::END_GAME);
    // No polling has happened yet in this test, so listeners have to be called within dispEvent
    // itself.
    EXPECT_EQ(listener->heard, 4);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The client is polled until five messages are in; the deadline turns a lost one into a failed
    // comparison instead of an endless loop.
    while (collector.messages("evt").size() < 5 && std::chrono::steady_clock::now() < deadline) {
        pf::HttpClient::instance().poll(10);
    }
    std::vector<std::string> events;
    for (const hd::test::CollectorMessage& event : collector.messages("evt")) {
        events.push_back(event.param("st1") + "/" + event.param("n"));
    }
    // Each event is a request of its own, and may arrive before one sent earlier.
    std::sort(events.begin(), events.end());
    // In sorted order, as the received list is: the slash sorts before the letters, which puts the
    // entry without st1 first.
    const std::vector<std::string> expected = {"/LEVEL_UP", "levelexit/12", "levellose/12", "levellose/12",
                                               "levelwin/12"};
    EXPECT_EQ(events, expected);
    // Settings, the reporting wrapper and Display are shared by the process, so each is reset
    // before the next test.
    pf::DeploymentSettings::setCurrent({});
    hd::VexiloApiWrapperMobile::resetForTests();
    // Only the exact text 2 gives 0; 02 shows that it is compared as text, not as a number.
    EXPECT_EQ(hd::Display::getSex("2"), 0);
    for (const char* sex : {"1", "", "02"}) {
        EXPECT_EQ(hd::Display::getSex(sex), 1) << sex;
    }
    hd::Display::resetForTests();
}

} // namespace
