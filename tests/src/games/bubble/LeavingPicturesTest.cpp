// Pictures that stand on a resting board with no cell: a worm's victim on its way out takes no tap, and held still
// by a spell in the background it is not a picture left behind; one that stays while the game runs is told about
// with what it shows, where it stands and which cell held it last.

#include "LeavingPictures.h"
#include "BoardFixture.h"

#include "BoardInvariants.h"
#include "games/bubble/mechanics/MechanicsLinks.h"
#include "games/bubble/mechanics/SandWorm.h"

#include <random>

namespace hd::test {
namespace {

constexpr int LIMIT = 90;

class LeavingPicturesTest : public BoardFixture {
protected:
    void SetUp() override
    {
        BoardFixture::SetUp();
        _levelDispatcher = MechanicsLinks::levelDispatcher;
    }
    void TearDown() override
    {
        MechanicsLinks::levelDispatcher = _levelDispatcher;
        BoardFixture::TearDown();
    }

    /// A frame of the game, running or in the background (only the frame queue goes on there), watched as the
    /// monkey watches it.
    void watchedFrame(bool running)
    {
        if (running) {
            frames(1);
        } else {
            TimeoutUtil::pass();
        }
        watch.noteFrame(*field, ++frame);
        if (settled()) {
            watch.restingFrame(*field, running);
        }
    }

    /// Plays a worm level until the worm has eaten; answers its victim's picture at the first resting frame, still
    /// on its way out, or null when the worm ate nothing.
    pf::Ref<BaseBall> playUntilTheWormEats()
    {
        if (!useInstalledLevels()) {
            return nullptr;
        }
        SandWorm::installFactory();
        auto level = Game::getLevelById(46);
        if (!level || level->value("sandWorm", 0) != 1) {
            return nullptr;
        }
        build(*level);
        MechanicsLinks::levelDispatcher = [this]() -> pf::EventDispatcher* { return field->sessionDispatcher().get(); };
        field->checkForPossibleMoves();
        if (runToRest() < 0) {
            return nullptr;
        }
        std::mt19937 chooser(5);
        // The worm eats on every few moves; its victim rises and drops on the resting board after the chain ends.
        for (int move = 0; move < 12 && !field->isGameFinished(); ++move) {
            auto valid = swaps(true);
            if (valid.empty()) {
                return nullptr;
            }
            const auto& [a, b] = valid[chooser() % valid.size()];
            swap(a, b);
            for (int i = 0; i < 1500; ++i) {
                watchedFrame(true);
                if (!settled()) {
                    continue;
                }
                const auto loose = BoardInvariants::picturesWithoutCell(*field);
                if (!loose.empty()) {
                    return loose.front();
                }
                break;
            }
        }
        return nullptr;
    }

    LeavingPictures watch;
    std::int64_t frame = 0;

private:
    decltype(MechanicsLinks::levelDispatcher) _levelDispatcher;
};

TEST_F(LeavingPicturesTest, AWormsVictimHeldStillInTheBackgroundIsNoPictureLeftBehind)
{
    const pf::Ref<BaseBall> victim = playUntilTheWormEats();
    ASSERT_TRUE(victim) << "the worm ate nothing in 12 moves";
    // The game goes to the background for longer than the limit: the victim stays where it was, on a resting board.
    for (int i = 0; i < 3 * LIMIT; ++i) {
        watchedFrame(false);
    }
    ASSERT_TRUE(settled());
    EXPECT_EQ(victim->parent(), &field->layerMain());
    EXPECT_LE(watch.runningFrames(*victim), 2);
    EXPECT_FALSE(watch.overLimit(LIMIT)) << *watch.overLimit(LIMIT);
    // Back in front, it finishes its way out within the second it takes.
    int left = -1;
    for (int i = 1; i <= 30 && left < 0; ++i) {
        watchedFrame(true);
        if (BoardInvariants::picturesWithoutCell(*field).empty()) {
            left = i;
        }
    }
    EXPECT_GT(left, 0) << "the victim did not leave once the game ran again";
    EXPECT_EQ(victim->parent(), nullptr);
    EXPECT_FALSE(watch.overLimit(LIMIT));
}

TEST_F(LeavingPicturesTest, AWormsVictimOnItsWayOutTakesNoTap)
{
    const pf::Ref<BaseBall> victim = playUntilTheWormEats();
    ASSERT_TRUE(victim) << "the worm ate nothing in 12 moves";
    const BubblePosition at = victim->model()->pos();
    const BallRef head = cell(static_cast<int>(at.x()), static_cast<int>(at.y())).ball();
    ASSERT_TRUE(head);
    ASSERT_NE(head, victim->model());
    // The victim still knows the cell that the worm's head holds now. Tapped, and then a neighbour of that cell
    // tapped or swiped to, it must not swing the head that no swap moves.
    const int x = static_cast<int>(at.x());
    const int y = static_cast<int>(at.y());
    const int nx = x < 7 ? x + 1 : x - 1;
    ASSERT_TRUE(cell(nx, y).ball());
    ++field->downCounter;
    field->click(*victim);
    EXPECT_EQ(field->selectedBall(), nullptr);
    ++field->downCounter;
    field->click(view(nx, y));
    EXPECT_TRUE(field->isAtRest()) << "the taps started a swap";
    field->resetSelection();
    ++field->downCounter;
    field->click(*victim);
    field->click(*victim, true, nx - x, 0);
    EXPECT_TRUE(field->isAtRest()) << "the swipe started a swap";
    EXPECT_EQ(cell(x, y).ball(), head);
}

TEST_F(LeavingPicturesTest, APictureLeftBehindIsToldWithWhatItShowsWhereItStandsAndItsLastCell)
{
    build(openLevel(), false);
    field->checkForPossibleMoves();
    ASSERT_GT(runToRest(), 0);
    watchedFrame(true);
    // The cell lets its piece go and nothing takes the picture away.
    const BallRef piece = cell(3, 4).ball();
    ASSERT_TRUE(piece);
    const std::string shown = piece->toString();
    cell(3, 4).setBall(nullptr);
    for (int i = 0; i < LIMIT; ++i) {
        watch.noteFrame(*field, ++frame);
        watch.restingFrame(*field, true);
    }
    EXPECT_FALSE(watch.overLimit(LIMIT));
    watch.noteFrame(*field, ++frame);
    watch.restingFrame(*field, true);
    const std::optional<std::string> told = watch.overLimit(LIMIT);
    ASSERT_TRUE(told);
    for (const std::string& part :
         {"a picture of " + shown + " stands on the board without a cell, for 91 resting frames",
          std::string("at 213.0,284.0 (over cell (3,4)), alpha 1.0"), std::string("tweens on it: no"),
          std::string("last held by cell (3,4) at frame 1 (91 frames ago), which now holds nothing")}) {
        EXPECT_NE(told->find(part), std::string::npos) << part << "\nin: " << *told;
    }
}

} // namespace
} // namespace hd::test
