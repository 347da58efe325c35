/*
 * Checks how pieces fall on boards written as text. BallPhysics::fallDown works out the whole fall
 * at once: it puts the final pieces into the cells and returns packs, one a step, whose MOVE, ADD
 * and JUMP records describe how they got there. The tests count and read those records, and some
 * hand the packs to applyPack to see what is delivered. Later tests turn the packs into one path
 * for each piece, and try the older single diagonal step, which works straight on the board's
 * cells.
 */
#include "TextBoard.h"

#include "games/bubble/BallPhysics.h"
#include "games/bubble/BubbleAction.h"
#include "games/bubble/BubbleMatch.h"
#include "games/bubble/balls/IngridientBall.h"
#include "games/bubble/trajectory/BallTrajectory.h"
#include "platform/core/Random.h"

#include <gtest/gtest.h>

#include <set>

namespace hd::test {
namespace {

/// A full board on which no line stands: the kind at (x, y) is (x + 2y) mod 6 + 1.
std::vector<std::string> fullExcept(std::vector<std::pair<int, std::string>> rows)
{
    // Each row in the argument replaces the whole generated row of that number. A dot is an empty
    // cell, # a hole, a number after / the cell's type and a number after @ its key.
    std::vector<std::string> result;
    for (int y = 0; y < 8; ++y) {
        std::string row;
        for (int x = 0; x < 8; ++x) {
            row += (x ? " " : "") + std::to_string((x + 2 * y) % 6 + 1);
        }
        result.push_back(row);
    }
    for (auto& [y, row] : rows) {
        result[static_cast<std::size_t>(y)] = row;
    }
    return result;
}

std::size_t countOf(const BubbleActionPack& pack, std::string_view type)
{
    return recordsOfType(pack, type).size();
}

TEST(Gravity, NothingToFillGivesNoPacks)
{
    TextBoard board(fullExcept({}));
    EXPECT_TRUE(BallPhysics::fallDown(board, board.cells()).empty());
}

TEST(Gravity, AColumnFallsOneCellAPackAndLandsAfterItsLastMove)
{
    // Five pieces stand above three empty cells. Each pack moves all of column 0 down and adds one
    // on top, so the moves go 5, 6, 7; the fourth pack holds only the eight landings.
    TextBoard board(fullExcept({{5, ". 2 3 4 5 6 1 2"}, {6, ". 2 3 4 5 6 1 2"}, {7, ". 2 3 4 5 6 1 2"}}));
    const auto packs = BallPhysics::fallDown(board, board.cells());
    ASSERT_EQ(packs.size(), 4u);
    const std::size_t moves[] = {5, 6, 7, 0};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(countOf(packs[i], BubbleAction::MOVE), moves[i]) << i;
        EXPECT_EQ(countOf(packs[i], BubbleAction::ADD), i < 3 ? 1u : 0u) << i;
    }
    EXPECT_EQ(countOf(packs[3], BubbleAction::JUMP), 8u);
    for (const ActionRef& record : packs[0]) {
        EXPECT_DOUBLE_EQ(record->speedFactor, 1.14);
        EXPECT_TRUE(record->manualBall);
    }
    // The cells hold their final pieces at once.
    EXPECT_EQ(board.render()[0].substr(0, 1), "7");
    EXPECT_EQ(board.render()[7].substr(0, 1), "3"); // the piece that stood lowest
}

TEST(Gravity, APieceCrossesAHoleInOneStep)
{
    // The hole is at (0, 4), so the 4 above it goes from row 3 straight to row 5 in a single
    // record.
    TextBoard board({"1 . . . . . . .", "2 . . . . . . .", "3 . . . . . . .", "4 . . . . . . .", "# . . . . . . .",
                     ". . . . . . . .", "5 . . . . . . .", "6 . . . . . . ."});
    board.refill = false;
    const auto packs = BallPhysics::fallDown(board, board.cells());
    ASSERT_FALSE(packs.empty());
    const auto first = recordsOfType(packs[0], BubbleAction::MOVE);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(*first[0]->from, BubblePosition(0, 3));
    EXPECT_EQ(*first[0]->to, BubblePosition(0, 5));
}

TEST(Gravity, CellsUnderAFlowerFillFromTheSides)
{
    // The cell of type 31 at (2, 3) stops column 2 from being fed from above, which leaves (2, 4)
    // and (2, 5) to be filled by slides from column 1 or 3.
    TextBoard board(fullExcept({{3, "1 2 ./31 4 5 6 1 2"}, {4, "1 2 . 4 5 6 1 2"}, {5, "1 2 . 4 5 6 1 2"}}));
    const auto packs = BallPhysics::fallDown(board, board.cells());
    ASSERT_GE(packs.size(), 2u);
    // A record whose column changes is a slide; a straight fall keeps its x.
    auto diagonal = [](const BubbleActionPack& pack) {
        std::vector<ActionRef> result;
        for (const ActionRef& r : recordsOfType(pack, BubbleAction::MOVE)) {
            if (r->from->x() != r->to->x()) {
                result.push_back(r);
            }
        }
        return result;
    };
    const auto slide = diagonal(packs[0]);
    ASSERT_EQ(slide.size(), 1u);
    EXPECT_EQ(*slide[0]->to, BubblePosition(2, 4));
    // Only the row is checked, because the slide may come from either side.
    EXPECT_EQ(slide[0]->from->y(), 3u);
    EXPECT_EQ(countOf(packs[0], BubbleAction::ADD), 1u); // on top of the column it left
    const auto second = recordsOfType(packs[1], BubbleAction::MOVE);
    // In the second pack the first slid piece drops on to (2, 5), which frees (2, 4) for the next
    // slide.
    EXPECT_TRUE(std::any_of(second.begin(), second.end(), [](const ActionRef& r) {
        return *r->from == BubblePosition(2, 4) && *r->to == BubblePosition(2, 5);
    }));
    EXPECT_EQ(diagonal(packs[1]).size(), 1u);
    for (int y = 4; y < 8; ++y) {
        EXPECT_TRUE(board.ball(2, y)) << y;
    }
}

TEST(Gravity, PuzzleLevelsDoNotRefill)
{
    TextBoard board(fullExcept({{3, "1 2 ./31 4 5 6 1 2"}, {4, "1 2 . 4 5 6 1 2"}, {7, ". 2 3 4 5 6 1 2"}}));
    board.refill = false;
    const auto packs = BallPhysics::fallDown(board, board.cells());
    for (const auto& pack : packs) {
        EXPECT_EQ(countOf(pack, BubbleAction::ADD), 0u);
        for (const ActionRef& r : recordsOfType(pack, BubbleAction::MOVE)) {
            // Without refill there are no slides either, so the gap under the blocker at (2, 4)
            // stays open while column 0 still falls straight down and leaves its top cell empty.
            EXPECT_EQ(r->from->x(), r->to->x());
        }
    }
    EXPECT_FALSE(board.ball(2, 4));
    EXPECT_FALSE(board.ball(0, 0));
}

TEST(Gravity, DropCellsAloneRefillAndKeylessTopCellsStayEmpty)
{
    // Once top cells carry a key, only those are refilled. The keyless (1, 0) gets no ADD and
    // stays empty, while (1, 1) below it is filled by a slide from a neighbouring column.
    TextBoard board(fullExcept({{0, "1@1 . 3@1 4@1 5@1 6@1 1@1 2@1"}, {1, "1 . 3 4 5 6 1 2"}}));
    const auto packs = BallPhysics::fallDown(board, board.cells());
    ASSERT_FALSE(packs.empty());
    EXPECT_FALSE(board.ball(1, 0));
    EXPECT_TRUE(board.ball(1, 1));
    for (const auto& pack : packs) {
        for (const ActionRef& r : recordsOfType(pack, BubbleAction::ADD)) {
            EXPECT_NE(r->to->x(), 1u);
        }
    }
}

TEST(Gravity, IngredientLeavesAtTheBottomAndThePieceAboveFallsIn)
{
    TextBoard board(fullExcept({{6, "8 2 3 4 5 6 1 2"}, {7, ". 2 3 4 5 6 1 2"}}));
    board.ingredientLevel = true;
    const auto packs = BallPhysics::fallDown(board, board.cells());
    ASSERT_GE(packs.size(), 2u);
    // Pack 1 brings it to the bottom; pack 2 lets it leave first, and the piece above falls into its cell.
    const auto leaving = recordsOfType(packs[1], BubbleAction::MOVE);
    ASSERT_FALSE(leaving.empty());
    // The exit is a MOVE from the cell to itself marked falldown. It must be the first record of
    // the pack, ahead of the move that brings the next piece into the same cell.
    EXPECT_TRUE(leaving[0]->falldown);
    EXPECT_EQ(*leaving[0]->from, BubblePosition(0, 7));
    EXPECT_EQ(*leaving[0]->to, BubblePosition(0, 7));
    // A hundred times the 1.14 of an ordinary fall.
    EXPECT_DOUBLE_EQ(leaving[0]->speedFactor, 114);
    EXPECT_TRUE(leaving[0]->manualBall->isIngridient());
    EXPECT_TRUE(std::any_of(leaving.begin() + 1, leaving.end(),
                            [](const ActionRef& r) { return *r->to == BubblePosition(0, 7) && !r->falldown; }));
    ASSERT_TRUE(board.ball(0, 7));
    EXPECT_FALSE(board.ball(0, 7)->isIngridient());
    for (const auto& pack : packs) {
        board.applyPack(pack);
    }
    EXPECT_EQ(board.delivered.size(), 1u);
}

TEST(Gravity, WithExitKeysOnlyKeyCellsLetIngredientsOut)
{
    // Both ingredients already stand in the bottom row, but only (5, 7) carries the key 3 listed
    // in refillCodes. The one at (0, 7) has to stay.
    TextBoard board(fullExcept({{7, "8 2 3 4 5 8@3 1 2"}}));
    board.ingredientLevel = true;
    board.refillCodes = {3};
    const auto packs = BallPhysics::fallDown(board, board.cells());
    ASSERT_FALSE(packs.empty());
    EXPECT_TRUE(board.ball(0, 7)->isIngridient());
    const auto leaving = recordsOfType(packs[0], BubbleAction::MOVE);
    ASSERT_FALSE(leaving.empty());
    EXPECT_EQ(*leaving[0]->from, BubblePosition(5, 7));
}

TEST(Gravity, AnIngredientDeliveredByTheSearchCountsOnceAndLeavesNoTrace)
{
    // This counter is static and outlives a test, so it is set before the search.
    BubbleMatch::nCascade = 1;
    TextBoard board(fullExcept({{7, "8 2 3 4 5 6 1 2"}}));
    board.ingredientLevel = true;
    // Holding the reference keeps the ingredient alive after it leaves the cell, so that later
    // records can be compared with it.
    BallRef ingredient = board.ball(0, 7);
    ASSERT_TRUE(BubbleMatch::search(board, board.cells()));
    ASSERT_EQ(board.delivered.size(), 1u);
    EXPECT_TRUE(static_cast<IngridientBall&>(*ingredient).isFallen);
    const auto collects = recordsOfType(board.packs[0], BubbleAction::COLLECT);
    ASSERT_EQ(collects.size(), 1u);
    EXPECT_EQ(collects[0]->reason, BubbleActionReason::FALLDOWN);
    EXPECT_EQ(collects[0]->score, 0);
    board.applyPack(board.packs[0]);

    const auto packs = BallPhysics::fallDown(board, board.cells());
    for (const auto& pack : packs) {
        for (const ActionRef& record : pack) {
            // The search has already delivered the piece, so the fall must not carry it out a
            // second time; the delivered count checked after the loop stays at 1.
            EXPECT_NE(record->manualBall, ingredient) << record->toString();
        }
        board.applyPack(pack);
    }
    EXPECT_EQ(board.delivered.size(), 1u);
    EXPECT_NE(board.ball(0, 7), ingredient);
    EXPECT_FALSE(BubbleMatch::search(board, board.cells()));
}

TEST(Gravity, ATrialFallOnCopiesLeavesTheBoardAlone)
{
    TextBoard board(fullExcept({{6, ". 2 3 4 5 6 1 2"}, {7, "1/51 2 3 4 5 6 1 2"}}));
    const std::vector<std::string> before = board.render();
    BallRef falling = board.ball(0, 5);
    auto copies = BallPhysics::createField(board.cells());
    // The trial list holds bare pointers into copies, which must live as long as the list is used.
    CellList trial;
    for (const auto& copy : copies) {
        trial.push_back(copy.get());
    }
    // The lists run column by column, so index 7 is (0, 7) and index 6 is (0, 6).
    EXPECT_EQ(trial[7]->getType(), IBubbleCell::BLOCKED_LEAVES_1X);
    const auto packs = BallPhysics::fallDown(board, trial);
    EXPECT_FALSE(packs.empty());
    // The copies share the board's piece objects. The trial puts the same piece into its own cell
    // (0, 6), yet the piece must still report (0, 5).
    EXPECT_EQ(trial[6]->ball(), falling);
    EXPECT_EQ(board.render(), before);
    EXPECT_EQ(falling->pos(), BubblePosition(0, 5));
}

TEST(Gravity, APieceAddedIntoAFullColumnLandsInTheNextPack)
{
    TextBoard board(fullExcept({{0, ". 2 3 4 5 6 1 2"}}));
    const auto packs = BallPhysics::fallDown(board, board.cells());
    ASSERT_EQ(packs.size(), 2u);
    EXPECT_EQ(countOf(packs[0], BubbleAction::ADD), 1u);
    ASSERT_EQ(countOf(packs[1], BubbleAction::JUMP), 1u);
    EXPECT_EQ(*packs[1][0]->from, BubblePosition(0, 0));
    // A landing names its cell but carries no piece.
    EXPECT_FALSE(packs[1][0]->manualBall);
}

/// The actions and targets of a path, as "move{x:0,y:7}" and so on.
std::vector<std::string> stepsOf(const BallTrajectory& path)
{
    std::vector<std::string> steps;
    for (const TrajectoryItem& item : path.items()) {
        steps.push_back(item.action + item.toString());
    }
    return steps;
}

// The result belongs to BallPhysics and is valid until the paths are cleared, which the next
// fallDown does. It is null when the piece has no path.
const BallTrajectory* pathOf(const BallRef& piece)
{
    for (const auto& path : BallPhysics::animTrajectories()) {
        if (path->ball == piece) {
            return path.get();
        }
    }
    return nullptr;
}

TEST(RecordedPaths, EveryPieceOfAFallGetsOnePathThatWaitsWhileItRests)
{
    // Column 0 falls one cell, column 1 two: column 0's pieces rest a pack before the fall ends.
    TextBoard board(fullExcept({{6, "1 . 3 4 5 6 1 2"}, {7, ". . 3 4 5 6 1 2"}}));
    const BallRef lowest = board.ball(0, 6);
    const BallRef second = board.ball(1, 5);
    const auto packs = BallPhysics::fallDown(board, board.cells());
    ASSERT_EQ(packs.size(), 3u);
    EXPECT_TRUE(BallPhysics::animTrajectories().empty()) << "no flow records paths";

    BallPhysics::createTrajectoriesFromAnimData(packs);
    // 7 + 6 pieces that fall, and 1 + 2 that drop in.
    EXPECT_EQ(BallPhysics::animTrajectories().size(), 16u);
    ASSERT_TRUE(pathOf(lowest));
    // The fall takes three packs. This piece moves in the first and lands in the second, and the
    // third is filled with a move to the cell it already stands in, so its path is as long as the
    // fall.
    EXPECT_EQ(stepsOf(*pathOf(lowest)), (std::vector<std::string>{"move{x:0,y:7}", "jump{x:0,y:7}", "move{x:0,y:7}"}));
    ASSERT_TRUE(pathOf(second));
    EXPECT_EQ(stepsOf(*pathOf(second)), (std::vector<std::string>{"move{x:1,y:6}", "move{x:1,y:7}", "jump{x:1,y:7}"}));
    EXPECT_EQ(pathOf(second)->startStep(), 0);

    // The piece that dropped into column 1 in the second pack starts its path there.
    const BallRef late = recordsOfType(packs[1], BubbleAction::ADD)[0]->manualBall;
    ASSERT_EQ(late->pos(), BubblePosition(1, 0));
    ASSERT_TRUE(pathOf(late));
    EXPECT_EQ(pathOf(late)->startStep(), 1);
    EXPECT_EQ(stepsOf(*pathOf(late)), (std::vector<std::string>{"add{x:1,y:0}", "jump{x:1,y:0}"}));

    // A record that continues a path carries it; the first record of a path and every drop-in carry none.
    for (std::size_t i = 0; i < packs.size(); ++i) {
        for (const ActionRef& record : packs[i]) {
            const bool continues = i > 0 && record->actionType != BubbleAction::ADD;
            EXPECT_EQ(record->trajectory != nullptr, continues) << i << " " << record->toString();
        }
    }
    BallPhysics::fallDown(board, board.cells());
    EXPECT_TRUE(BallPhysics::animTrajectories().empty()) << "every fall starts without paths";
}

// Indexed by x first, then y. The entries point at the board's own cells, so a step run on the
// table changes the board, and the board must outlive the table.
BallPhysics::CellTable tableOf(TextBoard& board)
{
    BallPhysics::CellTable table{};
    for (int x = 0; x < 8; ++x) {
        for (int y = 0; y < 8; ++y) {
            table[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)] = &board.cell(x, y);
        }
    }
    return table;
}

TEST(OlderDiagonalStep, FillsTheFirstFreeCellUnderAnObstacleFromEitherSideOnce)
{
    // Collects the column each slide came from. The side is drawn at random, so twelve seeds are
    // tried and both 1 and 3 must turn up.
    std::set<std::uint32_t> sides;
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
        pf::Random::rules().setSeed(seed);
        TextBoard board(fullExcept({{3, "1 2 ./31 4 5 6 1 2"}, {4, "1 2 . 4 5 6 1 2"}, {5, "1 2 . 4 5 6 1 2"}}));
        const BubbleActionPack pack = BallPhysics::diagonalFallStep(tableOf(board));
        ASSERT_EQ(pack.size(), 1u);
        const ActionRef& slide = pack[0];
        EXPECT_EQ(slide->actionType, BubbleAction::MOVE);
        EXPECT_EQ(*slide->to, BubblePosition(2, 4));
        EXPECT_EQ(slide->from->y(), 3u);
        sides.insert(slide->from->x());
        EXPECT_EQ(board.ball(2, 4), slide->manualBall);
        EXPECT_FALSE(board.ball(slide->from->x(), 3)) << "the cells show the move at once";
        EXPECT_FALSE(board.ball(2, 5));
        // (2, 4) is now taken and the step moves nothing straight down, so (2, 5) stays empty and
        // a second call finds no work.
        EXPECT_TRUE(BallPhysics::diagonalFallStep(tableOf(board)).empty()) << "nothing falls in the older step";
    }
    EXPECT_EQ(sides, (std::set<std::uint32_t>{1, 3}));
}

TEST(OlderDiagonalStep, KnowsNoDropCellObstacles)
{
    // A free top cell without a drop key: the fall slides a piece in under it, the older step does not.
    const std::vector<std::pair<int, std::string>> rows = {{0, "1@1 .  3@1 4@1 5@1 6@1 1@1 2@1"},
                                                           {1, "1 . 3 4 5 6 1 2"}};
    TextBoard older(fullExcept(rows));
    EXPECT_TRUE(BallPhysics::diagonalFallStep(tableOf(older)).empty());
    EXPECT_FALSE(older.ball(1, 1));
    // A second board from the same rows, so both ways of filling start from equal cells.
    TextBoard fall(fullExcept(rows));
    BallPhysics::fallDown(fall, fall.cells());
    EXPECT_TRUE(fall.ball(1, 1));
}

} // namespace
} // namespace hd::test
