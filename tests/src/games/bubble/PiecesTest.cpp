/*
 * Checks the pictures of the pieces and what is drawn around them: moves, transforms, auras,
 * badges, hints, touches, backdrops, and the cherry bomb and basket with their extra parts. Most
 * tests put a text board on a stage, fetch a piece's picture through BaseBall::of, start an
 * animation and step frames, then compare positions, scales and reports with exact values. A frame
 * is a thirtieth of a second and a cell is 71 wide, and most expected numbers follow from those
 * two. Sounds, picture frames and some helper objects are static, so tests clear them.
 */
#include "ShownBoard.h"

#include "games/bubble/BoardSounds.h"
#include "games/bubble/BubbleAction.h"
#include "games/bubble/animations/BoringMode.h"
#include "games/bubble/animations/BubbleBallSelector.h"
#include "games/bubble/animations/CollectItemAnimation.h"
#include "games/bubble/balls/BallCreator.h"
#include "games/bubble/balls/BallImage.h"
#include "games/bubble/balls/BaseBall.h"
#include "games/bubble/balls/ExtraValueCounter.h"
#include "games/bubble/balls/basket/BasketBall.h"
#include "games/bubble/balls/basket/BasketBallView.h"
#include "games/bubble/balls/basket/BasketSticker.h"
#include "games/bubble/balls/cherryBomb/CherryBombBall.h"
#include "games/bubble/balls/cherryBomb/CherryBombBallView.h"
#include "games/bubble/balls/cherryBomb/CherryBombFire.h"
#include "games/bubble/balls/cherryBomb/CherryBombTimer.h"
#include "games/bubble/cells/BubbleCellBackground.h"
#include "platform/display/Juggler.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"
#include "platform/display/Texture.h"
#include "platform/display/TouchEvent.h"

#include <gtest/gtest.h>
#include <numbers>
#include <tuple>

namespace hd::test {

namespace {

// The kind at (x, y) is (x + y) mod 6 + 1. The tests choose pieces by it: (3, 0) is kind 4 and (0,
// 2) is kind 3.
const std::vector<std::string> PLAIN = {
    "1 2 3 4 5 6 1 2", "2 3 4 5 6 1 2 3", "3 4 5 6 1 2 3 4", "4 5 6 1 2 3 4 5",
    "5 6 1 2 3 4 5 6", "6 1 2 3 4 5 6 1", "1 2 3 4 5 6 1 2", "2 3 4 5 6 1 2 3",
};

class PiecesTest : public testing::Test {
protected:
    void SetUp() override
    {
        useBuiltArt();
        // The list of played sounds is static, so sounds from an earlier test would show up in
        // this one.
        BoardSounds::clearPlayed();
    }
    void TearDown() override { BallImage::destructor(); }

    // Counts the reports a board has received since it was built, so use a new board or allow for
    // earlier ones.
    static int reports(const ShownBoard& board)
    {
        return static_cast<int>(std::count(board.events.begin(), board.events.end(), "next_step"));
    }
};

TEST_F(PiecesTest, StepMoveCoversAThirdEachFrameAndAnAddFadesInFromAbove)
{
    ShownBoard board(PLAIN);
    pf::Ref<BaseBall> piece = BaseBall::of(board.ball(4, 2));
    piece->moveTo(4, 5);
    // The model takes its new position at once; only the picture travels.
    EXPECT_EQ(piece->pos(), BubblePosition(4, 5));
    board.frame();
    // Three cells in three frames is one cell a frame, so the first frame brings the picture from
    // row 2 to row 3.
    EXPECT_DOUBLE_EQ(piece->y(), 3 * 71.0);
    board.frame(2);
    EXPECT_DOUBLE_EQ(piece->y(), 5 * 71.0);
    EXPECT_FALSE(piece->isMoving());
    EXPECT_EQ(reports(board), 1) << "reported on the third frame";

    BallRef fresh = BallCreator::createBall(3);
    fresh->setPos(6, 0);
    board.setBallToField(fresh, 6, 0);
    pf::Ref<BaseBall> added = BaseBall::of(fresh);
    added->moveTo(6, 0, 1, BubbleAction::ADD);
    // An added piece starts one cell above its target and fully transparent, and gains a third of
    // both the way and the opacity in each frame.
    EXPECT_DOUBLE_EQ(added->y(), -71);
    EXPECT_DOUBLE_EQ(added->alpha(), 0);
    board.frame();
    EXPECT_NEAR(added->alpha(), 1.0 / 3, 1e-9);
    board.frame(2);
    EXPECT_DOUBLE_EQ(added->y(), 0);
    EXPECT_DOUBLE_EQ(added->alpha(), 1);
}

TEST_F(PiecesTest, ArcExitRunsAQuarterEllipseToItsPointWhileItFadesOut)
{
    std::vector<std::string> rows = PLAIN;
    rows[7] = "2 3 4 8 6 1 2 3";
    ShownBoard board(rows);
    auto piece = std::dynamic_pointer_cast<IngridientBallView>(BaseBall::of(board.ball(3, 7)));
    ASSERT_TRUE(piece);
    const pf::Point start{3 * 71.0, 7 * 71.0};
    const pf::Point end = IngridientBallView::ARC_TARGET;
    ASSERT_DOUBLE_EQ(piece->x(), start.x);
    pf::Juggler::main().tween(piece, 1, {{std::string(IngridientBallView::ARC_MOVE), 1}});
    pf::Point last = start;
    for (int frame = 1; frame <= 30; ++frame) {
        board.frame();
        const double progress = piece->arcMove();
        EXPECT_NEAR(piece->alpha(), 1 - progress, 1e-9) << frame;
        // On the ellipse centred below the start and level with the target, through both.
        const double u = (piece->x() - start.x) / (end.x - start.x);
        const double v = (piece->y() - end.y) / (start.y - end.y);
        EXPECT_NEAR(u * u + v * v, 1, 1e-9) << frame;
        EXPECT_LT(piece->x(), last.x) << frame;
        EXPECT_LT(piece->y(), last.y) << frame;
        last = {piece->x(), piece->y()};
    }
    // One second is 30 frames. Two more make sure that the tween has ended before the exact end
    // values are compared.
    board.frame(2);
    EXPECT_DOUBLE_EQ(piece->arcMove(), 1);
    EXPECT_NEAR(piece->x(), end.x, 1e-9);
    EXPECT_NEAR(piece->y(), end.y, 1e-9);
    EXPECT_DOUBLE_EQ(piece->alpha(), 0);
    // Progress below 0 is cut to 0, which puts the piece back at its start and makes it opaque
    // again.
    piece->setArcMove(-3);
    EXPECT_DOUBLE_EQ(piece->arcMove(), 0);
    EXPECT_DOUBLE_EQ(piece->x(), start.x) << "the arc keeps the start it began from";
    EXPECT_DOUBLE_EQ(piece->alpha(), 1);
}

TEST_F(PiecesTest, ReportsComeOnTheirFramesWhateverTheAnimation)
{
    struct Case {
        const char* name;
        std::function<void(BaseBall&)> start;
        int frame;
    };
    // The last number is the frame on which the board gets its report. A delay of 50 ms is one and
    // a half frames, which moves the report of collect from frame 13 to 15. The ingredient exit
    // runs on a plain piece here and still reports.
    const std::vector<Case> cases = {
        {"jump", [](BaseBall& piece) { piece.jump(1.14); }, 3},
        {"transform", [](BaseBall& piece) { piece.doTransform(BallModel::T_BOMB); }, 4},
        {"collect", [](BaseBall& piece) { piece.collect(); }, 13},
        {"ingredient exit", [](BaseBall& piece) { piece.hideIngridentOnBottom(); }, 13},
        {"collect after 50 ms", [](BaseBall& piece) { piece.collect(5); }, 15},
    };
    for (const Case& each : cases) {
        // Each case gets its own board, so a report from the case before cannot be counted.
        ShownBoard board(PLAIN);
        each.start(*BaseBall::of(board.ball(3, 3)));
        EXPECT_EQ(board.framesUntilNextStep(), each.frame) << each.name;
    }
}

TEST_F(PiecesTest, SuperTransformGivesTheVegetablesSuperWithAuraAndSoundADirectOneNeither)
{
    ShownBoard board(PLAIN);
    pf::Ref<BaseBall> tomato = BaseBall::of(board.ball(3, 0));
    ASSERT_EQ(tomato->type(), 4);
    tomato->doTransform(BallModel::SUPERBOMB);
    // The general SUPERBOMB becomes the subtype that belongs to the piece's kind; kind 4 gives the
    // tomato's.
    EXPECT_EQ(tomato->getSubType(), BallModel::SUPERBOMB_TOMATO);
    EXPECT_NE(tomato->auraBack(), nullptr);
    EXPECT_NE(tomato->auraFront(), nullptr);
    EXPECT_EQ(BoardSounds::played(), std::vector<std::string>{"transformToSuperBomb"});
    EXPECT_TRUE(tomato->currentImage()->mcCurrent()->isPlaying());
    EXPECT_EQ(board.layer().getChildIndex(tomato.get()), board.layer().numChildren() - 1) << "raised over neighbours";

    BoardSounds::clearPlayed();
    pf::Ref<BaseBall> other = BaseBall::of(board.ball(0, 3));
    // With false as the second argument the subtype changes without the show: no aura and no
    // sound.
    other->doTransform(BallModel::SUPERBOMB_TOMATO, false);
    EXPECT_EQ(other->auraFront(), nullptr);
    EXPECT_TRUE(BoardSounds::played().empty());
}

TEST_F(PiecesTest, LAuraGrowsThenSqueezesOnTheCellsBottomEdge)
{
    ShownBoard board(PLAIN);
    pf::Ref<BaseBall> piece = BaseBall::of(board.ball(1, 1));
    piece->doTransform(BallModel::L_BOMB);
    ASSERT_NE(piece->auraFront(), nullptr);
    EXPECT_EQ(piece->auraBack(), nullptr);
    EXPECT_DOUBLE_EQ(piece->auraFront()->scaleX(), 0.3);
    board.frame(16);
    // The aura hangs from the bottom edge of the cell, at 71, so a change of its height moves its
    // top and not its foot.
    EXPECT_DOUBLE_EQ(piece->auraFront()->y(), 71);
    double widest = 0;
    double lowest = 1;
    // Records the extremes over 40 frames, because the exact frame on which the squeeze peaks does
    // not matter here.
    for (int i = 0; i < 40; ++i) {
        board.frame();
        widest = std::max(widest, piece->auraFront()->scaleX());
        lowest = std::min(lowest, piece->auraFront()->scaleY());
    }
    EXPECT_NEAR(widest, 0.55, 1e-6);
    EXPECT_NEAR(lowest, 0.45, 1e-6);
}

TEST_F(PiecesTest, ExtraValuesShowOnTheBadgeWithAPulseOnlyWhenTheyGrow)
{
    ShownBoard board(PLAIN);
    pf::Ref<BaseBall> piece = BaseBall::of(board.ball(2, 2));
    // Values below 0 are stored as 0, and a badge with nothing to show is missing or not attached.
    piece->setExtraValue(-3);
    EXPECT_EQ(piece->extraValue(), 0);
    EXPECT_TRUE(!piece->extraValueCounter() || !piece->extraValueCounter()->parent()) << "nothing to show";
    piece->setExtraValuePermanent(3);
    board.frame(5);
    EXPECT_GT(piece->currentImage()->scaleX(), 1.1) << "the pulse grows the picture";
    board.frame(15);
    EXPECT_DOUBLE_EQ(piece->currentImage()->scaleX(), 1);
    EXPECT_EQ(piece->extraValueCounter()->parent(), piece.get());
    EXPECT_EQ(piece->extraValueCounter()->label()->text(), "+3");
    // The badge shows the sum of the permanent and the ordinary value: 3 + 2 gives +5, and setting
    // the ordinary one back to 0 leaves +3.
    piece->setExtraValue(2);
    board.frame(20);
    EXPECT_EQ(piece->extraValueCounter()->label()->text(), "+5");
    piece->setExtraValue(0);
    // No frame runs between the call and this check, so a drop in value must reach the label
    // without waiting for an animation.
    EXPECT_EQ(piece->extraValueCounter()->label()->text(), "+3") << "a lower value shows at once";
}

TEST_F(PiecesTest, ExtraTimeFlightAddsTheBadgesSeconds)
{
    ShownBoard board(PLAIN);
    TestServices services;
    // The piece at (0, 2) is of kind 3, so it counts as a goal and flies off when collected.
    services.goals = {3};
    services.extraTime = true;
    // The HUD goes on the same stage as the board before the flight starts.
    board.stage().addChild(services.hud);
    pf::Ref<BaseBall> piece = BaseBall::of(board.ball(0, 2));
    piece->setExtraValue(2);
    piece->collect();
    // Two seconds are enough for both the collect animation and the flight; the seconds and the
    // goal are checked after that.
    board.frame(60);
    EXPECT_EQ(services.addedSeconds, 2);
    EXPECT_EQ(services.collected, std::vector<int>{3});
}

TEST_F(PiecesTest, HintJumpsOnceAtOnceAndStopsForATransform)
{
    ShownBoard board(PLAIN);
    pf::Ref<BaseBall> piece = BaseBall::of(board.ball(5, 5));
    const double y0 = piece->currentImage()->y();
    piece->showHint();
    // A second call while the hint is active must neither start another jump nor disturb the
    // first; the jump is still over after 17 frames.
    piece->showHint();
    EXPECT_TRUE(piece->isJumping());
    EXPECT_EQ(piece->currentImage()->animationType(), "hint");
    board.frame(17);
    EXPECT_FALSE(piece->isJumping());
    EXPECT_DOUBLE_EQ(piece->currentImage()->y(), y0);
    EXPECT_EQ(piece->currentImage()->animationType(), "idle");
    // 17 + 72 = 89 frames, one short of the 90 that make 3000 ms. The loop below then allows
    // twelve more for the next jump to begin.
    board.frame(72);
    bool jumpedAgain = false;
    for (int i = 0; i < 12 && !jumpedAgain; ++i) {
        board.frame();
        jumpedAgain = piece->isJumping();
    }
    EXPECT_TRUE(jumpedAgain) << "the 3000 ms timer jumps again, within 300 ms";
    piece->doTransform(BallModel::T_BOMB, false);
    EXPECT_FALSE(piece->isHintActive());
    // 200 frames cover two full periods of the hint timer, so a timer left running after the
    // transform would show as a jump.
    board.frame(200);
    EXPECT_FALSE(piece->isJumping());
}

TEST_F(PiecesTest, PicturesChooseTheirFrames)
{
    struct Case {
        int type;
        int subtype;
        const char* name;
        bool empty;
        bool playing;
    };
    // A picture name exists even where there are no frames for it: kind 9 gives Ing02, but its
    // image is empty. The checks on the clip are made only for images that are not empty.
    const std::vector<Case> cases = {
        {3, 0, "Cry03", false, false},
        {3, 15, "SuperPumpkin", false, true},
        {5, 3, "Cry05B", false, false},
        {2, 27, "CherryBomb_", false, false},
        {8, 0, "Ing01", false, true},
        {9, 0, "Ing02", true, false},
        {1, 1, "Cry01", true, false},
        {1, 14, "Cry01QB", true, false},
        {4, 24, "Cry04L", false, false},
        {1, 13, "Cry01BT", false, false},
        {21, 21, "worm_1_idle", false, false},
        {22, 22, "transform_1/worm_transform_", false, true},
        {0, 0, "", true, false},
    };
    for (const Case& each : cases) {
        EXPECT_EQ(BallImage::pictureName(each.type, each.subtype), each.name);
        auto image = pf::make<BallImage>(each.type, each.subtype, BallImage::ANIMATION_IDLE, false);
        EXPECT_EQ(image->isEmpty(), each.empty) << each.name;
        if (!each.empty) {
            EXPECT_EQ(image->mcCurrent()->isPlaying(), each.playing) << each.name;
            // The art is drawn at twice the size and centred in the cell: half of 71 is 35.5.
            EXPECT_DOUBLE_EQ(image->mcCurrent()->scaleX(), 0.5) << each.name;
            EXPECT_DOUBLE_EQ(image->mcCurrent()->x(), 35.5) << each.name;
        }
    }
    auto plain = pf::make<BallImage>(3, 0, BallImage::ANIMATION_IDLE, false);
    EXPECT_EQ(plain->mcCurrent()->currentFrame(), 0);
    EXPECT_EQ(plain->mcCurrent()->texture(), BallImage::frames("Crystal_3_idle").front());
    auto bomb = pf::make<BallImage>(5, 3, BallImage::ANIMATION_IDLE, false);
    EXPECT_EQ(bomb->numChildren(), 2) << "the playing back layer lies under the vegetable";
    EXPECT_TRUE(std::dynamic_pointer_cast<pf::MovieClip>(bomb->getChildAt(0))->isPlaying());
}

TEST_F(PiecesTest, BoringBlinkPlaysOnceAndWormTransformHoldsItsLastFrame)
{
    ShownBoard board(PLAIN);
    pf::Ref<BaseBall> piece = BaseBall::of(board.ball(0, 0));
    piece->makeBoring();
    EXPECT_EQ(piece->currentImage()->animationType(), "boring");
    // The blink uses a clip of its own, and once it has played the idle clip becomes the current
    // one again.
    EXPECT_NE(piece->currentImage()->mcCurrent(), piece->currentImage()->mcIdle());
    board.frame(400);
    EXPECT_EQ(piece->currentImage()->animationType(), "idle");
    EXPECT_EQ(piece->currentImage()->mcCurrent(), piece->currentImage()->mcIdle());

    auto worm = pf::make<BallImage>(22, 22, BallImage::ANIMATION_IDLE, false);
    board.layer().addChild(worm);
    board.frame(60);
    EXPECT_EQ(worm->mcCurrent()->currentFrame(), worm->mcCurrent()->numFrames() - 1);
    // Stopping must not rewind this clip, or the worm would appear to change back. The super
    // vegetable below does go back to frame 0.
    worm->stopAnimation();
    EXPECT_EQ(worm->mcCurrent()->currentFrame(), worm->mcCurrent()->numFrames() - 1) << "as after a hint jump";

    auto super = pf::make<BallImage>(3, 15, BallImage::ANIMATION_IDLE, false);
    board.layer().addChild(super);
    board.frame(7);
    super->stopAnimation();
    board.frame(7);
    EXPECT_EQ(super->mcCurrent()->currentFrame(), 0) << "a super vegetable stands still after a hint jump";
}

TEST_F(PiecesTest, PictureAndModelNeverHoldEachOtherInACircle)
{
    // A weak reference watches the picture without keeping it alive, so it shows when the last
    // owner has gone.
    pf::WeakRef<BaseBall> unshown;
    {
        BallRef model = BallCreator::createBall(2);
        unshown = BaseBall::of(model);
        EXPECT_EQ(BaseBall::of(model), unshown.lock()) << "one picture per model";
    }
    // Until it is shown, the picture is owned by its model, and leaving the block drops the only
    // reference to that model.
    EXPECT_TRUE(unshown.expired()) << "a piece never shown goes with its model";

    ShownBoard board(PLAIN);
    pf::WeakRef<BallModel> model = board.ball(1, 1);
    pf::Ref<BaseBall> shown = BaseBall::of(board.ball(1, 1));
    // On the board the ownership runs the other way: the display list holds the picture and the
    // picture holds the model, so emptying the cell does not end the piece.
    board.cell(1, 1).setBall(nullptr);
    EXPECT_FALSE(model.expired()) << "a shown picture holds its model";
    shown->removeFromParent(true);
    // The local reference is a strong one and would keep picture and model alive, so it has to go
    // before the last check.
    shown.reset();
    EXPECT_TRUE(model.expired());
}

TEST_F(PiecesTest, BadgeRebuildsOnlyWhenItsValueChanges)
{
    auto badge = pf::make<ExtraValueCounter>();
    badge->setValue(2);
    badge->setValue(2);
    badge->setValue(5);
    EXPECT_EQ(badge->label()->text(), "+5");
    // Three calls but two rebuilds, because the second 2 changes nothing.
    EXPECT_EQ(badge->rebuilds(), 2);
}

TEST_F(PiecesTest, BackdropsShowTheirBlockerAndGoTheirOwnWay)
{
    ShownBoard board(PLAIN);
    auto bud = pf::make<BubbleCellBackground>(31);
    auto opening = pf::make<BubbleCellBackground>(32);
    auto leaves = pf::make<BubbleCellBackground>(52);
    auto mushroom = pf::make<BubbleCellBackground>(63);
    // A type with no picture gives a backdrop without children, not a failure.
    auto none = pf::make<BubbleCellBackground>(99);
    for (const auto& backdrop : {bud, opening, leaves, mushroom, none}) {
        board.layer().addChild(backdrop);
        EXPECT_FALSE(backdrop->touchable());
    }
    EXPECT_EQ(none->numChildren(), 0);
    auto budClip = std::dynamic_pointer_cast<pf::MovieClip>(bud->cellForeground());
    auto openClip = std::dynamic_pointer_cast<pf::MovieClip>(opening->cellForeground());
    ASSERT_TRUE(budClip && openClip);
    EXPECT_FALSE(budClip->isPlaying());
    EXPECT_DOUBLE_EQ(openClip->fps(), 15);
    // Two seconds at 15 frames a second play up to 30 frames of the clip, enough for the bud to
    // open and stay on its last frame.
    board.frame(60);
    EXPECT_EQ(openClip->currentFrame(), openClip->numFrames() - 1) << "the bud opens once and holds";
    EXPECT_DOUBLE_EQ(openClip->scaleX(), 0.5) << "the bounce is over";

    // This type has no closing animation and leaves its parent at once, while the leaves stay
    // attached until their splash has played.
    mushroom->animateDestroy();
    EXPECT_EQ(mushroom->parent(), nullptr);
    leaves->animateDestroy();
    EXPECT_EQ(leaves->parent(), &board.layer()) << "the splash plays first";
    EXPECT_TRUE(BubbleCellBackground::hasSplashFrames());
    board.frame(20);
    EXPECT_EQ(leaves->parent(), nullptr);
    // The splash frames are static and stay loaded after the backdrops have gone, until this call
    // drops them.
    BubbleCellBackground::destructor();
    EXPECT_FALSE(BubbleCellBackground::hasSplashFrames());
}

TEST_F(PiecesTest, SelectorPulsesBetweenHalfAndSixTenths)
{
    ShownBoard board(PLAIN);
    auto selector = BubbleBallSelector::instance();
    board.layer().addChild(selector);
    EXPECT_FALSE(selector->visible());
    // Selecting nothing is allowed and leaves the selector hidden.
    selector->select(nullptr);
    EXPECT_FALSE(selector->visible());
    pf::Ref<BaseBall> piece = BaseBall::of(board.ball(3, 4));
    selector->select(piece.get());
    EXPECT_TRUE(selector->visible());
    EXPECT_DOUBLE_EQ(selector->x(), 3 * 71.0);
    double largest = 0;
    // The peak is looked for over 40 frames, so the test does not depend on the frame where the
    // pulse turns.
    for (int i = 0; i < 40; ++i) {
        board.frame();
        largest = std::max(largest, selector->frame()->scaleX());
    }
    EXPECT_NEAR(largest, 0.6, 1e-6);
    selector->unselect();
    EXPECT_FALSE(selector->visible());
    // Unselecting also puts the scale back to 0.5, so the next selection does not begin in the
    // middle of a pulse.
    EXPECT_DOUBLE_EQ(selector->frame()->scaleX(), 0.5);
    // The instance is shared between tests, so it is dropped here before the board goes.
    BubbleBallSelector::setInstance(nullptr);
}

TEST_F(PiecesTest, FlightTimeGrowsWithDistance)
{
    // The time is 0.12 s plus 0.0009 s for each unit of distance: 300 units give 0.12 + 0.27 =
    // 0.39.
    EXPECT_NEAR(CollectItemAnimation::flightTime(0), 0.12, 1e-9);
    EXPECT_NEAR(CollectItemAnimation::flightTime(300), 0.39, 1e-9);
    EXPECT_NEAR(CollectItemAnimation::flightTime(500), 0.57, 1e-9);
}

} // namespace

} // namespace hd::test

namespace hd::test {

namespace {

// Builds one touch that goes from one point to another in stage coordinates. Equal points make a
// touch that does not move, as the press and the release below use.
pf::Touch touchOn(BaseBall& piece, pf::TouchPhase phase, pf::Point from, pf::Point to)
{
    pf::Touch touch;
    touch.phase = phase;
    touch.previousGlobalX = from.x;
    touch.previousGlobalY = from.y;
    touch.globalX = to.x;
    touch.globalY = to.y;
    touch.target = piece.self<pf::DisplayObject>();
    return touch;
}

TEST_F(PiecesTest, TouchesBecomeATapAndAtMostOneSwipe)
{
    struct Case {
        const char* name;
        std::vector<pf::Point> drag;
        bool release;
        std::vector<std::string> calls;
    };
    // The piece is 71 wide: a third is 23.7, a quarter 17.75.
    const std::vector<Case> cases = {
        {"drag past a third to the left", {{-10, 0}, {-25, 0}, {-40, 0}}, true, {"tap", "swipe -1 0"}},
        {"release after a fifth of the width", {{-20, 0}}, true, {"tap", "swipe -1 0"}},
        {"release after less than a quarter", {{0, 10}}, true, {"tap"}},
        {"diagonal, equal both ways", {{30, 30}}, false, {"tap", "swipe 0 1"}},
    };
    for (const Case& each : cases) {
        ShownBoard board(PLAIN);
        pf::Ref<BaseBall> piece = BaseBall::of(board.ball(3, 3));
        std::vector<std::string> calls;
        int counted = 0;
        // The first callback gets the tap and the swipe with its direction; the second is expected
        // once for each press, whatever follows.
        piece->onMouseDown(
            [&calls](BaseBall&, bool swipe, int dx, int dy) {
                calls.push_back(swipe ? "swipe " + std::to_string(dx) + " " + std::to_string(dy) : "tap");
            },
            [&counted] { ++counted; });
        const pf::Point start = piece->localToGlobal({35, 35});
        pf::Point at = start;
        pf::TouchEvent began({touchOn(*piece, pf::TouchPhase::Began, at, at)});
        piece->dispatchEvent(began);
        for (const pf::Point& offset : each.drag) {
            const pf::Point next{start.x + offset.x * board.layer().scaleX(), start.y + offset.y};
            pf::TouchEvent moved({touchOn(*piece, pf::TouchPhase::Moved, at, next)});
            piece->dispatchEvent(moved);
            at = next;
        }
        if (each.release) {
            // The release adds no movement of its own, so a swipe on release has to be judged by
            // the distance from the press.
            pf::TouchEvent ended({touchOn(*piece, pf::TouchPhase::Ended, at, at)});
            piece->dispatchEvent(ended);
        }
        EXPECT_EQ(calls, each.calls) << each.name;
        EXPECT_EQ(counted, 1) << each.name;
    }
}

TEST_F(PiecesTest, BoringModeBlinksOnlyRestingPlainPieces)
{
    ShownBoard board(PLAIN);
    auto mode = pf::make<BoringMode>();
    // The return type is written out so that the lambda hands over the board's own list and not a
    // copy.
    mode->start(board.layer(), [&board]() -> const CellList& { return board.getFieldCells(); });
    EXPECT_TRUE(mode->isOn());
    board.frame(200);
    int blinking = 0;
    for (IBubbleCell* cell : board.getFieldCells()) {
        blinking += BaseBall::of(cell->ball())->currentImage()->animationType() == BallImage::ANIMATION_BORING;
    }
    // Which pieces blink, and when, is left open; the test asks only that some do within 200
    // frames.
    EXPECT_GT(blinking, 0);
    mode->finish();
    EXPECT_FALSE(mode->isOn());
}

TEST_F(PiecesTest, APictureBiggerThanItsCellTakesTouchesOnlyOverItsOwnCell)
{
    // The worm rising out of its hole, say, reaches over the cell below: a tap there is meant for that cell's piece.
    ShownBoard board(PLAIN);
    pf::Ref<BaseBall> upper = BaseBall::of(board.ball(2, 3));
    pf::Ref<BaseBall> lower = BaseBall::of(board.ball(2, 4));
    // A quad two cells high makes the upper piece's picture reach over the cell below it.
    upper->addChild(pf::make<pf::Quad>(71, 142));
    pf::DisplayObjectContainer& layer = *upper->parent();
    // Drawn last, the upper piece lies over the lower one. Without this the lower piece could take
    // the touch just by being on top.
    layer.setChildIndex(upper, layer.numChildren() - 1);

    auto takes = [&layer](const pf::Ref<BaseBall>& piece, double x, double y) {
        // The hit may be a child deep inside a piece, so the search goes up through the parents
        // until it meets the piece or runs out.
        pf::Ref<pf::DisplayObject> hit = layer.hitTest({x, y});
        for (const pf::DisplayObject* object = hit.get(); object != nullptr; object = object->parent()) {
            if (object == piece.get()) {
                return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(takes(upper, 2 * 71 + 35, 3 * 71 + 35));
    EXPECT_TRUE(takes(lower, 2 * 71 + 35, 4 * 71 + 35)) << "the overhang lies above the lower piece but lets it be";
}

TEST_F(PiecesTest, CherryBombShowsItsCountdownAndFuseUntilItTurns)
{
    std::vector<std::string> rows = PLAIN;
    // Column 3 of this row and column 5 of row 6 hold the two cherry bombs. One is turned into
    // another piece later, the other is taken off the board.
    rows[3] = "4 5 6 81 2 3 4 5";
    rows[6] = "1 2 3 4 5 82 1 2";
    ShownBoard board(rows);
    auto bomb = std::dynamic_pointer_cast<CherryBombBall>(board.ball(3, 3));
    auto view = std::dynamic_pointer_cast<CherryBombBallView>(BaseBall::of(bomb));
    ASSERT_TRUE(bomb && view);
    EXPECT_EQ(view->fire()->parent(), static_cast<pf::DisplayObjectContainer*>(view->currentImage().get()));
    EXPECT_DOUBLE_EQ(view->countdownTimer()->x(), 56);
    EXPECT_DOUBLE_EQ(view->countdownTimer()->y(), 15);
    board.frame();
    ASSERT_TRUE(view->fire()->flame()) << "the fuse builds its flame on screen";
    const double flicker = view->fire()->flame()->scaleX();
    EXPECT_GE(flicker, 0.8);
    EXPECT_LT(flicker, 1.6);

    // The digits change at the largest swell; the badge then shrinks back.
    bomb->setCountdownTime(7);
    // The model has its new time already, but the label keeps its old text until the swell reaches
    // double size on frame 6. By frame 13 the badge is back to normal size.
    EXPECT_EQ(view->countdownTimer()->text(), "");
    board.frame(6);
    EXPECT_EQ(view->countdownTimer()->text(), "07");
    EXPECT_NEAR(view->countdownTimer()->scaleX(), 2, 0.05);
    board.frame(7);
    EXPECT_DOUBLE_EQ(view->countdownTimer()->scaleX(), 1);
    bomb->setCountdownTime(7);
    EXPECT_FALSE(pf::Juggler::main().containsTweens(view->countdownTimer())) << "the same value plays nothing";
    bomb->setCountdownTime(120);
    // The countdown is limited to 99, which fits the two digits of the badge.
    EXPECT_EQ(bomb->countdownTime(), 99);
    board.frame(13);
    EXPECT_EQ(view->countdownTimer()->text(), "99");

    view->extinguish();
    EXPECT_FALSE(view->fire()->visible());
    // Drawing replaces the current image, and the fuse is a child of that image. It has to be
    // attached to the new one, and the badge has to be on top again.
    view->draw(BallImage::ANIMATION_HINT);
    EXPECT_EQ(view->fire()->parent(), static_cast<pf::DisplayObjectContainer*>(view->currentImage().get()))
        << "a new picture lights the fuse again";
    EXPECT_TRUE(view->fire()->visible());
    EXPECT_EQ(view->getChildIndex(view->countdownTimer().get()), view->numChildren() - 1);
    view->extinguish();
    view->ignite();
    EXPECT_TRUE(view->fire()->visible());

    const int live = CherryBombBall::createdCount;
    view->doTransform(BallModel::L_BOMB, false);
    EXPECT_FALSE(view->countdownTimer()) << "a bomb that turns loses its badge for good";
    EXPECT_FALSE(view->fire());
    // The local bomb reference still holds the old model, so the count has to fall when the bomb
    // turns and not when the object is destroyed.
    EXPECT_EQ(CherryBombBall::createdCount, live - 1);

    auto shot = std::dynamic_pointer_cast<CherryBombBallView>(BaseBall::of(board.ball(5, 6)));
    ASSERT_TRUE(shot);
    shot->hideCountdownTimer();
    EXPECT_FALSE(shot->countdownTimer()->visible());
    // Hiding the badge keeps the object, while leaving the parent releases both badge and fuse
    // even though this test still holds the view.
    shot->removeFromParent();
    EXPECT_FALSE(shot->fire()) << "a bomb that leaves the board releases its fuse";
    EXPECT_FALSE(shot->countdownTimer());
}

TEST_F(PiecesTest, BasketShowsItsWantsAndDropsWhatArrives)
{
    ShownBoard board(PLAIN);
    auto basket = std::static_pointer_cast<BasketBall>(BallCreator::createBall(700));
    basket->linkSelf();
    basket->setPos(2, 3);
    auto view = std::dynamic_pointer_cast<BasketBallView>(BaseBall::of(basket));
    ASSERT_TRUE(view);
    board.layer().addChild(view);
    // Each pair is a kind and the number wanted of it. The last pair wants 0, so its sticker is
    // checked from the start.
    basket->init("23", {{4, 5}, {2, 2}, {1, 0}});
    ASSERT_EQ(view->stickers().size(), 3u);
    // The middle want stands a little higher than the two beside it, which sit 32 to each side.
    const std::vector<std::tuple<std::string, double, double, double>> placed = {
        {"sticker4", -32, 0, 1}, {"sticker2", 0, -8, 1.2}, {"sticker1", 32, 0, 1}};
    for (std::size_t i = 0; i < placed.size(); ++i) {
        const auto& [name, x, y, scale] = placed[i];
        const BasketSticker& sticker = *view->stickers()[i];
        EXPECT_EQ(sticker.name(), name);
        EXPECT_DOUBLE_EQ(sticker.x(), x) << name;
        EXPECT_DOUBLE_EQ(sticker.y(), y) << name;
        EXPECT_EQ(sticker.parent(), static_cast<pf::DisplayObjectContainer*>(view->stickerLayer().get()));
    }
    EXPECT_EQ(view->stickers()[0]->text(), "5");
    EXPECT_TRUE(view->stickers()[2]->check());
    EXPECT_DOUBLE_EQ(view->stickerLayer()->y(), 71 * 1.7);

    // An outer want's vegetable goes behind the others, the middle want's in front; each falls in and turns.
    basket->collectItem(4);
    basket->collectItem(2);
    basket->collectItem(4);
    // No want asks for kind 3, so nothing is dropped in: four calls leave three items.
    basket->collectItem(3);
    ASSERT_EQ(view->itemLayer()->numChildren(), 3);
    // Two of the five wanted have arrived, and one of the two for the middle want.
    EXPECT_EQ(view->stickers()[0]->text(), "3");
    EXPECT_EQ(view->stickers()[1]->text(), "1");
    const pf::DisplayObject& first = *view->itemLayer()->getChildAt(0);
    const pf::DisplayObject& front = *view->itemLayer()->getChildAt(2);
    EXPECT_DOUBLE_EQ(front.x(), 0) << "the middle want's vegetable is on top";
    EXPECT_DOUBLE_EQ(first.x(), -35.5);
    // An item begins half transparent and becomes opaque while it falls to 71 and turns by 10
    // degrees.
    EXPECT_DOUBLE_EQ(first.alpha(), 0.5);
    board.frame(20);
    EXPECT_DOUBLE_EQ(first.y(), 71);
    EXPECT_DOUBLE_EQ(first.alpha(), 1);
    EXPECT_NEAR(first.rotation(), -10 * std::numbers::pi / 180, 1e-9);

    // Stars rise only while a want is open.
    int stars = 0;
    // A single call may give no star, so the calls are added up until a total of 0 would mean that
    // none can rise.
    for (int i = 0; i < 200; ++i) {
        stars += view->burstStars();
    }
    EXPECT_GT(stars, 0);
    // Closes what is still open: one of kind 2, then three of kind 4. The basket is then full and
    // 200 more calls must give no star.
    basket->collectItem(2);
    for (int i = 0; i < 3; ++i) {
        basket->collectItem(4);
    }
    ASSERT_TRUE(basket->isFull());
    EXPECT_TRUE(view->stickers()[0]->check());
    stars = 0;
    for (int i = 0; i < 200; ++i) {
        stars += view->burstStars();
    }
    EXPECT_EQ(stars, 0);

    // The view itself is still held here, so its layers and stickers must be released on leaving
    // the parent and not in its destructor.
    view->removeFromParent();
    EXPECT_FALSE(view->stickerLayer()) << "a basket that leaves releases its pictures";
    EXPECT_TRUE(view->stickers().empty());
}

} // namespace

} // namespace hd::test
