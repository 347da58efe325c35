#include "games/bubble/balls/BallCreator.h"
#include "games/bubble/balls/SandWormHoleBall.h"
#include "games/bubble/cells/CellModel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace hd::test {
namespace {

/// A cell's model that writes down what its view is told, in order.
class LoggedCell : public CellModel {
public:
    explicit LoggedCell(std::uint32_t type = OPEN) : CellModel(type) {}

    std::vector<std::string> log;
    bool earns = false;

protected:
    void cellChanged() override { log.push_back("changed"); }
    void blockerStepping(std::uint32_t from) override { log.push_back("step " + std::to_string(from)); }
    void pieceShown(bool shown) override { log.push_back(shown ? "shown" : "hidden"); }
    void pieceDropped(const BallRef&) override { log.push_back("dropped"); }
    void pieceCollected(const BallRef& piece, int delay) override
    {
        log.push_back("collected " + std::to_string(delay));
        CellModel::pieceCollected(piece, delay);
    }
    void pieceUpgraded(const BallRef&, int delay) override { log.push_back("upgraded " + std::to_string(delay)); }
    void fuseLit(const BallRef&, bool lit) override { log.push_back(lit ? "lit" : "out"); }
    bool earnsExtraValue(const BallModel&) const override { return earns; }
};

TEST(CellModel, HitsMoveBlockersOnAndTellTheViewEachStep)
{
    struct Case {
        std::uint32_t type;
        int piece; // a level code, 0 for none
        int hits;
        std::uint32_t after;
        bool keepsPiece;
        std::vector<std::string> log;
    };
    const Case cases[] = {
        {IBubbleCell::BLOCKED_FLOWER_1X, 3, 1, 32, true, {"step 31", "changed"}},
        {IBubbleCell::BLOCKED_FLOWER_2X, 3, 1, 33, false, {"step 32", "dropped", "changed"}},
        {IBubbleCell::BLOCKED_FLOWER_3X, 0, 1, IBubbleCell::OPEN, false, {"step 33", "changed"}},
        {IBubbleCell::BLOCKED_LEAVES_3X, 4, 1, IBubbleCell::OPEN, true, {"step 53", "changed"}},
        {IBubbleCell::BLOCKED_MUSHROOM_1X,
         0,
         5,
         65,
         false,
         {"step 61", "changed", "step 62", "changed", "step 63", "changed", "step 64", "changed"}},
        {IBubbleCell::BLOCKED_SWAMP, 2, 1, IBubbleCell::OPEN, true, {"hidden", "step 71", "changed", "shown"}},
        {IBubbleCell::BLOCKED_SWAMP, 601, 1, IBubbleCell::OPEN, true, {"step 71", "changed", "shown"}},
        {IBubbleCell::OPEN, 5, 2, IBubbleCell::OPEN, true, {}},
        {IBubbleCell::HERBAL_FIELD, 5, 1, IBubbleCell::HERBAL_FIELD, true, {}},
        {IBubbleCell::CLOSE, 0, 1, IBubbleCell::CLOSE, false, {}},
    };
    for (const Case& each : cases) {
        LoggedCell cell(each.type);
        cell.setPos(2, 3);
        const BallRef piece = each.piece ? BallCreator::createBall(each.piece) : nullptr;
        cell.setBall(piece);
        for (int hit = 0; hit < each.hits; ++hit) {
            cell.upgradeCellType();
        }
        EXPECT_EQ(cell.getType(), each.after) << each.type;
        EXPECT_EQ(cell.ball() != nullptr, each.keepsPiece) << each.type;
        EXPECT_EQ(cell.log, each.log) << each.type;
    }
}

TEST(CellModel, SnowPutsOutAFuseKeepsExtraValueAndPaysWhereTheLevelCountsThePiece)
{
    struct Case {
        int piece;
        std::uint32_t type;
        bool earns;
        int permanentAfterMelt;
        std::vector<std::string> log;
    };
    const Case cases[] = {
        {3, IBubbleCell::OPEN, true, 2 + CellModel::PERMANENT_BONUS_OF_SNOW, {"changed", "changed"}},
        {3, IBubbleCell::OPEN, false, 2, {"changed", "changed"}},
        {3, IBubbleCell::BLOCKED_LEAVES_1X, true, 2, {"changed", "changed"}},
        {84, IBubbleCell::OPEN, false, 2, {"out", "changed", "lit", "changed"}},
    };
    for (const Case& each : cases) {
        LoggedCell cell(each.type);
        cell.earns = each.earns;
        const BallRef piece = BallCreator::createBall(each.piece);
        piece->applyLateTransform();
        cell.setBall(piece);
        piece->setExtraValue(2);
        cell.applySnowball();
        EXPECT_EQ(cell.snow(), CellModel::SNOW_AMOUNT_IN_SNOWBALL);
        EXPECT_EQ(piece->extraValue(), 0) << each.piece << " the covered value is kept as permanent";
        EXPECT_EQ(piece->extraValuePermanent(), 2);
        cell.setSnow(0);
        EXPECT_EQ(piece->extraValuePermanent(), each.permanentAfterMelt) << each.piece << "/" << each.type;
        EXPECT_EQ(cell.log, each.log) << each.piece << "/" << each.type;
    }
}

TEST(CellModel, CollectingClearsTheSnowAndLetsGoOfThePieceAHoleAgesOnItsOwn)
{
    LoggedCell cell;
    cell.setBall(BallCreator::createBall(5));
    cell.setSnow(1);
    cell.log.clear();
    EXPECT_TRUE(cell.collectElement(7));
    EXPECT_EQ(cell.ball(), nullptr);
    EXPECT_EQ(cell.snow(), 0);
    EXPECT_FALSE(cell.collectElement());
    EXPECT_EQ(cell.log, (std::vector<std::string>{"changed", "collected 7"}));

    cell.log.clear();
    cell.setBall(BallCreator::createBall(4));
    cell.upgradeElement(3);
    auto hole = std::make_shared<SandWormHoleBall>();
    cell.setBall(hole);
    cell.upgradeElement();
    EXPECT_EQ(hole->lifeStep(), 1) << "the hole's own step, without a picture";
    cell.clearFromBall();
    EXPECT_EQ(cell.log, (std::vector<std::string>{"upgraded 3", "dropped"}));
}

} // namespace
} // namespace hd::test
