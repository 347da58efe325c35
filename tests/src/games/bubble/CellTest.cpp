/*
 * Exercises a single bubble cell on a board built from eight rows of text: its links to
 * neighbours, its blocker stages, its snow, and the way its piece is hidden, taken or collected. A
 * test changes or hits a cell, lets frames pass where the effect is delayed, then reads back type,
 * snow, piece and sounds. In the text a token names the piece, with a dot for none; a slash and a
 * number give the cell type, and a star puts snow on it. The record of played sounds is static, so
 * the fixture clears it before each test.
 */
#include "ShownBoard.h"

#include "games/bubble/BoardSounds.h"
#include "games/bubble/balls/BallCreator.h"
#include "games/bubble/balls/BaseBall.h"
#include "games/bubble/balls/SandWormHoleBall.h"
#include "games/bubble/balls/cherryBomb/CherryBombBall.h"
#include "games/bubble/cells/BubbleCell.h"

#include "platform/display/Stage.h"

#include <gtest/gtest.h>

namespace hd::test {

namespace {

// The piece at (x, y) is (x + y) % 6 + 1, so side neighbours differ and no line of three stands
// ready. At (3, 3) that gives 6 % 6 + 1 = 1, the type expected later in the cell's text form.
const std::vector<std::string> PLAIN = {
    "1 2 3 4 5 6 1 2", "2 3 4 5 6 1 2 3", "3 4 5 6 1 2 3 4", "4 5 6 1 2 3 4 5",
    "5 6 1 2 3 4 5 6", "6 1 2 3 4 5 6 1", "1 2 3 4 5 6 1 2", "2 3 4 5 6 1 2 3",
};

class CellTest : public testing::Test {
protected:
    void SetUp() override
    {
        useBuiltArt();
        BoardSounds::clearPlayed();
    }
};

// Coordinates instead of pointers let a test compare both the members and their order. Pointers
// are read without a check, so a null has to be ruled out first, as the test below does before it
// passes lowerLeft.
std::vector<std::pair<std::uint32_t, std::uint32_t>> placesOf(const std::vector<IBubbleCell*>& cells)
{
    std::vector<std::pair<std::uint32_t, std::uint32_t>> places;
    for (const IBubbleCell* cell : cells) {
        places.emplace_back(cell->x(), cell->y());
    }
    return places;
}

TEST_F(CellTest, NeighboursAreLinkedInTheirOrder)
{
    ShownBoard board(PLAIN);
    using Places = std::vector<std::pair<std::uint32_t, std::uint32_t>>;
    // A corner has three neighbours and the missing directions are left out of the list, not kept
    // as nulls. Rows count downwards, so (0, 1) is the cell below.
    EXPECT_EQ(placesOf(board.cell(0, 0).allNighbors()), (Places{{0, 1}, {1, 1}, {1, 0}}));
    EXPECT_EQ(placesOf(board.cell(7, 7).allNighbors()), (Places{{6, 7}, {7, 6}, {6, 6}}));
    IBubbleCell* lowerLeft = board.cell(3, 5).getNeighborByDir(2);
    ASSERT_NE(lowerLeft, nullptr);
    EXPECT_EQ(placesOf({lowerLeft}), (Places{{2, 6}}));
    EXPECT_EQ(board.cell(3, 5).getNeighborByDir(7), nullptr);
    EXPECT_EQ(BubbleCell::checkBorderAndCalcIndex(8, 0), BubblePosition::NONE_INDEX);
    EXPECT_EQ(BubbleCell::checkBorderAndCalcIndex(-1, 3), BubblePosition::NONE_INDEX);
    // The index runs down the columns: x * 8 + y. So (7, 7) is 7 * 8 + 7 = 63, and the copied cell
    // (3, 5) below is 3 * 8 + 5 = 29.
    EXPECT_EQ(BubbleCell::checkBorderAndCalcIndex(7, 7), 63u);
    EXPECT_EQ(board.cell(0, 0).storedNeighborIndex(BubbleCell::LEFT), BubblePosition::NONE_INDEX);

    // A copy keeps the index, the type, the same piece and the stored neighbour indexes, but not
    // the live links: its top neighbour is null although the index for it is there.
    pf::Ref<BubbleCell> copy = board.cell(3, 5).copy();
    EXPECT_EQ(copy->gridIdx(), 29u);
    EXPECT_EQ(copy->getType(), board.cell(3, 5).getType());
    EXPECT_EQ(copy->ball(), board.ball(3, 5));
    EXPECT_EQ(copy->neighborTop(), nullptr);
    EXPECT_EQ(copy->storedNeighborIndex(BubbleCell::TOP), board.cell(3, 5).storedNeighborIndex(BubbleCell::TOP));
}

TEST_F(CellTest, HitsMoveBlockersOnWithTheirSounds)
{
    struct Case {
        std::uint32_t from;
        int hits;
        std::vector<std::uint32_t> stages;
    };
    // Types 51, 31 and 71 end at 1, the open cell. Type 61 climbs to 65 and stays there on the
    // fifth hit, and 41 does not react at all.
    const std::vector<Case> cases = {
        {51, 3, {52, 53, 1}}, {61, 5, {62, 63, 64, 65, 65}}, {31, 3, {32, 33, 1}}, {71, 1, {1}}, {41, 1, {41}},
    };
    for (const Case& each : cases) {
        ShownBoard board(PLAIN);
        BubbleCell& cell = board.cell(2, 2);
        cell.changeType(each.from);
        for (int hit = 0; hit < each.hits; ++hit) {
            cell.upgradeCellType();
            EXPECT_EQ(cell.getType(), each.stages[static_cast<std::size_t>(hit)]) << each.from << " hit " << hit;
        }
    }
    // Eight sounds for thirteen hits: four from 61, three from 31 and one from 71. The hit that
    // leaves 65 as it is and the one on 41 are silent, and the three on 51 wait in the queue
    // played below.
    EXPECT_EQ(
        BoardSounds::played(),
        (std::vector<std::string>{"upgradeMushroom", "upgradeMushroomV2", "upgradeMushroomV3", "mushroomInfection",
                                  "upgradeFlower_1", "upgradeFlower_2", "upgradeFlower_3", "swampRemove"}));
    BoardSounds::playPostSounds();
    EXPECT_EQ(BoardSounds::played().back(), "upgradeLeaves") << "queued, and only once";
}

TEST_F(CellTest, SwampHidesItsVegetableAndMushroomOrBloomTakesThePiece)
{
    ShownBoard board(PLAIN);
    BubbleCell& swamp = board.cell(1, 1);
    swamp.changeType(IBubbleCell::BLOCKED_SWAMP);
    // Holding the piece here lets the test look at the same object before and after the swamp
    // goes.
    pf::Ref<BaseBall> hidden = BaseBall::of(swamp.ball());
    EXPECT_FALSE(hidden->visible());
    swamp.upgradeCellType();
    EXPECT_TRUE(hidden->visible());

    // The cell lets go of its piece when the mushroom takes the place, so this reference is what
    // keeps the object readable for the checks after it.
    pf::Ref<BaseBall> taken = BaseBall::of(board.ball(4, 4));
    board.cell(4, 4).changeType(IBubbleCell::BLOCKED_MUSHROOM_1X);
    EXPECT_EQ(board.ball(4, 4), nullptr);
    EXPECT_TRUE(taken->isDestroyed());
    EXPECT_EQ(taken->parent(), nullptr);
    board.cell(5, 5).changeType(IBubbleCell::BLOCKED_FLOWER_3X);
    EXPECT_EQ(board.ball(5, 5), nullptr);
}

TEST_F(CellTest, SnowTakesTemporaryValueAndPaysThreeWhenTheLastLayerMelts)
{
    ShownBoard board(PLAIN);
    TestServices services;
    BubbleCell& cell = board.cell(3, 3);
    BallRef piece = cell.ball();
    // Set as a temporary value, which the snowball then turns into a permanent one: 2 and 0 become
    // 0 and 2.
    piece->setExtraValue(2);
    cell.applySnowball();
    EXPECT_EQ(cell.snow(), 3);
    EXPECT_EQ(piece->extraValue(), 0);
    EXPECT_EQ(piece->extraValuePermanent(), 2);
    int melted = 0;
    cell.setOnMeltSnowCompleteCallback([&melted] { ++melted; });
    cell.meltSnow();
    board.frame(4);
    EXPECT_EQ(melted, 1) << "told once, 100 ms after the melt";
    // With the melt above this makes four calls for three layers. The snow stops at 0, the
    // permanent value goes from 2 to 5 once, and the callback is not told again.
    cell.meltSnow();
    cell.meltSnow();
    cell.meltSnow();
    EXPECT_EQ(cell.snow(), 0);
    EXPECT_EQ(piece->extraValuePermanent(), 5);
    board.frame(4);
    EXPECT_EQ(melted, 1);
    EXPECT_EQ(cell.toString(), "{[3,3]:1:" + piece->toString() + "}");
}

TEST_F(CellTest, VulnerabilityTests)
{
    // The bottom row holds one token for each kind of cell under test; the rows above are plain
    // filling.
    ShownBoard board({
        "1 2 3 4 5 6 1 2",
        "2 3 4 5 6 1 2 3",
        "3 4 5 6 1 2 3 4",
        "4 5 6 1 2 3 4 5",
        "5 6 1 2 3 4 5 6",
        "6 1 2 3 4 5 6 1",
        "1 2 3 4 5 6 1 2",
        "2* ./61 ./71 4/51 81 24 601 8",
    });
    EXPECT_FALSE(BubbleCell::isVulnerableToSnowball(board.cell(0, 7))) << "covered";
    EXPECT_TRUE(BubbleCell::isVulnerableToSnowball(board.cell(1, 7))) << "a mushroom with no piece";
    EXPECT_TRUE(BubbleCell::isVulnerableToSnowball(board.cell(2, 7))) << "a swamp";
    EXPECT_FALSE(BubbleCell::isVulnerableToSnowball(board.cell(3, 7))) << "leaves over a vegetable";
    EXPECT_TRUE(BubbleCell::isVulnerableToSnowball(board.cell(4, 7))) << "a cherry bomb";
    // The same worm at (6, 7) is open to a swamp but closed to a mushroom, so the rules cannot be
    // merged into one.
    EXPECT_TRUE(BubbleCell::isVulnerableToSwamp(board.cell(6, 7))) << "a worm";
    EXPECT_FALSE(BubbleCell::isVulnerableToSwamp(board.cell(5, 7))) << "a special piece";
    EXPECT_FALSE(BubbleCell::isVulnerableToMushroom(board.cell(6, 7)));
    EXPECT_FALSE(BubbleCell::isVulnerableToSuperPepper(board.cell(3, 7))) << "frozen";
    EXPECT_TRUE(BubbleCell::isVulnerableToSuperPepper(board.cell(0, 0)));
}

TEST_F(CellTest, PickedBloomFliesToTheFlowerGoal)
{
    ShownBoard board(PLAIN);
    TestServices services;
    board.stage().addChild(services.hud);
    BubbleCell::boardLayer = board.layer().self<pf::Sprite>();
    BubbleCell& cell = board.cell(2, 5);
    // The piece is taken out first, so the cell holds nothing but the bloom when the hit opens it.
    cell.setBall(nullptr);
    cell.changeType(IBubbleCell::BLOCKED_FLOWER_3X);
    cell.upgradeCellType();
    EXPECT_EQ(cell.getType(), IBubbleCell::OPEN);
    // The flight is listed as soon as the bloom is picked, while the goal moves on arrival. A
    // level that looked at the goal alone could end with a bloom still in the air.
    EXPECT_EQ(services.flying.size(), 1u) << "the end-of-level test waits for it";
    EXPECT_EQ(services.flowers, 0) << "counted only when it arrives";
    board.frame(30);
    EXPECT_EQ(services.flowers, 1);
    EXPECT_EQ(services.hud->numChildren(), 0) << "the picture is gone";
}

TEST_F(CellTest, ACellsRemainingMembersDrawCollectAndStepWhatStandsOnIt)
{
    std::vector<std::string> rows = PLAIN;
    rows[4] = "5 6 1 2 33 4 5 6";
    ShownBoard board(rows);
    // The lower neighbours of a linked cell.
    EXPECT_EQ(board.cell(3, 5).neighborBottom(), &board.cell(3, 6));
    EXPECT_EQ(board.cell(3, 5).neighborBottomRight(), &board.cell(4, 6));
    EXPECT_EQ(board.cell(3, 7).neighborBottom(), nullptr);
    EXPECT_EQ(board.cell(7, 5).neighborBottomRight(), nullptr);

    // A new number in [0, 1) at every read.
    const double first = board.cell(0, 0).randSort();
    const double second = board.cell(0, 0).randSort();
    EXPECT_GE(first, 0);
    EXPECT_LT(first, 1);
    EXPECT_NE(first, second);

    // A booster's power collects the piece.
    BubbleCell& target = board.cell(1, 1);
    target.setSnow(1);
    // One use goes through the snow and takes the piece as well, where an ordinary melt would
    // leave the piece in place.
    EXPECT_TRUE(target.applyBoosterPower("pick"));
    EXPECT_FALSE(target.ball());
    EXPECT_EQ(target.snow(), 0);

    // The step of what stands on the cell, after its delay: a hole shrinks and ages by one.
    auto hole = std::dynamic_pointer_cast<SandWormHoleBall>(board.ball(4, 4));
    ASSERT_TRUE(hole);
    board.cell(4, 4).upgradeElement(100);
    // Still 0 because the step waits for its delay of 100; the frames that follow carry it past
    // that.
    EXPECT_EQ(hole->lifeStep(), 0);
    board.frame(4);
    EXPECT_EQ(hole->lifeStep(), 1);
    // A plain piece has no step of its own: it stays as it stood.
    const BallRef plain = board.ball(2, 2);
    // Both the piece and its picture are kept, so that a replacement by an equal one would show as
    // a difference.
    const pf::Ref<BaseBall> picture = BaseBall::of(plain);
    board.cell(2, 2).upgradeElement(100);
    board.frame(4);
    EXPECT_EQ(board.ball(2, 2), plain);
    EXPECT_EQ(BaseBall::of(plain), picture);
    EXPECT_EQ(picture->parent(), &board.layer());
}

TEST_F(CellTest, CollectingAnEmptyCellClearsItsSnowOnly)
{
    ShownBoard board(PLAIN);
    BubbleCell& cell = board.cell(6, 6);
    cell.setBall(nullptr);
    cell.setSnow(2);
    // False means that no piece was collected, yet the call is not without effect: the snow goes
    // from 2 to 0.
    EXPECT_FALSE(cell.collectElement());
    EXPECT_EQ(cell.snow(), 0);
}

} // namespace

} // namespace hd::test
