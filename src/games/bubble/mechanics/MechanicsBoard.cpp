/*
 * Gives the mechanics one interface to the board, whether that is an installed one or the running
 * level's field. FieldBoard passes the calls on to the BubbleField singleton, while the
 * MechanicsBoard methods below build cell lookup, coordinate conversion and target choice on top
 * of cells, pieceLayer and game. Callers get the board from current, which can be null.
 */
#include "games/bubble/mechanics/MechanicsBoard.h"

#include "data/Game.h"
#include "games/bubble/BubbleField.h"
#include "games/bubble/boosters/BoosterPlusOne.h"
#include "games/bubble/boosters/ManualBooster.h"
#include "games/bubble/mechanics/BossHitManager.h"
#include "platform/core/Random.h"
#include "platform/display/Sprite.h"

#include <algorithm>
#include <cmath>

namespace hd {

namespace {

/// The running level's board.
class FieldBoard : public MechanicsBoard {
public:
    // Asked afresh on every call, so the adapter holds no state and one object serves level after
    // level. The other methods use the result unchecked and rely on current having found a field.
    BubbleField* field() const { return BubbleField::getInstance(); }

    const CellList& cells() const override { return field()->getFieldCells(); }
    pf::Sprite& pieceLayer() override { return field()->layerMain(); }
    // Above the pieces: the key-cell layer lies beneath them.
    pf::Sprite& topLayer() override { return *field(); }
    BallRef addBall(std::uint32_t column, std::uint32_t row, int code) override
    {
        return field()->addBall(column, row, code);
    }
    void fullDown() override { field()->fullDown(); }
    void setWeCanMove(bool value) override { field()->setWeCanMove(value); }
    void lockField() override { field()->lockField(); }
    void recheckPossibleMoves() override { field()->recheckPossibleMoves(); }
    bool isFinished() const override { return field()->isGameFinished(); }
    Game* game() override { return &field()->getGameData(); }
    pf::EventDispatcher* levelDispatcher() override { return field()->dispatcher().get(); }
    void sporesLaunched() override { field()->sporesLaunched(); }
};

bool isGoalType(const Game* game, int type)
{
    if (game == nullptr) {
        return false;
    }
    return std::ranges::any_of(game->ingredientsForCompleteQuest,
                               [type](const auto& goal) { return goal.first == type; });
}

} // namespace

MechanicsBoard* MechanicsBoard::current()
{
    // An installed board takes precedence over the running level's field.
    if (_installed != nullptr) {
        return _installed;
    }
    static FieldBoard field;
    return field.field() != nullptr ? &field : nullptr;
}

void MechanicsBoard::levelTeardown()
{
    ManualBooster::teardown();
    BoosterPlusOne::teardownAll();
    // Makes the boss forget its cells and turns shots still in flight into ones that land on
    // nothing.
    BossHitManager::reset();
}

IBubbleCell* MechanicsBoard::cellAt(int column, int row) const
{
    const std::uint32_t index = IBubbleCell::checkBorderAndCalcIndex(column, row);
    const CellList& list = cells();
    // The bound check turns an index past the list into null, so callers can ask for neighbours
    // beyond the edge without testing first.
    return index < list.size() ? list[index] : nullptr;
}

pf::Point MechanicsBoard::stageToBoard(pf::Point stage)
{
    return pieceLayer().globalToLocal(stage);
}

pf::Point MechanicsBoard::boardToStage(pf::Point board)
{
    return pieceLayer().localToGlobal(board);
}

IBubbleCell* MechanicsBoard::getCellByCoords(pf::Point stage)
{
    // Cells are measured in the piece layer's own units, so the stage point has to be converted
    // before it is divided by the cell size.
    const pf::Point local = stageToBoard(stage);
    if (local.x < 0 || local.y < 0) {
        return nullptr;
    }
    // Rounded down: a point one and a half cells from the left edge lies in column 1.
    const int column = static_cast<int>(std::floor(local.x / IBubbleCell::CELL_SIZE));
    const int row = static_cast<int>(std::floor(local.y / IBubbleCell::CELL_SIZE));
    return cellAt(column, row);
}

IBubbleCell* MechanicsBoard::getNeihgborCellNotEmptyByCoors(pf::Point stage)
{
    IBubbleCell* cell = getCellByCoords(stage);
    if (cell == nullptr) {
        return nullptr;
    }
    if (cell->ball()) {
        return cell;
    }
    const int x = static_cast<int>(cell->x());
    const int y = static_cast<int>(cell->y());
    // Below, above, left, then right: the first neighbour with a ball wins, and diagonal ones are
    // not tried.
    const std::pair<int, int> around[] = {{0, 1}, {0, -1}, {-1, 0}, {1, 0}};
    for (const auto& [dx, dy] : around) {
        IBubbleCell* near = cellAt(x + dx, y + dy);
        if (near != nullptr && near->ball()) {
            return near;
        }
    }
    return nullptr;
}

std::vector<IBubbleCell*> MechanicsBoard::getCellsWithBallsOfType(int type, int subtype) const
{
    std::vector<IBubbleCell*> found;
    for (IBubbleCell* cell : cells()) {
        const BallRef& ball = cell->ball();
        if (ball && ball->type() == type &&
            (subtype < 0 || ball->getSubType() == static_cast<std::uint32_t>(subtype))) {
            found.push_back(cell);
        }
    }
    return found;
}

std::vector<IBubbleCell*> MechanicsBoard::getQuestAvailableRandomCells(std::size_t count)
{
    std::vector<IBubbleCell*> candidates;
    const Game* level = game();
    for (IBubbleCell* cell : cells()) {
        const BallRef& ball = cell->ball();
        // Blocked and empty cells drop out here, so a shot is aimed only at an open cell holding a
        // prime piece or a worm; the goal test below narrows that further.
        if (cell->getType() != IBubbleCell::OPEN || !ball || !(ball->isOfPrimeType() || ball->isWorm())) {
            continue;
        }
        if (isGoalType(level, ball->type())) {
            candidates.push_back(cell);
        }
    }
    std::vector<IBubbleCell*> chosen;
    // Drawn cells leave the list, so none is chosen twice. Asking for 5 with 3 candidates gives 3,
    // and with no candidates the answer is empty and no random number is used.
    while (chosen.size() < count && !candidates.empty()) {
        const int pick = pf::Random::rules().nextInt(static_cast<int>(candidates.size()));
        chosen.push_back(candidates[static_cast<std::size_t>(pick)]);
        candidates.erase(candidates.begin() + pick);
    }
    return chosen;
}

} // namespace hd
