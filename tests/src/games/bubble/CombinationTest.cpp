/*
 * Checks how combinations are found, valued and mixed on boards written as text, mostly without
 * letting time pass. Pattern searches start from one origin cell and return either nothing or a
 * combination that names its pattern, its cells and the piece it makes. Ingredient delivery scans
 * the whole board, and mixes take the two swapped pieces with a grid of cells. The board object
 * also plays the game's part: it records the scores shown and the ingredients delivered, and its
 * goal types and extra damage steer the value of a combination.
 */
#include "TextBoard.h"

#include "games/bubble/BubbleCombination.h"
#include "games/bubble/BubbleMatch.h"
#include "games/bubble/balls/IngridientBall.h"

#include <gtest/gtest.h>

namespace hd::test {
namespace {

// Lets a case write just the rows it needs: the rest up to eight are filled with empty ones. A
// ninth row would be cut off without a word.
std::vector<std::string> rowsWith(std::vector<std::string> rows)
{
    rows.resize(8, ". . . . . . . .");
    return rows;
}

// One board with the origin of the search and the result expected there. A generate of -1 means
// that the pattern makes no new piece, and cells counts distinct places, so a shared corner counts
// once.
struct PatternCase {
    const char* what;
    std::vector<std::string> rows;
    int x, y;
    const char* name; // "" for none
    int generate;
    std::size_t cells;
};

class PatternSearch : public testing::TestWithParam<PatternCase> {};

TEST_P(PatternSearch, FindsThePatternAtTheOrigin)
{
    const PatternCase& c = GetParam();
    TextBoard board(rowsWith(c.rows));
    CombinationRef found = BubbleCombination::searchForCombination(board.cells(), c.x, c.y, &board.cell(c.x, c.y));
    // An empty name stands for no combination. The text after the check is built just when the
    // check fails, so the null result of a passing case is never followed.
    if (std::string(c.name).empty()) {
        EXPECT_FALSE(found) << found->toString();
        return;
    }
    ASSERT_TRUE(found);
    EXPECT_EQ(found->name, c.name);
    EXPECT_EQ(found->generate, c.generate);
    EXPECT_EQ(found->cellCoordinates.size(), c.cells);
}

// Patterns are anchored at the upper left of their shape, not at a matching piece: the cross is
// found from (0, 0), which is empty. The corner and the joins count 3 + 3 - 1 = 5 cells, and the
// two parallel rows 3 + 3 = 6. A line is measured from the origin to the right, so the five pieces
// read as line5, line4 and line3 from columns 0, 1 and 2.
const PatternCase PATTERN_CASES[] = {
    {"three at the right edge", {". . . . . 1 1 1"}, 5, 0, "line3", -1, 3},
    {"window off the board", {". . . . . 1 1 1"}, 6, 0, "", -1, 0},
    {"four in a row makes nothing", {"3 3 3 3 . . . ."}, 0, 0, "line4", -1, 4},
    {"five makes a super", {"4 4 4 4 4 . . ."}, 0, 0, "line5", 4, 5},
    {"the line inside five", {"4 4 4 4 4 . . ."}, 1, 0, "line4", -1, 4},
    {"the last three of five", {"4 4 4 4 4 . . ."}, 2, 0, "line3", -1, 3},
    {"corner", {"5 5 5 . . . . .", "5 . . . . . . .", "5 . . . . . . ."}, 0, 0, "2parts", 24, 5},
    {"three-way join", {"5 5 5 . . . . .", ". 5 . . . . . .", ". 5 . . . . . ."}, 0, 0, "2parts", 25, 5},
    {"cross", {". 5 . . . . . .", "5 5 5 . . . . .", ". 5 . . . . . ."}, 0, 0, "2parts", -1, 5},
    {"two parallel rows", {"6 6 6 . . . . .", ". . . . . . . .", "6 6 6 . . . . ."}, 0, 0, "2parts", 24, 6},
    {"broken by snow", {"1 1* 1 . . . . ."}, 0, 0, "", -1, 0},
    {"broken by leaves", {"1 1/51 1 . . . . ."}, 0, 0, "", -1, 0},
    {"springs match", {"12 12 12 . . . . ."}, 0, 0, "line3", -1, 3},
    {"caterpillars grow", {"601 601 601 . . . . ."}, 0, 0, "line3", 22, 3},
    {"second-stage caterpillars go", {"602 602 602 . . . . ."}, 0, 0, "line3", -1, 3},
    {"ingredients never match", {"8 8 8 . . . . ."}, 0, 0, "", -1, 0},
    {"specials match as their vegetable", {"1 101 1305 . . . . ."}, 0, 0, "line3", -1, 3},
};

INSTANTIATE_TEST_SUITE_P(Patterns, PatternSearch, testing::ValuesIn(PATTERN_CASES));

TEST(PatternSearch, VerticalLineFromItsTop)
{
    TextBoard board(rowsWith({". . . . . . . .", "2 . . . . . . .", "2 . . . . . . .", "2 . . . . . . ."}));
    // The origin has to be part of the line here: from the empty cell above it the search finds
    // nothing, one row lower it finds all three.
    EXPECT_FALSE(BubbleCombination::searchForCombination(board.cells(), 0, 0));
    CombinationRef found = BubbleCombination::searchForCombination(board.cells(), 0, 1);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->name, "line3");
    EXPECT_EQ(found->priority, 0);
    EXPECT_EQ(found->score, 20);
}

TEST(PatternSearch, TimerWatermelonExplodesItsSquareAndItself)
{
    TextBoard board(rowsWith({"1 2 3 4 5 . . .", "1 1* 2s26 4 5 . . .", "6/51 2 3 4 5 . . ."}));
    // The origin's cell is passed as well, since the timer is tested on that cell and not through
    // the grid.
    CombinationRef found = BubbleCombination::searchForCombination(board.cells(), 2, 1, &board.cell(2, 1));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->name, "Timer Boom #26");
    EXPECT_EQ(found->priority, 1000);
    // With this flag and a priority of 1000, against 0 for a plain line, the explosion does not
    // compete with matches as an ordinary pattern would.
    EXPECT_TRUE(found->ignoreIntersect);
    // Row 0: five pieces; row 1: four, the snowy one left out; row 2: four, the one under leaves left out.
    EXPECT_EQ(found->cellCoordinates.size(), 13u);
    EXPECT_TRUE(found->contains(BubblePosition(2, 1)));
    EXPECT_FALSE(found->contains(BubblePosition(1, 1)));
    // Without the origin's cell there is no timer test.
    EXPECT_FALSE(BubbleCombination::searchForCombination(board.cells(), 2, 1));
}

TEST(PatternSearch, TimerWatermelonOnAFrozenCellStillTakesItself)
{
    // The star puts snow on the watermelon's own cell. Snow leaves other cells out of the
    // explosion, but the origin is taken regardless, so the result has one cell and is not empty.
    TextBoard board(rowsWith({". . . . . . . .", ". . 2s26* . . . . ."}));
    CombinationRef found = BubbleCombination::searchForCombination(board.cells(), 2, 1, &board.cell(2, 1));
    ASSERT_TRUE(found);
    ASSERT_EQ(found->cellCoordinates.size(), 1u);
    EXPECT_EQ(found->cellCoordinates[0], BubblePosition(2, 1));
}

TEST(IngredientDelivery, LowestReachableIngredientOfEachColumn)
{
    TextBoard board({"8 8 8 8 . . . .", ". . . . . . . .", ". . . . . . . .", ". . . . . . . .", ". 1 . . . . . .",
                     ". . ./31 . . . . .", ". . . # . . . .", "# . . # . . . ."});
    CombinationRef found = BubbleCombination::checkIngridients(board, board.cells());
    ASSERT_TRUE(found);
    // Column 0: past the closed cell and the empty ones. Column 1: a pepper stands below. Column 2: the flower
    // stops the walk. Column 3: past two closed cells.
    ASSERT_EQ(found->cellCoordinates.size(), 2u);
    EXPECT_EQ(found->cellCoordinates[0], BubblePosition(0, 0));
    EXPECT_EQ(found->cellCoordinates[1], BubblePosition(3, 0));
    // The name lists the type of each ingredient found, here 8 twice.
    EXPECT_EQ(found->name, "Ingridient(s) fall #8,8");
    EXPECT_EQ(found->priority, 3000);
    ASSERT_TRUE(found->special);
    EXPECT_EQ(found->special->type, BubbleCombination::INGRIDIENT_FALL_DOWN);
    // Finding them announces nothing: the match search does when it keeps them.
    EXPECT_TRUE(board.delivered.empty());
}

TEST(IngredientDelivery, KeyModeOnlyFromCollectCells)
{
    // The tokens with @3 mark collect cells. Their presence changes the rule: (0, 6) counts
    // although a piece stands under it, and the ingredient at (1, 6) does not, although its way to
    // the floor is free.
    TextBoard board({". . . . . . . .", ". . . . . . . .", ". . . . . . . .", ". . . . . . . .", ". . . . . . . .",
                     "8@3 . . . . . . .", "8@3 8 . . . . . .", "1 . . . . . . ."});
    CombinationRef found = BubbleCombination::checkIngridients(board, board.cells());
    ASSERT_TRUE(found);
    ASSERT_EQ(found->cellCoordinates.size(), 1u);
    EXPECT_EQ(found->cellCoordinates[0], BubblePosition(0, 6));

    // The cell-by-cell form takes every waiting ingredient on a collect cell, not only the lowest.
    CombinationRef map = BubbleCombination::checkIngridientsMap(board, board.cells());
    ASSERT_TRUE(map);
    EXPECT_EQ(map->cellCoordinates.size(), 2u);

    // Once the lowest ingredient is marked as fallen the search reports nothing. It does not move
    // up to the one waiting at (0, 5), so the same delivery is not found twice.
    static_cast<IngridientBall&>(*board.ball(0, 6)).isFallen = true;
    EXPECT_FALSE(BubbleCombination::checkIngridients(board, board.cells()));
}

TEST(CombinationValue, OnePerPiecePlusExtraAndBossDamage)
{
    TextBoard board(rowsWith({"1 1 1 . . . . .", "602 602 602 . . . . ."}));
    CombinationRef line = BubbleCombination::searchForCombination(board.cells(), 0, 0);
    ASSERT_TRUE(line);
    BubbleCombination::showScoreForCombination(board, board.cells(), *line);
    board.ball(1, 0)->setExtraValuePermanent(2);
    board.extraDamage = 1;
    BubbleCombination::showScoreForCombination(board, board.cells(), *line);
    // First 1 for each of three pieces, 3. Then the middle piece adds its 2 and the damage adds 1
    // for each piece: 3 + 2 + 3 = 8.
    EXPECT_EQ(board.comboScores, (std::vector<int>{3, 8}));

    // Three second-stage caterpillars under goal type 22 are worth 1 together, not 1 each, and the
    // extra damage still set does not raise it.
    board.goalTypes.insert(22);
    CombinationRef worms = BubbleCombination::searchForCombination(board.cells(), 0, 1);
    ASSERT_TRUE(worms);
    BubbleCombination::showScoreForCombination(board, board.cells(), *worms);
    EXPECT_EQ(board.comboScores.back(), 1);

    // With 2 as the sole goal type the line of 1 shows no score, so the list stays at its three
    // entries.
    board.goalTypes = {2};
    BubbleCombination::showScoreForCombination(board, board.cells(), *line);
    EXPECT_EQ(board.comboScores.size(), 3u);
}

TEST(Mixes, SwappedSpecialsMakeTheirMix)
{
    TextBoard board(rowsWith({"101 151 3 . . . . .", "555 201 201 . . . . .", "3 3 . . . . . ."}));
    // Rows come first in this grid, grid[y][x], and the cells are borrowed from the board, which
    // has to outlive it.
    std::vector<CellList> grid(8);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            grid[static_cast<std::size_t>(y)].push_back(&board.cell(x, y));
        }
    }
    auto stripes = BubbleCombination::connectSuperItem(grid, board.ball(0, 0), board.ball(1, 0));
    ASSERT_TRUE(stripes);
    EXPECT_EQ(stripes->name, "SUPER 4+4");
    EXPECT_EQ(stripes->fixedComboscore, 1020);
    // The places of the two swapped pieces, written as x,y.
    EXPECT_EQ(stripes->activeExlude, (std::vector<std::string>{"0,0", "1,0"}));
    // One row and one column that cross: 8 + 8 - 1 = 15. Pieces and empty places go to separate
    // lists, so the size of the area is the sum of both.
    EXPECT_EQ(stripes->cellCoordinates.size() + stripes->breakCoordinates.size(), 15u);

    auto bombs = BubbleCombination::connectSuperItem(grid, board.ball(1, 1), board.ball(2, 1));
    ASSERT_TRUE(bombs);
    EXPECT_EQ(bombs->name, "SUPER T+T");
    EXPECT_EQ(bombs->cellCoordinates.size() + bombs->breakCoordinates.size(), 12u);

    auto super = BubbleCombination::connectSuperItem(grid, board.ball(0, 1), board.ball(0, 2));
    ASSERT_TRUE(super);
    EXPECT_EQ(super->name, "SUPER 5");
    EXPECT_EQ(super->cellCoordinates.size(), 4u); // the super piece and the three pumpkins

    // Two plain pumpkins: without a special piece in the pair there is no mix.
    EXPECT_FALSE(BubbleCombination::connectSuperItem(grid, board.ball(2, 0), board.ball(0, 2)));

    // A stripe and a bomb take the bomb's three rows and three columns, empty cells as breaks.
    auto stripeAndBomb = BubbleCombination::connectSuperItem(grid, board.ball(0, 0), board.ball(1, 1));
    ASSERT_TRUE(stripeAndBomb);
    EXPECT_EQ(stripeAndBomb->name, "SUPER T+4");
    EXPECT_EQ(stripeAndBomb->fixedComboscore, 2700);
    // Three rows and three columns share nine places: 24 + 24 - 9 = 39.
    EXPECT_EQ(stripeAndBomb->cellCoordinates.size() + stripeAndBomb->breakCoordinates.size(), 39u);

    // Two super pieces take every piece of the board and break no empty cell.
    TextBoard twoSupers(rowsWith({"555 1 2 . . . . .", ". . 3 555 . . . ."}));
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            // The rows already hold eight entries each, so they are overwritten; appending would
            // leave the first board's cells in front.
            grid[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = &twoSupers.cell(x, y);
        }
    }
    auto both = BubbleCombination::connectSuperItem(grid, twoSupers.ball(0, 0), twoSupers.ball(3, 1));
    ASSERT_TRUE(both);
    EXPECT_EQ(both->name, "SUPER 5+5");
    EXPECT_EQ(both->cellCoordinates.size(), 5u);
    EXPECT_TRUE(both->breakCoordinates.empty());
}

TEST(Mixes, ACombinationWritesItselfForTheLog)
{
    BubbleCombination line;
    line.name = "line3";
    line.priority = 2;
    line.generate = 0;
    line.ballType = 4;
    line.cellCoordinates = {BubblePosition(1, 2), BubblePosition(2, 2)};
    // The score and the excluded places are left out while they are unset, whereas a generate of 0
    // is written. The second text below shows where both are inserted.
    EXPECT_EQ(line.toString(), "[line3], priority=2, generate=0, id: 4, cells: {x:1,y:2}{x:2,y:2}");
    line.score = 20;
    line.activeExlude = {"0,0", "1,0"};
    EXPECT_EQ(line.toString(),
              "[line3], priority=2, generate=0, scorePerItem=20, id: 4, exlude: 0,0;1,0, cells: {x:1,y:2}{x:2,y:2}");
}

} // namespace
} // namespace hd::test
