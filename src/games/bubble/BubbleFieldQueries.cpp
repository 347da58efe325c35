// What the rest of the game asks of the board: cells and pieces by position, under a point and by kind, and the
// board's diagnostic text.
#include "games/bubble/BubbleField.h"

#include "data/Game.h"
#include "games/bubble/BubbleSuggest.h"
#include "games/bubble/balls/BallImage.h"
#include "games/bubble/balls/BaseBall.h"
#include "games/bubble/cells/BubbleCell.h"
#include "platform/core/Random.h"

#include <cmath>

namespace hd {

namespace {

// Answers questions about the board from the cell tables without changing them. Lookups turn a
// position into the index column * FIELD_SIZE + row, and searches by kind walk _cells or _list,
// which name the same cells in the same order. The quest queries build on one another: the
// vulnerable cells are narrowed to the goal's types, and the random cells are drawn from those.
// createFieldCells must have filled the tables before a cell is looked up by index.
constexpr int NEIGHBOUR_DIRECTIONS = 4;

std::string flagText(bool value)
{
    return value ? "true" : "false";
}

bool matchesKind(const BallModel& piece, int type, int subtype)
{
    // -1 stands for any value: (-1, -1) accepts every piece, and (3, -1) accepts type 3 whatever
    // its subtype.
    return (type == -1 || piece.type() == type) && (subtype == -1 || static_cast<int>(piece.getSubType()) == subtype);
}

} // namespace

BallRef BubbleField::getBallByPosition(std::uint32_t gridIdx) const
{
    return gridIdx < FIELD2D_SIZE ? _list[gridIdx]->ball() : nullptr;
}

const BubblePosition& BubbleField::getBubblePositionByGridIdx(std::uint32_t gridIdx) const
{
    // at() throws std::out_of_range for an index past the table, whereas getBallByPosition answers
    // null.
    return _positions.at(gridIdx);
}

const BubblePosition& BubbleField::getBubblePositionByCellCoord(std::uint32_t column, std::uint32_t row) const
{
    // Row must be below FIELD_SIZE, because at() checks only the combined index.
    return _positions.at(column * FIELD_SIZE + row);
}

BubbleCell* BubbleField::getCellByCoords(const pf::Point& point) const
{
    const pf::Point local = globalToLocal(point);
    // The floor matters left of and above the board: a bare cast would turn -0.5 into 0 and report
    // an outside point as column or row 0.
    const int column = static_cast<int>(std::floor(local.x / IBubbleCell::CELL_SIZE));
    const int row = static_cast<int>(std::floor(local.y / IBubbleCell::CELL_SIZE));
    const std::uint32_t idx = IBubbleCell::checkBorderAndCalcIndex(column, row);
    return idx == BubblePosition::NONE_INDEX ? nullptr : _cells[idx].get();
}

BubbleCell* BubbleField::getNeihgborCellNotEmptyByCoors(const pf::Point& point) const
{
    BubbleCell* cell = getCellByCoords(point);
    // A point off the board gives null and a filled cell gives itself; only an empty cell starts
    // the search through the directions.
    if (!cell || cell->ball()) {
        return cell;
    }
    for (int direction = 0; direction < NEIGHBOUR_DIRECTIONS; ++direction) {
        if (BubbleCell* found = searchNotEmptyCellbyDir(*cell, direction)) {
            return found;
        }
    }
    return nullptr;
}

BubbleCell* BubbleField::searchNotEmptyCellbyDir(BubbleCell& start, int direction) const
{
    BubbleCell* current = &start;
    while (current) {
        // Each cell on the line is asked for all its neighbours, so the piece found may lie beside
        // the line. The start cell's own neighbours come first, which means a piece right next to
        // it is found in direction 0 already.
        for (IBubbleCell* neighbour : current->allNighbors()) {
            if (neighbour && neighbour->ball()) {
                return _cells[neighbour->gridIdx()].get();
            }
        }
        // The walk ends with null once there is no further cell in this direction.
        IBubbleCell* next = current->getNeighborByDir(direction);
        current = next ? _cells[next->gridIdx()].get() : nullptr;
    }
    return nullptr;
}

bool BubbleField::hasAnyBallOfType(int type, int subtype) const
{
    for (IBubbleCell* cell : _list) {
        if (cell->ball() && matchesKind(*cell->ball(), type, subtype)) {
            return true;
        }
    }
    return false;
}

std::vector<BubbleCell*> BubbleField::getCellsWithBallsOfType(int type, int subtype) const
{
    std::vector<BubbleCell*> cells;
    for (const auto& cell : _cells) {
        if (cell->ball() && matchesKind(*cell->ball(), type, subtype)) {
            cells.push_back(cell.get());
        }
    }
    return cells;
}

std::vector<BubbleCell*> BubbleField::getAvailableCells() const
{
    std::vector<BubbleCell*> cells;
    for (const auto& cell : _cells) {
        if (cell->ball() && BubbleCell::isVulnerableToSwamp(*cell)) {
            cells.push_back(cell.get());
        }
    }
    return cells;
}

std::vector<BubbleCell*> BubbleField::getQuestAvailableCells() const
{
    std::vector<BubbleCell*> cells;
    for (BubbleCell* cell : getAvailableCells()) {
        for (const auto& [type, count] : _gameData->ingredientsForCompleteQuest) {
            if (cell->ball()->type() == type) {
                cells.push_back(cell);
                // Stops at the first goal that fits, so a cell enters the list once even if two
                // goals name its type.
                break;
            }
        }
    }
    return cells;
}

std::vector<BubbleCell*> BubbleField::getQuestAvailableRandomCells(int count) const
{
    std::vector<BubbleCell*> pool = getQuestAvailableCells();
    std::vector<BubbleCell*> drawn;
    // Draws without putting back: a drawn cell leaves the pool and cannot come twice. With 2 cells
    // in the pool and a count of 5 the result holds 2; a count of 0 or less gives an empty list.
    while (static_cast<int>(drawn.size()) < count && !pool.empty()) {
        const auto at = static_cast<std::size_t>(pf::Random::rules().nextInt(static_cast<int>(pool.size())));
        drawn.push_back(pool[at]);
        pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(at));
    }
    return drawn;
}

int BubbleField::countBubbles() const
{
    int count = 0;
    for (IBubbleCell* cell : _list) {
        if (!cell->ball()) {
            continue;
        }
        pf::Ref<BaseBall> view = BaseBall::existing(*cell->ball());
        // A piece without a view or a current picture is not counted, nor is one whose picture is
        // playing its death, although its cell still holds it.
        if (view && view->currentImage() && view->currentImage()->animationType() != BallImage::ANIMATION_DIE) {
            ++count;
        }
    }
    return count;
}

std::string BubbleField::getDump() const
{
    std::string cells;
    for (IBubbleCell* cell : _list) {
        // The cast holds because createFieldCells fills _list with BubbleCell objects only.
        cells += static_cast<BubbleCell*>(cell)->toString() + ",";
    }
    std::string tileMap;
    for (const auto& row : _gameData->tileMap) {
        tileMap += "[";
        for (int value : row) {
            tileMap += std::to_string(value) + ",";
        }
        tileMap += "]";
    }
    std::string triggers;
    for (const BallRef& piece : _triggers) {
        triggers += (piece ? piece->toString() : "null") + ",";
    }
    std::string hint = "null";
    // "null" means that no suggestion is cached; a cached but empty one prints as nothing.
    if (_suggest && _suggest->cache()) {
        hint = "";
        for (IBubbleCell* cell : *_suggest->cache()) {
            hint += BubblePosition(cell->x(), cell->y()).toString();
        }
    }
    const std::vector<std::string> lines = {
        "* BubbleField : \n",
        "- somethingGoingOn : " + flagText(somethingGoingOnFlag),
        "- _actionStack : " + std::to_string(_stepQueue.size()),
        "- _animData : " + std::to_string(_fallSteps.size()),
        "- _fieldCells : " + cells,
        "- _gameFinished : " + flagText(_finished),
        "- _lastCombination : " + (_lastCombination ? _lastCombination->toString() : std::string("null")),
        "- _lastRandomType : " + std::to_string(_lastDrawnType),
        "- _swampExpansionAllowed : " + flagText(_swampExpansionAllowed),
        "- _triggerBalls : " + triggers,
        "- _tweens : " + std::to_string(_tweens.size()),
        "- _weCanMove : " + flagText(_weCanMove),
        "- fieldData : " + tileMap,
        "- ingridientsToAdd : " + std::to_string(ingridientsToAdd),
        "- selectedBall : " + (_selectedBall ? _selectedBall->toString() : std::string("null")),
        "- suggest : " + hint,
    };
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // The heading already ends in a line break and the join adds another, so an empty line
        // follows it in the text.
        text += (i == 0 ? "" : "\n") + lines[i];
    }
    return text;
}

} // namespace hd
