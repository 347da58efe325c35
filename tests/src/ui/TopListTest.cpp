/*
 * Checks the friends' top list, from the rows it builds to the lives and posts it sends, and the
 * friend slot of another dialog. friends() fills the static friend and score registries, shown()
 * builds a panel from them, and the tests then read its rows, press hearts or run frames. A life
 * that is sent ends as a lock in FriendsLock, and SetUp turns the news of a lock into the UI event
 * that greys rows. Tests that need the network get a fake one and answer its requests by hand. The
 * registries are static, so both fixtures empty them in TearDown.
 */
#include "OverlayFixture.h"
#include "SampleDialog.h"

#include "Display.h"
#include "Main.h"
#include "Res.h"
#include "data/FriendsLock.h"
#include "data/Game.h"
#include "data/RecordLinks.h"
#include "data/User.h"
#include "games/bubble/BubbleMain.h"
#include "net/Connection.h"
#include "net/NetworkEvent.h"
#include "net/mobile/NetworkChecker.h"
#include "net/socialapi/FriendsAllList.h"
#include "net/socialapi/FriendsAppList.h"
#include "net/socialapi/Networks/WallPostImageType.h"
#include "net/socialapi/SocApiUser.h"
#include "net/socialapi/ZelSocApi.h"
#include "ui/buttons/Button.h"
#include "ui/dialogs/Dialog.h"
#include "ui/dialogs/RoadBlockFriendItem.h"
#include "ui/dialogs/level/LevelCompletedResultsDialog.h"
#include "ui/dialogs/lists/Pager.h"
#include "ui/dialogs/lists/TopFriendsPanel.h"
#include "ui/dialogs/lists/TopListItem.h"
#include "ui/dialogs/lists/UserIdSelector.h"
#include "ui/event/GuiEvent.h"
#include "ui/social/SocNetworkButtonMobile.h"
#include "utils/Dim.h"
#include "utils/LangManager.h"

#include "platform/desktop/DeploymentSettings.h"
#include "platform/display/TextField.h"
#include "platform/http/HttpClient.h"
#include "tests/support/FakeSocialNetwork.h"
#include "tests/support/GameServerPeer.h"
#include "ui/panels/LevelLoadingPanel.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>

using namespace hd;
using hd::test::OverlayTest;

namespace {

// friends() stores its scores under this id and shown() builds the panel for it; the levels JSON
// of the won-level test has the same id as its key.
constexpr int LEVEL = 4;

// The name is derived from the id, so a test can tell whose name it sees: "x" becomes "Fx", which
// the friend slot shows as its hint.
pf::Ref<SocApiUser> profile(const std::string& id)
{
    auto user = std::make_shared<SocApiUser>();
    user->network_id = id;
    user->first_name = "F" + id;
    user->setPhoto("https://example.invalid/stub_50x50.gif");
    return user;
}

// The player is "me" on "vkm" unless a test changes the network. Panels hang under holder, which
// lies in the dialog layer and so on the stage.
class TopListTest : public OverlayTest {
protected:
    void SetUp() override
    {
        OverlayTest::SetUp();
        start();
        ZelSocApi::network = "vkm";
        User::player().user_id = "me";
        User::player().socData = profile("me");
        holder = pf::make<pf::Sprite>();
        Dialog::layer()->addChild(holder);
        // Joins the lock registry to the lists: without this hook a lock added while a list stands
        // would not grey its row. One test clears it on purpose to check the refresh alone.
        RecordLinks::friendLocksChanged = [] { Display::dispEvent(GuiEvent::UI_UPDATE_FRIENDS); };
    }

    void TearDown() override
    {
        FriendsAppList::clear();
        FriendsAllList::clear();
        FriendsLock::instance().clear();
        // Building a list sets these two statics, and hiding the list leaves them set.
        BubbleMain::friendMaxScoreOnCurrentLevel.reset();
        BubbleMain::friendBeforeTheTopCurrentLevel.reset();
        ZelSocApi::network = "no";
        RecordLinks::friendLocksChanged = {};
        holder.reset();
        // Only a test that called useServer() has a peer. Its open requests are cancelled before
        // the peer goes away, so none of them is left waiting on it.
        if (_server) {
            ZelSocApi::setApi(nullptr);
            pf::HttpClient::instance().cancelAll();
            NetworkChecker::resetForTests();
            pf::DeploymentSettings::setCurrent({});
            _server.reset();
        }
        OverlayTest::TearDown();
    }

    /// Plays on "okm" through a signing network that answers nothing by itself, against a game-server peer.
    pf::Ref<hd::test::FakeSocialNetwork> useServer()
    {
        pf::DeploymentSettings settings;
        settings.set("signing_suffix", "k3y");
        pf::DeploymentSettings::setCurrent(settings);
        // The peer gets the same signing suffix as the deployment settings above; change the two
        // together.
        _server = std::make_unique<hd::test::GameServerPeer>("k3y");
        // The connection takes its addresses from the peer, so the peer has to exist by now.
        Connection::getUrlsFromJson(_server->configuration());
        ZelSocApi::network = std::string(ZelSocApi::OKMOBILE);
        auto network = pf::make<hd::test::FakeSocialNetwork>("77", 1e9);
        ZelSocApi::setApi(network);
        return network;
    }

    /// Runs frames, and the requests they send, until done holds or 400 frames have gone by.
    bool runUntil(const std::function<bool()>& done)
    {
        // The condition is tested before each frame, so one that already holds runs no frame. It
        // is asked once more for the result, and therefore must not change anything itself.
        for (int frame = 0; frame < 400 && !done(); ++frame) {
            advance();
            if (pf::HttpClient::instance().pending() > 0) {
                pf::HttpClient::instance().poll(10);
            }
        }
        return done();
    }

    /// Friends who play, with their stored scores on LEVEL (absent for a negative score).
    void friends(const std::vector<std::pair<std::string, int>>& rows, int myScore = -1)
    {
        std::vector<pf::Ref<SocApiUser>> all;
        std::vector<std::string> ids;
        // Made an array at once, so that a list of friends without scores passes an empty array
        // and not a JSON null.
        Json top = Json::array();
        for (const auto& [id, score] : rows) {
            all.push_back(profile(id));
            ids.push_back(id);
            if (score >= 0) {
                top.push_back({{"user_id", id}, {"score", score}});
            }
        }
        // The player goes into the score table only, not among the friends. With the default of -1
        // there is no stored score for "me".
        if (myScore >= 0) {
            top.push_back({{"user_id", "me"}, {"score", myScore}});
        }
        FriendsAllList::setAllFriends(all);
        FriendsAppList::setAppFriends(ids);
        FriendsAppList::setTopScoresForLevel(LEVEL, top);
    }

    pf::Ref<TopFriendsPanel> shown(int newScore = 0, bool after = false)
    {
        // The null passed to init() means that no dialog owns the list. The panel stays under
        // holder until the test hides or destroys it.
        auto panel = TopFriendsPanel::factory(LEVEL, newScore, after);
        holder->addChild(panel);
        panel->init(nullptr);
        return panel;
    }

    // Gives null when the player has no row. The pointer belongs to the panel and holds only as
    // long as the panel keeps its rows.
    static const TopListItem* mine(const TopFriendsPanel& panel)
    {
        for (const auto& row : panel.rows()) {
            if (row->friendData().me) {
                return row.get();
            }
        }
        return nullptr;
    }

    pf::Ref<pf::Sprite> holder;
    std::unique_ptr<hd::test::GameServerPeer> _server;
};

// After a level the player's row shows the better of the stored and the new score; before a level
// the new score counts for nothing.
TEST_F(TopListTest, PlayerScoreAfterALevel)
{
    struct Case {
        int stored;
        int newScore;
        bool after;
        int shown; // -1: the player is not listed
    };
    // Stored 120 with a new 150 shows 150, and with a new 90 it stays 120. Without a stored score
    // the player is listed after a level even with 0, but not before one. The last case has after
    // false, so 150 is ignored and 120 stands.
    const Case cases[] = {
        {120, 150, true, 150}, {120, 90, true, 120}, {-1, 0, true, 0}, {-1, 0, false, -1}, {120, 150, false, 120},
    };
    for (const Case& c : cases) {
        friends({{"a", 10}, {"b", -1}}, c.stored);
        auto panel = shown(c.newScore, c.after);
        const TopListItem* row = mine(*panel);
        if (c.shown < 0) {
            EXPECT_EQ(row, nullptr) << c.stored << " " << c.newScore;
        } else {
            ASSERT_NE(row, nullptr) << c.stored << " " << c.newScore;
            EXPECT_EQ(row->friendData().currentLevelScore, c.shown);
            // The player's own row takes no press, since a life goes to friends only.
            EXPECT_FALSE(row->enabled());
        }
        // The next case builds its own panel under the same holder, so this one is taken down
        // first.
        panel->hide();
    }
}

// The scored friends are put at places 0 and 3 with the lower score first, so the expected order
// can come only from sorting.
TEST_F(TopListTest, RowsSortedWithScoreTextsAndAtMostAHundredFriends)
{
    std::vector<std::pair<std::string, int>> many;
    for (int i = 0; i < 150; ++i) {
        // f0 gets 135, f3 gets 200 and the other 148 have no score, which gives more friends than
        // the list takes.
        many.emplace_back("f" + std::to_string(i), i == 0 ? 135 : (i == 3 ? 200 : -1));
    }
    friends(many);
    auto panel = shown();
    ASSERT_EQ(panel->rows().size(), 100U);
    EXPECT_EQ(panel->rows()[0]->friendData().network_id, "f3");
    // The text shows a thousand times the stored score: f0's 135 reads "135000". A friend without
    // a score has an empty text, not a zero.
    EXPECT_EQ(panel->rows()[1]->getChild<pf::TextField>("txt_score")->text(), "135000");
    EXPECT_EQ(panel->rows()[2]->getChild<pf::TextField>("txt_score")->text(), "");
    // These statics hold the best and the second best friend, here f3 with 200 and f0 with 135.
    EXPECT_EQ(BubbleMain::friendMaxScoreOnCurrentLevel->network_id, "f3");
    EXPECT_EQ(BubbleMain::friendBeforeTheTopCurrentLevel->network_id, "f0");
    panel->hide();
}

TEST_F(TopListTest, NoPlayingFriendsClearsTheBestFriendOfAnEarlierList)
{
    friends({{"a", 50}}, 20);
    shown()->hide();
    ASSERT_EQ(BubbleMain::friendMaxScoreOnCurrentLevel->network_id, "a");

    // Another network with no friends who play: no rows, not even the player's, and no best friend left over.
    FriendsAppList::clear();
    // A new score after a level would normally list the player, so the empty rows below come from
    // the lack of playing friends alone.
    auto panel = shown(300, true);
    EXPECT_TRUE(panel->rows().empty());
    // The statics are not null in this case but point to a placeholder with the id "-1" and a
    // score of 0, so they can still be read.
    EXPECT_EQ(BubbleMain::friendMaxScoreOnCurrentLevel->network_id, "-1");
    EXPECT_EQ(BubbleMain::friendBeforeTheTopCurrentLevel->currentLevelScore, 0);
    panel->hide();
}

TEST_F(TopListTest, LockedFriendHasADimHeartUntilAndAfterTheLock)
{
    friends({{"a", 10}, {"b", 5}});
    // Friend "a" is locked before the list is built, so the row has to read the lock when it is
    // made. Friend "b" is locked later, while the list stands, which goes through the hook from
    // SetUp.
    FriendsLock::instance().addToLock("a", Connection::FRIEND_REQUEST_SEND_LIFE);
    auto panel = shown();
    ASSERT_EQ(panel->rows().size(), 2U);
    const auto& a = panel->rows()[0];
    const auto& b = panel->rows()[1];
    EXPECT_FALSE(a->enabled());
    EXPECT_DOUBLE_EQ(a->heart()->alpha(), TopListItem::DISABLED_ALPHA);
    EXPECT_TRUE(b->enabled());
    // A lock of another type leaves the heart alone; a life sent later greys it at once.
    FriendsLock::instance().addToLock("b", Connection::FRIEND_REQUEST_ASK);
    EXPECT_TRUE(b->enabled());
    FriendsLock::instance().addToLock("b", Connection::FRIEND_REQUEST_SEND_LIFE);
    EXPECT_FALSE(b->enabled());
    panel->hide();
}

TEST_F(TopListTest, TurnKeepsTheNewScoreAndTheVariantFollowsTheScreen)
{
    friends({{"a", 10}}, 40);
    auto panel = TopFriendsPanel::factory(LEVEL, 90, true);
    holder->addChild(panel);
    panel->show(nullptr);
    advanceSeconds(0.5);
    // Compares two truths, so it holds for either orientation: the portrait class must be there
    // exactly when the screen is portrait.
    EXPECT_EQ(Dim::isPortrait(), dynamic_cast<TopFriendsPanelMobilePort*>(panel.get()) != nullptr);

    // The same list made again for a turned screen keeps the player's new score.
    auto next = TopFriendsPanel::replace(panel, nullptr);
    EXPECT_TRUE(panel->destroyed());
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->parent(), holder.get());
    const TopListItem* row = mine(*next);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->friendData().currentLevelScore, 90);
    next->hide();
}

TEST_F(TopListTest, OfflineTheSharedConnectButtonStandsOnTheListAndLeavesWithIt)
{
    ZelSocApi::network = std::string(ZelSocApi::NO);
    Main::socNetworkTopInstance = pf::make<SocNetworkButtonMobile>();
    // The test's own reference keeps the button alive while lists take it in and give it back.
    const pf::Ref<SocNetworkButtonMobile> connect = Main::socNetworkTopInstance;
    auto lying = shown();
    // There is one connect button for the whole application. A list borrows it as a child and must
    // let it go on destroy(), or the button would stay tied to a dead list.
    ASSERT_EQ(connect->parent(), lying.get());
    EXPECT_TRUE(connect->visible());
    EXPECT_DOUBLE_EQ(connect->x(), 343);
    EXPECT_DOUBLE_EQ(connect->y(), 290);
    lying->destroy();
    EXPECT_EQ(connect->parent(), nullptr) << "the list gives the shared button back before it releases its parts";

    // Standing, the list's dialog closes once the player has chosen a network and the registry is ready.
    resize(1280, 720);
    auto dialog = pf::make<hd::test::SampleDialog>();
    dialog->show();
    advanceSeconds(0.5);
    auto standing = TopFriendsPanel::factory(LEVEL, 0, false);
    holder->addChild(standing);
    // This time a real dialog is passed, because the list has to close its owner when the network
    // is ready.
    standing->init(dialog.get());
    ASSERT_EQ(connect->parent(), standing.get());
    NetworkEvent ready{std::string(NetworkEvent::INIT_OK)};
    // The event is sent by hand in place of a real login. It must both start hiding the dialog and
    // hide the button.
    ZelSocApi::GLOBAL_DISPATCHER().dispatchEvent(ready);
    EXPECT_TRUE(dialog->hiding());
    EXPECT_FALSE(connect->visible());
    standing->destroy();
    // This test filled the static, so it also empties it.
    Main::socNetworkTopInstance.reset();
}

// Eight friends make two pages, six rows and then two. The test walks down, up and down again, and
// ends on the second page, whose rows the later steps use.
TEST_F(TopListTest, PagedFormTurnsItsPagesAndSendsAPickedFriendALife)
{
    friends({{"a", 80}, {"b", 70}, {"c", 60}, {"d", 50}, {"e", 40}, {"f", 30}, {"g", 20}, {"h", 10}});
    auto panel = TopFriendsPanel::makeBase(LEVEL);
    holder->addChild(panel);
    // The base form starts clear and away from its place; show() tweens it to full alpha and
    // REST_X. The extra tenth of a second lets the tween finish before the exact comparisons.
    EXPECT_EQ(panel->alpha(), 0.0);
    EXPECT_EQ(panel->x(), TopFriendsPanel::START_X);
    panel->show(nullptr);
    advanceSeconds(TopFriendsPanel::TWEEN_DURATION + 0.1);
    EXPECT_EQ(panel->alpha(), 1.0);
    EXPECT_EQ(panel->x(), TopFriendsPanel::REST_X);
    EXPECT_EQ(panel->getChild<pf::TextField>("txt_header")->text(), LangManager::get("title_top_friends"));
    EXPECT_EQ(panel->getChild<pf::TextField>("txt_check")->text(), LangManager::get("button_select_all"));
    for (const char* hidden : {"send_btn", "stub", "check_all", "txt_check"}) {
        EXPECT_FALSE(panel->getChild<pf::DisplayObject>(hidden)->visible()) << hidden;
    }

    // Six rows a page, best first; the arrows show only where there is a page to turn to.
    auto pageIds = [&] {
        std::vector<std::string> ids;
        for (const auto& child : panel->pager()->currentPage()->children()) {
            ids.push_back(std::dynamic_pointer_cast<TopListItem>(child)->friendData().network_id);
        }
        return ids;
    };
    auto up = panel->getChild<Button>("btnPageUp");
    auto down = panel->getChild<Button>("btnPageDown");
    EXPECT_EQ(pageIds(), (std::vector<std::string>{"a", "b", "c", "d", "e", "f"}));
    EXPECT_FALSE(up->visible());
    EXPECT_TRUE(down->visible());
    down->dispatchEventWith(std::string(pf::Event::TRIGGERED));
    // The page is read only after the slide, with a tenth of a second to spare.
    advanceSeconds(Pager::SLIDE_TIME + 0.1);
    EXPECT_EQ(pageIds(), (std::vector<std::string>{"g", "h"}));
    EXPECT_TRUE(up->visible());
    EXPECT_FALSE(down->visible());
    up->dispatchEventWith(std::string(pf::Event::TRIGGERED));
    advanceSeconds(Pager::SLIDE_TIME + 0.1);
    EXPECT_EQ(pageIds(), (std::vector<std::string>{"a", "b", "c", "d", "e", "f"}));
    EXPECT_FALSE(up->visible());
    down->dispatchEventWith(std::string(pf::Event::TRIGGERED));
    advanceSeconds(Pager::SLIDE_TIME + 0.1);
    ASSERT_EQ(pageIds(), (std::vector<std::string>{"g", "h"}));
    // The base form has no way out of its own: whoever waits on its take-down goes on at once.
    int calls = 0;
    panel->hideWithTween([&calls] { ++calls; });
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(panel->destroyed());

    // A heart picks its friend alone and the life goes at once; the friend is then held for it.
    UserIdSelector::instance().selectOnly("a");
    // The second page holds "g" and "h", so child 1 is "h".
    auto row = std::dynamic_pointer_cast<TopListItem>(panel->pager()->currentPage()->children()[1]);
    row->dispatchEventWith(std::string(pf::Event::TRIGGERED));
    EXPECT_TRUE(FriendsLock::instance().isLocked("h", Connection::FRIEND_REQUEST_SEND_LIFE));
    EXPECT_FALSE(FriendsLock::instance().isLocked("a", Connection::FRIEND_REQUEST_SEND_LIFE));
    EXPECT_TRUE(UserIdSelector::instance().getSelected().empty());
    EXPECT_FALSE(row->enabled());

    // Several picked friends go to the network in one request.
    auto network = pf::make<hd::test::FakeSocialNetwork>("77", 1e9);
    ZelSocApi::setApi(network);
    // The two calls add up in spite of the method's name: the single request below carries both
    // "b" and "c".
    UserIdSelector::instance().selectOnly("b");
    UserIdSelector::instance().selectOnly("c");
    panel->sendToSelected();
    ASSERT_EQ(network->requests.size(), 1U);
    EXPECT_EQ(network->requests[0].uids, (std::vector<std::string>{"b", "c"}));
    EXPECT_TRUE(UserIdSelector::instance().getSelected().empty());
    // TearDown takes the network away only for tests with a peer, so this test does it here.
    ZelSocApi::setApi(nullptr);

    // This way out does run a tween: the panel fades first and is destroyed at the end. The local
    // reference keeps the object readable after that, with its pager and parent gone.
    panel->smartHide();
    advanceSeconds(TopFriendsPanel::FADE_TIME + 0.1);
    EXPECT_TRUE(panel->destroyed());
    EXPECT_FALSE(panel->pager());
    EXPECT_EQ(panel->parent(), nullptr);
}

TEST_F(TopListTest, SlideOutTakesTheListDownOnceAndCallsBack)
{
    friends({{"a", 10}, {"b", 20}});
    auto panel = shown();
    // Holds a row beyond the panel's life, so that the lock below finds a row object that still
    // exists but no longer belongs to a list.
    auto row = panel->rows()[0];
    int calls = 0;
    panel->hideWithTween([&] { ++calls; });
    // A second request during the slide must not start another take-down or add a second callback;
    // the count stays at 1.
    panel->hideWithTween([&] { ++calls; });
    EXPECT_FALSE(panel->destroyed());
    advanceSeconds(TopFriendsPanel::TWEEN_DURATION + 0.1);
    EXPECT_TRUE(panel->destroyed());
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(panel->rows().empty());
    // A friend update after the take-down reaches no released row.
    FriendsLock::instance().addToLock("a", Connection::FRIEND_REQUEST_SEND_LIFE);
    // Hiding and destroying a list that is already down must do nothing.
    panel->hide();
    panel->destroy();
}

// Takes one heart through both answers of the network: a failure gives it back, a success locks
// the friend and leaves it grey.
TEST_F(TopListTest, HeartSendsALifeAndIsFreedWhenTheNetworkFails)
{
    auto network = useServer();

    friends({{"a", 10}});
    auto panel = shown();
    const auto& row = panel->rows()[0];
    row->dispatchEventWith(std::string(pf::Event::TRIGGERED));
    EXPECT_FALSE(row->enabled()) << "greyed as soon as pressed";
    EXPECT_TRUE(LevelLoadingPanel::shownWithoutCook);
    // The request does not reach the fake network within the press itself; frames and server polls
    // have to run first.
    ASSERT_TRUE(runUntil([&] { return network->requests.size() == 1; }));
    // The fake network answers nothing by itself, so the test decides the outcome here. Until then
    // the heart stays grey and the loading panel is marked as shown.
    network->requests[0].onFail();
    EXPECT_TRUE(row->enabled()) << "a failed request frees the heart";
    EXPECT_FALSE(LevelLoadingPanel::shownWithoutCook);

    row->dispatchEventWith(std::string(pf::Event::TRIGGERED));
    // The first request stays in the record, so the second press is seen as a count of 2 and read
    // at index 1.
    ASSERT_TRUE(runUntil([&] { return network->requests.size() == 2; }));
    // Success names the friends that were reached, and the lock is made only now, not at the
    // press.
    network->requests[1].onOk({"a"});
    EXPECT_TRUE(FriendsLock::instance().isLocked("a", Connection::FRIEND_REQUEST_SEND_LIFE));
    EXPECT_FALSE(row->enabled());
    panel->hide();
}

// Follows one result through the whole dialog: 135 beats the stored 120 and friend "a" with 90, so
// the player leads the list, and the same 135 decides the stars and the text of the post.
TEST_F(TopListTest, AWonLevelIsPostedWithItsStarsOnceAndTheListTakesTheNewScore)
{
    auto network = useServer();
    friends({{"a", 90}}, 120);
    User::player().setLevel(12);
    // The levels file's level 4 aims at 100, 130 and 160: 135 is two stars by the map's rule.
    Res::setLevels(R"({"4": {"id": 4, "type": "move", "moveLimit": 20, "scoreTargets": [100, 130, 160]}})");
    // The tables are dropped after the new levels are set, so that getLevelById() below works from
    // them. The end of the test does the same to put the usual levels back.
    Game::resetTables();
    auto game = std::make_shared<Game>(Game::Params{Game::getLevelById(LEVEL), {}});
    game->level = LEVEL;
    game->setScore(135);
    pf::Ref<LevelCompletedResultsDialog> results = LevelCompletedResultsDialog::getInstance();
    results->showAtEnd(0, game);
    ASSERT_TRUE(runUntil([&] { return results->topList().shown(); }));
    const auto& rows = results->topList().panel()->rows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_TRUE(rows[0]->friendData().me);
    EXPECT_EQ(rows[0]->friendData().currentLevelScore, 135);

    auto share = results->getChild<Button>("btnShare");
    ASSERT_TRUE(share->visible());
    // Two clicks in a row must give one post. The 20 frames after the first post leave time for a
    // second one to turn up before the count is checked.
    share->click();
    share->click();
    ASSERT_TRUE(runUntil([&] { return !network->posts.empty(); }));
    advance(20);
    ASSERT_EQ(network->posts.size(), 1u);
    // 135 passes the aims 100 and 130 but not 160, so the picture for two stars is expected.
    EXPECT_EQ(network->posts[0].image, WallPostImageType::LEVEL_COMPLETE_2.id);
    EXPECT_EQ(network->posts[0].message, LangManager::getText("posting_i_have_harvest_2", "4", "135%"));
    // The comparison above would also pass if the text had no place for the percentage, since both
    // sides come from the same text; this line makes sure the number is really in it.
    EXPECT_NE(network->posts[0].message.find("135%"), std::string::npos);
    ASSERT_TRUE(runUntil([] { return !LevelCompletedResultsDialog::isOnScreen; }));
    // The network answers only after the dialog has left the screen, so a late success must find
    // nothing to upset.
    network->posts[0].onSuccess();

    LevelCompletedResultsDialog::resetForTests();
    Res::setLevels(std::nullopt);
    Game::resetTables();
}

// Needs no holder, network or server: a slot is made and read without being put on the stage. The
// invitation hook is static like the friend lists and is cleared with them.
class FriendSlotTest : public OverlayTest {
protected:
    void SetUp() override
    {
        OverlayTest::SetUp();
        start();
    }
    void TearDown() override
    {
        FriendsAllList::clear();
        FriendsAppList::clear();
        RoadBlockFriendItem::showOpenLocationRequest = {};
        OverlayTest::TearDown();
    }
};

// Having friends at all decides first: without any, the slot is dimmed and shows neither picture
// nor plus, even though it was given a profile.
TEST_F(FriendSlotTest, DimmedWithoutFriendsToInviteElsePictureOrPlus)
{
    auto slot = pf::make<RoadBlockFriendItem>();
    slot->setData(nullptr, profile("x"));
    EXPECT_DOUBLE_EQ(slot->alpha(), RoadBlockFriendItem::DIMMED_ALPHA);
    EXPECT_FALSE(slot->getChild("plus_btn")->visible());
    EXPECT_EQ(slot->hint, "desc_text_invite_no_friend_hint");
    // The number of children without a picture is kept as a base, as the layout may have parts of
    // its own in the holder.
    const int emptyHolder = slot->getChild<pf::DisplayObjectContainer>("avatar_holder")->numChildren();

    // The friend "n1" is not the slot's "x"; one friend of any id is enough to bring the slot to
    // life.
    FriendsAllList::setAllFriends({profile("n1")});
    auto withFriend = pf::make<RoadBlockFriendItem>();
    withFriend->setData(nullptr, profile("x"));
    EXPECT_DOUBLE_EQ(withFriend->alpha(), 1);
    EXPECT_FALSE(withFriend->getChild("plus_btn")->visible());
    EXPECT_EQ(withFriend->hint, "Fx");
    EXPECT_GT(withFriend->getChild<pf::DisplayObjectContainer>("avatar_holder")->numChildren(), emptyHolder);

    auto empty = pf::make<RoadBlockFriendItem>();
    // Without a profile, but with a friend to invite, the plus is shown.
    empty->setData(nullptr, nullptr);
    EXPECT_TRUE(empty->getChild("plus_btn")->visible());
}

} // namespace

namespace {

/// The base list with its friends' refresh reachable.
class RefreshedList : public TopFriendsPanel {
public:
    using TopFriendsPanel::onUpdateFriends;
};

} // namespace

// The first half taps through the stage, the second calls the friends' refresh directly with the
// lock's event switched off.
TEST_F(TopListTest, AHeartTappedSendsItsLifeOrSaysItWasSentAndAFriendsRefreshRechecksEveryRow)
{
    friends({{"a", 10}, {"b", 5}});
    auto panel = shown();
    // The list must have come to rest, since the taps aim at where the hearts stand on the stage.
    advanceSeconds(TopFriendsPanel::TWEEN_DURATION + 0.5);
    ASSERT_EQ(panel->rows().size(), 2U);
    const auto& a = panel->rows()[0];
    // Sends a real tap to the middle of the heart in stage coordinates, so hit testing takes part,
    // which dispatching TRIGGERED by hand would skip. The row may be grey: such a heart still has
    // to take the tap.
    auto tapHeart = [this](const TopListItem& row) {
        const pf::Point at = row.heart()->getBounds(&driver().stage()).center();
        driver().tapAt(at.x, at.y);
        advance(2);
    };
    tapHeart(*a);
    EXPECT_FALSE(a->enabled()) << "greyed as soon as pressed";
    // The second tap meets a heart already grey and must bring the notice instead of another life.
    tapHeart(*a);
    EXPECT_TRUE(NotificationToaster::getInstance().isShown);
    EXPECT_EQ(NotificationToaster::getInstance().getChild<pf::TextField>("txt")->text(),
              LangManager::get("life_already_sent"));
    panel->hide();

    // Without the lock's own news, the refresh dims the friend locked meanwhile and unpicks every row.
    RecordLinks::friendLocksChanged = {};
    auto list = pf::make<RefreshedList>();
    holder->addChild(list);
    list->init(nullptr);
    ASSERT_TRUE(list->pager() && list->pager()->currentPage()->numChildren() > 1);
    auto first = std::dynamic_pointer_cast<TopListItem>(list->pager()->currentPage()->getChildAt(0));
    auto second = std::dynamic_pointer_cast<TopListItem>(list->pager()->currentPage()->getChildAt(1));
    ASSERT_TRUE(first && second);
    // Picked beforehand, so that the refresh has a pick to remove; this row is not locked and must
    // stay enabled.
    second->setSelected(true);
    ASSERT_TRUE(second->selected());
    // The id is read from the row, so the test does not depend on which friend stands first.
    FriendsLock::instance().addToLock(first->friendData().network_id, Connection::FRIEND_REQUEST_SEND_LIFE);
    // Still enabled because the hook is cleared: the change seen after the next call is the
    // refresh's own work.
    ASSERT_TRUE(first->enabled());
    list->onUpdateFriends();
    EXPECT_FALSE(first->enabled());
    EXPECT_TRUE(second->enabled());
    EXPECT_FALSE(second->selected());
    list->hide();
    // Both lists finish sliding out, so that their tweens let them go before the stage is torn down.
    advanceSeconds(TopFriendsPanel::TWEEN_DURATION + 0.5);
}
