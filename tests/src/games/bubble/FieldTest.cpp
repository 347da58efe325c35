/*
 * Drives a whole bubble board with taps, swipes and frames and checks selection, swaps, refills,
 * special pieces, cell pictures, sounds and what is left once a level ends. A test gives level
 * JSON to the fixture, which builds the board on a stage and records two of its events; the test
 * then touches pieces, runs frames and reads the board or the record. The juggler, the timers, the
 * time-out queue, the played sounds and the current board are shared by the whole process. So a
 * test that builds a second board destroys the first, and the fixture empties the shared queues
 * after each test.
 */
#include "ShownBoard.h"

#include "Res.h"
#include "data/Game.h"
#include "games/bubble/BoardSounds.h"
#include "games/bubble/BubbleEvent.h"
#include "games/bubble/BubbleField.h"
#include "games/bubble/BubbleMatch.h"
#include "games/bubble/BubbleSuggest.h"
#include "games/bubble/balls/BallImage.h"
#include "games/bubble/balls/BaseBall.h"
#include "games/bubble/balls/basket/BasketBallView.h"
#include "games/bubble/balls/basket/BasketSticker.h"
#include "games/bubble/balls/cherryBomb/CherryBombBallView.h"
#include "games/bubble/balls/cherryBomb/CherryBombFire.h"
#include "games/bubble/balls/cherryBomb/CherryBombTimer.h"
#include "games/bubble/cells/BubbleCell.h"
#include "platform/core/EventDispatcher.h"
#include "platform/core/Random.h"
#include "platform/core/Timer.h"
#include "platform/display/Juggler.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Stage.h"
#include "utils/TimeoutUtil.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <optional>
#include <utility>

namespace hd {
namespace {

using Json = Game::Json;
// One frame at 30 frames a second, about 33.3 ms. Timers take milliseconds, while the juggler and
// the stage take seconds, hence the divisions by 1000 below.
constexpr double FRAME_MS = 1000.0 / 30;

// Copies the level into a JSON of its own, so a test may go on changing its level without touching
// the game record made from it.
std::shared_ptr<Game> recordOf(const Json& level)
{
    return std::make_shared<Game>(Game::Params{std::make_shared<Json>(level), {}});
}

// The plain starting point of most tests: 8 rows of 8 cells of tile 1, and four kinds of piece
// with the same chance of 20. Tests overwrite single keys of it before they build.
Json openLevel()
{
    Json map = Json::array();
    for (int r = 0; r < 8; ++r) {
        map.push_back(Json::array({1, 1, 1, 1, 1, 1, 1, 1}));
    }
    return Json{{"type", "move"}, {"tileMap", map}, {"elementsChances", {{"1", 20}, {"2", 20}, {"3", 20}, {"4", 20}}}};
}

/// A board of a level on a stage, with the frame loop of the runtime and a record of the board's events.
class FieldTest : public ::testing::Test {
protected:
    // The fixed seed makes the draws repeat from run to run, so a swap found once is found again.
    // The list of played sounds is cleared because it outlives a test.
    void SetUp() override
    {
        test::useBuiltArt();
        pf::Random::rules().setSeed(7);
        BoardSounds::clearPlayed();
        stage = pf::make<pf::Stage>(800, 800);
    }

    // The board goes first, while its stage still stands; then the time-outs, tweens and timers
    // are dropped so that none of them runs in the next test. The last check fails when a board is
    // still registered as the current one.
    void TearDown() override
    {
        // Null when a test built no board or has let it go. A test may also have destroyed the
        // board and kept the reference, so destroy() has to bear a second call.
        if (field) {
            field->destroy();
            stage->removeChild(field, true);
        }
        field.reset();
        TimeoutUtil::clearQueue();
        pf::Juggler::main().purge();
        pf::Timer::stopAll();
        EXPECT_EQ(BubbleField::getInstance(), nullptr);
    }

    // Listens only after the board is built and on the stage, so events sent while it was being
    // made are not in the record. The record is not emptied here: a test that builds twice and
    // counts events must clear it itself.
    void build(const Json& level)
    {
        game = recordOf(level);
        field = pf::make<BubbleField>(game);
        stage->addChild(field);
        listener = pf::make<pf::Object>();
        // Only these two types are recorded; count() answers 0 for any other, whether or not the
        // board sent it.
        for (std::string_view type : {BubbleEvent::DO_MOVE, BubbleEvent::FIN_DO_STEP}) {
            // The dispatcher is given a plain pointer, and the fixture's own reference keeps the
            // listener alive.
            field->dispatcher()->addEventListener(type, listener.get(),
                                                  [this](pf::Object&, pf::Event& e) { events.push_back(e.type()); });
        }
    }

    // Moves each clock on by one frame in a fixed order: waiting time-outs, timers, tweens, then
    // the stage. What a time-out starts can therefore already move in the same frame.
    void frames(int count)
    {
        for (int i = 0; i < count; ++i) {
            TimeoutUtil::pass();
            pf::Timer::advanceAll(FRAME_MS);
            pf::Juggler::main().advanceTime(FRAME_MS / 1000);
            stage->advanceTime(FRAME_MS / 1000);
        }
    }

    /// Frames until the animator and the step queue are idle; false when that never came.
    bool runToRest(int limit = 600)
    {
        // The default limit of 600 frames is 20 seconds of play.
        for (int i = 0; i < limit; ++i) {
            frames(1);
            // Rest is accepted from the 12th frame on (i = 11), so queues that are empty only in
            // the first moments after a touch do not pass for a finished chain.
            if (!BubbleAnimator::hasActionQueue() && BubbleAnimator::queuedPacks() == 0 &&
                field->stepQueueSize() == 0 && i > 10) {
                return true;
            }
        }
        return false;
    }

    // The cell must hold a piece, as nothing here checks for null. The reference is good only
    // while something else, such as the board, holds the picture.
    BaseBall& view(int x, int y) { return *BaseBall::of(field->cellAt(x, y).ball()); }

    /// A touch as a piece reports it: the count of touches first, then the tap or swipe.
    void touch(int x, int y, bool isMove = false, int dx = 0, int dy = 0)
    {
        // A swipe belongs to a touch that was already counted, so only a tap raises the count.
        // Tests therefore tap a piece first and then swipe from the same one.
        if (!isMove) {
            ++field->downCounter;
        }
        field->click(view(x, y), isMove, dx, dy);
    }

    /// The first pair of right or lower neighbours whose swap is accepted (or refused).
    std::optional<std::pair<BubblePosition, BubblePosition>> findSwap(bool valid)
    {
        // Goes down each column in turn and looks only right and down, so each of the 112
        // neighbouring pairs is tried at most once. With the fixed seed the same pair comes first
        // on every run.
        for (int x = 0; x < 8; ++x) {
            for (int y = 0; y < 8; ++y) {
                for (auto [dx, dy] : {std::pair{1, 0}, std::pair{0, 1}}) {
                    // The last column has no right neighbour and the last row no lower one: x = 7
                    // with dx = 1 gives 8.
                    if (x + dx > 7 || y + dy > 7) {
                        continue;
                    }
                    const BubblePosition a(x, y);
                    const BubblePosition b(x + dx, y + dy);
                    // Cells that cannot move are passed over, so a refused pair is still one of
                    // two movable pieces and not merely a blocked cell.
                    if (!field->cellAt(a.x(), a.y()).isEnabledForMove() ||
                        !field->cellAt(b.x(), b.y()).isEnabledForMove()) {
                        continue;
                    }
                    if (BubbleMatch::canSwap(*field, a, b, field->getFieldCells()) == valid) {
                        return std::pair{a, b};
                    }
                }
            }
        }
        return std::nullopt;
    }

    // Counts over the whole record, from the start of the test or from the last clear().
    int count(std::string_view type) const { return static_cast<int>(std::count(events.begin(), events.end(), type)); }

    pf::Ref<pf::Stage> stage;
    std::shared_ptr<Game> game;
    // Null before build() and after a test has reset it.
    pf::Ref<BubbleField> field;
    pf::Ref<pf::Object> listener;
    // Types in the order they arrived, so the last entry tells how a chain ended.
    std::vector<std::string> events;
};

// A real level must open with no line ready, at least one swap to suggest, and a picture in the
// main layer for every piece.
TEST_F(FieldTest, LevelFromTheLevelsFileStartsWithAMoveAndNoLine)
{
    // Stops the test when the levels cannot be used, as nothing after it would mean anything.
    ASSERT_TRUE(test::useInstalledLevels());
    auto level = Game::getLevelById(1);
    ASSERT_TRUE(level);
    build(*level);
    EXPECT_EQ(BubbleField::getInstance(), field.get());
    EXPECT_FALSE(field->startFailed());
    EXPECT_FALSE(field->suggest().hasCombinations());
    EXPECT_TRUE(field->suggest().getSuggestedComboCells());
    for (IBubbleCell* cell : field->getFieldCells()) {
        // A closed cell need not hold a piece, so it is not checked.
        if (cell->isClosed()) {
            continue;
        }
        ASSERT_TRUE(cell->ball()) << cell->x() << "," << cell->y();
        EXPECT_EQ(BaseBall::of(cell->ball())->parent(), &field->layerMain());
    }
}

// Builds each level of the file in turn on the same stage and asks of it what the first level is
// asked above, plus a valid tutorial swap where one is marked.
TEST_F(FieldTest, EveryLevelOfTheFileStartsWithAMoveAndItsTutorialSwapIsValid)
{
    ASSERT_TRUE(test::useInstalledLevels());
    int tutorials = 0;
    // The ids run on from 1 without a gap; the first id with no level ends the loop.
    for (int id = 1; Game::getLevelById(id); ++id) {
        SCOPED_TRACE("level " + std::to_string(id));
        // The board of the level before must be gone before the next is built, along with its
        // waiting time-outs, which would otherwise run against a board that no longer exists.
        if (field) {
            field->destroy();
            stage->removeChild(field, true);
            field.reset();
            TimeoutUtil::clearQueue();
        }
        build(*Game::getLevelById(id));
        EXPECT_FALSE(field->startFailed());
        EXPECT_FALSE(field->suggest().hasCombinations());
        EXPECT_TRUE(field->suggest().getSuggestedComboCells());
        // The first tutorial step waits for the swap of its two movable cells; the start pieces must make it valid.
        std::vector<BubblePosition> movable;
        // A level without a first tutorial step has no map here, and the loop condition then
        // leaves the list empty. The map is read row first, [y][x], while positions take x first.
        for (int y = 0; y < 8 && game->suggestCord_step1; ++y) {
            for (int x = 0; x < 8; ++x) {
                const int code = (*game->suggestCord_step1)[y][x];
                if (code == 2 || code == 4) {
                    movable.emplace_back(x, y);
                }
            }
        }
        // A step that marks more or fewer than two such cells is no plain swap and is left out.
        if (movable.size() == 2) {
            ++tutorials;
            EXPECT_TRUE(BubbleMatch::canSwap(*field, movable[0], movable[1], field->getFieldCells()));
        }
    }
    // Without this the swap check could pass because no level ever reached it.
    EXPECT_GT(tutorials, 0);
    // The installed levels sit in tables that outlive the test, so they are dropped for the tests
    // that follow.
    Res::reset();
    Game::resetTables();
}

// Plays the same kind of swap once by two taps and once by a tap and a swipe; both must start one
// move, run the cascade to its end and leave a full, quiet board.
TEST_F(FieldTest, ValidSwapByTapOrSwipeRunsTheStepsToRest)
{
    for (bool bySwipe : {false, true}) {
        SCOPED_TRACE(bySwipe ? "swipe" : "tap");
        // Both rounds share one record, and the counts below are for one round.
        events.clear();
        if (field) {
            field->destroy();
            stage->removeChild(field, true);
        }
        build(openLevel());
        auto swap = findSwap(true);
        ASSERT_TRUE(swap);
        const auto [a, b] = *swap;
        // Keeps hold of the piece itself, so it can be asked for its position even after it has
        // left the board.
        const BallRef first = field->cellAt(a.x(), a.y()).ball();
        touch(a.x(), a.y());
        EXPECT_EQ(field->selectedBall(), &view(a.x(), a.y()));
        if (bySwipe) {
            // The partner lies right of or below the first piece, so the swipe is (1, 0) or (0,
            // 1): from {3,5} to {4,5} it is dx 1, dy 0.
            touch(a.x(), a.y(), true, int(b.x() - a.x()), int(b.y() - a.y()));
        } else {
            touch(b.x(), b.y());
        }
        // The move is announced within the touch, before any frame has run; the same count after
        // the cascade shows that falling pieces announce none.
        EXPECT_EQ(count(BubbleEvent::DO_MOVE), 1);
        EXPECT_TRUE(field->lastSwapSuccessful);
        ASSERT_TRUE(runToRest());
        EXPECT_EQ(count(BubbleEvent::DO_MOVE), 1);
        EXPECT_EQ(count(BubbleEvent::FIN_DO_STEP), 1) << "one at the end of the whole cascade";
        EXPECT_EQ(events.back(), BubbleEvent::FIN_DO_STEP);
        EXPECT_FALSE(field->suggest().hasCombinations());
        EXPECT_EQ(field->selectedBall(), nullptr);
        for (IBubbleCell* cell : field->getFieldCells()) {
            ASSERT_TRUE(cell->ball());
            // A piece keeps its own position beside the cell that holds it, and the two must still
            // agree after all the falls.
            EXPECT_EQ(cell->ball()->pos(), BubblePosition(cell->x(), cell->y()));
        }
        EXPECT_NE(first->pos(), a) << "the swapped piece left its cell";
    }
}

// A refused swap is still played, there and back. The test watches both halves and then checks
// that nothing on the board has changed and that it takes touches again.
TEST_F(FieldTest, RefusedSwapSwingsBackAndFreesTheBoard)
{
    build(openLevel());
    auto swap = findSwap(false);
    ASSERT_TRUE(swap);
    const auto [a, b] = *swap;
    const BallRef first = field->cellAt(a.x(), a.y()).ball();
    const BallRef second = field->cellAt(b.x(), b.y()).ball();
    touch(a.x(), a.y());
    touch(b.x(), b.y());
    EXPECT_FALSE(field->lastSwapSuccessful);
    EXPECT_EQ(count(BubbleEvent::DO_MOVE), 0);
    EXPECT_EQ(field->selectedBall(), BaseBall::of(first).get()) << "kept until the swap back has played";
    const pf::Ref<BaseBall> picture = BaseBall::of(first);
    bool reachedB = false;
    // Ten frames, a third of a second, are enough for the first half. The frames run one by one
    // because the piece stands on the other cell only for a moment.
    for (int i = 0; i < 10 && !reachedB; ++i) {
        frames(1);
        // Cells are 71 units apart, so a piece on column 3 stands at x = 213. The comparison is
        // exact: the tween has to end right on the cell.
        reachedB = picture->x() == b.x() * 71.0 && picture->y() == b.y() * 71.0;
    }
    EXPECT_TRUE(reachedB) << "the piece swaps before it swings back";
    EXPECT_FALSE(field->isAtRest()) << "a time-out waits for the swing back";
    ASSERT_TRUE(runToRest());
    EXPECT_TRUE(field->isAtRest());
    EXPECT_EQ(field->cellAt(a.x(), a.y()).ball(), first);
    EXPECT_EQ(field->cellAt(b.x(), b.y()).ball(), second);
    EXPECT_EQ(field->selectedBall(), nullptr);
    EXPECT_TRUE(field->weCanMove());
    // The step is closed with its event even though no move was announced.
    EXPECT_EQ(count(BubbleEvent::FIN_DO_STEP), 1);
    const auto& played = BoardSounds::played();
    EXPECT_TRUE(std::any_of(played.begin(), played.end(), [](const std::string& s) {
        // Accepts any of wrong_01 to wrong_04. The length is tested first, so the character at
        // index 7 exists when it is read.
        return s.size() == 8 && s.rfind("wrong_0", 0) == 0 && s[7] >= '1' && s[7] <= '4';
    }));
}

// The list is read only after the second board is built, so the test does not tell whether closing
// the old board or starting the new one empties it.
TEST_F(FieldTest, TheSoundsPlayedOnABoardAreForgottenWithItsLevel)
{
    build(openLevel());
    BoardSounds::play("wrong_01");
    field->destroy();
    stage->removeChild(field, true);
    field.reset();
    build(openLevel());
    const auto& played = BoardSounds::played();
    EXPECT_EQ(std::find(played.begin(), played.end(), "wrong_01"), played.end());
}

// The juggler outlives the board, so an idle clip left on it would go on playing for a piece that
// is gone.
TEST_F(FieldTest, ASpecialLeftOnTheBoardAtTheLevelsEndTakesItsClipOffTheClock)
{
    build(openLevel());
    BaseBall& piece = view(3, 3);
    piece.doTransform(BallModel::SUPERBOMB, false);
    frames(2);
    ASSERT_TRUE(piece.currentImage());
    // The test's own reference keeps the clip alive after the board has gone, so the juggler can
    // still be asked about it.
    const pf::Ref<pf::MovieClip> clip = piece.currentImage()->mcIdle();
    ASSERT_TRUE(clip && pf::Juggler::main().contains(clip.get())) << "a special's idle clip plays on the clock";
    field->destroy();
    stage->removeChild(field, true);
    field.reset();
    EXPECT_FALSE(pf::Juggler::main().contains(clip.get()));
}

// A touch on a locked board does more than nothing: it also drops the earlier selection and the
// count of touches, so the next touch starts afresh.
TEST_F(FieldTest, RefusedTouchLeavesNoSelectionForALaterSwipeOrTap)
{
    build(openLevel());
    touch(2, 2);
    ASSERT_NE(field->selectedBall(), nullptr);
    field->lockField();
    touch(5, 5);
    EXPECT_EQ(field->selectedBall(), nullptr);
    // touch() raised the count just before the click, so 0 means that the refusal itself set it
    // back.
    EXPECT_EQ(field->downCounter, 0);
    field->unlockField();
    // A swipe from another piece moves that piece, never the old selection; a tap selects afresh.
    touch(5, 5);
    EXPECT_EQ(field->selectedBall(), &view(5, 5));
    EXPECT_EQ(field->downCounter, 1);
}

// The board listens to a session dispatcher of its own; extra moves and extra time must each
// reopen a finished level, but only while the board lives.
TEST_F(FieldTest, MoreMovesOrTimeLetAFinishedLevelGoOn)
{
    build(openLevel());
    auto session = pf::make<pf::EventDispatcher>();
    field->listenToSession(session);
    for (std::string_view type : {BubbleEvent::ADD_MOVES, BubbleEvent::ADD_TIME}) {
        field->stopGame();
        touch(1, 1);
        EXPECT_EQ(field->selectedBall(), nullptr) << "a finished level takes no touch";
        session->dispatchEventWith(std::string(type), false, {});
        EXPECT_FALSE(field->isGameFinished()) << type;
    }
    touch(1, 1);
    EXPECT_EQ(field->selectedBall(), &view(1, 1));
    // Destroyed first and stopped afterwards, the board can be reopened only by the session event,
    // so staying finished proves that it no longer listens.
    field->destroy();
    field->stopGame();
    session->dispatchEventWith(std::string(BubbleEvent::ADD_MOVES), false, {});
    EXPECT_TRUE(field->isGameFinished()) << "a board that has gone hears the session no more";
}

TEST_F(FieldTest, TapsMoveOrKeepTheSelection)
{
    build(openLevel());
    touch(1, 1);
    touch(1, 1);
    touch(1, 1);
    EXPECT_EQ(field->selectedBall(), &view(1, 1));
    // Two columns away is no neighbour, so this tap picks a new piece instead of trying a swap;
    // the same goes for the tap on (5, 0).
    touch(3, 1);
    EXPECT_EQ(field->selectedBall(), &view(3, 1));
    touch(5, 0);
    EXPECT_EQ(field->selectedBall(), &view(5, 0));
    // From row 0 upwards the target would be y = -1, which is no cell.
    touch(5, 0, true, 0, -1);
    EXPECT_EQ(field->selectedBall(), nullptr) << "a swipe off the board clears the selection";
}

// With one open cell no swap exists, so every try at a start board fails. The board must stop at
// its limit of tries and still show the piece of the last one.
TEST_F(FieldTest, BoardWithoutAMoveShowsItsLastTry)
{
    Json level = openLevel();
    Json map = Json::array();
    for (int r = 0; r < 8; ++r) {
        map.push_back(Json::array({r == 0 ? 1 : 0, 0, 0, 0, 0, 0, 0, 0}));
    }
    level["tileMap"] = map;
    build(level);
    EXPECT_TRUE(field->startFailed());
    EXPECT_EQ(field->startTries(), BubbleField::START_TRIES);
    ASSERT_TRUE(field->cellAt(0, 0).ball());
    EXPECT_EQ(BaseBall::of(field->cellAt(0, 0).ball())->parent(), &field->layerMain());
}

// Only kind 1 can be drawn, so no fill can avoid ready lines; the build must give up looking for a
// better one and end with a full board.
TEST_F(FieldTest, FillWithTooFewTypesStillEnds)
{
    Json level = openLevel();
    level["elementsChances"] = {{"1", 10}, {"2", 0}, {"81", 50}};
    build(level);
    for (IBubbleCell* cell : field->getFieldCells()) {
        ASSERT_TRUE(cell->ball());
        EXPECT_EQ(cell->ball()->type(), 1) << "a chance of 0, and cherry bombs beyond the level's most, never come";
    }
}

TEST_F(FieldTest, StartIngredientsTakeOnlyDrawnPlainPiecesOffTheExits)
{
    Json level = openLevel();
    level["type"] = "ingrid";
    level["ingredientsForCompleteQuest"] = {{"8", 10}};
    level["ingredientsForDown"] = Json::array({10});
    // More than can fit: without the two placed rows and the exit row, 40 cells remain, and the
    // basket and the bomb take some of those. The fill must stop when it runs out of cells.
    level["numIngredientsOnScreen"] = 40;
    Json pieces = Json::array();
    for (int r = 0; r < 8; ++r) {
        pieces.push_back(Json::array({0, 0, 0, 0, 0, 0, 0, 0}));
    }
    pieces[2][2] = 700;
    pieces[5][5] = 81;
    // Plain pieces that the level places, as a lesson's swap does, stay where it put them: the two top rows.
    for (int x = 0; x < 8; ++x) {
        // Gives 1, 2, 1, 2 along the top row and 3, 4, 3, 4 below it, so the placed rows hold no
        // line of their own.
        pieces[0][x] = 1 + x % 2;
        pieces[1][x] = 3 + x % 2;
    }
    level["crysMap"] = pieces;
    build(level);
    for (std::uint32_t x = 0; x < 8; ++x) {
        EXPECT_EQ(field->cellAt(x, 0).ball()->type(), static_cast<int>(1 + x % 2)) << "the placed piece at " << x;
        EXPECT_EQ(field->cellAt(x, 1).ball()->type(), static_cast<int>(3 + x % 2)) << "the placed piece at " << x;
    }
    int ingredients = 0;
    for (IBubbleCell* cell : field->getFieldCells()) {
        if (cell->ball() && cell->ball()->isIngridient()) {
            ++ingredients;
            // The bottom row is the exit row here, and an ingredient that started there would
            // already have arrived.
            EXPECT_NE(cell->y(), 7u) << "an ingredient on an exit";
        }
    }
    EXPECT_GT(ingredients, 0);
    EXPECT_EQ(field->cellAt(2, 2).ball()->type(), BubbleField::BASKET);
    // One entry in the map makes a basket of several cells: the corner holds the basket, and the
    // cell diagonally below it holds a part.
    EXPECT_EQ(field->cellAt(3, 3).ball()->type(), BubbleField::BASKET_PART);
    EXPECT_TRUE(field->cellAt(5, 5).ball()->isCherryBomb());
}

} // namespace
} // namespace hd

namespace hd {
namespace {

// Pictures of cells are found by name, cell_x_y, and must move, go or be replaced as the cell
// beneath them changes.
TEST_F(FieldTest, CellPicturesFollowTheCells)
{
    Json level = openLevel();
    // The map is read row first, so [3][2] is the cell with x 2 and y 3, whose picture is
    // cell_2_3.
    level["tileMap"][3][2] = 51;
    level["tileMap"][4][4] = 41;
    build(level);
    pf::Sprite& front = field->getForegroundCellsLayer();
    ASSERT_TRUE(front.getChildByName("cell_2_3")) << "leaves lie over the pieces";
    EXPECT_TRUE(field->cellsLayer().getChildByName("cell_4_4"));
    // Index 0 is drawn first, so the backdrops lie under all else in the main layer.
    EXPECT_EQ(field->layerMain().getChildIndex(&field->cellsLayer()), 0);

    field->cellAt(2, 3).changeType(IBubbleCell::OPEN);
    EXPECT_FALSE(front.getChildByName("cell_2_3")) << "an open cell keeps no backdrop";

    field->cellAt(4, 4).setSnow(2);
    ASSERT_TRUE(field->cellsLayer().getChildByName("cell_4_4_snow"));
    pf::Ref<pf::DisplayObject> old = field->cellsLayer().getChildByName("cell_4_4_snow");
    field->cellAt(4, 4).setSnow(1);
    pf::Ref<pf::DisplayObject> fresh = field->cellsLayer().getChildByName("cell_4_4_snow");
    ASSERT_TRUE(fresh);
    EXPECT_NE(fresh, old);
    // A higher child index is drawn later and so on top; the other way round, the new drift would
    // hide the fading one.
    EXPECT_GT(field->cellsLayer().getChildIndex(old.get()), field->cellsLayer().getChildIndex(fresh.get()))
        << "the old drift fades over the new one";
    // One second, by which time the old drift must have faded and left the layer.
    frames(30);
    EXPECT_EQ(old->parent(), nullptr);
}

TEST_F(FieldTest, BasketsAndCherryBombsShowWhatTheLevelGivesThem)
{
    Json level = openLevel();
    Json crys = Json::array();
    for (int r = 0; r < 8; ++r) {
        crys.push_back(Json::array({0, 0, 0, 0, 0, 0, 0, 0}));
    }
    crys[3][2] = 700;
    crys[5][5] = 81;
    level["crysMap"] = crys;
    // The key is x and then y, so 23 is the basket that the map places at [3][2]; 55 below reads
    // the same either way.
    level["baskets"] = {{"23", {{"4", 5}, {"1", 0}}}};
    level["cherryBombs"] = {{"55", 7}};
    build(level);
    frames(20);

    auto basket = std::dynamic_pointer_cast<BasketBallView>(BaseBall::of(field->cellAt(2, 3).ball()));
    ASSERT_TRUE(basket);
    ASSERT_EQ(basket->stickers().size(), 2u);
    // A sticker is named after the kind it wants and shows how many.
    EXPECT_EQ(basket->stickers()[0]->name(), "sticker4");
    EXPECT_EQ(basket->stickers()[0]->text(), "5");
    EXPECT_TRUE(basket->stickers()[1]->check()) << "a want of 0 is met from the start";

    auto cherry = std::dynamic_pointer_cast<CherryBombBallView>(BaseBall::of(field->cellAt(5, 5).ball()));
    ASSERT_TRUE(cherry);
    ASSERT_TRUE(cherry->countdownTimer());
    // The countdown is padded to two digits, so 7 reads 07.
    EXPECT_EQ(cherry->countdownTimer()->text(), "07");
    // The fire hangs inside the bomb's current image and so moves with it. The cast gives both
    // sides the same pointer type to compare.
    EXPECT_EQ(cherry->fire()->parent(), static_cast<pf::DisplayObjectContainer*>(cherry->currentImage().get()));
}

// Idle blinking can be switched on and off at will, and both it and the pending offer must be gone
// once the level is stopped and the board destroyed.
TEST_F(FieldTest, BoringModeAndTheSaleOfferEndWithTheLevel)
{
    build(openLevel());
    field->startBoringMode();
    EXPECT_TRUE(field->boringModeOn());
    field->finishBoringMode();
    EXPECT_FALSE(field->boringModeOn());
    field->startBoringMode();
    // Now and then a resting plain piece of the board blinks.
    frames(200);
    int blinking = 0;
    for (IBubbleCell* cell : field->getFieldCells()) {
        pf::Ref<BaseBall> piece = cell->ball() ? BaseBall::existing(*cell->ball()) : nullptr;
        // Adds 1 for a piece caught in the middle of a blink; a cell with no piece, picture or
        // image adds 0.
        blinking +=
            piece && piece->currentImage() && piece->currentImage()->animationType() == BallImage::ANIMATION_BORING;
    }
    EXPECT_GT(blinking, 0);

    field->suggest().showSeedsOffer();
    EXPECT_TRUE(field->suggest().offerTimerPending());
    field->stopGame();
    EXPECT_FALSE(field->suggest().offerTimerPending());
    field->destroy();
    EXPECT_FALSE(field->boringModeOn());
}

} // namespace
} // namespace hd
