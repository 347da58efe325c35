/*
 * Runs the end-of-level bonus of MegaHarvest against a small board, with its outside calls
 * replaced by lambdas in MegaHarvest::links(). A call to act() either shows the banner or starts a
 * batch that turns leftover moves into bombs; the batch ends in explodeBombsOnField, which lands
 * in the fixture's explode(). That sets a rest timer, and play() counts it down and runs
 * endTest(), which calls act() again or finishes the level. The bonus, its links and the active
 * flag outlive a test, so the fixture sets them up and clears them each time.
 */
#include "ShownBoard.h"

#include "games/bubble/BubbleEvent.h"
#include "games/bubble/BubbleMain.h"
#include "games/bubble/mechanics/megaHarvest/MegaHarvest.h"
#include "platform/core/Random.h"
#include "utils/Log.h"

#include <gtest/gtest.h>

namespace hd::test {

namespace {

// The kind at (x, y) is (x + y) mod 6 + 1, so neighbours in a row or column differ and no line of
// three stands. Each piece is plain, which gives the bonus 64 candidates.
const std::vector<std::string> PLAIN = {
    "1 2 3 4 5 6 1 2", "2 3 4 5 6 1 2 3", "3 4 5 6 1 2 3 4", "4 5 6 1 2 3 4 5",
    "5 6 1 2 3 4 5 6", "6 1 2 3 4 5 6 1", "1 2 3 4 5 6 1 2", "2 3 4 5 6 1 2 3",
};

/// A level around the bonus: a move counter and score, the banner, and a board that fires its specials and comes
/// to rest a few frames later, when the level's end test runs as the session runs it.
class MegaHarvestTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        useBuiltArt();
        // A fixed seed keeps random choices the same from run to run.
        pf::Random::rules().setSeed(11);
        BubbleMain::megaHarvester = false;
        MegaHarvest::Links& links = MegaHarvest::links();
        links = {};
        links.level = [this] { return level; };
        links.abTest = [this] { return group; };
        links.isTimeLevel = [] { return false; };
        links.movesLeft = [this] { return moves; };
        links.convertMoveToScore = [this] {
            score += 5;
            --moves;
            // Counts conversions since the last call to explode(), which is how the tests learn
            // the size of a batch. The time link in the time level test does not touch it.
            ++bombsThisBatch;
        };
        links.showBanner = [this] { ++banners; };
        links.endGame = [this](int code) { ends.push_back(code); };
        links.lockField = [this] { ++locks; };
        links.fieldCells = [this] { return board->getFieldCells(); };
        links.explodeBombsOnField = [this](int count) { return explode(count); };
    }

    void TearDown() override
    {
        // Stop the bonus before the links are emptied and the board is dropped, because a batch
        // under way would still call lambdas that read the board.
        MegaHarvest::getInstance().stop();
        MegaHarvest::getInstance().setHarvestMode(MegaHarvest::MODE_ADD_BOMBS_CASCADE);
        MegaHarvest::links() = {};
        BubbleMain::megaHarvester = false;
        board.reset();
    }

    // The raw pointers are owned by the board's cells, so use the list before a piece is replaced.
    // explode() changes subtypes only, and the pointers hold through its loop.
    std::vector<BallModel*> specials() const
    {
        std::vector<BallModel*> list;
        for (IBubbleCell* cell : board->getFieldCells()) {
            if (cell->ball() && cell->ball()->canBeActivated()) {
                list.push_back(cell->ball().get());
            }
        }
        return list;
    }

    /// Fires the first count specials: here they only become plain again; the board rests 3 frames later.
    bool explode(int count)
    {
        // Recorded before the check for an empty list, so a call that finds nothing to fire still
        // adds an entry. The final 0 in {5, 5, 2, 0, 0} comes from such a call.
        batches.push_back(bombsThisBatch);
        bombsThisBatch = 0;
        std::vector<BallModel*> list = specials();
        if (list.empty()) {
            return false;
        }
        // A negative count means every special, and a count above the number present is cut down
        // to it.
        const std::size_t n = count < 0 ? list.size() : std::min(list.size(), std::size_t(count));
        for (std::size_t i = 0; i < n; ++i) {
            list[i]->setSubType(BallModel::DEFAULT);
        }
        // Only play() counts this down. A test that steps the board with board->frame() alone does
        // not reach endTest().
        restIn = 3;
        return true;
    }

    /// The session's end test with the goals met.
    void endTest()
    {
        // With no moves left, the remaining specials are fired first, and the level is won once a
        // call finds none. While moves remain, control goes back to the bonus for its next batch.
        if (moves == 0) {
            if (!explode(-1)) {
                ends.push_back(0);
            }
            return;
        }
        MegaHarvest::getInstance().act();
    }

    // Stops as soon as an end code is recorded; the frame limit keeps a bonus that does not finish
    // from looping forever.
    void play(int frames = 400)
    {
        for (int i = 0; i < frames && ends.empty(); ++i) {
            board->frame();
            if (restIn > 0 && --restIn == 0) {
                endTest();
            }
        }
    }

    /// The banner has gone: it sets the bonus active and calls again.
    void bannerGone()
    {
        BubbleMain::megaHarvester = true;
        MegaHarvest::getInstance().act();
    }

    std::unique_ptr<ShownBoard> board;
    int level = 7;
    std::string group = "a";
    int moves = 12;
    int score = 0;
    int banners = 0;
    int locks = 0;
    int bombsThisBatch = 0;
    int restIn = 0;
    // One entry for each call to explode(): the moves converted since the call before.
    std::vector<int> batches;
    std::vector<int> ends;
};

TEST_F(MegaHarvestTest, TwelveMovesLeftBecomeBatchesOfFiveFiveAndTwoWorthSixtyPoints)
{
    board = std::make_unique<ShownBoard>(PLAIN);
    int transformReports = 0;
    auto listener = pf::make<pf::Object>();
    BubbleAnimator::dispatcher().addEventListener(BubbleEvent::BUBBLE_ACTION_COMPLETE, listener.get(),
                                                  [&transformReports](pf::Object&) { ++transformReports; });
    MegaHarvest::getInstance().act();
    EXPECT_EQ(banners, 1);
    EXPECT_EQ(score, 0) << "the first call only shows the banner";
    bannerGone();
    // Six frames make 200 ms, so five frames fall short of the first bomb and seven are past it.
    board->frame(5);
    EXPECT_EQ(score, 0) << "the first bomb comes 200 ms after the batch starts";
    board->frame(2);
    EXPECT_EQ(score, 5);
    play();
    // After the last batch the win path fires what is left, then finds nothing more.
    EXPECT_EQ(batches, (std::vector<int>{5, 5, 2, 0, 0}));
    EXPECT_EQ(score, 60);
    EXPECT_EQ(moves, 0);
    EXPECT_EQ(ends, std::vector<int>{0});
    EXPECT_EQ(banners, 1) << "the banner shows once a level";
    EXPECT_EQ(locks, 3);
    EXPECT_EQ(transformReports, 0) << "a bomb made by the bonus sends no report for the animator";
}

TEST_F(MegaHarvestTest, ABatchIsNoLargerThanTheCandidates)
{
    std::vector<std::string> rows(8, "1* 1* 1* 1* 1* 1* 1* 1*");
    // Only the 2 and the 3 in this row are bare. The batch is therefore two although three moves
    // are left, and the piece at (2, 0) must stay plain.
    rows[0] = "1* 1* 1/51 2 3 1* 1* 1*";
    board = std::make_unique<ShownBoard>(rows);
    moves = 3;
    BubbleMain::megaHarvester = true;
    MegaHarvest::getInstance().act();
    play(20);
    // Two plain pieces on open cells: both become bombs, the leaves and the snow keep theirs.
    EXPECT_EQ(batches.front(), 2);
    EXPECT_EQ(board->ball(2, 0)->getSubType(), BallModel::DEFAULT);
}

TEST_F(MegaHarvestTest, NothingToTurnAndNothingToFireCountsTheMovesAndWins)
{
    board = std::make_unique<ShownBoard>(std::vector<std::string>(8, "1* 2* 3* 4* 5* 6* 1* 2*"));
    moves = 4;
    BubbleMain::megaHarvester = true;
    // No frame is played here, so endTest() does not run: the 4 moves become 20 points and the win
    // arrives through links.endGame, all within this call.
    MegaHarvest::getInstance().act();
    EXPECT_NE(
        Log::getInstance().getLog().find("E Megaharvest convertMovesToBombs error, not prepare targets for bombs"),
        std::string::npos);
    EXPECT_EQ(score, 20);
    EXPECT_EQ(moves, 0);
    EXPECT_EQ(ends, std::vector<int>{0});
}

TEST_F(MegaHarvestTest, OnATimeLevelFiveSecondsMakeABomb)
{
    board = std::make_unique<ShownBoard>(PLAIN);
    double seconds = 12;
    int countdownStops = 0;
    MegaHarvest::Links& links = MegaHarvest::links();
    links.isTimeLevel = [] { return true; };
    links.timeLeft = [&seconds] { return seconds; };
    links.stopCountdown = [&countdownStops] { ++countdownStops; };
    // Takes 12 seconds to 7, then 2, then 0. The last part is short but still pays the full 5
    // points, which gives 15.
    links.convertTimeToScore = [this, &seconds] {
        score += 5;
        seconds = seconds > 5 ? seconds - 5 : 0;
    };
    BubbleMain::megaHarvester = true;
    MegaHarvest::getInstance().act();
    EXPECT_EQ(countdownStops, 1);
    // 12 seconds are three parts of five, the last one short: three bombs, 600 ms.
    board->frame(19);
    EXPECT_EQ(score, 15);
    EXPECT_EQ(seconds, 0);
    EXPECT_EQ(batches, std::vector<int>{0}) << "the moves are left alone";
    EXPECT_EQ(specials().size(), 2U) << "three bombs, one of them fired";
}

TEST_F(MegaHarvestTest, OnlyLevelsAboveTheFirstHaveTheBonus)
{
    struct Case {
        int level;
        const char* group;
        bool allowed;
    };
    // Level 1 has the bonus only in groups c and d here, and level 0 lacks it even in group c.
    for (const Case& c :
         {Case{1, "a", false}, Case{2, "a", true}, Case{1, "c", true}, Case{1, "d", true}, Case{0, "c", false}}) {
        level = c.level;
        group = c.group;
        EXPECT_EQ(MegaHarvest::getInstance().isAllowed(), c.allowed) << c.level << c.group;
    }
    level = 1;
    group = "a";
    MegaHarvest::getInstance().act();
    EXPECT_EQ(banners, 0);
    EXPECT_EQ(MegaHarvest::getInstance().harvestMode(), MegaHarvest::MODE_ADD_BOMBS_CASCADE);
}

TEST_F(MegaHarvestTest, TheModesNoLevelSelectsConvertEveryMoveInOneBatchOrGiveExtraValueInstead)
{
    board = std::make_unique<ShownBoard>(PLAIN);
    MegaHarvest& bonus = MegaHarvest::getInstance();
    std::vector<int> fired;
    // Wraps the fixture's handler to record the count asked for, since batches holds only the
    // number of conversions.
    MegaHarvest::links().explodeBombsOnField = [this, &fired](int count) {
        fired.push_back(count);
        return explode(count);
    };

    // All leftover moves in one batch, then every special fires.
    bonus.setHarvestMode(MegaHarvest::MODE_ADD_BOMBS_ALL);
    BubbleMain::megaHarvester = true;
    bonus.act();
    // Twelve bombs at six frames each, with two frames to spare.
    board->frame(12 * 6 + 2);
    EXPECT_EQ(score, 60);
    EXPECT_EQ(moves, 0);
    EXPECT_EQ(batches.front(), 12);
    ASSERT_FALSE(fired.empty());
    EXPECT_EQ(fired.front(), -1);

    // Extra value instead of bombs: act makes none, the chain's step gives one extra value a move.
    moves = 7;
    score = 0;
    batches.clear();
    const int locksBefore = locks;
    bonus.setHarvestMode(MegaHarvest::MODE_ADD_EXTRABONUSES);
    bonus.act();
    board->frame(20);
    EXPECT_EQ(moves, 7);
    EXPECT_EQ(locks, locksBefore);
    EXPECT_TRUE(batches.empty());
    // The cells that may receive extra value; here those whose piece is of kind 1. The later check
    // that other kinds stay at 0 rests on this choice.
    MegaHarvest::links().extraValueCells = [this] {
        CellList peppers;
        for (IBubbleCell* cell : board->getFieldCells()) {
            if (cell->ball() && cell->ball()->type() == 1) {
                peppers.push_back(cell);
            }
        }
        return peppers;
    };
    EXPECT_EQ(bonus.addExtraBonuses(), 7);
    EXPECT_EQ(score, 35);
    EXPECT_EQ(moves, 0);
    int extra = 0;
    // Each cell can be read without a null check because explode() removes no piece and the board
    // stays full.
    for (IBubbleCell* cell : board->getFieldCells()) {
        extra += cell->ball()->extraValueTotal();
        if (cell->ball()->type() != 1) {
            EXPECT_EQ(cell->ball()->extraValueTotal(), 0);
        }
    }
    EXPECT_EQ(extra, 7);
    EXPECT_EQ(bonus.addExtraBonuses(), 0) << "no move left";
    bonus.setHarvestMode(MegaHarvest::MODE_ADD_BOMBS_CASCADE);
}

} // namespace

} // namespace hd::test
