/*
 * Works out what a booster does to the cells and reports it in a BoosterEffect. The pick and the
 * locust change cell models directly, through a helper that records the difference, while pieces
 * to be taken out are only listed and stay in their cells. The two takes functions are the tests
 * to make before a pick or cat lands, as the effects do not repeat them.
 */
#include "games/bubble/BoosterRules.h"

#include "com/tovrel/mossgrange/constants/FieldMeasures.h"
#include "games/bubble/cells/CellModel.h"

namespace hd::BoosterRules {

namespace {

/// Applies a change to the cell and writes it down when the cell's type or snow moved.
template <typename Change>
void changeCell(BoosterEffect& effect, CellModel& cell, Change change)
{
    // The old values are copied before the change runs, because the cell itself is altered in
    // place. A pick that melts snow and clears leaves therefore gives one record with both
    // differences.
    const BoosterEffect::CellChange before{cell.gridIdx(), cell.getType(), cell.getType(), cell.snow(), cell.snow()};
    change(cell);
    if (cell.getType() != before.typeBefore || cell.snow() != before.snowBefore) {
        effect.cells.push_back({before.gridIdx, before.typeBefore, cell.getType(), before.snowBefore, cell.snow()});
    }
}

} // namespace

bool takesPick(const IBubbleCell& cell)
{
    const BallRef& piece = cell.ball();
    if (piece) {
        return !piece->isIngridient() && !piece->isBasket();
    }
    // Without a piece only a blocker gives the pick something to do; anything else would leave the board locked.
    return cell.isFlower() || cell.isSwamp() || cell.isLeaves() || cell.isMushroom();
}

bool takesCat(const IBubbleCell& cell)
{
    return cell.ball() && cell.ball()->isOfBaseType() && !cell.isFrozen();
}

BoosterEffect pick(CellModel& cell)
{
    BoosterEffect effect;
    // This must be read before the change: cleared leaves have become an open cell, and the piece
    // under them would then be taken by the same pick. Snow does not count as a blocker, so a pick
    // on a snowy cell melts the snow and still reaches the piece.
    const bool blocker = cell.isFlower() || cell.isSwamp() || cell.isLeaves() || cell.isMushroom();
    changeCell(effect, cell, [](CellModel& at) {
        if (at.isSnowCovered()) {
            at.setSnow(0);
        }
        if (at.isFlower() || at.isSwamp()) {
            at.upgradeCellType();
        } else if (at.isLeaves() || at.isMushroom()) {
            at.changeType(IBubbleCell::OPEN);
        }
    });
    const BallRef& piece = cell.ball();
    if (blocker || !piece) {
        return effect;
    }
    if (piece->getSubType() == BallModel::WORM_TRANFORM_1) {
        effect.transformed = piece;
        effect.transformTo = BallModel::WORM_TRANFORM_2;
        return effect;
    }
    // Unlike the first worm step, which returns above with no piece listed, this one goes on and
    // is also listed for removal.
    if (piece->getSubType() == BallModel::WORM_TRANFORM_2) {
        effect.butterfly = piece;
    }
    effect.killsSandWorm = piece->type() == SAND_WORM_ATTACK;
    effect.pieces.push_back(piece);
    return effect;
}

BoosterEffect locust(const std::vector<CellModel*>& cells, std::uint32_t row)
{
    BoosterEffect effect;
    for (std::uint32_t column = 0; column < FieldMeasures::FIELD_SIZE; ++column) {
        // Cells lie column after column, so with a field size of 8, row 2 of column 3 is index 26.
        // The row must be below the field size, or the index falls into the next column.
        const std::size_t index = column * FieldMeasures::FIELD_SIZE + row;
        CellModel* cell = index < cells.size() ? cells[index] : nullptr;
        if (!cell || cell->isSnowCovered()) {
            continue;
        }
        if (cell->isFlower() || cell->isSwamp()) {
            changeCell(effect, *cell, [](CellModel& at) { at.upgradeCellType(); });
        } else if (cell->isLeaves()) {
            changeCell(effect, *cell, [](CellModel& at) { at.changeType(IBubbleCell::OPEN); });
        } else if (!cell->isMushroom() && cell->ball() && cell->ball()->isOfBaseType()) {
            // Reached only when no blocker was changed, so one pass either works on a blocker or
            // takes the piece, not both.
            effect.pieces.push_back(cell->ball());
        }
    }
    return effect;
}

BoosterEffect cat(const CellList& cells, const IBubbleCell& target)
{
    BoosterEffect effect;
    if (!target.ball()) {
        return effect;
    }
    const int type = target.ball()->type();
    for (const IBubbleCell* cell : cells) {
        // The target gets no special treatment: it is listed when the loop meets its cell, and a
        // frozen one is passed over.
        if (cell && cell->ball() && cell->ball()->type() == type && !cell->isFrozen()) {
            effect.pieces.push_back(cell->ball());
        }
    }
    return effect;
}

} // namespace hd::BoosterRules
