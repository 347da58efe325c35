// Taps, swipes and boosters that come while a move is still playing: whatever arrives at whatever frame, the board
// ends every move at rest, with every piece in one cell and drawn there.

#include "BoardFixture.h"
#include "BoardInvariants.h"

#include "Res.h"

#include <random>

namespace hd::test {
namespace {

class TouchDuringMoveTest : public BoardFixture {
protected:
    void buildLevel(int id)
    {
        ASSERT_TRUE(test::useInstalledLevels());
        auto level = Game::getLevelById(id);
        ASSERT_TRUE(level);
        build(*level);
        field->checkForPossibleMoves();
        ASSERT_GT(runToRest(), 0);
    }

    /// What a quick finger does while pieces move: a few pairs of drawn neighbours, each tapped in turn or swiped,
    /// valid or not, and now and then the pick aimed at a cell. Nothing here asks the model what a finger could not.
    /// True when the board took the pick.
    bool touchSomePairs(std::mt19937& chooser)
    {
        constexpr int PAIRS = 6;
        for (int i = 0; i < PAIRS; ++i) {
            const int x = static_cast<int>(chooser() % 8);
            const int y = static_cast<int>(chooser() % 8);
            const bool across = chooser() % 2 == 0;
            const int dx = across ? 1 : 0;
            const int dy = across ? 0 : 1;
            if (x + dx > 7 || y + dy > 7) {
                continue;
            }
            const BallRef first = cell(x, y).ball();
            const BallRef second = cell(x + dx, y + dy).ball();
            pf::Ref<BaseBall> a = first ? BaseBall::existing(*first) : nullptr;
            pf::Ref<BaseBall> b = second ? BaseBall::existing(*second) : nullptr;
            if (!a || !b) {
                continue;
            }
            ++field->downCounter;
            field->click(*a);
            if (chooser() % 2 == 0) {
                ++field->downCounter;
                field->click(*b);
            } else {
                field->click(*a, true, dx, dy);
            }
        }
        if (chooser() % 3 != 0) {
            return false;
        }
        field->currentBoosterId = BubbleField::BOOST_PICK;
        const bool took = field->tryUseBooster(cell(static_cast<int>(chooser() % 8), static_cast<int>(chooser() % 8)));
        field->currentBoosterId = 0;
        return took;
    }
};

TEST_F(TouchDuringMoveTest, TouchesAndPicksAtEveryFrameOfAMoveLeaveTheBoardWhole)
{
    constexpr int MOVES = 40;
    constexpr int FRAME_BUDGET = 3000;
    std::mt19937 chooser(3);
    for (int start = 0; start < 4 && !HasFailure(); ++start) {
        pf::Random::rules().setSeed(100 + start);
        buildLevel(3);
        if (HasFailure()) {
            return;
        }
        for (int move = 0; move < MOVES && !HasFailure() && !field->isGameFinished(); ++move) {
            // Every fourth move is the pick on a leaf of the middle row, as the level's lesson teaches.
            if (move % 4 == 0) {
                field->currentBoosterId = BubbleField::BOOST_PICK;
                ASSERT_TRUE(field->tryUseBooster(cell(static_cast<int>(chooser() % 8), 3)));
                field->currentBoosterId = 0;
            } else {
                auto valid = swaps(true);
                ASSERT_FALSE(valid.empty()) << "an unlocked board without a move, move " << move;
                const auto& [a, b] = valid[chooser() % valid.size()];
                swap(a, b);
            }
            // Touches from the first frame of the move on, at a different spacing each move.
            const int every = 1 + move % 5;
            int took = -1;
            for (int frame = 1; frame <= FRAME_BUDGET; ++frame) {
                if (frame % every == 0 && !settled()) {
                    EXPECT_FALSE(touchSomePairs(chooser))
                        << "start " << start << " move " << move << " frame " << frame << ": a pick on a moving board";
                }
                frames(1);
                if (settled()) {
                    took = frame;
                    break;
                }
            }
            ASSERT_GT(took, 0) << "start " << start << " move " << move << ": the board did not come to rest\n"
                               << field->getDump() << "\n"
                               << BubbleAnimator::getDump();
            const std::vector<std::string> broken = BoardInvariants::check(*field);
            ASSERT_TRUE(broken.empty()) << "start " << start << " move " << move << ": " << broken.front() << "\n"
                                        << field->getDump();
        }
    }
}

} // namespace
} // namespace hd::test
