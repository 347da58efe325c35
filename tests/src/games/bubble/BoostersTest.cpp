/*
 * Runs the boosters and the booster cursor on a real board, moving time on by frames or
 * milliseconds, and checks when they finish, what they hold up meanwhile and what they leave on
 * the scene. The booster fixture hooks a listener to a booster before starting it; the handler
 * counts completions and samples the static boosterPlay flag, while a MechanicsLinks hook logs the
 * stops and starts of the level's clock. The cursor fixture builds on it with a cursor on the root
 * and touches sent through the stage. Hooks, flag and Dim values are static, so they are shared
 * beyond one object.
 */
#include "MechanicsFixture.h"

#include "data/Booster.h"
#include "games/bubble/balls/BaseBall.h"
#include "games/bubble/boosters/BoosterCat.h"
#include "games/bubble/boosters/BoosterCursor.h"
#include "games/bubble/boosters/BoosterLocust.h"
#include "games/bubble/boosters/BoosterPlusOne.h"
#include "games/bubble/boosters/BoosterWand.h"
#include "games/bubble/mechanics/MechanicsBoard.h"
#include "games/bubble/mechanics/MechanicsLinks.h"
#include "platform/core/Event.h"
#include "platform/display/MovieClip.h"
#include "platform/display/TouchEvent.h"
#include "utils/Dim.h"
#include "utils/DimensionManager.h"
#include "utils/SoundManager.h"

#include <cmath>

namespace hd {
namespace {

/// A booster applied to a cell, with what it told: its completions, and boosterPlay and the level's clock at the
/// moment of each.
class BoosterTest : public test::MechanicsFixture {
protected:
    // The clock hook captures this fixture, so it may be called only while the test object lives.
    // Tests that need another level call build and fillWithout again over the board made here.
    void SetUp() override
    {
        MechanicsFixture::SetUp();
        build(level("move", 12, {{1, 10}, {2, 10}}));
        fillWithout({1, 2, 3});
        MechanicsLinks::pauseTimeForHelper = [this](bool stop) { clock.push_back(stop); };
        listener = pf::make<pf::Object>();
    }

    // Starts the booster at once, but it gets no further until frames are run. A caller may drop
    // the returned reference and still expect the completion, as the test of the cat aimed at a
    // special does, so a running booster must not need its caller to stay alive.
    template <class B>
    pf::Ref<B> apply(int x, int y)
    {
        auto booster = pf::make<B>();
        // The listener goes on before applyToCell so that no completion can be missed. The flag is
        // copied inside the handler because it can change later: the locust completes with it
        // still up, the cat with it already down.
        booster->addEventListener(pf::Event::COMPLETE, listener.get(), [this](pf::Object&) {
            ++completions;
            playAtCompletion = ManualBooster::boosterPlay;
        });
        booster->applyToCell(cell(x, y));
        return booster;
    }

    /// Frames until the booster completed, at most limit; -1 when it did not.
    int framesToComplete(int limit)
    {
        // A frame runs before each check, so a booster completing in its first frame gives 1, and
        // so does a call made when completions is already above zero. The count is not reset here,
        // hence this times the first completion of a test and no later one.
        for (int i = 1; i <= limit; ++i) {
            frames(1);
            if (completions > 0) {
                return i;
            }
        }
        return -1;
    }

    // Turns a clip's length into test frames at 30 a second, rounded up: 10 pictures at 24 a
    // second make 12.5 frames, so 13. The 1e-9 keeps floating-point noise from pushing an exact
    // result up: 20 pictures at 20 a second give 30, not 31. A clip without pictures gives 0, so
    // the tests assert a minimum before they rely on the number.
    static int expectedFrames(std::string_view atlas, std::string_view clip, double fps)
    {
        return static_cast<int>(std::ceil(ManualBooster::framesOf(atlas, clip).size() / fps * 30 - 1e-9));
    }

    // Boosters are handed its raw pointer, so the fixture keeps the reference for the whole test.
    pf::Ref<pf::Object> listener;
    // One entry for each call of the hook, true for a stop and false for a release. Comparing the
    // whole list also catches a second stop or a doubled release, which a single flag would hide.
    std::vector<bool> clock;
    int completions = 0;
    // Also false when nothing has completed, so a false value tells something only together with
    // the completion count.
    bool playAtCompletion = false;
};

// The pick gives the flag and the clock back at its completion, before its visual effects are
// over: the jolt of the scene and the flare come after.
TEST_F(BoosterTest, PickStrikesWhenItsSwingHasPlayedAndLeavesTheSceneWhereItWas)
{
    const pf::Ref<pf::Sprite>& scene = root->gameContainer();
    // A position other than the origin shows that the jolt puts the scene back where it was,
    // rather than at zero.
    scene->setPosition(7, 3);
    auto pick = apply<BoosterWand>(4, 5);
    EXPECT_TRUE(ManualBooster::boosterPlay);
    EXPECT_EQ(clock, std::vector<bool>{true});
    EXPECT_EQ(pick->cell(), &cell(4, 5));

    const int expected = expectedFrames(ManualBooster::ATLAS_PICK, "hit", BoosterWand::HIT_FPS);
    ASSERT_GT(expected, 5) << "the pick's swing sets the pace and must have frames";
    EXPECT_NEAR(framesToComplete(90), expected, 1);
    EXPECT_FALSE(ManualBooster::boosterPlay) << "the clock goes on as the board starts";
    EXPECT_EQ(clock, (std::vector<bool>{true, false}));
    frames(1);
    EXPECT_GT(scene->scaleX(), 1) << "the jolt";

    // By now 31 frames have run since the completion: the jolt is over and undone, while the flare
    // is still the root's second child beside the board.
    frames(30);
    EXPECT_EQ(completions, 1);
    EXPECT_DOUBLE_EQ(scene->scaleX(), 1);
    EXPECT_DOUBLE_EQ(scene->pivotX(), 0);
    EXPECT_DOUBLE_EQ(scene->x(), 7);
    EXPECT_DOUBLE_EQ(scene->y(), 3);
    EXPECT_EQ(root->numChildren(), 2) << "the flare still glows on the soil";
    frames(10);
    EXPECT_EQ(root->numChildren(), 1) << "and goes once it has faded";
}

// Unlike the pick, the locust completes while the flag is still up, so the board can start
// clearing during the flight. The flag and the clock are released later, without a second
// completion.
TEST_F(BoosterTest, LocustLetsTheBoardClearTheRowAsItsFlightBeginsAndPlaysOnForASecond)
{
    auto locust = apply<BoosterLocust>(2, 6);
    const int expected = expectedFrames(ManualBooster::ATLAS_LOCUST, "jump", BoosterLocust::FPS);
    ASSERT_GE(expected, 15) << "the jump clip sets the pace: about 20 frames at 20 a second";
    EXPECT_NEAR(framesToComplete(90), expected, 1);
    EXPECT_TRUE(playAtCompletion);
    // The two checks bracket the second: 25 frames are about 833 ms after the completion, and the
    // 10 further ones bring it to about 1167 ms.
    frames(25);
    EXPECT_TRUE(ManualBooster::boosterPlay) << "a time level's clock stays stopped while the locust flies";
    EXPECT_EQ(clock, std::vector<bool>{true});
    frames(10);
    EXPECT_FALSE(ManualBooster::boosterPlay);
    EXPECT_EQ(clock, (std::vector<bool>{true, false}));
    EXPECT_EQ(completions, 1);
}

// The board holds two pieces of the aimed type that must not fall, a special and one under snow.
// Both count as affected cells, yet neither is among the dropped ones.
TEST_F(BoosterTest, CatShakesDownOnlyFreePlainPiecesAndCompletesWhenTheLastHasLanded)
{
    put(0, 0, 1)->setSubType(BallModel::SUPERBOMB_WATERMELON); // a special: it stays, yet the board takes it
    cell(0, 3).setSnow(3);
    BallRef frozen = cell(0, 3).ball();
    ASSERT_EQ(frozen->type(), 1);
    ASSERT_EQ(cell(0, 0).ball()->type(), 1);
    auto cat = apply<BoosterCat>(2, 2);
    ASSERT_EQ(cell(2, 2).ball()->type(), 1);
    const std::size_t ofType = static_cast<std::size_t>(countType(1));
    EXPECT_EQ(cat->affectedCells().size(), ofType);

    const int hang = expectedFrames(ManualBooster::ATLAS_CAT, "jumpRight/hang", BoosterCat::FPS);
    ASSERT_GT(hang, 10);
    // Nine frames lead up to the hang; one more after it lets the drop begin. The pieces are then
    // still falling, so the completion must not have come yet.
    frames(9 + hang + 1);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(cat->droppedBallsTotal(), static_cast<int>(ofType) - 2) << "not the special, not the snowed piece";
    EXPECT_DOUBLE_EQ(BaseBall::existing(*cell(0, 0).ball())->y(), 0);
    // Rows are 71 units high, so a piece resting in row 3 has y = 213; an unchanged value proves
    // that it did not fall.
    EXPECT_DOUBLE_EQ(BaseBall::existing(*frozen)->y(), 3 * 71);

    EXPECT_GT(framesToComplete(120), 0);
    EXPECT_FALSE(playAtCompletion) << "the flag is down by the time the board starts";
    EXPECT_EQ(clock, (std::vector<bool>{true, false}));
    for (IBubbleCell* each : cat->affectedCells()) {
        // Picks out the pieces that were dropped, leaving aside the special and the snowed one,
        // which kept their places. A dropped piece lies at the bottom row, y = 7 * 71 = 497,
        // whatever row it came from.
        if (each->ball()->isOfPrimeType() && !each->isFrozen()) {
            const pf::Ref<BaseBall> piece = BaseBall::existing(*each->ball());
            EXPECT_DOUBLE_EQ(piece->y(), 7 * 71);
            EXPECT_TRUE(piece->contusion()) << "landed stunned";
        }
    }
    frames(60);
    EXPECT_EQ(completions, 1);
}

TEST_F(BoosterTest, CatAimedAtASpecialWithNothingToDropCompletesAfterTheHangAndStillFalls)
{
    // Snow on the pieces of type 2 leaves the cat nothing to shake down. The special is put in
    // place after this loop, so the loop does not meet it.
    for (IBubbleCell* each : field->getFieldCells()) {
        if (each->ball()->type() == 2) {
            static_cast<BubbleCell*>(each)->setSnow(1);
        }
    }
    put(5, 5, 2)->setSubType(BallModel::SUPERBOMB_WATERMELON);
    apply<BoosterCat>(5, 5);
    const int hang = expectedFrames(ManualBooster::ATLAS_CAT, "jumpRight/hang", BoosterCat::FPS);
    // With no landing to wait for, the completion comes right at the end of the hang, 9 frames of
    // approach plus the hang itself.
    EXPECT_NEAR(framesToComplete(120), 9 + hang, 2);
    int fallClips = 0;
    // The cat's picture is found by its class among the field's children; a count of exactly one
    // also rules out other clips that would spoil the final check.
    for (const auto& child : field->children()) {
        fallClips += std::dynamic_pointer_cast<pf::MovieClip>(child) ? 1 : 0;
    }
    EXPECT_EQ(fallClips, 1) << "the cat falls off after its completion";
    frames(40);
    for (const auto& child : field->children()) {
        EXPECT_FALSE(std::dynamic_pointer_cast<pf::MovieClip>(child)) << "and its clip goes at the end";
    }
}

TEST_F(BoosterTest, TheLevelsEndCutsEveryBoosterOffAndLeavesNothingBehind)
{
    const pf::Ref<pf::Sprite>& scene = root->gameContainer();
    {
        // The inner scope lets go of a finished rain before the others start, so the teardown
        // meets a booster that has come and gone as well as running ones.
        auto earlier = pf::make<BoosterPlusOne>();
        earlier->applyBooster({});
        advanceMs(1100);
        ASSERT_FALSE(earlier->running()) << "a rain that has fallen and gone";
    }
    auto pick = apply<BoosterWand>(3, 3);
    auto rain = pf::make<BoosterPlusOne>();
    rain->applyBooster({cell(0, 0).ball()});
    auto second = pf::make<BoosterPlusOne>();
    second->applyBooster({cell(1, 1).ball()});
    // Brings the pick to its completion; the extra frame below then puts the scene into the jolt,
    // the state the teardown has to undo.
    framesToComplete(90);
    ASSERT_EQ(completions, 1);
    frames(1);
    ASSERT_GT(scene->scaleX(), 1) << "cut off in the middle of the jolt";
    auto locust = apply<BoosterLocust>(0, 4);
    // Five frames are well short of the locust's jump, which lasts at least 15, so its completion
    // is still due when the level is torn down. Were it delivered afterwards, the count would rise
    // to 2.
    frames(5);

    MechanicsBoard::levelTeardown();
    EXPECT_FALSE(ManualBooster::boosterPlay);
    EXPECT_FALSE(rain->running());
    EXPECT_FALSE(second->running());
    EXPECT_DOUBLE_EQ(scene->scaleX(), 1);
    EXPECT_DOUBLE_EQ(scene->pivotX(), 0);
    EXPECT_DOUBLE_EQ(scene->x(), 0);
    EXPECT_EQ(root->numChildren(), 1) << "only the board is left on the root";
    frames(120);
    EXPECT_EQ(completions, 1) << "no late completion reaches a board that is gone";
    EXPECT_FALSE(ManualBooster::boosterPlay);
}

// Checks run at 1000, 2600, 3100 and 4100 ms after the start: before the first landing, after the
// top-row one, after the last one, and once the storm has gone.
TEST_F(BoosterTest, RainGivesEachListedPieceOneExtraValueAndHoldsTheLevelMeanwhile)
{
    std::vector<BallRef> list = {cell(0, 0).ball(), cell(3, 7).ball(), cell(6, 2).ball()};
    auto rain = pf::make<BoosterPlusOne>();
    rain->applyBooster(list);
    EXPECT_TRUE(ManualBooster::boosterPlay);
    EXPECT_FALSE(field->weCanMove());
    EXPECT_EQ(clock, std::vector<bool>{true});
    advanceMs(1000);
    for (const BallRef& piece : list) {
        EXPECT_EQ(piece->extraValuePermanent(), 0) << "nothing lands before the rain";
    }
    advanceMs(1600);
    EXPECT_EQ(list[0]->extraValuePermanent(), 1) << "a top-row piece gets its drop almost at once";
    advanceMs(500);
    for (const BallRef& piece : list) {
        EXPECT_EQ(piece->extraValuePermanent(), 1) << "the last drop starts at 2500 ms and the lowest piece's lands a "
                                                      "second after its start";
    }
    EXPECT_TRUE(rain->running()) << "the storm goes a second after the last landing";
    advanceMs(1000);
    EXPECT_FALSE(rain->running());
    EXPECT_FALSE(ManualBooster::boosterPlay);
    EXPECT_TRUE(field->weCanMove());
    EXPECT_EQ(clock, (std::vector<bool>{true, false}));
    // A piece that was not listed gets nothing.
    EXPECT_EQ(cell(1, 1).ball()->extraValuePermanent(), 0);
    frames(60);
    EXPECT_EQ(list[1]->extraValuePermanent(), 1) << "once each";
}

// The checks at 960 and 1040 ms bracket one second with slightly more than a frame, about 33 ms,
// on either side.
TEST_F(BoosterTest, RainOverAnEmptyListShowsTheStormAndGivesTheLevelBackAtOneSecond)
{
    auto rain = pf::make<BoosterPlusOne>();
    rain->applyBooster({});
    advanceMs(960);
    EXPECT_TRUE(rain->running());
    advanceMs(80);
    EXPECT_FALSE(rain->running());
    EXPECT_TRUE(field->weCanMove());
    EXPECT_FALSE(ManualBooster::boosterPlay);
}

/// The cursor of a booster on the board: where it rests, what it tells the panel and the tutorial.
class CursorTest : public BoosterTest {
protected:
    // The cursor learns which booster it stands for from the record's id, which is kept as text.
    // Being a child of the root, it can later be seen to leave its parent on hide.
    pf::Ref<BoosterCursor> makeCursor(int id)
    {
        Booster record;
        record.setId(std::to_string(id));
        auto cursor = pf::make<BoosterCursor>(record);
        root->addChild(cursor);
        return cursor;
    }

    // Takes board units, 71 to a cell: (2 * 71 + 30, 5 * 71 + 30) = (172, 385) lies inside column
    // 2, row 5.
    pf::Point stagePoint(double bx, double by) const { return field->layerMain().localToGlobal({bx, by}); }

    // The event is dispatched on the stage itself, with no hit test, so points off the board reach
    // the cursor too.
    void touchAt(pf::Point at)
    {
        pf::Touch touch;
        touch.globalX = at.x;
        touch.globalY = at.y;
        touch.target = stage;
        pf::TouchEvent event({touch});
        stage->dispatchEvent(event);
    }
};

TEST_F(CursorTest, FollowsTheFingerToCellsWithAPieceAndNeverRestartsWithinACell)
{
    auto cursor = makeCursor(2);
    ASSERT_EQ(cursor->cell(), &cell(4, 0)) << "made over the top row's fifth cell";
    cell(2, 5).clearFromBall();
    touchAt(stagePoint(2 * 71 + 30, 5 * 71 + 30));
    EXPECT_EQ(cursor->cell(), &cell(2, 6)) << "an empty cell sends it to the neighbour below";
    frames(15);
    const pf::Point aim = cursor->aimPoint(cell(2, 6));
    EXPECT_DOUBLE_EQ(cursor->x(), aim.x);
    EXPECT_DOUBLE_EQ(aim.x, std::trunc(BOARD_AT.x + 2.5 * 71));

    touchAt(stagePoint(-200, 10));
    EXPECT_EQ(cursor->cell(), &cell(2, 6)) << "off the board it stays";
    MechanicsLinks::overAcceptButton = [](pf::Point) { return true; };
    touchAt(stagePoint(6 * 71, 6 * 71));
    EXPECT_EQ(cursor->cell(), &cell(2, 6)) << "over the accept button it stays";
    // The hook answers true for every point, so it must go before the next touch, which would
    // otherwise be ignored for the wrong reason.
    MechanicsLinks::overAcceptButton = nullptr;
    // Moved away by hand, the cursor would return to its aim point if the touch started a move.
    // The touch at (202, 431) is in column 2, row 6, the cell it already holds, so x has to stay
    // 0.
    cursor->setPosition(0, 0);
    touchAt(stagePoint(2 * 71 + 60, 6 * 71 + 5));
    frames(15);
    EXPECT_DOUBLE_EQ(cursor->x(), 0) << "the same cell starts no move";
}

TEST_F(CursorTest, ZoomInHandsTheFirstAimToThePanelAndTheLocustWaitsLeftOfItsRow)
{
    std::vector<std::pair<pf::Point, bool>> targets;
    MechanicsLinks::selectBoosterTarget = [&targets](pf::Point at, bool locust) { targets.emplace_back(at, locust); };
    auto cursor = makeCursor(3);
    touchAt(stagePoint(5 * 71, 4 * 71 + 10));
    EXPECT_DOUBLE_EQ(cursor->alpha(), BoosterCursor::LOCUST_MOVE_ALPHA);
    frames(15);
    EXPECT_DOUBLE_EQ(cursor->alpha(), 1);
    // Half a cell, 35.5, left of the board is the middle of a column just outside it, and half the
    // clip's width is added to that. The touched column plays no part; the row does, its middle
    // being 4.5 * 71 = 319.5.
    EXPECT_DOUBLE_EQ(cursor->x(), std::trunc(BOARD_AT.x - 35.5 + cursor->clip()->width() / 2))
        << "the locust's clip stands on the column left of the board";
    EXPECT_DOUBLE_EQ(cursor->y(), std::trunc(BOARD_AT.y + 4.5 * 71));
    cursor->show();
    // The target is reported once, when the zoom has run, with true marking the locust.
    frames(16);
    ASSERT_EQ(targets.size(), 1u);
    EXPECT_TRUE(targets[0].second);
    EXPECT_DOUBLE_EQ(cursor->scaleX(), 1);
    cursor->hide();
    frames(16);
    EXPECT_EQ(cursor->parent(), nullptr);
}

TEST_F(CursorTest, ZoomsInFromTheSidesTakenCrosswiseInLandscapeAndFollowsARotationAtOnce)
{
    auto cursor = makeCursor(5);
    Dim::orientation = std::string(DimensionManager::LANDSCAPE);
    Dim::W = 900;
    Dim::H = 500;
    cursor->show();
    // With W = 900 and H = 500 the starting point is (250, 450), while the middle of the screen
    // would be (450, 250).
    EXPECT_EQ(cursor->cell(), &cell(1, 5)) << "from (H/2, W/2), not the screen's middle";
    frames(16);
    field->setPosition(BOARD_AT.x + 40, BOARD_AT.y - 20);
    pf::Event resize(std::string(DimensionManager::RESIZE));
    // No frame runs between the event and the checks, so the cursor must jump to the moved board's
    // aim point instead of gliding there.
    DimensionManager::dispatchEvent(resize);
    const pf::Point aim = cursor->aimPoint(cell(1, 5));
    EXPECT_DOUBLE_EQ(cursor->x(), aim.x);
    EXPECT_DOUBLE_EQ(cursor->y(), aim.y);
    EXPECT_DOUBLE_EQ(aim.x, std::trunc(BOARD_AT.x + 40 + 1.5 * 71));
    // Dim is static; without the reset later tests would run in this landscape size.
    Dim::reset();
}

TEST_F(CursorTest, TheLessonsCellCatchesTheCursorOnlyWhileTheLessonIsOnScreen)
{
    build(level("move", 3, {{1, 10}}));
    fillWithout({1, 2, 3});
    std::vector<int> caught;
    bool lessonUp = false;
    MechanicsLinks::boosterHintWasShown = [](int) { return false; };
    MechanicsLinks::boosterLessonOnScreen = [&lessonUp](int id) { return lessonUp && id == 2; };
    MechanicsLinks::boosterInRightPosition = [&caught](int id) { caught.push_back(id); };
    auto cursor = makeCursor(2);
    touchAt(stagePoint(3 * 71 + 30, 3 * 71 + 30));
    EXPECT_TRUE(caught.empty()) << "no lesson runs: the cell is an ordinary target";
    // The finger has to leave for another cell first, because a touch within the cell already held
    // starts nothing and the lesson's cell would not be entered anew.
    touchAt(stagePoint(5 * 71 + 30, 3 * 71 + 30));
    lessonUp = true;
    touchAt(stagePoint(3 * 71 + 30, 3 * 71 + 30));
    EXPECT_EQ(caught, std::vector<int>{2});
}

} // namespace
} // namespace hd
