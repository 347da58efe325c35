// The match module's stand-alone operations, which the board's own search does not use.

#include "games/bubble/BubbleCombination.h"
#include "games/bubble/BubbleMatch.h"
#include "games/bubble/balls/BallCreator.h"

#include <gtest/gtest.h>

namespace hd::test {
namespace {

// All pieces share type 1, so the cases below differ in nothing but the subtype.
BallRef pieceWith(std::uint32_t subtype)
{
    BallRef ball = BallCreator::createBall(1);
    ball->setSubType(subtype);
    return ball;
}

CombinationRef combinationAt(int priority, int x, int y)
{
    auto combination = std::make_shared<BubbleCombination>();
    combination->priority = priority;
    combination->x = x;
    combination->y = y;
    return combination;
}

TEST(MatchTools, SuperItemIsAFiringPieceOrAWheel)
{
    struct Case {
        std::vector<std::uint32_t> subtypes;
        bool expected;
    };
    // One qualifying piece anywhere in the list is enough, first or last. A timer bomb and a
    // butterfly are special pieces too, yet a list holding both still answers false.
    const std::vector<Case> cases = {
        {{}, false},
        {{0, 0, 0}, false},
        {{0, BallModel::TIMER_BOMB, BallModel::BUTTERFLY}, false},
        {{0, BallModel::WHEEL}, true},
        {{BallModel::SUPERBOMB_PUMPKIN}, true},
        {{0, BallModel::SUPERBOMB_AUBERGINE}, true},
        {{BallModel::L_BOMB, 0}, true},
        {{BallModel::T_BOMB}, true},
    };
    for (const Case& test : cases) {
        std::vector<BallRef> pieces;
        for (std::uint32_t subtype : test.subtypes) {
            pieces.push_back(pieceWith(subtype));
        }
        // A null entry ends each list, so the check has to pass over a cell without a piece; the
        // first case is a list of nothing else.
        pieces.push_back(nullptr);
        EXPECT_EQ(BubbleMatch::checkForSuperItem(pieces), test.expected) << test.subtypes.size() << " pieces";
    }
}

TEST(MatchTools, SortingByPriorityThenRowThenColumnLeavesTheListAlone)
{
    const std::vector<CombinationRef> given = {combinationAt(1, 5, 2), combinationAt(3, 0, 7), combinationAt(1, 2, 2),
                                               combinationAt(1, 7, 0), combinationAt(3, 1, 4)};
    const std::vector<CombinationRef> sorted = BubbleMatch::sortCombinationsByPriority(given);

    // Priority 3 goes before 1, then the smaller y, then the smaller x: (1, 4) precedes (0, 7) on
    // y, (7, 0) leads the priority 1 group, and the two in row 2 are split by x, 2 before 5.
    const std::vector<CombinationRef> expected = {given[4], given[1], given[3], given[2], given[0]};
    EXPECT_EQ(sorted, expected);
    EXPECT_EQ(given[0]->x, 5);
    EXPECT_EQ(given[1]->priority, 3);
    EXPECT_TRUE(BubbleMatch::sortCombinationsByPriority({}).empty());
}

TEST(MatchTools, TraceKeepsTheLongestTimeAndPortalsAnswerOne)
{
    // The longest time outlives a call, so zero is passed to read what is held already and the
    // later values are built on that. From there 12.5 raises it, 3 leaves it and 40 raises it
    // again.
    const double base = BubbleMatch::traceTime(0);
    EXPECT_EQ(BubbleMatch::traceTime(base + 12.5), base + 12.5);
    EXPECT_EQ(BubbleMatch::traceTime(base + 3), base + 12.5);
    EXPECT_EQ(BubbleMatch::traceTime(base + 40), base + 40);
    EXPECT_EQ(BubbleMatch::jumpPortals(), 1);
}

} // namespace
} // namespace hd::test
