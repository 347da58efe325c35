// The title menu, the map panel with its lives clock, the settings strip and the bottom friends bar, played through
// the real game on a headless runtime.

#include "AppLinks.h"
#include "Display.h"
#include "Main.h"
#include "data/AmuletData.h"
#include "data/SeedPacksList.h"
#include "data/ShopListItems.h"
#include "data/User.h"
#include "data/UserBoosters.h"
#include "modules/Root3d.h"
#include "modules/Root3dAsset.h"
#include "net/Connection.h"
#include "net/NetworkEvent.h"
#include "net/socialapi/FriendsAllList.h"
#include "net/socialapi/FriendsAppList.h"
#include "net/socialapi/SocApiUser.h"
#include "net/socialapi/ZelSocApi.h"
#include "platform/desktop/Runtime.h"
#include "platform/device/DeviceServices.h"
#include "platform/display/Image.h"
#include "platform/display/Juggler.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"
#include "platform/display/Texture.h"
#include "tests/src/ui/GameFixture.h"
#include "tests/support/LocalScope.h"
#include "tests/support/ScenarioDriver.h"
#include "ui/Container.h"
#include "ui/Map.h"
#include "ui/bottom/BottomFriendItem.h"
#include "ui/bottom/BottomPanel.h"
#include "ui/buttons/Button.h"
#include "ui/dialogs/CustomPopup.h"
#include "ui/dialogs/lists/Pager.h"
#include "ui/panels/LevelLoadingPanel.h"
#include "ui/panels/MainPanel.h"
#include "ui/panels/MainPanelMobile.h"
#include "ui/panels/MapPanelLinks.h"
#include "ui/panels/MenuPanel.h"
#include "ui/panels/NotificationToaster.h"
#include "ui/panels/PanelAnchors.h"
#include "ui/panels/SettingsPanelMobile.h"
#include "ui/social/SocNetworkButtonMobile.h"
#include "ui/social/SocNetworkPanelMobile.h"
#include "ui/tutorial/HelperQX.h"
#include "utils/Dim.h"
#include "utils/LangManager.h"
#include "utils/Log.h"
#include "utils/SoundManager.h"
#include "utils/Timestamp.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr int FRAMES_PER_SECOND = 30;

class MapPanelsTest : public hd::test::GameTest {
protected:
    void forget() override
    {
        GameTest::forget();
        hd::MapPanelLinks::reset();
        hd::HelperQX::onScreen = false;
        hd::HelperQX::onScreenSessionHelper = false;
        hd::Map::IS_LEVEL_INFO_SHOWN = false;
        hd::BottomPanel::resetFriendsDp();
        hd::FriendsAppList::reset();
    }

    void startToTitle(int width = 720, int height = 1280)
    {
        startTitle(width, height);
        awaitLaunchEnd();
        driver->advance(10);
    }

    void startToMap(int width = 720, int height = 1280)
    {
        startToTitle(width, height);
        // Past level 1, whose first visit to the map is the tutorial's.
        playToMap(2);
        driver->advance(40);
    }

    static pf::Ref<hd::MainPanelMobile> panel()
    {
        return std::dynamic_pointer_cast<hd::MainPanelMobile>(hd::MainPanel::instance());
    }

    static std::string livesTime() { return panel()->panelLife()->getChild<pf::TextField>("tfTime")->text(); }
};

TEST_F(MapPanelsTest, TwoQuickTapsOnPlaySwitchOnceAndTheMapComesOnThe31stFrameAfterTheCurtain)
{
    startToTitle();
    auto play = std::dynamic_pointer_cast<hd::MenuPanel>(driver->get("MenuPanel"))->btnPlay();
    driver->tap("MenuPanel/btnPlay");
    // A second tap lands on the curtain, which is already up; the button's own event changes nothing either.
    play->click();
    // The curtain enters at once and runs its 0.3 s tween; the switch follows it.
    ASSERT_TRUE(
        driver->advanceUntil([] { return hd::Display::getInstance().screen() == hd::Display::MAP_SCREEN; }, 20));
    EXPECT_FALSE(driver->find("MenuPanel"));
    driver->advance(30);
    EXPECT_FALSE(hd::MainPanel::instance());
    driver->advance(1);
    ASSERT_TRUE(hd::MainPanel::instance());
    // The title's strip has gone with it and the map panel's strip is current, without the exit button.
    ASSERT_TRUE(hd::Main::settingsPanelInstance);
    EXPECT_EQ(hd::Main::settingsPanelInstance->parent(), hd::MainPanel::instance().get());
    EXPECT_FALSE(hd::Main::settingsPanelInstance->gameMod());
    EXPECT_FALSE(hd::Main::settingsPanelInstance->hasChild("btnExit"));
    driver->advance(60);
    EXPECT_EQ(hd::Display::getInstance().screen(), hd::Display::MAP_SCREEN);
}

TEST_F(MapPanelsTest, TheTitleKeepsItsButtonsAtTheirEdges)
{
    struct Case {
        int width;
        int height;
    };
    for (const Case& size : {Case{1200, 800}, Case{720, 1280}}) {
        forget();
        startToTitle(size.width, size.height);
        auto menu = std::dynamic_pointer_cast<hd::MenuPanel>(driver->get("MenuPanel"));
        ASSERT_TRUE(menu);
        auto play = menu->btnPlay();
        auto settings = menu->btnSettings();
        const double r = hd::Root3d::instance().scaleX();
        const hd::PanelAnchors::Fit fit = hd::PanelAnchors::fit(hd::Dim::W, hd::Dim::H, r);
        if (size.width > size.height) {
            // A screen of the design's 3 : 2: nothing moves.
            EXPECT_EQ(fit.dx, 0);
            EXPECT_EQ(fit.dy, 0);
            EXPECT_DOUBLE_EQ(settings->x(), 1736);
            EXPECT_DOUBLE_EQ(settings->y(), 1090);
            EXPECT_DOUBLE_EQ(play->x(), 708);
            EXPECT_TRUE(driver->isShown("MenuPanel/menu_landscape"));
        } else {
            // Places are whole units, and Play squashes and stretches a little while it waits.
            constexpr double SLACK = 2;
            EXPECT_NEAR(play->x() + play->width() / 2, fit.w / 2, SLACK);
            // The network chooser stands halfway between the left edge and Play, the settings button as far in.
            auto chooser = menu->socNetworkPanel();
            ASSERT_TRUE(chooser);
            const double chooserX = (play->x() - chooser->width()) / 2;
            EXPECT_NEAR(chooser->x(), chooserX, SLACK);
            EXPECT_NEAR(fit.w - (settings->x() + settings->width()), chooserX, 1);
            // Bottom-anchored parts follow the bottom edge down.
            EXPECT_NEAR(settings->y(), 1090 - fit.dy, 1e-9);
            EXPECT_TRUE(driver->isShown("MenuPanel/menu_portrait"));
        }
        // The strip sits centred under the settings button, 5 below its top.
        const auto& strip = hd::Main::settingsPanelInstance;
        EXPECT_DOUBLE_EQ(strip->x(), std::trunc(settings->x() + (settings->width() - 126) / 2));
        EXPECT_DOUBLE_EQ(strip->y(), std::trunc(settings->y() + 5));
        driver.reset();
    }
}

TEST_F(MapPanelsTest, TheTitleAndThenTheMapPanelHoldTheOneNetworkChooser)
{
    startToTitle();
    const pf::Ref<hd::SocNetworkPanelMobile> chooser = hd::Main::socNetworkPanelInstance;
    ASSERT_TRUE(chooser);
    auto menu = std::dynamic_pointer_cast<hd::MenuPanel>(driver->get("MenuPanel"));
    EXPECT_EQ(menu->socNetworkPanel(), chooser);
    EXPECT_TRUE(driver->isShown("MenuPanel/socNetworkPanel/main_button"));
    driver->advance(hd::MenuPanel::CHOOSER_REFRESH_FRAMES);
    EXPECT_EQ(chooser->mainButton()->frame(), "socials");

    // The strip opens from the title; offline here, a network button gives the toast and changes nothing.
    driver->tap("MenuPanel/socNetworkPanel/main_button");
    driver->advance(10);
    ASSERT_TRUE(chooser->panelShown);
    driver->tap("MenuPanel/socNetworkPanel/button_1");
    ASSERT_TRUE(driver->advanceUntil([] { return !hd::LevelLoadingPanel::shownWithoutCook; }, 120));
    EXPECT_EQ(chooser->mainButton()->frame(), "socials");
    driver->advance(10);
    EXPECT_FALSE(chooser->stripVisible());

    hd::Main::player().setLevel(2);
    driver->tap("MenuPanel/btnPlay");
    ASSERT_TRUE(driver->advanceUntil([] { return static_cast<bool>(hd::MainPanel::instance()); }, 120));
    driver->advance(40);
    EXPECT_EQ(panel()->socNetworkPanel(), chooser);
    EXPECT_EQ(chooser->parent(), panel().get());
    EXPECT_TRUE(chooser->visible()) << "the map shows the chooser while the player plays without a network";
    EXPECT_FALSE(chooser->stripVisible());
    EXPECT_EQ(chooser->mainButton()->frame(), "socials");

    // After a switch to a network the map panel's chooser shows it, and off the title it goes.
    hd::ZelSocApi::network = std::string(hd::ZelSocApi::VKMOBILE);
    hd::Main::updateGameState();
    EXPECT_EQ(chooser->mainButton()->frame(), "vkm");
    EXPECT_DOUBLE_EQ(chooser->mainButton()->alpha(), hd::SocNetworkPanelMobile::CONNECTED_ALPHA);
    EXPECT_FALSE(chooser->visible());
    hd::ZelSocApi::network = std::string(hd::ZelSocApi::NO);
}

TEST_F(MapPanelsTest, TheSettingsStripSlidesOutClosesOnAnOutsideTouchAndKeepsTheMusicSetting)
{
    startToTitle();
    auto strip = hd::Main::settingsPanelInstance;
    ASSERT_TRUE(strip);
    EXPECT_FALSE(strip->visible());
    EXPECT_FALSE(strip->gameMod());

    driver->tap("MenuPanel/btnSettings");
    EXPECT_TRUE(strip->busy());
    EXPECT_TRUE(strip->visible());
    // The menu key during the slide does nothing.
    driver->runtime().injectKey(pf::Key::Menu, 0, true);
    driver->advance(10);
    EXPECT_TRUE(strip->panelShown());
    EXPECT_FALSE(strip->busy());
    EXPECT_DOUBLE_EQ(strip->inner().y(), 115 - strip->inner().height());

    // A strip button acts without closing the strip.
    const bool musicBefore = hd::SoundManager::isMusicEnabled();
    driver->tap("SettingsPanelMobile/btnMusic");
    EXPECT_NE(hd::SoundManager::isMusicEnabled(), musicBefore);
    EXPECT_EQ(strip->btnMusic()->frame(), musicBefore ? "2" : "1");
    driver->advance(10);
    EXPECT_TRUE(strip->panelShown());

    // A touch that ends outside closes it.
    driver->tapAt(100, 400);
    EXPECT_FALSE(strip->panelShown());
    driver->advance(10);
    EXPECT_FALSE(strip->visible());

    // The menu key opens and closes it too.
    driver->runtime().injectKey(pf::Key::Menu, 0, true);
    driver->advance(10);
    EXPECT_TRUE(strip->panelShown());
    driver->runtime().injectKey(pf::Key::Menu, 0, true);
    driver->advance(10);
    EXPECT_FALSE(strip->visible());

    // The map's new strip shows the same music setting.
    driver->tap("MenuPanel/btnPlay");
    ASSERT_TRUE(driver->advanceUntil([] { return static_cast<bool>(hd::MainPanel::instance()); }, 120));
    EXPECT_NE(hd::Main::settingsPanelInstance, strip);
    driver->advance(2);
    EXPECT_EQ(hd::Main::settingsPanelInstance->btnMusic()->frame(), musicBefore ? "2" : "1");
    if (hd::SoundManager::isMusicEnabled() != musicBefore) {
        hd::SoundManager::turnMusicOnOff();
    }
}

TEST_F(MapPanelsTest, TheStripsReportButtonLogsTheGamesStateAndSendsTheReportAndALetGoStripStopsItsSlide)
{
    startToTitle();
    useServer();
    auto strip = hd::Main::settingsPanelInstance;
    driver->tap("MenuPanel/btnSettings");
    driver->advance(10);
    ASSERT_TRUE(strip->panelShown());
    auto logged = [](const std::string& text) {
        return hd::Log::getInstance().getLog().find(text) != std::string::npos;
    };
    EXPECT_FALSE(logged("BubbleMain is NULL"));
    driver->tap("SettingsPanelMobile/btnMail");
    ASSERT_TRUE(runUntil([&] { return logged("[Log] Sending report..."); }));
    EXPECT_TRUE(logged("BubbleMain is NULL")) << "the state dump goes into the log first";

    // Let go while it slides, the strip stops its slide. The report's wait overlay holds the touches until it is
    // sent.
    ASSERT_TRUE(runUntil([] { return !hd::LevelLoadingPanel::shownWithoutCook; }));
    driver->tapAt(100, 400);
    ASSERT_TRUE(pf::Juggler::main().containsTweens(&strip->inner()));
    strip->destruct();
    EXPECT_FALSE(pf::Juggler::main().containsTweens(&strip->inner()));
}

TEST_F(MapPanelsTest, TheLivesPanelCountsDownAndWritesTheLifeItGivesIntoTheSave)
{
    startToMap();
    hd::User& player = hd::User::player();
    player.max_life = 5;
    player.setLife(4);
    player.setTimeLeftForNewLife(3);
    // The clock ticks from now on, and each look falls half way between two ticks, whatever ran before.
    hd::MainPanel::stopRefillTimer();
    hd::MainPanel::startRefillTimer();
    driver->advance(FRAMES_PER_SECOND / 2);
    const std::vector<std::string> expected = {"0:02", "0:01", "0:00"};
    for (const std::string& shown : expected) {
        driver->advance(FRAMES_PER_SECOND);
        EXPECT_EQ(livesTime(), shown);
        EXPECT_EQ(player.life(), 4);
    }
    driver->advance(FRAMES_PER_SECOND);
    EXPECT_EQ(player.life(), 5);
    EXPECT_EQ(livesTime(), "5/5");
    EXPECT_FALSE(panel()->panelLife()->getChild<hd::Button>("btnAdd")->enabled());
    const hd::Json& saved = hd::Connection::load();
    EXPECT_EQ(saved["user"]["life"], 5);
    // The save's own refill does not give the same life again.
    EXPECT_EQ(hd::Connection::load()["user"]["life"], 5);
    EXPECT_TRUE(hd::MainPanel::refillTimerRunning());
    driver->advance(FRAMES_PER_SECOND);
    EXPECT_FALSE(hd::MainPanel::refillTimerRunning());

    // Full lives: the "+" opens nothing and says that the lives are full.
    bool noLivesShown = false;
    hd::MapPanelLinks::showNoLives = [&] { noLivesShown = true; };
    hd::NotificationToaster::resetForTests();
    driver->tap("MainPanelMobile/panelLife/btnAdd");
    EXPECT_FALSE(noLivesShown);
    EXPECT_TRUE(hd::NotificationToaster::getInstance().isShown);
}

TEST_F(MapPanelsTest, LivesComeBackOnTheTitleAndAReplyHoldsOverTheCount)
{
    startToTitle();
    ASSERT_FALSE(hd::MainPanel::instance());
    hd::User& player = hd::User::player();
    player.max_life = 5;
    player.setLife(2);
    player.setTimeLeftForNewLife(1);
    hd::MainPanel::startRefillTimer();
    driver->advance(2 * FRAMES_PER_SECOND + 2);
    EXPECT_EQ(player.life(), 3);
    EXPECT_EQ(player.timeLeftForNewLife(), 1800);
    EXPECT_EQ(hd::Connection::load()["user"]["life"], 3);
    const std::int64_t lifeTime = hd::Connection::load()["user"]["life_time"].get<std::int64_t>();
    EXPECT_NEAR(static_cast<double>(lifeTime), static_cast<double>(hd::Timestamp::time()), 2);

    // A server reply's lives and wait replace the device's count, and the clock counts on from there.
    hd::Connection::parseResponse(R"({"user": {"life": 1, "my_time": 100}})", true);
    EXPECT_EQ(player.life(), 1);
    EXPECT_EQ(player.timeLeftForNewLife(), 100);
    driver->advance(FRAMES_PER_SECOND + 1);
    EXPECT_EQ(player.timeLeftForNewLife(), 99);

    // An hour away credits two lives on resume, once: the save holds them and its own refill adds none.
    hd::Main::creditTimeAway(3600 * 1000.0);
    EXPECT_EQ(player.life(), 3);
    EXPECT_EQ(player.timeLeftForNewLife(), 99);
    EXPECT_EQ(hd::Connection::load()["user"]["life"], 3);
    EXPECT_EQ(hd::Connection::load()["user"]["life"], 3);

    // Lives below 0 from a broken reply stay until the clock gives a life, which is then the first.
    hd::Connection::parseResponse(R"({"user": {"life": -5, "my_time": 1}})", true);
    EXPECT_EQ(player.life(), -5);
    driver->advance(2 * FRAMES_PER_SECOND + 2);
    EXPECT_EQ(player.life(), 1);
    EXPECT_EQ(hd::Connection::load()["user"]["life"], 1);
}

TEST_F(MapPanelsTest, ThePanelsButtonsWaitForTheLevelInfoAndTheShopOpensOnThe16thFrame)
{
    startToMap();
    int shops = 0;
    hd::MapPanelLinks::showShop = [&] { ++shops; };
    hd::Map::IS_LEVEL_INFO_SHOWN = true;
    driver->tap("MainPanelMobile/btnShop");
    driver->tap("MainPanelMobile/btnSettings");
    driver->advance(20);
    EXPECT_EQ(shops, 0);
    EXPECT_FALSE(hd::MainPanelMobile::isShowingPopup);
    EXPECT_FALSE(hd::Main::settingsPanelInstance->visible());

    hd::Map::IS_LEVEL_INFO_SHOWN = false;
    driver->get("MainPanelMobile/btnShop");
    std::static_pointer_cast<hd::Button>(driver->get("MainPanelMobile/btnShop"))->click();
    EXPECT_TRUE(hd::MainPanelMobile::isShowingPopup);
    EXPECT_TRUE(hd::LevelLoadingPanel::shownWithoutCook);
    driver->advance(15);
    EXPECT_EQ(shops, 0);
    driver->advance(1);
    EXPECT_EQ(shops, 1);
    EXPECT_FALSE(hd::MainPanelMobile::isShowingPopup);
    hd::LevelLoadingPanel::getInstance().hideWithoutCook();
}

TEST_F(MapPanelsTest, OnANarrowScreenTheCountersMoveLeftAndTheMailButtonDrops)
{
    startToMap(600, 1280);
    auto shown = panel();
    // The lives panel moves a quarter and the gold panel three quarters of the overflow.
    const double lifeShift = 30 - shown->panelLife()->x();
    const double seedsShift = 520 - shown->panelSeeds()->x();
    EXPECT_GT(lifeShift, 5);
    EXPECT_NEAR(seedsShift, 3 * lifeShift, 3);
    EXPECT_GE(shown->btnMail()->y(), shown->panelSeeds()->y() + shown->panelSeeds()->height() + 49);
    // The chooser's place shows on network "no".
    EXPECT_TRUE(hd::Main::settingsPanelInstance);
}

pf::Ref<hd::SocApiUser> someone(const std::string& id, int score, bool jammed = false)
{
    auto user = std::make_shared<hd::SocApiUser>();
    user->network_id = id;
    user->first_name = "F" + id;
    user->total_score = score;
    user->level = 4;
    user->jammed = jammed;
    user->setPhoto("https://avatars.invalid/stub_50x50.gif");
    return user;
}

void setFriends(const std::vector<pf::Ref<hd::SocApiUser>>& all, std::vector<std::string> playing)
{
    hd::FriendsAllList::setAllFriends(all);
    hd::FriendsAppList::setAppFriends(std::move(playing));
    hd::BottomPanel::resetFriendsDp();
}

TEST_F(MapPanelsTest, TheFriendsBarListsThePlayersByScoreAndFillsItsFirstPage)
{
    startToMap();
    struct Case {
        int playing;
        int others;
        std::vector<std::string> order;
        int pages;
    };
    const std::vector<Case> cases = {
        {3, 0, {"2", "3", "1"}, 1},
        {2, 10, {"2", "1", "n0", "n1", "n2", "n3"}, 1},
        {8, 3, {"2", "3", "5", "1", "4", "6", "7", "8"}, 2},
    };
    for (const Case& c : cases) {
        std::vector<pf::Ref<hd::SocApiUser>> all;
        std::vector<std::string> playing;
        const int scores[] = {9, 100, 80, 7, 60, 5, 4, 3};
        for (int index = 0; index < c.playing; ++index) {
            all.push_back(someone(std::to_string(index + 1), scores[index]));
            playing.push_back(std::to_string(index + 1));
        }
        for (int index = 0; index < c.others; ++index) {
            all.push_back(someone("n" + std::to_string(index), 0));
        }
        setFriends(all, playing);
        auto bar = pf::make<hd::BottomPanel>();
        const auto& list = hd::BottomPanel::friendsDp();
        ASSERT_EQ(list.size(), c.order.size());
        for (std::size_t index = 0; index < list.size(); ++index) {
            EXPECT_EQ(list[index]->network_id, c.order[index]);
            EXPECT_EQ(list[index]->in_top_friends_list, index < 3 && static_cast<int>(index) < c.playing);
        }
        ASSERT_TRUE(bar->pager());
        if (c.pages == 2) {
            bar->getChild<hd::Button>("btnEnd")->click();
            driver->advance(20);
            auto first = std::dynamic_pointer_cast<hd::BottomFriendItem>(bar->pager()->currentPage()->getChildAt(0));
            ASSERT_TRUE(first);
            EXPECT_EQ(first->user(), list[6]);
        }
        bar->destruct();
    }
}

TEST_F(MapPanelsTest, TheHelpSlotAlternatesAndSwitchesOffWithoutFriendsOrAtTheLimit)
{
    startToMap();
    setFriends({someone("1", 10, true), someone("n1", 0)}, {"1"});
    auto bar = pf::make<hd::BottomPanel>();
    EXPECT_TRUE(bar->helpSlotActive());
    // With both kinds, the slot begins with a friend who does not play, then the stuck one, and so on.
    EXPECT_FALSE(bar->showJammedFriend());
    EXPECT_EQ(bar->helpFriend()->network_id, "n1");
    EXPECT_FALSE(bar->getChild("web")->visible());
    bar->changeRandomFriendtoHelp();
    EXPECT_TRUE(bar->showJammedFriend());
    EXPECT_EQ(bar->helpFriend()->network_id, "1");
    EXPECT_TRUE(bar->getChild("web")->visible());
    bar->changeRandomFriendtoHelp();
    EXPECT_EQ(bar->helpFriend()->network_id, "n1");
    // The server's help count at its limit switches the slot off for good.
    hd::User::player().friends_list_actions = 30;
    hd::Connection::parseResponse(R"({"friends_list_actions": 30})", true);
    EXPECT_FALSE(bar->helpSlotActive());
    EXPECT_FALSE(bar->getChild("stuckAvatar")->visible());
    EXPECT_EQ(std::static_pointer_cast<hd::Container>(bar->getChildByName("stuckAvatar_empty"))->hint, "coins_limit");
    bar->destruct();
    hd::User::player().friends_list_actions = 0;

    // A player without any friend: no pages, the invite ribbon, both slots off.
    setFriends({}, {});
    auto alone = pf::make<hd::BottomPanel>();
    EXPECT_FALSE(alone->pager());
    EXPECT_TRUE(alone->getChild("ribbon_invite")->visible());
    EXPECT_TRUE(alone->getChild("task_txt")->visible());
    EXPECT_FALSE(alone->helpSlotActive());
    EXPECT_FALSE(alone->inviteSlotActive());
    EXPECT_EQ(std::static_pointer_cast<hd::Container>(alone->getChildByName("rndAvatar_empty"))->hint, "no_friends");
    EXPECT_EQ(std::static_pointer_cast<hd::Container>(alone->getChildByName("stuckAvatar_empty"))->hint, "coins_limit");
    alone->destruct();
}

TEST_F(MapPanelsTest, TheFriendsBarFitsTheStageAtFullSizeAndStandsOnItsBottomInBothOrientations)
{
    struct Case {
        int width;
        int height;
        std::string_view layout;
    };
    for (const Case& c : {Case{1280, 720, hd::BottomPanel::LAYOUT}, Case{720, 1280, hd::BottomPanel::LAYOUT_PORT}}) {
        SCOPED_TRACE(c.layout);
        forget();
        startToMap(c.width, c.height);
        std::vector<pf::Ref<hd::SocApiUser>> all;
        std::vector<std::string> playing;
        for (int index = 1; index <= 8; ++index) {
            all.push_back(someone(std::to_string(index), index, index == 2));
            playing.push_back(std::to_string(index));
        }
        setFriends(all, playing);
        auto bar = pf::make<hd::BottomPanel>();
        hd::Root3d::instance().addChild(bar);
        bar->onResize();
        // At the layout's own size: the whole bar on the stage, its friends' shelf at the stage's foot yet above the
        // bar's bottom rim, and each slot's button under the middle of its picture.
        EXPECT_GE(bar->x(), 0);
        EXPECT_LE(bar->x() + bar->width(), hd::Dim::W_S);
        const pf::Ref<pf::DisplayObject> shelf = bar->getChild("friends_holder");
        const double underShelf = hd::Dim::H_S - (bar->y() + (shelf->y() + shelf->height()) * bar->scaleY());
        EXPECT_GE(underShelf, 5) << "a rim stays under the friends";
        EXPECT_LE(underShelf, 20);
        EXPECT_EQ(bar->height() > 200, c.layout == hd::BottomPanel::LAYOUT_PORT);
        for (const auto& [picture, button] :
             {std::pair{"stuckAvatar", "stuckReward"}, std::pair{"rndAvatar", "rndInvite"}}) {
            EXPECT_NEAR(bar->getChild(button)->bounds().center().x, bar->getChild(picture)->bounds().center().x, 1)
                << picture;
        }
        bar->removeFromParent();
        bar->destruct();
        driver.reset();
    }
}

/// A friend's tile of the bottom bar, standing on top of the stage at that point.
pf::Ref<hd::BottomFriendItem> tileOf(hd::test::ScenarioDriver& driver, const pf::Ref<hd::SocApiUser>& user, double x,
                                     double y)
{
    auto tile = std::dynamic_pointer_cast<hd::BottomFriendItem>(hd::BottomFriendItem::factory(user, 0));
    if (tile) {
        tile->setPosition(x, y);
        driver.stage().addChild(tile);
    }
    return tile;
}

pf::Point centreOf(const pf::DisplayObject& part, pf::Stage& stage)
{
    return part.getBounds(&stage).center();
}

TEST_F(MapPanelsTest, ATapOnAStuckFriendAsksTheServerAndItsAnswerSendsTheHelpOrSaysSomeoneWasFirst)
{
    startToMap();
    useServer();
    ASSERT_FALSE(hd::BottomPanel::isTimedLevel(4)) << "the friends below are stuck on a level of moves";
    auto first = someone("1", 10, true);
    auto late = someone("3", 30, true);
    auto unlucky = someone("4", 40, true);
    setFriends({first, late, unlucky}, {"1", "3", "4"});
    struct Request {
        std::vector<std::string> ids;
        std::string key;
        int id;
        int value;
    };
    std::vector<Request> requests;
    // The request to friend 4 does not go through.
    hd::MapPanelLinks::sendRequestsToFriends = [&requests](std::vector<std::string> ids, std::string key, int id,
                                                           int value, std::function<void()> onSuccess,
                                                           std::function<void()> onFailure) {
        const bool fails = ids == std::vector<std::string>{"4"};
        requests.push_back({std::move(ids), std::move(key), id, value});
        fails ? onFailure() : onSuccess();
    };
    server->onCommand("jammedlevel", [](const nlohmann::json& request) {
        const nlohmann::json asked = nlohmann::json::parse(request.value("j_data", "{}"));
        if (asked.value("user_id", "") == "3") {
            return nlohmann::json{{"jammed_status", {{"error_help_jammed_level", 1}}}};
        }
        return nlohmann::json{{"jammed_status", {{"ok", asked.value("user_id", "")}}}};
    });
    auto tile = tileOf(*driver, first, 100, 300);
    // The same friend's tile on another page hears that the friend has been helped.
    auto twin = tileOf(*driver, first, 400, 300);
    ASSERT_TRUE(tile && twin);
    ASSERT_TRUE(tile->getChild("web")->visible());

    const pf::Point at = centreOf(*tile, driver->stage());
    driver->tapAt(at.x, at.y);
    EXPECT_FALSE(first->jammed);
    EXPECT_FALSE(twin->getChild("web")->visible());
    ASSERT_TRUE(runUntil([&] { return !sent("friends_help").empty(); }));
    ASSERT_EQ(sent("jammedlevel").size(), 1u);
    const nlohmann::json asked = nlohmann::json::parse(sent("jammedlevel")[0].request.value("j_data", "{}"));
    EXPECT_EQ(asked.value("action", ""), "help");
    EXPECT_EQ(asked.value("user_id", ""), "1");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].ids, std::vector<std::string>{"1"});
    EXPECT_EQ(requests[0].key, "jammed_moves");
    EXPECT_EQ(requests[0].id, hd::BottomPanel::FRIEND_HELP_JAMMED);
    EXPECT_EQ(requests[0].value, 0);
    driver->advance(40);
    EXPECT_DOUBLE_EQ(tile->getChild("web")->alpha(), 0) << "the cobweb fades once the help is sent";
    // A friend who is no longer stuck is not helped twice.
    driver->tapAt(at.x, at.y);
    runUntil([] { return false; }, 20);
    EXPECT_EQ(sent("jammedlevel").size(), 1u);

    // Someone else helped first: the player is told, the cobweb goes and nothing is sent or counted.
    auto lateTile = tileOf(*driver, late, 100, 600);
    const pf::Point lateAt = centreOf(*lateTile, driver->stage());
    driver->tapAt(lateAt.x, lateAt.y);
    ASSERT_TRUE(runUntil([] { return hd::CustomPopup::getInstance()->onScreen(); }));
    EXPECT_EQ(hd::CustomPopup::getInstance()->getChild<pf::TextField>("text")->text(),
              hd::LangManager::get("jammed_oooops"));
    driver->advance(40);
    EXPECT_DOUBLE_EQ(lateTile->getChild("web")->alpha(), 0);
    EXPECT_EQ(requests.size(), 1u);
    EXPECT_EQ(sent("friends_help").size(), 1u);

    // A help request that does not go through takes the cobweb away and counts no help.
    auto unluckyTile = tileOf(*driver, unlucky, 400, 600);
    const pf::Point unluckyAt = centreOf(*unluckyTile, driver->stage());
    driver->tapAt(unluckyAt.x, unluckyAt.y);
    ASSERT_TRUE(runUntil([&] { return requests.size() == 2; }));
    EXPECT_EQ(requests[1].ids, std::vector<std::string>{"4"});
    driver->advance(40);
    EXPECT_DOUBLE_EQ(unluckyTile->getChild("web")->alpha(), 0);
    runUntil([] { return false; }, 20);
    EXPECT_EQ(sent("friends_help").size(), 1u);
    for (const auto& shown : {tile, twin, lateTile, unluckyTile}) {
        shown->destruct();
        shown->removeFromParent();
    }
}

TEST_F(MapPanelsTest, AFriendsTileInvitesOneWhoDoesNotPlayAndTipsTheLevelAStuckOneIsOn)
{
    startToMap();
    auto stuck = someone("1", 10, true);
    auto playing = someone("2", 20);
    auto outsider = someone("n1", 0);
    setFriends({stuck, playing, outsider}, {"1", "2"});

    // One who does not play gets the invite tile: its button opens the network's invite window.
    int invites = 0;
    hd::MapPanelLinks::showInviteFriends = [&invites] { ++invites; };
    auto invite = tileOf(*driver, outsider, 100, 300);
    ASSERT_TRUE(invite && invite->isInvite());
    auto playingTile = tileOf(*driver, playing, 400, 600);
    EXPECT_FALSE(playingTile->isInvite());
    const pf::Point button = centreOf(*invite->getChild("rndInvite"), driver->stage());
    driver->tapAt(button.x, button.y);
    EXPECT_EQ(invites, 1);

    // The pointer over a stuck friend shows the shared tip with the friend's level; over a free one it hides it.
    using Kind = pf::IInputSink::TouchKind;
    auto hover = [this](pf::Point point) {
        driver->runtime().injectTouch(0, Kind::Hover, point.x, point.y);
        driver->advance();
    };
    auto tile = tileOf(*driver, stuck, 400, 300);
    hover(centreOf(*tile, driver->stage()));
    const pf::Ref<pf::TextField>& tip = hd::BottomFriendItem::tip();
    ASSERT_TRUE(tip);
    EXPECT_TRUE(tip->visible());
    EXPECT_EQ(tip->text(), hd::LangManager::getText("jammed_friend_moves", "4"));
    EXPECT_NE(tip->text().find('4'), std::string::npos);
    hover(centreOf(*playingTile, driver->stage()));
    EXPECT_FALSE(tip->visible());

    // Near the bottom of the screen the tip rises clear of the finger; coming straight from the next tile, whose
    // leaving is told after the arrival, the tip still shows.
    const double high = tip->y();
    tile->setY(driver->stage().stageHeight() - tile->height() / 2 - 10);
    hover(centreOf(*tile, driver->stage()));
    EXPECT_TRUE(tip->visible());
    const pf::Point local = hd::Root3d::instance().gameContainer()->globalToLocal(centreOf(*tile, driver->stage()));
    EXPECT_NEAR(tip->y(), local.y - hd::BottomFriendItem::TIP_RISE, 1e-6);
    EXPECT_GT(tip->y(), high);
    for (const auto& shown : {invite, playingTile, tile}) {
        shown->destruct();
        shown->removeFromParent();
    }
}

TEST_F(MapPanelsTest, TheFriendsBarsButtonsPageHelpInviteAndOpenTheShopAndItsStickerJumps)
{
    startToMap();
    useServer();
    server->onCommand("jammedlevel", [](const nlohmann::json& request) {
        const nlohmann::json asked = nlohmann::json::parse(request.value("j_data", "{}"));
        if (asked.value("user_id", "") == "5") {
            return nlohmann::json{{"jammed_status", {{"error_help_jammed_level", 1}}}};
        }
        return nlohmann::json{{"jammed_status", {{"ok", asked.value("user_id", "")}}}};
    });
    std::vector<pf::Ref<hd::SocApiUser>> all;
    std::vector<std::string> playing;
    for (int index = 1; index <= 8; ++index) {
        all.push_back(someone(std::to_string(index), index, index == 2));
        playing.push_back(std::to_string(index));
    }
    all.push_back(someone("n1", 0));
    setFriends(all, playing);
    struct Request {
        std::vector<std::string> ids;
        std::string key;
        int id;
        int value;
        std::function<void()> onSuccess;
        std::function<void()> onFailure;
    };
    std::vector<Request> requests;
    hd::MapPanelLinks::sendRequestsToFriends = [&requests](std::vector<std::string> ids, std::string key, int id,
                                                           int value, std::function<void()> onSuccess,
                                                           std::function<void()> onFailure) {
        requests.push_back({std::move(ids), std::move(key), id, value, std::move(onSuccess), std::move(onFailure)});
    };
    int invites = 0;
    hd::MapPanelLinks::showInviteFriends = [&invites] { ++invites; };
    auto bar = pf::make<hd::BottomPanel>();
    hd::Root3d::instance().addChild(bar);
    ASSERT_TRUE(bar->pager());

    // A tile knows its place in the bar's list; a stranger's has none.
    auto tile = tileOf(*driver, all[3], 100, 300);
    EXPECT_EQ(tile->getPosition(), 4) << "friend 4 is fifth by score";
    auto stranger = tileOf(*driver, someone("x", 0), 400, 300);
    EXPECT_EQ(stranger->getPosition(), -1);
    for (const auto& shown : {tile, stranger}) {
        shown->destruct();
        shown->removeFromParent();
    }

    // The four page buttons move the pager by a page or to an end.
    struct Move {
        const char* button;
        int position;
    };
    for (const Move& move : {Move{"btnPageRight", 6}, Move{"btnPageLeft", 0}, Move{"btnEnd", 6}, Move{"btnHome", 0}}) {
        bar->getChild<hd::Button>(move.button)->click();
        driver->advance(20);
        EXPECT_EQ(bar->pager()->currentPosition(), move.position) << move.button;
    }
    // Both invite buttons open the network's invite window.
    bar->getChild<hd::Button>("ribbon_invite")->click();
    bar->getChild<hd::Button>("rndInvite")->click();
    EXPECT_EQ(invites, 2);

    // The slot begins with the friend who does not play: its button sends the invite under a spinning loader, and
    // a sent invite counts one help and takes the loader away.
    ASSERT_FALSE(bar->showJammedFriend());
    auto frame = bar->getChild<hd::Container>("stuckAvatar");
    const int parts = frame->numChildren();
    bar->getChild<hd::Button>("stuckReward")->click();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].ids, std::vector<std::string>{"n1"});
    EXPECT_EQ(requests[0].key, "post_invite_friend");
    EXPECT_EQ(requests[0].id, hd::BottomPanel::FRIEND_REQUEST_INVITE);
    EXPECT_EQ(frame->numChildren(), parts + 1) << "the loader";
    requests[0].onSuccess();
    EXPECT_EQ(frame->numChildren(), parts);
    ASSERT_TRUE(runUntil([&] { return sent("friends_help").size() == 1; }));

    // News that a friend was helped elsewhere turns the slot to the stuck friend. Helping sends "jammedlevel";
    // the friend is then free, and a sent request lets a coin rise while the cobweb fades, then the slot turns on.
    hd::Connection::GLOBAL_DISPATCHER().dispatchEventWith(std::string(hd::NetworkEvent::UNJAMMED_FRIEND), false,
                                                          hd::UnjammedFriend{"7"});
    ASSERT_TRUE(bar->showJammedFriend());
    ASSERT_EQ(bar->helpFriend()->network_id, "2");
    bar->getChild<hd::Button>("stuckReward")->click();
    EXPECT_FALSE(bar->getChild("web")->visible());
    ASSERT_TRUE(runUntil([&] { return requests.size() == 2; }));
    EXPECT_FALSE(all[1]->jammed);
    EXPECT_EQ(requests[1].key, "jammed_moves");
    EXPECT_EQ(requests[1].id, hd::BottomPanel::FRIEND_HELP_JAMMED);
    EXPECT_EQ(requests[1].ids, std::vector<std::string>{"2"});
    EXPECT_TRUE(bar->showJammedFriend()) << "the bar does not hear its own news";
    const int children = bar->numChildren();
    requests[1].onSuccess();
    EXPECT_EQ(bar->numChildren(), children + 1) << "the rising coin";
    ASSERT_TRUE(runUntil([&] { return sent("friends_help").size() == 2; }));
    driver->advance(static_cast<int>(hd::BottomPanel::FLOATER_TIME * FRAMES_PER_SECOND / 2));
    EXPECT_GT(bar->numChildren(), children + 1) << "the cobweb's dust";
    EXPECT_TRUE(bar->showJammedFriend());
    driver->advance(static_cast<int>(hd::BottomPanel::FLOATER_TIME * FRAMES_PER_SECOND / 2) + 5);
    EXPECT_FALSE(bar->showJammedFriend()) << "the slot has turned once the coin has risen";

    // Someone helped first: the player is told and the slot turns.
    all[4]->jammed = true;
    bar->changeRandomFriendtoHelp();
    ASSERT_EQ(bar->helpFriend()->network_id, "5");
    bar->getChild<hd::Button>("stuckReward")->click();
    ASSERT_TRUE(runUntil([] { return hd::CustomPopup::getInstance()->onScreen(); }));
    EXPECT_EQ(hd::CustomPopup::getInstance()->getChild<pf::TextField>("text")->text(),
              hd::LangManager::get("jammed_oooops"));
    EXPECT_FALSE(bar->showJammedFriend());
    EXPECT_EQ(requests.size(), 2u);

    // A failed invite counts nothing and takes the loader away.
    bar->getChild<hd::Button>("stuckReward")->click();
    ASSERT_EQ(requests.size(), 3u);
    requests[2].onFailure();
    EXPECT_EQ(frame->numChildren(), parts);
    runUntil([] { return false; }, 10);
    EXPECT_EQ(sent("friends_help").size(), 2u);

    // A failed help counts nothing and lets no coin rise: the slot turns to the invite at once.
    all[4]->jammed = false;
    all[5]->jammed = true;
    bar->changeRandomFriendtoHelp();
    ASSERT_TRUE(bar->showJammedFriend());
    ASSERT_EQ(bar->helpFriend()->network_id, "6");
    bar->getChild<hd::Button>("stuckReward")->click();
    ASSERT_TRUE(runUntil([&] { return requests.size() == 4; }));
    EXPECT_EQ(requests[3].ids, std::vector<std::string>{"6"});
    const int before = bar->numChildren();
    requests[3].onFailure();
    EXPECT_EQ(bar->numChildren(), before) << "no rising coin";
    EXPECT_FALSE(bar->showJammedFriend());
    runUntil([] { return false; }, 10);
    EXPECT_EQ(sent("friends_help").size(), 2u);

    // The sale sticker hops up and back every three seconds.
    auto sticker = bar->getChild<hd::Button>("btnShop")->getChild("actionStick");
    const double rest = sticker->y();
    bar->startJumpTimer();
    double highest = rest;
    for (int step = 0; step < static_cast<int>(hd::BottomPanel::JUMP_MS / 1000 * FRAMES_PER_SECOND) + 25; ++step) {
        driver->advance();
        highest = std::min(highest, sticker->y());
    }
    EXPECT_NEAR(highest, rest - hd::BottomPanel::JUMP_HEIGHT, 1);
    EXPECT_DOUBLE_EQ(sticker->y(), rest);

    // The shop button asks for the player's goods behind the loading screen.
    bar->getChild<hd::Button>("btnShop")->click();
    EXPECT_TRUE(hd::LevelLoadingPanel::shownWithoutCook);
    ASSERT_TRUE(runUntil([&] { return !sent("up").empty(); }));
    bar->removeFromParent();
    bar->destruct();
}

TEST_F(MapPanelsTest, TheWidePanelFreezesAndSwapsTheLifeButtonForIceWhileTheFrozenHeartIsHeld)
{
    startToMap();
    auto wide = pf::make<hd::MainPanel>();
    hd::Root3d::instance().addChildAt(wide, 1);
    driver->advance(5);

    wide->freeze();
    wide->freeze();
    EXPECT_FALSE(wide->touchable());
    wide->unfreeze();
    EXPECT_TRUE(wide->touchable());
    wide->unfreeze();
    EXPECT_TRUE(wide->touchable());

    auto bar = wide->getChild<hd::Container>("user_bar");
    auto ice = bar->getChild<hd::Button>("btnAddIce");
    auto add = bar->getChild<hd::Button>("btnAdd");
    auto gauge = bar->getChild<hd::Container>("live_progress");
    const std::string frozenHeart = std::to_string(hd::ShopListItems::AMULET_FROZEN_HEART);

    hd::UserBoosters::setList(std::vector<hd::UserBooster>{{frozenHeart, "", 1, 7200}});
    wide->checkAmuletFrozenHeart();
    EXPECT_TRUE(ice->visible());
    EXPECT_FALSE(ice->touchable());
    EXPECT_FALSE(add->visible());
    EXPECT_NE(gauge->hint, "tip_life");

    // The amulet runs out: the ice breaks and the + comes back.
    hd::UserBoosters::clear();
    wide->checkAmuletFrozenHeart();
    EXPECT_FALSE(ice->visible());
    EXPECT_TRUE(add->visible());
    EXPECT_TRUE(add->touchable());
    EXPECT_EQ(gauge->hint, "tip_life");
    driver->advance(5);
    wide->removeFromParent(true);
}

TEST_F(MapPanelsTest, TheWidePanelsButtonsHintsDustAndFadeDoWhatTheirLayoutAsks)
{
    startToMap();
    std::vector<std::string> opened;
    hd::MapPanelLinks::showWheel = [&opened] { opened.push_back("wheel"); };
    hd::MapPanelLinks::showVirality = [&opened] { opened.push_back("virality"); };
    hd::MapPanelLinks::showBank = [&opened] { opened.push_back("bank"); };
    hd::MapPanelLinks::showInviteFriends = [&opened] { opened.push_back("invite"); };
    hd::MapPanelLinks::showSendInvites = [&opened] { opened.push_back("invite"); };
    hd::MapPanelLinks::viralActionButton = [] { return true; };
    hd::MapPanelLinks::showSeedsSale = [&opened] { opened.push_back("sale"); };
    // A first-purchase pack is on offer, so the sale button opens the sale.
    hd::SeedPacksList::clear();
    hd::SeedPacksList::initList(
        hd::Json{{"0", {{"id", "300"}, {"price", "1.99"}, {"old_price", "5.49"}, {"count", "300"}, {"action", "1"}}}});
    hd::User::player().setActionSeeds(0);
    ASSERT_TRUE(hd::SeedPacksList::needActionPack());
    // The phone's own panel freezes once and thaws once.
    auto phone = std::dynamic_pointer_cast<hd::MainPanelMobile>(hd::MainPanel::instance());
    ASSERT_TRUE(phone);
    hd::MainPanelMobile::freeze();
    hd::MainPanelMobile::freeze();
    EXPECT_FALSE(phone->touchable());
    hd::MainPanelMobile::unfreeze();
    EXPECT_TRUE(phone->touchable());
    auto wide = pf::make<hd::MainPanel>();
    hd::Root3d::instance().addChildAt(wide, 1);
    driver->advance(5);
    auto bar = wide->getChild<hd::Container>("user_bar");

    EXPECT_EQ(wide->getWheelBtn()->name(), "wheelBtn");
    EXPECT_EQ(wide->getFullScreenButton()->name(), "btnFull");
    EXPECT_EQ(wide->getSeedsPanel()->name(), "panelSeeds");

    // The promotion column and the invite button open what they name.
    wide->checkViralAction();
    for (const char* button : {"wheelBtn", "bonusButton", "invite_button"}) {
        wide->getChild<hd::Button>(button)->click();
    }
    wide->getChild<hd::Button>("saleBtn")->click();
    wide->onAddSeeds();
    EXPECT_EQ(opened, (std::vector<std::string>{"wheel", "virality", "invite", "sale", "bank"}));
    // The hidden "btnVantle" keeps an empty handler: a tap on it opens nothing.
    auto vantle = wide->getChild<hd::Button>("btnVantle");
    EXPECT_FALSE(vantle->visible());
    vantle->click();
    EXPECT_EQ(opened.size(), 5u);

    // The switches turn the music and the sound and show it by their alpha.
    const bool music = hd::SoundManager::isMusicEnabled();
    bar->getChild<hd::Button>("btnMusic")->click();
    EXPECT_NE(hd::SoundManager::isMusicEnabled(), music);
    EXPECT_DOUBLE_EQ(wide->getChild("btnMusic")->alpha(), music ? 0.6 : 1);
    bar->getChild<hd::Button>("btnMusic")->click();
    EXPECT_EQ(hd::SoundManager::isMusicEnabled(), music);
    const bool sound = hd::SoundManager::isSoundEnabled();
    bar->getChild<hd::Button>("btnSound")->click();
    EXPECT_NE(hd::SoundManager::isSoundEnabled(), sound);
    bar->getChild<hd::Button>("btnSound")->click();
    wide->getChild<hd::Button>("actionBtn")->click();

    // With a life short the gauge tells when all come back.
    hd::Main::player().setLife(2);
    hd::MainPanel::updateHintNewYearAmulet();
    EXPECT_NE(bar->getChild<hd::Container>("live_progress")
                  ->hint.find(std::to_string(hd::AmuletData::minutesToRecoveryAllLife())),
              std::string::npos);
    hd::MainPanel::updateGraphNewYearAmulet();

    // The lives gauge sparkles for its twenty ticks, then the sparkles go.
    const int parts = wide->numChildren();
    wide->addMagicToLivesPanel();
    wide->addMagicToLivesPanel();
    ASSERT_EQ(wide->numChildren(), parts + 1) << "one holder of sparkles";
    driver->advance(hd::MainPanel::DUST_TICKS * 7);
    EXPECT_EQ(wide->numChildren(), parts);

    // The fade takes the panel out and then calls back.
    const auto scope = pf::make<LocalScope>();
    bool faded = false;
    wide->hideFade(pf::weak(scope, [&faded] { faded = true; }));
    driver->advance(8);
    EXPECT_FALSE(faded);
    driver->advance(10);
    EXPECT_TRUE(faded);
    EXPECT_DOUBLE_EQ(wide->alpha(), 0);
    wide->removeFromParent(true);
}

TEST_F(MapPanelsTest, TheTitlesArtGoesOnceTheCurtainIsOutOverTheMapAndComesBackWithTheNextCurtain)
{
    startToTitle();
    EXPECT_FALSE(hd::Root3dAsset::isAtlasLoaded("PreloaderMob")) << "the launch screen has gone for good";
    EXPECT_TRUE(hd::Root3dAsset::isAtlasLoaded(hd::Root3dAsset::MENU_PORTRAIT));
    driver->tap("MenuPanel/btnPlay");
    // While the curtain is over the switch, it shows the title's garden and name.
    ASSERT_TRUE(
        driver->advanceUntil([] { return hd::Display::getInstance().screen() == hd::Display::MAP_SCREEN; }, 20));
    EXPECT_TRUE(hd::Root3dAsset::isAtlasLoaded(hd::Root3dAsset::MENU_PORTRAIT));
    ASSERT_TRUE(driver->advanceUntil([] { return !hd::LevelLoadingPanel::onScreen; }, 300));
    driver->advance(20);
    for (std::string_view art :
         {hd::Root3dAsset::MENU_LANDSCAPE, hd::Root3dAsset::MENU_PORTRAIT, hd::Root3dAsset::TITLE_ART}) {
        EXPECT_FALSE(hd::Root3dAsset::isAtlasLoaded(art)) << art;
    }
    // The next curtain reads the art again and shows it, not a disposed picture.
    hd::LevelLoadingPanel& curtain = hd::LevelLoadingPanel::getInstance();
    curtain.show();
    driver->advance(15);
    EXPECT_TRUE(hd::Root3dAsset::isAtlasLoaded(hd::Root3dAsset::MENU_PORTRAIT));
    int shown = 0;
    for (const pf::Ref<pf::DisplayObject>& child : curtain.curtain()->children()) {
        if (auto picture = std::dynamic_pointer_cast<pf::Image>(child); picture && picture->visible()) {
            ASSERT_TRUE(picture->texture());
            EXPECT_FALSE(picture->texture()->disposed());
            EXPECT_GT(picture->width(), 0);
            ++shown;
        }
    }
    EXPECT_EQ(shown, 3) << "the portrait garden and the name's two lines";
    curtain.hide();
    driver->advance(60);
}

TEST_F(MapPanelsTest, OnlyTheWidgetsThatOutliveTheScreensCallThemselvesStatic)
{
    startToTitle();
    const std::pair<std::string_view, pf::Ref<hd::Container>> widgets[] = {
        {"settings strip", hd::Main::settingsPanelInstance},
        {"network chooser", hd::Main::socNetworkPanelInstance},
        {"connect button", hd::Main::socNetworkButtonInstance},
    };
    for (const auto& [name, widget] : widgets) {
        ASSERT_TRUE(widget) << name;
        EXPECT_TRUE(widget->isStatic()) << name;
    }
    auto menu = std::dynamic_pointer_cast<hd::Container>(driver->get("MenuPanel"));
    ASSERT_TRUE(menu);
    EXPECT_FALSE(menu->isStatic());
}

} // namespace
