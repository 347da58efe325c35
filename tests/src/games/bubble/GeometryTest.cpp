/*
 * Checks the arithmetic and the cell tests beneath the board without running a game: indexes,
 * positions, neighbours, rows and columns, which cells can move, and the log text of a step.
 * Boards are written as eight rows of text and read by TextBoard, and each test makes its own, so
 * the tests share nothing that changes.
 */
#include "TextBoard.h"

#include "games/bubble/BubbleFieldUtility.h"
#include "games/bubble/BubblePosition.h"
#include "games/bubble/vo/BubbleActionVO.h"

#include <gtest/gtest.h>

namespace hd::test {
namespace {

// A dot is an open cell with no piece, so this is a board on which only the geometry counts.
const std::vector<std::string> EMPTY(8, ". . . . . . . .");

// Keeps the order of the list, so comparing the texts also checks the order in which the cells
// were collected.
std::vector<std::string> texts(const CellList& cells)
{
    std::vector<std::string> result;
    for (const IBubbleCell* cell : cells) {
        result.push_back(BubblePosition(cell->x(), cell->y()).toString());
    }
    return result;
}

// The index is x * 8 + y: for x 3 and y 5 it is 29, and one step to the right adds 8.
TEST(BoardGeometry, GridIndexRunsDownTheColumns)
{
    struct Case {
        std::uint32_t x, y, index;
    };
    for (const Case& c : {Case{0, 0, 0}, Case{0, 7, 7}, Case{1, 0, 8}, Case{3, 5, 29}, Case{7, 7, 63}}) {
        EXPECT_EQ(BubblePosition(c.x, c.y).gridIdx(), c.index);
        EXPECT_EQ(BubbleFieldUtility::calculateGrid2d(c.x, c.y), c.index);
    }
    // Off the left, right and bottom edges. Without the check (3, 8) would give 32, the index of
    // the real cell (4, 0).
    for (auto [x, y] : {std::pair{-1, 4}, {8, 0}, {3, 8}}) {
        EXPECT_EQ(IBubbleCell::checkBorderAndCalcIndex(x, y), BubblePosition::NONE_INDEX);
    }
}

TEST(BoardGeometry, PositionFollowsItsCoordinatesButNotItsClone)
{
    BubblePosition position(3, 5);
    BubblePosition copy = position.clone();
    position.setX(1);
    // Setting x must also renew the stored index: 1 * 8 + 5 = 13.
    EXPECT_EQ(position.gridIdx(), 13u);
    position.setY(0);
    EXPECT_EQ(position.gridIdx(), 8u);
    EXPECT_EQ(copy.toString(), "{x:3,y:5}");
    EXPECT_EQ(copy.gridIdx(), 29u);
    position.fill(copy);
    EXPECT_EQ(position, copy);
}

// Neighbours off the board are left out and the others keep their order, so a corner has two, or
// three with the diagonal. Searches that take the first match depend on this order.
TEST(BoardGeometry, NeighboursComeTopLeftBottomRightThenDiagonals)
{
    TextBoard board(EMPTY);
    const CellList& cells = board.cells();
    EXPECT_EQ(texts(BubbleFieldUtility::getAviableNeighbors(cells, board.cell(0, 0))),
              (std::vector<std::string>{"{x:0,y:1}", "{x:1,y:0}"}));
    EXPECT_EQ(texts(BubbleFieldUtility::getAviableNeighbors(cells, board.cell(0, 0), true)),
              (std::vector<std::string>{"{x:0,y:1}", "{x:1,y:0}", "{x:1,y:1}"}));
    EXPECT_EQ(texts(BubbleFieldUtility::getAviableNeighbors(cells, board.cell(7, 7), true)),
              (std::vector<std::string>{"{x:7,y:6}", "{x:6,y:7}", "{x:6,y:6}"}));
    EXPECT_EQ(BubbleFieldUtility::getAviableNeighbors(cells, board.cell(3, 3)).size(), 4u);
    EXPECT_EQ(BubbleFieldUtility::getAviableNeighbors(cells, board.cell(3, 3), true).size(), 8u);
}

TEST(BoardGeometry, RowsAndColumnsOfTheBoardList)
{
    TextBoard board(EMPTY);
    // The direction names what changes along the list: DIR_COLUMN walks through the columns and so
    // gives row 3, and DIR_ROW gives column 3.
    const CellList row = BubbleFieldUtility::collectAllCellsByDir(board.cells(), 3, BubbleFieldUtility::DIR_COLUMN);
    ASSERT_EQ(row.size(), 8u);
    for (std::uint32_t i = 0; i < 8; ++i) {
        EXPECT_EQ(row[i]->x(), i);
        EXPECT_EQ(row[i]->y(), 3u);
    }
    const CellList column = BubbleFieldUtility::collectAllCellsByDir(board.cells(), 3, BubbleFieldUtility::DIR_ROW);
    ASSERT_EQ(column.size(), 8u);
    EXPECT_EQ(column.front()->y(), 0u);
    EXPECT_EQ(column.back()->y(), 7u);
    // Index 8 is one past the board and gives an empty list.
    EXPECT_TRUE(BubbleFieldUtility::collectAllCellsByDir(board.cells(), 8).empty());
}

TEST(BoardGeometry, CellTestsFollowTypeSnowAndPiece)
{
    // One sort of cell in each column, matching the cases below by x.
    TextBoard board({"1 1/51 1/71 1* ./31 ./61 # 2s26", ". . . . . . . .", ". . . . . . . .", ". . . . . . . .",
                     ". . . . . . . .", ". . . . . . . .", ". . . . . . . .", ". . . . . . . ."});
    struct Case {
        int x;
        bool free, frozen, blocked, enabled;
    };
    // No cell here is free: 4 and 5 have no piece but are blocked. Cells 6 and 7 are neither
    // frozen nor blocked and still cannot move, so a test for movable cells must ask
    // isEnabledForMove().
    for (const Case& c :
         {Case{0, false, false, false, true}, Case{1, false, true, false, false}, Case{2, false, true, false, false},
          Case{3, false, true, false, false}, Case{4, false, false, true, false}, Case{5, false, false, true, false},
          Case{6, false, false, false, false}, Case{7, false, false, false, false}}) {
        const IBubbleCell& cell = board.cell(c.x, 0);
        EXPECT_EQ(cell.isFree(), c.free) << c.x;
        EXPECT_EQ(cell.isFrozen(), c.frozen) << c.x;
        EXPECT_EQ(cell.isBlocked(), c.blocked) << c.x;
        EXPECT_EQ(cell.isEnabledForMove(), c.enabled) << c.x;
    }
    EXPECT_TRUE(board.cell(0, 1).isFree());
}

TEST(BoardGeometry, StepRecordLogText)
{
    BubbleActionVO record;
    record.actionType = "move";
    record.from = BubblePosition(3, 5);
    record.to = BubblePosition(3, 6);
    EXPECT_EQ(record.toString(), R"({"type":"move","subtype":0,"from":{"x":3,"y":5},"to":{"x":3,"y":6}})");
    BubbleActionVO add;
    add.actionType = "add";
    add.to = BubblePosition(0, 0);
    // A step that never set its start writes null there, not a position of 0, 0.
    EXPECT_EQ(add.toString(), R"({"type":"add","subtype":0,"from":null,"to":{"x":0,"y":0}})");
    EXPECT_EQ(add.speedFactor, 1);
    EXPECT_EQ(add.groupIndex, -1);
}

} // namespace
} // namespace hd::test
