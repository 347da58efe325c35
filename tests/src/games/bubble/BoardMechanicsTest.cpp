/*
 * Plays the rules that act on the board around a move: the chain of steps after a swap, boosters,
 * extra values, cherry bombs, reshuffles and hints. A test usually edits a level as JSON, builds a
 * field from it, triggers one rule and then advances frames until the board rests, because most
 * effects finish some frames after the call. Levels with fixed pieces start from one pattern that
 * holds exactly one move. Several rules are reached through static hooks and singletons that
 * outlive a test, so a test that sets them puts them back before it ends.
 */
#include "BoardFixture.h"
#include "BoardInvariants.h"

#include "Display.h"
#include "games/bubble/BoardMechanics.h"
#include "games/bubble/BoardMove.h"
#include "games/bubble/BoardReshuffle.h"
#include "games/bubble/BubbleMain.h"
#include "games/bubble/BubbleSuggest.h"
#include "games/bubble/animations/mushroom/MushroomInfectionAnimation.h"
#include "games/bubble/balls/BallImage.h"
#include "games/bubble/balls/basket/BasketBall.h"
#include "games/bubble/balls/cherryBomb/CherryBombBall.h"
#include "games/bubble/mechanics/AfterMoveMechanicEvent.h"
#include "games/bubble/mechanics/MechanicsBoard.h"
#include "games/bubble/mechanics/SnowballMachine.h"
#include "games/bubble/mechanics/ThrowSnowballAnimation.h"
#include "games/bubble/mechanics/megaHarvest/MegaHarvest.h"
#include "ui/event/GuiEvent.h"

#include "platform/core/Diagnostics.h"

#include <algorithm>
#include <set>

namespace hd::test {
namespace {

using Chain = AfterMoveMechanicEvent;

/// Four kinds, no line of three, every row a shifted copy of the one above but for a pepper at (1, 0), which gives
/// the one move: (2, 0) with (2, 1).
std::vector<std::string> patternRows()
{
    // Row 0 reads 1 1 3 4 1 2 3 4 and row 1 reads 3 4 1 2 3 4 1 2. Swapping the 3 at (2, 0) with
    // the 1 below it makes 1 1 1. Down a column the shift of two makes two kinds alternate, so no
    // column holds a line either.
    std::vector<std::string> rows;
    for (int r = 0; r < 8; ++r) {
        std::string row;
        for (int c = 0; c < 8; ++c) {
            row += (c ? " " : "") + std::to_string(r == 0 && c == 1 ? 1 : (c + 2 * r) % 4 + 1);
        }
        rows.push_back(row);
    }
    return rows;
}

/// The pattern with some cells given other codes: {column, row, code}.
Json piecesWith(std::initializer_list<std::array<int, 3>> changes)
{
    Json map = mapOf(patternRows());
    // Changes name the column first, but the map is a list of rows, so the indices are turned
    // round here.
    for (const auto& [column, row, code] : changes) {
        map[row][column] = code;
    }
    return map;
}

// Counts cells with exactly this many layers, so a cell with three layers is not part of the count
// for two.
int countSnow(BubbleField& field, int layers)
{
    int count = 0;
    for (IBubbleCell* cell : field.getFieldCells()) {
        count += cell->snow() == layers ? 1 : 0;
    }
    return count;
}

class BoardMechanicsTest : public BoardFixture {};

TEST_F(BoardMechanicsTest, ChainWithoutMechanicsRunsAllItsStepsAndUnlocks)
{
    build(openLevel());
    // Listening starts before the move, so the list holds the whole chain. The level sets up no
    // snow, swamp or bonus, yet each of those steps must still report its end, and in this order.
    record(*field->sessionDispatcher(),
           {Chain::START, Chain::SNOWBALL_COMPLETE, Chain::SWAMP_COMPLETE, Chain::SAND_WORM_COMPLETE,
            Chain::EXTRA_HERBAL_COMPLETE, Chain::MEGA_HARVEST_COMPLETE, Chain::CHERRYBOMBS_UPDATE_COMPLETE});
    ASSERT_TRUE(playAMove());
    const std::vector<std::string> order = {"afterMoveStart",           "snowballComplete",    "swampComplete",
                                            "sandwormComplete",         "extraHerbalComplete", "megaHarvestComplete",
                                            "cherryBombsUpdateComplete"};
    EXPECT_EQ(events, order);
    EXPECT_TRUE(field->weCanMove());
    EXPECT_FALSE(field->lastSwapSuccessful);

    events.clear();
    // The chain cleared lastSwapSuccessful, so this second call has no swap to answer and must not
    // open the chain again.
    field->executeAftermoveMechanics();
    EXPECT_TRUE(events.empty()) << "a settled board without a new swap only checks for a move";
    EXPECT_TRUE(field->weCanMove());
}

TEST_F(BoardMechanicsTest, TheChainsBonusStepGivesExtraValueOnlyInThatModeAndOnlyWhileTheBonusRuns)
{
    struct Case {
        const char* name;
        int mode;
        bool active;
        int given;
    };
    for (const Case& c : {Case{"bombs in batches", MegaHarvest::MODE_ADD_BOMBS_CASCADE, true, 0},
                          Case{"extra value, no bonus running", MegaHarvest::MODE_ADD_EXTRABONUSES, false, 0},
                          Case{"extra value while the bonus runs", MegaHarvest::MODE_ADD_EXTRABONUSES, true, 3}}) {
        SCOPED_TRACE(c.name);
        build(openLevel());
        int moves = 3;
        int converted = 0;
        MegaHarvest::Links& links = MegaHarvest::links();
        // The links are static, so they are emptied first and hold nothing but the hooks set for
        // this case.
        links = {};
        links.movesLeft = [&moves] { return moves; };
        // Stands in for the move counter: each conversion uses one of the three moves. When
        // movesLeft reaches 0 the bonus has to stop, so the third case ends with exactly three
        // conversions.
        links.convertMoveToScore = [&moves, &converted] {
            --moves;
            ++converted;
        };
        // The peppers are the goal pieces here.
        links.extraValueCells = [this] {
            CellList cells;
            for (IBubbleCell* each : field->getFieldCells()) {
                if (each->ball() && each->ball()->type() == 1) {
                    cells.push_back(each);
                }
            }
            return cells;
        };
        MegaHarvest::getInstance().setHarvestMode(c.mode);
        BubbleMain::megaHarvester = c.active;
        // Set by hand because no swap is played, and without it the chain would not start.
        field->lastSwapSuccessful = true;
        field->executeAftermoveMechanics();
        runToRest();
        // Sums the whole board, since the test does not depend on which peppers were chosen. Three
        // conversions must give a total of 3, however they are spread.
        int extra = 0;
        for (IBubbleCell* each : field->getFieldCells()) {
            extra += each->ball() ? each->ball()->extraValueTotal() : 0;
        }
        EXPECT_EQ(converted, c.given);
        EXPECT_EQ(extra, c.given) << "one extra value for each move converted";
        // The hooks hold references to locals of this loop pass, so they must be cleared before
        // the pass ends. The checks above are EXPECT and not ASSERT, so a failing case still
        // reaches this clean-up.
        BubbleMain::megaHarvester = false;
        MegaHarvest::getInstance().setHarvestMode(MegaHarvest::MODE_ADD_BOMBS_CASCADE);
        links = {};
    }
}

TEST_F(BoardMechanicsTest, SnowWithPeriodThreeAndTwoBallsFreezesTwoCellsEveryThirdMove)
{
    Json level = openLevel();
    // Both keys must be in the level before build, which sets up the snowball machine from the
    // game.
    level["throwSnowPeriod"] = 3;
    level["throwSnowBalls"] = 2;
    build(level);
    ASSERT_TRUE(game->getSnowballMachine());
    for (int move = 1; move <= 9; ++move) {
        SCOPED_TRACE("move " + std::to_string(move));
        ASSERT_TRUE(playAMove());
        EXPECT_EQ(countSnow(*field, 3), move % 3 == 0 ? 2 : 0);
        // Two cells are covered from move 3 on. The pair hit at move 3 has three layers, then two
        // at move 4 and one at move 5; at move 6 it is free again and a new pair has three.
        EXPECT_EQ(countSnow(*field, 1) + countSnow(*field, 2) + countSnow(*field, 3), move < 3 ? 0 : 2)
            << "a ball's snow melts over the next three moves";
        EXPECT_TRUE(field->weCanMove());
    }
}

TEST_F(BoardMechanicsTest, SnowballsFlyInFromTheNearSideAndDropOnceNoCellIsLeft)
{
    build(openLevel());
    ThrowSnowballAnimation left(cell(3, 5));
    ThrowSnowballAnimation right(cell(4, 5));
    // The start lies 600 beyond the cell's centre, on the side the cell is nearer to. Column 3 has
    // its centre at 248.5 and starts at -351.5; column 4 has it at 319.5 and starts at 919.5. The
    // height is the middle of the board, 4 * 71 = 284, whatever the row.
    EXPECT_DOUBLE_EQ(left.startPoint().x, 3.5 * 71 - 600);
    EXPECT_DOUBLE_EQ(right.startPoint().x, 4.5 * 71 + 600);
    EXPECT_DOUBLE_EQ(left.startPoint().y, 284);

    // One candidate and two balls: the first covers it, the second finds none.
    for (IBubbleCell* other : field->getFieldCells()) {
        if (other != &cell(2, 2)) {
            // Two layers and not one: a cell that loses a layer during the turn is still covered,
            // so it does not become a second candidate.
            static_cast<BubbleCell*>(other)->setSnow(2);
        }
    }
    auto machine = pf::make<SnowballMachine>(1, 2);
    int calls = 0;
    // The callback must come once for the turn, not once per ball, and must come even though one
    // ball finds no cell.
    machine->act([&calls] { ++calls; });
    frames(60);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(machine->anySnowdriftMeltdown()) << "every other cell keeps a layer";
    EXPECT_EQ(cell(2, 2).snow(), 3);
    EXPECT_EQ(countSnow(*field, 3), 1);
}

TEST_F(BoardMechanicsTest, SwampSpreadsOnceToAPlainNeighbour)
{
    struct Case {
        const char* name;
        bool allowed;
        bool snowOnSwamp;
        bool herbalAround;
        int expectedNew;
    };
    for (const Case& c :
         {Case{"allowed", true, false, false, 1}, Case{"not allowed", false, false, false, 0},
          Case{"swamp under snow", true, true, false, 0}, Case{"herbal fields around", true, false, true, 0}}) {
        SCOPED_TRACE(c.name);
        Json level = openLevel();
        level["tileMap"][3][3] = 71;
        if (c.herbalAround) {
            // Blocking the four side neighbours is enough to stop the spread, so a swamp does not
            // cross a corner.
            for (auto [x, y] : {std::pair{3, 2}, std::pair{3, 4}, std::pair{2, 3}, std::pair{4, 3}}) {
                level["tileMap"][y][x] = 41;
            }
        }
        level["crysMap"] = piecesWith({});
        build(level);
        if (c.snowOnSwamp) {
            cell(3, 3).setSnow(2);
        }
        field->setSwampExpansionAllowed(c.allowed);
        field->startSwampExpansion();
        // Counted without running a frame: the spread changes the cell during the call itself.
        int swamps = 0;
        for (IBubbleCell* any : field->getFieldCells()) {
            swamps += any->isSwamp() ? 1 : 0;
        }
        EXPECT_EQ(swamps, 1 + c.expectedNew);
        // The permission is used up by the attempt, also when no neighbour could take the swamp,
        // so one swap cannot lead to two spreads.
        EXPECT_FALSE(field->swampExpansionAllowed());
        if (c.expectedNew == 1) {
            const bool nextToIt =
                cell(3, 2).isSwamp() || cell(3, 4).isSwamp() || cell(2, 3).isSwamp() || cell(4, 3).isSwamp();
            EXPECT_TRUE(nextToIt);
        }
    }
}

TEST_F(BoardMechanicsTest, AValidSwapAllowsTheSwampAndADestroyedSwampForbidsIt)
{
    build(openLevel());
    auto valid = swaps(true);
    ASSERT_FALSE(valid.empty());
    swap(valid.front().first, valid.front().second);
    // Read before any frame has run, so the permission is given when the swap is accepted and not
    // when the move ends. The event below takes it back, which spares the player a spread in a
    // turn that destroyed a swamp.
    EXPECT_TRUE(field->swampExpansionAllowed());
    BubbleAnimator::dispatchBubbleEvent(BubbleEvent::SWAMP_DESTROYED);
    EXPECT_FALSE(field->swampExpansionAllowed());
    ASSERT_GT(runToRest(), 0);
}

TEST_F(BoardMechanicsTest, CherryBombsStartFromTheirKeysCountDownAndEndTheLevel)
{
    Json level = openLevel();
    level["crysMap"] = piecesWith({{5, 2, 81}, {0, 7, 82}, {7, 7, 83}});
    // The key is the column followed by the row, so "25" would be column 2, row 5, if read that
    // way; the check below shows which bomb it reaches.
    level["cherryBombs"] = {{"25", 7}};
    build(level);
    // Looks the piece up again on each call and gives null when it is no cherry bomb, which the
    // ASSERT below rules out before the pointers are used.
    auto cherry = [this](int x, int y) { return dynamic_cast<CherryBombBall*>(cell(x, y).ball().get()); };
    ASSERT_TRUE(cherry(5, 2) && cherry(0, 7) && cherry(7, 7));
    EXPECT_EQ(cherry(5, 2)->countdownTime(), 7);
    EXPECT_EQ(cherry(0, 7)->countdownTime(), 99);
    EXPECT_TRUE(field->hasCherryBomb());

    cell(7, 7).setSnow(1);
    field->updateCherryBombs();
    EXPECT_EQ(cherry(5, 2)->countdownTime(), 6);
    EXPECT_EQ(cherry(7, 7)->countdownTime(), 99) << "a bomb under snow keeps its count";
    EXPECT_FALSE(field->session().isCherryBoomTime());

    // One bomb is already at 0 and the other goes from 3 to 2. Adding 5 then gives 5 and 7, and
    // with no bomb left at 0 the boom mark is lifted.
    cherry(5, 2)->setCountdownTime(0);
    cherry(0, 7)->setCountdownTime(3);
    field->updateCherryBombs();
    EXPECT_TRUE(field->session().isCherryBoomTime()) << "a bomb already at 0 marks the turn again";
    field->addTimeToCherryBombs(5);
    EXPECT_EQ(cherry(5, 2)->countdownTime(), 5);
    EXPECT_EQ(cherry(0, 7)->countdownTime(), 7);
    EXPECT_FALSE(field->session().isCherryBoomTime());
    // 7 + 150 stops at the upper limit of 99.
    field->addTimeToCherryBombs(150);
    EXPECT_EQ(cherry(0, 7)->countdownTime(), 99);

    // The snow has to go first, or this bomb would not count down with the other two.
    cell(7, 7).setSnow(0);
    for (auto [x, y] : {std::pair{5, 2}, std::pair{0, 7}, std::pair{7, 7}}) {
        cherry(x, y)->setCountdownTime(1);
    }
    ASSERT_TRUE(playAMove());
    // Several bombs may reach 0 in the same move, but the level must end once, so the list holds a
    // single code.
    EXPECT_EQ(field->soloSession().endCodes, std::vector<int>{BubbleMain::END_GAME_CHERRY_BOOM});
    EXPECT_TRUE(field->isGameFinished());
}

TEST_F(BoardMechanicsTest, ExpiredCherryBombsExplodeAndTheRetryDialogFollowsTheLast)
{
    Json level = openLevel();
    level["crysMap"] = piecesWith({{1, 1, 81}, {6, 6, 84}});
    build(level);
    // Both bombs have no entry in the level and start at 99, so there is nothing to wait for.
    field->explodeExpiredCherryBombs();
    EXPECT_EQ(field->soloSession().retryDialogs, 1) << "no bomb at 0: the dialog at once";

    std::vector<std::string> blasts;
    // Replaces the blast's animation: it notes the position and reports the end at once, so the
    // wait for the dialog starts in the same call. It refers to a local list and is removed right
    // after the call.
    CherryBombBall::playBlast = [&blasts](CherryBombBall& bomb, std::function<void()> onEnd) {
        blasts.push_back(bomb.pos().toString());
        onEnd();
    };
    for (auto [x, y] : {std::pair{1, 1}, std::pair{6, 6}}) {
        dynamic_cast<CherryBombBall*>(cell(x, y).ball().get())->setCountdownTime(0);
    }
    field->explodeExpiredCherryBombs();
    CherryBombBall::playBlast = nullptr;
    EXPECT_EQ(blasts, (std::vector<std::string>{"{x:1,y:1}", "{x:6,y:6}"}));
    // 29 frames are about 967 ms, just short of the second, and three more bring it to about 1067
    // ms.
    frames(29);
    EXPECT_EQ(field->soloSession().retryDialogs, 1);
    frames(3);
    EXPECT_EQ(field->soloSession().retryDialogs, 2) << "1000 ms after the last blast";
}

TEST_F(BoardMechanicsTest, BombsOnTheFieldFireFirstInGridOrder)
{
    build(openLevel());
    EXPECT_FALSE(field->explodeBombsOnField());
    for (auto [x, y] : {std::pair{0, 0}, std::pair{4, 4}, std::pair{7, 7}}) {
        view(x, y).doTransform(BallModel::L_BOMB, false);
    }
    const BallRef first = cell(0, 0).ball();
    const BallRef second = cell(4, 4).ball();
    // With a limit of 1 only the first bomb in grid order fires, so the one at (4, 4) must outlast
    // the whole move.
    EXPECT_TRUE(field->explodeBombsOnField(1));
    frames(2);
    EXPECT_EQ(cell(0, 0).ball(), first) << "fired on the third frame";
    ASSERT_GT(runToRest(), 0);
    // A piece that left the board may have a position outside the grid. The index is tested first
    // so that the cell lookup stays within the 64 cells.
    auto standing = [this](const BallRef& piece) {
        return piece->pos().gridIdx() < 64 && cell(piece->pos().x(), piece->pos().y()).ball() == piece;
    };
    EXPECT_FALSE(standing(first));
    EXPECT_TRUE(standing(second));
    // The limit may exceed the number of bombs left; then all that stand are fired.
    EXPECT_TRUE(field->explodeBombsOnField(5));
    ASSERT_GT(runToRest(), 0);
    // A type of -1 matches pieces of any type, so the search goes by subtype alone.
    EXPECT_FALSE(field->hasAnyBallOfType(-1, static_cast<int>(BallModel::L_BOMB)));
}

TEST_F(BoardMechanicsTest, BombsCalledOutInsideAMoveFireOnceItsFallHasPlayedOut)
{
    // A win that a delivered ingredient calls inside a move fires the standing bombs: not into the running move.
    build(openLevel());
    view(7, 7).doTransform(BallModel::L_BOMB, false);
    const BallRef bomb = cell(7, 7).ball();
    swap(BubblePosition(2, 0), BubblePosition(2, 1));
    ASSERT_FALSE(field->isAtRest());
    EXPECT_TRUE(field->explodeBombsOnField());
    // The move's last step reports its end before the bombs may go.
    record(*field->dispatcher(), {BubbleEvent::FIN_DO_STEP});
    bool rested = false;
    // The flag is read before each frame. When the loop ends it tells whether the move had already
    // reported its end before the frame in which the bomb went; an end reported within that same
    // frame would not count. The limit of 600 frames is 20 seconds of play.
    for (int frame = 0; frame < 600 && cell(7, 7).ball() == bomb; ++frame) {
        rested = !events.empty();
        frames(1);
    }
    EXPECT_TRUE(rested) << "fired inside the move";
    ASSERT_GT(runToRest(), 0);
    EXPECT_FALSE(field->hasAnyBallOfType(-1, static_cast<int>(BallModel::L_BOMB)));
    EXPECT_TRUE(BoardInvariants::check(*field).empty());
}

TEST_F(BoardMechanicsTest, BasketsFillOncePerLineAndOnlyWithWhatTheyWant)
{
    Json level = openLevel();
    level["crysMap"] = piecesWith({{2, 2, 700}});
    level["baskets"] = {{"22", {{"1", 2}}}};
    build(level);
    // Held here: the board lets go of the basket once it is collected.
    std::shared_ptr<BasketBall> basket = std::dynamic_pointer_cast<BasketBall>(cell(2, 2).ball());
    ASSERT_TRUE(basket);
    BubbleCombination line;
    line.name = "line3";
    line.ballType = 1;
    // The basket covers columns 2 and 3 in rows 2 and 3, so the first two cells of this line touch
    // it and the third does not. Both touches belong to one line and lower the want from 2 to 1
    // only.
    line.cellCoordinates = {BubblePosition(4, 2), BubblePosition(4, 3), BubblePosition(4, 4)};
    field->affectElementsAdjacentToCombination(line);
    EXPECT_EQ(basket->wants()[0].required, 1) << "next to two of its cells, one pepper";
    // Ends the memory of this line. Without it the next line could be taken for the same one and
    // the check on tomatoes would prove nothing.
    field->cleanLastCombination();
    line.ballType = 4;
    field->affectElementsAdjacentToCombination(line);
    EXPECT_EQ(basket->wants()[0].required, 1) << "tomatoes are not wanted";
    field->cleanLastCombination();

    // A pepper picked next to it is its last want: the basket goes whole and the board refills.
    cell(2, 1).ball()->setType(1);
    // The booster is set straight on the field, without the panel. The picked cell lies directly
    // above the basket's corner at (2, 2), and its pepper takes the want from 1 to 0.
    field->currentBoosterId = BubbleField::BOOST_PICK;
    ASSERT_TRUE(field->tryUseBooster(cell(2, 1)));
    ASSERT_GT(runToRest(), 0);
    EXPECT_TRUE(basket->isFull());
    ASSERT_TRUE(cell(2, 2).ball());
    EXPECT_NE(cell(2, 2).ball()->type(), 700) << "collected and refilled";
    EXPECT_FALSE(field->hasAnyBallOfType(701));
    // The basket fills four cells but is collected as one, so its sound may be heard only once.
    EXPECT_EQ(std::count(BoardSounds::played().begin(), BoardSounds::played().end(), "basketComplete"), 1);
}

TEST_F(BoardMechanicsTest, ExtraValueGoesToGoalPiecesNextToALine)
{
    GoalServices services;
    services.goals = {1, 2, 3, 4};
    Json level = openLevel();
    // The map is indexed by row first: this puts leaves on the cell at column 3, row 4, right
    // below the line's middle.
    level["tileMap"][4][3] = 51;
    level["crysMap"] = piecesWith({{5, 3, 5}});
    build(level);
    // This cell touches the first line only at a corner and gets nothing from it. It lies directly
    // above the line of four further down, which is where the snow matters.
    cell(1, 4).setSnow(1);
    BubbleCombination line;
    line.name = "line3";
    line.ballType = 1;
    line.cellCoordinates = {BubblePosition(2, 3), BubblePosition(3, 3), BubblePosition(4, 3)};
    field->affectElementsAdjacentToCombination(line);
    auto extra = [this](int x, int y) { return cell(x, y).ball()->extraValue(); };
    EXPECT_EQ(extra(3, 2), 1) << "above the middle";
    EXPECT_EQ(extra(1, 3), 1) << "beyond the end";
    EXPECT_EQ(extra(1, 2), 0) << "diagonal";
    EXPECT_EQ(extra(5, 3), 0) << "an aubergine is no goal";
    EXPECT_EQ(extra(3, 4), 0) << "on leaves";
    EXPECT_EQ(extra(2, 3), 0) << "a piece of the line";
    // The field remembers which pieces the current line has served until cleanLastCombination is
    // called, so a repeated call adds nothing.
    field->affectElementsAdjacentToCombination(line);
    EXPECT_EQ(extra(3, 2), 1) << "the same line handed over twice gives once";
    field->cleanLastCombination();

    BubbleCombination four = line;
    four.name = "line4";
    // A neighbour of this line gains 2 where a line of three gave 1. Below it the piece at (1, 6)
    // gets the ordinary value; above it the piece under snow at (1, 4) gets the permanent one.
    four.cellCoordinates = {BubblePosition(0, 5), BubblePosition(1, 5), BubblePosition(2, 5), BubblePosition(3, 5)};
    field->affectElementsAdjacentToCombination(four);
    EXPECT_EQ(extra(1, 6), 2);
    EXPECT_EQ(cell(1, 4).ball()->extraValuePermanent(), 2) << "under snow it stays";
    field->cleanLastCombination();

    BubbleCombination corner = line;
    // The copy keeps the name line3, so a touch is worth 1 although there are five cells. The
    // piece at (6, 1) lies below (6, 0) and left of (7, 1), which makes 1 + 1 = 2.
    corner.cellCoordinates = {BubblePosition(5, 0), BubblePosition(6, 0), BubblePosition(7, 0), BubblePosition(7, 1),
                              BubblePosition(7, 2)};
    field->affectElementsAdjacentToCombination(corner);
    EXPECT_EQ(extra(6, 1), 2) << "the inner corner touches two cells of the line";

    // The piece at (3, 2) is nowhere near the corner line, yet it is cleared too: the reset
    // reaches beyond the line it is given. Permanent values are left as they are.
    field->resetExtraValues(corner);
    EXPECT_EQ(extra(3, 2), 0);
    EXPECT_EQ(cell(1, 4).ball()->extraValuePermanent(), 2);
    const auto pieces = field->getBallsThoseWhoNeedExtraValue();
    EXPECT_TRUE(std::none_of(pieces.begin(), pieces.end(),
                             [this](const BallRef& p) { return p == cell(3, 4).ball() || p == cell(5, 3).ball(); }));
}

TEST_F(BoardMechanicsTest, HerbalFieldsRaiseGoalPiecesOnly)
{
    GoalServices services;
    services.goals = {1, 2};
    Json level = openLevel();
    level["tileMap"][0][0] = 41;
    level["tileMap"][0][2] = 41;
    level["crysMap"] = piecesWith({{0, 0, 1}, {2, 0, 3}});
    build(level);
    // Each call adds a random 1 to 3, so twenty calls must land between 20 and 60. The second
    // herbal field holds a piece of type 3, which is no goal, and stays at 0.
    for (int i = 0; i < 20; ++i) {
        field->addExtraValueHerbalField();
    }
    EXPECT_GE(cell(0, 0).ball()->extraValue(), 20);
    EXPECT_LE(cell(0, 0).ball()->extraValue(), 60);
    EXPECT_EQ(cell(2, 0).ball()->extraValue(), 0);
    services.goals = {};
    // Forgets the sounds of the twenty calls above, so that the list shows only what a call
    // without any goal piece plays.
    BoardSounds::clearPlayed();
    field->addExtraValueHerbalField();
    EXPECT_TRUE(BoardSounds::played().empty());
}

TEST_F(BoardMechanicsTest, AmuletsSuperVegetableSkipsFrozenCellsAndCherryBombs)
{
    Json level = openLevel();
    level["crysMap"] = piecesWith({{0, 0, 81}});
    build(level);
    field->upgradeRandomVegetableToSuper({3});
    int supers = 0;
    for (IBubbleCell* any : field->getFieldCells()) {
        if (any->ball()->getSubType() == BallModel::SUPERBOMB_PUMPKIN) {
            ++supers;
        }
    }
    EXPECT_EQ(supers, 1);
    // With every cell under snow the second call has no candidate, so the count of one must not
    // change.
    for (IBubbleCell* any : field->getFieldCells()) {
        static_cast<BubbleCell*>(any)->setSnow(1);
    }
    field->upgradeRandomVegetableToSuper();
    EXPECT_EQ(field->getCellsWithBallsOfType(-1, static_cast<int>(BallModel::SUPERBOMB_PUMPKIN)).size(), 1u);
    EXPECT_TRUE(BubbleAnimator::keysInProcess().empty()) << "a transform outside a pack registers nothing";
}

/// A booster chosen as the panel chooses it, on the GUI bus, with its id as text.
void choose(int id)
{
    Display::GLOBAL_DISPATCHER().dispatchEvent(
        *std::make_shared<GuiEvent>(std::string(GuiEvent::BOOSTER_CHOOSE), std::any(std::to_string(id))));
}

/// The board's own session with a lesson on screen that keeps the interface's other answers: it lights every piece
/// and has nothing to take down when a booster strikes.
class LessonSession : public SoloSession {
public:
    using SoloSession::SoloSession;
    // The one answer that differs from the ordinary session; the others are inherited, which is
    // what the test relies on.
    bool tutorialOnScreen() const override { return true; }
};

TEST_F(BoardMechanicsTest, UnderALessonThatLightsEveryPieceAPickStrikesWhereverItIsAimed)
{
    build(openLevel());
    auto lesson = std::make_shared<LessonSession>(*field);
    field->setSession(lesson);
    const BallRef aimed = cell(3, 3).ball();
    ASSERT_TRUE(aimed);
    choose(BubbleField::BOOST_PICK);
    std::string errors;
    // Collects error messages only while the booster is used. The sink refers to a local string,
    // so it is taken out again before that string goes away.
    pf::setLogSink([&errors](pf::LogLevel level, std::string_view text) {
        if (level == pf::LogLevel::Error) {
            errors += text;
        }
    });
    EXPECT_TRUE(field->tryUseBooster(cell(3, 3)));
    pf::setLogSink({});
    EXPECT_EQ(errors, "") << "a piece the lesson does not light is logged";
    EXPECT_GT(runToRest(), 0);
    EXPECT_NE(cell(3, 3).ball(), aimed) << "the aimed piece is picked";
    field->setSession(nullptr);
}

TEST_F(BoardMechanicsTest, PickActsOnBlockersSnowAndWorms)
{
    Json level = openLevel();
    level["tileMap"][1][1] = 51;
    level["tileMap"][2][2] = 32;
    level["crysMap"] = piecesWith({{5, 5, 601}, {6, 6, 602}, {2, 2, 0}});
    // With a period of 1, a single chain would already advance the snowball machine. That makes
    // the turn of 0 at the end a real proof that no pick opened one.
    level["throwSnowPeriod"] = 1;
    level["throwSnowBalls"] = 1;
    build(level);
    record(*field->dispatcher(), {BubbleEvent::DO_MOVE});
    // One complete use: chosen through the panel's event, spent on the cell, and played to rest,
    // so that the next pick finds an unlocked board.
    auto pick = [this](int x, int y) {
        choose(BubbleField::BOOST_PICK);
        EXPECT_EQ(field->currentBoosterId, BubbleField::BOOST_PICK);
        EXPECT_TRUE(field->tryUseBooster(cell(x, y)));
        EXPECT_FALSE(field->weCanMove());
        EXPECT_EQ(field->currentBoosterId, 0) << "the panel is told the booster is used";
        EXPECT_GT(runToRest(), 0);
    };
    const BallRef inLeaves = cell(1, 1).ball();
    // One use takes one obstacle. The first pick removes the leaves and keeps the piece, and only
    // the second pick on the same cell takes the piece itself.
    pick(1, 1);
    EXPECT_EQ(cell(1, 1).getType(), IBubbleCell::OPEN);
    EXPECT_EQ(cell(1, 1).ball(), inLeaves) << "the leaves go, the piece stays";
    pick(1, 1);
    EXPECT_NE(cell(1, 1).ball(), inLeaves);

    pick(2, 2);
    EXPECT_EQ(cell(2, 2).getType(), IBubbleCell::BLOCKED_FLOWER_3X) << "a flower one step on";

    // Snow is the exception: both layers and the piece below them go in one use.
    cell(3, 3).setSnow(2);
    const BallRef snowed = cell(3, 3).ball();
    pick(3, 3);
    EXPECT_EQ(cell(3, 3).snow(), 0);
    EXPECT_NE(cell(3, 3).ball(), snowed) << "snow and piece go in one use";

    const BallRef worm = cell(5, 5).ball();
    // The worm moves on one stage and stays the same piece. The other worm, created from 602, is
    // at the next stage already, so a pick on it yields the butterfly.
    pick(5, 5);
    EXPECT_EQ(cell(5, 5).ball(), worm);
    EXPECT_EQ(worm->getSubType(), BallModel::WORM_TRANFORM_2);
    pick(6, 6);
    EXPECT_EQ(field->soloSession().butterflies, 1);
    EXPECT_NE(cell(6, 6).ball()->getSubType(), BallModel::WORM_TRANFORM_2);

    EXPECT_TRUE(events.empty()) << "a booster is no move";
    EXPECT_EQ(static_cast<SnowballMachine&>(*game->getSnowballMachine()).turn(), 0) << "and opens no chain";
    EXPECT_TRUE(field->weCanMove());
}

TEST_F(BoardMechanicsTest, RefusedTargetsLeaveTheBoardAndTheBoosterAsTheyWere)
{
    Json level = openLevel();
    level["type"] = "ingrid";
    level["tileMap"][4][4] = 51;
    level["crysMap"] = piecesWith({{0, 0, 8}, {3, 3, 700}});
    build(level);
    // Leaves an open cell without a piece, a target on which the pick has nothing to take.
    cell(6, 6).clearFromBall();
    struct Case {
        int booster;
        int x;
        int y;
        const char* why;
    };
    for (const Case& c : {Case{BubbleField::BOOST_CAT, 4, 4, "cat on a frozen cell"},
                          Case{BubbleField::BOOST_CAT, 0, 0, "cat on an ingredient"},
                          Case{BubbleField::BOOST_PICK, 0, 0, "pick on an ingredient"},
                          Case{BubbleField::BOOST_PICK, 3, 3, "pick on a basket"},
                          Case{BubbleField::BOOST_PICK, 6, 6, "pick on an empty open cell"},
                          Case{7, 2, 2, "a booster the board does not know"}}) {
        SCOPED_TRACE(c.why);
        field->currentBoosterId = c.booster;
        EXPECT_FALSE(field->tryUseBooster(cell(c.x, c.y)));
        EXPECT_TRUE(field->weCanMove());
        // The booster stays chosen after a refusal, so the player can aim again without losing it.
        EXPECT_EQ(field->currentBoosterId, c.booster);
    }
    field->currentBoosterId = 0;
    EXPECT_FALSE(field->tryUseBooster(cell(2, 2))) << "none chosen";
    field->currentBoosterId = BubbleField::BOOST_PICK;
    field->lockField();
    EXPECT_FALSE(field->tryUseBooster(cell(2, 2))) << "not while the board is busy";
}

TEST_F(BoardMechanicsTest, LocustAndCatTakeTheirPieces)
{
    Json level = openLevel();
    level["tileMap"][2][1] = 61;
    level["tileMap"][2][5] = 71;
    build(level);
    // The locust: snow, mushrooms and a swamp's piece stay; the swamp loses its level.
    for (int x = 0; x < 8; ++x) {
        if (x != 1 && x != 5) {
            cell(x, 2).setSnow(1);
        }
    }
    const BallRef swamped = cell(5, 2).ball();
    field->currentBoosterId = BubbleField::BOOST_LOCUST;
    ASSERT_TRUE(field->tryUseBooster(cell(3, 2)));
    ASSERT_GT(runToRest(), 0);
    EXPECT_TRUE(cell(1, 2).isMushroom());
    EXPECT_FALSE(cell(5, 2).isSwamp());
    EXPECT_EQ(cell(5, 2).ball(), swamped);
    EXPECT_EQ(cell(0, 2).snow(), 1);

    // The cat: every red piece off frozen cells, special ones included.
    view(0, 0).doTransform(BallModel::L_BOMB, false);
    const int red = cell(0, 0).ball()->type();
    // The kind to be taken depends on the random start, so this piece is given the same type.
    // Without that it could survive simply for being another kind.
    cell(7, 7).setSnow(2);
    cell(7, 7).ball()->setType(red);
    const BallRef frozenRed = cell(7, 7).ball();
    const std::vector<BubbleCell*> before = field->getCellsWithBallsOfType(red);
    // The list is made before the booster is used and keeps the pieces alive. A refilled piece can
    // therefore never be mistaken for an old one when the pointers are compared.
    std::vector<BallRef> takenPieces;
    for (BubbleCell* any : before) {
        if (!any->isFrozen()) {
            takenPieces.push_back(any->ball());
        }
    }
    field->currentBoosterId = BubbleField::BOOST_CAT;
    ASSERT_TRUE(field->tryUseBooster(cell(0, 0)));
    ASSERT_GT(runToRest(), 0);
    for (const BallRef& piece : takenPieces) {
        EXPECT_NE(cell(piece->pos().x(), piece->pos().y()).ball(), piece);
    }
    EXPECT_EQ(cell(7, 7).ball(), frozenRed);
}

TEST_F(BoardMechanicsTest, LocustAimsAtTheFirstOpenCellOfTheRow)
{
    Json level = openLevel();
    for (int x = 0; x < 3; ++x) {
        level["tileMap"][3][x] = 0;
    }
    build(level);
    // The point is also an output: it moves to the cell that was found. Skipping the three closed
    // cells adds 35, 70 and 105, which takes x from 10 to 220, inside column 3 with its range of
    // 213 to 284.
    pf::Point point{10, 3 * 71 + 5};
    EXPECT_EQ(field->getCellByCoordsForLocust(point), &cell(3, 3));
    EXPECT_DOUBLE_EQ(point.x, 10 + 35 + 70 + 105);
    // The board ends at 8 * 71 = 568, so 600 lies to its right and there is no cell to aim at.
    pf::Point beyond{600, 10};
    EXPECT_EQ(field->getCellByCoordsForLocust(beyond), nullptr);
}

TEST_F(BoardMechanicsTest, BoardWithoutAMoveIsReshuffledThroughTheMiddle)
{
    Json level = openLevel();
    std::vector<std::string> rows;
    for (int r = 0; r < 8; ++r) {
        // Kinds alternate along rows and columns, and no swap of neighbours brings three of a kind
        // together, so the board starts without a move.
        rows.push_back(r % 2 ? "3 4 3 4 3 4 3 4" : "1 2 1 2 1 2 1 2");
    }
    level["crysMap"] = mapOf(rows);
    level["tileMap"][0][0] = 51;
    build(level);
    ASSERT_TRUE(field->startFailed());
    const BallRef fixed = cell(0, 0).ball();
    field->checkForPossibleMoves();
    EXPECT_TRUE(field->isRemixing());
    EXPECT_FALSE(field->weCanMove());
    // After 23 frames, about 767 ms, the pieces are gathered at 4 * 71 = 284 in both directions,
    // before they fly out to their new cells.
    frames(23);
    EXPECT_DOUBLE_EQ(view(3, 6).x(), 284);
    EXPECT_DOUBLE_EQ(view(3, 6).y(), 284);
    ASSERT_GT(runToRest(), 0);
    EXPECT_TRUE(field->weCanMove());
    EXPECT_EQ(cell(0, 0).ball(), fixed) << "a piece in leaves keeps its cell";
    // The new arrangement must hold no finished line, which would clear by itself, but must offer
    // at least one move.
    EXPECT_FALSE(field->suggest().hasCombinations());
    EXPECT_TRUE(field->suggest().getSuggestedComboCells());
    for (IBubbleCell* any : field->getFieldCells()) {
        EXPECT_DOUBLE_EQ(BaseBall::of(any->ball())->x(), any->x() * 71.0);
    }
}

TEST_F(BoardMechanicsTest, FailedReshuffleKeepsTheOldArrangementAndEndsTheLevel)
{
    Json level = openLevel();
    std::vector<std::string> tiles(8, "0 0 0 0 0 0 0 0");
    tiles[4] = "1 1 1 0 0 0 0 0";
    level["tileMap"] = mapOf(tiles);
    std::vector<std::string> pieces(8, "0 0 0 0 0 0 0 0");
    // Two peppers and one other piece can never form a line of three, so every arrangement fails.
    pieces[4] = "1 2 1 0 0 0 0 0";
    level["crysMap"] = mapOf(pieces);
    build(level);
    // Kept to compare afterwards: cells, the pieces' own positions and their places on screen must
    // all agree again. No frame is run, so the failure is settled within the call.
    const std::vector<BallRef> before = {cell(0, 4).ball(), cell(1, 4).ball(), cell(2, 4).ball()};
    field->checkForPossibleMoves();
    EXPECT_EQ(field->soloSession().endCodes, std::vector<int>{BubbleMain::END_GAME_NO_POSSIBLES});
    for (int x = 0; x < 3; ++x) {
        EXPECT_EQ(cell(x, 4).ball(), before[static_cast<std::size_t>(x)]);
        EXPECT_EQ(before[static_cast<std::size_t>(x)]->pos(), BubblePosition(x, 4));
        EXPECT_DOUBLE_EQ(view(x, 4).x(), x * 71.0);
    }
    EXPECT_FALSE(field->isRemixing());
}

TEST_F(BoardMechanicsTest, SporesThatTakeTheLastMoveEndTheLevel)
{
    // One row: the swap of the last two pieces is the only move, and the spores land on the last piece.
    Json level = openLevel();
    std::vector<std::string> tiles(8, "0 0 0 0 0 0 0 0");
    tiles[0] = "65 0 0 0 0 0 0 0";
    tiles[4] = "1 1 1 1 0 0 0 0";
    level["tileMap"] = mapOf(tiles);
    std::vector<std::string> pieces(8, "0 0 0 0 0 0 0 0");
    // Swapping the last two pieces gives 1 1 1 2. Once the spores take the last cell, 1 1 2 is
    // left, which no reshuffle can turn into a move either.
    pieces[4] = "1 1 2 1 0 0 0 0";
    level["crysMap"] = mapOf(pieces);
    build(level);
    ASSERT_FALSE(field->startFailed());
    ASSERT_TRUE(field->weCanMove());
    MushroomInfectionAnimation::play(cell(0, 0), {BubblePosition(3, 4)});
    frames(60);
    EXPECT_EQ(cell(3, 4).getType(), IBubbleCell::BLOCKED_MUSHROOM_1X);
    EXPECT_EQ(field->soloSession().endCodes, std::vector<int>{BubbleMain::END_GAME_NO_POSSIBLES});
}

TEST_F(BoardMechanicsTest, ReshuffleWaitsForSporesInFlight)
{
    // A board without a move; the spores fly to a cell that was empty at their start and has a piece since.
    Json level = openLevel();
    std::vector<std::string> rows;
    for (int r = 0; r < 8; ++r) {
        rows.push_back(r % 2 ? "3 4 3 4 3 4 3 4" : "1 2 1 2 1 2 1 2");
    }
    level["crysMap"] = mapOf(rows);
    build(level);
    ASSERT_TRUE(field->startFailed());
    cell(7, 7).clearFromBall();
    MushroomInfectionAnimation::play(cell(0, 0), {BubblePosition(7, 7)});
    // Row 7 had a 4 in this column before it was emptied, so the same kind returns and the board
    // is still without a move. The piece arrives after the spores have started, which is why they
    // land on an occupied cell.
    MechanicsBoard::current()->addBall(7, 7, 4);
    field->checkForPossibleMoves();
    EXPECT_FALSE(field->isRemixing()) << "the reshuffle waits until the spores have landed";
    frames(20);
    EXPECT_TRUE(field->isRemixing()) << "and starts when they have";
    ASSERT_GT(runToRest(), 0);
    EXPECT_FALSE(field->isRemixing());
    EXPECT_EQ(cell(7, 7).getType(), IBubbleCell::BLOCKED_MUSHROOM_1X);
    EXPECT_TRUE(field->weCanMove());
    EXPECT_TRUE(field->suggest().getSuggestedComboCells());
    for (IBubbleCell* any : field->getFieldCells()) {
        // The cell the spores took may hold no piece any more, so empty cells are passed over.
        if (any->ball()) {
            EXPECT_DOUBLE_EQ(BaseBall::of(any->ball())->x(), any->x() * 71.0);
        }
    }
}

TEST_F(BoardMechanicsTest, HintShowsAfterFiveSecondsOrAtOnceWhenForced)
{
    build(openLevel());
    ASSERT_TRUE(playAMove());
    auto hinted = [this] {
        int count = 0;
        for (IBubbleCell* any : field->getFieldCells()) {
            count += BaseBall::of(any->ball())->isHintActive() ? 1 : 0;
        }
        return count;
    };
    // 148 frames are about 4933 ms and four more bring it to about 5067 ms, so the two checks lie
    // on either side of the five seconds.
    frames(148);
    EXPECT_EQ(hinted(), 0);
    frames(4);
    EXPECT_GE(hinted(), 3) << "5000 ms after the board came to rest";
    // Locking takes the hint down at once. The forced one below must show all the same, although
    // the board is still locked.
    field->lockField();
    EXPECT_EQ(hinted(), 0);
    // An index is column * 8 + row, so 0, 8 and 16 are the first three cells of the top row.
    field->forceSuggest({0, 8, 16});
    frames(1);
    EXPECT_TRUE(view(0, 0).isHintActive() && view(1, 0).isHintActive() && view(2, 0).isHintActive());
}

TEST_F(BoardMechanicsTest, TheHintTheCheckAndTheTapsShareOneMoveAndPlayingItIsATapsSwap)
{
    Json level = openLevel();
    level["crysMap"] = piecesWith({});
    const BoardMove only(BubblePosition(2, 0), BubblePosition(2, 1));
    auto playOnce = [&](bool byTaps) {
        // Both runs start from the same seed and so draw the same refill; otherwise the final
        // boards could not be compared.
        pf::Random::rules().setSeed(5);
        build(level);
        field->checkForPossibleMoves();
        EXPECT_GT(runToRest(), 0);
        EXPECT_EQ(BoardMove::allTaken(*field, field->getFieldCells()), std::vector<BoardMove>{only});
        EXPECT_TRUE(field->suggest().getSuggestedComboCells());
        EXPECT_EQ(field->suggest().suggestedMove(), only);

        // A refused move swaps and swings back: nothing counts and the board is as it was.
        events.clear();
        // Registered in every run, because build has made a new field.
        record(*field->dispatcher(), {BubbleEvent::DO_MOVE});
        const std::string before = BubbleSuggest::boardHash(field->getFieldCells());
        // Both cells hold a pepper, so the swap makes no line and must be refused. Had it counted
        // as a move, the list of events would no longer be empty.
        field->play(BoardMove(BubblePosition(0, 0), BubblePosition(1, 0)));
        EXPECT_GT(runToRest(), 0);
        EXPECT_TRUE(events.empty());
        EXPECT_EQ(BubbleSuggest::boardHash(field->getFieldCells()), before);

        if (byTaps) {
            swap(only.from(), only.to());
        } else {
            field->play(only);
        }
        EXPECT_GT(runToRest(), 0);
        EXPECT_EQ(events, std::vector<std::string>{std::string(BubbleEvent::DO_MOVE)});
        return BubbleSuggest::boardHash(field->getFieldCells());
    };
    const std::string tapped = playOnce(true);
    EXPECT_EQ(playOnce(false), tapped);
}

TEST_F(BoardMechanicsTest, BossCounterMovesKeepTheBoardLockedUntilTheirRefillRests)
{
    build(openLevel());
    int bossTurns = 0;
    bool shots = false;
    BoardMechanics::isBossMode = [] { return true; };
    // The result tells the chain whether shots are still on their way. On false the check for a
    // move follows at once; on true the board stays locked until the refill started by the timeout
    // has come to rest.
    BoardMechanics::doBossActions = [&] {
        ++bossTurns;
        if (shots) {
            TimeoutUtil::timeout(20, pf::weak(field, [](BubbleField& board) { board.fullDown(); }));
        }
        return shots;
    };
    ASSERT_TRUE(playAMove());
    EXPECT_EQ(bossTurns, 1);
    EXPECT_TRUE(field->weCanMove()) << "a boss that stopped at once: the check follows at once";

    shots = true;
    auto valid = swaps(true);
    swap(valid.front().first, valid.front().second);
    int lockedFrames = 0;
    // Waits for the boss's second turn, at most 300 frames or 10 seconds, so that a chain that
    // never gets there fails the test and does not hang it.
    while (bossTurns < 2 && lockedFrames < 300) {
        frames(1);
        ++lockedFrames;
    }
    frames(10);
    EXPECT_FALSE(field->weCanMove()) << "locked while the shots fly";
    ASSERT_GT(runToRest(), 0);
    EXPECT_TRUE(field->weCanMove());
    EXPECT_EQ(bossTurns, 2) << "the refill's rest checks for a move without a second boss turn";
    // Both hooks are static and refer to locals of this test, so they are emptied before it ends.
    BoardMechanics::isBossMode = nullptr;
    BoardMechanics::doBossActions = nullptr;
}

TEST_F(BoardMechanicsTest, QueriesFindCellsByPointAndByKind)
{
    Json level = openLevel();
    level["crysMap"] = piecesWith({{1, 1, 81}, {5, 5, 83}, {4, 0, 700}, {6, 2, 5}, {2, 6, 5}});
    level["ingredientsForCompleteQuest"] = {{"5", 3}};
    build(level);
    // Whole-number division would turn -1 / 71 into 0 and give the first column, so points left of
    // or above the board need an answer of their own.
    EXPECT_EQ(field->getCellByCoords({-1, 10}), nullptr);
    EXPECT_EQ(field->getCellByCoords({10, -1}), nullptr);
    // The last row reaches up to y = 567, while x = 568 is already past the last column.
    EXPECT_EQ(field->getCellByCoords({10, 8 * 71 - 1}), &cell(0, 7));
    EXPECT_EQ(field->getCellByCoords({8 * 71, 10}), nullptr);

    cell(3, 3).clearFromBall();
    // The point lies in the emptied cell, and the piece below it is given in its place. The next
    // point lies in a filled cell, which is returned itself.
    EXPECT_EQ(field->getNeihgborCellNotEmptyByCoors({3 * 71 + 5, 3 * 71 + 5}), &cell(3, 4));
    EXPECT_EQ(field->getNeihgborCellNotEmptyByCoors({2 * 71 + 5, 3 * 71 + 5}), &cell(2, 3));

    EXPECT_EQ(field->getCellsWithBallsOfType(-1, 27), (std::vector<BubbleCell*>{&cell(1, 1), &cell(5, 5)}));
    EXPECT_EQ(field->getCellsWithBallsOfType(700), std::vector<BubbleCell*>{&cell(4, 0)});
    EXPECT_TRUE(field->hasAnyBallOfType(701));
    EXPECT_FALSE(field->hasAnyBallOfType(6));
    // Cells come column by column: (2, 6) stands before (6, 2), which a search by rows would turn
    // round.
    EXPECT_EQ(field->getQuestAvailableCells(), (std::vector<BubbleCell*>{&cell(2, 6), &cell(6, 2)}));
    // Three are asked for, but only two cells qualify, so the draw must return both without
    // repeating one. The order is random, hence the sorting on both sides.
    std::vector<BubbleCell*> drawn = field->getQuestAvailableRandomCells(3);
    std::sort(drawn.begin(), drawn.end());
    std::vector<BubbleCell*> pool = field->getQuestAvailableCells();
    std::sort(pool.begin(), pool.end());
    EXPECT_EQ(drawn, pool);

    // The addresses are compared: both calls must return the one stored position. Its index is 2 *
    // 8 + 5 = 21.
    EXPECT_EQ(&field->getBubblePositionByCellCoord(2, 5), &field->getBubblePositionByGridIdx(21));
    EXPECT_EQ(field->getBubblePositionByGridIdx(21), BubblePosition(2, 5));
    EXPECT_EQ(field->getBallByPosition(9), cell(1, 1).ball());
    EXPECT_EQ(field->cloneFieldCells(), field->getFieldCells());

    const int all = field->countBubbles();
    view(0, 7).doTransform(BallModel::TIMER_BOMB, false);
    EXPECT_EQ(field->countBubbles(), all - 1) << "a piece playing its destruction is not counted";

    const std::string dump = field->getDump();
    EXPECT_EQ(dump.rfind("* BubbleField : \n\n- somethingGoingOn : ", 0), 0u);
    EXPECT_EQ(std::count(dump.begin(), dump.end(), '\n'), 16);
    EXPECT_NE(dump.find("\n- suggest : "), std::string::npos);

    // The effects' candidates: a mushroom takes open cells with a plain vegetable, frozen or not; a super pepper
    // takes plain vegetables that are not frozen.
    cell(6, 6).changeType(IBubbleCell::BLOCKED_LEAVES_1X);
    cell(7, 7).setSnow(1);
    const auto has = [](const std::vector<BubbleCell*>& cells, const BubbleCell& wanted) {
        return std::find(cells.begin(), cells.end(), &wanted) != cells.end();
    };
    const std::vector<BubbleCell*> mushroom = field->getMushroomCandidates();
    EXPECT_TRUE(has(mushroom, cell(0, 0)));
    EXPECT_TRUE(has(mushroom, cell(7, 7))) << "snow does not shield from spores";
    // Spared in turn are the cell with leaves, a cherry bomb, a basket and an empty cell. The list
    // for the pepper below adds the cell under snow, the one point where the two searches differ.
    for (const BubbleCell* spared : {&cell(6, 6), &cell(1, 1), &cell(4, 0), &cell(3, 3)}) {
        EXPECT_FALSE(has(mushroom, *spared)) << spared->x() << "," << spared->y();
    }
    const std::vector<BubbleCell*> pepper = field->getSuperPepperTargetCandidates();
    EXPECT_TRUE(has(pepper, cell(0, 0)));
    for (const BubbleCell* spared : {&cell(6, 6), &cell(7, 7), &cell(1, 1), &cell(4, 0), &cell(3, 3)}) {
        EXPECT_FALSE(has(pepper, *spared)) << spared->x() << "," << spared->y();
    }

    // The reshuffle's order: -1, 0 or +1 at random.
    std::set<int> answers;
    // The same two pieces are passed each time, so different answers can only come from the random
    // draw, and 200 calls are enough to see all three.
    for (int i = 0; i < 200; ++i) {
        answers.insert(BoardReshuffle::sortShuffle(cell(0, 0).ball(), cell(0, 1).ball()));
    }
    EXPECT_EQ(answers, (std::set<int>{-1, 0, 1}));
}

} // namespace
} // namespace hd::test
