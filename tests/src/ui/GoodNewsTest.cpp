// The good news after a won level, played from the start of the game: the banner, the booster or amulet that the next
// level opens, the location completed, and the brags about friends beaten with their wall posts.
#include "AppLinks.h"
#include "Display.h"
#include "Main.h"
#include "data/Booster.h"
#include "data/Game.h"
#include "data/ShopListItems.h"
#include "data/User.h"
#include "data/UserBoosters.h"
#include "games/bubble/BubbleField.h"
#include "games/bubble/BubbleMain.h"
#include "games/bubble/EndGameDialogManager.h"
#include "games/bubble/balls/BaseBall.h"
#include "games/bubble/cells/BubbleCell.h"
#include "net/mobile/MobileNetworkingManager.h"
#include "net/mobile/NetworkChecker.h"
#include "net/mobile/gameServices/IGameService.h"
#include "net/socialapi/FriendsAllList.h"
#include "net/socialapi/FriendsAppList.h"
#include "net/socialapi/Networks/WallPostImageType.h"
#include "net/socialapi/SocApiUser.h"
#include "net/socialapi/ZelSocApi.h"
#include "platform/device/DeviceServices.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "platform/http/HttpClient.h"
#include "tests/src/games/bubble/OneSwapLevel.h"
#include "tests/support/FakeSocialNetwork.h"
#include "tests/support/FakeTracker.h"
#include "tests/support/GameServerPeer.h"
#include "tests/support/ScenarioDriver.h"
#include "tests/support/TweenWatch.h"
#include "ui/Map.h"
#include "ui/ToolkitHooks.h"
#include "ui/buttons/Button.h"
#include "ui/buttons/DialogHeader.h"
#include "ui/dialogs/Dialog.h"
#include "ui/dialogs/level/BeatFriendOnLevelDialog.h"
#include "ui/dialogs/level/BeatFriendOnMapDialog.h"
#include "ui/dialogs/level/BeatFriendOnTournament.h"
#include "ui/dialogs/level/BoosterUnlockedDialog.h"
#include "ui/dialogs/level/EpisodeCompletedDialog.h"
#include "ui/dialogs/level/LevelCompletedPopup.h"
#include "ui/dialogs/level/LevelCompletedResultsDialog.h"
#include "ui/dialogs/lists/FriendData.h"
#include "ui/dialogs/lists/TopFriendsPanel.h"
#include "ui/panels/LevelLoadingPanel.h"
#include "utils/LangManager.h"
#include "utils/Log.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

namespace hd {
namespace {

using Json = Game::Json;

/// Swapping (2, 1) up with (2, 0) lines up three peppers in the top row and meets the goal.
Json levelOf(int id)
{
    // The board is the same for every id, so win() can use the same two taps for level 2, for
    // level 15 or for the last level of the game.
    return test::oneSwapLevel("move", id, {{"1", 3}});
}

/// A network adapter that records the wall posts and status changes, and reports each post as done when told to.
class PostingNetwork : public test::FakeSocialNetwork {
public:
    // Of the arguments of a wall post just the text and the picture number are kept; the tests
    // compare the number with the id of a WallPostImageType.
    struct Post {
        std::string message;
        int image;
    };
    void sendNoticeOnWall(const std::string&, const std::string& message, int image, int,
                          const std::function<void()>& onOK, const std::string&) override
    {
        // The post is recorded before it is confirmed. onOK runs inside this call, so whatever a
        // dialog does on success has happened by the time sendNoticeOnWall returns.
        posts.push_back({message, image});
        if (succeed && onOK) {
            onOK();
        }
    }
    // The callback is not called, so a caller sees its status recorded but gets no answer to it.
    void setUserStatus(const std::string& status, const std::function<void(bool)>&) override
    {
        statuses.push_back(status);
    }
    std::vector<Post> posts;
    std::vector<std::string> statuses;
    bool succeed = true;
};

/// A game-services provider that records the achievements unlocked.
class RecordingGameService : public IGameService {
public:
    // The provider counts as supported and signed in from the start, and the setters below ignore
    // their argument, so these answers stay the same through a test.
    bool isSupported() const override { return true; }
    bool authenticated() const override { return true; }
    void setAuthenticated(bool) override {}
    // The interface returns references, so the three text getters share one empty member that
    // lives as long as the provider.
    const std::string& uid() const override { return _text; }
    void setUid(std::string) override {}
    const std::string& leaderboard() const override { return _text; }
    void setLeaderboard(std::string) override {}
    const std::string& name() const override { return _text; }
    void setName(std::string) override {}
    bool startredConnecting() const override { return false; }
    void setStartredConnecting(bool) override {}
    bool signInDeclined() const override { return false; }
    void setSignInDeclined(bool) override {}
    // Answers within the call, so no frame has to pass before the caller goes on.
    void init(std::function<void()> callback) override
    {
        if (callback) {
            callback();
        }
    }
    void showLeaderboard(const std::string&) override {}
    void deactivate() override {}
    void submitScore(int, const std::string&) override {}
    // Repeats are kept on purpose of counting: the location test expects a second entry after a
    // turn of the screen rebuilds the dialog.
    void unlockAchievement(int number) override { achievements.push_back(number); }

    std::vector<int> achievements;

private:
    std::string _text;
};

// One request to lay the network button over a button of a dialog. In these tests open is false
// when an amulet dialog asks for it on showing, and true when the player has tapped share without
// a network.
struct Cover {
    std::string dialog;
    std::string target;
    bool open;
};

// Runs the whole game for each test. The hooks set in SetUp write into reports and covers, and the
// helpers below play a level, wait for dialogs and press their buttons. A test either wins a level
// and follows the queue of dialogs, or sets the state by hand and shows one dialog directly.
class GoodNews : public testing::Test {
protected:
    void SetUp() override
    {
        // The services and the chosen network are global, so they are put back first. This has to
        // come before setTracker, because forget() resets the device services and would drop the
        // new tracker. The tracker in turn is in place before Main::start, so events of the start
        // reach it too.
        forget();
        tracker = std::make_shared<test::FakeTracker>();
        pf::DeviceServices::setTracker(tracker);
        driver = std::make_unique<test::ScenarioDriver>();
        Main::start(driver->runtime());
        // A failed assertion in SetUp keeps the test body from running, so the tests can rely on
        // Main::instance() being there.
        ASSERT_TRUE(driver->advanceUntil([] { return Main::instance() && Main::instance()->titleBuilt(); }, 400));
        // Past the first level's map tutorial, which holds dialogs back.
        User::player().setLevel(2);
        // The layers are made anew after the level was changed, and some time passes before the
        // hooks are set.
        Display::initLayers();
        driver->advance(32);
        // Records the report in place of sending it. The second number and the callback are
        // dropped, so nothing that waits for the callback will run. pastTheResults() waits for an
        // entry here.
        EndGameDialogManager::sendEndGame = [this](int level, int, int code, std::function<void()>) {
            reports.push_back({level, code});
        };
        // Two items are enough for all the cases. A win of level 2 opens level 3, which is the
        // need of the pick, and level 16 is followed by 17, the need of the amulet. A win of level
        // 15 leads to 16, which matches neither, so the location dialog comes without a booster.
        ShopListItems::getInstance().initList(Json::array(
            {Json{{"id", "2"}, {"name", "pick"}, {"type", "booster"}, {"price", "59"}, {"need", "3"}},
             Json{{"id", "101"}, {"name", "amuletOfLife"}, {"type", "amulet"}, {"price", "90"}, {"need", "17"}}}));
        // The test of the gift expects exactly four picks, so the count has to start from nothing.
        UserBoosters::clear();
        service = pf::make<RecordingGameService>();
        MobileNetworkingManager::gameService = service;
        // A recorder stands in for the real network button, so the dialogs' own buttons stay
        // uncovered and a test can read who asked for a cover. The lambdas set here hold the
        // fixture's address and are valid as long as the fixture lives.
        ToolkitHooks::coverWithSocNetworkButton = [this](Dialog& dialog, std::string_view target, bool open) {
            covers.push_back({dialog.name(), std::string(target), open});
        };
        // The map is up and its curtain gone, so that dialogs come in at once.
        ASSERT_TRUE(driver->advanceUntil(
            [] { return Display::getInstance().screen() == Display::MAP_SCREEN && !LevelLoadingPanel::onScreen; },
            400));
    }

    void TearDown() override
    {
        // The driver goes first, while the server and the global services are still there for
        // anything its end may touch. The boosters are cleared last so that the gifts of one test
        // do not show up in the next.
        driver.reset();
        server.reset();
        forget();
        UserBoosters::clear();
    }

    // Puts the global state back to no game services, no device services and no network. SetUp and
    // TearDown both call it, so a test starts clean even after one that stopped early.
    static void forget()
    {
        MobileNetworkingManager::gameService = nullptr;
        pf::DeviceServices::reset();
        AppLinks::forgetGame();
        ZelSocApi::network = std::string(ZelSocApi::NO);
    }

    /// Plays on a network whose posts are recorded, with the connectivity probe answering.
    PostingNetwork& onANetwork(bool online)
    {
        // Without this call ZelSocApi::network is NO, and the share buttons offer the networks
        // instead of posting. Call it before a dialog is shown, since the amulet dialog decides on
        // showing whether its button gets covered.
        ZelSocApi::network = std::string(ZelSocApi::VKMOBILE);
        auto network = pf::make<PostingNetwork>();
        ZelSocApi::setApi(network);
        // The server has to exist before its probe address can be handed to the checker. It also
        // has to outlive the test body, so the fixture holds it.
        server = std::make_unique<test::GameServerPeer>();
        NetworkChecker::url = server->probeUrl();
        if (!online) {
            // A probe answered with 0 counts as offline. The answer can be changed during a test:
            // the level brag later sets it to 1 and shares again.
            server->setProbe(test::PeerReply::text("0"));
        }
        auto me = std::make_shared<SocApiUser>();
        // The name appears as the winner's name in the brags, and the sex picks the texts whose
        // keys end in _woman. A test that compares a post depends on both.
        me->first_name = "Маша";
        me->sex = SocApiUser::FEMALE;
        User::player().socData = me;
        // The local Ref ends here, so the reference stays valid through the one that ZelSocApi
        // holds. After another setApi it must not be used any more; the tournament test, which
        // sets its own network, ignores it.
        return *network;
    }

    // Like the driver's advanceUntil, but it also lets HTTP answers arrive. Use it wherever a step
    // waits for the connectivity probe. The condition is tested before each frame and once more
    // after the last, so a condition that already holds costs no frame.
    bool runUntil(const std::function<bool()>& done, int frames = 400)
    {
        for (int frame = 0; frame < frames; ++frame) {
            if (done()) {
                return true;
            }
            driver->advance();
            // The requests go to a real server object, so their replies arrive by polling and not
            // by the passing of frames. With nothing pending the poll is skipped.
            if (pf::HttpClient::instance().pending() > 0) {
                pf::HttpClient::instance().poll(5);
            }
        }
        return done();
    }

    /// Opens the level as its start dialog does, with the player at the level, and wins it with one swap.
    void win(int level, int timesPlayed)
    {
        // The player stands at the level to be won, which makes the win one at the top. A test
        // that wants a replay raises the player's level after this method returns.
        User& player = User::player();
        player.setLevel(level);
        // One entry more than the level number, so that the level itself is a valid index: for
        // level 2 the entries are 0, 1 and 2.
        player.level_played.assign(static_cast<std::size_t>(level + 1), 0);
        Display::switchScreen(Display::GAME_SCREEN, Display::Params{60, levelOf(level), {}});
        // Taps made before the field accepts moves would be lost. The assertion leaves just this
        // method, so after a failure the caller goes on and fails at its next wait.
        ASSERT_TRUE(driver->advanceUntil(
            [] {
                BubbleMain* session = Display::getInstance().game().get();
                return session && session->openToMoves();
            },
            200));
        // Written after the session has opened, so that it replaces whatever starting the level
        // put there. The news after the level depends on this count: 1 is a win at the first try.
        player.level_played[static_cast<std::size_t>(level)] = timesPlayed;
        BubbleField& field = *BubbleMain::getInstance()->field();
        // Gives the middle of a ball on the stage: half a cell right and down from the ball's own
        // origin, turned into global coordinates. The taps therefore follow the field wherever the
        // layout puts it.
        auto centre = [&field](int x, int y) {
            return BaseBall::of(field.cellAt(x, y).ball())
                ->localToGlobal({IBubbleCell::CELL_SIZE / 2.0, IBubbleCell::CELL_SIZE / 2.0});
        };
        // Both points are taken before the first tap, while both balls still rest in their cells.
        const pf::Point a = centre(2, 1);
        const pf::Point b = centre(2, 0);
        driver->tapAt(a.x, a.y);
        driver->tapAt(b.x, b.y);
    }

    /// Waits until the dialog heads the queue and its drop-in has ended.
    bool standsShown(std::string_view name, int frames = 600)
    {
        // Being at the head of the queue is not enough: a dialog may still wait there or be
        // dropping in. The three conditions together mean that its buttons can be pressed.
        const bool stands = runUntil(
            [name] {
                pf::Ref<Dialog> shown = Dialog::current();
                return shown && shown->name() == name && shown->onScreen() && !shown->showing();
            },
            frames);
        // On a timeout the failure message gathers the queued names, the log lines about dialogs,
        // the curtain and the screen, since a bare false would not tell which dialog was in the
        // way.
        if (!stands) {
            std::string names;
            for (const std::string& queued : queuedNames()) {
                names += queued + " ";
            }
            const std::string& log = Log::getInstance().getLog();
            std::string tail;
            std::size_t at = 0;
            while ((at = log.find('\n', at)) != std::string::npos) {
                const std::size_t start = log.rfind('\n', at - 1);
                // Cuts out the line that ends at this newline, newline included. For the log
                // "a\nb\n" the second newline is at 3 and the one before at 1, so two characters
                // are taken from 2. For the first line start is npos, and the unsigned difference
                // wraps to at + 1, which is again the right length.
                const std::string line = log.substr(start == std::string::npos ? 0 : start + 1, at - start);
                if (line.find("Show") != std::string::npos || line.find("Hide") != std::string::npos ||
                    line.find("not top") != std::string::npos || line.find("while hiding") != std::string::npos) {
                    tail += line;
                }
                // Steps over the newline just handled; otherwise find would return the same place
                // for ever.
                ++at;
            }
            // This records a failure without leaving the method. Callers wrap the result in
            // ASSERT_TRUE to stop there.
            ADD_FAILURE() << tail << name << " not shown; queued: " << names << "curtain "
                          << LevelLoadingPanel::onScreen << " screen " << Display::getInstance().screen();
        }
        return stands;
    }

    /// Closes the results once the level was reported, and waits for the next dialog.
    bool pastTheResults()
    {
        // The report is awaited as well as the dialog, so the end of the level has been handled
        // before the dialog is closed. It looks for a first entry, so a test that wins twice has
        // to clear reports in between.
        if (!standsShown("LevelCompletedResultsDialog") || !runUntil([this] { return !reports.empty(); })) {
            return false;
        }
        // Its own buttons, not the back key, which would drop the dialogs queued behind it: continue below level 10;
        // from level 10 on, where share without a network only offers the networks and stays, the close button.
        const std::string button = driver->isShown("LevelCompletedResultsDialog/btnContinue")
                                       ? "LevelCompletedResultsDialog/btnContinue"
                                       : "LevelCompletedResultsDialog/close_button";
        click(button);
        // An empty queue counts as success too. The tests without any news need that, and the
        // others name the dialog they expect afterwards.
        return runUntil([] {
            pf::Ref<Dialog> shown = Dialog::current();
            return !shown || shown->name() != "LevelCompletedResultsDialog";
        });
    }

    // The names in the order of the queue, so a comparison with a list also proves that nothing
    // else is waiting.
    static std::vector<std::string> queuedNames()
    {
        std::vector<std::string> names;
        for (const auto& dialog : Dialog::queue()) {
            names.push_back(dialog->name());
        }
        return names;
    }

    /// Shows the amulet of level 16 and taps its share button twice.
    void shareAmulet()
    {
        // The caller has to choose a network first: the check on covers below holds with a network
        // alone, since without one the dialog of level 16 asks for a cover.
        User::player().setLevel(16);
        BoosterUnlockedDialog::getInstance()->showBooster(ShopListItems::getInstance().getBoosterById("101"));
        ASSERT_TRUE(standsShown("BoosterUnlockedDialog"));
        EXPECT_TRUE(covers.empty()) << "a network needs no connect button";
        click("BoosterUnlockedDialog/ok_button");
        // The second press comes before any frame has passed, so the probe of the first is not yet
        // answered. The online test then counts one post.
        click("BoosterUnlockedDialog/ok_button");
        ASSERT_TRUE(runUntil([] { return !BoosterUnlockedDialog::getInstance()->onScreen(); }));
    }

    /// Presses the button as a tap on it would; the launch screen's last picture lingers over the map in these runs.
    void click(std::string_view path) const
    {
        // A missing path and a child that is no button both end in a null pointer here, and the
        // message names the path. The press goes straight to the button, so a picture lying over
        // it does not matter.
        auto button = std::dynamic_pointer_cast<Button>(driver->get(path));
        ASSERT_TRUE(button) << path;
        button->click();
    }

    std::string textOf(std::string_view path) const
    {
        // A missing field gives a marker text, so the comparison in the test fails readably and no
        // null pointer is followed.
        auto field = std::dynamic_pointer_cast<pf::TextField>(driver->get(path));
        return field ? field->text() : "<none>";
    }

    std::string headerOf(std::string_view dialog) const
    {
        // Expects the header to be the child named header, directly under the dialog.
        auto header = std::dynamic_pointer_cast<DialogHeader>(driver->get(std::string(dialog) + "/header"));
        return header ? header->label() : "<none>";
    }

    struct Report {
        int level;
        int code;
    };
    std::unique_ptr<test::ScenarioDriver> driver;
    std::unique_ptr<test::GameServerPeer> server;
    std::shared_ptr<test::FakeTracker> tracker;
    pf::Ref<RecordingGameService> service;
    // Filled by the sendEndGame hook of SetUp.
    std::vector<Report> reports;
    std::vector<Cover> covers;
};

/// The results dialog with the pieces that no path of the game starts reachable.
class ResultsPieces : public LevelCompletedResultsDialog {
public:
    using LevelCompletedResultsDialog::buildQuestConditions;
    using LevelCompletedResultsDialog::emitStarParticles;
    using LevelCompletedResultsDialog::nextButton;
    using LevelCompletedResultsDialog::onContinueTriggeredHandler;
    using LevelCompletedResultsDialog::tweenStars;
};

TEST_F(GoodNews, TheResultsSparePiecesBobTheStarsLayASparkleLayerListTheGoalsAndContinueHides)
{
    // Built directly and, for the first checks, not shown, so the only movement in it is the one
    // the test starts.
    auto results = pf::make<ResultsPieces>();
    // The stars bob up and back for ever, the first at once, the others later.
    const pf::Ref<pf::DisplayObject> first = results->getChild("star1");
    const pf::Ref<pf::DisplayObject> third = results->getChild("star3");
    const double firstRest = first->y();
    const double thirdRest = third->y();
    results->tweenStars();
    // The short advance ends inside the wait of the third star, while the first is already above
    // its rest; a smaller y is higher up. The longer one passes the wait.
    driver->advance(4);
    EXPECT_LT(first->y(), firstRest);
    EXPECT_DOUBLE_EQ(third->y(), thirdRest) << "its bob waits 0.4 s";
    driver->advance(30);
    // The bob goes both ways, so the test asks for a changed place and not for a direction.
    EXPECT_NE(third->y(), thirdRest);
    // A star's sparkle layer stands at the star and stays empty.
    const int parts = results->numChildren();
    pf::Ref<pf::Sprite> layer = results->emitStarParticles(*first);
    EXPECT_EQ(results->numChildren(), parts + 1);
    EXPECT_DOUBLE_EQ(layer->x(), first->x());
    EXPECT_EQ(layer->numChildren(), 0);
    // The level's goals go into their holder in target form.
    auto holder = results->getChild<pf::DisplayObjectContainer>("conditions_holder");
    const int goals = holder->numChildren();
    results->buildQuestConditions(levelOf(2));
    // The holder may already have children, so the count before the call is the measure.
    EXPECT_GT(holder->numChildren(), goals);
    EXPECT_FALSE(results->nextButton()) << "the phone's layout has no next button";
    // Continue hides the dialog.
    results->show();
    ASSERT_TRUE(standsShown("LevelCompletedResultsDialog"));
    results->onContinueTriggeredHandler();
    EXPECT_TRUE(results->hiding());
    // Lets the hide run on before the test drops the dialog.
    driver->advance(30);
}

TEST_F(GoodNews, TheBannerGivesTheLifeBackAtOnceAndHidesBeforeTheResults)
{
    // Two lives and the one given back make three, and the life is there as soon as the banner
    // stands, before it has gone.
    User::player().setLife(2);
    win(2, 1);
    const bool up = driver->advanceUntil([] { return LevelCompletedPopup::isShowing(); }, 400);
    // The state of the banner and of the queue is written out first, because the assertion after
    // it ends the test.
    if (!up) {
        auto b = LevelCompletedPopup::getInstance();
        ADD_FAILURE() << "onScreen " << b->onScreen() << " showing " << b->showing() << " hiding " << b->hiding()
                      << " held " << ToolkitHooks::holdsDialogsBack() << " queue " << Dialog::queue().size()
                      << " front " << (Dialog::queue().empty() ? "" : Dialog::queue().front()->name()) << " same "
                      << (Dialog::queue().empty() ? false : Dialog::queue().front() == b);
    }
    ASSERT_TRUE(up);
    EXPECT_EQ(User::player().life(), 3);
    const std::string words = LangManager::get("message_level_completed");
    // One language entry holds both words with a bar between them: from "a|b" the first field gets
    // "a" and the second "b".
    EXPECT_EQ(textOf("LevelCompletedPopup/tfWord1"), words.substr(0, words.find('|')));
    EXPECT_EQ(textOf("LevelCompletedPopup/tfWord2"), words.substr(words.find('|') + 1));
    // The back key waits for the banner.
    driver->pressBack();
    EXPECT_TRUE(LevelCompletedPopup::isShowing());
    ASSERT_TRUE(driver->advanceUntil([] { return !LevelCompletedPopup::isShowing(); }, 90));
    EXPECT_TRUE(standsShown("LevelCompletedResultsDialog"));
}

TEST_F(GoodNews, TheBannersLifeAfterAReplyTookTheLivesBelowZeroIsTheFirst)
{
    User::player().setLife(-3);
    win(2, 1);
    ASSERT_TRUE(driver->advanceUntil([] { return LevelCompletedPopup::isShowing(); }, 400));
    // From -3 a plain addition would give -2. The expected 1 shows that lives below zero count as
    // none before the life is added.
    EXPECT_EQ(User::player().life(), 1);
}

TEST_F(GoodNews, WinningLevel2AtTheTopAnnouncesThePickAndGivesFourWithoutANetwork)
{
    // Level 2 is the player's top level here and the pick has need 3, so the next level opens it.
    win(2, 1);
    ASSERT_TRUE(pastTheResults());
    ASSERT_TRUE(standsShown("BoosterUnlockedDialog"));
    EXPECT_EQ(headerOf("BoosterUnlockedDialog"), LangManager::get("booster_open"));
    EXPECT_EQ(textOf("BoosterUnlockedDialog/booster_name_text"), LangManager::get("booster_name_2"));
    EXPECT_EQ(textOf("BoosterUnlockedDialog/booster_description_text"), LangManager::get("booster_description_2"));
    auto ok = std::dynamic_pointer_cast<Button>(driver->get("BoosterUnlockedDialog/ok_button"));
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->label(), LangManager::get("button_continue_2"));
    // The gift is awaited and not read at once, since it need not be there in the frame the dialog
    // stands.
    ASSERT_TRUE(runUntil([] { return UserBoosters::getCountById("2") == 4; }));
    // Below level 11 nothing is shared and no connect button is laid.
    EXPECT_TRUE(covers.empty());
    // Two presses in a row must close the dialog once and must not give the boosters again, which
    // the last check counts.
    ok->click();
    ok->click();
    ASSERT_TRUE(runUntil([] { return !BoosterUnlockedDialog::getInstance()->onScreen(); }, 60));
    EXPECT_EQ(UserBoosters::getCountById("2"), 4);
}

TEST_F(GoodNews, AReplayOrALevelWithoutNewsQueuesNoNews)
{
    struct Case {
        int level;
        int playerLevel;
        int timesPlayed;
    };
    // A replay of level 2 below the top; level 15 won after an earlier try.
    const Case cases[] = {{2, 5, 1}, {15, 15, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        // The entry of the first round would otherwise let pastTheResults() pass before the second
        // level was reported.
        reports.clear();
        win(c.level, c.timesPlayed);
        // It has to follow win(), which sets the player's level to the level played.
        User::player().setLevel(c.playerLevel);
        ASSERT_TRUE(pastTheResults());
        // News could still be queued a little after the results have gone, so some time passes
        // before the queue is looked at.
        driver->advance(30);
        // The part after the check is evaluated on failure alone, when the queue has a front to
        // name.
        EXPECT_TRUE(queuedNames().empty()) << queuedNames().front();
        // The next round begins with a clear map: no dialog left and the curtain gone.
        ASSERT_TRUE(runUntil([] { return Dialog::queue().empty() && !LevelLoadingPanel::onScreen; }));
    }
}

TEST_F(GoodNews, WinningLevel15AtTheFirstTryCompletesTheFirstLocation)
{
    // Level 15 closes location 1, and the count of 1 makes it a win at the first try. The replay
    // test shows the same level with a count of 2 staying silent.
    win(15, 1);
    ASSERT_TRUE(pastTheResults());
    ASSERT_TRUE(standsShown("EpisodeCompletedDialog"));
    EXPECT_EQ(headerOf("EpisodeCompletedDialog"), LangManager::get("congrats"));
    EXPECT_EQ(textOf("EpisodeCompletedDialog/completed_text/complex_filters_text_50"),
              LangManager::getText("message_episode_completed", 1));
    EXPECT_EQ(textOf("EpisodeCompletedDialog/congratulation_text"),
              LangManager::getText("congratulation_text_no_yellow", LangManager::get("location_name_1")));
    // The location's number is also the number of the achievement, and it is asked for once.
    EXPECT_EQ(service->achievements, std::vector<int>{1});
    EXPECT_NE(std::find(tracker->calls().begin(), tracker->calls().end(), "event:TutorFinish"), tracker->calls().end());

    // Without a network, sharing offers the networks over the share button, and the dialog stays.
    server = std::make_unique<test::GameServerPeer>();
    NetworkChecker::url = server->probeUrl();
    driver->tap("EpisodeCompletedDialog/play_button");
    ASSERT_TRUE(runUntil([this] { return !covers.empty(); }));
    EXPECT_EQ(covers.front().target, "play_button");
    EXPECT_TRUE(covers.front().open);
    EXPECT_TRUE(EpisodeCompletedDialog::getInstance()->onScreen());

    // A turn rebuilds it from the other layout, filled again and the achievement asked again.
    driver->resize(1280, 720);
    ASSERT_TRUE(runUntil([this] { return service->achievements.size() == 2; }));
    driver->advance(5);
    EXPECT_EQ(textOf("EpisodeCompletedDialog/completed_text/complex_filters_text_50"),
              LangManager::getText("message_episode_completed", 1));
}

TEST_F(GoodNews, WinningTheLastLevelOfTheGameSaysSeeYouSoon)
{
    const int last = static_cast<int>(Main::MAX_LVL_AVAILABLE);
    // With a last level of 15 the test would repeat the one for the first location, so it insists
    // on a later one.
    ASSERT_GT(last, 15);
    win(last, 1);
    ASSERT_TRUE(pastTheResults());
    ASSERT_TRUE(standsShown("EpisodeCompletedDialog"));
    EXPECT_EQ(headerOf("EpisodeCompletedDialog"), LangManager::get("see_you_soon"));
    EXPECT_EQ(textOf("EpisodeCompletedDialog/congratulation_text"), LangManager::get("congratulation_text_last_level"));
    // The location dialog is alone in the queue: no booster is announced behind it.
    EXPECT_EQ(queuedNames(), std::vector<std::string>{"EpisodeCompletedDialog"});
    click("EpisodeCompletedDialog/close_button");
    EXPECT_TRUE(runUntil([] { return Dialog::queue().empty(); }, 60));
}

TEST_F(GoodNews, SharingTheLocationOnANetworkSetsTheStatusPostsItsPictureAndCloses)
{
    PostingNetwork& network = onANetwork(true);
    // The dialog takes its location from a static field, so the state after a won level 15 is set
    // by hand and no level is played.
    User::player().setLevel(16);
    EpisodeCompletedDialog::_location = 1;
    EpisodeCompletedDialog::getInstance()->show();
    ASSERT_TRUE(standsShown("EpisodeCompletedDialog"));
    click("EpisodeCompletedDialog/play_button");
    click("EpisodeCompletedDialog/play_button");
    // The post waits for the probe's answer, so it is polled for. The second press falls into that
    // wait and must not add a post or a status.
    ASSERT_TRUE(runUntil([&network] { return !network.posts.empty(); }));
    // The result is not looked at here; the last line of the test checks the queue again.
    runUntil([] { return Dialog::queue().empty(); }, 60);
    ASSERT_EQ(network.posts.size(), 1u);
    EXPECT_EQ(network.statuses.size(), 1u);
    EXPECT_EQ(network.posts[0].image, WallPostImageType::COMPLETE_LOCATION_1.id);
    EXPECT_EQ(network.posts[0].message,
              LangManager::getText("posting_i_complete_lockation_woman", LangManager::get("location_name_1")));
    EXPECT_TRUE(Dialog::queue().empty());
}

/// The location dialog's plain form, on the phone's wide layout: its share posts without asking the network first.
class PlainEpisodeDialog : public EpisodeCompletedDialog {
protected:
    std::string_view parseUIClass() const override { return EpisodeCompletedDialogMobile::LAYOUT; }
};

TEST_F(GoodNews, ThePlainLocationDialogPostsAtOnceAndTheBossBannerSaysTheBossIsBeaten)
{
    // Offline on purpose: the post must come through although the probe would say no.
    PostingNetwork& network = onANetwork(false);
    User::player().setLevel(16);
    EpisodeCompletedDialog::_location = 1;
    auto plain = pf::make<PlainEpisodeDialog>();
    plain->show();
    ASSERT_TRUE(runUntil([&plain] { return plain->onScreen() && !plain->showing(); }));
    plain->getChild<Button>("play_button")->click();
    // No frame has passed since the press, so no answer from a server could have come in between.
    ASSERT_EQ(network.posts.size(), 1u) << "no connectivity check first, even offline";
    EXPECT_EQ(network.posts[0].image, WallPostImageType::COMPLETE_LOCATION_1.id);
    EXPECT_TRUE(plain->hiding());
    // The banner that follows goes through the same queue, so the dialog has to leave it first.
    runUntil([] { return Dialog::queue().empty(); }, 60);

    LevelCompletedPopup::getInstance()->showBoss();
    ASSERT_TRUE(driver->advanceUntil([] { return LevelCompletedPopup::isShowing(); }, 100));
    EXPECT_EQ(textOf("LevelCompletedPopup/tfWord1"), LangManager::get("yelk"));
    EXPECT_EQ(textOf("LevelCompletedPopup/tfWord2"), LangManager::get("defeated"));
    EXPECT_TRUE(driver->advanceUntil([] { return !LevelCompletedPopup::isShowing(); }, 200));
}

/// The map brag's plain form, on the phone's layout: its own words and a continue button.
class PlainMapBrag : public BeatFriendOnMapDialog {
protected:
    std::string_view parseUIClass() const override { return BeatFriendOnMapDialogMobile::LAYOUT; }
};

TEST_F(GoodNews, ThePlainMapBragSaysThePlayerIsAheadAndOffersToContinue)
{
    User::player().setLevel(12);
    auto brag = pf::make<PlainMapBrag>();
    brag->show();
    EXPECT_EQ(brag->getChild<DialogHeader>("header")->label(), LangManager::get("game_level") + " 12");
    EXPECT_EQ(brag->getChild<pf::TextField>("title_text")->text(), LangManager::get("you_ahead"));
    EXPECT_EQ(brag->getChild<Button>("btnShare")->label(), LangManager::get("button_continue_2"));
    // The texts are in place right after show(), so the test does not wait for the dialog to stand
    // before it takes it down.
    brag->forceHide();
    driver->advance(10);
}

TEST_F(GoodNews, ThePicturesAndTextsOfThePosts)
{
    // Pairs an item's name from the shop list with the picture of its post.
    const std::pair<std::string_view, const WallPostImageType*> unlocks[] = {
        {"pick", &WallPostImageType::OPEN_BOOSTER_PICK},
        {"amuletFrozenHeart", &WallPostImageType::OPEN_AMULET_OF_FROZEN_HEART},
        {"bossdam1", &WallPostImageType::OPEN_BOOSTER_CAT},
    };
    for (const auto& [name, picture] : unlocks) {
        EXPECT_EQ(BoosterUnlockedDialog::wallPostFor(name).id, picture->id) << name;
    }
    EXPECT_EQ(EpisodeCompletedDialog::postPicture(3).id, WallPostImageType::COMPLETE_LOCATION_3.id);
    // Location 40 has no picture of its own and falls back to that of the first.
    EXPECT_EQ(EpisodeCompletedDialog::postPicture(40).id, WallPostImageType::COMPLETE_LOCATION_1.id);
    User::player().setLevel(static_cast<int>(Main::MAX_LVL_AVAILABLE));
    // At the last level the player's level decides: the text speaks of all locations, although
    // location 6 was passed.
    EXPECT_EQ(EpisodeCompletedDialog::postText(6), LangManager::get("all_loc_complete_post"));
}

TEST_F(GoodNews, TheAmuletOfLevel16SharesAndOnNoItsButtonIsCovered)
{
    User::player().setLevel(16);
    // The avatar has walked to the level.
    Map::getInstance()->updateMap(true);
    ASSERT_TRUE(runUntil([] { return !Map::playerAvaIsMoving; }, 200));
    BoosterUnlockedDialog::getInstance()->showBooster(ShopListItems::getInstance().getBoosterById("101"));
    ASSERT_TRUE(standsShown("BoosterUnlockedDialog"));
    EXPECT_EQ(headerOf("BoosterUnlockedDialog"), LangManager::get("amulet_open"));
    auto ok = std::dynamic_pointer_cast<Button>(driver->get("BoosterUnlockedDialog/ok_button"));
    EXPECT_EQ(ok->label(), LangManager::get("button_say"));
    // No network is chosen in this test, and level 16 is high enough for sharing, so the dialog
    // asks for a cover as soon as it shows.
    ASSERT_EQ(covers.size(), 1u);
    EXPECT_EQ(covers[0].target, "ok_button");
    EXPECT_FALSE(covers[0].open);
    // Closed on the map with no level info open, it has the info of the player's level asked for.
    ASSERT_FALSE(Map::IS_LEVEL_INFO_SHOWN);
    click("BoosterUnlockedDialog/close_button");
    ASSERT_TRUE(runUntil([] { return !BoosterUnlockedDialog::getInstance()->onScreen(); }, 60));
    EXPECT_TRUE(runUntil([] { return Map::IS_LEVEL_INFO_SHOWN; }, 30));
}

TEST_F(GoodNews, SharingAnAmuletOfflineHidesWithoutAPost)
{
    PostingNetwork& network = onANetwork(false);
    shareAmulet();
    // The dialog still hides, as shareAmulet() has checked. The level brag behaves differently and
    // stays when a share fails offline.
    EXPECT_TRUE(network.posts.empty());
}

TEST_F(GoodNews, SharingAnAmuletOnlinePostsItsPictureOnceAndHides)
{
    PostingNetwork& network = onANetwork(true);
    shareAmulet();
    ASSERT_EQ(network.posts.size(), 1u);
    EXPECT_EQ(network.posts[0].image, WallPostImageType::OPEN_AMULET_OF_LIFE.id);
    // The text is put together from two entries: who opened something, in the form for a woman,
    // and the part for an amulet.
    EXPECT_EQ(network.posts[0].message,
              LangManager::get("posting_i_open_woman") + " " + LangManager::get("posting_amulet_explore"));
}

TEST_F(GoodNews, TheLevelBragNeedsLevel11AndAFriendWithTen)
{
    struct Case {
        int level;
        int friendScore;
        bool shown;
    };
    // Both limits are tried from both sides: level 10 is too low even with a friend at 50, and at
    // level 11 a friend's 9 is too little while 10 is enough.
    const Case cases[] = {{10, 50, false}, {11, 50, true}, {11, 9, false}, {11, 10, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + " " + std::to_string(c.friendScore));
        FriendData best;
        best.network_id = "21";
        best.firstName = "Алёна";
        best.currentLevelScore = c.friendScore;
        BubbleMain::friendMaxScoreOnCurrentLevel = best;
        // A game made straight from the level's description is enough, since the brag reads its
        // level and score. No field is played.
        auto game = std::make_shared<Game>(Game::Params{std::make_shared<Json>(levelOf(c.level)), {}});
        game->level = c.level;
        game->setScore(120);
        BeatFriendOnLevelDialog::showBeat(game);
        // Comparing the game as well makes sure that the brag belongs to this case and is not one
        // left from the case before.
        EXPECT_EQ(BeatFriendOnLevelDialog::exists() && BeatFriendOnLevelDialog::instance()->LevelData == game, c.shown);
        if (BeatFriendOnLevelDialog::exists()) {
            BeatFriendOnLevelDialog::instance()->forceHide();
        }
    }
}

// Adds a ready scene to the fixture: level 12, a friend beaten at 118, a weak second friend and a
// new score of 131.
class LevelBrag : public GoodNews {
protected:
    std::shared_ptr<Game> brag(int storedScore)
    {
        // This id matches the third row of the scores below, so storedScore becomes the player's
        // own earlier result.
        User::player().user_id = "7";
        FriendsAllList::setAllFriends({});
        FriendsAppList::setAppFriends({"21", "22"});
        FriendsAppList::setTopScoresForLevel(12, Json::array({{{"user_id", "21"}, {"score", 118}},
                                                              {{"user_id", "22"}, {"score", 5}},
                                                              {{"user_id", "7"}, {"score", storedScore}}}));
        FriendData best;
        best.network_id = "21";
        best.firstName = "Алёна";
        best.secondName = "Петрова";
        best.currentLevelScore = 118;
        FriendData second;
        second.network_id = "22";
        // Five is below the ten that a friend needs, so this one's frame must stay hidden.
        second.currentLevelScore = 5;
        BubbleMain::friendMaxScoreOnCurrentLevel = best;
        BubbleMain::friendBeforeTheTopCurrentLevel = second;
        auto game = std::make_shared<Game>(Game::Params{std::make_shared<Json>(levelOf(12)), {}});
        game->level = 12;
        // The dialog shows the better of this and the stored score, with three zeros added: a
        // stored 150 gives 150000, a stored 0 gives 131000.
        game->setScore(131);
        BeatFriendOnLevelDialog::showBeat(game);
        return game;
    }
};

TEST_F(LevelBrag, ItShowsTheBetterScoreHidesAWeakSecondFriendAndKeepsTheNewScoreOverATurn)
{
    onANetwork(true);
    brag(150);
    ASSERT_TRUE(standsShown("BeatFriendOnLevelDialog"));
    EXPECT_EQ(textOf("BeatFriendOnLevelDialog/winner_score"), "150000");
    EXPECT_EQ(textOf("BeatFriendOnLevelDialog/looser_score"), "118000");
    EXPECT_EQ(textOf("BeatFriendOnLevelDialog/looser_name"), "Алёна");
    EXPECT_FALSE(driver->get("BeatFriendOnLevelDialog/looser_frame_2")->visible());
    pf::Ref<BeatFriendOnLevelDialog> dialog = BeatFriendOnLevelDialog::instance();
    // The list of top friends is not there as soon as the dialog stands, so the turn waits until
    // there is a list to replace.
    ASSERT_TRUE(runUntil([&dialog] { return static_cast<bool>(dialog->topPlayers); }, 60));
    driver->resize(1280, 720);
    ASSERT_TRUE(runUntil(
        [&dialog] {
            // After the turn the pointer may be empty or still name the old panel. The panel of
            // the phone's upright layout is told by its type, so the loop waits for a live one of
            // another kind.
            return dialog->topPlayers && !dialog->topPlayers->destroyed() &&
                   !dynamic_cast<TopFriendsPanelMobilePort*>(dialog->topPlayers.get());
        },
        60));
    // The list gets the score of the game just played, 131, and not the stored 150 that the dialog
    // shows as the winner's.
    EXPECT_EQ(dialog->topPlayers->newScore(), 131);
    EXPECT_TRUE(dialog->topPlayers->needMeAfterLevelComplete());
}

TEST_F(LevelBrag, AShareOfflineStaysAndOnlinePostsOnceWhileTheListLeaves)
{
    PostingNetwork& network = onANetwork(false);
    brag(0);
    ASSERT_TRUE(standsShown("BeatFriendOnLevelDialog"));
    EXPECT_EQ(textOf("BeatFriendOnLevelDialog/winner_score"), "131000");
    auto share = std::dynamic_pointer_cast<Button>(driver->get("BeatFriendOnLevelDialog/share_button"));
    ASSERT_TRUE(share);
    share->click();
    // The condition is never met, so this lets forty frames pass with HTTP polling. The probe's
    // answer has then had time to arrive, and the missing post means a refusal.
    runUntil([] { return false; }, 40);
    EXPECT_TRUE(network.posts.empty());
    EXPECT_TRUE(BeatFriendOnLevelDialog::instance()->onScreen());

    // The same button is used again, which shows that a failed share does not use it up.
    server->setProbe(test::PeerReply::text("1"));
    share->click();
    ASSERT_TRUE(runUntil([&network] { return !network.posts.empty(); }));
    // The top list slides out first; taps meanwhile change nothing.
    share->click();
    // Closing has begun with the post, so neither another press nor the back key may post again or
    // cut it short.
    driver->pressBack();
    ASSERT_TRUE(runUntil([] { return Dialog::queue().empty(); }, 120));
    ASSERT_EQ(network.posts.size(), 1u);
    EXPECT_EQ(network.posts[0].image, WallPostImageType::STEEPER_FRIEND.id);
    EXPECT_EQ(network.posts[0].message, LangManager::getText("posting_i_beat_woman", "Алёна Петрова"));
    EXPECT_FALSE(BeatFriendOnLevelDialog::exists());
}

TEST_F(GoodNews, TheMapBragNamesBothAndPostsTheFriendPassed)
{
    PostingNetwork& network = onANetwork(true);
    User::player().setLevel(14);
    auto passed = std::make_shared<SocApiUser>();
    passed->first_name = "Михаил";
    passed->last_name = "Смирнов";
    BeatFriendOnMapDialog::showBeat(passed);
    ASSERT_TRUE(standsShown("BeatFriendOnMapDialog"));
    EXPECT_EQ(headerOf("BeatFriendOnMapDialog"), LangManager::get("game_level") + " 14");
    EXPECT_EQ(textOf("BeatFriendOnMapDialog/title_text"), LangManager::get("you_ahead_of_friend"));
    EXPECT_EQ(textOf("BeatFriendOnMapDialog/winner_name"), "Маша");
    EXPECT_EQ(textOf("BeatFriendOnMapDialog/looser_name"), "Михаил");
    click("BeatFriendOnMapDialog/btnShare");
    ASSERT_TRUE(runUntil([&network] { return !network.posts.empty(); }));
    ASSERT_TRUE(runUntil([] { return Dialog::queue().empty(); }, 60));
    ASSERT_EQ(network.posts.size(), 1u);
    EXPECT_EQ(network.posts[0].image, WallPostImageType::FRIEND_PASSED.id);
    // The text names the level below the player's: at 14 the friend was passed on 13. The dialog
    // shows the friend's first name, the post the full one.
    EXPECT_EQ(network.posts[0].message, LangManager::get("posting_i_beat_on_map_woman") + " Михаил Смирнов " +
                                            LangManager::get("posting_i_beat_on_map_lvl") + " 13 " +
                                            LangManager::get("posting_i_beat_on_map_end"));
}

/// Answers every profile request with the leader of a tournament level.
class LeaderNetwork : public PostingNetwork {
public:
    // Keeps the ids asked for and answers within the call, so a test can look at the result right
    // after load(). The profile takes over the first id, as if it had been looked up.
    void getProfiles(const std::vector<std::string>& ids, const UsersCallback& callback) override
    {
        asked = ids;
        auto leader = std::make_shared<SocApiUser>();
        leader->network_id = ids.empty() ? "" : ids.front();
        leader->first_name = "Олег";
        leader->last_name = "Кузнецов";
        leader->vip = true;
        callback({leader});
    }
    std::vector<std::string> asked;
};

TEST_F(GoodNews, TheTournamentBragLoadsTheLeaderShowsBothScoresAndPostsTheBeatenFriend)
{
    // Called for the player's data and the probe. Its network is replaced at once by the one that
    // also answers profile requests.
    onANetwork(true);
    auto network = pf::make<LeaderNetwork>();
    ZelSocApi::setApi(network);
    BeatFriendOnTournament::checkShow(10003, 150);
    EXPECT_FALSE(BeatFriendOnTournament::leaderTournament);
    BeatFriendOnTournament::_looser_id = "";
    // With no id of a beaten friend there is nobody to look up, and no request may go out.
    BeatFriendOnTournament::load();
    EXPECT_TRUE(network->asked.empty());

    // The fields that describe a won tournament are set by hand, and load() starts from them.
    BeatFriendOnTournament::_looser_id = "777";
    BeatFriendOnTournament::_leveId = 10003;
    BeatFriendOnTournament::_winner_score = 142;
    BeatFriendOnTournament::_looser_score = 118;
    BeatFriendOnTournament::load();
    EXPECT_EQ(network->asked, std::vector<std::string>{"777"});
    ASSERT_TRUE(standsShown("BeatFriendOnTournament"));
    // Level 10003 is shown to the player as number 3.
    EXPECT_EQ(headerOf("BeatFriendOnTournament"), LangManager::get("tournament_header_text") + " 3");
    EXPECT_EQ(textOf("BeatFriendOnTournament/winner_name"), "Маша");
    EXPECT_EQ(textOf("BeatFriendOnTournament/winner_score"), "142000");
    EXPECT_EQ(textOf("BeatFriendOnTournament/looser_name"), "Олег");
    EXPECT_EQ(textOf("BeatFriendOnTournament/looser_score"), "118000");
    EXPECT_TRUE(driver->get("BeatFriendOnTournament/looser_vip_sticker")->visible());

    click("BeatFriendOnTournament/share_button");
    ASSERT_TRUE(runUntil([&network] { return !network->posts.empty(); }));
    ASSERT_TRUE(runUntil([] { return Dialog::queue().empty(); }, 60));
    ASSERT_EQ(network->posts.size(), 1u);
    EXPECT_EQ(network->posts[0].image, WallPostImageType::STEEPER_FRIEND.id);
    EXPECT_EQ(network->posts[0].message, LangManager::getText("posting_i_beat_woman", "Олег Кузнецов"));
    // These are static and outlast the fixture, and forget() does not name them, so the test
    // empties them itself.
    BeatFriendOnTournament::leaderTournament = nullptr;
    BeatFriendOnTournament::_looser_id.clear();
}

TEST_F(GoodNews, ClosedNewsAndTheNetworkButtonOverItLeaveNoTweenOffTheStage)
{
    // The real network button, which covers the share buttons while no network is chosen.
    AppLinks::install();
    driver->advance(30);
    // A first look before any dialog, so that a tween found later can be put down to the dialogs
    // and not to the start.
    EXPECT_EQ(test::offStageTweens(), std::vector<std::string>{}) << "the network buttons kept for later stand still";
    User::player().setLevel(16);
    EpisodeCompletedDialog::_location = 1;
    EpisodeCompletedDialog::getInstance()->show();
    ASSERT_TRUE(standsShown("EpisodeCompletedDialog"));
    click("EpisodeCompletedDialog/close_button");
    ASSERT_TRUE(runUntil([] { return Dialog::queue().empty(); }, 120));
    // Some time passes after the queue has emptied, so that tweens which merely run out are not
    // counted.
    driver->advance(30);
    EXPECT_EQ(test::offStageTweens(), std::vector<std::string>{});

    BoosterUnlockedDialog::getInstance()->showBooster(ShopListItems::getInstance().getBoosterById("2"));
    ASSERT_TRUE(standsShown("BoosterUnlockedDialog"));
    // Hidden from the code this time and not by a button, so the other way of closing is tried as
    // well.
    BoosterUnlockedDialog::getInstance()->hide();
    ASSERT_TRUE(runUntil([] { return !BoosterUnlockedDialog::getInstance()->onScreen(); }, 120));
    driver->advance(30);
    EXPECT_EQ(test::offStageTweens(), std::vector<std::string>{});
}

} // namespace
} // namespace hd
