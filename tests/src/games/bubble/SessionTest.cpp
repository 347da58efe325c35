// The level session played from the start of the game: a level opened from the map screen, played to its end by
// taps on the board, and the end-of-level chain that follows.
#include "AppLinks.h"
#include "Display.h"
#include "Main.h"
#include "data/Game.h"
#include "data/SeedPacksList.h"
#include "data/ShopListItems.h"
#include "data/User.h"
#include "data/UserBoosters.h"
#include "games/bubble/BubbleAnimator.h"
#include "games/bubble/BubbleCombination.h"
#include "games/bubble/BubbleEvent.h"
#include "games/bubble/BubbleField.h"
#include "games/bubble/BubbleMain.h"
#include "games/bubble/BubbleSuggest.h"
#include "games/bubble/EndGameDialogManager.h"
#include "games/bubble/IBoardSession.h"
#include "games/bubble/LevelGoals.h"
#include "games/bubble/balls/BaseBall.h"
#include "games/bubble/balls/cherryBomb/CherryBombBall.h"
#include "games/bubble/boosters/ManualBooster.h"
#include "games/bubble/cells/BubbleCell.h"
#include "games/bubble/mechanics/MechanicsLinks.h"
#include "games/bubble/mechanics/megaHarvest/MegaHarvest.h"
#include "managers/PackManager.h"
#include "modules/Root3d.h"
#include "net/Connection.h"
#include "net/mobile/NetworkChecker.h"
#include "net/socialapi/FriendsAllList.h"
#include "net/socialapi/FriendsAppList.h"
#include "net/socialapi/Networks/WallPostImageType.h"
#include "net/socialapi/SocApiUser.h"
#include "net/socialapi/ZelSocApi.h"
#include "platform/core/EventDispatcher.h"
#include "platform/core/Random.h"
#include "platform/desktop/Runtime.h"
#include "platform/device/DeviceServices.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"
#include "platform/http/HttpClient.h"
#include "tests/src/games/bubble/OneSwapLevel.h"
#include "tests/support/FakeSocialNetwork.h"
#include "tests/support/LocalScope.h"
#include "tests/support/LoopbackPeer.h"
#include "tests/support/ScenarioDriver.h"
#include "ui/Container.h"
#include "ui/UIParser.h"
#include "ui/buttons/Button.h"
#include "ui/buttons/DialogHeader.h"
#include "ui/dialogs/CustomPopup.h"
#include "ui/dialogs/Dialog.h"
#include "ui/dialogs/PackLevelFailedLastChanceDialog.h"
#include "ui/dialogs/SeedsSaleDialog.h"
#include "ui/dialogs/level/BossLevelCompletedResultsDialog.h"
#include "ui/dialogs/level/BossLevelFailedLastChanceDialog.h"
#include "ui/dialogs/level/BossLooseDialog.h"
#include "ui/dialogs/level/LevelCompletedResultsDialog.h"
#include "ui/dialogs/level/LevelFailedLastChanceDialog.h"
#include "ui/dialogs/level/QuitLevelDialog.h"
#include "ui/dialogs/level/RetryLevelDialog.h"
#include "ui/dialogs/level/StartLevelOnTime.h"
#include "ui/dialogs/lists/TopFriendsPanel.h"
#include "ui/dialogs/lists/TopListItem.h"
#include "ui/event/GuiEvent.h"
#include "ui/panels/BossPanel.h"
#include "ui/panels/CookCollectsVegetables.h"
#include "ui/panels/CounterPanel.h"
#include "ui/panels/FloatingWordsLayer.h"
#include "ui/panels/GamePanel.h"
#include "ui/panels/GamePanelLinks.h"
#include "ui/panels/LevelLoadingPanel.h"
#include "ui/panels/SettingsPanelMobile.h"
#include "ui/popup/PurchaseProofPopUp.h"
#include "ui/popup/seeds/BuySeedsPopup.h"
#include "ui/social/SocNetworkButtonMobile.h"
#include "ui/tutorial/HelperLinks.h"
#include "ui/tutorial/HelperQX.h"
#include "utils/Dim.h"
#include "utils/LangManager.h"
#include "utils/Log.h"
#include "utils/SoundManager.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace hd {
namespace {

using Json = Game::Json;

// The defaults give a level of one move without a clock, so a timed level has to pass its seconds
// explicitly.
Json levelOf(std::string_view type, int id, const Json& goals, int moves = 1, int seconds = 0)
{
    return test::oneSwapLevel(type, id, goals, moves, seconds);
}

// One call of the end-of-level hook. The tests keep these in the order they came, so they can
// check both the code and how often a level was reported.
struct Report {
    int level;
    int score;
    int code;
};

/// A catalogue of one booster: "plus5", five moves for 29 gold.
void stockPlusFive()
{
    // The id "1" is also the one that tests put into UserBoosters when the player should own the
    // moves already. The last chance then shows its use button in place of the buy button.
    ShopListItems::getInstance().initList(
        Json::array({Json{{"id", "1"}, {"name", "plus5"}, {"type", "purchase"}, {"count", "5"}, {"price", "29"}}}));
}

/// The boss level's last chance stands on screen and takes touches.
bool lastChanceReady()
{
    return BossLevelFailedLastChanceDialog::exists() && BossLevelFailedLastChanceDialog::getInstance()->onScreen() &&
           BossLevelFailedLastChanceDialog::getInstance()->touchable();
}

// Runs the whole game under a ScenarioDriver, which advances frames and sends taps and keys. A
// test opens a level with open(), plays on the board, waits with one of the bounded waits below
// and compares the captured reports. The waits return false when their frames run out, so their
// results have to be checked.
class LevelSession : public testing::Test {
protected:
    // The pieces that fall after a move are drawn from the rules' random source. A different seed
    // can therefore change scores, chains of falls and the number of frames that the waits need.
    static constexpr std::uint64_t RULES_SEED = 12;

    void SetUp() override
    {
        // Clears what earlier code in the same program may have left in the static services,
        // before the game is started and reads them.
        forget();
        // Each test draws the same chances whatever ran before it in this program.
        pf::Random::rules().setSeed(RULES_SEED);
        test::ScenarioDriver::Options options;
        driver = std::make_unique<test::ScenarioDriver>(options);
        Main::start(driver->runtime());
        // When this fails, GoogleTest skips the test body but still runs TearDown, so the driver
        // is destroyed in that case too.
        ASSERT_TRUE(driver->advanceUntil([] { return Main::instance() && Main::instance()->titleBuilt(); }, 400));
        Display::initLayers();
        driver->advance(32);
        // Replaces the game's report with one that only records it. The done callback is dropped,
        // so whatever the game does after the server's answer does not happen; a test that needs
        // that step installs its own hook.
        EndGameDialogManager::sendEndGame = [this](int level, int score, int code, std::function<void()>) {
            reports.push_back({level, score, code});
        };
    }

    void TearDown() override
    {
        // The running game is destroyed first, before the services and links it uses are reset.
        // The booster stock is static, and an amulet left in it would lengthen the limits of the
        // next test's level.
        driver.reset();
        forget();
        UserBoosters::clear();
    }

    // Called before and after each test, so that neither the device services nor the app's links
    // carry over from one game to the next.
    static void forget()
    {
        pf::DeviceServices::reset();
        AppLinks::forgetGame();
    }

    /// Opens the level as its start dialog does and waits until the board takes moves.
    BubbleMain& open(const Json& level)
    {
        // The previous session can still be the display's game while the screens change. It is
        // remembered here so that the wait below accepts only a different session, not the old one
        // that is already open to moves.
        const BubbleMain* before = BubbleMain::getInstance();
        Display::switchScreen(Display::GAME_SCREEN, Display::Params{60, level, {}});
        const bool opened = driver->advanceUntil(
            [before] {
                BubbleMain* session = Display::getInstance().game().get();
                return session && session != before && session->openToMoves();
            },
            200);
        // GoogleTest's fatal checks can't be used in a function that returns a value, so a level
        // that did not open is recorded here without stopping the test.
        EXPECT_TRUE(opened);
        return *Display::getInstance().game();
    }

    // Converts the middle of the piece to stage coordinates, so the result also holds after the
    // board has been moved or scaled by a turn of the screen. The cell has to hold a piece, and
    // the point is where that piece stands now, not where it will come to rest.
    pf::Point centreOf(int x, int y) const
    {
        BubbleField& field = *BubbleMain::getInstance()->field();
        pf::Ref<BaseBall> piece = BaseBall::of(field.cellAt(x, y).ball());
        return piece->localToGlobal({IBubbleCell::CELL_SIZE / 2.0, IBubbleCell::CELL_SIZE / 2.0});
    }

    /// Taps the piece and then its neighbour, as a player swaps them.
    void swap(int ax, int ay, int bx, int by)
    {
        // Both centres are read before the first tap, because that tap may already change what
        // stands on the board. A swap that makes no line can be requested in the same way; the
        // pieces then swing back.
        const pf::Point a = centreOf(ax, ay);
        const pf::Point b = centreOf(bx, by);
        driver->tapAt(a.x, a.y);
        driver->tapAt(b.x, b.y);
    }

    // The one prepared swap of the levels that levelOf builds: the piece at column 2, row 1 goes
    // up to row 0 and completes a line of three peppers. That meets a goal of {"1", 3} and falls
    // short of {"1", 10}.
    void linePeppersUp() { swap(2, 1, 2, 0); }

    // The end code is -1 while a level runs and 0 for a win, so the test is for zero or more.
    // After a continue the old code stays in place, so this returns true at once on a level that
    // was brought back.
    bool ended(BubbleMain& session, int frames = 300)
    {
        return driver->advanceUntil([&session] { return session.typeEndGame() >= 0; }, frames);
    }

    /// Wins an opened boss level with a line of peppers and waits for its results on screen; null when either never
    /// came.
    pf::Ref<BossLevelCompletedResultsDialog> winBossLevel(BubbleMain& session)
    {
        // The level must have a goal that the single line meets; otherwise the session ends as a
        // loss, the results never come and the caller gets null after the second wait.
        linePeppersUp();
        if (!ended(session, 400)) {
            return nullptr;
        }
        const bool shown = driver->advanceUntil(
            [] {
                return BossLevelCompletedResultsDialog::exists() &&
                       BossLevelCompletedResultsDialog::getInstance()->onScreen();
            },
            400);
        return shown ? BossLevelCompletedResultsDialog::getInstance() : nullptr;
    }

    /// Taps the close button of a boss dialog that waits on screen for the player.
    static void closeWaitingBossDialog()
    {
        // Written to be called on each step of a wait: it does nothing while the front dialog is
        // still off screen, is already leaving or does not take touches yet. Searching backwards
        // from position 0 matches only at the start of the name, so this is a test for the prefix
        // "Boss".
        const auto& waiting = Dialog::queue();
        if (waiting.empty() || !waiting.front()->onScreen() || waiting.front()->hiding() ||
            !waiting.front()->touchable() || waiting.front()->name().rfind("Boss", 0) != 0) {
            return;
        }
        // The typed lookup gives null when the dialog has no such button, and the dialog is then
        // left as it stands.
        if (auto close = waiting.front()->child<Button>("close_button")) {
            close->click();
        }
    }

    /// A level to open and what to check on it, for the tables of cases that each play one level.
    struct PlayedCase {
        // Shown in the trace of a failure, to tell which of the table's levels was being played.
        std::string_view what;
        Json level;
        std::function<void(BubbleMain&)> check;
    };

    /// Opens each case's level, runs its check, gives the level up when the check left it running and waits for the
    /// map.
    void playEach(std::span<const PlayedCase> cases)
    {
        for (const PlayedCase& c : cases) {
            SCOPED_TRACE(std::string(c.what));
            BubbleMain& session = open(c.level);
            // A fatal check inside the case leaves only the case's own function. The level is
            // still given up and the map awaited below, so the next case doesn't open on top of a
            // half-played one.
            c.check(session);
            // A case may have ended the level itself, for instance through one of the links it
            // tests. Only a session without an end code is surrendered.
            if (session.typeEndGame() < 0) {
                session.surrender();
            }
            ASSERT_TRUE(backOnTheMap());
        }
    }

    /// Waits for the map with no dialog left; the player closes each dialog after a level as it stands shown: a boss
    /// dialog with its close button, the others with the back key (the results once the level was reported, so that
    /// the checks that follow see the report).
    bool backOnTheMap(int frames = 600)
    {
        // The condition does work as well as testing: each time it runs it may close a boss dialog
        // or press the back key. Calling it therefore counts as the player declining whatever is
        // offered after the level.
        return driver->advanceUntil(
            [this] {
                closeWaitingBossDialog();
                // The back key is sent only to a dialog that has finished dropping in and is not
                // leaving. For the results dialog the wait also holds off until a report was
                // captured, so a test must not clear the reports between the end of a won level
                // and this wait.
                if (pf::Ref<Dialog> shown = Dialog::current();
                    shown && shown->onScreen() && !shown->showing() && !shown->hiding() && closedByThePlayer(*shown) &&
                    (shown->name() != "LevelCompletedResultsDialog" || !reports.empty())) {
                    driver->pressBack();
                }
                // Reaching the map screen isn't enough: the loading curtain must be gone and both
                // dialog lists empty. A dialog that was created but not shown stays in the second
                // list and makes this wait time out, which is why some tests wait for the screen
                // alone or remove such a dialog first.
                return Display::getInstance().screen() == Display::MAP_SCREEN && !LevelLoadingPanel::onScreen &&
                       Dialog::queue().empty() && Dialog::createdDialogs().empty();
            },
            frames);
    }

    /// Waits until the dialog heads the queue and its drop-in has ended.
    bool standsShown(std::string_view name, int frames = 120)
    {
        // Stricter than queued(): the dialog must be the current one, be on screen and have ended
        // its drop-in. Tests use it before they press the back key or tap a button of that dialog.
        return driver->advanceUntil(
            [name] {
                pf::Ref<Dialog> shown = Dialog::current();
                return shown && shown->name() == name && shown->onScreen() && !shown->showing();
            },
            frames);
    }

    // Names the dialogs that the wait for the map may dismiss with the back key. Another dialog is
    // not closed by it, unless it is a boss dialog, so an unexpected one shows up as a failed
    // wait.
    static bool closedByThePlayer(const Dialog& dialog)
    {
        return dialog.name() == "LevelCompletedResultsDialog" || dialog.name() == "LevelFailedLastChanceDialog" ||
               dialog.name() == "RetryLevelDialog";
    }

    /// Taps Start on the timed level's start dialog once it has dropped in; the clock then runs.
    bool startTheClock(BubbleMain& session)
    {
        // Returns false if the start dialog never came, so callers wrap the call in a fatal check.
        // The level must be a timed one that still stands before its start.
        if (!driver->advanceUntil(
                [] { return queued("StartLevelOnTime") && StartLevelOnTime::getInstance()->onScreen(); }, 120)) {
            return false;
        }
        // The drop-in ends before the button takes touches.
        driver->advance(25);
        driver->tap("StartLevelOnTime/btnStart");
        return driver->advanceUntil([&session] { return session.countdownRunning(); }, 60);
    }

    // Looks through the whole queue, so it is also true for a dialog that waits behind another or
    // has not dropped in yet.
    static bool queued(std::string_view name)
    {
        for (const auto& dialog : Dialog::queue()) {
            if (dialog->name() == name) {
                return true;
            }
        }
        return false;
    }

    // Comparing the whole list with the expected one checks the codes and their number at once: a
    // level reported twice fails even if both codes are right.
    std::vector<int> reportedCodes() const
    {
        std::vector<int> codes;
        for (const Report& report : reports) {
            codes.push_back(report.code);
        }
        return codes;
    }

    std::unique_ptr<test::ScenarioDriver> driver;
    // Filled by the hook set in SetUp. Tests that play several levels clear it before each one, so
    // that the counts refer to a single level.
    std::vector<Report> reports;
};

TEST_F(LevelSession, EachKindOfLevelIsWonAndLostWithItsEndCodeAndReportedOnce)
{
    struct Case {
        std::string_view type;
        Json goals;
        bool win;
        int code;
        int seconds;
    };
    // Each kind of level appears once as a win and once as a loss. A goal of three peppers is met
    // by the one prepared line, while a goal of ten is not, so the level's only move decides the
    // result.
    const Case cases[] = {
        {"move", {{"1", 3}}, true, BubbleMain::END_GAME_WIN, 0},
        {"move", {{"1", 10}}, false, BubbleMain::END_GAME_LOSE_MOVE, 0},
        {"time", {{"1", 3}}, true, BubbleMain::END_GAME_WIN, 30},
        {"time", {{"1", 10}}, false, BubbleMain::END_GAME_LOSE_TIME, 2},
        {"ingrid", {{"8", 1}}, true, BubbleMain::END_GAME_WIN, 0},
        {"ingrid", {{"8", 1}}, false, BubbleMain::END_GAME_INGRID, 0},
        {"boss", {{"1", 3}}, true, BubbleMain::END_GAME_WIN, 0},
        {"boss", {{"1", 10}}, false, BubbleMain::END_GAME_LOSE_MOVE, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + (c.win ? " won" : " lost"));
        reports.clear();
        Json level = levelOf(c.type, 12, c.goals, 1, c.seconds);
        if (c.type == "ingrid") {
            // An ingredient on an exit leaves with the first move; one at the top does not get down in one.
            (c.win ? level["crysMap"][7][7] : level["crysMap"][0][7]) = 8;
        }
        BubbleMain& session = open(level);
        if (c.type == "time") {
            // The clock waits for the start dialog.
            ASSERT_TRUE(queued("StartLevelOnTime"));
            EXPECT_FALSE(session.countdownRunning());
            driver->advance(60);
            EXPECT_FALSE(session.countdownRunning());
            // The back key must leave the start dialog alone. If it dismissed the dialog, the
            // clock would be released without the player having tapped Start; the flag that holds
            // the clock has to stay set.
            driver->pressBack();
            EXPECT_TRUE(StartLevelOnTime::onScreenLvOnTime);
            driver->tap("StartLevelOnTime/btnStart");
            ASSERT_TRUE(driver->advanceUntil([&session] { return session.countdownRunning(); }, 60));
        }
        // A timed loss makes no move at all: its two seconds run out on an untouched board. The
        // other cases, and a timed win, need the prepared line.
        if (c.win || c.type != "time") {
            linePeppersUp();
        }
        ASSERT_TRUE(ended(session, 400));
        EXPECT_EQ(session.typeEndGame(), c.code);
        ASSERT_TRUE(backOnTheMap());
        EXPECT_EQ(reportedCodes(), std::vector<int>{c.code});
        EXPECT_EQ(reports.front().level, 12);
        if (c.win) {
            // The goals fill the score up to 100, so a won level reports at least that much. Bonus
            // points can come on top, so the exact value isn't fixed here.
            EXPECT_GE(reports.front().score, 100);
        }
        // Leaving a level that was reported already only goes back to the map.
        session.surrender();
        driver->advance(60);
        EXPECT_EQ(reports.size(), 1u);
    }
}

TEST_F(LevelSession, AWinOnAMoveLevelShowsTheResultsOnTheMapAndThenReports)
{
    BubbleMain& session = open(levelOf("move", 1, {{"1", 3}}, 5));
    linePeppersUp();
    ASSERT_TRUE(ended(session));
    // Level 1 ends at once, with moves left: no bonus.
    EXPECT_EQ(session.typeEndGame(), BubbleMain::END_GAME_WIN);
    // Five moves less the one just made.
    EXPECT_EQ(session.gdata()->movesLeft(), 4);
    ASSERT_TRUE(driver->advanceUntil([this] { return queued("LevelCompletedResultsDialog"); }, 300));
    EXPECT_EQ(Display::getInstance().screen(), Display::MAP_SCREEN);
    // The results dialog is queued before the report is sent. Code that reads the reports as soon
    // as the end code is set would still find them empty, hence the separate wait that follows.
    EXPECT_TRUE(reports.empty());
    ASSERT_TRUE(driver->advanceUntil([this] { return !reports.empty(); }, 120));
    EXPECT_EQ(reports.front().code, 0);
    EXPECT_EQ(reports.front().score, 100);
    // The record outlives its level.
    EXPECT_EQ(BubbleMain::getInstance(), &session);
    // Once the level has closed, the board is gone while the game data remains. After the return
    // to the map a test may still read the score from the session, but must not reach for its
    // field.
    EXPECT_EQ(session.field(), nullptr);
    EXPECT_EQ(session.gdata()->score(), 100);
}

TEST_F(LevelSession, ASpecialStillStandingWhenTheWinBannerShowsDoesNotHoldBackTheResults)
{
    BubbleMain& session = open(levelOf("move", 1, {{"1", 3}}, 5));
    linePeppersUp();
    ASSERT_TRUE(ended(session));
    ASSERT_EQ(session.typeEndGame(), BubbleMain::END_GAME_WIN);
    // The board has stopped; a special made by the last fall stands on it while the banner shows.
    bool turned = false;
    // Only the first plain piece is turned. This happens after the end code was set, so the
    // closing chain has to go through with a special still standing on the board.
    for (IBubbleCell* cell : session.field()->getFieldCells()) {
        if (cell->ball() && cell->ball()->isOfBaseType()) {
            BaseBall::of(cell->ball())->doTransform(BallModel::SUPERBOMB, false);
            turned = true;
            break;
        }
    }
    ASSERT_TRUE(turned) << "no plain piece stands on the board to become a special";
    ASSERT_TRUE(backOnTheMap());
    ASSERT_TRUE(driver->advanceUntil([this] { return !reports.empty(); }, 300));
    EXPECT_EQ(reportedCodes(), std::vector<int>{BubbleMain::END_GAME_WIN});
}

/// The display objects under the object, itself included.
int objectsUnder(const pf::DisplayObject& object)
{
    // Counts by walking down the tree: a leaf gives 1, and a container with two leaves gives 3.
    // Hidden children count too, since visibility isn't looked at.
    int count = 1;
    if (const auto* container = dynamic_cast<const pf::DisplayObjectContainer*>(&object)) {
        for (const auto& child : container->children()) {
            count += objectsUnder(*child);
        }
    }
    return count;
}

TEST_F(LevelSession, WinsInARowLeaveNothingBehindOnTheStage)
{
    // Four wins give four counts, and the second is the baseline for the last two. One object left
    // behind by each win would make the third count differ from the second by 1.
    std::vector<int> counts;
    for (int win = 0; win < 4; ++win) {
        SCOPED_TRACE("win " + std::to_string(win + 1));
        BubbleMain& session = open(levelOf("move", 1, {{"1", 3}}, 5));
        linePeppersUp();
        ASSERT_TRUE(ended(session));
        ASSERT_EQ(session.typeEndGame(), BubbleMain::END_GAME_WIN);
        ASSERT_TRUE(backOnTheMap());
        // Gives closing animations that still run after the last dialog time to take their objects
        // off the stage before anything is counted.
        driver->advance(60);
        // Every win's closing run has passed through the cook's container; only the empty mist layer stays in it.
        const CookCollectsVegetables& run = CookCollectsVegetables::getInstance();
        ASSERT_EQ(run.container()->numChildren(), 1);
        EXPECT_EQ(run.container()->getChildAt(0), run.mist());
        EXPECT_EQ(run.mist()->numChildren(), 0);
        counts.push_back(objectsUnder(driver->stage()));
    }
    // The first win lights the map's next level, whose shine the map keeps from then on.
    EXPECT_EQ(counts[2], counts[1]);
    EXPECT_EQ(counts[3], counts[1]);
}

TEST_F(LevelSession, TheMistGoesIntoTheLayerBehindTheRunningCookAndNowhereElse)
{
    CookCollectsVegetables& run = CookCollectsVegetables::getInstance();
    BubbleMain& session = open(levelOf("move", 1, {{"1", 3}}, 5));
    linePeppersUp();
    // The layer, its place in the container and the cook appear during the closing run, so the
    // test waits for all three before it compares positions.
    ASSERT_TRUE(driver->advanceUntil([&run] { return run.mist() && run.mist()->parent() && run.cook(); }, 400));
    // The test keeps its own reference, so that it can still look at this layer after the run has
    // ended and check at the end that the same object is kept.
    const pf::Ref<pf::Sprite> mist = run.mist();
    EXPECT_EQ(run.container()->getChildIndex(mist.get()), 0) << "behind the cook";
    EXPECT_DOUBLE_EQ(mist->x(), run.cook()->width() * CookCollectsVegetables::MIST_X);
    EXPECT_DOUBLE_EQ(mist->y(), run.cook()->height() * CookCollectsVegetables::MIST_Y);
    EXPECT_EQ(mist->numChildren(), 0) << "the run itself sends no mist";
    // Sends one burst by hand. The run adds none by itself, so exactly one child must appear, and
    // it has to leave the layer again without help.
    run.emitMist();
    EXPECT_EQ(mist->numChildren(), 1);
    ASSERT_TRUE(ended(session));
    ASSERT_TRUE(backOnTheMap());
    ASSERT_TRUE(driver->advanceUntil([&mist] { return mist->numChildren() == 0; }, 300)) << "the burst ends itself";
    // With no cook running there is nowhere to send it.
    run.emitMist();
    EXPECT_EQ(mist->numChildren(), 0);
    EXPECT_EQ(run.mist(), mist) << "the layer is kept for the next run";
}

TEST_F(LevelSession, MovesLeftAfterTheGoalsBecomeBombsFivePointsEach)
{
    BubbleMain& session = open(levelOf("move", 2, {{"1", 3}}, 8));
    linePeppersUp();
    // The seven bombs fire one after another, with the falls they cause: over 9 draws 343 to 922 frames.
    ASSERT_TRUE(ended(session, 1800));
    EXPECT_EQ(session.typeEndGame(), BubbleMain::END_GAME_WIN);
    EXPECT_EQ(session.gdata()->movesLeft(), 0);
    // Seven moves converted: 100 + 7 x 5.
    EXPECT_EQ(session.gdata()->score(), 135);
    // Looks at the whole board for the two kinds of line bombs. A cell without a piece is read as
    // subtype 0 instead of being dereferenced.
    for (IBubbleCell* cell : session.field()->getFieldCells()) {
        const std::uint32_t subtype = cell->ball() ? cell->ball()->getSubType() : 0;
        EXPECT_TRUE(subtype != BallModel::L_BOMB && subtype != BallModel::T_BOMB) << "a bomb left standing";
    }
    ASSERT_TRUE(backOnTheMap());
}

TEST_F(LevelSession, DecliningALastChanceReportsTheLossSoThatTheNextStartCostsALife)
{
    // A boss loss and a cherry bomb's explosion report as an ordinary loss does.
    BubbleMain& boss = open(levelOf("boss", 15, {{"1", 10}}));
    linePeppersUp();
    ASSERT_TRUE(ended(boss));
    ASSERT_TRUE(driver->advanceUntil([this] { return queued("BossLevelFailedLastChanceDialog"); }, 60));
    // No loss is reported while the last chance is open, because the player may still buy moves
    // and go on. The report comes with the refusal.
    EXPECT_TRUE(reports.empty());
    // The condition keeps trying to close the offer, since its button does not take touches as
    // soon as it is queued. Once the offer has closed, the loss dialog follows.
    ASSERT_TRUE(driver->advanceUntil(
        [this] {
            closeWaitingBossDialog();
            return queued("BossLooseDialog");
        },
        200));
    EXPECT_EQ(reportedCodes(), std::vector<int>{BubbleMain::END_GAME_LOSE_MOVE});
    ASSERT_TRUE(backOnTheMap());
    // Closing the loss dialog on the way to the map must not send the same loss a second time.
    EXPECT_EQ(reports.size(), 1u);

    reports.clear();
    BubbleMain& cherry = open(levelOf("move", 16, {{"1", 10}}, 9));
    // The explosion is staged: the flag is set and the end requested by hand, on a level that
    // still has its nine moves. The loss therefore comes from the code alone and not from spent
    // moves.
    cherry.isCherryBoomTime = true;
    cherry.endGame(BubbleMain::END_GAME_CHERRY_BOOM);
    EXPECT_EQ(cherry.typeEndGame(), BubbleMain::END_GAME_CHERRY_BOOM);
    ASSERT_TRUE(queued("LevelFailedLastChanceDialog"));
    ASSERT_TRUE(standsShown("LevelFailedLastChanceDialog"));
    driver->pressBack();
    ASSERT_TRUE(driver->advanceUntil([this] { return queued("RetryLevelDialog"); }, 200));
    EXPECT_EQ(reportedCodes(), std::vector<int>{BubbleMain::END_GAME_CHERRY_BOOM});
    ASSERT_TRUE(backOnTheMap());
    EXPECT_EQ(reports.size(), 1u);
}

TEST_F(LevelSession, RetryAfterADeclinedLastChanceOrACherryBombStartsTheLevelAgainForALife)
{
    // The report goes to the server link as in the game, so that it frees the start for the retry.
    EndGameDialogManager::sendEndGame = [this](int level, int score, int code, std::function<void()> done) {
        reports.push_back({level, score, code});
        Connection::endGame(level, score, code, std::move(done));
    };
    const std::pair<bool, int> cases[] = {{false, BubbleMain::END_GAME_LOSE_MOVE},
                                          {true, BubbleMain::END_GAME_CHERRY_BOOM}};
    for (const auto& [cherry, code] : cases) {
        SCOPED_TRACE(code);
        reports.clear();
        // open() goes straight to the board and makes no start call. It is made here, so that the
        // flag stands as it does for a level that was started from the map and the report has
        // something to clear.
        Connection::startLevel(std::vector<std::string>{}, {});
        ASSERT_TRUE(Connection::startLevelBeenCalled);
        // Level 13 of the levels file, which the retry loads, is a move level too.
        BubbleMain& session = open(levelOf("move", 13, {{"1", 10}}, 1));
        if (cherry) {
            session.isCherryBoomTime = true;
            session.endGame(BubbleMain::END_GAME_CHERRY_BOOM);
        } else {
            linePeppersUp();
            ASSERT_TRUE(ended(session));
        }
        ASSERT_TRUE(standsShown("LevelFailedLastChanceDialog", 200));
        driver->tap("LevelFailedLastChanceDialog/close_button");
        ASSERT_TRUE(standsShown("RetryLevelDialog", 200));
        EXPECT_EQ(reportedCodes(), std::vector<int>{code});
        // The report has cleared the flag of the first start. Without that, the check after the
        // retry could not tell a new start from the old one.
        EXPECT_FALSE(Connection::startLevelBeenCalled);
        // Read before the retry, because the check is on the difference: the retry must cost
        // exactly one life however many the player had.
        const int lives = User::player().life();
        ASSERT_GT(lives, 0);
        auto retry = std::dynamic_pointer_cast<Button>(driver->get("RetryLevelDialog/ok_button"));
        ASSERT_TRUE(retry);
        // Clicked twice in a row to show that the second click neither starts another level nor
        // takes another life.
        retry->click();
        retry->click();
        // Kept to tell the retried session from the lost one, which already has an end code and
        // may still be the display's game when the wait begins.
        const BubbleMain* lost = &session;
        ASSERT_TRUE(driver->advanceUntil(
            [lost] {
                BubbleMain* next = Display::getInstance().game().get();
                return next && next != lost && next->openToMoves();
            },
            400));
        EXPECT_TRUE(Connection::startLevelBeenCalled);
        EXPECT_EQ(User::player().life(), lives - 1);
        EXPECT_EQ(Display::getInstance().game()->gdata()->level, 13);
        EXPECT_EQ(reports.size(), 1u);
        // Given up from here, the retried level is reported on its own and the map returns.
        Display::getInstance().game()->surrender();
        ASSERT_TRUE(backOnTheMap());
        // The retried level adds its own report after the first one: first the loss, then the
        // surrender. The flag is clear again, so another level could be started.
        EXPECT_EQ(reportedCodes(), (std::vector<int>{code, BubbleMain::END_GAME_SURRENDER}));
        EXPECT_FALSE(Connection::startLevelBeenCalled);
    }
}

TEST_F(LevelSession, TheBackKeyOnTheBossLossDoesAllItsCloseDoes)
{
    BubbleMain& boss = open(levelOf("boss", 15, {{"1", 10}}));
    linePeppersUp();
    ASSERT_TRUE(ended(boss));
    ASSERT_TRUE(driver->advanceUntil(
        [] {
            // The last chance and the loss dialog both have names that start with "Boss". The
            // helper is called only until the loss dialog exists, so that the back key, and not
            // the close button, is what closes the loss.
            if (!BossLooseDialog::exists()) {
                // Only the last chance is declined with its close button.
                closeWaitingBossDialog();
                return false;
            }
            return BossLooseDialog::instance()->onScreen() && BossLooseDialog::instance()->touchable();
        },
        300));
    bool closedHook = false;
    BossLooseDialog::instance()->onClose = [&closedHook] { closedHook = true; };
    // The second press arrives while the dialog is already leaving. It must not run the closing a
    // second time, which would show as another report.
    driver->pressBack();
    driver->pressBack();
    ASSERT_TRUE(driver->advanceUntil(
        [] {
            return Display::getInstance().screen() == Display::MAP_SCREEN && !LevelLoadingPanel::onScreen &&
                   Dialog::queue().empty();
        },
        400));
    EXPECT_TRUE(closedHook);
    EXPECT_EQ(reportedCodes(), std::vector<int>{BubbleMain::END_GAME_LOSE_MOVE});
}

TEST_F(LevelSession, ALastChanceTurnedWithTheDeviceKeepsItsOfferAndPaysOnce)
{
    stockPlusFive();
    BubbleMain& session = open(levelOf("move", 12, {{"1", 10}}, 1));
    linePeppersUp();
    ASSERT_TRUE(ended(session));
    ASSERT_TRUE(standsShown("LevelFailedLastChanceDialog"));
    pf::Ref<LevelFailedLastChanceDialog> offer = LevelFailedLastChanceDialog::getInstance();
    ASSERT_TRUE(std::dynamic_pointer_cast<LevelFailedLastChanceDialogMobile>(offer));
    // Reads the layout class that the dialog is built from at the moment, so the same call gives
    // the upright form before the turn and the wide one after it.
    auto layout = [&offer] { return std::string(offer->config()->cls); };
    EXPECT_EQ(layout(), LevelFailedLastChanceDialog::LAYOUT_PORT);
    auto tall = offer->getChild<Button>("buy_button");

    driver->resize(1280, 720);
    driver->advance(10);
    EXPECT_EQ(layout(), LevelFailedLastChanceDialog::LAYOUT);
    // A turn rebuilds the dialog's children. The button has to be fetched again, because the one
    // held from the upright layout is no longer the one on screen.
    auto buy = offer->getChild<Button>("buy_button");
    EXPECT_NE(buy, tall);
    EXPECT_TRUE(driver->isShown("LevelFailedLastChanceDialog/buy_button"));
    EXPECT_FALSE(driver->isShown("LevelFailedLastChanceDialog/use_button"));
    EXPECT_EQ(buy->child<pf::TextField>("price_txt")->text(), "29");
    EXPECT_EQ(offer->getChild<DialogHeader>("header")->label(), LangManager::get("header_level_failed_last_chance"));

    // Too little gold opens the bank, and the offer waits for another tap.
    User::player().setCoins(3);
    buy->click();
    ASSERT_TRUE(offer->pending());
    ASSERT_TRUE(driver->advanceUntil([&offer] { return !offer->pending(); }, 200));
    EXPECT_TRUE(BuySeedsPopup::exists());
    BuySeedsPopup::instance()->hide();
    driver->advance(30);
    ASSERT_TRUE(offer->onScreen());

    // The gold is set in the local save, which is charged, and in the player on screen. 58 is
    // twice the price: one payment leaves 29, while a second one would go through and leave 0, so
    // the double click is really put to the test.
    Connection::load()["user"]["coins"] = 58;
    Connection::save(Connection::load());
    User::player().setCoins(58);
    buy->click();
    buy->click();
    // The level had one move and it was spent, so the five moves left are exactly one purchase.
    // Two would give ten.
    ASSERT_TRUE(driver->advanceUntil([&session] { return session.gdata()->movesLeft() == 5; }, 120));
    driver->advance(60);
    EXPECT_EQ(User::player().coins(), 29);
    EXPECT_TRUE(reports.empty());
}

TEST_F(LevelSession, TheNoMoveFormOfTheLastChanceOutlivesATurnAndOffersNothing)
{
    ShopListItems::getInstance().initList(Json::array(
        {Json{{"id", "105"}, {"name", "plusTime"}, {"type", "purchase"}, {"count", "30"}, {"price", "29"}}}));
    BubbleMain& session = open(levelOf("time", 12, {{"1", 10}}, 0, 60));
    ASSERT_TRUE(startTheClock(session));
    pf::Ref<LevelFailedLastChanceDialog> offer = LevelFailedLastChanceDialog::getInstance();
    // Shown directly on a level whose clock has just been started, so neither the seconds nor the
    // board have ended it. The code alone chooses the form.
    offer->showResults(BubbleMain::END_GAME_NO_POSSIBLES, session.gdata(), true);
    ASSERT_TRUE(standsShown("LevelFailedLastChanceDialog"));
    // The first pass checks the upright layout and turns the screen at its end; the second checks
    // the wide one. The children are looked up inside the loop because the turn replaces them.
    for (bool portrait : {true, false}) {
        SCOPED_TRACE(portrait);
        EXPECT_EQ(offer->getChild<DialogHeader>("header")->label(), LangManager::get("header_level_failed_no_moves"))
            << "the board is stuck, its moves or seconds are not spent";
        EXPECT_EQ(offer->getChild<pf::TextField>("add_time_count")->text(), LangManager::get("no_possible_moves"));
        auto use = offer->getChild<Button>("use_button");
        EXPECT_TRUE(driver->isShown("LevelFailedLastChanceDialog/use_button"));
        EXPECT_FALSE(driver->isShown("LevelFailedLastChanceDialog/buy_button"));
        EXPECT_DOUBLE_EQ(use->alpha(), 0.5);
        EXPECT_EQ(use->label(), LangManager::get("button_continue"));
        // At half opacity the button still receives the click. What counts is that the dialog
        // stays where it is and doesn't start to hide.
        use->click();
        driver->advance(10);
        EXPECT_TRUE(offer->onScreen()) << "the greyed button does nothing";
        EXPECT_FALSE(offer->hiding());
        if (portrait) {
            driver->resize(1280, 720);
            driver->advance(10);
        }
    }
    driver->tap("LevelFailedLastChanceDialog/close_button");
    ASSERT_TRUE(driver->advanceUntil([] { return !LevelFailedLastChanceDialog::exists(); }, 60));
}

TEST_F(LevelSession, ALastChanceSpendsAnOwnedPieceAndTheOlderChainsNoMoveFormShowsWithoutStaying)
{
    stockPlusFive();
    Json& local = Connection::load();
    // Two pieces go into the save and into the live list, so both agree when one is spent. One
    // must be left afterwards, which shows that a single click used a single piece.
    local["user_boosters"] = Json::array({Json{{"booster_id", "1"}, {"count", 2}}});
    Connection::save(local);
    UserBoosters::setList(local["user_boosters"]);
    BubbleMain& session = open(levelOf("move", 12, {{"1", 10}}, 1));
    linePeppersUp();
    ASSERT_TRUE(ended(session));
    ASSERT_TRUE(standsShown("LevelFailedLastChanceDialog"));
    pf::Ref<LevelFailedLastChanceDialog> offer = LevelFailedLastChanceDialog::getInstance();
    ASSERT_TRUE(driver->isShown("LevelFailedLastChanceDialog/use_button"));
    offer->getChild<Button>("use_button")->click();
    ASSERT_TRUE(driver->advanceUntil([&session] { return session.gdata()->movesLeft() == 5; }, 120));
    EXPECT_EQ(UserBoosters::getCountById("1"), 1);
    EXPECT_TRUE(reports.empty());
    // The first offer has to be off the queue before the other form is shown, or the wait for the
    // dialog by name could be met by the one that is leaving.
    ASSERT_TRUE(driver->advanceUntil([] { return Dialog::queue().empty(); }, 120));

    // The older chain's no-move form: greyed, titled for a stuck board, and not kept for a rebuilt layout.
    pf::Ref<LevelFailedLastChanceDialog> stuck = LevelFailedLastChanceDialog::getInstance();
    stuck->showResultsNoPossibles(BubbleMain::END_GAME_NO_POSSIBLES, session.gdata());
    ASSERT_TRUE(standsShown("LevelFailedLastChanceDialog"));
    EXPECT_EQ(stuck->endGameType(), BubbleMain::END_GAME_NO_POSSIBLES);
    EXPECT_EQ(stuck->getChild<DialogHeader>("header")->label(), LangManager::get("header_level_failed_no_moves"));
    EXPECT_DOUBLE_EQ(stuck->getChild<Button>("use_button")->alpha(), 0.5);
    // This form is not remembered by the dialog, unlike the one shown with showResults. A rebuilt
    // layout therefore would not bring it back.
    EXPECT_FALSE(stuck->noPossibles());
    stuck->forceHide();
    driver->advance(10);

    // The wide form keeps its own layout.
    auto wide = pf::make<LevelFailedLastChanceDialog>();
    EXPECT_EQ(wide->config()->cls, UIParser::qualifiedName(LevelFailedLastChanceDialog::LAYOUT));
    wide->destruct();
}

TEST_F(LevelSession, ABossLastChanceShownWithAnEndCodeKeepsItAndTitlesTheCherryBomb)
{
    stockPlusFive();
    open(levelOf("boss", 15, {{"1", 10}}));
    pf::Ref<BossLevelFailedLastChanceDialog> offer = BossLevelFailedLastChanceDialog::getInstance();
    // The level has not ended: the dialog is shown with a code of its own, so the title must
    // follow that code and not the state of the session.
    offer->showResults(BubbleMain::END_GAME_CHERRY_BOOM);
    ASSERT_TRUE(driver->advanceUntil(lastChanceReady, 120));
    EXPECT_EQ(offer->getChild<pf::TextField>("header")->text(), LangManager::get("header_level_failed_cherrybomb"));
    offer->forceHide();
    driver->advance(10);
}

TEST_F(LevelSession, AContinueBringsTheLevelBackAndOnlyTheFinalEndIsReported)
{
    // The entry has no price. The test calls the completion of a purchase directly, so no order is
    // placed and no gold is involved.
    ShopListItems::getInstance().initList(
        Json::array({Json{{"id", "1"}, {"name", "plus5"}, {"type", "purchase"}, {"count", "5"}}}));
    BubbleMain& session = open(levelOf("move", 12, {{"1", 10}}, 1));
    linePeppersUp();
    ASSERT_TRUE(ended(session));
    ASSERT_TRUE(driver->advanceUntil([this] { return queued("LevelFailedLastChanceDialog"); }, 60));
    driver->advance(15);
    LevelFailedLastChanceDialog::getInstance()->onBuyComplete();
    EXPECT_EQ(session.gdata()->movesLeft(), 5);
    EXPECT_FALSE(session.field()->isGameFinished());
    ASSERT_TRUE(driver->advanceUntil(
        [this, &session] { return Dialog::queue().empty() && session.field()->isEnableMove(); }, 120));
    EXPECT_TRUE(reports.empty());
    // The code of the first end remains after the continue, although the board plays again.
    // Whether a level is running can't be read from this code alone; the field's own finished flag
    // is clear.
    EXPECT_EQ(session.typeEndGame(), BubbleMain::END_GAME_LOSE_MOVE);
}

TEST_F(LevelSession, ABossLossOffersTheStockedMovesOnceAndTheFirstAnswerWins)
{
    stockPlusFive();
    // Four sets of moves are in stock. The offer must then show its use button and hide the buy
    // button; one click adds a single set of five moves.
    UserBoosters::setList(std::vector<UserBooster>{{"1", "", 4, -1}});
    BubbleMain& session = open(levelOf("boss", 15, {{"1", 10}}));
    linePeppersUp();
    ASSERT_TRUE(ended(session));
    ASSERT_TRUE(driver->advanceUntil(lastChanceReady, 120));
    pf::Ref<BossLevelFailedLastChanceDialog> offer = BossLevelFailedLastChanceDialog::getInstance();
    ASSERT_TRUE(offer->useButton() && offer->buyButton());
    EXPECT_TRUE(offer->useButton()->visible());
    EXPECT_FALSE(offer->buyButton()->visible());
    offer->useButton()->click();
    ASSERT_TRUE(driver->advanceUntil([&session] { return session.gdata()->movesLeft() == 5; }, 600));
    EXPECT_TRUE(reports.empty());
    EXPECT_FALSE(queued("BossLooseDialog"));
}

TEST_F(LevelSession, ABossLossSellsTheMovesOnceHoweverOftenBuyIsTapped)
{
    stockPlusFive();
    // Adds the difference, which brings the player to 100 gold whatever the game started with. The
    // save gets the same amount. One purchase at 29 leaves 71; a second would leave 42.
    User::player().addCoins(100 - User::player().coins());
    Json& local = Connection::load();
    local["user"]["coins"] = 100;
    Connection::save(local);
    BubbleMain& session = open(levelOf("boss", 15, {{"1", 10}}));
    linePeppersUp();
    ASSERT_TRUE(ended(session));
    ASSERT_TRUE(driver->advanceUntil(lastChanceReady, 120));
    pf::Ref<BossLevelFailedLastChanceDialog> offer = BossLevelFailedLastChanceDialog::getInstance();
    ASSERT_TRUE(offer->buyButton() && offer->buyButton()->visible());
    EXPECT_EQ(offer->buyButton()->label(), "29");
    // Its label is its price, so the button reads 29 once, beside its coin.
    std::vector<std::string> shown;
    // The function calls itself for the children, so it is held in a named std::function that it
    // captures by reference. A hidden part returns early and takes its children with it, so the
    // list holds only text that can be seen.
    std::function<void(const pf::DisplayObject&)> read = [&shown, &read](const pf::DisplayObject& part) {
        if (!part.visible()) {
            return;
        }
        if (const auto* text = dynamic_cast<const pf::TextField*>(&part); text && !text->text().empty()) {
            shown.push_back(text->text());
        }
        if (const auto* box = dynamic_cast<const pf::DisplayObjectContainer*>(&part)) {
            for (int i = 0; i < box->numChildren(); ++i) {
                read(*box->getChildAt(i));
            }
        }
    };
    read(*offer->buyButton());
    EXPECT_EQ(shown, std::vector<std::string>{"29"});
    offer->buyButton()->click();
    // The confirmation comes first and places the order; two quick taps on it pay once.
    ASSERT_TRUE(driver->advanceUntil(
        [] { return PurchaseProofPopUp::exists() && PurchaseProofPopUp::instance()->onScreen(); }, 60));
    pf::Ref<PurchaseProofPopUp> popup = PurchaseProofPopUp::instance();
    EXPECT_EQ(popup->buyBtn()->label(), "29");
    popup->buyBtn()->click();
    popup->buyBtn()->click();
    // Until the order is answered the dialog's buy and close buttons do nothing.
    EXPECT_TRUE(PurchaseProofPopUp::purchasePending());
    // With the order still open, a click on buy must not start another one and a click on close
    // must not give the level up. Either would show in the gold or in the reports below.
    offer->buyButton()->click();
    offer->getChild<Button>("close_button")->click();
    ASSERT_TRUE(driver->advanceUntil([&session] { return session.gdata()->movesLeft() == 5; }, 600));
    driver->advance(60);
    // One purchase, one set of moves, and the close did not report the loss.
    EXPECT_EQ(User::player().coins(), 71);
    EXPECT_EQ(session.gdata()->movesLeft(), 5);
    EXPECT_TRUE(reports.empty());
    EXPECT_FALSE(queued("BossLooseDialog"));
}

TEST_F(LevelSession, ABossLostOnADeadBoardSellsNothingAndItsButtonGoesOnToTheLoss)
{
    BubbleMain& session = open(levelOf("boss", 15, {{"1", 10}}));
    // Ends the level by code while moves are left, as on a board where no swap makes a line. The
    // dialog must take its form from this and not from the move counter.
    session.endGame(BubbleMain::END_GAME_NO_POSSIBLES);
    ASSERT_TRUE(driver->advanceUntil(
        [] {
            return BossLevelFailedLastChanceDialog::exists() &&
                   BossLevelFailedLastChanceDialog::getInstance()->onScreen();
        },
        300));
    pf::Ref<BossLevelFailedLastChanceDialog> offer = BossLevelFailedLastChanceDialog::getInstance();
    EXPECT_TRUE(offer->deadBoard);
    // The counter still shows moves: the title says none can be made.
    auto header = offer->getChild<pf::TextField>("header");
    ASSERT_TRUE(header);
    EXPECT_EQ(header->text(), LangManager::get("header_level_failed_no_moves"));
    // Passes both when the layout has no buy button and when it has a hidden one.
    EXPECT_FALSE(offer->buyButton() && offer->buyButton()->visible());
    ASSERT_TRUE(offer->useButton());
    EXPECT_TRUE(offer->useButton()->visible());
    EXPECT_EQ(offer->useButton()->label(), LangManager::get("button_continue"));
    // Its one button reports the loss and leads on to the loss dialog, spending no moves from the stock.
    offer->useButton()->click();
    ASSERT_TRUE(driver->advanceUntil([] { return !BossLevelFailedLastChanceDialog::exists(); }, 120));
    // The code of the dead board reaches the report unchanged, although the player left through a
    // button labelled as a continue.
    EXPECT_EQ(reportedCodes(), std::vector<int>{BubbleMain::END_GAME_NO_POSSIBLES});
    EXPECT_TRUE(queued("BossLooseDialog"));
    ASSERT_TRUE(backOnTheMap());
}

TEST_F(LevelSession, ADefeatedBossShowsTheScoreInThousandsAndReportsWhetherOrNotTapped)
{
    struct Case {
        int level;
        const char* button;
    };
    // The two levels differ only in their number, and the number decides whether the button says
    // continue or share.
    for (const Case c : {Case{10, "button_continue_2"}, Case{11, "button_share"}}) {
        SCOPED_TRACE(c.level);
        reports.clear();
        BubbleMain& session = open(levelOf("boss", c.level, {{"1", 3}}));
        pf::Ref<BossLevelCompletedResultsDialog> results = winBossLevel(session);
        ASSERT_TRUE(results);
        const int score = session.gdata()->score();
        // The display appends three zeros to the text: a score of 100 reads 100000. The score in
        // the game data stays as it was.
        EXPECT_EQ(results->getChild<pf::TextField>("scoreCountText")->text(), std::to_string(score) + "000");
        EXPECT_EQ(results->getChild<Button>("btnShare")->label(), LangManager::get(c.button));
        // The win is reported while the dialog still stands, before a button was touched. Closing
        // the game here would not lose it.
        ASSERT_TRUE(driver->advanceUntil([this] { return !reports.empty(); }, 60));
        EXPECT_EQ(reportedCodes(), std::vector<int>{BubbleMain::END_GAME_WIN});
        // Continue and close race: the first way out wins, and nothing more is reported.
        results->getChild<Button>("close_button")->click();
        // The share handler is called on a dialog that is already closing. It must neither post
        // nor report again.
        results->onShareButton();
        ASSERT_TRUE(backOnTheMap());
        EXPECT_EQ(reports.size(), 1u);
    }
}

TEST_F(LevelSession, ABossDefeatSharedWithoutANetworkOffersTheNetworksOverTheShareButton)
{
    BubbleMain& session = open(levelOf("boss", 11, {{"1", 3}}));
    pf::Ref<BossLevelCompletedResultsDialog> results = winBossLevel(session);
    ASSERT_TRUE(results);
    results->onShareButton();
    // This is the game's one shared button, moved from place to place. The dialog takes it as a
    // child while it offers the networks, so the dialog must also let go of it when it closes, as
    // the last check shows.
    const pf::Ref<SocNetworkButtonMobile>& connect = Main::socNetworkButtonInstance;
    ASSERT_TRUE(connect);
    EXPECT_EQ(connect->parent(), results.get());
    EXPECT_TRUE(connect->visible());
    EXPECT_TRUE(connect->_panelShown) << "opened at once: the first touch connects";
    EXPECT_FALSE(results->getChild<Button>("btnShare")->visible());
    // The dialog's hide takes the shared button back.
    results->getChild<Button>("close_button")->click();
    ASSERT_TRUE(backOnTheMap());
    EXPECT_EQ(connect->parent(), nullptr);
}

TEST_F(LevelSession, ABossDefeatSharedOnlinePostsOnceAndHidesAndTheDialogFollowsATurn)
{
    // A local peer answers the connectivity check, so the post can go ahead without a real
    // network. The address, the network's name and the fake interface are all set before the level
    // is opened.
    test::LoopbackPeer peer;
    peer.reply("GET", "/probe", test::PeerReply::text("1"));
    NetworkChecker::url = peer.url("/probe");
    ZelSocApi::network = std::string(ZelSocApi::VKMOBILE);
    auto network = pf::make<test::FakeSocialNetwork>();
    ZelSocApi::setApi(network);
    BubbleMain& session = open(levelOf("boss", 11, {{"1", 3}}));
    pf::Ref<BossLevelCompletedResultsDialog> results = winBossLevel(session);
    ASSERT_TRUE(results);
    // A turn lays the dialog out again on the turned screen.
    driver->resize(1280, 720);
    driver->advance(10);
    const pf::Rectangle box = results->getBounds(&driver->stage());
    EXPECT_GE(box.x, 0);
    // One unit of tolerance allows for rounding in the layout.
    EXPECT_LE(box.x + box.width, driver->stage().stageWidth() + 1);

    results->onShareButton();
    // The post waits for an HTTP answer, so each round advances a frame and also polls the client.
    // The loop ends with the first post or after 300 rounds; the check after it tells the two
    // apart.
    for (int frame = 0; frame < 300 && network->posts.empty(); ++frame) {
        driver->advance();
        pf::HttpClient::instance().poll(10);
    }
    ASSERT_EQ(network->posts.size(), 1u) << "the post waits for the connectivity check";
    EXPECT_EQ(network->posts[0].message, LangManager::getText("posting_boss_complete", "11"));
    EXPECT_EQ(network->posts[0].image, WallPostImageType::LEVEL_COMPLETE_BOSS.id);
    EXPECT_TRUE(driver->advanceUntil([&results] { return results->hiding() || !results->onScreen(); }, 60))
        << "the post takes the dialog away";
    // The fake network answers only when told to. Sharing again after the success must not add a
    // second post.
    network->posts[0].onSuccess();
    results->onShareButton();
    driver->advance(30);
    EXPECT_EQ(network->posts.size(), 1u);
    // Both settings are static and would otherwise be seen by the tests that follow.
    ZelSocApi::setApi(nullptr);
    ZelSocApi::network = std::string(ZelSocApi::NO);
}

TEST_F(LevelSession, RetryingALostBossWithNoLifeLeftOpensTheNoLivesDialogAndChargesNothing)
{
    BubbleMain& session = open(levelOf("boss", 15, {{"1", 10}}));
    User::player().setLife(0);
    // The loss dialog is shown without playing a loss, so it has to be given the game data by
    // hand; its title and its retry depend on that level.
    pf::Ref<BossLooseDialog> lost = BossLooseDialog::instance();
    lost->game = session.gdata();
    bool closedHook = false;
    lost->onClose = [&closedHook] { closedHook = true; };
    lost->show();
    ASSERT_TRUE(driver->advanceUntil([&lost] { return lost->onScreen() && lost->touchable(); }, 120));
    EXPECT_EQ(lost->getChild<pf::TextField>("header")->text(), LangManager::get("game_level") + " 15");
    // The retry closes the dialog because no life is left. The close and the second retry come
    // after that and must change nothing: the close hook stays silent and the lives stay at 0, not
    // below.
    lost->retry();
    lost->getChild<Button>("close_button")->click();
    lost->retry();
    driver->advance(60);
    EXPECT_FALSE(closedHook);
    EXPECT_FALSE(BossLooseDialog::exists());
    EXPECT_EQ(User::player().life(), 0);
}

TEST_F(LevelSession, ALevelThatEndsUnderTheQuitDialogWaitsForPlayToResume)
{
    const std::pair<bool, std::string_view> cases[] = {{false, "move"}, {true, "move"}, {true, "boss"}};
    for (const auto& [quit, type] : cases) {
        SCOPED_TRACE(std::string(quit ? "quit " : "continue ") + std::string(type));
        reports.clear();
        BubbleMain& session = open(levelOf(type, 12, {{"1", 10}}, 1));
        // The back key follows the last swap at once, while the pieces are still moving. The level
        // is paused before it can find out that its moves are spent.
        linePeppersUp();
        driver->pressBack();
        ASSERT_TRUE(session.paused());
        ASSERT_TRUE(queued("QuitLevelDialog"));
        // The last move comes to rest under the dialog; its end waits.
        driver->advance(120);
        // The end has been noted but not carried out: the code is still -1 and no last chance is
        // offered behind the quit dialog.
        EXPECT_EQ(session.typeEndGame(), -1);
        EXPECT_TRUE(session.hasPutOffEnd());
        EXPECT_FALSE(queued("LevelFailedLastChanceDialog"));
        if (quit) {
            QuitLevelDialog::getInstance()->quit();
            // Reported at once: a retry from the dialogs that follow would start a new level after this report.
            EXPECT_EQ(reportedCodes(), std::vector<int>{BubbleMain::END_GAME_SURRENDER});
            ASSERT_TRUE(backOnTheMap());
            EXPECT_EQ(reportedCodes(), std::vector<int>{BubbleMain::END_GAME_SURRENDER});
            // Quitting reports a surrender without setting the session's end code, and the end
            // that was put off is dropped. The code alone therefore doesn't tell that such a level
            // is over.
            EXPECT_EQ(session.typeEndGame(), -1);
        } else {
            // The back key closes the dialog as Continue does; the level then ends and offers its last chance.
            driver->pressBack();
            // Resuming carries out the end that was put off, so a short wait is enough.
            ASSERT_TRUE(ended(session, 60));
            EXPECT_EQ(session.typeEndGame(), BubbleMain::END_GAME_LOSE_MOVE);
            ASSERT_TRUE(driver->advanceUntil([this] { return queued("LevelFailedLastChanceDialog"); }, 60));
            ASSERT_TRUE(backOnTheMap());
            EXPECT_EQ(reportedCodes(), std::vector<int>{BubbleMain::END_GAME_LOSE_MOVE});
        }
    }
}

TEST_F(LevelSession, TheBackKeyUnderAQuitThatIsLeavingStillTakesTheLevelBackToTheMap)
{
    // Quit reports the level as left and asks for the level-failed dialog (the boss-lost one on a boss level),
    // whose closing leaves the level. The back key while the confirmation slides out empties the queue of it.
    for (const std::string_view type : {"move", "boss"}) {
        SCOPED_TRACE(std::string(type));
        reports.clear();
        BubbleMain& session = open(levelOf(type, 12, {{"1", 10}}, 5));
        driver->pressBack();
        pf::Ref<QuitLevelDialog> quit = QuitLevelDialog::getInstance();
        ASSERT_TRUE(driver->advanceUntil([&quit] { return quit->onScreen() && !quit->showing(); }, 120));
        quit->quit();
        // The test needs the moment in which the confirmation is still sliding out. If it had
        // already gone, the back key would meet another dialog or the level itself.
        ASSERT_TRUE(quit->hiding());
        driver->pressBack();
        // The follow-up dialog was waiting in the queue and its closing would have led to the map.
        // With it gone, the level has to find its own way out.
        EXPECT_FALSE(queued("RetryLevelDialog"));
        EXPECT_FALSE(queued("BossLooseDialog"));
        // The dialog that never showed stays created, so the map is waited for without it.
        ASSERT_TRUE(driver->advanceUntil(
            [] { return Display::getInstance().screen() == Display::MAP_SCREEN && !LevelLoadingPanel::onScreen; },
            600));
        EXPECT_EQ(reportedCodes(), std::vector<int>{BubbleMain::END_GAME_SURRENDER});
        EXPECT_TRUE(session.destroyed());
    }
}

TEST_F(LevelSession, TheBackKeyUnderABossRetryThatIsLeavingStillTakesTheGivenUpLevelBackToTheMap)
{
    // Quit on a boss level reports it as left and shows the boss-lost dialog; its Retry asks for the boss-damage
    // choice, which waits behind it. The back key while the boss-lost dialog slides out empties the queue of it.
    reports.clear();
    BubbleMain& session = open(levelOf("boss", 12, {{"1", 10}}, 5));
    driver->pressBack();
    pf::Ref<QuitLevelDialog> quit = QuitLevelDialog::getInstance();
    ASSERT_TRUE(driver->advanceUntil([&quit] { return quit->onScreen() && !quit->showing(); }, 120));
    quit->quit();
    ASSERT_TRUE(driver->advanceUntil(
        [] {
            return BossLooseDialog::exists() && BossLooseDialog::instance()->onScreen() &&
                   !BossLooseDialog::instance()->showing();
        },
        300));
    // The retry only queues the choice of damage behind the leaving dialog. The back key then
    // removes it, so neither a new level nor a dialog is left to move the given-up level along.
    BossLooseDialog::instance()->retry();
    ASSERT_TRUE(queued("SelectBossDamage"));
    driver->pressBack();
    EXPECT_FALSE(queued("SelectBossDamage"));
    ASSERT_TRUE(driver->advanceUntil(
        [] { return Display::getInstance().screen() == Display::MAP_SCREEN && !LevelLoadingPanel::onScreen; }, 600));
    EXPECT_EQ(reportedCodes(), std::vector<int>{BubbleMain::END_GAME_SURRENDER});
    EXPECT_TRUE(session.destroyed());
}

TEST_F(LevelSession, APauseWaitsForTheBoardToOpenAndRefusesUnderDialogs)
{
    // Switches the screen directly, because open() waits until the board takes moves and this test
    // needs the time before that.
    Display::switchScreen(Display::GAME_SCREEN, Display::Params{60, levelOf("move", 12, {{"1", 10}}, 9), {}});
    ASSERT_TRUE(driver->advanceUntil([] { return Display::getInstance().game() != nullptr; }, 100));
    BubbleMain& session = *Display::getInstance().game();
    // Far enough in for the session to exist but not for the board to be open, which the next
    // check confirms. The back key must be ignored here.
    driver->advance(35);
    ASSERT_FALSE(session.openToMoves());
    driver->pressBack();
    EXPECT_FALSE(session.paused());
    EXPECT_FALSE(queued("QuitLevelDialog"));
    ASSERT_TRUE(driver->advanceUntil([&session] { return session.openToMoves(); }, 100));
    // With a message on screen, even a direct call to pause has to be refused. The message goes
    // away by itself, and only then does the back key pause the level.
    CustomPopup::getInstance()->showMessage("x");
    session.pause(true);
    EXPECT_FALSE(session.paused());
    ASSERT_TRUE(driver->advanceUntil([] { return Dialog::queue().empty(); }, 200));
    driver->pressBack();
    EXPECT_TRUE(session.paused());
    driver->pressBack();
    ASSERT_TRUE(driver->advanceUntil([&session] { return !session.paused(); }, 60));
}

TEST_F(LevelSession, ASessionStartedOffTheStageShowsItsStartMessageOnceItIsAdded)
{
    struct Listener : pf::Object {
        int heard = 0;
        void onShowClose() { ++heard; }
    };
    auto listener = pf::make<Listener>();
    Display::GLOBAL_DISPATCHER().addEventListener(GuiEvent::UI_SHOW_BTN_CLOSE, listener.get(), &Listener::onShowClose);
    // The screen puts a session on the stage before it starts it; one started first waits for the stage.
    const pf::Ref<BubbleMain> session = pf::make<BubbleMain>(levelOf("move", 12, {{"1", 10}}, 9));
    // Started before it has a parent, the session has to hold its start message back. The frames
    // that pass in between must not release it.
    session->init();
    driver->advance(3);
    EXPECT_EQ(listener->heard, 0);
    Root3d::instance().addChild(session);
    // Checked with no frame in between, so the message must be sent while the session is being
    // added and not on a later step.
    EXPECT_EQ(listener->heard, 1);
    driver->advance(3);
    EXPECT_EQ(listener->heard, 1) << "the start message comes once";
    // Taking the session off the stage destroys it, so it can't be put back afterwards.
    session->removeFromParent();
    EXPECT_TRUE(session->destroyed());
}

TEST_F(LevelSession, ATimedLevelWithTwoAmuletsStartsAt79AndStandsStillUnderDialogs)
{
    UserBoosters::setList(Json::array({Json{{"booster_id", "106"}, {"count", 1}, {"days", 1000}},
                                       Json{{"booster_id", "110"}, {"count", 1}, {"days", 1000}}}));
    BubbleMain& session = open(levelOf("time", 12, {{"1", 10}}, 1, 60));
    // The level gives 60 seconds and the two amulets together bring 19 more. The limit and the
    // time left start out equal.
    EXPECT_EQ(session.gdata()->timeLimit, 79);
    EXPECT_EQ(session.gdata()->timeLeft(), 79);
    ASSERT_TRUE(startTheClock(session));
    driver->advance(61);
    const int running = session.gdata()->timeLeft();
    EXPECT_LT(running, 79);
    CustomPopup::getInstance()->showMessage("x");
    // A couple of frames let the hold take effect before the reference value is read. The next 25
    // frames must then not change it.
    driver->advance(2);
    const int held = session.gdata()->timeLeft();
    driver->advance(25);
    EXPECT_EQ(session.gdata()->timeLeft(), held);
    ASSERT_TRUE(driver->advanceUntil([] { return Dialog::queue().empty(); }, 200));
    driver->advance(40);
    // Once the message has gone by itself, the clock must go on from where it stood, without being
    // started again.
    EXPECT_LT(session.gdata()->timeLeft(), held);
    // Swaps count on a timed level too.
    linePeppersUp();
    driver->advance(10);
    EXPECT_EQ(session.gdata()->moves, 1);
}

TEST_F(LevelSession, AmuletsAddToTheLimitOfTheirKindOfLevel)
{
    struct Case {
        std::string_view type;
        int limit;
        std::vector<std::string> amulets;
        int expected;
    };
    // Amulet 106 grows with a timed level's limit: it adds 7 seconds to 45, 7 to 50 and 13 to 90,
    // in whole seconds. The other three together add 12 moves to a move level but 10 seconds to a
    // timed one. On the boss level 106 adds nothing.
    const Case cases[] = {
        {"time", 45, {"106"}, 52},
        {"time", 50, {"106"}, 57},
        {"time", 90, {"106"}, 103},
        {"move", 20, {"108", "109", "110"}, 32},
        {"time", 60, {"108", "109", "110"}, 70},
        {"boss", 20, {"106"}, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + std::to_string(c.limit));
        Json stock = Json::array();
        for (const std::string& id : c.amulets) {
            stock.push_back(Json{{"booster_id", id}, {"count", 1}, {"days", 1000}});
        }
        // The stock has to be in place before the level opens, because the limit is worked out at
        // the start. Each list replaces that of the case before.
        UserBoosters::setList(stock);
        const bool timed = c.type == "time";
        // The limit goes in as moves or as seconds depending on the kind, and a timed level still
        // gets one move. The check reads the matching field in the same way.
        BubbleMain& session = open(levelOf(c.type, 12, {{"1", 10}}, timed ? 1 : c.limit, timed ? c.limit : 0));
        EXPECT_EQ(timed ? session.gdata()->timeLimit : session.gdata()->maxMoves, c.expected);
    }
}

TEST_F(LevelSession, BoughtSecondsCapTheBonusButTheBonusNeverTakesTimeAway)
{
    BubbleMain& session = open(levelOf("time", 12, {{"1", 10}}, 1, 60));
    ASSERT_TRUE(startTheClock(session));
    // Starts from an empty clock so the bought seconds can be seen alone: 15 bought give 15 left,
    // and the same 15 are remembered as bought.
    session.gdata()->setTimeLeft(0);
    session.dispatcher()->dispatchEventWith(std::string(BubbleEvent::ADD_TIME), false, 15);
    EXPECT_EQ(session.gdata()->timeLeft(), 15);
    EXPECT_EQ(session.extraTime(), 15);
    // Bonus seconds stop at the cap: 4 more at 15 change nothing, while at 10 they fit and give
    // 14. After another purchase the clock shows 29, and a bonus there must leave it at 29 and not
    // pull it back down to the cap.
    session.addExtraTime(4);
    EXPECT_EQ(session.gdata()->timeLeft(), 15);
    session.gdata()->setTimeLeft(10);
    session.addExtraTime(4);
    EXPECT_EQ(session.gdata()->timeLeft(), 14);
    session.dispatcher()->dispatchEventWith(std::string(BubbleEvent::ADD_TIME), false, 15);
    EXPECT_EQ(session.gdata()->timeLeft(), 29);
    session.addExtraTime(4);
    EXPECT_EQ(session.gdata()->timeLeft(), 29);
}

TEST_F(LevelSession, AContinueGivesItsNumberAndAnOfferPackItsOwnTurnsToEveryCherryBomb)
{
    struct Case {
        const char* what;
        const char* type;
        std::string_view event;
        std::any data;
        int amount;
        int turns;
    };
    // A plain number gives moves or seconds. For moves it is also the number of turns the bombs
    // gain; for seconds they gain a fixed number. A pack names its turns itself, and 0 is used
    // when it names none. A value that is neither, such as the text "4", changes nothing.
    const Case cases[] = {
        {"moves as a number", "move", BubbleEvent::ADD_MOVES, 4, 4, 4},
        {"moves from a pack", "move", BubbleEvent::ADD_MOVES, Json{{"CherryBombs", 10}, {"Moves", 4}}, 4, 10},
        {"seconds as a number", "time", BubbleEvent::ADD_TIME, 15, 15, BubbleMain::CHERRY_EXTENSION_FOR_TIME},
        {"seconds from a pack", "time", BubbleEvent::ADD_TIME, Json{{"CherryBombs", 2}, {"Time", 30}}, 30, 2},
        {"a pack that names no turns", "move", BubbleEvent::ADD_MOVES, Json{{"Moves", 5}}, 5, 0},
        {"something else", "move", BubbleEvent::ADD_MOVES, std::string("4"), 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const bool timed = std::string_view(c.type) == "time";
        Json level = levelOf(c.type, 12, {{"1", 10}}, 9, timed ? 60 : 0);
        // The bomb stands where row and column are the same, so the map's row-first order and the
        // board's column-first call reach the same cell.
        level["crysMap"][5][5] = 81;
        level["cherryBombTime"] = 5;
        BubbleMain& session = open(level);
        auto* bomb = dynamic_cast<CherryBombBall*>(session.field()->cellAt(5, 5).ball().get());
        ASSERT_NE(bomb, nullptr);
        // All three values are read before the event, so the checks are on the differences and
        // don't depend on the level's limits.
        const int countdown = bomb->countdownTime();
        const int movesLeft = session.gdata()->movesLeft();
        const int timeLeft = session.gdata()->timeLeft();
        session.dispatcher()->dispatchEventWith(std::string(c.event), false, c.data);
        EXPECT_EQ(bomb->countdownTime(), countdown + c.turns);
        if (timed) {
            EXPECT_EQ(session.gdata()->timeLeft(), timeLeft + c.amount);
        } else {
            EXPECT_EQ(session.gdata()->movesLeft(), movesLeft + c.amount);
        }
    }
}

TEST_F(LevelSession, ATimeOutDuringARefusedSwapEndsTheLevelOnceTheBoardRests)
{
    BubbleMain& session = open(levelOf("time", 12, {{"1", 10}}, 1, 60));
    ASSERT_TRUE(startTheClock(session));
    // (5, 5) and (6, 5) make no line: the pieces swing back.
    swap(5, 5, 6, 5);
    ASSERT_FALSE(session.field()->isAtRest());
    // The tick that ran out stops the clock and finds the board busy.
    session.stopCountdown();
    session.gdata()->setTimeLeft(0);
    session.finishGameOnTime();
    EXPECT_EQ(session.typeEndGame(), -1);
    ASSERT_TRUE(ended(session, 60));
    EXPECT_EQ(session.typeEndGame(), BubbleMain::END_GAME_LOSE_TIME);
    // A swap that is refused isn't counted as a move.
    EXPECT_EQ(session.gdata()->moves, 0);
}

TEST_F(LevelSession, ABoardThatSaysItHasNoMoveLeftEndsTheLevelWithTheNoMovesCode)
{
    BubbleMain& session = open(levelOf("move", 12, {{"1", 10}}, 5));
    // The event goes out on the board's own dispatcher, which the session listens to. It is
    // answered within the call, so the checks need no frame in between.
    session.field()->dispatcher()->dispatchEventWith(std::string(BubbleEvent::NO_MOVES), false, {});
    EXPECT_EQ(session.typeEndGame(), BubbleMain::END_GAME_NO_MOVES);
    EXPECT_TRUE(GamePanel::stopGame);
    EXPECT_TRUE(session.field()->isGameFinished());
}

TEST_F(LevelSession, ThePanelsCloseRefusesOnlyWhileABoosterPlays)
{
    BubbleMain& session = open(levelOf("move", 12, {{"1", 10}}, 9));
    GamePanel& panel = *GamePanel::instance();
    // A booster chosen but not yet played does not hold the pause back; one that plays does.
    panel.boosterIslelected = true;
    // This flag is static. It is set and cleared by hand around the first call, so the two calls
    // to onClose differ in nothing else.
    ManualBooster::boosterPlay = true;
    panel.onClose();
    EXPECT_FALSE(session.paused());
    ManualBooster::boosterPlay = false;
    panel.onClose();
    EXPECT_TRUE(session.paused());
    // The panel's flag was set for the test only and is put back before the level is resumed.
    panel.boosterIslelected = false;
    driver->pressBack();
    ASSERT_TRUE(driver->advanceUntil([&session] { return !session.paused(); }, 60));
}

TEST_F(LevelSession, TheTutorialSwitchRunsTheTutorialOfALevelThatIsNotThePlayersOwn)
{
    // The first level's lessons played as the second level, which the player has not reached.
    Json level = *Game::getLevelById(1);
    level["id"] = 2;
    ASSERT_NE(User::player().level(), 2);
    for (const bool always : {false, true}) {
        SCOPED_TRACE(always ? "switch on" : "switch off");
        HelperQX::resetForTests();
        HelperQX::seeHelperNow = always;
        BubbleMain& session = open(level);
        // The result of the wait is itself compared: with the switch off, the 90 frames must pass
        // without a helper, so false is the expected answer in that case.
        EXPECT_EQ(driver->advanceUntil([] { return HelperQX::onScreenSessionHelper; }, 90), always);
        // A helper that is still up would stand over the level when it is given up, so it is taken
        // down first.
        HelperQX::getInstance().destroyHelper(true);
        session.surrender();
        ASSERT_TRUE(backOnTheMap());
    }
    HelperQX::resetForTests();
}

TEST_F(LevelSession, NoMoveLeftWithTheGoalsMetFiresTheStandingSpecialsAndThenEndsAsAWin)
{
    // An empty set of goals counts as met from the start. With the one move marked as used, only
    // the standing special keeps the level from ending.
    BubbleMain& session = open(levelOf("move", 12, Json::object(), 1));
    session.gdata()->moves = 1;
    session.field()->upgradeRandomVegetableToSuper();
    // Counts the pieces whose subtype lies between the pumpkin's and the aubergine's super bomb,
    // both included. A cell without a piece is read as 0.
    const auto specials = [&session] {
        int count = 0;
        for (IBubbleCell* cell : session.field()->getFieldCells()) {
            const std::uint32_t subtype = cell->ball() ? cell->ball()->getSubType() : 0;
            count += subtype >= BallModel::SUPERBOMB_PUMPKIN && subtype <= BallModel::SUPERBOMB_AUBERGINE ? 1 : 0;
        }
        return count;
    };
    ASSERT_EQ(specials(), 1);
    // Asked to end for want of a possible move. Because the goals are met, this must turn into a
    // win and not a loss once the specials have fired.
    session.checkEndGame(BubbleMain::END_GAME_NO_POSSIBLES);
    // The special fires first, on a board that still plays; the win follows when it has come to rest. Its blast can
    // set off a long chain of falls and new specials: over 60 draws the board came to rest after 24 to 504 frames.
    EXPECT_EQ(session.typeEndGame(), -1);
    ASSERT_TRUE(ended(session, 1800));
    EXPECT_EQ(session.typeEndGame(), BubbleMain::END_GAME_WIN);
    EXPECT_EQ(specials(), 0);
    ASSERT_TRUE(backOnTheMap());
    EXPECT_EQ(reportedCodes(), std::vector<int>{BubbleMain::END_GAME_WIN});
}

TEST_F(LevelSession, OnABossEveryHitCountsItsDamageAndTheMoodFollowsTheHealth)
{
    BubbleMain& session = open(levelOf("boss", 15, {{"1", 2}, {"2", 2}}, 9));
    CounterPanel* goals = session.counter();
    ASSERT_TRUE(goals && goals->isBossMode() && goals->bossPanel());
    std::vector<int> moods;
    for (int i = 0; i < 4; ++i) {
        BallModel piece;
        piece.setType(LevelGoals::WATERMELON);
        // The arrival ends a recorded flight, so the piece is registered before it is handed over.
        CounterPanel::registerFlyingToCounterElement(&piece);
        session.addCollectedItem(piece);
        moods.push_back(goals->bossPanel()->moodCalledFor());
    }
    // The goals add up to four hits, 25 points each. The mood climbs as the health falls and stays
    // at 4 for the last two hits.
    EXPECT_EQ(moods, (std::vector<int>{2, 3, 4, 4}));
    EXPECT_EQ(session.gdata()->score(), 100);
    // Whatever the kinds: four watermelons meet a goal of two peppers and two watermelons, and the next rest wins.
    EXPECT_TRUE(goals->checkTargets());
    // Marks all nine moves as used. With the goals met, the end test must prefer the win to the
    // loss for spent moves.
    session.gdata()->moves = 9;
    session.checkEndGame();
    EXPECT_EQ(session.typeEndGame(), BubbleMain::END_GAME_WIN);
}

TEST_F(LevelSession, TheOlderChainTurnsAnUnknownClearIntoItsCodeAndOffersTheLastChance)
{
    BubbleMain& session = open(levelOf("move", 12, {{"1", 10}}, 9));
    // Code 7 below the first score target is 9, a loss; the older chain then offers the last chance.
    EndGameDialogManager::setEndGameData(session.gdata(), BubbleMain::END_GAME_UNKNOWN_CLEAR, false);
    EndGameDialogManager::endGameDialogs();
    EXPECT_EQ(EndGameDialogManager::typeEndGame(), BubbleMain::END_GAME_CLEAR_NO_SCORE);
    ASSERT_TRUE(queued("LevelFailedLastChanceDialog"));
    ASSERT_TRUE(standsShown("LevelFailedLastChanceDialog"));
    driver->pressBack();
    ASSERT_TRUE(driver->advanceUntil([this] { return queued("RetryLevelDialog"); }, 200));
    // The report carries the code the chain worked out, not the one it was given.
    EXPECT_EQ(reportedCodes(), std::vector<int>{BubbleMain::END_GAME_CLEAR_NO_SCORE});
}

TEST_F(LevelSession, ATimedStartClosedByAnyHideLetsTheClockGo)
{
    BubbleMain& session = open(levelOf("time", 12, {{"1", 10}}, 1, 30));
    ASSERT_TRUE(driver->advanceUntil(
        [] { return queued("StartLevelOnTime") && StartLevelOnTime::getInstance()->onScreen(); }, 120));
    // By now the dialog takes touches and would react to a tap on Start. The clock must still be
    // held, since nothing has closed the dialog.
    driver->advance(25);
    EXPECT_TRUE(StartLevelOnTime::onScreenLvOnTime);
    EXPECT_FALSE(session.countdownRunning());
    // A network switch closes every dialog; the level's clock must not stay held for the rest of the level.
    Dialog::hideAll();
    ASSERT_TRUE(driver->advanceUntil([&session] { return session.countdownRunning(); }, 60));
    EXPECT_FALSE(StartLevelOnTime::onScreenLvOnTime);
    EXPECT_FALSE(queued("StartLevelOnTime"));
}

TEST_F(LevelSession, ATimedStartShownWhileATurnIsBeingMeasuredStandsOnTheTurnedScreenAndStartsTheClock)
{
    BubbleMain& session = open(levelOf("time", 12, {{"1", 10}}, 1, 30));
    ASSERT_TRUE(startTheClock(session));
    // The window turns; the game measures the new size at once and lays itself out a frame later. The timed start
    // comes up in that frame, while the layout still has the upright screen.
    const double uprightHeight = Dim::guiRect.height;
    // Injects the raw window event and advances a single frame, which leaves the game between
    // measuring and laying out. The two checks after it make sure the test has hit exactly that
    // gap; outside it the rest would prove nothing.
    driver->runtime().injectResize(1280, 720);
    driver->advance();
    ASSERT_EQ(Dim::W, 1280);
    ASSERT_EQ(Dim::guiRect.height, uprightHeight) << "the layout should not have turned yet";
    StartLevelOnTime::getInstance()->showDialog();
    ASSERT_TRUE(standsShown("StartLevelOnTime"));
    ASSERT_NE(Dim::guiRect.height, uprightHeight);
    const pf::Ref<StartLevelOnTime> start = StartLevelOnTime::getInstance();
    // Measured on the stage and compared with the new height of 720. A dialog placed for the old
    // upright screen would reach beyond it.
    const pf::Rectangle onStage = start->child<pf::DisplayObject>("backPlaceHolder")->getBounds(&driver->stage());
    EXPECT_GE(onStage.y, 0);
    EXPECT_LE(onStage.bottom(), 720);
    auto button = start->child<pf::DisplayObject>("btnStart");
    ASSERT_TRUE(button);
    const pf::Point centre = button->getBounds(&driver->stage()).center();
    EXPECT_GE(centre.y, 0);
    EXPECT_LE(centre.y, 720);
    driver->tap("StartLevelOnTime/btnStart");
    EXPECT_TRUE(driver->advanceUntil([&session] { return session.countdownRunning(); }, 60));
    EXPECT_FALSE(StartLevelOnTime::onScreenLvOnTime);
}

TEST_F(LevelSession, TheOlderChainOffersAPackAtTheThirdFailureWhichSellsOnceOrCountsAFailureWhenClosed)
{
    // Builds a catalogue entry for a pack. The moves it grants are in its pack data, next to the
    // seconds and the turns for cherry bombs.
    auto pack = [](const char* id, const char* price, const char* moves) {
        return Json{{"id", id},
                    {"type", "purchase"},
                    {"price", price},
                    {"pack_data", {{"time", "60"}, {"move", moves}, {"cherry", "10"}}}};
    };
    ShopListItems::getInstance().initList(Json::array({pack("40", "30", "10"), pack("50", "33", "15")}));
    Json& local = Connection::load();
    local["user"]["coins"] = 100;
    Connection::save(local);
    User::player().setCoins(100);
    BubbleMain& session = open(levelOf("move", 43, {{"1", 10}}, 1));
    session.gdata()->setScore(60);
    auto failAgain = [&session] {
        // Records two failures on level 43, so the one that follows is the third, which is when a
        // pack is offered. The end data is set again each time because the chain reads it.
        PackManager::instance().update_pack_status(PackManager::FAILS_COUNT, 43, 2);
        EndGameDialogManager::setEndGameData(session.gdata(), BubbleMain::END_GAME_LOSE_MOVE, false);
        EndGameDialogManager::endGameDialogs();
    };

    // The third failure with 60 and no pack bought yet brings the 40% pack.
    failAgain();
    ASSERT_TRUE(standsShown("PackLevelFailedLastChanceDialog", 200));
    pf::Ref<PackLevelFailedLastChanceDialog> offer = PackLevelFailedLastChanceDialog::instance();
    ASSERT_TRUE(driver->advanceUntil([&offer] { return offer->touchable(); }, 30));
    EXPECT_EQ(offer->booster()->id(), "40");
    EXPECT_EQ(offer->getChild<pf::TextField>("counter")->text(), "+10 " + LangManager::get("label_moves_left_2"));
    auto buy = offer->getChild<Button>("buy_button");
    buy->click();
    buy->click();
    // Until the order is answered the close button and the back key do nothing either.
    offer->getChild<Button>("close_button")->click();
    driver->pressBack();
    ASSERT_TRUE(driver->advanceUntil([] { return !PackLevelFailedLastChanceDialog::exists(); }, 200));
    // The first pack costs 30 of the 100 gold, once. The level still had its one move because no
    // swap was made, and the pack adds 10, hence 11. Buying also sets the count of failures back
    // to 0.
    EXPECT_EQ(User::player().coins(), 70);
    EXPECT_EQ(session.gdata()->movesLeft(), 11);
    EXPECT_TRUE(PackManager::isBuyPack40);
    EXPECT_FALSE(PackManager::isBuyPack50);
    EXPECT_EQ(JsonRead::intAt(PackManager::packRecord(43), PackManager::FAILS_COUNT), 0);
    EXPECT_TRUE(reports.empty()) << "a bought pack lets the level go on";
    EXPECT_TRUE(Dialog::queue().empty());

    // With the 40% pack bought a score of 60 brings the 50% pack; closed, it counts one failure and ends the level.
    failAgain();
    ASSERT_TRUE(standsShown("PackLevelFailedLastChanceDialog", 200));
    offer = PackLevelFailedLastChanceDialog::instance();
    ASSERT_TRUE(driver->advanceUntil([&offer] { return offer->touchable(); }, 30));
    EXPECT_EQ(offer->booster()->id(), "50");
    // Too little gold opens the bank, and the offer waits for another tap.
    User::player().setCoins(10);
    offer->getChild<Button>("buy_button")->click();
    ASSERT_TRUE(offer->pending());
    ASSERT_TRUE(driver->advanceUntil([&offer] { return !offer->pending(); }, 200));
    EXPECT_TRUE(BuySeedsPopup::exists());
    EXPECT_TRUE(PackLevelFailedLastChanceDialog::exists());
    BuySeedsPopup::instance()->hide();
    driver->advance(30);
    // Puts back the 70 gold that the save still holds, so the check at the end shows that the
    // refused order charged nothing.
    User::player().setCoins(70);
    offer->getChild<Button>("close_button")->click();
    ASSERT_TRUE(driver->advanceUntil([this] { return queued("RetryLevelDialog"); }, 200));
    EXPECT_EQ(reportedCodes(), std::vector<int>{BubbleMain::END_GAME_LOSE_MOVE});
    EXPECT_EQ(User::player().coins(), 70);
    // The two failures recorded before the offer don't add up with this one: after the close the
    // count is 1.
    EXPECT_EQ(JsonRead::intAt(PackManager::packRecord(43), PackManager::FAILS_COUNT), 1);
}

TEST_F(LevelSession, TheOlderChainOffersThePlainLastChanceWhenTheCatalogueDoesNotSellThePack)
{
    ShopListItems::getInstance().initList(Json::array());
    BubbleMain& session = open(levelOf("move", 43, {{"1", 10}}, 1));
    session.gdata()->setScore(60);
    // The same two earlier failures and the same score as for the pack offer, so the empty
    // catalogue is the only reason for the plain dialog.
    PackManager::instance().update_pack_status(PackManager::FAILS_COUNT, 43, 2);
    EndGameDialogManager::setEndGameData(session.gdata(), BubbleMain::END_GAME_LOSE_MOVE, false);
    EndGameDialogManager::endGameDialogs();
    ASSERT_TRUE(standsShown("LevelFailedLastChanceDialog", 200));
    EXPECT_FALSE(PackLevelFailedLastChanceDialog::exists() && PackLevelFailedLastChanceDialog::instance()->onScreen());
    driver->pressBack();
    ASSERT_TRUE(driver->advanceUntil([this] { return queued("RetryLevelDialog"); }, 200));
    EXPECT_EQ(reportedCodes(), std::vector<int>{BubbleMain::END_GAME_LOSE_MOVE});

    // Asked for directly, the offer of a pack that is not sold shows nothing and says so.
    PackLevelFailedLastChanceDialog::instance()->showResults(BubbleMain::END_GAME_LOSE_MOVE, 43, "move", 40);
    driver->advance(30);
    EXPECT_FALSE(PackLevelFailedLastChanceDialog::instance()->onScreen());
    // The refused offer leaves its trace in the log, which is the one sign that separates it from
    // an offer that was simply never asked for.
    EXPECT_NE(Log::getInstance().getLog().find("E PackLevelFailedLastChanceDialog: no pack 40\n"), std::string::npos);
    // Looking up the dialog created it although it was never shown. It is dropped here so that it
    // doesn't stay behind.
    PackLevelFailedLastChanceDialog::resetForTests();
}

// --- The goal counter ----------------------------------------------------------------------------------------------

TEST_F(LevelSession, TheLiveLevelAnswersTheBoardTheBonusAndItsOwnLinks)
{
    using Case = PlayedCase;
    Json cherryLevel = levelOf("move", 12, {{"1", 10}}, 9);
    cherryLevel["crysMap"][5][5] = 81;
    const Case cases[] = {
        {"a collected piece's bonus seconds fly to the clock", levelOf("time", 12, {{"1", 10}}, 1, 60),
         [this](BubbleMain& session) {
             ASSERT_TRUE(startTheClock(session));
             pf::Ref<BaseBall> piece = BaseBall::of(session.field()->cellAt(0, 0).ball());
             // The first call gives back nothing and the second the label that reads +7, so a
             // caller can't count on a label from the first call.
             EXPECT_EQ(piece->setBonusTime(7), nullptr);
             pf::Ref<pf::DisplayObject> first = piece->setBonusTime(7);
             ASSERT_TRUE(first);
             EXPECT_EQ(std::dynamic_pointer_cast<pf::TextField>(first)->text(), "+7");
             EXPECT_TRUE(session.isAvailableForExtraTime());
             // From 20 a clock that only runs down can't pass 22, so a higher value shows that the
             // seven seconds arrived. It can't pass 27 either, and a little less is fine because
             // the clock runs while the bonus flies.
             session.gdata()->setTimeLeft(20);
             linePeppersUp();
             ASSERT_TRUE(driver->advanceUntil([&session] { return session.gdata()->timeLeft() > 22; }, 240));
             EXPECT_LE(session.gdata()->timeLeft(), 27);
         }},
        {"only a running timed level below its first target takes bonus seconds", levelOf("move", 12, {{"1", 10}}, 9),
         [](BubbleMain& session) {
             EXPECT_FALSE(session.isAvailableForExtraTime());
             EXPECT_NE(session.getDump().find("- _typeEndGame : -1"), std::string::npos);
         }},
        {"the bonus's links reach the timed level", levelOf("time", 12, {{"1", 10}}, 1, 60),
         [this](BubbleMain& session) {
             ASSERT_TRUE(startTheClock(session));
             MegaHarvest::Links& links = MegaHarvest::links();
             session.gdata()->setTimeLeft(12);
             EXPECT_EQ(links.timeLeft(), 12.0);
             links.stopCountdown();
             EXPECT_FALSE(session.countdownRunning());
             const int score = session.gdata()->score();
             // Turns five seconds into five points at a time: 12 becomes 7, then 2, then 0. The
             // last step takes the two seconds that are left and must not go below zero.
             links.convertTimeToScore();
             EXPECT_EQ(session.gdata()->timeLeft(), 7);
             EXPECT_EQ(session.gdata()->score(), score + 5);
             links.convertTimeToScore();
             links.convertTimeToScore();
             EXPECT_EQ(session.gdata()->timeLeft(), 0);
             // The pieces that a goal needs, and only those, take extra value.
             const CellList valued = links.extraValueCells();
             EXPECT_FALSE(valued.empty());
             for (IBubbleCell* cell : valued) {
                 EXPECT_TRUE(session.checkTypeForExtraValue(cell->ball()->type()));
             }
             // Peppers, type 1, are the level's goal and take extra value; type 3 is named by no
             // goal and does not.
             EXPECT_TRUE(session.checkTypeForExtraValue(1));
             EXPECT_FALSE(session.checkTypeForExtraValue(3));
             links.endGame(BubbleMain::END_GAME_LOSE_TIME);
             EXPECT_EQ(session.typeEndGame(), BubbleMain::END_GAME_LOSE_TIME);
             EXPECT_FALSE(session.isAvailableForExtraTime());
         }},
        {"the board's questions about the panels and the counter", levelOf("move", 12, {{"1", 10}}, 9),
         [](BubbleMain& session) {
             const pf::Point clock = session.getClockPosition();
             const pf::Point expected = GamePanel::instance()->getClockPosition();
             EXPECT_EQ(clock.x, expected.x);
             EXPECT_EQ(clock.y, expected.y);
             BallModel flower;
             // The flight is registered first, so that the arrival has something to end. The count
             // drops by one and is raised again further down when the butterfly takes off.
             CounterPanel::registerFlyingToCounterElement(&flower);
             const int flying = CounterPanel::countFlyElementsNow();
             session.addCollectedFlower(&flower);
             EXPECT_EQ(CounterPanel::countFlyElementsNow(), flying - 1);
             IBoardSession& link = session.field()->session();
             EXPECT_EQ(link.backdropWidth(), session.fieldBackdropWidth() * session.scaleX());
             EXPECT_FALSE(link.tutorialHighlights(nullptr));
             link.hideTutorial();
             // A butterfly takes off from the combination's trigger and flies to its goal.
             BubbleCombination combination;
             // The combination is put together by hand from a single cell. The trigger gives the
             // take-off point and its position is the only one that belongs to the combination, so
             // the neighbour is rejected.
             combination.triggerBall = session.field()->cellAt(3, 3).ball();
             combination.cellCoordinates = {combination.triggerBall->pos()};
             EXPECT_TRUE(BubbleField::checkInCombination(combination, *combination.triggerBall));
             EXPECT_FALSE(BubbleField::checkInCombination(combination, *session.field()->cellAt(4, 3).ball()));
             session.field()->addButterfly(combination);
             EXPECT_EQ(CounterPanel::countFlyElementsNow(), flying);
             // Ends the level through the board's link. playEach then finds an end code and does
             // not surrender the session again.
             link.endGame(BubbleMain::END_GAME_SURRENDER);
             EXPECT_EQ(session.typeEndGame(), BubbleMain::END_GAME_SURRENDER);
         }},
        {"a destroyed swamp stops the swamps spreading; a mushroom cell starts its infection",
         levelOf("move", 12, {{"1", 10}}, 9),
         [](BubbleMain& session) {
             session.field()->setSwampExpansionAllowed(true);
             BubbleAnimator::dispatchBubbleEvent(BubbleEvent::SWAMP_DESTROYED);
             EXPECT_FALSE(session.field()->swampExpansionAllowed());
             EXPECT_FALSE(session.mushroomsInfected);
             // The cell that starts the infection and the list of cells it reaches are passed in,
             // so no mushroom has to stand on the board. The session only has to note that the
             // infection has begun.
             session.startMushroomInfection(session.field()->cellAt(4, 4), {BubblePosition(4, 5)});
             EXPECT_TRUE(session.mushroomsInfected);
         }},
        {"a cherry bomb's blast plays on its cell and then calls back", cherryLevel,
         [this](BubbleMain& session) {
             auto* cherry = dynamic_cast<CherryBombBall*>(session.field()->cellAt(5, 5).ball().get());
             ASSERT_NE(cherry, nullptr);
             EXPECT_EQ(session.field()->cellOf(*cherry), static_cast<IBubbleCell*>(&session.field()->cellAt(5, 5)));
             // The callback writes to a variable of this function. It is bound to an object that
             // lives just as long, so a late blast has no claim on that variable.
             const auto scope = pf::make<LocalScope>();
             bool done = false;
             cherry->explodeCompleteCallback = pf::weak(scope, [&done] { done = true; });
             cherry->explode();
             // explode() only starts the animation. The callback comes some frames later, so code
             // that follows it directly must not expect the bomb to be finished.
             EXPECT_FALSE(done);
             EXPECT_TRUE(driver->advanceUntil([&done] { return done; }, 300));
         }},
    };
    playEach(cases);
}

TEST_F(LevelSession, TheLinksThatTheLevelLaysReachItsBoardClockTutorialFlagsAndOffers)
{
    ShopListItems::getInstance().initList(
        Json::array({Json{{"id", "2"}, {"name", "pick"}, {"type", "booster"}, {"need", 3}, {"price_level", 29}},
                     Json{{"id", "3"}, {"name", "locust"}, {"type", "booster"}, {"need", 5}, {"price_level", 49}}}));
    User::player().setLevel(20);
    using Case = PlayedCase;
    const Case cases[] = {
        {"the mechanics reach the level's own bus and know it paused", levelOf("move", 3, {{"1", 10}}, 9),
         [](BubbleMain& session) {
             EXPECT_EQ(MechanicsLinks::levelDispatcher(), session.dispatcher().get());
             EXPECT_FALSE(MechanicsLinks::levelPaused());
             session.pause(true);
             EXPECT_TRUE(MechanicsLinks::levelPaused());
             session.pause(false);
             // A booster's lesson is on screen only in the booster's own level.
             HelperQX::onScreen = true;
             EXPECT_TRUE(MechanicsLinks::boosterLessonOnScreen(ShopListItems::BOOST_PICK));
             EXPECT_FALSE(MechanicsLinks::boosterLessonOnScreen(ShopListItems::BOOST_LOCUST));
             HelperQX::onScreen = false;
             EXPECT_FALSE(MechanicsLinks::boosterLessonOnScreen(ShopListItems::BOOST_PICK));
         }},
        {"a booster brought to its lesson's target marks its hint shown and holds the cursor",
         levelOf("move", 12, {{"1", 10}}, 9),
         [](BubbleMain&) {
             EXPECT_FALSE(MechanicsLinks::boosterHintWasShown(ShopListItems::BOOST_PICK));
             EXPECT_TRUE(MechanicsLinks::boosterHintWasShown(ShopListItems::BOOST_PLUS_1)) << "it has no hint";
             EXPECT_FALSE(GamePanelLinks::tutorialFlag("pickInGameHintWasShown"));
             // One call does three things that are checked next: it notes the position, marks the
             // hint as shown and freezes the cursor. The flags are static, which is why they are
             // cleared after each case.
             MechanicsLinks::boosterInRightPosition(ShopListItems::BOOST_PICK);
             EXPECT_TRUE(HelperQX::pickIsInRightPosition);
             EXPECT_TRUE(MechanicsLinks::boosterHintWasShown(ShopListItems::BOOST_PICK));
             EXPECT_TRUE(GamePanelLinks::tutorialFlag("pickInGameHintWasShown"));
             EXPECT_TRUE(MechanicsLinks::cursorFrozen());
             MechanicsLinks::boosterInRightPosition(ShopListItems::BOOST_CAT);
             EXPECT_TRUE(HelperQX::catIsInRightPosition);
             EXPECT_TRUE(HelperQX::catInGameHintWasShown);
             GamePanelLinks::tutorialSaveFlag("locustInGameHintWasShown", true);
             EXPECT_TRUE(HelperQX::locustInGameHintWasShown);
             EXPECT_TRUE(MechanicsLinks::boosterHintWasShown(ShopListItems::BOOST_LOCUST));
             // A name that isn't known reads as not shown instead of failing.
             EXPECT_FALSE(GamePanelLinks::tutorialFlag("noSuchHint"));
         }},
        {"the bought-seconds popup stops and restarts the level's clock", levelOf("time", 12, {{"1", 10}}, 1, 60),
         [this](BubbleMain& session) {
             ASSERT_TRUE(startTheClock(session));
             BuySeedsPopupMobile::LevelClock& clock = BuySeedsPopupMobile::levelClock();
             EXPECT_TRUE(clock.timedLevelOnScreen());
             // The popup may restart the clock while the level runs. After the end the answer must
             // change, or closing the popup would set the clock of a finished level going.
             EXPECT_TRUE(clock.canResume());
             clock.stop();
             EXPECT_FALSE(session.countdownRunning());
             clock.start();
             EXPECT_TRUE(session.countdownRunning());
             session.endGame(BubbleMain::END_GAME_LOSE_TIME);
             EXPECT_FALSE(clock.canResume()) << "the level has ended";
         }},
        {"the board's offer proposes the boosters the player lacks and the gold sale",
         levelOf("move", 12, {{"1", 10}}, 9),
         [this](BubbleMain&) {
             const BubbleSuggest::SeedsOffer& offer = BubbleSuggest::seedsOffer;
             ASSERT_TRUE(offer.joined());
             EXPECT_TRUE(offer.mayOffer());
             HelperQX::onScreen = true;
             EXPECT_FALSE(offer.mayOffer()) << "not over a lesson";
             HelperQX::onScreen = false;
             // The player owns neither booster, so both are proposed; one pick in stock takes the
             // pick off the list.
             EXPECT_EQ(offer.boostersToOffer(), (std::vector<std::string>{"2", "3"}));
             UserBoosters::addBooster("2", 1);
             EXPECT_EQ(offer.boostersToOffer(), std::vector<std::string>{"3"});
             EXPECT_EQ(offer.needActionPack(), SeedPacksList::needActionPack());
             offer.offerBooster("3");
             ASSERT_TRUE(PurchaseProofPopUp::exists());
             EXPECT_TRUE(driver->advanceUntil([] { return PurchaseProofPopUp::instance()->onScreen(); }, 60));
             // Bought there for the in-level price, with the gold of the save; the booster bar then shows the stock
             // as the purchase left it: the two picks of the save.
             Json& local = Connection::load();
             local["user"]["coins"] = 500;
             local["user"]["level"] = 20;
             local["user_boosters"] = Json::array({Json{{"booster_id", "2"}, {"count", 2}}});
             Connection::save(local);
             User::player().setCoins(500);
             driver->advance(10);
             PurchaseProofPopUp::instance()->buyBtn()->click();
             // The price inside a level is 49, so 451 gold are left. The single pick that was
             // added to the live stock is replaced by the save's two.
             ASSERT_TRUE(driver->advanceUntil([] { return User::player().coins() == 500 - 49; }, 120));
             driver->advance(10);
             EXPECT_EQ(UserBoosters::getCountById("2"), 2);
             pf::Ref<Container> pick;
             for (const auto& item : GamePanel::instance()->boostersArray()) {
                 if (item->name() == "pick") {
                     pick = item;
                 }
             }
             ASSERT_TRUE(pick);
             auto badge = pick->getChild<Container>("count");
             EXPECT_TRUE(badge->visible());
             EXPECT_EQ(badge->getChild<pf::TextField>("txt")->text(), "2");
             driver->advance(20);
             offer.openSaleDialog();
             ASSERT_TRUE(SeedsSaleDialog::exists());
             pf::Ref<Dialog> sale = SeedsSaleDialog::getInstance();
             EXPECT_FALSE(queued(sale->name())) << "no sale pack is on offer: it gives up its place";
             // The sale dialog was created but gave up its place in the queue. The wait for the
             // map needs the list of created dialogs to be empty, so it is taken out here before
             // the instance is reset.
             std::erase(Dialog::createdDialogs(), sale);
             SeedsSaleDialog::resetForTests();
         }},
        {"the panel finds the pieces that take extra value and the goal's pictures",
         levelOf("move", 12, {{"1", 10}}, 9),
         [](BubbleMain& session) {
             const std::vector<BallRef> valued = GamePanelLinks::ballsThatNeedExtraValue();
             ASSERT_FALSE(valued.empty());
             for (const BallRef& piece : valued) {
                 EXPECT_TRUE(session.checkTypeForExtraValue(piece->type()));
             }
             const auto backdrops = HelperLinks::goalBackdrops();
             ASSERT_FALSE(backdrops.empty());
             EXPECT_EQ(backdrops.front(), GamePanel::returnVegetablesBg());
         }},
        {"the tutorial finds a cell's backdrop by its place and the panel's accept button",
         levelOf("move", 12, {{"1", 10}}, 9),
         [](BubbleMain&) {
             BubbleField* field = BubbleField::getInstance();
             ASSERT_TRUE(field);
             // Plain cells draw no backdrop of their own: one is laid in as a special cell's would be.
             auto laid = pf::make<pf::Sprite>();
             // The lookup goes by this name, column 2 and row 3. Asking for 3, 2 must find
             // nothing, which shows that the two numbers aren't mixed up.
             laid->setName("cell_2_3");
             field->cellsLayer().addChild(laid);
             EXPECT_EQ(HelperLinks::cellBackdrop(2, 3), laid);
             EXPECT_FALSE(HelperLinks::cellBackdrop(3, 2));
             laid->removeFromParent();
             const pf::Ref<pf::DisplayObject> accept = HelperLinks::acceptBoosterButton();
             ASSERT_TRUE(accept);
             EXPECT_EQ(accept, GamePanel::returnAcceptBoosterBtn());
         }},
    };
    // This table has its own loop, because its cases set static tutorial flags and leave dialogs
    // open, which playEach doesn't clear up.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what));
        BubbleMain& session = open(c.level);
        c.check(session);
        HelperQX::onScreen = false;
        HelperQX::pickIsInRightPosition = HelperQX::locustIsInRightPosition = HelperQX::catIsInRightPosition = false;
        HelperQX::pickInGameHintWasShown = HelperQX::locustInGameHintWasShown = HelperQX::catInGameHintWasShown = false;
        if (session.typeEndGame() < 0) {
            // Hides what the case left open, one dialog at a time with 20 frames to leave, before
            // the level is given up. The limit of ten keeps a dialog that won't go from holding
            // the loop for ever.
            for (int tries = 0; tries < 10 && Dialog::current(); ++tries) {
                Dialog::current()->hide();
                driver->advance(20);
            }
            session.surrender();
        }
        ASSERT_TRUE(backOnTheMap());
    }
}

// A booster's lesson on the level: the panel hides its pointer and tutor when the booster is chosen, lights the
// booster's target and hides the lesson once the booster is used.
TEST_F(LevelSession, ThePanelsTutorialLinksReachTheBoostersLessonOnTheLevel)
{
    ShopListItems::getInstance().initList(
        Json::array({Json{{"id", "2"}, {"name", "pick"}, {"type", "booster"}, {"need", 3}, {"price_level", 29}}}));
    User::player().setLevel(3);
    // The lesson teaches the pick the player has.
    UserBoosters::addBooster("2", 1);
    HelperQX::resetForTests();
    // The switch makes the lesson run although the player's own progress might not call for it. It
    // is turned off again before the level is left.
    HelperQX::seeHelperNow = true;
    Json level = *Game::getLevelById(3);
    level["id"] = 3;
    BubbleMain& session = open(level);
    // The flag alone isn't enough: the helper must exist and have its layout, because the test
    // takes the arrow and the tutor out of that layout.
    ASSERT_TRUE(driver->advanceUntil(
        [] { return HelperQX::onScreen && HelperQX::exists() && HelperQX::getInstance().layout(); }, 120));
    HelperQX& lesson = HelperQX::getInstance();
    ASSERT_TRUE(GamePanelLinks::tutorialOnScreen());
    // The lesson has pointed at the pick.
    driver->advance(30);

    pf::Ref<pf::DisplayObject> arrow = lesson.layout()->getChild("arrow_big");
    pf::Ref<pf::DisplayObject> tutor = lesson.layout()->child<Container>("helper");
    ASSERT_TRUE(arrow && tutor);
    // Both parts fade and are not removed, so the references stay good and the check is on their
    // opacity after a few frames.
    GamePanelLinks::tutorialHidePointer();
    driver->advance(15);
    EXPECT_DOUBLE_EQ(arrow->alpha(), 0);
    EXPECT_DOUBLE_EQ(tutor->alpha(), 0);

    GamePanel& panel = *GamePanel::instance();
    // Set to true first, so that the hint can be seen to turn it off.
    panel.acceptBoosterBtnAvailable = true;
    GamePanelLinks::tutorialHintForBooster();
    EXPECT_FALSE(panel.acceptBoosterBtnAvailable) << "the accept button waits for the target";
    ASSERT_EQ(lesson.hotItems().size(), 1u);
    const pf::Point target = centreOf(3, 3);
    // The lit area is compared with the middle of the piece at column 3, row 3, both in stage
    // coordinates.
    EXPECT_TRUE(lesson.hotItems().front()->getBounds(nullptr).contains(target)) << "the pick's target";

    GamePanelLinks::tutorialHide();
    EXPECT_FALSE(HelperQX::onScreen);
    EXPECT_FALSE(GamePanelLinks::tutorialOnScreen());
    // Either outcome is accepted: the helper is gone, or it is still there but completely faded
    // out.
    EXPECT_TRUE(driver->advanceUntil([] { return !HelperQX::exists() || HelperQX::getInstance().alpha() == 0; }, 30));
    HelperQX::seeHelperNow = false;
    session.surrender();
    ASSERT_TRUE(backOnTheMap());
    HelperQX::resetForTests();
}

TEST_F(LevelSession, ThePanelsLinksReachTheLevelAndTheGoalCounterShowsItsBossAndGlows)
{
    ShopListItems::getInstance().initList(
        Json::array({Json{{"id", "4"}, {"name", "plus1"}, {"type", "booster"}, {"need", 0}, {"price_level", 39}}}));
    User::player().setLevel(20);
    using Case = PlayedCase;
    const Case cases[] = {
        {"moves bought on the panel reach the level; the locust finds the row's first cell from the left",
         levelOf("move", 12, {{"1", 10}}, 9),
         [](BubbleMain& session) {
             const int left = session.gdata()->movesLeft();
             GamePanelLinks::addMoves(5);
             EXPECT_EQ(session.gdata()->movesLeft(), left + 5);
             CounterPanel* goals = CounterPanel::instance();
             ASSERT_NE(goals, nullptr);
             const pf::Point counter = FloatingWordsLayer::counterPosition(1);
             EXPECT_EQ(counter.x, goals->getCounterPosition(1).x);
             EXPECT_EQ(counter.y, goals->getCounterPosition(1).y);
             BubbleField& board = *session.field();
             // A point half a cell to the left of the board, at the height of the middle of row 3.
             // The locust's lookup takes it for the first cell of that row, while the ordinary
             // lookup finds no cell there.
             const pf::Point offBoard = board.layerMain().localToGlobal({-IBubbleCell::CELL_SIZE / 2.0, 3.5 * 71});
             EXPECT_EQ(GamePanelLinks::cellByCoordsForLocust(offBoard), &board.cellAt(0, 3));
             EXPECT_EQ(GamePanelLinks::cellByCoords(offBoard), nullptr);
             EXPECT_FALSE(CounterPanel::returnBoss()) << "no boss on a move level";
             // The glow lies once under the goal's icon.
             auto& row = const_cast<CounterPanel::Element&>(goals->elements().front());
             ASSERT_TRUE(row.image);
             const int children = row.image->numChildren();
             goals->addColorGlow(row);
             goals->addColorGlow(row);
             ASSERT_EQ(row.image->numChildren(), children + 1);
             pf::Ref<pf::DisplayObject> glow = row.image->getChildByName("glow");
             ASSERT_TRUE(glow);
             // Children with a lower index are drawn first, so a smaller index puts the glow
             // behind the picture.
             EXPECT_LT(row.image->getChildIndex(glow.get()),
                       row.image->getChildIndex(
                           row.image->getChildByName("counterPicture" + std::to_string(row.idElement)).get()));
         }},
        {"the panel stops and starts the clock", levelOf("time", 12, {{"1", 10}}, 1, 60),
         [this](BubbleMain& session) {
             ASSERT_TRUE(startTheClock(session));
             GamePanelLinks::stopCountdown();
             // Stops and restarts through the panel's links, with no dialog in between, so the
             // change must be visible at once.
             EXPECT_FALSE(session.countdownRunning());
             GamePanelLinks::startCountdown();
             EXPECT_TRUE(session.countdownRunning());
         }},
        {"the boss throws his shot and the counter names his picture", levelOf("boss", 11, {{"1", 10}}, 9),
         [this](BubbleMain&) {
             CounterPanel* goals = CounterPanel::instance();
             ASSERT_TRUE(goals && goals->bossPanel());
             pf::Ref<pf::DisplayObject> boss = CounterPanel::returnBoss();
             ASSERT_TRUE(boss);
             // The picture that the counter hands out has to be the one for the boss's current
             // state, since the state can change which picture is shown.
             EXPECT_EQ(boss, goals->bossPanel()->_currentStateBoss);
             EXPECT_EQ(boss->name(), "boss");
             MechanicsLinks::bossShoot();
             EXPECT_TRUE(goals->bossPanel()->shotRunning());
             EXPECT_TRUE(driver->advanceUntil([goals] { return !goals->bossPanel()->shotRunning(); }, 120));
         }},
        {"the rain from the panel falls on the board and spends the booster", levelOf("move", 12, {{"1", 10}}, 9),
         [this](BubbleMain&) {
             UserBoosters::addBooster("4", 1);
             GamePanel* panel = GamePanel::instance();
             ASSERT_NE(panel, nullptr);
             // The bar is refreshed after the stock changed; the touch below needs the booster to
             // be there as one the player owns.
             panel->updateBoosters();
             pf::Ref<Container> plusOne;
             for (const auto& item : panel->boostersArray()) {
                 if (item->name() == "plus1") {
                     plusOne = item;
                 }
             }
             ASSERT_TRUE(plusOne);
             // This booster needs no target, so the touch alone uses it. It is taken from the
             // stock by the time the rain begins, and the play flag holds the level until the rain
             // has ended.
             panel->onTouchBooster(plusOne);
             // The rain's pictures load first.
             ASSERT_TRUE(driver->advanceUntil([] { return ManualBooster::boosterPlay; }, 60))
                 << "the rain holds the level";
             EXPECT_EQ(UserBoosters::getCountById("4"), 0);
             EXPECT_TRUE(driver->advanceUntil([] { return !ManualBooster::boosterPlay; }, 400));
         }},
    };
    playEach(cases);
}

TEST_F(LevelSession, ABossWonWithMovesLeftOutsideHeroModeTurnsThemIntoScoreOneATimeAndThenReportsTheWin)
{
    BubbleMain& session = open(levelOf("boss", 11, {{"1", 3}}, 5));
    // The goals are met, and the board finds no move left: code 12 with the goals met is a win.
    BallModel vegetable;
    vegetable.setType(1);
    // Handed straight to the counter, without a flight and without a move, so the goals are met
    // while all five moves are still left.
    for (int i = 0; i < 3; ++i) {
        CounterPanel::instance()->addCollectedItem(vegetable);
    }
    const int score = session.gdata()->score();
    session.endGame(BubbleMain::END_GAME_NO_POSSIBLES);
    EXPECT_EQ(session.typeEndGame(), BubbleMain::END_GAME_WIN);
    EXPECT_EQ(session.gdata()->movesLeft(), 5) << "the moves turn after a pause";
    // Catching the count at 3 on the way down shows that the moves are turned one at a time. If
    // they went together, the count would jump from 5 to 0 and this wait would fail.
    ASSERT_TRUE(driver->advanceUntil([&session] { return session.gdata()->movesLeft() == 3; }, 60));
    ASSERT_TRUE(driver->advanceUntil([&session] { return session.gdata()->movesLeft() == 0; }, 120));
    ASSERT_TRUE(backOnTheMap(900));
    ASSERT_EQ(reportedCodes(), std::vector<int>{BubbleMain::END_GAME_WIN});
    // Five moves left, five points each.
    EXPECT_EQ(session.gdata()->score(), score + 25);
}

// Tests the goal counter alone, with no running game. build() makes the game data and the slots
// the counter writes into, arrive() stands for a piece that has finished its flight, and label()
// reads what the player would see. The record of flights is static, so it is reset after each
// test.
class GoalCounter : public testing::Test {
protected:
    void TearDown() override
    {
        // A test that stopped before build() has no counter to take down.
        if (goals) {
            // The counter is torn down explicitly before the static state is reset. Tests that
            // build a second one call this themselves first.
            goals->destructor();
        }
        CounterPanel::resetForTests();
        Game::extraDamageToBoss = 0;
    }

    void build(const Json& goalsJson, std::string_view type = "move")
    {
        Json level = levelOf(type, 12, goalsJson);
        game = std::make_shared<Game>(Game::Params{std::make_shared<Json>(level), {}});
        for (auto& slot : slots) {
            slot = pf::make<Container>(std::make_shared<LayoutRecord>());
            slot->namedChildren()["check"] = pf::make<pf::Sprite>();
            slot->namedChildren()["count_text"] = pf::make<pf::TextField>(100, 30);
            slot->addChild(slot->namedChildren()["check"]);
        }
        goals = pf::make<CounterPanel>();
        goals->createCounterPanel(game, slots);
    }

    /// The piece arrives at its goal icon after its flight.
    void arrive(int type, int extra = 0)
    {
        BallModel piece;
        piece.setType(type);
        piece.setExtraValue(extra);
        // An arrival has to match a recorded flight; a piece that was never registered would be
        // counted as well, but with a line in the log.
        CounterPanel::registerFlyingToCounterElement(&piece);
        goals->addCollectedItem(piece);
    }

    std::string label(std::size_t slot) const
    {
        // The lookup throws if the slot lacks its text, so a wrongly built slot fails clearly
        // instead of reading as empty.
        return std::static_pointer_cast<pf::TextField>(slots[slot]->namedChildren().at("count_text"))->text();
    }

    std::shared_ptr<Game> game;
    std::array<pf::Ref<Container>, CounterPanel::SLOTS> slots;
    pf::Ref<CounterPanel> goals;
};

TEST_F(GoalCounter, ThreePeppersAndTwoOfFiveWatermelonsRead62WithThePepperTicked)
{
    build({{"2", 5}, {"1", 3}});
    // The slots follow the kinds' order, not the level's.
    EXPECT_EQ(label(0), "0/3");
    EXPECT_EQ(label(1), "0/5");
    EXPECT_FALSE(slots[2]->visible());
    for (int i = 0; i < 3; ++i) {
        arrive(LevelGoals::PEPPER);
    }
    arrive(LevelGoals::WATERMELON);
    arrive(LevelGoals::WATERMELON);
    // The score is the share of the goals that is met, in whole percent: 3 peppers and 2
    // watermelons are 5 of 8, or 62.5, which reads 62.
    EXPECT_EQ(game->score(), 62);
    EXPECT_EQ(label(0), "3/3");
    EXPECT_EQ(label(1), "2/5");
    EXPECT_TRUE(slots[0]->namedChildren().at("check")->visible());
    EXPECT_FALSE(slots[1]->namedChildren().at("check")->visible());
    EXPECT_FALSE(goals->checkTargets());
    EXPECT_TRUE(goals->isQuestElementComplete(LevelGoals::PEPPER));
    EXPECT_TRUE(goals->hasAnyQuestVegetableIncomplete());
    EXPECT_EQ(CounterPanel::countFlyElementsNow(), 0);
    // A kind that no goal names counts nothing.
    arrive(LevelGoals::TOMATO);
    EXPECT_EQ(game->score(), 62);
    // A piece with extra value 2 counts 3.
    arrive(LevelGoals::WATERMELON, 2);
    // One melon counted as three brings 5 to 8 of 8. Points added afterwards go on top, so the
    // score may pass 100.
    EXPECT_EQ(game->score(), 100);
    EXPECT_TRUE(goals->checkTargets());
    goals->addingScore(5);
    EXPECT_EQ(game->score(), 105);
}

// A pepperbox and a butterfly that reach their goals count one each and end their flights; one that no goal names
// only ends its flight; a grant to every goal counts on each goal's label.
TEST_F(GoalCounter, BoxesAndButterfliesCountOnTheirGoalsAndAGrantCountsOnEveryGoal)
{
    build({{"8", 2}, {"10", 3}, {"1", 4}});
    int box = 0;
    int butterfly = 0;
    // The registry tells flights apart by address, so the address of a plain local variable serves
    // as well as a real object.
    CounterPanel::registerFlyingToCounterElement(&box);
    CounterPanel::registerFlyingToCounterElement(&butterfly);
    goals->addCollectedPepperbox(&box);
    goals->addCollectedButterfly(&butterfly);
    EXPECT_EQ(goals->getQuestElementCount(LevelGoals::PEPPERBOX), 1);
    EXPECT_EQ(goals->getQuestElementCount(LevelGoals::WORM), 1);
    EXPECT_EQ(goals->getQuestElementCount(LevelGoals::PEPPER), 0);
    EXPECT_EQ(goals->getQuestElementCount(LevelGoals::WATERMELON), 0) << "no such goal";
    EXPECT_EQ(CounterPanel::countFlyElementsNow(), 0);

    // Adds two to each goal whether or not it needs them: the box goes from 1 to 3 although its
    // goal is 2, and its label reads 3/2.
    goals->addAllCounts(2);
    EXPECT_EQ(goals->getQuestElementCount(LevelGoals::PEPPERBOX), 3);
    EXPECT_EQ(goals->getQuestElementCount(LevelGoals::WORM), 3);
    EXPECT_EQ(goals->getQuestElementCount(LevelGoals::PEPPER), 2);
    // Sorted before the comparison, so the check is on the texts and not on which goal sits in
    // which slot.
    std::vector<std::string> labels = {label(0), label(1), label(2)};
    std::sort(labels.begin(), labels.end());
    EXPECT_EQ(labels, (std::vector<std::string>{"2/4", "3/2", "3/3"}));

    // The old counter and the static record of flights are both cleared, so the second part starts
    // from nothing.
    goals->destructor();
    CounterPanel::resetForTests();
    build({{"1", 4}});
    int stray = 0;
    CounterPanel::registerFlyingToCounterElement(&stray);
    goals->addCollectedButterfly(&stray);
    EXPECT_EQ(goals->getQuestElementCount(LevelGoals::PEPPER), 0);
    EXPECT_EQ(CounterPanel::countFlyElementsNow(), 0);
}

TEST_F(GoalCounter, OnlyTheFirstFourKindsCountAndNoGoalsMeansZeroOfZero)
{
    build({{"700", 1}, {"6", 1}, {"5", 1}, {"4", 1}, {"3", 1}});
    // Five kinds are named but there is room for four. The basket is the one left out, so it
    // neither counts nor raises the total, and its arrival leaves the score at 0.
    EXPECT_EQ(goals->totalRequiredElements(), 4);
    EXPECT_FALSE(goals->checkTypeRequiredForQuest(LevelGoals::BASKET));
    arrive(LevelGoals::BASKET);
    EXPECT_EQ(game->score(), 0);
    EXPECT_TRUE(goals->checkTypeForExtraValue(LevelGoals::PUMPKIN));
    // The piece has a type that a goal needs, yet as a cherry bomb it can't take extra value.
    EXPECT_FALSE(goals->checkTypeForExtraValue(LevelGoals::PUMPKIN, BallModel::CHERRY_BOMB));

    goals->destructor();
    build(Json::object());
    // Without goals the targets count as met while the score stays at 0; the share of nothing must
    // not be worked out as a division by zero.
    EXPECT_TRUE(goals->checkTargets());
    EXPECT_EQ(goals->totalRequiredElements(), 0);
    EXPECT_EQ(game->score(), 0);
    goals->addingScore(5);
    EXPECT_EQ(game->score(), 5);
}

TEST_F(GoalCounter, TheRegistryRefusesATwiceRegisteredFlightAndIgnoresStrangers)
{
    build({{"1", 3}});
    int flower = 0;
    CounterPanel::registerFlyingToCounterElement(&flower);
    // Registering the same flight twice is an error in the caller and throws. The count stays at
    // 1, so the failed call has left no half-made entry.
    EXPECT_THROW(CounterPanel::registerFlyingToCounterElement(&flower), std::logic_error);
    EXPECT_EQ(CounterPanel::countFlyElementsNow(), 1);
    goals->addCollectedFlower(&flower);
    EXPECT_EQ(CounterPanel::countFlyElementsNow(), 0);
    // The flight has already ended. Ending it again, or removing one that was never registered,
    // must leave the count at 0 and not take it below.
    goals->addCollectedFlower(&flower);
    int stranger = 0;
    CounterPanel::unregisterFlyingToCounterElement(&stranger);
    EXPECT_EQ(CounterPanel::countFlyElementsNow(), 0);
}

TEST_F(GoalCounter, APieceThatNoGoalNeedsLeavesTheFlightRecordAlone)
{
    build({{"1", 3}});
    // The log is shared by the whole program. Its length is kept so that only what this test adds
    // is searched.
    const std::size_t before = Log::getInstance().getLog().size();
    // A tomato fades out on the board without a flight; when it is gone the counter hears of it all the same.
    BallModel tomato;
    tomato.setType(LevelGoals::TOMATO);
    goals->addCollectedItem(tomato);
    const std::string logged = Log::getInstance().getLog().substr(before);
    EXPECT_EQ(logged.find(CounterPanel::UNKNOWN_REMOVAL), std::string::npos) << logged;
    EXPECT_EQ(CounterPanel::countFlyElementsNow(), 0);
    // One that flew all the same is taken off, so the end test does not wait for it for ever.
    CounterPanel::registerFlyingToCounterElement(&tomato);
    goals->addCollectedItem(tomato);
    EXPECT_EQ(CounterPanel::countFlyElementsNow(), 0);
    EXPECT_EQ(game->score(), 0);
    // A goal piece that never flew is still counted and named in the log.
    BallModel pepper;
    pepper.setType(LevelGoals::PEPPER);
    goals->addCollectedItem(pepper);
    EXPECT_NE(Log::getInstance().getLog().find(CounterPanel::UNKNOWN_REMOVAL, before), std::string::npos);
    EXPECT_EQ(label(0), "1/3");
}

TEST_F(GoalCounter, OnABossEachArrivalCountsTheChosenExtraDamage)
{
    Game::extraDamageToBoss = 2;
    build({{"1", 6}}, "boss");
    arrive(LevelGoals::PEPPER);
    // With two extra, an arrival counts three: 3 of 6 is 50 percent, and the second arrival meets
    // the goal. Without the extra damage six arrivals would be needed.
    EXPECT_EQ(game->score(), 50);
    EXPECT_FALSE(goals->checkTargets());
    arrive(LevelGoals::PEPPER);
    EXPECT_TRUE(goals->checkTargets());
}

TEST_F(LevelSession, OutOfMovesTwoQuickTapsOnBuyPayOnceThenDecliningLeadsToRetryAndTheMap)
{
    stockPlusFive();
    BubbleMain& session = open(levelOf("move", 12, {{"1", 10}}, 1));
    linePeppersUp();
    ASSERT_TRUE(ended(session));
    ASSERT_TRUE(standsShown("LevelFailedLastChanceDialog"));
    EXPECT_TRUE(driver->isShown("LevelFailedLastChanceDialog/buy_button"));
    EXPECT_FALSE(driver->isShown("LevelFailedLastChanceDialog/use_button"));
    auto buy = std::dynamic_pointer_cast<Button>(driver->get("LevelFailedLastChanceDialog/buy_button"));
    ASSERT_TRUE(buy);
    // The local save holds the gold that a purchase without a network charges.
    Connection::load()["user"]["coins"] = 58;
    Connection::save(Connection::load());
    User::player().setCoins(58);
    buy->click();
    buy->click();
    // The back key waits for the order's outcome too.
    driver->pressBack();
    ASSERT_TRUE(driver->advanceUntil([&session] { return session.gdata()->movesLeft() == 5; }, 120));
    driver->advance(60);
    EXPECT_EQ(User::player().coins(), 29);
    EXPECT_EQ(session.gdata()->movesLeft(), 5);
    EXPECT_TRUE(reports.empty());

    // Out of moves again: the second offer is declined with the close button.
    ASSERT_TRUE(driver->advanceUntil([&session] { return session.field()->isEnableMove(); }, 200));
    // The moves that were bought come on top of the level's limit. The counter of used moves is
    // therefore set to 1 + 5 = 6, which leaves none, and the end test is then called by hand.
    session.gdata()->moves = session.gdata()->maxMoves + 5;
    session.checkEndGame();
    ASSERT_TRUE(standsShown("LevelFailedLastChanceDialog", 200));
    driver->tap("LevelFailedLastChanceDialog/close_button");
    ASSERT_TRUE(standsShown("RetryLevelDialog", 200));
    EXPECT_EQ(reportedCodes(), std::vector<int>{BubbleMain::END_GAME_LOSE_MOVE});
    EXPECT_EQ(User::player().coins(), 29);
    // The back key does what the close button does: the curtain and the map, and no second report.
    driver->pressBack();
    driver->pressBack();
    ASSERT_TRUE(backOnTheMap());
    EXPECT_EQ(reports.size(), 1u);
}

TEST_F(LevelSession, TheResultsShowTheStarsOfTheScoreAndTheFirstWayOutWins)
{
    const std::pair<int, int> cases[] = {{1500, 1}, {2500, 2}, {3500, 3}};
    for (const auto& [score, stars] : cases) {
        SCOPED_TRACE(score);
        reports.clear();
        BubbleMain& session = open(levelOf("move", 1, {{"1", 3}}, 5));
        linePeppersUp();
        ASSERT_TRUE(ended(session));
        // The score is changed after the win was decided and before the dialog appears, because
        // the dialog works out its stars from the value it finds then.
        session.gdata()->setScore(score);
        ASSERT_TRUE(standsShown("LevelCompletedResultsDialog", 400));
        ASSERT_TRUE(LevelCompletedResultsDialog::isOnScreen);
        ASSERT_TRUE(driver->advanceUntil([] { return !LevelLoadingPanel::onScreen; }, 200));
        // The stars appear one after another, so the test lets the dialog play for a while before
        // it counts them.
        driver->advance(40);
        EXPECT_EQ(LevelCompletedResultsDialog::getInstance()->starsVisible(), stars);
        EXPECT_EQ(reportedCodes(), std::vector<int>{BubbleMain::END_GAME_WIN});
        auto next = std::dynamic_pointer_cast<Button>(driver->get("LevelCompletedResultsDialog/btnContinue"));
        ASSERT_TRUE(next);
        // Three ways out in a row, two clicks and the back key. The first one leaves; the others
        // must neither report again nor disturb the return to the map.
        next->click();
        next->click();
        driver->pressBack();
        ASSERT_TRUE(backOnTheMap());
        EXPECT_FALSE(LevelCompletedResultsDialog::isOnScreen);
        EXPECT_EQ(reports.size(), 1u);
    }
}

TEST_F(LevelSession, TheResultsListTheNewScoreAmongFriendsThroughATurnAndLeaveAfterTheList)
{
    std::vector<pf::Ref<SocApiUser>> all;
    for (const char* id : {"11", "12"}) {
        auto user = std::make_shared<SocApiUser>();
        user->network_id = id;
        user->first_name = std::string("F") + id;
        all.push_back(user);
    }
    FriendsAllList::setAllFriends(all);
    FriendsAppList::setAppFriends({"11", "12"});
    // The stored list still has the player's old score of 1200, which would put them behind the
    // friend with 2000. Friend 12 has no entry for this level.
    FriendsAppList::setTopScoresForLevel(
        1, Json::array({Json{{"user_id", "11"}, {"score", 2000}}, Json{{"user_id", "me"}, {"score", 1200}}}));
    User::player().user_id = "me";
    BubbleMain& session = open(levelOf("move", 1, {{"1", 3}}, 5));
    linePeppersUp();
    ASSERT_TRUE(ended(session));
    session.gdata()->setScore(2500);
    ASSERT_TRUE(standsShown("LevelCompletedResultsDialog", 400));
    pf::Ref<LevelCompletedResultsDialog> results = LevelCompletedResultsDialog::getInstance();
    ASSERT_TRUE(driver->advanceUntil([&results] { return results->topList().shown(); }, 120));
    auto scores = [&results] {
        std::vector<std::pair<std::string, int>> rows;
        for (const auto& row : results->topList().panel()->rows()) {
            rows.emplace_back(row->friendData().me ? "me" : row->friendData().network_id,
                              row->friendData().currentLevelScore);
        }
        return rows;
    };
    // The new 2500 replaces the stored 1200 and moves the player to the top, and a friend without
    // a score is listed with 0. The same rows must come back after the turn.
    const std::vector<std::pair<std::string, int>> expected = {{"me", 2500}, {"11", 2000}, {"12", 0}};
    EXPECT_EQ(scores(), expected);
    EXPECT_TRUE(dynamic_cast<TopFriendsPanelMobilePort*>(results->topList().panel().get()));

    // A turn swaps the list for the landscape one and keeps the player's new score.
    driver->resize(1280, 720);
    driver->advance(10);
    ASSERT_TRUE(results->topList().shown());
    EXPECT_FALSE(dynamic_cast<TopFriendsPanelMobilePort*>(results->topList().panel().get()));
    EXPECT_EQ(scores(), expected);

    // Continue: the list slides out first and the dialog takes no more taps; then it leaves.
    pf::Ref<TopFriendsPanel> list = results->topList().panel();
    auto next = results->getChild<Button>("btnContinue");
    next->click();
    // A few frames after the click the list is still sliding. The dialog is locked against further
    // taps but not yet hiding, which fixes the order of the two departures.
    driver->advance(4);
    EXPECT_FALSE(results->touchable());
    EXPECT_FALSE(results->hiding()) << "the dialog waits for its list";
    ASSERT_TRUE(driver->advanceUntil([&list] { return list->destroyed(); }, 30));
    ASSERT_TRUE(driver->advanceUntil([] { return !LevelCompletedResultsDialog::isOnScreen; }, 60));
    EXPECT_EQ(reports.size(), 1u);
    // Both friend lists are static and are emptied for the tests that follow.
    FriendsAppList::clear();
    FriendsAllList::clear();
}

} // namespace
} // namespace hd

namespace hd {
namespace {

/// The centre of a display object on the stage.
pf::Point stageCentre(const pf::DisplayObject& object)
{
    // Without a target the bounds are in stage coordinates. The middle is taken from the box,
    // because an object's own origin need not lie at its centre.
    const pf::Rectangle box = object.getBounds(nullptr);
    return {box.x + box.width / 2, box.y + box.height / 2};
}

TEST_F(LevelSession, APickFromTheBoosterBarClearsTheAimedPieceWithoutCostingAMove)
{
    ShopListItems::getInstance().initList(Json::array({Json{{"id", "2"},
                                                            {"name", "pick"},
                                                            {"type", "booster"},
                                                            {"price", "59"},
                                                            {"price_level", "29"},
                                                            {"need", "3"},
                                                            {"count", "3"},
                                                            {"count_level", "1"},
                                                            {"texture_atlas", "AtlasBoosterPick"}}}));
    // Two picks in stock, in the local save that a level without a network spends from.
    Connection::load()["user_boosters"] = Json::array({Json{{"booster_id", "2"}, {"count", 2}}});
    Connection::save(Connection::load());
    UserBoosters::setList(std::vector<UserBooster>{{"2", "", 2, 0}});
    User::player().setLevel(20);
    BubbleMain& session = open(levelOf("move", 20, {{"1", 10}}, 9));
    pf::Ref<pf::DisplayObject> pick = GamePanel::returnBooster("pick");
    ASSERT_TRUE(pick);
    const pf::Point pickAt = stageCentre(*pick);
    driver->tapAt(pickAt.x, pickAt.y);

    // The cursor zooms in over the board; the player then aims at the piece in cell 5, 5 and accepts.
    ASSERT_TRUE(driver->advanceUntil([&session] { return session.field()->currentBoosterId == 2; }, 60));
    driver->advance(30);
    // The reference keeps the old piece alive, so a new piece in that cell can't have the same
    // address and the comparison below is reliable.
    const BallRef aimed = session.field()->cellAt(5, 5).ball();
    ASSERT_TRUE(aimed);
    const pf::Point target = centreOf(5, 5);
    driver->tapAt(target.x, target.y);
    driver->advance(20);
    pf::Ref<pf::DisplayObject> accept = GamePanel::returnAcceptBoosterBtn();
    ASSERT_TRUE(accept && accept->visible());
    const pf::Point acceptAt = stageCentre(*accept);
    driver->tapAt(acceptAt.x, acceptAt.y);

    ASSERT_TRUE(driver->advanceUntil(
        [&session, &aimed] { return session.field()->cellAt(5, 5).ball() != aimed && session.field()->isEnableMove(); },
        300));
    EXPECT_EQ(UserBoosters::getCountById("2"), 1);
    EXPECT_EQ(session.gdata()->movesLeft(), 9);
    EXPECT_FALSE(ManualBooster::boosterPlay);
}

TEST_F(LevelSession, InviteOnTheRetryDialogBringsTheInvitePickerOverTheMap)
{
    // The network has to be named before the dialog opens, since without one the dialog offers no
    // invitation. The setting is static and is put back at the end.
    ZelSocApi::network = std::string(ZelSocApi::VKMOBILE);
    BubbleMain& cherry = open(levelOf("move", 16, {{"1", 10}}, 9));
    cherry.isCherryBoomTime = true;
    cherry.endGame(BubbleMain::END_GAME_CHERRY_BOOM);
    ASSERT_TRUE(standsShown("LevelFailedLastChanceDialog"));
    driver->pressBack();
    ASSERT_TRUE(standsShown("RetryLevelDialog", 300));
    driver->advance(25);
    pf::Ref<RetryLevelDialog> retry = RetryLevelDialog::getInstance();
    // The left edge of the retry button has to lie beyond the right edge of the invite button, so
    // the two do not overlap.
    EXPECT_GT(retry->getChild("ok_button")->x(),
              retry->getChild("invite_button")->x() + retry->getChild("invite_button")->width())
        << "retry stands beside invite";
    driver->tap("RetryLevelDialog/invite_button");
    ASSERT_TRUE(standsShown("SendInvitesToFriendsDialog", 600));
    EXPECT_EQ(Display::getInstance().screen(), Display::MAP_SCREEN);
    EXPECT_FALSE(LevelLoadingPanel::onScreen);
    ZelSocApi::network = std::string(ZelSocApi::NO);
}

TEST_F(LevelSession, WithoutANetworkTheRetryDialogOffersOnlyTheRetryInItsMiddle)
{
    ZelSocApi::network = std::string(ZelSocApi::NO);
    BubbleMain& cherry = open(levelOf("move", 16, {{"1", 10}}, 9));
    cherry.isCherryBoomTime = true;
    cherry.endGame(BubbleMain::END_GAME_CHERRY_BOOM);
    ASSERT_TRUE(standsShown("LevelFailedLastChanceDialog"));
    driver->pressBack();
    ASSERT_TRUE(standsShown("RetryLevelDialog", 300));
    driver->advance(25);
    pf::Ref<RetryLevelDialog> retry = RetryLevelDialog::getInstance();
    EXPECT_FALSE(driver->isShown("RetryLevelDialog/invite_button")) << "nobody could be invited";
    // Both boxes are measured in the dialog's own coordinates, so their middles can be compared
    // directly. A difference of up to two units is accepted.
    const pf::Rectangle ok = retry->getChild("ok_button")->getBounds(retry.get());
    const pf::Rectangle header = retry->getChild("header")->getBounds(retry.get());
    EXPECT_NEAR(ok.x + ok.width / 2, header.x + header.width / 2, 2) << "the retry stands under the ribbon's middle";
}

// The level's settings button slides its own strip out and back; the strip's sound button turns the sound and shows
// it, and its exit button pauses the level as the back key does.
TEST_F(LevelSession, TheLevelsSettingsStripTogglesTheSoundAndItsExitPausesTheLevel)
{
    BubbleMain& session = open(levelOf("move", 12, {{"1", 10}}, 9));
    auto strip = Main::settingsPanelInstance;
    ASSERT_TRUE(strip);
    ASSERT_TRUE(strip->gameMod()) << "the level's strip has its exit button";
    EXPECT_FALSE(strip->visible());
    driver->tap("GamePanel/btnSettings");
    driver->advance(12);
    ASSERT_TRUE(strip->panelShown());

    const bool soundBefore = SoundManager::isSoundEnabled();
    driver->tap("SettingsPanelMobile/btnSound");
    EXPECT_NE(SoundManager::isSoundEnabled(), soundBefore);
    // The button's frame shows the state after the tap: frame 2 when the sound was on and is now
    // off, frame 1 the other way round. The second tap puts the player's setting back.
    EXPECT_EQ(strip->btnSound()->frame(), soundBefore ? "2" : "1");
    driver->tap("SettingsPanelMobile/btnSound");
    EXPECT_EQ(SoundManager::isSoundEnabled(), soundBefore);

    // The settings button again slides it back in.
    driver->tap("GamePanel/btnSettings");
    driver->advance(12);
    EXPECT_FALSE(strip->panelShown());
    EXPECT_FALSE(strip->visible());

    driver->tap("GamePanel/btnSettings");
    driver->advance(12);
    ASSERT_TRUE(strip->panelShown());
    EXPECT_FALSE(session.paused());
    // The session is paused within the tap itself, while the quit dialog may take some frames to
    // be queued.
    driver->tap("SettingsPanelMobile/btnExit");
    EXPECT_TRUE(session.paused());
    EXPECT_TRUE(driver->advanceUntil([] { return queued("QuitLevelDialog"); }, 30));
    // Going on from the quit dialog resumes the level and takes the dialog away.
    ASSERT_TRUE(standsShown("QuitLevelDialog"));
    pf::Ref<QuitLevelDialog> quit = QuitLevelDialog::getInstance();
    // The level goes on at once, while the dialog is still sliding out; the two checks follow
    // without a frame in between.
    quit->continueLevel();
    EXPECT_FALSE(session.paused());
    EXPECT_TRUE(quit->hiding());
}

} // namespace
} // namespace hd
