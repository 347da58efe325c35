/*
 * Plays packs of board actions through the static BubbleAnimator and checks, frame by frame, when
 * pictures move, when cells change and when the next step is asked for. A test builds a board from
 * text rows, hands over records as a pack and runs frames, while the board counts the reports and
 * keeps score and events. A piece is a model, and BaseBall::of gives the picture that shows it.
 * Positions are column, then row, and cells lie 71 units apart. The last test adds a path that
 * waits for the pack carrying it.
 */
#include "ShownBoard.h"

#include "games/bubble/BallPhysics.h"
#include "games/bubble/BubbleAction.h"
#include "games/bubble/BubbleAnimator.h"
#include "games/bubble/balls/BallCreator.h"
#include "games/bubble/balls/BaseBall.h"
#include "games/bubble/balls/IngridientBall.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"

#include <gtest/gtest.h>

#include <set>

namespace hd::test {

namespace {

// Each row is the one above shifted by one, so no two neighbours are alike and no match is there
// at the start. The kind at column x, row y is (x + y) mod 6 + 1, for example 3 at (0, 2).
const std::vector<std::string> PLAIN = {
    "1 2 3 4 5 6 1 2", "2 3 4 5 6 1 2 3", "3 4 5 6 1 2 3 4", "4 5 6 1 2 3 4 5",
    "5 6 1 2 3 4 5 6", "6 1 2 3 4 5 6 1", "1 2 3 4 5 6 1 2", "2 3 4 5 6 1 2 3",
};

// Fills in the kind and the cells only; a test that needs a reason, a subtype or a certain piece
// sets it before handing over the pack.
ActionRef record(std::string_view kind, std::optional<BubblePosition> from, std::optional<BubblePosition> to = {})
{
    auto action = std::make_shared<BubbleActionVO>();
    action->actionType = kind;
    action->from = from;
    action->to = to;
    return action;
}

class AnimatorTest : public testing::Test {
protected:
    void SetUp() override { useBuiltArt(); }
};

TEST_F(AnimatorTest, SwapPackReportsOnTheThirdFrameBindsBothAndSendsOneNextStep)
{
    ShownBoard board(PLAIN);
    // The pieces are held before the swap, because afterwards each cell gives the other one.
    BallRef a = board.ball(0, 0);
    BallRef b = board.ball(1, 0);
    BubbleAnimator::addActionsPack({record(BubbleAction::MOVE, BubblePosition(0, 0), BubblePosition(1, 0)),
                                    record(BubbleAction::MOVE, BubblePosition(1, 0), BubblePosition(0, 0))});
    EXPECT_EQ(BubbleAnimator::keysInProcess(), (std::vector<std::string>{"move{x:0,y:0}", "move{x:1,y:0}"}));
    EXPECT_EQ(a->pos(), BubblePosition(1, 0)) << "a move sets the cell at its start";
    board.frame(2);
    EXPECT_EQ(board.nextSteps, 0);
    // Two of three frames have passed, so the picture is two thirds of the way along a cell of 71,
    // although the model already names the new cell.
    EXPECT_NEAR(BaseBall::of(a)->x(), 71 * 2.0 / 3, 1e-9);
    board.frame();
    EXPECT_EQ(board.nextSteps, 1);
    EXPECT_EQ(board.ball(1, 0), a);
    EXPECT_EQ(board.ball(0, 0), b);
    EXPECT_DOUBLE_EQ(BaseBall::of(a)->x(), 71);
    // Further frames must bring no second report: the two moves end together and count as one
    // step.
    board.frame(5);
    EXPECT_EQ(board.nextSteps, 1);
}

TEST_F(AnimatorTest, APackAddedWhileAnotherPlaysWaitsAndPauseHoldsItBack)
{
    ShownBoard board(PLAIN);
    BubbleAnimator::addActionsPack({record(BubbleAction::JUMP, BubblePosition(2, 2), BubblePosition(2, 2))});
    BubbleAnimator::addActionsPack({record(BubbleAction::JUMP, BubblePosition(3, 3), BubblePosition(3, 3))});
    // Only the first pack is in process; the second stays in the queue until the first has
    // reported.
    EXPECT_EQ(BubbleAnimator::keysInProcess(), std::vector<std::string>{"jump{x:2,y:2}"});
    // The second squash starts inside the frame that reported the first and counts that frame.
    EXPECT_EQ(board.framesUntilNextStep(), 5);

    BubbleAnimator::pause(true, true);
    BubbleAnimator::addActionsPack({record(BubbleAction::JUMP, BubblePosition(4, 4), BubblePosition(4, 4))});
    EXPECT_EQ(BubbleAnimator::actionsInProcessTotal(), 0);
    // The second argument decides whether the first is taken at all. With it false the pause
    // stays, and with it true the waiting pack starts inside the call, before a frame has run.
    BubbleAnimator::pause(false, false);
    EXPECT_EQ(BubbleAnimator::actionsInProcessTotal(), 0) << "a call without the flag changes nothing";
    BubbleAnimator::pause(false, true);
    EXPECT_EQ(BubbleAnimator::keysInProcess(), std::vector<std::string>{"jump{x:4,y:4}"});
}

TEST_F(AnimatorTest, CollectedPieceLeavesWhileItsModelStaysUsable)
{
    ShownBoard board({
        "1 2 3 4 5 6 1 2",
        "2 3/51 4 5 6 1 2 3",
        "3 4 5 6 1 2 3 4",
        "4 5 6 1 2 3 4 5",
        "5 6 1 2 3 4 5 6",
        "6 1 2 3 4 5 6 1",
        "1 2 3 4 5 6 1 2",
        "2 3 4 5 6 1 2 3",
    });
    BallRef piece = board.ball(1, 0);
    // The picture is held by a reference of its own, so it can still be questioned after it has
    // left the board.
    pf::Ref<BaseBall> view = BaseBall::of(piece);
    auto collect = record(BubbleAction::COLLECT, BubblePosition(1, 0));
    collect->reason = BubbleActionReason::MATCH;
    BubbleAnimator::addActionsPack({collect});
    EXPECT_EQ(board.ball(1, 0), nullptr) << "the cell forgets the piece at once";
    // The piece at (1, 0) lies above the covered cell (1, 1), whose type goes from 51 to 52 before
    // the first frame.
    EXPECT_EQ(board.cell(1, 1).getType(), 52u) << "the leaves below lose a layer when the pack has started";
    EXPECT_EQ(board.scoreAnnounced, 20);
    EXPECT_EQ(board.framesUntilNextStep(), 13);
    // Ten more frames let the picture finish. It then has no parent and no image, while the model
    // still tells its type.
    board.frame(10);
    EXPECT_TRUE(view->isDestroyed());
    EXPECT_EQ(view->parent(), nullptr);
    EXPECT_EQ(view->currentImage(), nullptr);
    EXPECT_EQ(piece->type(), 2) << "the model is still readable";
    EXPECT_EQ(piece->toString(), "2_00");
}

TEST_F(AnimatorTest, CollectedGoalPieceFliesToTheCounterAndIsCountedOnce)
{
    ShownBoard board(PLAIN);
    TestServices services;
    // The piece at (0, 2) is of kind 3, so it is one of the goals and flies to the panel.
    services.goals = {3};
    board.stage().addChild(services.hud);
    BallRef piece = board.ball(0, 2);
    BubbleAnimator::addActionsPack({record(BubbleAction::COLLECT, BubblePosition(0, 2))});
    EXPECT_EQ(services.flying.size(), 1u);
    EXPECT_EQ(BaseBall::of(piece)->parent(), services.hud.get()) << "the flight moves the piece into the panel";
    // Forty frames are more than the flight needs, so a second count or a second step report would
    // show here.
    board.frame(40);
    EXPECT_EQ(services.collected, std::vector<int>{3});
    EXPECT_EQ(board.nextSteps, 1);
    EXPECT_EQ(board.basketFeeds, 1) << "a collect that is no match feeds the baskets beside it";
}

TEST_F(AnimatorTest, FallReplayMovesPicturesWithoutDisposingALivePiece)
{
    ShownBoard board({
        "1 2 3 4 5 6 1 2",
        "2 3 4 5 6 1 2 3",
        "3 4 5 6 1 2 3 4",
        ". 5 6 1 2 3 4 5",
        ". 6 1 2 3 4 5 6",
        "6 1 2 3 4 5 6 1",
        "1 2 3 4 5 6 1 2",
        "2 3 4 5 6 1 2 3",
    });
    // Column 0 has gaps in rows 3 and 4, and two codes are ready to fill it from above.
    board.refillCodes = {4, 5};
    std::vector<BallRef> packsOwners;
    // The fall settles the model at once and returns the packs that show it. The final board is
    // therefore noted before playing, and playing must not change it.
    std::vector<BubbleActionPack> packs = BallPhysics::fallDown(board, board.getFieldCells());
    ASSERT_FALSE(packs.empty());
    const std::vector<std::string> finalModel = board.render();
    std::vector<BallRef> finalPieces;
    for (int y = 0; y < 8; ++y) {
        finalPieces.push_back(board.ball(0, y));
    }
    for (BubbleActionPack& pack : packs) {
        BubbleAnimator::addActionsPack(std::move(pack));
        // The next pack is added only after this one has reported, so the packs play in the order
        // of the fall.
        ASSERT_GT(board.framesUntilNextStep(), 0);
    }
    EXPECT_EQ(board.render(), finalModel);
    for (int y = 0; y < 8; ++y) {
        ASSERT_EQ(board.ball(0, y), finalPieces[static_cast<std::size_t>(y)]) << "row " << y;
        // Every picture in the column must be alive, in the board's layer, on its row and fully
        // opaque: none may be left between two cells or half faded.
        pf::Ref<BaseBall> view = BaseBall::of(board.ball(0, y));
        EXPECT_FALSE(view->isDestroyed()) << "row " << y;
        EXPECT_EQ(view->parent(), &board.layer()) << "row " << y;
        EXPECT_DOUBLE_EQ(view->y(), y * 71.0) << "row " << y;
        EXPECT_DOUBLE_EQ(view->alpha(), 1) << "row " << y;
    }
}

TEST_F(AnimatorTest, PackInWhichNothingRegistersSendsNextStepOnALaterFrame)
{
    ShownBoard board({
        "1 2 3 4 5 6 1 2",
        "2 3/51 4 5 6 1 2 3",
        "3 4 5 6 1 2 3 4",
        "4 5 6 1 2 3 4 5",
        "5 6 1 2 3 4 5 6",
        "6 1 2 3 4 5 6 1",
        "1 2 3 4 5 6 1 2",
        "2 3 4 5 6 1 2 3",
    });
    // The cell changes inside the call and nothing is left to play. The report still waits for a
    // frame, so the caller finishes before it is asked for the next step.
    BubbleAnimator::addActionsPack(
        {record(BubbleAction::UPGRADE_CELL, BubblePosition(1, 1)), std::make_shared<BubbleActionVO>(true)});
    EXPECT_EQ(board.cell(1, 1).getType(), 52u);
    EXPECT_EQ(board.nextSteps, 0) << "not inside the call that added the pack";
    EXPECT_EQ(board.framesUntilNextStep(), 1);

    BubbleAnimator::addActionsPack({});
    board.frame(5);
    EXPECT_EQ(board.nextSteps, 1) << "a pack without records, as a search that found nothing gives, sends none";
}

TEST_F(AnimatorTest, LeavingIngredientAndThePieceFallingIntoItsCellAreKeptApart)
{
    ShownBoard board({
        "1 2 3 4 5 6 1 2",
        "2 3 4 5 6 1 2 3",
        "3 4 5 6 1 2 3 4",
        "4 5 6 1 2 3 4 5",
        "5 6 1 2 3 4 5 6",
        "6 1 2 3 4 5 6 1",
        "1 2 3 4 5 6 1 2",
        "8 3 4 5 6 1 2 3",
    });
    BallRef ingredient = board.ball(0, 7);
    BallRef faller = board.ball(0, 6);
    // As a fall writes it: the model already holds its final cells.
    board.cell(0, 7).setBall(faller);
    board.cell(0, 6).setBall(nullptr);
    // The ingredient leaves from (0, 7), the very cell the other piece falls into, and the model
    // already gives that piece there. manualBall tells the two records apart, as the cell alone
    // would name the falling piece for both.
    auto exit = record(BubbleAction::MOVE, BubblePosition(0, 7), BubblePosition(0, 7));
    exit->falldown = true;
    exit->manualBall = ingredient;
    auto fall = record(BubbleAction::MOVE, BubblePosition(0, 6), BubblePosition(0, 7));
    fall->manualBall = faller;
    BubbleAnimator::addActionsPack({exit, fall});
    EXPECT_EQ(BubbleAnimator::actionsInProcessTotal(), 2);
    // The exit is announced during the call, before any frame, and only once.
    EXPECT_EQ(std::count(board.events.begin(), board.events.end(), "INGRIDIENT_FALL_COMPLETE"), 1);
    EXPECT_EQ(board.framesUntilNextStep(), 3);
    // These frames let the leaving picture end. Its end must neither ask for another step nor put
    // it back into the cell.
    board.frame(20);
    EXPECT_EQ(board.nextSteps, 1) << "the step queue advances once";
    EXPECT_EQ(board.ball(0, 7), faller) << "the leaving ingredient is never bound back";
    EXPECT_EQ(board.ball(0, 6), nullptr);
}

TEST_F(AnimatorTest, StrayReportBindsNothingAndStillLooksForTheNextStep)
{
    ShownBoard board(PLAIN);
    BallRef moved = board.ball(2, 2);
    // The cell is emptied first, so a piece bound to it by the stray report would be seen.
    board.cell(2, 2).setBall(nullptr);
    // The transform is called directly and not through a pack, so its report finds no action in
    // process.
    BaseBall::of(moved)->doTransform(BallModel::L_BOMB);
    board.frame(4);
    EXPECT_EQ(board.nextSteps, 1) << "a report that matches nothing asks for the next step";
    EXPECT_EQ(board.ball(2, 2), nullptr) << "a transform outside a pack must not take a cell back";
}

TEST_F(AnimatorTest, BreakingTransformDamagesEachBlockedNeighbourOnce)
{
    ShownBoard board({
        "1 2 3 4 5 6 1 2",
        "2 3 4/51 5 6 1 2 3",
        "3 4/61 5 6/51 1 2 3 4",
        "4 5 6/51 1 2 3 4 5",
        "5 6 1 2 3 4 5 6",
        "6 1 2 3 4 5 6 1",
        "1 2 3 4 5 6 1 2",
        "2 3 4 5 6 1 2 3",
    });
    // The cells around (2, 2) are all blocked: three of type 51 and, to the left, one of type 61,
    // whose piece is taken out here.
    board.cell(1, 2).setBall(nullptr);
    // The transform breaks its surroundings, and the collect hits (2, 1) as well, so this cell is
    // named twice. Damage is gathered over the whole pack, and each cell moves on by one type.
    auto first = record(BubbleAction::TRANSFORM, BubblePosition(2, 2));
    first->subtype = BallModel::L_BOMB;
    first->breakCell = true;
    first->reason = BubbleActionReason::MATCH;
    auto second = record(BubbleAction::COLLECT, BubblePosition(2, 1));
    second->reason = BubbleActionReason::MATCH;
    BubbleAnimator::addActionsPack({first, second});
    EXPECT_EQ(board.cell(2, 1).getType(), 52u) << "named by both records, hit once";
    EXPECT_EQ(board.cell(1, 2).getType(), 62u);
    EXPECT_EQ(board.cell(3, 2).getType(), 52u);
    EXPECT_EQ(board.cell(2, 3).getType(), 52u);
    // This is four times the 20 of the single collect further up, with four cells damaged here and
    // one there.
    EXPECT_EQ(board.scoreAnnounced, 80);
}

TEST_F(AnimatorTest, MushroomReachingItsInfectionPhaseInfectsOnce)
{
    ShownBoard board({
        "1 2 3 4 5 6 1 2",
        "2 3 4 5 6 1 2 3",
        "3 4/64 5 6 1 2 3 4",
        "4 5 6 1 2 3 4 5",
        "5 6 1 2 3 4 5 6",
        "6 1 2 3 4 5 6 1",
        "1 2 3 4 5 6 1 2",
        "2 3 4 5 6 1 2 3",
    });
    TestServices services;
    board.cell(1, 2).setBall(nullptr);
    // Two matches are made above the cell at (1, 2), yet it ends at 65 with a single infection.
    for (int round = 0; round < 2; ++round) {
        auto collect = record(BubbleAction::COLLECT, BubblePosition(1, 1));
        collect->reason = BubbleActionReason::MATCH;
        BubbleAnimator::addActionsPack({collect});
        board.framesUntilNextStep();
        // The collect has emptied (1, 1), so the next round needs a new piece there, first in the
        // model and then shown on the board.
        board.cell(1, 1).setBall(BallCreator::createBall(1));
        board.setBallToField(board.ball(1, 1), 1, 1);
    }
    EXPECT_EQ(board.cell(1, 2).getType(), 65u);
    ASSERT_EQ(services.infections.size(), 1u);
    EXPECT_LE(services.infections[0], 3u);
}

TEST_F(AnimatorTest, DumpNamesEveryPart)
{
    ShownBoard board(PLAIN);
    // The dump is taken while one jump plays and nothing waits, hence a queue of 0 and a total of
    // 1.
    BubbleAnimator::addActionsPack({record(BubbleAction::JUMP, BubblePosition(2, 2), BubblePosition(2, 2))});
    const std::string dump = BubbleAnimator::getDump();
    for (const char* part : {"* BubbleAnimator: ", "- _actionsQueue : 0", "- _active : true", "- _blockedItemsStack : ",
                             "- _hasAnyBallMoved : true", "- _postSounds : null", "- _actionsInProcessTotal : 1",
                             "Actions in process : 1 : jump{x:2,y:2}:{\"type\":\"jump\""}) {
        EXPECT_NE(dump.find(part), std::string::npos) << part;
    }
}

} // namespace

} // namespace hd::test

#include "games/bubble/trajectory/BallTrajectory.h"
#include "games/bubble/trajectory/TrajectoryPlayer.h"

namespace hd::test {

namespace {

TEST_F(AnimatorTest, TrajectoryWaitsForItsPackThenPlaysAndReportsTheMove)
{
    ShownBoard board(PLAIN);
    BallRef piece = board.ball(5, 1);
    // The path has three items: a move to row 2, a wait and a jump, the last two staying at the
    // target.
    auto path = pf::make<BallTrajectory>(piece, 2);
    path->addItem("move", BubblePosition(5, 2));
    path->addItem();
    EXPECT_EQ(path->items().back().toString(), "{x:5,y:2}") << "a wait repeats the last target";
    path->addItem("jump");
    // Playing the same path twice must not start it early: the picture stays at 71, which is row
    // 1.
    TrajectoryPlayer::play(path);
    TrajectoryPlayer::play(path);
    EXPECT_DOUBLE_EQ(BaseBall::of(piece)->y(), 71) << "nothing moves before its pack";
    auto move = record(BubbleAction::MOVE, BubblePosition(5, 1), BubblePosition(5, 2));
    move->manualBall = piece;
    // The record carries the path, and with it the piece moves along that path once its pack is
    // played.
    move->trajectory = path;
    BubbleAnimator::addActionsPack({move});
    // The key names the target and not the start: the move from row 1 to row 2 is listed under
    // y:2.
    EXPECT_EQ(BubbleAnimator::keysInProcess(), std::vector<std::string>{"move{x:5,y:2}"});
    ASSERT_GT(board.framesUntilNextStep(), 0);
    // The closing bounce ends a twentieth of a cell low; the board puts every piece back on its cell when it unlocks.
    EXPECT_DOUBLE_EQ(BaseBall::of(piece)->y(), 2 * 71.0 + 3);
    EXPECT_EQ(board.ball(5, 2), piece);

    auto empty = pf::make<BallTrajectory>(board.ball(0, 0));
    auto still = record(BubbleAction::MOVE, BubblePosition(0, 0), BubblePosition(0, 0));
    still->trajectory = empty;
    BubbleAnimator::addActionsPack({still});
    // The count rises from 1 to 2 inside the call itself, unlike a pack of cell upgrades, which
    // reports a frame later.
    EXPECT_EQ(board.nextSteps, 2) << "a path without items reports at once";
}

} // namespace

} // namespace hd::test
