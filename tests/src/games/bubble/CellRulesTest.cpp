/*
 * Checks the rules of cells and boosters on models alone, with no display. For single cells, a
 * model that logs its view callbacks is driven through hits, snow and collecting, and the log's
 * exact order is compared. For rules that need neighbours or a row, a whole board is read from
 * text, a rule runs on it, and the returned effect is flattened into strings and positions that
 * can be compared. Most cases sit in tables whose first column describes the starting cell. The
 * random generator is seeded just before the test that draws repeatedly.
 */
#include "games/bubble/BoosterRules.h"
#include "games/bubble/balls/BallCreator.h"
#include "games/bubble/balls/SandWormHoleBall.h"
#include "games/bubble/cells/CellModel.h"
#include "platform/core/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace hd::test {
namespace {

/// A cell's model that writes down what its view is told, in order.
class LoggedCell : public CellModel {
public:
    explicit LoggedCell(std::uint32_t type = OPEN) : CellModel(type) {}

    std::vector<std::string> log;
    // Plays the level's part in saying whether a piece counts for extra value; the snow test sets
    // it for each case.
    bool earns = false;

protected:
    void cellChanged() override { log.push_back("changed"); }
    // The number is the type the cell is leaving, so a step from 31 to 32 is logged as "step 31",
    // followed by "changed".
    void blockerStepping(std::uint32_t from) override { log.push_back("step " + std::to_string(from)); }
    void pieceShown(bool shown) override { log.push_back(shown ? "shown" : "hidden"); }
    void pieceDropped(const BallRef&) override { log.push_back("dropped"); }
    // The one callback that also calls the base version, so that the model's own handling of a
    // collected piece still runs after the entry is logged.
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
    // Flower 31 keeps its piece on becoming 32 but drops it on becoming 33, before "changed" is
    // told. The mushroom gets 5 hits and logs 4 steps, since 65 is its last stage and a further
    // hit is silent. A swamp logs "hidden" when a plain piece is set into it, not when it is hit;
    // piece 601 is not hidden, yet "shown" still comes at the end.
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
        // Called for a null piece too. It comes before the hits, so whatever it logs, such as the
        // swamp's "hidden", stands first in the expected list.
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
    // The bonus needs both an open cell and a piece the level counts: the first case ends at 2
    // plus the bonus, while the second, not counted, and the third, under leaves, stay at 2. Code
    // 84 has a fuse, which goes out before the snow's "changed" and is lit again before that of
    // the melt.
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
        // Done before the piece enters the cell, so it leaves no entry in the log.
        piece->applyLateTransform();
        cell.setBall(piece);
        // This value of 2 moves to the permanent one when snow falls: extraValue drops to 0 and
        // extraValuePermanent becomes 2, and the melt does not move it back.
        piece->setExtraValue(2);
        cell.applySnowball();
        EXPECT_EQ(cell.snow(), CellModel::SNOW_AMOUNT_IN_SNOWBALL);
        EXPECT_EQ(piece->extraValue(), 0) << each.piece << " the covered value is kept as permanent";
        EXPECT_EQ(piece->extraValuePermanent(), 2);
        // All layers go in one call, so the view is told "changed" once, not once for each layer.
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
    // Drops the entries made by the set-up, so the log below shows the collecting alone.
    cell.log.clear();
    // The snow is cleared first, which gives "changed", and the piece goes after it with the delay
    // of 7 passed on. With the cell empty, the second call returns false and logs nothing.
    EXPECT_TRUE(cell.collectElement(7));
    EXPECT_EQ(cell.ball(), nullptr);
    EXPECT_EQ(cell.snow(), 0);
    EXPECT_FALSE(cell.collectElement());
    EXPECT_EQ(cell.log, (std::vector<std::string>{"changed", "collected 7"}));

    cell.log.clear();
    cell.setBall(BallCreator::createBall(4));
    cell.upgradeElement(3);
    auto hole = std::make_shared<SandWormHoleBall>();
    // Replaces the piece of code 4 directly; the final log shows that the swap itself reports no
    // drop. The hole's step is silent as well, so "upgraded 3" belongs to the earlier piece.
    cell.setBall(hole);
    cell.upgradeElement();
    EXPECT_EQ(hole->lifeStep(), 1) << "the hole's own step, without a picture";
    cell.clearFromBall();
    EXPECT_EQ(cell.log, (std::vector<std::string>{"upgraded 3", "dropped"}));
}

/// The 64 cells' models of a board written as 8 rows of 8 tokens: a level code or "." for no piece, "#" for a closed
/// cell, then "/TYPE" for the cell's type and "*" or "*N" for three or N layers of snow.
class ModelBoard {
public:
    // Cells are made column by column, so the grid index is x * 8 + y, while the text is read row
    // by row. There must be 8 rows, as they are indexed unchecked; a row with fewer than 8 tokens
    // leaves its remaining cells open and empty.
    explicit ModelBoard(const std::vector<std::string>& rows)
    {
        for (std::uint32_t x = 0; x < 8; ++x) {
            for (std::uint32_t y = 0; y < 8; ++y) {
                _owned.push_back(std::make_unique<CellModel>());
                _owned.back()->setPos(x, y);
                cells.push_back(_owned.back().get());
                list.push_back(_owned.back().get());
            }
        }
        for (int y = 0; y < 8; ++y) {
            std::istringstream line(rows[static_cast<std::size_t>(y)]);
            std::string token;
            for (int x = 0; x < 8 && line >> token; ++x) {
                place(at(x, y), token);
            }
        }
    }

    // The coordinates are not checked; both must lie in 0 to 7. Cell (3, 3) is at index 27 and
    // cell (1, 2) at 10.
    CellModel& at(int x, int y) { return *cells[static_cast<std::size_t>(x * 8 + y)]; }

    // The same models in the same order as the list below: the locust rule takes this vector,
    // while the cat and swamp rules take the list.
    std::vector<CellModel*> cells;
    CellList list;

private:
    // Sets the piece first, then the type, then the snow. For "./71*1" the slash is at 1 and the
    // star at 4, so the piece is ".", stoi reads 71 and stops at the star, and the digit after it
    // gives one layer.
    static void place(CellModel& cell, const std::string& token)
    {
        const std::size_t snow = token.find('*');
        const std::size_t type = token.find('/');
        // A mark that is not found gives npos, the largest value, so min picks the one that is
        // present, and with neither the whole token is the piece.
        const std::string piece = token.substr(0, std::min(snow, type));
        if (piece == "#") {
            cell.changeType(IBubbleCell::CLOSE);
        } else if (piece != ".") {
            cell.setBall(BallCreator::createBall(std::stoi(piece)));
        }
        if (type != std::string::npos) {
            cell.changeType(static_cast<std::uint32_t>(std::stoi(token.substr(type + 1))));
        }
        if (snow != std::string::npos) {
            // One digit is read, so a token can ask for at most 9 layers; a bare star gives 3.
            cell.setSnow(snow + 1 < token.size() && std::isdigit(token[snow + 1]) ? token[snow + 1] - '0' : 3);
        }
    }

    // Owns the models on the heap, so the raw pointers in cells and list stay good while this
    // vector grows, and for as long as the board lives.
    std::vector<std::unique_ptr<CellModel>> _owned;
};

/// A row of seven empty open cells after the given token.
std::vector<std::string> boardWith(const std::string& token)
{
    std::vector<std::string> rows(8, ". . . . . . . .");
    // Three empty cells stand before the token and four after it, so it lands at (3, 3), grid
    // index 27.
    rows[3] = ". . . " + token + " . . . .";
    return rows;
}

using Places = std::vector<std::pair<std::uint32_t, std::uint32_t>>;

// Keeps the order of the pieces, so comparisons with the result check the order of an effect as
// well as its contents.
Places placesOf(const std::vector<BallRef>& pieces)
{
    Places places;
    for (const BallRef& piece : pieces) {
        places.emplace_back(piece->pos().x(), piece->pos().y());
    }
    return places;
}

// Writes each change as index:type before>after*snow before>after, separated by spaces.
// "27:31>32*1>0" is cell 27 going from type 31 to 32 while its one layer of snow melts. No change
// gives an empty string.
std::string changesOf(const BoosterEffect& effect)
{
    std::string text;
    for (const BoosterEffect::CellChange& change : effect.cells) {
        text += (text.empty() ? "" : " ") + std::to_string(change.gridIdx) + ":" + std::to_string(change.typeBefore) +
                ">" + std::to_string(change.type) + "*" + std::to_string(change.snowBefore) + ">" +
                std::to_string(change.snow);
    }
    return text;
}

TEST(BoosterRules, ThePickMeltsSnowMovesABlockerOnTurnsAWormOrTakesThePiece)
{
    struct Case {
        std::string token; // at (3, 3), grid index 27
        std::string changes;
        std::uint32_t typeAfter;
        bool takesPiece;
        std::uint32_t transformTo; // DEFAULT for none
        bool butterfly;
        bool killsSandWorm;
        bool keepsPiece;
    };
    // Snow does not use up the strike: "./31*1" melts and steps on at once, and "5*" melts and
    // gives up its piece. A piece freed from leaves or swamp is not taken. Mushroom 63 opens here,
    // whereas an ordinary hit moves it on to 64. Worm 601 is to be transformed and stays, while
    // 602 is taken as a butterfly.
    const Case cases[] = {
        {"./31*1", "27:31>32*1>0", 32, false, BallModel::DEFAULT, false, false, false},
        {"./33", "27:33>1*0>0", IBubbleCell::OPEN, false, BallModel::DEFAULT, false, false, false},
        {"4/52", "27:52>1*0>0", IBubbleCell::OPEN, false, BallModel::DEFAULT, false, false, true},
        {"./63", "27:63>1*0>0", IBubbleCell::OPEN, false, BallModel::DEFAULT, false, false, false},
        {"2/71", "27:71>1*0>0", IBubbleCell::OPEN, false, BallModel::DEFAULT, false, false, true},
        {"5", "", IBubbleCell::OPEN, true, BallModel::DEFAULT, false, false, true},
        {"5*", "27:1>1*3>0", IBubbleCell::OPEN, true, BallModel::DEFAULT, false, false, true},
        {"601", "", IBubbleCell::OPEN, false, BallModel::WORM_TRANFORM_2, false, false, true},
        {"602", "", IBubbleCell::OPEN, true, BallModel::DEFAULT, true, false, true},
        {"31", "", IBubbleCell::OPEN, true, BallModel::DEFAULT, false, true, true},
        {".", "", IBubbleCell::OPEN, false, BallModel::DEFAULT, false, false, false},
    };
    for (const Case& each : cases) {
        ModelBoard board(boardWith(each.token));
        CellModel& cell = board.at(3, 3);
        // Held from before the strike, so that the effect can be checked for naming this very
        // piece and not just one like it.
        const BallRef piece = cell.ball();
        const BoosterEffect effect = BoosterRules::pick(cell);
        EXPECT_EQ(changesOf(effect), each.changes) << each.token;
        EXPECT_EQ(cell.getType(), each.typeAfter) << each.token;
        EXPECT_EQ(cell.snow(), 0) << each.token;
        // The rule changes snow and cell type itself but only lists the pieces to take; removing
        // them is left to the caller.
        EXPECT_EQ(cell.ball() != nullptr, each.keepsPiece) << each.token << " the pick itself collects nothing";
        EXPECT_EQ(placesOf(effect.pieces), each.takesPiece ? (Places{{3, 3}}) : Places{}) << each.token;
        EXPECT_EQ(effect.transformed, each.transformTo != BallModel::DEFAULT ? piece : nullptr) << each.token;
        EXPECT_EQ(effect.transformTo, each.transformTo) << each.token;
        EXPECT_EQ(effect.butterfly, each.butterfly ? piece : nullptr) << each.token;
        EXPECT_EQ(effect.killsSandWorm, each.killsSandWorm) << each.token;
    }
}

TEST(BoosterRules, WhereThePickAndTheCatMayLand)
{
    struct Case {
        std::string token;
        bool pick;
        bool cat;
    };
    // The pick may land on a blocker or on snow, with or without a piece beneath. The cat needs an
    // uncovered piece: it takes the plain 5 and the special 104, but neither 601 nor anything
    // under snow or leaves.
    const Case cases[] = {
        {"5", true, true},     {"5*", true, false},   {"5/51", true, false}, {"./31", true, false},
        {"./71", true, false}, {"./61", true, false}, {".", false, false},   {"8", false, false},
        {"700", false, false}, {"601", true, false},  {"104", true, true},   {"#", false, false},
    };
    for (const Case& each : cases) {
        ModelBoard board(boardWith(each.token));
        EXPECT_EQ(BoosterRules::takesPick(board.at(3, 3)), each.pick) << each.token;
        EXPECT_EQ(BoosterRules::takesCat(board.at(3, 3)), each.cat) << each.token;
    }
}

TEST(BoosterRules, TheLocustCrossesItsRowAndTheCatTakesOneKindOffFrozenCells)
{
    ModelBoard board({
        "3 . . . . . 3 .",
        ". . . 3/51 . . . .",
        "3 ./31 4* 5/51 ./61 2/71 6 #",
        ". 3* . . . . . .",
        ". . . 103 . . 5 .",
        ". . . . . . . .",
        ". . . . . . . 3",
        ". . . . . . . .",
    });
    // Row 2 has grid indexes 2, 10, 18 and so on, 8 apart: 10 is the flower, 26 the leaves and 42
    // the swamp. The locust steps these on but takes only the pieces that lay uncovered.
    const BoosterEffect locust = BoosterRules::locust(board.cells, 2);
    EXPECT_EQ(changesOf(locust), "10:31>32*0>0 26:51>1*0>0 42:71>1*0>0")
        << "the snowed cell is skipped, the mushroom and the closed cell stay";
    EXPECT_EQ(placesOf(locust.pieces), (Places{{0, 2}, {6, 2}})) << "a piece freed from leaves or swamp stays";
    EXPECT_EQ(board.at(3, 2).ball()->type(), 5);
    EXPECT_EQ(board.at(2, 2).snow(), 3);

    // Run on the board the locust has already crossed. Piece (0, 2) is still there because the
    // rule merely listed it, so the cat finds it again. Grid order goes down the columns: indexes
    // 0, 2, 28, 48 and 62.
    const BoosterEffect cat = BoosterRules::cat(board.list, board.at(0, 0));
    EXPECT_TRUE(cat.cells.empty());
    EXPECT_EQ(placesOf(cat.pieces), (Places{{0, 0}, {0, 2}, {3, 4}, {6, 0}, {7, 6}}))
        << "in grid order, a special of the kind too, none under leaves or snow";
    EXPECT_TRUE(BoosterRules::cat(board.list, board.at(1, 0)).pieces.empty()) << "an empty target";
}

TEST(CellModel, ASwampSpreadsOntoAPlainPieceBesideItUnlessSnowCoversIt)
{
    ModelBoard board({
        ". . . . . . . .",
        ". . . . . . . .",
        ". . . # . . . .",
        ". . 4/51 ./71 . . . .",
        ". . . 5 . . . .",
        ". . . . . . . .",
        "3 ./71*1 3 . . . . .",
        ". 3 . . . . . .",
    });
    // The swamp at (3, 3) has one neighbour that qualifies, so the result does not depend on the
    // random draw.
    EXPECT_EQ(CellModel::swampSpreadTarget(board.list), &board.at(3, 4))
        << "not the closed cell, the leaves, the empty cell, nor beside the snowed swamp";

    // Once melted, the swamp at (1, 6) adds its neighbours (0, 6), (2, 6) and (1, 7), which makes
    // four candidates; the empty cell above it does not count.
    board.at(1, 6).setSnow(0);
    // The fixed seed makes the draws repeatable. With four equal chances, 64 draws would miss a
    // given cell about once in a hundred million runs, and comparing the whole set also shows that
    // no other cell is ever drawn.
    pf::Random::rules().setSeed(7);
    std::set<const IBubbleCell*> drawn;
    for (int draw = 0; draw < 64; ++draw) {
        drawn.insert(CellModel::swampSpreadTarget(board.list));
    }
    EXPECT_EQ(drawn,
              (std::set<const IBubbleCell*>{&board.at(3, 4), &board.at(0, 6), &board.at(2, 6), &board.at(1, 7)}));

    // Without a swamp there is nothing to spread, and the target is null.
    ModelBoard dry(boardWith("5"));
    EXPECT_EQ(CellModel::swampSpreadTarget(dry.list), nullptr);
}

TEST(CellModel, AModelWithoutAViewRunsTheSameRulesAndCountsNoPieceForExtraValue)
{
    // A swamp hides its vegetable and shows it when it dries; a grown flower drops its piece.
    CellModel swamp(IBubbleCell::BLOCKED_SWAMP);
    const BallRef hidden = BallCreator::createBall(2);
    swamp.setBall(hidden);
    swamp.upgradeCellType();
    EXPECT_EQ(swamp.getType(), IBubbleCell::OPEN);
    // The same piece comes back, not a copy or a new one.
    EXPECT_EQ(swamp.ball(), hidden);
    CellModel flower(IBubbleCell::BLOCKED_FLOWER_2X);
    flower.setBall(BallCreator::createBall(3));
    flower.upgradeCellType();
    EXPECT_EQ(flower.getType(), 33u);
    EXPECT_EQ(flower.ball(), nullptr);

    // Snow over a cherry bomb and over a vegetable: the covered value is kept, and with no level counting the piece
    // the melt adds no bonus.
    for (int code : {84, 3}) {
        CellModel cell;
        const BallRef piece = BallCreator::createBall(code);
        piece->applyLateTransform();
        cell.setBall(piece);
        piece->setExtraValue(2);
        cell.applySnowball();
        EXPECT_EQ(cell.snow(), CellModel::SNOW_AMOUNT_IN_SNOWBALL) << code;
        cell.setSnow(0);
        // Compare the logged cell above, where a counted piece in an open cell gains the bonus on
        // the melt; here the value stays at the 2 that was covered.
        EXPECT_EQ(piece->extraValuePermanent(), 2) << code;
    }

    // A piece steps, then is collected, and the cell lets go of it.
    CellModel open;
    open.setBall(BallCreator::createBall(4));
    open.upgradeElement(2);
    EXPECT_TRUE(open.collectElement(1));
    EXPECT_EQ(open.ball(), nullptr);
    // Filled again because collecting left the cell empty; clearing is the other way a cell lets
    // go of its piece.
    open.setBall(BallCreator::createBall(5));
    open.clearFromBall();
    EXPECT_EQ(open.ball(), nullptr);
}

} // namespace
} // namespace hd::test
