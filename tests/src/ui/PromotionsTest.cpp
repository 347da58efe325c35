// The wheel of fortune, its prize, the viral tasks and the competition notice, played through the real game on a
// headless runtime, with the game server on the loopback where the server's answers matter.

#include "AppLinks.h"
#include "Main.h"
#include "data/User.h"
#include "data/ViralAction.h"
#include "data/WheelOfFortuneManager.h"
#include "games/bubble/EndGameDialogManager.h"
#include "managers/StartWindowsManager.h"
#include "net/Connection.h"
#include "net/ConnectionLinks.h"
#include "net/ImageLoader.h"
#include "net/mobile/NetworkChecker.h"
#include "net/socialapi/FriendsAllList.h"
#include "net/socialapi/FriendsAppList.h"
#include "net/socialapi/SocApiUser.h"
#include "net/socialapi/ZelSocApi.h"
#include "platform/desktop/DeploymentSettings.h"
#include "platform/device/DeviceServices.h"
#include "platform/display/TextField.h"
#include "platform/http/HttpClient.h"
#include "platform/storage/NamedStore.h"
#include "tests/src/ui/GameFixture.h"
#include "tests/support/FakeHostPage.h"
#include "tests/support/FakeSocialNetwork.h"
#include "tests/support/FakeUrlOpener.h"
#include "tests/support/GameServerPeer.h"
#include "tests/support/ScenarioDriver.h"
#include "tests/support/TweenWatch.h"
#include "ui/buttons/BaseCheckBox.h"
#include "ui/buttons/Button.h"
#include "ui/buttons/ButtonWithPrice.h"
#include "ui/dialogs/Dialog.h"
#include "ui/dialogs/promo/CompetitionDialog.h"
#include "ui/dialogs/promo/ViralActionConditionView.h"
#include "ui/dialogs/promo/ViralityDialog.h"
#include "ui/dialogs/requests/SendInvitesToFriendsDialog.h"
#include "ui/dialogs/wheel/WheelDialog.h"
#include "ui/dialogs/wheel/WheelOfFortunePopup.h"
#include "ui/dialogs/wheel/WlItemView.h"
#include "ui/panels/MainPanel.h"
#include "ui/panels/MapPanelLinks.h"
#include "utils/Dim.h"
#include "utils/JsonRead.h"
#include "utils/LangManager.h"
#include "utils/Log.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>

namespace {

using hd::WheelDialog;
using hd::WheelOfFortunePopup;

/// The speed-up, the longest approach to a prize and the pointer's last flicks, with room to spare.
constexpr int SPIN_FRAMES = 900;
/// The no-connection toast's time on screen and its slide.
constexpr int TOAST_FRAMES = 120;
/// Past the wheel's wait for its prize.
constexpr int GIVE_UP_FRAMES = static_cast<int>(WheelDialog::PRIZE_WAIT_SECONDS * 30) + 30;

hd::Json prizeTable()
{
    const char* images[] = {"heap_of_seeds", "icon2_pick",  "bag_of_seeds",  "icon2_locust",
                            "vip_sign",      "icon2_plus1", "bags_of_seeds", "icon_cat"};
    hd::Json prizes = hd::Json::object();
    for (int i = 0; i < WheelDialog::SECTORS; ++i) {
        prizes[std::to_string(i)] = {
            {"image", images[i]}, {"hint", "wheel_prize_gold_hint"}, {"name", "wheel_prize_gold_1000"}};
    }
    return prizes;
}

class PromotionsTest : public hd::test::GameTest {
protected:
    PromotionsTest() { socketWaitMs = 2; }

    void forget() override
    {
        GameTest::forget();
        hd::EndGameDialogManager::resetForTests();
    }

    /// The map with its panel, entered from the title as the Play button enters it.
    void startMap(int level)
    {
        startTitle();
        awaitLaunchEnd();
        driver->advance(10);
        playToMap(level);
        driver->advance(60);
    }

    std::size_t commandsWith(const std::string& act, const std::string& action) const
    {
        std::size_t count = 0;
        for (const hd::test::ReceivedCommand& command : server->commands()) {
            if (command.act == act &&
                (action.empty() ||
                 hd::JsonRead::textAt(hd::JsonRead::parse(hd::JsonRead::textAt(command.request, "w_data")), "action") ==
                     action)) {
                ++count;
            }
        }
        return count;
    }

    static void fillWheel(int freeTries)
    {
        hd::WheelOfFortuneManager::instance().setData({{"prizes", prizeTable()}, {"free_tries", freeTries}});
    }

    /// A viral action of the group task alone, with a reward of 300.
    static hd::Json groupAction(bool ready, bool complete, bool payed)
    {
        return {{"conditions", {{"group", {{"ready", ready}}}}},
                {"order", {"group"}},
                {"reward", 300},
                {"complete", complete},
                {"payed", payed}};
    }

    /// Opens the viral tasks' dialog and waits until it stands on screen.
    bool showVirality()
    {
        hd::ViralityDialog::getInstance()->show();
        if (!driver->advanceUntil([] { return hd::ViralityDialog::getInstance()->onScreen(); }, 30)) {
            return false;
        }
        driver->advance(20);
        return true;
    }

    static bool wheelShown() { return WheelDialog::exists() && WheelDialog::instance()->onScreen(); }
    static bool popupShown() { return WheelOfFortunePopup::exists() && WheelOfFortunePopup::getInstance()->onScreen(); }
};

TEST(WheelRules, TheSlotUnderThePointerFollowsTheWheelsTurn)
{
    const std::pair<double, int> cases[] = {{-180, 4}, {-136, 4}, {-134, 5}, {-89, 6}, {-44, 7}, {-1, 7},
                                            {0, 0},    {44.9, 0}, {45, 1},   {179, 3}, {180, 0}};
    for (const auto& [rotation, slot] : cases) {
        EXPECT_EQ(WheelDialog::slotAt(rotation), slot) << rotation;
    }
}

TEST(WheelRules, ASectorShowsItsCountOrItsGold)
{
    EXPECT_EQ(hd::WlItemView::countLabel(""), "");
    EXPECT_EQ(hd::WlItemView::countLabel("1"), "");
    EXPECT_EQ(hd::WlItemView::countLabel("3"), "x3");
    const std::tuple<const char*, int, const char*> counts[] = {
        {"heap_of_seeds", 2, "1000"}, {"bag_of_seeds", 1, "5000"}, {"bags_of_seeds", 7, "25000"},
        {"icon2_pick", 1, ""},        {"icon2_pick", 4, "x4"},     {"vip_sign", 0, "x0"}};
    for (const auto& [image, n, shown] : counts) {
        EXPECT_EQ(hd::WlItemView::countFor(image, n), shown) << image << " " << n;
    }
}

TEST_F(PromotionsTest, AWinAboveLevelTenOffersTheWheelOnceAndItStopsOnEachOfTheServersPrizes)
{
    startMap(10);
    hd::test::GameServerPeer& peer = useServer();
    constexpr int TRIES = WheelDialog::SECTORS;
    fillWheel(TRIES);
    std::atomic<int> prize{0};
    std::atomic<int> triesLeft{TRIES};
    peer.onCommand("wheel", [&](const nlohmann::json& request) -> nlohmann::json {
        const hd::Json data = hd::JsonRead::parse(hd::JsonRead::textAt(request, "w_data"));
        if (hd::JsonRead::textAt(data, "action") != "roll") {
            return nlohmann::json::object();
        }
        // The tries as they stand before this spin, which the wheel then counts down itself.
        return {{"wheel_prizes", {{"prize", prize.load()}, {"free_tries", triesLeft--}}}};
    });
    auto wheelButton = hd::MainPanel::instance()->child("wheelBtn");
    ASSERT_TRUE(wheelButton);
    ASSERT_FALSE(wheelButton->visible());

    int ended = 0;
    auto endLevel = [&](int level) {
        hd::Main::player().setLevel(level);
        const int before = ended;
        hd::Connection::endGame(level, 300, 0, [&ended] {
            ++ended;
            hd::EndGameDialogManager::endGameCallBack();
        });
        return runUntil([&] { return ended > before; });
    };
    // At level 10 the wheel stays closed.
    ASSERT_TRUE(endLevel(10));
    driver->advance(20);
    EXPECT_FALSE(wheelButton->visible());
    EXPECT_FALSE(WheelDialog::exists());

    ASSERT_TRUE(endLevel(12));
    EXPECT_TRUE(wheelButton->visible());
    ASSERT_TRUE(runUntil(wheelShown, 60));
    driver->advance(15);

    for (int k = 0; k < WheelDialog::SECTORS; ++k) {
        SCOPED_TRACE(k);
        prize = k;
        pf::Ref<WheelDialog> wheel = WheelDialog::instance();
        ASSERT_TRUE(wheel->rollButton()->visible());
        driver->tap("WheelDialog/btn_start");
        EXPECT_TRUE(wheel->spinning());
        EXPECT_FALSE(wheel->getChild("close_button")->touchable());
        ASSERT_TRUE(runUntil(popupShown, SPIN_FRAMES));
        // The wheel rests with the prize's sector under the pointer.
        const int slot = WheelDialog::slotAt(wheel->wheelRotation());
        EXPECT_EQ(wheel->sectors()[static_cast<std::size_t>(slot)], k);
        EXPECT_EQ(WheelOfFortunePopup::getInstance()->prize().image,
                  hd::WheelOfFortuneManager::instance().getPrizes()[static_cast<std::size_t>(k)].image);
        EXPECT_TRUE(wheel->getChild("close_button")->touchable());
        driver->advance(15);
        driver->tap("WheelPrizeDialog/ok_button");
        ASSERT_TRUE(runUntil([] { return !WheelOfFortunePopup::exists(); }, 60));
        driver->advance(5);
    }
    EXPECT_EQ(hd::WheelOfFortuneManager::instance().getTries(), 0);
    // With the last free try spent, the phone offers no other spin.
    EXPECT_FALSE(WheelDialog::instance()->rollButton()->visible());
    EXPECT_FALSE(WheelDialog::instance()->buyButton());
    runUntil([&] { return commandsWith("up", "") >= static_cast<std::size_t>(TRIES); }, 200);
    EXPECT_EQ(commandsWith("wheel", "roll"), static_cast<std::size_t>(TRIES));
    EXPECT_EQ(commandsWith("wheel", "update"), static_cast<std::size_t>(TRIES));
    EXPECT_GE(commandsWith("up", ""), static_cast<std::size_t>(TRIES));

    // While this map panel lives, a later win offers nothing more.
    driver->tap("WheelDialog/close_button");
    ASSERT_TRUE(runUntil([] { return !WheelDialog::exists(); }, 60));
    ASSERT_TRUE(endLevel(13));
    driver->advance(20);
    EXPECT_FALSE(WheelDialog::exists());
}

TEST_F(PromotionsTest, OnADesktopNetworkThePaidSpinOrdersItAndTheWheelTurnsOnceItIsPaid)
{
    startMap(12);
    useServer();
    hd::ZelSocApi::network = "ok";
    fillWheel(0);
    WheelDialog::instance()->showNow();
    ASSERT_TRUE(runUntil(wheelShown, 60));
    driver->advance(15);
    pf::Ref<WheelDialog> wheel = WheelDialog::instance();
    ASSERT_TRUE(wheel->buyButton());
    EXPECT_EQ(wheel->buyButton()->name(), "btn_buy_ok");
    wheel->buyButton()->click();
    ASSERT_EQ(network->orders.size(), 1U);
    EXPECT_EQ(network->orders[0].needReals, hd::WheelOfFortuneManager::instance().getPrice());
    EXPECT_FALSE(wheel->spinning()) << "not before the network has taken the payment";
    network->completeOrder(0);
    EXPECT_TRUE(wheel->spinning());
    ASSERT_TRUE(runUntil([&wheel] { return !wheel->spinning(); }, GIVE_UP_FRAMES));
    driver->tap("WheelDialog/close_button");
    ASSERT_TRUE(runUntil([] { return !WheelDialog::exists(); }, 60));
}

TEST_F(PromotionsTest, TheWheelStopsOnThePrizeWhereverAndHoweverFastItTurnsWhenThePrizeComes)
{
    startMap(12);
    fillWheel(WheelDialog::SECTORS);
    WheelDialog::showWheel();
    ASSERT_TRUE(runUntil(wheelShown, 60));
    driver->advance(15);
    pf::Ref<WheelDialog> wheel = WheelDialog::instance();
    // The game's counts reach the sectors by picture: the gold prizes keep their sums, a count of 0 changes nothing.
    hd::WheelOfFortuneManager::instance().setData({{"game_type", "daily"}, {"daily", {{"0", 2}, {"1", 4}, {"2", 0}}}});
    wheel->update_sectors();
    std::map<std::string, std::string> shown;
    for (const pf::Ref<hd::WlItemView>& item : wheel->sectorsList()) {
        shown[item->nameImage()] = item->countText();
    }
    EXPECT_EQ(shown["heap_of_seeds"], "1000");
    EXPECT_EQ(shown["icon2_pick"], "x4");
    EXPECT_EQ(shown["bag_of_seeds"], "");
    EXPECT_EQ(shown["icon2_locust"], "");
    // Frames from the tap to the prize: during the speed-up, at full speed, and at every place within a sector.
    const int delays[] = {2, 31, 57, 88, 104, 131, 149, 176};
    for (int k = 0; k < WheelDialog::SECTORS; ++k) {
        SCOPED_TRACE(k);
        const int prize = (k * 3 + 1) % WheelDialog::SECTORS;
        wheel->rollButton()->click();
        ASSERT_TRUE(wheel->spinning());
        driver->advance(delays[k]);
        if (k == 3) {
            // Turning the phone mid-spin keeps the same wheel turning.
            driver->resize(1280, 720);
            driver->advance(10);
            ASSERT_TRUE(wheel->spinning());
            ASSERT_EQ(wheel->sectorsList().size(), static_cast<std::size_t>(WheelDialog::SECTORS));
        }
        hd::WheelOfFortuneManager::instance().setData({{"prize", prize}});
        const double angle = wheel->angleLeft();
        EXPECT_GE(angle, 415 - 5.0);
        EXPECT_LE(angle, 1045 + 5.0);
        ASSERT_TRUE(runUntil(popupShown, SPIN_FRAMES));
        const int slot = WheelDialog::slotAt(wheel->wheelRotation());
        EXPECT_EQ(wheel->sectors()[static_cast<std::size_t>(slot)], prize);
        // It rests just inside the prize's sector, clear of the next one.
        const double into = std::fmod(wheel->wheelRotation() + 360, WheelDialog::SECTOR_DEGREES);
        EXPECT_LT(into, 20) << wheel->wheelRotation();
        WheelOfFortunePopup::getInstance()->forceHide();
        driver->advance(5);
    }
}

TEST_F(PromotionsTest, ASpinWithoutItsPrizeStopsKeepsTheFreeTryAndTheWheelCloses)
{
    startMap(12);
    hd::test::GameServerPeer& peer = useServer();
    fillWheel(1);
    // Without prizes the wheel does not open.
    hd::WheelOfFortuneManager::instance().clear();
    WheelDialog::showWheel();
    EXPECT_FALSE(WheelDialog::exists() && WheelDialog::instance()->onScreen());
    fillWheel(1);
    WheelDialog::showWheel();
    ASSERT_TRUE(runUntil(wheelShown, 60));
    driver->advance(15);
    pf::Ref<WheelDialog> wheel = WheelDialog::instance();

    // A prize while the wheel is idle changes nothing.
    wheel->setPrize(3);
    EXPECT_EQ(wheel->prizeNumber(), -1);
    EXPECT_FALSE(wheel->spinning());

    // A prize that is not on the wheel stops the spin at once.
    peer.onCommand("wheel", [](const nlohmann::json&) -> nlohmann::json {
        return {{"wheel_prizes", {{"prize", 11}}}};
    });
    driver->tap("WheelDialog/btn_start");
    ASSERT_TRUE(runUntil([&] { return !wheel->spinning(); }, 200));
    EXPECT_EQ(hd::WheelOfFortuneManager::instance().getTries(), 1);
    EXPECT_TRUE(wheel->rollButton()->touchable());
    EXPECT_FALSE(WheelOfFortunePopup::exists());
    // The toast about the connection goes first.
    driver->advance(TOAST_FRAMES);

    // A server that never answers: the close button and the back key wait, then the spin gives up.
    peer.misbehave(hd::test::PeerReply::stall(2000));
    driver->tap("WheelDialog/btn_start");
    ASSERT_TRUE(wheel->spinning());
    EXPECT_FALSE(wheel->getChild("close_button")->touchable());
    hd::Dialog::hideAll();
    driver->advance(30);
    EXPECT_TRUE(wheel->onScreen());
    driver->advance(GIVE_UP_FRAMES);
    EXPECT_FALSE(wheel->spinning());
    EXPECT_TRUE(wheel->canPlay());
    EXPECT_EQ(hd::WheelOfFortuneManager::instance().getTries(), 1);
    EXPECT_TRUE(wheel->rollButton()->visible());
    EXPECT_TRUE(wheel->rollButton()->touchable());
    EXPECT_DOUBLE_EQ(wheel->rollButton()->alpha(), 1);
    const double restingAt = wheel->wheelRotation();
    driver->advance(TOAST_FRAMES);
    EXPECT_DOUBLE_EQ(wheel->wheelRotation(), restingAt);
    driver->tap("WheelDialog/close_button");
    EXPECT_TRUE(driver->advanceUntil([] { return !WheelDialog::exists(); }, 60));
    peer.misbehave(std::nullopt);
    driver->advance(30);
    wheel = nullptr;
    EXPECT_EQ(hd::test::offStageTweens(), std::vector<std::string>{}) << "the closed wheel moves nothing";
}

TEST_F(PromotionsTest, TakeActsOnceAndAlwaysClosesThePrize)
{
    startMap(12);
    useServer();
    auto stranger = std::make_shared<hd::SocApiUser>();
    stranger->network_id = "31";
    stranger->first_name = "Алёна";
    hd::FriendsAllList::setAllFriends({stranger});
    fillWheel(1);
    WheelOfFortunePopup::getInstance()->setPrize(hd::WheelOfFortuneManager::instance().getPrizes()[4], 1);
    ASSERT_TRUE(runUntil(popupShown, 60));
    driver->advance(10);
    pf::Ref<WheelOfFortunePopup> popup = WheelOfFortunePopup::getInstance();
    EXPECT_EQ(popup->randFriend(), stranger);
    ASSERT_TRUE(popup->shareCheck()->isSelected());
    // The network never answers the request; a second tap sends no second one.
    driver->tap("WheelPrizeDialog/ok_button");
    popup->getChild<hd::Button>("ok_button")->click();
    ASSERT_TRUE(runUntil([] { return !WheelOfFortunePopup::exists(); }, 60));
    ASSERT_EQ(network->requests.size(), 1U);
    EXPECT_EQ(network->requests[0].uids, std::vector<std::string>{"31"});
    runUntil([&] { return commandsWith("wheel", "update") >= 1; }, 200);
    EXPECT_EQ(commandsWith("wheel", "update"), 1U);

    // No friend to tell: the check is off and cannot be ticked, and Take posts to the wall.
    hd::FriendsAllList::clear();
    WheelOfFortunePopup::getInstance()->setPrize(hd::WheelOfFortuneManager::instance().getPrizes()[1], 1);
    ASSERT_TRUE(runUntil(popupShown, 60));
    driver->advance(10);
    popup = WheelOfFortunePopup::getInstance();
    EXPECT_FALSE(popup->randFriend());
    EXPECT_FALSE(popup->shareCheck()->isSelected());
    EXPECT_FALSE(popup->shareCheck()->enabled());
    driver->tap("WheelPrizeDialog/ok_button");
    ASSERT_TRUE(runUntil([] { return !WheelOfFortunePopup::exists(); }, 60));
    EXPECT_EQ(network->requests.size(), 1U);
}

TEST_F(PromotionsTest, TheCompetitionNoticeShowsOncePerAnnouncementAndOpensOnlyWebPages)
{
    startMap(3);
    auto opener = std::make_shared<hd::test::FakeUrlOpener>();
    pf::DeviceServices::setUrlOpener(opener);
    hd::ZelSocApi::APP_GROUP_URL = "https://community.example/harrowdell";
    auto shown = [&](int flag, int level, int time, const std::string& link) {
        hd::CompetitionDialog::setParam({.kind = flag, .minLevel = level, .page = link, .time = time});
        hd::CompetitionDialog::showDialog();
        driver->advance(20);
        return hd::CompetitionDialog::exists() && hd::CompetitionDialog::instance()->onScreen();
    };
    // Below its level, or of no known kind, nothing shows.
    EXPECT_FALSE(shown(1, 4, 5, ""));
    EXPECT_FALSE(shown(3, 1, 5, ""));
    EXPECT_FALSE(shown(0, 1, 5, ""));
    EXPECT_TRUE(hd::StartWindowsManager::instance().showCompetitionDialog);

    struct Case {
        std::string link;
        std::string opened;
    };
    const Case cases[] = {
        {"https://contest.example/spring", "https://contest.example/spring"},
        {"http:", "https://community.example/harrowdell"},
        {"javascript:alert(1)", "https://community.example/harrowdell"},
        {"file:///etc/passwd", "https://community.example/harrowdell"},
    };
    int time = 7;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        hd::Main::player().setLevel(4);
        ASSERT_TRUE(shown(1, 4, time, c.link));
        EXPECT_EQ(hd::CompetitionDialog::instance()->getChild<pf::TextField>("description_text_1")->text(),
                  hd::LangManager::get("interview_1_interview_dialog"));
        driver->tap("CompetitionDialog/goButton");
        ASSERT_TRUE(driver->advanceUntil([] { return !hd::CompetitionDialog::exists(); }, 60));
        ASSERT_FALSE(opener->opened().empty());
        EXPECT_EQ(opener->opened().back(), c.opened);
        // The same announcement is not shown again; the next one is.
        EXPECT_FALSE(shown(2, 4, time, c.link));
        ++time;
    }
    // A stored time of 0 suppresses nothing.
    ASSERT_TRUE(shown(2, 1, 0, ""));
    EXPECT_EQ(hd::CompetitionDialog::instance()->getChild<pf::TextField>("description_text_1")->text(),
              hd::LangManager::get("desc_1_competition_dialog"));
    hd::ZelSocApi::APP_GROUP_URL.clear();
    const std::size_t before = opener->opened().size();
    driver->tap("CompetitionDialog/goButton");
    ASSERT_TRUE(driver->advanceUntil([] { return !hd::CompetitionDialog::exists(); }, 60));
    EXPECT_EQ(opener->opened().size(), before);
    EXPECT_TRUE(shown(2, 1, 0, ""));
    driver->tap("CompetitionDialog/goButton");
    ASSERT_TRUE(driver->advanceUntil([] { return !hd::CompetitionDialog::exists(); }, 60));

    // A store that cannot be written keeps the answer for the run and says so.
    const pf::Ref<pf::NamedStore> store = pf::NamedStore::open(hd::CompetitionDialog::STORE);
    store->set("ballast", std::string(pf::NamedStore::MAX_BYTES, 'b'));
    ASSERT_TRUE(shown(1, 4, time, "https://contest.example/spring"));
    driver->tap("CompetitionDialog/goButton");
    ASSERT_TRUE(driver->advanceUntil([] { return !hd::CompetitionDialog::exists(); }, 60));
    EXPECT_NE(hd::Log::getInstance().getLog().find("E CompetitionDialog: the local store cannot be written\n"),
              std::string::npos);
    EXPECT_FALSE(shown(1, 4, time, "https://contest.example/spring"));
    store->remove("ballast");
}

TEST_F(PromotionsTest, TheGroupTaskOpensTheCommunityInANewWindowOrInsideAChromePageThroughItsScript)
{
    startMap(12);
    useServer();
    auto opener = std::make_shared<hd::test::FakeUrlOpener>();
    pf::DeviceServices::setUrlOpener(opener);
    hd::ZelSocApi::APP_GROUP_URL = "https://community.example/harrowdell";
    hd::ViralAction::instance().setAction(groupAction(false, false, false));
    ASSERT_TRUE(showVirality());
    const pf::Ref<hd::Button> group = hd::ViralityDialog::getInstance()->tasks()[0]->button();

    // On the device the runtime opens the page in a new window.
    group->click();
    ASSERT_EQ(opener->opened(), std::vector<std::string>{"https://community.example/harrowdell"});
    EXPECT_EQ(opener->targets(), std::vector<std::string>{"_blank"});

    // Inside a hosting page the browser decides; Chrome's agent also names Safari, and the last name found wins.
    struct Case {
        std::string agent;
        bool throughPage;
    };
    const Case cases[] = {
        {"Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120.0 Safari/537.36", true},
        {"Mozilla/5.0 (Macintosh) AppleWebKit/605.1.15 (KHTML, like Gecko) Version/17.0 Safari/605.1.15", false},
        {"Mozilla/5.0 (X11; Linux x86_64; rv:121.0) Gecko/20100101 Firefox/121.0", false},
        {"Opera/9.80 (Windows NT 6.1) Presto/2.12 Version/12.16 Chrome", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.agent);
        auto host = std::make_shared<hd::test::FakeHostPage>(c.agent);
        pf::DeviceServices::setHostPage(host);
        const std::size_t before = opener->opened().size();
        group->click();
        if (c.throughPage) {
            EXPECT_EQ(host->calls, std::vector<std::string>{"openURL https://community.example/harrowdell _blank"});
            EXPECT_EQ(opener->opened().size(), before);
        } else {
            EXPECT_TRUE(host->calls.empty());
            EXPECT_EQ(opener->opened().size(), before + 1);
        }
    }

    // A page that refuses says so in the log; a page that is no web address goes to neither.
    auto chrome = std::make_shared<hd::test::FakeHostPage>(cases[0].agent);
    chrome->accepts = false;
    pf::DeviceServices::setHostPage(chrome);
    group->click();
    EXPECT_NE(hd::Log::getInstance().getLog().find("pop up blocked.."), std::string::npos);
    hd::ZelSocApi::APP_GROUP_URL = "javascript:alert(1)";
    const std::size_t before = opener->opened().size();
    group->click();
    EXPECT_EQ(chrome->calls.size(), 1U);
    EXPECT_EQ(opener->opened().size(), before);
    hd::ZelSocApi::APP_GROUP_URL.clear();
    pf::DeviceServices::setHostPage(nullptr);
}

TEST_F(PromotionsTest, TheViralTasksListTheirRowsAndTheRewardOpensOnlyWhenComplete)
{
    startMap(12);
    useServer();
    hd::ViralityDialog::getInstance()->show();
    driver->advance(20);
    EXPECT_FALSE(hd::ViralityDialog::getInstance()->onScreen());

    hd::ViralAction& action = hd::ViralAction::instance();
    action.setAction({{"conditions",
                       {{"group", {{"ready", true}}},
                        {"like", {{"ready", false}}},
                        {"invite", {{"ready", false}, {"have", 2}, {"need", 5}}}}},
                      {"order", {"group", "share", "invite", "like"}},
                      {"reward", 300},
                      {"complete", false},
                      {"payed", false}});
    ASSERT_TRUE(showVirality());
    pf::Ref<hd::ViralityDialog> dialog = hd::ViralityDialog::getInstance();
    const auto& rows = dialog->tasks();
    ASSERT_EQ(rows.size(), 4U);
    ASSERT_TRUE(rows[0] && rows[2] && rows[3]);
    EXPECT_FALSE(rows[1]);
    EXPECT_LT(rows[0]->y(), rows[2]->y());
    EXPECT_DOUBLE_EQ(rows[2]->y(), 2 * rows[0]->height());
    // The done group task: a mark, and its button rests; no polling starts for it.
    EXPECT_TRUE(rows[0]->getChild<hd::BaseCheckBox>("check_box")->isSelected());
    EXPECT_FALSE(rows[0]->button()->touchable());
    EXPECT_FALSE(action.pollingTimer());
    // The invite task counts its friends and shows no mark.
    EXPECT_EQ(rows[2]->getChild<pf::TextField>("count_txt")->text(), "2/5");
    EXPECT_FALSE(rows[2]->getChild("check_box")->visible());
    // The like task has no button; on a phone network it says what to do in that network's words, and without a
    // network in general ones.
    EXPECT_FALSE(rows[3]->button()->visible());
    EXPECT_EQ(rows[3]->getChild<pf::TextField>("background_text")->text(), hd::LangManager::get("like_game_ok"));
    const std::string network = hd::ZelSocApi::network;
    hd::ZelSocApi::network = std::string(hd::ZelSocApi::NO);
    rows[3]->setType("like");
    EXPECT_EQ(rows[3]->getChild<pf::TextField>("background_text")->text(), hd::LangManager::get("like_game"));
    hd::ZelSocApi::network = network;
    EXPECT_FALSE(dialog->canTakeReward());
    EXPECT_EQ(dialog->getChild<pf::TextField>("seedsCountText")->text(), "300");

    // The server's word on the wheel marks it for the map's next start.
    WheelDialog::delayShow = false;
    hd::ConnectionLinks::setWheelDelayShow();
    EXPECT_TRUE(WheelDialog::delayShow);
    WheelDialog::delayShow = false;

    // The end of an invite batch, sent or given up, builds the rows again from the action.
    const std::vector<pf::Ref<hd::ViralActionConditionView>> before = dialog->tasks();
    hd::SendInvitesToFriendsDialog::onCancel();
    ASSERT_EQ(dialog->tasks().size(), before.size());
    EXPECT_NE(dialog->tasks()[0], before[0]);
    EXPECT_EQ(dialog->tasks()[2]->getChild<pf::TextField>("count_txt")->text(), "2/5");

    // The action changes while the dialog is open: a complete one opens the reward, a paid one closes it.
    // A closed reward's button is grey with a black label, which reads at half alpha; an open one has the layout's.
    auto take = dialog->getChild<hd::Button>("takeBtn");
    EXPECT_FALSE(take->enabled());
    EXPECT_EQ(take->txt()->color(), 0x000000U);
    action.setAction(groupAction(false, true, false));
    EXPECT_TRUE(dialog->canTakeReward());
    EXPECT_EQ(dialog->tasks().size(), 1U);
    EXPECT_TRUE(take->enabled());
    EXPECT_DOUBLE_EQ(take->alpha(), 1);
    EXPECT_EQ(take->txt()->color(), 0xFFFFFFU);
    action.setAction(groupAction(true, true, true));
    EXPECT_FALSE(dialog->canTakeReward());
    EXPECT_DOUBLE_EQ(take->alpha(), 0.5);
    EXPECT_FALSE(take->enabled());
    EXPECT_EQ(take->txt()->color(), 0x000000U);
    EXPECT_FALSE(dialog->tasks()[0]->button()->enabled());
    driver->tap("ViralityDialog/close_button");
    ASSERT_TRUE(driver->advanceUntil([] { return !hd::ViralityDialog::exists(); }, 60));

    // A complete action's reward is paid out once and the dialog closes.
    action.setAction(groupAction(true, true, false));
    ASSERT_TRUE(showVirality());
    driver->tap("ViralityDialog/takeBtn");
    hd::ViralityDialog::getInstance()->getChild<hd::Button>("takeBtn")->click();
    ASSERT_TRUE(runUntil([] { return !hd::ViralityDialog::exists(); }, 60));
    runUntil([&] { return commandsWith("v_action_pay_out", "") >= 1; }, 200);
    EXPECT_EQ(commandsWith("v_action_pay_out", ""), 1U);

    // A group task not yet done is polled while the dialog is open, and no longer once it has closed.
    action.setAction({{"conditions", {{"group", {{"ready", false}}}}}, {"order", {"group"}}, {"reward", 300}});
    hd::ViralityDialog::getInstance()->show();
    ASSERT_TRUE(driver->advanceUntil([&] { return static_cast<bool>(action.pollingTimer()); }, 60));
    driver->tap("ViralityDialog/close_button");
    ASSERT_TRUE(driver->advanceUntil([] { return !hd::ViralityDialog::exists(); }, 60));
    EXPECT_FALSE(action.pollingTimer());
}

TEST_F(PromotionsTest, TheMapPanelsButtonsTheViralTasksStartWindowAndTheServersNoticeOpenTheirDialogs)
{
    startMap(12);
    fillWheel(1);
    hd::ViralAction::instance().setAction(groupAction(false, false, false));
    auto viralityShown = [] { return hd::ViralityDialog::exists() && hd::ViralityDialog::getInstance()->onScreen(); };
    auto competitionShown = [] {
        return hd::CompetitionDialog::exists() && hd::CompetitionDialog::instance()->onScreen();
    };
    struct Case {
        const char* what;
        std::function<void()> open;
        std::function<bool()> shown;
        std::function<void()> close;
        std::function<bool()> gone;
    };
    const Case cases[] = {
        {"the wheel button", [] { hd::MapPanelLinks::showWheel(); }, wheelShown,
         [] { WheelDialog::instance()->hide(); }, [] { return !WheelDialog::exists(); }},
        {"the bonus button", [] { hd::MapPanelLinks::showVirality(); }, viralityShown,
         [] { hd::ViralityDialog::getInstance()->hide(); }, [] { return !hd::ViralityDialog::exists(); }},
        {"the start window", [] { hd::StartWindowsManager::instance().add_to_show("ViralityDialog"); }, viralityShown,
         [] { hd::ViralityDialog::getInstance()->hide(); }, [] { return !hd::ViralityDialog::exists(); }},
        {"the server's notice",
         [] {
             hd::ConnectionLinks::setCompetition({.kind = 2, .minLevel = 4, .page = "", .time = 3});
             hd::CompetitionDialog::showDialog();
         },
         competitionShown, [] { hd::CompetitionDialog::instance()->hide(); },
         [] { return !hd::CompetitionDialog::exists(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_FALSE(c.shown());
        c.open();
        ASSERT_TRUE(runUntil(c.shown, 90));
        driver->advance(20);
        c.close();
        ASSERT_TRUE(runUntil(c.gone, 90));
    }
}

TEST_F(PromotionsTest, TheStartWindowsShowTheWheelAndTheNoticeByName)
{
    startMap(12);
    fillWheel(1);
    hd::CompetitionDialog::setParam({.kind = 2, .minLevel = 4, .page = "", .time = 3});
    hd::StartWindowsManager& windows = hd::StartWindowsManager::instance();
    EXPECT_EQ(hd::StartWindowsManager::delayOf("WheelDialog"), WheelDialog::DELAY_SHOW);
    EXPECT_EQ(hd::StartWindowsManager::delayOf("CompetitionDialog"), hd::CompetitionDialog::DELAY_SHOW);
    windows.add_to_show("WheelDialog");
    windows.add_to_show("CompetitionDialog");
    ASSERT_TRUE(runUntil(wheelShown, 60));
    driver->advance(15);
    EXPECT_FALSE(hd::CompetitionDialog::exists());
    // The notice follows once the wheel has closed.
    driver->tap("WheelDialog/close_button");
    ASSERT_TRUE(
        runUntil([] { return hd::CompetitionDialog::exists() && hd::CompetitionDialog::instance()->onScreen(); }, 90));
    EXPECT_FALSE(WheelDialog::exists());
}

} // namespace
