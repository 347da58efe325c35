/*
 * Drives the match search on boards written as text and checks the records it produces. A
 * TextBoard is built from rows of cells, then BubbleMatch searches it after a swap, after a fall,
 * for a single fired piece or for a ready mix, and hands the board a pack of actions along with
 * the effects, sounds and scores that go with it. Searching leaves the pieces where they are; a
 * test that needs the outcome applies the pack itself. The cascade counter, the count of special
 * combinations and the running effects are static, so they are reset before each test. Positions
 * are written as column, then row.
 */
#include "TextBoard.h"

#include "games/bubble/BubbleAction.h"
#include "games/bubble/BubbleMatch.h"
#include "games/bubble/balls/BallCreator.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace hd::test {
namespace {

// Fills the board up to eight rows with empty cells, so a test writes out only the rows it cares
// about.
std::vector<std::string> rowsWith(std::vector<std::string> rows)
{
    rows.resize(8, ". . . . . . . .");
    return rows;
}

class MatchSearch : public testing::Test {
protected:
    // The counter starts at 1, the state of a move's first search. Tests that loop over cases call
    // this by hand, because the framework runs it once per test and the counters would otherwise
    // carry over from case to case.
    void SetUp() override
    {
        BubbleMatch::nCascade = 1;
        BubbleMatch::amountCombinations = 0;
        BubbleMatch::clearSuperPowerAnimations();
    }

    /// The player's swap as the board makes it: the test, the exchange, the counter back to 1, the first search.
    static bool swapAndSearch(TextBoard& board, BubblePosition selected, BubblePosition target)
    {
        // The triggers are the pieces themselves, not their cells, so they are taken before the
        // exchange and stay right after it. The piece from the target cell comes first.
        std::vector<BallRef> triggers = {board.ball(target.x(), target.y()), board.ball(selected.x(), selected.y())};
        // A refused swap ends here, with the pieces still in place and no pack made.
        if (!BubbleMatch::canSwap(board, selected, target, board.cells(), triggers)) {
            return false;
        }
        IBubbleCell& a = board.cell(selected.x(), selected.y());
        IBubbleCell& b = board.cell(target.x(), target.y());
        BallRef moving = a.ball();
        a.setBall(b.ball());
        b.setBall(moving);
        BubbleMatch::nCascade = 1;
        return BubbleMatch::search(board, board.cells(), true, triggers);
    }

    static std::vector<int> scores(const std::vector<ActionRef>& records)
    {
        std::vector<int> result;
        for (const ActionRef& record : records) {
            result.push_back(record->score);
        }
        return result;
    }
};

// The swap lifts a 1 into the gap of row 0 and makes four in a row. Each piece scores 30 at
// cascade 1, the counter goes to 2, and a line of four does not count as a special combination.
TEST_F(MatchSearch, FourInALineMakesNoSpecial)
{
    TextBoard board(rowsWith({"1 1 2 1 3 4 5 6", "2 3 1 4 5 6 2 3"}));
    ASSERT_TRUE(swapAndSearch(board, {2, 1}, {2, 0}));
    ASSERT_EQ(board.packs.size(), 1u);
    const BubbleActionPack& pack = board.packs[0];
    EXPECT_TRUE(recordsOfType(pack, BubbleAction::TRANSFORM).empty());
    const auto collects = recordsOfType(pack, BubbleAction::COLLECT);
    EXPECT_EQ(scores(collects), (std::vector<int>{30, 30, 30, 30}));
    for (const ActionRef& record : collects) {
        EXPECT_EQ(record->reason, BubbleActionReason::MATCH);
        EXPECT_EQ(record->from->y(), 0u);
    }
    EXPECT_EQ(BubbleMatch::nCascade, 2);
    EXPECT_EQ(BubbleMatch::amountCombinations, 0);
    EXPECT_TRUE(board.busy);
}

// The swapped piece at (2, 0) stays and is transformed for 0 points, while the other four are
// collected for 40 each.
TEST_F(MatchSearch, FiveInALineMakesTheSuperOfItsKind)
{
    TextBoard board(rowsWith({"1 1 2 1 1 3 4 5", "2 3 1 4 5 6 2 3"}));
    ASSERT_TRUE(swapAndSearch(board, {2, 1}, {2, 0}));
    const BubbleActionPack& pack = board.packs[0];
    const auto transforms = recordsOfType(pack, BubbleAction::TRANSFORM);
    ASSERT_EQ(transforms.size(), 1u);
    EXPECT_EQ(*transforms[0]->from, BubblePosition(2, 0));
    EXPECT_EQ(transforms[0]->subtype, BallModel::SUPERBOMB);
    EXPECT_EQ(transforms[0]->score, 0);
    EXPECT_TRUE(transforms[0]->breakCell);
    EXPECT_EQ(scores(recordsOfType(pack, BubbleAction::COLLECT)), (std::vector<int>{40, 40, 40, 40}));
    EXPECT_EQ(BubbleMatch::amountCombinations, 1);
    EXPECT_EQ(BubbleMatch::nCascade, 2);
    board.applyPack(pack);
    // The record names the general SUPERBOMB; applying it to a piece of type 1 gives the pepper.
    EXPECT_EQ(board.ball(2, 0)->getSubType(), BallModel::SUPERBOMB_PEPPER);
}

TEST_F(MatchSearch, ShapesMakeTheirBombs)
{
    struct Case {
        const char* what;
        std::vector<std::string> rows;
        BubblePosition selected, target;
        std::uint32_t made;
    };
    // Both swaps bring together five 3s that share the target cell. In the first, that cell ends
    // both the row and the column; in the second, it is the middle of the row and the top of the
    // column. One piece becomes the bomb and four are collected.
    const Case cases[] = {
        {"corner", {"3 4 3 3 . . . .", "5 3 6 5 . . . .", "6 3 5 6 . . . ."}, {0, 0}, {1, 0}, BallModel::L_BOMB},
        {"three-way join",
         {"5 6 3 4 . . . .", "6 3 4 3 . . . .", "4 5 3 6 . . . .", "5 6 3 4 . . . ."},
         {2, 0},
         {2, 1},
         BallModel::T_BOMB},
    };
    for (const Case& c : cases) {
        SetUp();
        TextBoard board(rowsWith(c.rows));
        ASSERT_TRUE(swapAndSearch(board, c.selected, c.target)) << c.what;
        const auto transforms = recordsOfType(board.packs[0], BubbleAction::TRANSFORM);
        ASSERT_EQ(transforms.size(), 1u) << c.what;
        EXPECT_EQ(*transforms[0]->from, c.target) << c.what;
        EXPECT_EQ(transforms[0]->subtype, c.made) << c.what;
        EXPECT_EQ(recordsOfType(board.packs[0], BubbleAction::COLLECT).size(), 4u) << c.what;
        EXPECT_EQ(BubbleMatch::amountCombinations, 1) << c.what;
    }
}

// The swap completes a line of 1s and a line of 2s. In a player's move each line is counted
// separately: one scores 20 apiece at cascade 1, the other 40 at cascade 2, and the counter ends
// at 3. The records alternate between the lines instead of listing one after the other.
TEST_F(MatchSearch, TwoLinesOfOneSwapCountAsTwoCascades)
{
    TextBoard board(rowsWith({"1 1 2 3 4 5 6 3", "2 2 1 4 5 6 3 4"}));
    ASSERT_TRUE(swapAndSearch(board, {2, 1}, {2, 0}));
    EXPECT_EQ(scores(recordsOfType(board.packs[0], BubbleAction::COLLECT)), (std::vector<int>{20, 40, 20, 40, 20, 40}));
    EXPECT_EQ(BubbleMatch::nCascade, 3);
    EXPECT_EQ(board.affected.size(), 2u);
}

TEST_F(MatchSearch, LinesAfterAFallShareTheCounter)
{
    TextBoard board(rowsWith({"1 1 1 3 4 5 6 3", "2 2 2 4 5 6 3 4"}));
    // Starting at 2 stands for a search after a fall. Both lines then score 20 x 2 = 40 per piece,
    // the counter rises once to 3, and a single sound is played for the value the search began
    // with.
    BubbleMatch::nCascade = 2;
    ASSERT_TRUE(BubbleMatch::search(board, board.cells()));
    EXPECT_EQ(scores(recordsOfType(board.packs[0], BubbleAction::COLLECT)), (std::vector<int>{40, 40, 40, 40, 40, 40}));
    EXPECT_EQ(BubbleMatch::nCascade, 3);
    EXPECT_EQ(board.comboSounds, (std::vector<int>{2}));

    // A search that finds nothing still counts, and hands an empty pack.
    TextBoard quiet(rowsWith({"1 2 1 2 . . . ."}));
    EXPECT_FALSE(BubbleMatch::search(quiet, quiet.cells()));
    ASSERT_EQ(quiet.packs.size(), 1u);
    EXPECT_TRUE(quiet.packs[0].empty());
    EXPECT_EQ(BubbleMatch::nCascade, 4);
}

TEST_F(MatchSearch, ScanOrderBeatsPriority)
{
    // The line of four down column 0 is found first; the corner and the line of five that share its cell are
    // dropped, and what is left of the row is found again as a line of four.
    TextBoard board(rowsWith({"1 2 3 . . . . .", "1 3 2 . . . . .", "1 2 3 . . . . .", "1 1 1 1 1 . . ."}));
    ASSERT_TRUE(BubbleMatch::search(board, board.cells()));
    const BubbleActionPack& pack = board.packs[0];
    EXPECT_TRUE(recordsOfType(pack, BubbleAction::TRANSFORM).empty());
    // Eight pieces, four from the column and four from the rest of the row, score 30 each. This
    // search is not a player's swap, so both lines use cascade 1.
    EXPECT_EQ(scores(recordsOfType(pack, BubbleAction::COLLECT)), std::vector<int>(8, 30));
    EXPECT_EQ(BubbleMatch::amountCombinations, 2); // the corner and the five were counted when found
}

TEST_F(MatchSearch, OnlyKeptCombinationsGiveTheirEffectsAndEachOnce)
{
    TextBoard board(rowsWith({"1 2 3 . . . . .", "1 3 2 . . . . .", "1 2 3 . . . . .", "1 1 1 1 1 . . ."}));
    ASSERT_TRUE(BubbleMatch::search(board, board.cells()));
    // The dropped corner and line of five must leave no trace here, although they were found and
    // counted.
    EXPECT_EQ(board.affected, (std::vector<std::string>{"line4 {x:0,y:0} {x:0,y:1} {x:0,y:2} {x:0,y:3}",
                                                        "line4 {x:1,y:3} {x:2,y:3} {x:3,y:3} {x:4,y:3}"}));
    EXPECT_EQ(board.comboScores, (std::vector<int>{4, 4}));
    EXPECT_EQ(board.resets, 1);

    // A search that ended on a line of five must not keep the butterfly of the next search's line of three.
    TextBoard worms(rowsWith({"602 602 602 . . . . .", "1 1 1 1 1 . . ."}));
    ASSERT_TRUE(BubbleMatch::search(worms, worms.cells()));
    EXPECT_EQ(worms.butterflies, 1);
    TextBoard more(rowsWith({"5 5 5 5 5 . . .", ". . . . . . . .", "602 602 602 . . . . ."}));
    ASSERT_TRUE(BubbleMatch::search(more, more.cells()));
    EXPECT_EQ(more.butterflies, 1);
}

// Two lines found together at cascade 1 reset once. A search that starts at cascade 2 belongs to
// the same move and must leave the values alone.
TEST_F(MatchSearch, ResetOfTemporaryExtraValuesOnlyAtTheFirstLineOfAMove)
{
    TextBoard board(rowsWith({"1 1 1 3 4 5 6 3", "2 2 2 4 5 6 3 4"}));
    ASSERT_TRUE(BubbleMatch::search(board, board.cells()));
    EXPECT_EQ(board.resets, 1);
    TextBoard later(rowsWith({"1 1 1 3 4 5 6 3"}));
    BubbleMatch::nCascade = 2;
    ASSERT_TRUE(BubbleMatch::search(later, later.cells()));
    EXPECT_EQ(later.resets, 0);
}

TEST_F(MatchSearch, WeakSpecialsCaughtInALineAreCollectedPlain)
{
    TextBoard board(rowsWith({"1 101 201 . . . . .", "2 1152 555 . . . . ."}));
    // Giving this piece type 2 completes the lower row, so both rows are lines of three and six
    // pieces are collected.
    board.cell(2, 1).ball()->setType(2);
    ASSERT_TRUE(BubbleMatch::search(board, board.cells()));
    EXPECT_EQ(recordsOfType(board.packs[0], BubbleAction::COLLECT).size(), 6u);
    EXPECT_TRUE(board.effects.empty());
    EXPECT_FALSE(board.animatorPaused);
}

// The column of 1s sets off the bomb at (2, 0). The spring at (1, 0) blocks the way left, which
// leaves five cells to the right and seven below, an area of 12. Of these, four hold pieces
// outside the line and are hit for 60 each; with the three of the line that makes seven collects.
TEST_F(MatchSearch, LBombStopsAtASpringAndHitsEmptyCellsWithPlaceholders)
{
    TextBoard board(rowsWith({"2 12 1s24 3 4 . 5 6", "3 4 1 . . . . .", "5 6 1 . . . . ."}));
    ASSERT_TRUE(BubbleMatch::search(board, board.cells()));
    const BubbleActionPack& pack = board.packs[0];
    const auto collects = recordsOfType(pack, BubbleAction::COLLECT);
    ASSERT_EQ(collects.size(), 7u);
    EXPECT_EQ(*collects[0]->from, BubblePosition(2, 0)); // the bomb itself, first, a little later
    EXPECT_EQ(collects[0]->timeout, 1);
    int hits = 0;
    for (const ActionRef& record : collects) {
        if (record->reason == BubbleActionReason::AFFECTED_BY_SUPERPOWER) {
            ++hits;
            EXPECT_EQ(record->from->y(), 0u);
            EXPECT_GT(record->from->x(), 2u);
            EXPECT_EQ(record->score, 60);
            EXPECT_TRUE(record->isHorizontal && record->isVertical);
        }
    }
    EXPECT_EQ(hits, 4);
    ASSERT_EQ(board.effects.size(), 1u);
    EXPECT_EQ(board.effects[0].subtype, BallModel::L_BOMB);
    EXPECT_EQ(board.effects[0].area.size(), 12u);
    // The animator stays paused while an effect is running and goes on when the last one reports
    // its end.
    EXPECT_TRUE(board.animatorPaused);
    EXPECT_EQ(BubbleMatch::activeSuperPowerAnimations(), 1);
    board.completeEffects();
    EXPECT_FALSE(board.animatorPaused);
    EXPECT_EQ(BubbleMatch::activeSuperPowerAnimations(), 0);
}

TEST_F(MatchSearch, AnEffectOfAFinishedBoardResumesNothing)
{
    TextBoard board(rowsWith({"2 12 1s24 3 4 . 5 6", "3 4 1 . . . . .", "5 6 1 . . . . ."}));
    ASSERT_TRUE(BubbleMatch::search(board, board.cells()));
    // Clearing cuts the running effect loose. When it ends later it must neither resume the
    // animator nor push the count below 0.
    BubbleMatch::clearSuperPowerAnimations();
    board.completeEffects();
    EXPECT_TRUE(board.animatorPaused);
    EXPECT_EQ(BubbleMatch::activeSuperPowerAnimations(), 0);
}

TEST_F(MatchSearch, AnEffectThatEndsAtOnceLetsTheAnimatorGoOnlyAfterItsPack)
{
    TextBoard board(rowsWith({"2 12 1s24 3 4 . 5 6", "3 4 1 . . . . .", "5 6 1 . . . . ."}));
    // Here the effect is over before the search has handed out its pack. The resume must still
    // wait, or the animator would go on without the actions it has to play.
    board.effectsEndAtOnce = true;
    ASSERT_TRUE(BubbleMatch::search(board, board.cells()));
    EXPECT_EQ(board.animatorLog, (std::vector<std::string>{"pause", "pack", "resume"}));
    EXPECT_EQ(BubbleMatch::activeSuperPowerAnimations(), 0);
}

TEST_F(MatchSearch, APackPlayedAtOnceMayStartTheNextSearch)
{
    // An animator that plays the pack inside the hand-over and asks for the next step at once: the counters of
    // the first search are final by then, and the nested search keeps its own.
    TextBoard board(rowsWith({"1 1 2 1 3 4 5 6", "2 3 1 4 5 6 2 3"}));
    std::vector<int> cascadeAtHandOver;
    board.onPack = [&](const BubbleActionPack& pack) {
        cascadeAtHandOver.push_back(BubbleMatch::nCascade);
        // Only the first pack starts another search; without this check each new pack would start
        // one more, without end.
        if (cascadeAtHandOver.size() == 1) {
            board.applyPack(pack);
            BubbleMatch::search(board, board.cells());
        }
    };
    ASSERT_TRUE(swapAndSearch(board, {2, 1}, {2, 0}));
    EXPECT_EQ(cascadeAtHandOver, (std::vector<int>{2, 3}));
    // The outer search returns last and must not write its own 2 over the 3 left by the nested
    // one.
    EXPECT_EQ(BubbleMatch::nCascade, 3);
}

TEST_F(MatchSearch, NestedSpecialsFireOnceAndTheWatermelonStaysToExplodeNext)
{
    // A T bomb in the line hits the super watermelon, which fires in turn and becomes the timer watermelon; the
    // next search explodes it and the board comes to rest.
    TextBoard board(rowsWith({"1 1 1s25 3 4 5 6 3", "2 3 2s17 4 5 6 3 4", "3 4 5 6 1 2 4 5"}));
    ASSERT_TRUE(BubbleMatch::search(board, board.cells()));
    const BubbleActionPack& first = board.packs[0];
    const auto transforms = recordsOfType(first, BubbleAction::TRANSFORM);
    ASSERT_EQ(transforms.size(), 1u);
    EXPECT_EQ(*transforms[0]->from, BubblePosition(2, 1));
    EXPECT_EQ(transforms[0]->subtype, BallModel::TIMER_BOMB_WATERMELON);
    EXPECT_EQ(transforms[0]->timeout, 2);
    ASSERT_EQ(board.effects.size(), 2u);
    EXPECT_EQ(board.effects[0].subtype, BallModel::SUPERBOMB_WATERMELON); // the nested one starts first
    EXPECT_EQ(board.effects[1].subtype, BallModel::T_BOMB);
    std::vector<std::uint32_t> cells;
    // Checker records are left out, as they may share a cell with a real one. After sorting, two
    // equal neighbours would mean that two actions fell on the same cell.
    for (const ActionRef& record : first) {
        if (!record->isChecker) {
            cells.push_back(record->from->gridIdx());
        }
    }
    std::sort(cells.begin(), cells.end());
    EXPECT_EQ(std::adjacent_find(cells.begin(), cells.end()), cells.end()) << "a cell acted on twice";

    board.applyPack(first);
    board.completeEffects();
    // Refilling is turned off so that settling deals only with the pieces already here and no new
    // ones bring chance into the result.
    board.refill = false;
    EXPECT_EQ(board.ball(2, 1)->getSubType(), BallModel::TIMER_BOMB_WATERMELON);
    EXPECT_GE(board.settle(), 1);
    for (const IBubbleCell* cell : board.cells()) {
        EXPECT_FALSE(cell->ball() && cell->ball()->getSubType() == BallModel::TIMER_BOMB_WATERMELON);
    }
}

// A cover usually takes the hit in place of its piece. The timer watermelon has to go in spite of
// it, in this one round, or each later search would find it again and the board would never come
// to rest.
TEST_F(MatchSearch, TimerWatermelonOnAFrozenCellEndsTheCascade)
{
    for (const char* cell : {"2s26*", "2s26/71", "2s26/51"}) {
        TextBoard board(rowsWith({std::string(". . ") + cell + " . . . . .", ". . 3 . . . . ."}));
        board.refill = false;
        EXPECT_EQ(board.settle(), 1) << cell;
        EXPECT_FALSE(board.ball(2, 0)) << cell;
    }
}

TEST_F(MatchSearch, TimerExplosionScoresAndAFixedScoreGoesToOnePiece)
{
    TextBoard board(rowsWith({". 1 2s26 . . . . .", ". . 3 . . . . ."}));
    ASSERT_TRUE(BubbleMatch::search(board, board.cells()));
    // The bomb and the two pieces beside it score 60 each.
    EXPECT_EQ(scores(recordsOfType(board.packs[0], BubbleAction::COLLECT)), (std::vector<int>{60, 60, 60}));
    ASSERT_EQ(board.effects.size(), 1u);
    EXPECT_EQ(board.effects[0].subtype, BallModel::TIMER_BOMB_WATERMELON);

    TextBoard fixed(rowsWith({". 1 2s26 . . . . .", ". . 3 . . . . ."}));
    // A fixed score replaces the points of the whole combination: the first record carries the 500
    // and the others 0, so the sum does not grow with the number of pieces.
    fixed.ball(2, 0)->fixedCombinationScore = 500;
    ASSERT_TRUE(BubbleMatch::search(fixed, fixed.cells()));
    EXPECT_EQ(scores(recordsOfType(fixed.packs[0], BubbleAction::COLLECT)), (std::vector<int>{500, 0, 0}));
}

// The last argument fires the trigger piece with no line around it. Neither 12 nor 8 can be drawn
// as a vegetable, and the effect must still start, with nothing in its area.
TEST_F(MatchSearch, AubergineWithNoOtherVegetableHasAnEmptyArea)
{
    TextBoard board(rowsWith({"5s20 12 . . . . . .", "8 . . . . . . ."}));
    ASSERT_TRUE(BubbleMatch::search(board, board.cells(), true, {board.ball(0, 0)}, true));
    ASSERT_EQ(board.effects.size(), 1u);
    EXPECT_EQ(board.effects[0].subtype, BallModel::SUPERBOMB_AUBERGINE);
    EXPECT_TRUE(board.effects[0].area.empty());
}

TEST_F(MatchSearch, AubergineTakesSnowyPiecesCellsButLeavesThemStanding)
{
    TextBoard board(rowsWith({"5s20 . . . . . . .", "3* 3 3/51 . . . . .", "4 4 . . . . . ."}));
    // The aubergine draws one kind at random, so the search is repeated until it picks the
    // pumpkins. No pack is applied, so each round meets the same board. If both kinds are equally
    // likely, twenty misses in a row happen about once in a million runs.
    for (int round = 0; round < 20; ++round) {
        board.packs.clear();
        board.effects.clear();
        ASSERT_TRUE(BubbleMatch::search(board, board.cells(), true, {board.ball(0, 0)}, true));
        // The size of the area tells the draws apart: there are three pumpkins, counting the
        // covered ones, and two tomatoes.
        if (board.effects[0].area.size() != 3u) {
            continue; // the tomatoes were drawn
        }
        const BubbleActionPack& pack = board.packs[0];
        const auto collects = recordsOfType(pack, BubbleAction::COLLECT);
        ASSERT_EQ(collects.size(), 2u); // the aubergine and the open pumpkin
        EXPECT_EQ(*collects[1]->from, BubblePosition(1, 1));
        EXPECT_EQ(collects[1]->killedBy5Bomb, board.ball(0, 0));
        const auto upgrades = recordsOfType(pack, BubbleAction::UPGRADE_CELL);
        ASSERT_EQ(upgrades.size(), 1u); // the leaves take the hit, the piece under them survives
        EXPECT_EQ(*upgrades[0]->from, BubblePosition(2, 1));
        return;
    }
    FAIL() << "the pumpkins were never drawn";
}

TEST_F(MatchSearch, WhatEachSuperDoesToItsArea)
{
    // The four numbers are the expected size of the effect's area and the expected counts of each
    // kind of record in the pack. The collects include the super itself.
    struct Case {
        const char* what;
        std::vector<std::string> rows;
        std::size_t area, collects, transforms, upgrades;
    };
    const Case cases[] = {
        // The pepper turns up to three plain vegetables on open cells into L or T bombs.
        {"pepper", {"1s19 2 3 4/51 . . . .", "5* . . . . . . ."}, 2, 1, 2, 0},
        // The pumpkin claims nothing and changes no piece; a flower in its area still goes up a stage.
        {"pumpkin", {"3s15 ./31 ./61 1 2/51 . . ."}, 3, 2, 0, 0},
        // The melon takes the whole board but not a mushroom; leaves take the hit for their piece.
        {"melon", {"6s16 1/61 2 3/51 4* . . ."}, 4, 3, 0, 1},
    };
    for (const Case& c : cases) {
        SetUp();
        TextBoard board(rowsWith(c.rows));
        ASSERT_TRUE(BubbleMatch::search(board, board.cells(), true, {board.ball(0, 0)}, true)) << c.what;
        ASSERT_EQ(board.effects.size(), 1u) << c.what;
        EXPECT_EQ(board.effects[0].area.size(), c.area) << c.what;
        const BubbleActionPack& pack = board.packs[0];
        EXPECT_EQ(recordsOfType(pack, BubbleAction::COLLECT).size(), c.collects) << c.what;
        const auto transforms = recordsOfType(pack, BubbleAction::TRANSFORM);
        EXPECT_EQ(transforms.size(), c.transforms) << c.what;
        // Runs for the pepper alone, since the other two cases expect no transforms. Which of the
        // two bombs a piece becomes is left open, so either is accepted.
        for (const ActionRef& record : transforms) {
            EXPECT_TRUE(record->subtype == BallModel::L_BOMB || record->subtype == BallModel::T_BOMB);
            EXPECT_EQ(record->transformer, board.ball(0, 0));
            EXPECT_EQ(record->score, 60);
        }
        EXPECT_EQ(recordsOfType(pack, BubbleAction::UPGRADE_CELL).size(), c.upgrades) << c.what;
    }
}

// The fired piece needs no line and no special power. It is collected for 0 points with the reason
// of a superpower hit, and the cascade counter still rises.
TEST_F(MatchSearch, PickBoosterIsOneStrongCombinationWithoutPoints)
{
    TextBoard board(rowsWith({"1 2 3 . . . . ."}));
    ASSERT_TRUE(BubbleMatch::search(board, board.cells(), true, {board.ball(1, 0)}, true));
    const auto collects = recordsOfType(board.packs[0], BubbleAction::COLLECT);
    ASSERT_EQ(collects.size(), 1u);
    EXPECT_EQ(collects[0]->score, 0);
    EXPECT_EQ(collects[0]->reason, BubbleActionReason::AFFECTED_BY_SUPERPOWER);
    EXPECT_EQ(BubbleMatch::nCascade, 2);
}

// The 401 piece completes a line of five, which would otherwise leave a super on its cell. Its own
// draw takes that place, and unlike a made special it does not break the cell. The draw is random,
// so only its upper bound is checked.
TEST_F(MatchSearch, QuestionPieceTurnsIntoItsDrawInsteadOfASpecial)
{
    TextBoard board(rowsWith({"1 1 401 1 1 . . .", "2 . . . . . . ."}));
    ASSERT_TRUE(BubbleMatch::search(board, board.cells(), true, {board.ball(2, 0), board.ball(0, 1)}));
    const auto transforms = recordsOfType(board.packs[0], BubbleAction::TRANSFORM);
    ASSERT_EQ(transforms.size(), 1u);
    EXPECT_EQ(*transforms[0]->from, BubblePosition(2, 0));
    EXPECT_LE(transforms[0]->subtype, BallModel::SUPERBOMB);
    EXPECT_FALSE(transforms[0]->breakCell);
    EXPECT_EQ(transforms[0]->score, 0);
}

TEST_F(MatchSearch, SwapTestRefusesWhatIsNoOrthogonalNeighbour)
{
    TextBoard board(rowsWith({"1 1 2 1 . . . .", "2 3 1 4 . . . ."}));
    // In order: a diagonal neighbour, a cell two rows away, the cell itself, and the far end of
    // the row.
    const std::pair<BubblePosition, BubblePosition> refused[] = {
        {{2, 1}, {3, 0}}, {{2, 1}, {2, 3}}, {{2, 1}, {2, 1}}, {{0, 0}, {7, 0}}};
    for (const auto& [a, b] : refused) {
        EXPECT_FALSE(BubbleMatch::canSwap(board, a, b, board.cells())) << a.toString() << b.toString();
    }
    const std::string before = board.render()[0] + board.render()[1];
    EXPECT_TRUE(BubbleMatch::canSwap(board, {2, 1}, {2, 0}, board.cells()));
    EXPECT_FALSE(BubbleMatch::canSwap(board, {1, 1}, {1, 0}, board.cells()));
    // The test of a swap must leave no mark, whether it says yes or no: same pieces, no pack, same
    // counter.
    EXPECT_EQ(board.render()[0] + board.render()[1], before);
    EXPECT_TRUE(board.packs.empty());
    EXPECT_EQ(BubbleMatch::nCascade, 1);
}

/// The board as the mix builder takes it: rows of cells, each row by column.
std::vector<CellList> rowsOf(TextBoard& board)
{
    // Indexed by row first, then column. The grid holds plain pointers into the board, so the
    // board has to outlive it.
    std::vector<CellList> grid(8);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            grid[static_cast<std::size_t>(y)].push_back(&board.cell(x, y));
        }
    }
    return grid;
}

/// The record made for a cell, by its position.
ActionRef recordAt(const BubbleActionPack& pack, BubblePosition at)
{
    for (const ActionRef& record : pack) {
        // Placeholders for empty cells are skipped, so a null result means that no real action
        // falls on this cell.
        if (!record->isChecker && record->from && *record->from == at) {
            return record;
        }
    }
    return nullptr;
}

// Each case names two neighbouring specials, has the mix built from them, and checks selected
// records before and after the pack is applied.
TEST_F(MatchSearch, AMixsMarkerTurnsItsCellsAndItsEmptyCellsBreak)
{
    struct Expect {
        BubblePosition at;
        std::string_view action;
        std::string_view reason;
        int score;
        std::vector<std::uint32_t> subtypes; // a transform's possible outcomes
    };
    struct Case {
        const char* mix;
        std::vector<std::string> rows;
        BubblePosition a, b;
        std::vector<Expect> records;
        bool namesTheSuper;
    };
    // A plain piece may become a timer stripe of either direction, so both are accepted for it.
    // The piece at (4, 2) is already a stripe and has a single allowed outcome.
    const std::vector<std::uint32_t> anyStripe = {BallModel::TIMER_STRIPE_HORIZONTAL, BallModel::TIMER_STRIPE_VERTICAL};
    const Case cases[] = {
        {"SUPER 5+4",
         {"1s1 3s4 . 1 . . . .", ". . . . . . . .", ". . . . 1s2 . . .", ". . . . . . . ."},
         {0, 0},
         {1, 0},
         {{{0, 0}, BubbleAction::COLLECT, BubbleActionReason::MATCH, 60, {}},
          {{1, 0}, BubbleAction::COLLECT, BubbleActionReason::MATCH, 60, {}},
          {{3, 0}, BubbleAction::TRANSFORM, BubbleActionReason::MATCH, 0, anyStripe},
          {{4, 2}, BubbleAction::TRANSFORM, BubbleActionReason::MATCH, 0, {BallModel::TIMER_STRIPE_VERTICAL}}},
         true},
        {"SUPER 5+T",
         {"2s3 3s4 . 2 . . . .", ". . . . . . . .", ". . . . . 2 . ."},
         {0, 0},
         {1, 0},
         {{{1, 0}, BubbleAction::TRANSFORM, BubbleActionReason::MATCH, 0, {BallModel::TIMER_SUPERBOMB}},
          {{0, 0}, BubbleAction::COLLECT, BubbleActionReason::MATCH, 60, {}},
          {{3, 0}, BubbleAction::COLLECT, BubbleActionReason::MATCH, 60, {}},
          {{5, 2}, BubbleAction::COLLECT, BubbleActionReason::MATCH, 60, {}}},
         true},
        {"WHEEL",
         {"4s10 5 . . . . . ."},
         {0, 0},
         {1, 0},
         {{{0, 0}, BubbleAction::COLLECT, BubbleActionReason::WHEEL, 0, {}},
          {{1, 0}, BubbleAction::COLLECT, BubbleActionReason::MATCH, 60, {}}},
         false},
        // Two stripes take the second one's row and column; the empty cells there are broken for 20 each.
        {"SUPER 4+4",
         {"1s1 2s2 . . . . . .", ". . . . . . . .", ". 3 . . . . . ."},
         {0, 0},
         {1, 0},
         {{{0, 0}, BubbleAction::COLLECT, BubbleActionReason::MATCH, 1020, {}},
          {{1, 0}, BubbleAction::COLLECT, BubbleActionReason::MATCH, 0, {}},
          {{1, 2}, BubbleAction::COLLECT, BubbleActionReason::MATCH, 0, {}},
          {{2, 0}, BubbleAction::COLLECT, BubbleActionReason::MATCH, 20, {}},
          {{1, 1}, BubbleAction::COLLECT, BubbleActionReason::MATCH, 20, {}},
          {{1, 7}, BubbleAction::COLLECT, BubbleActionReason::MATCH, 20, {}}},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mix);
        SetUp();
        TextBoard board(rowsWith(c.rows));
        const BallRef a = board.ball(int(c.a.x()), int(c.a.y()));
        const BallRef b = board.ball(int(c.b.x()), int(c.b.y()));
        // The order of the pair matters: in the mixes with a super, b is the super, and the
        // records are later checked to name it.
        CombinationRef mix = BubbleCombination::connectSuperItem(rowsOf(board), a, b);
        ASSERT_TRUE(mix);
        ASSERT_EQ(mix->name, c.mix);
        // The ready mix goes in directly, so no line has to be found on the board.
        ASSERT_TRUE(BubbleMatch::searchMix(board, board.cells(), mix, {a, b}));
        ASSERT_EQ(board.packs.size(), 1u);
        const BubbleActionPack& pack = board.packs[0];
        for (const Expect& e : c.records) {
            SCOPED_TRACE(std::to_string(e.at.x()) + "," + std::to_string(e.at.y()));
            const ActionRef record = recordAt(pack, e.at);
            ASSERT_TRUE(record);
            EXPECT_EQ(record->actionType, e.action);
            EXPECT_EQ(record->reason, e.reason);
            EXPECT_EQ(record->score, e.score);
            if (!e.subtypes.empty()) {
                EXPECT_NE(std::find(e.subtypes.begin(), e.subtypes.end(), record->subtype), e.subtypes.end());
            }
            EXPECT_EQ(record->groupIndex, -1) << "a mix is no group";
            if (c.namesTheSuper) {
                EXPECT_EQ(record->killedBy5Bomb, b);
            }
        }
        // In each of the four boards (0, 1) is empty and lies off the mix, even for the two
        // stripes, which take row 0 and column 1.
        EXPECT_FALSE(recordAt(pack, {0, 1})) << "outside the mix";
        board.applyPack(pack);
        for (const Expect& e : c.records) {
            const BallRef left = board.ball(int(e.at.x()), int(e.at.y()));
            // After the pack, a transformed cell still holds a piece and a collected one is empty.
            EXPECT_EQ(static_cast<bool>(left), e.action == BubbleAction::TRANSFORM);
            if (left) {
                EXPECT_EQ(left->getSubType(), recordAt(pack, e.at)->subtype);
            }
        }
    }
}

// A full board makes the areas pure geometry, and the special's own cell is not counted. A stripe
// reaches 7 cells and the L bomb 7 + 7. The T bomb takes the neighbours, 8 inside and 3 in the
// corner, and the watermelon a 5 by 5 square, 24 or 8. The tomato's cross is three lines thick: 24
// + 24 - 9 - 1 = 38 inside, 16 + 16 - 4 - 1 = 27 in the corner. The pepper stops at three.
TEST_F(MatchSearch, AreasOfTheSpecials)
{
    TextBoard board({"1 1 1 1 1 1 1 1", "1 1 1 1 1 1 1 1", "1 1 1 1 1 1 1 1", "1 1 1 1 1 1 1 1", "1 1 1 1 1 1 1 1",
                     "1 1 1 1 1 1 1 1", "1 1 1 1 1 1 1 1", "1 1 1 1 1 1 1 1"});
    const BubblePosition corner(0, 0);
    const BubblePosition inner(3, 3);
    const std::pair<std::uint32_t, std::pair<std::size_t, std::size_t>> cases[] = {
        {BallModel::STRIPE_HORIZONTAL, {7, 7}},
        {BallModel::STRIPE_VERTICAL, {7, 7}},
        {BallModel::L_BOMB, {14, 14}},
        {BallModel::T_BOMB, {3, 8}},
        {BallModel::SUPERBOMB_WATERMELON, {8, 24}},
        {BallModel::SUPERBOMB_TOMATO, {27, 38}},
        {BallModel::SUPERBOMB_MELON, {63, 63}},
        {BallModel::SUPERBOMB_PEPPER, {3, 3}},
        {BallModel::DEFAULT, {0, 0}},
    };
    for (const auto& [kind, sizes] : cases) {
        EXPECT_EQ(BubbleMatch::getCellsAffectedBySuperPower(board.cells(), kind, corner).size(), sizes.first) << kind;
        EXPECT_EQ(BubbleMatch::getCellsAffectedBySuperPower(board.cells(), kind, inner).size(), sizes.second) << kind;
    }
    // Three cells lie to the left of column 3, so index 3 is the first one on the right. The order
    // matters to whoever walks the area outwards from the special.
    const auto stripe = BubbleMatch::getCellsAffectedBySuperPower(board.cells(), BallModel::STRIPE_HORIZONTAL, inner);
    EXPECT_EQ(stripe[0], BubblePosition(2, 3)); // nearest first, leftwards, then rightwards
    EXPECT_EQ(stripe[3], BubblePosition(4, 3));
}

} // namespace
} // namespace hd::test
