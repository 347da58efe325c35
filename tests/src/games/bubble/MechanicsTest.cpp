/*
 * Runs the sand worm, the mushroom spores, the boss and the swamp bushes on a real board, turn by
 * turn, with the frames advanced by hand. A fixture builds a level and fills it with a known
 * pattern, the test triggers a mechanic, lets frames pass and then reads cells, events and
 * counters. The boss's state, the installed board and the links are static, so they carry over
 * unless reset. A CountingBoard must therefore be uninstalled before it or its field goes away.
 */
#include "MechanicsFixture.h"

#include "games/bubble/BubbleSuggest.h"
#include "games/bubble/animations/mushroom/MushroomInfectionAnimation.h"
#include "games/bubble/balls/BallImage.h"
#include "games/bubble/balls/BallType.h"
#include "games/bubble/balls/BaseBall.h"
#include "games/bubble/balls/SandWormHoleBall.h"
#include "games/bubble/balls/cherryBomb/CherryBombBall.h"
#include "games/bubble/cells/SwampCell.h"
#include "games/bubble/mechanics/AfterMoveMechanicEvent.h"
#include "games/bubble/mechanics/BossHitManager.h"
#include "games/bubble/mechanics/MechanicsBoard.h"
#include "games/bubble/mechanics/MechanicsLinks.h"
#include "games/bubble/mechanics/SandWorm.h"
#include "modules/Root3dAsset.h"
#include "platform/core/EventDispatcher.h"
#include "platform/core/Random.h"
#include "platform/display/Juggler.h"
#include "platform/display/Sprite.h"

namespace hd {
namespace {

/// The running board, except that its closing fall is only counted: the boss's work can be seen before a refill.
class CountingBoard : public MechanicsBoard {
public:
    explicit CountingBoard(BubbleField& field) : _field(field) {}
    const CellList& cells() const override { return _field.getFieldCells(); }
    pf::Sprite& pieceLayer() override { return _field.layerMain(); }
    // The field itself serves as the top layer.
    pf::Sprite& topLayer() override { return _field; }
    BallRef addBall(std::uint32_t column, std::uint32_t row, int code) override
    {
        return _field.addBall(column, row, code);
    }
    // With no fall, a cell emptied by a shot stays empty and can be counted afterwards.
    void fullDown() override { ++falls; }
    void setWeCanMove(bool value) override { _field.setWeCanMove(value); }
    void lockField() override { _field.lockField(); }
    bool isFinished() const override { return _field.isGameFinished(); }
    Game* game() override { return &_field.getGameData(); }
    pf::EventDispatcher* levelDispatcher() override { return _field.dispatcher().get(); }

    int falls = 0;

private:
    // Not owned: the field has to outlive this board.
    BubbleField& _field;
};

// Each test makes its own worm, because init looks for a victim among the pieces on the board at
// that moment.
class WormTest : public test::MechanicsFixture {
protected:
    void SetUp() override
    {
        MechanicsFixture::SetUp();
        // The goal is piece 4 and the fill uses 1 to 3, so the prey is whatever a test puts down
        // itself.
        build(level("move", 20, {{4, 10}}));
        fillWithout({1, 2, 3});
        listener = pf::make<pf::Object>();
        field->dispatcher()->addEventListener(AfterMoveMechanicEvent::SAND_WORM_COMPLETE, listener.get(),
                                              [this](pf::Object&) { ++completes; });
    }

    void TearDown() override
    {
        // Some tests never make a worm. One that exists is destroyed while its board is still
        // there.
        if (worm) {
            worm->destroy();
        }
        MechanicsFixture::TearDown();
    }

    /// One turn of the worm and the frames after it; answers the completions it sent.
    int turn(int framesAfter = 45)
    {
        // The difference is returned, not the total, so a turn that ends twice shows as 2 and one
        // that never ends as 0. The default 45 frames are 1.5 seconds, enough for the attack clip
        // to finish.
        const int before = completes;
        worm->act();
        frames(framesAfter);
        return completes - before;
    }

    pf::Ref<SandWorm> worm;
    pf::Ref<pf::Object> listener;
    int completes = 0;
};

TEST_F(WormTest, EatsOnTheThirdMoveDigsOnTheFourthAndTheHoleClosesOnTheEighth)
{
    put(5, 5, 4);
    worm = pf::make<SandWorm>();
    worm->init();
    ASSERT_EQ(worm->victimCell(), &cell(5, 5));
    ASSERT_EQ(worm->creepAreas().size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(worm->creepAreas()[i].side, SandWorm::CREEP_AREA_SIZES[i]);
        EXPECT_TRUE(worm->creepAreas()[i].contains(5, 5));
        if (i > 0) {
            const SandWorm::Area& outer = worm->creepAreas()[i - 1];
            const SandWorm::Area& inner = worm->creepAreas()[i];
            // Two opposite corners are enough to show that one upright square lies within another;
            // left + side - 1 is the last column inside.
            EXPECT_TRUE(outer.contains(inner.left, inner.top) &&
                        outer.contains(inner.left + inner.side - 1, inner.top + inner.side - 1));
        }
    }
    EXPECT_EQ(turn(), 1);
    EXPECT_EQ(turn(), 1);
    EXPECT_EQ(cell(5, 5).ball()->type(), 4);
    EXPECT_TRUE(worm->creeping());
    // Swapped after the worm has chosen its cell and before it strikes, to tell a hunted cell from
    // a hunted piece.
    BallRef replaced = put(5, 5, 4);
    replaced->setSubType(BallModel::SUPERBOMB_TOMATO);

    const int before = completes;
    // Called without turn, so the state between the bite and the end of its clip can be seen
    // before any frame passes.
    worm->act();
    EXPECT_EQ(cell(5, 5).ball()->type(), static_cast<int>(BallType::SAND_WORM_ATTACK))
        << "the cell is hunted, not the piece: the special tomato that took its place is eaten";
    EXPECT_FALSE(worm->creeping());
    EXPECT_EQ(completes, before) << "the turn ends with the attack clip";
    frames(45);
    EXPECT_EQ(completes, before + 1);

    // The fourth move turns the attacking head into a hole and puts the phase back to 0.
    EXPECT_EQ(turn(), 1);
    auto hole = std::dynamic_pointer_cast<SandWormHoleBall>(cell(5, 5).ball());
    ASSERT_TRUE(hole);
    EXPECT_EQ(worm->wormPhase(), 0);
    EXPECT_EQ(worm->victimCell(), nullptr) << "no tomato is left to hunt";

    // This reference keeps the picture alive after the cell has let go of its piece, so its parent
    // can still be asked for at the end.
    const pf::Ref<BaseBall> picture = BaseBall::existing(*hole);
    ASSERT_TRUE(picture && picture->parent());
    // The hole dug on move 4 ages by a step a move and stays through 5, 6 and 7. Move 8 takes it
    // past its lifetime and empties the cell.
    for (int move = 5; move <= 7; ++move) {
        EXPECT_EQ(turn(), 1) << "move " << move;
        EXPECT_FALSE(worm->anyHoleClosed());
        EXPECT_EQ(cell(5, 5).ball(), hole);
        EXPECT_TRUE(picture->parent()) << "move " << move;
    }
    EXPECT_EQ(turn(), 1);
    EXPECT_TRUE(worm->anyHoleClosed()) << "the chain's end refills";
    EXPECT_FALSE(cell(5, 5).ball());
    EXPECT_GT(hole->lifeStep(), SandWormHoleBall::LIFE_TIME);
    // The cell is empty at once, but the picture needs these frames, half a second, to fade.
    frames(15);
    EXPECT_FALSE(picture->parent()) << "the closed hole's picture fades out and leaves the board";
}

TEST_F(WormTest, AnAttackWhoseClipIsMissingEndsItsTurnOnTheNextFrame)
{
    put(5, 5, 4);
    worm = pf::make<SandWorm>();
    worm->init();
    EXPECT_EQ(turn(), 1);
    EXPECT_EQ(turn(), 1);
    // The pieces' atlas has no picture of the attacking head.
    const std::string atlas(Root3dAsset::ATLAS_CRYSTALS_MAIN);
    // Swapped after the two creeping turns, so it is the attack that meets the emptied atlas.
    Root3dAsset::unloadAsset(atlas);
    Root3dAsset::XMLArray()[atlas] = "<TextureAtlas/>";
    BallImage::destructor();
    const int before = completes;
    worm->act();
    EXPECT_EQ(cell(5, 5).ball()->type(), static_cast<int>(BallType::SAND_WORM_ATTACK));
    // Even with no clip to wait for, the completion is put off by a frame, so a caller of act
    // never receives it before act returns.
    EXPECT_EQ(completes, before) << "not inside the move";
    frames(1);
    EXPECT_EQ(completes, before + 1);
    frames(45);
    EXPECT_EQ(completes, before + 1) << "once";
    // The atlas is shared by the whole program: left empty, it would take the pictures away from
    // the tests that follow.
    Root3dAsset::XMLArray().erase(atlas);
    Root3dAsset::unloadAsset(atlas);
    BallImage::destructor();
}

TEST_F(WormTest, ADeadWormOnlyAgesItsHolesAndIsLateWhenOneCloses)
{
    put(2, 6, 4);
    worm = pf::make<SandWorm>();
    worm->init();
    // Two moves of creeping, the bite and the dig, which leave a hole at (2, 6) for the dead worm
    // to age.
    for (int move = 1; move <= 4; ++move) {
        EXPECT_EQ(turn(), 1);
    }
    ASSERT_TRUE(std::dynamic_pointer_cast<SandWormHoleBall>(cell(2, 6).ball()));
    // Fresh prey is laid before the kill, so the last check has something that a living worm could
    // hunt.
    put(4, 4, 4);
    worm->kill();
    EXPECT_FALSE(worm->isAlive());
    for (int move = 5; move <= 7; ++move) {
        const int before = completes;
        // No frame is advanced here: while the hole stays open, a dead worm reports inside act
        // itself.
        worm->act();
        EXPECT_EQ(completes, before + 1) << "at once";
    }
    const int before = completes;
    // The eighth move closes the hole, and this completion is held back by DEAD_HOLE_DELAY. The 40
    // ms added below are a little more than one frame of 33.3 ms.
    worm->act();
    EXPECT_EQ(completes, before);
    advanceMs(SandWorm::DEAD_HOLE_DELAY + 40);
    EXPECT_EQ(completes, before + 1);
    EXPECT_EQ(cell(4, 4).ball()->type(), 4) << "a dead worm eats nothing";
}

TEST_F(WormTest, AFirstVictimFoundOnAnAttackTurnThatGoesAwaySendsOneCompletion)
{
    worm = pf::make<SandWorm>();
    worm->init();
    EXPECT_EQ(worm->victimCell(), nullptr);
    EXPECT_EQ(turn(), 1);
    EXPECT_EQ(turn(), 1);
    // Put down after two empty turns, so the worm meets its first prey on an attack turn, with no
    // squares built around it yet.
    put(3, 1, 4);
    EXPECT_EQ(turn(), 1) << "the attack finds none and looks over the board";
    ASSERT_EQ(worm->victimCell(), &cell(3, 1));
    ASSERT_EQ(worm->creepAreas().size(), 1u) << "only the smallest square was built";
    // The hunted cell now holds a piece that is no goal, and there is no smaller square left to
    // fall back on.
    put(3, 1, 1);
    EXPECT_EQ(turn(), 1) << "the victim went: the whole board is searched, not a square past the list";
    EXPECT_EQ(cell(3, 1).ball()->type(), 1);
    put(6, 6, 4);
    for (int move = 0; move < 4; ++move) {
        EXPECT_EQ(turn(), 1);
    }
    // Two turns without prey, one that finds it, one that loses it and four after the new tomato:
    // eight turns, eight completions.
    EXPECT_EQ(completes, 8);
}

TEST_F(WormTest, EatsOnlyNeededVegetablesSpecialsIncluded)
{
    bool tomatoDone = false;
    bool anyOpen = true;
    // Piece 4 alone can be reported as finished; tomatoDone and anyOpen are changed for each case
    // below.
    MechanicsLinks::isQuestElementComplete = [&tomatoDone](int type) { return type == 4 && tomatoDone; };
    MechanicsLinks::hasAnyQuestVegetableIncomplete = [&anyOpen] { return anyOpen; };
    struct Case {
        int type;
        std::uint32_t subtype;
        bool done;
        bool open;
        bool eats;
    };
    // A goal piece is eaten whatever its subtype. Once its own goal is done it is spared while
    // another vegetable is still open, and eaten again when none is: compare {4, 0, true, true}
    // with {4, 0, true, false}. Types 1, 31 and 8 are not goals of this level and are refused.
    const Case cases[] = {
        {4, 0, false, true, true}, {4, 18, false, true, true}, {4, 27, false, true, true},  {1, 0, false, true, false},
        {4, 0, true, true, false}, {4, 0, true, false, true},  {31, 0, false, true, false}, {8, 0, false, true, false},
    };
    for (const Case& c : cases) {
        tomatoDone = c.done;
        anyOpen = c.open;
        EXPECT_EQ(SandWorm::canEat(c.type, c.subtype), c.eats) << c.type << "_" << c.subtype;
    }
}

TEST_F(WormTest, AnEatenCherryBombLeavesTheBoardsCount)
{
    put(1, 1, 84);
    // Read after the bomb is put down, so the bomb is included and eating it must take off exactly
    // one. The count is static, so the check compares a difference instead of a fixed number.
    const int count = CherryBombBall::createdCount;
    worm = pf::make<SandWorm>();
    worm->init();
    ASSERT_EQ(worm->victimCell(), &cell(1, 1));
    for (int move = 1; move <= 3; ++move) {
        turn();
    }
    EXPECT_EQ(cell(1, 1).ball()->type(), static_cast<int>(BallType::SAND_WORM_ATTACK));
    EXPECT_EQ(CherryBombBall::createdCount, count - 1);
}

class SpreadTest : public test::MechanicsFixture {};

TEST_F(SpreadTest, SporesTurnTheTargetsIntoMushroomsWithoutCountingTheirPieces)
{
    build(level("move", 30, {{1, 10}}));
    fillWithout({1, 2, 3});
    cell(0, 0).changeType(IBubbleCell::BLOCKED_MUSHROOM_5X);
    // Both targets hold the goal piece 1: (7 + 14) % 3 and (6 + 0) % 3 are 0, the first code. Had
    // the spores counted what they destroy, the collected list would not be empty.
    const std::vector<BubblePosition> targets = {BubblePosition(7, 7), BubblePosition(6, 0)};
    const BallRef far = cell(7, 7).ball();
    auto spread = MushroomInfectionAnimation::create(cell(0, 0), targets);
    ASSERT_TRUE(spread);
    auto listener = pf::make<pf::Object>();
    int completions = 0;
    spread->addEventListener(pf::Event::COMPLETE, listener.get(), [&completions](pf::Object&) { ++completions; });
    // The claim comes in two steps: the piece is marked when the animation is created and reserved
    // when it starts, so other effects can see it is taken before any spore flies.
    EXPECT_TRUE(far->affectedBySuperPower()) << "claimed as it is made";
    spread->start();
    EXPECT_TRUE(far->isReserved());
    EXPECT_EQ(completions, 0);
    frames(16);
    EXPECT_EQ(completions, 1);
    frames(2);
    for (const BubblePosition& at : targets) {
        EXPECT_EQ(cell(at.x(), at.y()).getType(), IBubbleCell::BLOCKED_MUSHROOM_1X);
        EXPECT_FALSE(cell(at.x(), at.y()).ball());
    }
    EXPECT_TRUE(services->collected.empty());
    EXPECT_EQ(cell(3, 3).getType(), IBubbleCell::OPEN);
    // Two more seconds, to show that the completion is not sent again.
    frames(60);
    EXPECT_EQ(completions, 1);
}

TEST_F(SpreadTest, SporesThatTakeTheLastMoveLeaveNoBoardWithoutOne)
{
    build(level("move", 30, {{1, 10}}));
    // Diagonal stripes of three kinds hold no move; a third kind in the corner makes the only ones, by (1, 1).
    for (int x = 0; x < 8; ++x) {
        for (int y = 0; y < 8; ++y) {
            put(x, y, (x + y) % 3 + 1);
        }
    }
    // The corner was 1. Now (0, 0), (2, 0) and (1, 1) are all 3, so swapping (1, 1) with (1, 0)
    // makes a row of three, and swapping it with (0, 1) makes a column.
    put(0, 0, 3);
    // The pieces were put down directly, so the board is asked to look for its moves again.
    field->checkForPossibleMoves();
    frames(2);
    ASSERT_TRUE(field->weCanMove());
    ASSERT_TRUE(field->suggest().getSuggestedComboCells());
    // The spores take the corner's piece after the board has unlocked: a board without a move must not stay open.
    cell(7, 7).changeType(IBubbleCell::BLOCKED_MUSHROOM_5X);
    MushroomInfectionAnimation::play(cell(7, 7), {BubblePosition(0, 0)});
    frames(30);
    ASSERT_EQ(cell(0, 0).getType(), IBubbleCell::BLOCKED_MUSHROOM_1X);
    // Right after the landing any of three answers will do: the board is being remixed, the game
    // is over, or a move exists.
    EXPECT_TRUE(field->isRemixing() || field->isGameFinished() || field->suggest().getSuggestedComboCells())
        << "the board is open to moves with none left";
    // Four seconds on, a remix must have ended, either in a board with a move or in a finished
    // game.
    frames(120);
    EXPECT_FALSE(field->isRemixing());
    EXPECT_TRUE(field->isGameFinished() || (field->weCanMove() && field->suggest().getSuggestedComboCells()));
}

TEST_F(SpreadTest, OnABoardWithoutAWatchOnItsMovesTheSporesStillGrowTheirMushrooms)
{
    build(level("move", 30, {{1, 10}}));
    fillWithout({1, 2, 3});
    // The counting board keeps the mechanics' defaults: it is told of the spores and of their landing, and does
    // nothing with either.
    CountingBoard board(*field);
    // From here the mechanics talk to this board and not to the field's own.
    MechanicsBoard::install(&board);
    cell(0, 0).changeType(IBubbleCell::BLOCKED_MUSHROOM_5X);
    MushroomInfectionAnimation::play(cell(0, 0), {BubblePosition(7, 7), BubblePosition(6, 0)});
    frames(30);
    EXPECT_EQ(cell(7, 7).getType(), IBubbleCell::BLOCKED_MUSHROOM_1X);
    EXPECT_EQ(cell(6, 0).getType(), IBubbleCell::BLOCKED_MUSHROOM_1X);
    EXPECT_FALSE(field->isRemixing());
    EXPECT_EQ(board.falls, 0);
    // The board is a local, so the static pointer to it is dropped before it goes out of scope.
    MechanicsBoard::install(nullptr);
}

class BossTest : public test::MechanicsFixture {
protected:
    void start(int number)
    {
        build(level("boss", number, {{1, 40}, {2, 40}}));
        // Four codes over 64 cells give 16 of each, so 32 pieces belong to the goals 1 and 2.
        fillWithout({1, 2, 3, 4});
        board = std::make_unique<CountingBoard>(*field);
        MechanicsBoard::install(board.get());
        // The shot and miss counts are static and would otherwise carry over from the test before.
        BossHitManager::reset();
    }

    void TearDown() override
    {
        // Uninstalled first, because the base class destroys the field that this board refers to.
        MechanicsBoard::install(nullptr);
        MechanicsFixture::TearDown();
    }

    /// A counted move, hit or missed, and its shots to the end.
    void move(bool hit)
    {
        // Set before the actions start, since they choose their shots by it.
        BossHitManager::setHitOnBoss(hit);
        const int falls = board->falls;
        ASSERT_TRUE(BossHitManager::doBossActions());
        EXPECT_FALSE(field->weCanMove()) << "locked while the shots fly";
        // 2.5 seconds, long enough for the shots of a move to land.
        frames(75);
        ASSERT_FALSE(BossHitManager::isAnimated());
        EXPECT_EQ(board->falls, falls + 1) << "the refill comes once, after the last shot";
    }

    int cellsOfType(std::uint32_t type) const
    {
        int count = 0;
        for (IBubbleCell* each : field->getFieldCells()) {
            count += each->getType() == type ? 1 : 0;
        }
        return count;
    }

    int emptyCells() const
    {
        int count = 0;
        for (IBubbleCell* each : field->getFieldCells()) {
            count += each->ball() ? 0 : 1;
        }
        return count;
    }

    std::unique_ptr<CountingBoard> board;
};

TEST_F(BossTest, AtLevelTenEveryMoveTakesAGoalVegetableAway)
{
    start(10);
    const int goals = countType(1) + countType(2);
    for (int n = 1; n <= 3; ++n) {
        // Only the second move is a hit, to show that the vegetable goes either way. Goal pieces
        // run 32, 31, 30, 29, and the holes add up because nothing refills them.
        move(n == 2);
        EXPECT_EQ(emptyCells(), n);
        EXPECT_EQ(countType(1) + countType(2), goals - n);
        EXPECT_EQ(cellsOfType(IBubbleCell::BLOCKED_FLOWER_3X), 0);
    }
    EXPECT_EQ(BossHitManager::shootCount(), 3);
}

TEST_F(BossTest, AtLevelFortyARunOfMissesGrowsAFlowerAndThenStartsAgain)
{
    start(40);
    move(false);
    EXPECT_EQ(BossHitManager::flowerCell(), nullptr);
    move(false);
    // Kept in a local because flowerCell answers null once the flower has shrunk to its last
    // stage, while the cell is still checked.
    IBubbleCell* flower = BossHitManager::flowerCell();
    ASSERT_NE(flower, nullptr);
    EXPECT_EQ(flower->getType(), IBubbleCell::BLOCKED_FLOWER_3X);
    EXPECT_FALSE(flower->ball()) << "a stage-3 flower clears its cell";
    move(false);
    EXPECT_EQ(flower->getType(), IBubbleCell::BLOCKED_FLOWER_2X);
    move(false);
    EXPECT_EQ(flower->getType(), IBubbleCell::BLOCKED_FLOWER_1X);
    EXPECT_EQ(BossHitManager::flowerCell(), nullptr);
    // The run of misses is back at zero, so the next flower needs a new run.
    EXPECT_EQ(BossHitManager::slipCount(), 0);
    move(true);
    EXPECT_EQ(cellsOfType(IBubbleCell::BLOCKED_LEAVES_3X), 0) << "no leaves at 40";
}

TEST_F(BossTest, AtLevelEightyFiveTwoHitsRunningLayLeavesAndNoVegetableGoes)
{
    start(85);
    move(true);
    EXPECT_EQ(cellsOfType(IBubbleCell::BLOCKED_LEAVES_3X), 0);
    move(true);
    ASSERT_NE(BossHitManager::leaveCell(), nullptr);
    EXPECT_EQ(BossHitManager::leaveCell()->getType(), IBubbleCell::BLOCKED_LEAVES_3X);
    EXPECT_TRUE(BossHitManager::leaveCell()->ball()) << "leaves keep their piece";
    move(true);
    EXPECT_EQ(BossHitManager::leaveCell()->getType(), IBubbleCell::BLOCKED_LEAVES_2X);
    // Three shots have landed and no cell is empty: at this level the boss covers pieces and takes
    // none.
    EXPECT_EQ(emptyCells(), 0);
}

TEST_F(BossTest, EveryFifthMoveBringsSwampAboveAHundredAndSwampOrACherryBombAboveAHundredFortyFive)
{
    start(120);
    for (int n = 1; n <= 4; ++n) {
        move(true);
        BossHitManager::setHitOnBoss(false);
    }
    EXPECT_EQ(cellsOfType(IBubbleCell::BLOCKED_SWAMP), 0);
    move(false);
    EXPECT_EQ(cellsOfType(IBubbleCell::BLOCKED_SWAMP), 1);

    int swamps = 0;
    int bombs = 0;
    // Which of the two comes is drawn at random, so six seeded boards are played and each kind has
    // to turn up at least once among them.
    for (std::uint64_t seed = 1; seed <= 6; ++seed) {
        field->destroy();
        field->removeFromParent(true);
        // start replaces the old CountingBoard, which deletes it, so the mechanics must let go of
        // it beforehand.
        MechanicsBoard::install(nullptr);
        pf::Random::rules().setSeed(seed);
        start(150);
        const int bombsBefore = CherryBombBall::createdCount;
        for (int n = 1; n <= 5; ++n) {
            // Miss, hit, miss, hit, miss: no two alike in a row, so neither a run of hits nor a
            // run of misses builds up before the fifth move.
            move(n % 2 == 0);
        }
        swamps += cellsOfType(IBubbleCell::BLOCKED_SWAMP);
        for (IBubbleCell* each : field->getFieldCells()) {
            if (auto bomb = std::dynamic_pointer_cast<CherryBombBall>(each->ball()); bomb && bomb->isCherryBomb()) {
                ++bombs;
                // The countdown is drawn from a half-open range: the minimum can occur, the
                // maximum can't.
                EXPECT_GE(bomb->countdownTime(), BossHitManager::CH_BOMB_TIMER_MIN);
                EXPECT_LT(bomb->countdownTime(), BossHitManager::CH_BOMB_TIMER_MAX);
                EXPECT_TRUE(bomb->type() == 1 || bomb->type() == 2) << "of a goal vegetable";
            }
        }
        EXPECT_LE(CherryBombBall::createdCount - bombsBefore, 1);
    }
    EXPECT_GT(swamps, 0);
    EXPECT_GT(bombs, 0);
}

TEST_F(BossTest, APausedOrFinishedLevelResetsTheBossAndTheBoardLooksForAMoveAtOnce)
{
    start(10);
    // Leaves a shot counted, so the zero below shows a reset and not a fresh start.
    move(false);
    bool paused = true;
    MechanicsLinks::levelPaused = [&paused] { return paused; };
    EXPECT_FALSE(BossHitManager::doBossActions());
    EXPECT_EQ(BossHitManager::shootCount(), 0);
    EXPECT_EQ(BossHitManager::queuedShots(), 0u);
    paused = false;
    field->stopGame();
    // False tells the caller that no boss shots will follow, so it has to carry on by itself.
    EXPECT_FALSE(BossHitManager::doBossActions());
}

TEST_F(BossTest, ThePanelsShotStartsEachFlight)
{
    start(10);
    int asked = 0;
    // With this link set the boss asks the panel to shoot and waits; the other boss tests leave it
    // empty and their shots fly unprompted.
    MechanicsLinks::bossShoot = [&asked] { ++asked; };
    ASSERT_TRUE(BossHitManager::doBossActions());
    frames(60);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(emptyCells(), 0) << "nothing flies before the panel says so";
    EXPECT_TRUE(BossHitManager::doBossActions()) << "a second ask while one runs is ignored";
    EXPECT_EQ(BossHitManager::shootCount(), 1);
    // The panel's answer, which lets the waiting shot go: one piece is taken and one refill asked
    // for.
    BossHitManager::startShootAnimate();
    frames(60);
    EXPECT_EQ(emptyCells(), 1);
    EXPECT_EQ(board->falls, 1);
}

class SwampBushTest : public test::MechanicsFixture {};

TEST_F(SwampBushTest, BushesSwayOutOfStepAndGoOnceWhenRemoved)
{
    // The bushes hang straight on the root, so no level is built here.
    auto first = pf::make<SwampCell>();
    auto second = pf::make<SwampCell>();
    root->addChild(first);
    root->addChild(second);
    ASSERT_EQ(first->numChildren(), 3);
    frames(20);
    EXPECT_NE(first->getChildAt(0)->rotation(), second->getChildAt(0)->rotation());
    int done = 0;
    // Removal detaches the bush from the stage, so its three pictures are held here to ask the
    // juggler about them later.
    const std::vector<pf::Ref<pf::DisplayObject>> layers = {first->getChildAt(0), first->getChildAt(1),
                                                            first->getChildAt(2)};
    first->playRemove([&done] { ++done; });
    frames(20);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(first->parent(), nullptr);

    // A bush the board throws away without its removal stops swaying too, so that no tween holds its pictures.
    const pf::Ref<pf::DisplayObject> layer = second->getChildAt(0);
    second->removeFromParent(true);
    for (const auto& gone : {layers[0], layers[1], layers[2], layer}) {
        EXPECT_FALSE(pf::Juggler::main().containsTweens(gone.get()));
    }
}

} // namespace
} // namespace hd

namespace hd {
namespace {

class RetryTest : public test::MechanicsFixture {};

TEST_F(RetryTest, QuittingInTheMiddleOfTheMechanicsAndRetryingGivesASoundBoard)
{
    // Goals 1 and 4 are both in the fill, so the boss and the worm each have targets.
    const Game::Json json = level("boss", 10, {{1, 40}, {4, 40}});
    build(json);
    fillWithout({1, 2, 3, 4});
    auto worm = pf::make<SandWorm>();
    worm->init();
    worm->act();
    worm->act();
    // The third act is the attack, and no frame has passed, so its completion is still pending.
    worm->act();
    cell(0, 0).clearFromBall();
    cell(0, 0).changeType(IBubbleCell::BLOCKED_MUSHROOM_5X);
    MushroomInfectionAnimation::play(cell(0, 0), {BubblePosition(7, 7), BubblePosition(5, 5)});
    ASSERT_TRUE(BossHitManager::doBossActions());
    // A tenth of a second: the worm's clip, the spores and the shots are all still under way when
    // the board goes.
    frames(3);
    worm->destroy();
    field->destroy();
    field->removeFromParent(true);

    build(json);
    fillWithout({1, 2, 3, 4});
    // Listens on the new board, where a completion could only be a leftover of the old worm, as no
    // worm is made for this one.
    auto listener = pf::make<pf::Object>();
    int completes = 0;
    field->dispatcher()->addEventListener(AfterMoveMechanicEvent::SAND_WORM_COMPLETE, listener.get(),
                                          [&completes](pf::Object&) { ++completes; });
    // Three seconds, longer than any of the interrupted effects needs, so a late callback would
    // have shown itself by now.
    frames(90);
    EXPECT_EQ(completes, 0);
    EXPECT_FALSE(BossHitManager::isAnimated());
    EXPECT_EQ(BossHitManager::shootCount(), 0);
    // A spore or shot that survived the retry would show as a changed cell or a missing piece.
    for (IBubbleCell* each : field->getFieldCells()) {
        EXPECT_EQ(each->getType(), IBubbleCell::OPEN);
        EXPECT_TRUE(each->ball());
    }
    EXPECT_TRUE(field->weCanMove());
}

} // namespace
} // namespace hd
