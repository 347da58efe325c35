#pragma once

#include "games/bubble/IBubbleCell.h"
#include "games/bubble/balls/BallModel.h"

#include <cstdint>
#include <vector>

namespace hd {

class CellModel;

/// What a booster did when it landed, for the board to play: the cells whose blocker or snow changed (their models
/// hold the change already, and their pictures follow it), the pieces it takes out through the match search, a
/// piece that turns without leaving, and what the level counts of it.
struct BoosterEffect {
    struct CellChange {
        std::uint32_t gridIdx = 0;
        std::uint32_t typeBefore = 0;
        std::uint32_t type = 0;
        int snowBefore = 0;
        int snow = 0;
    };

    std::vector<CellChange> cells;
    /// In the order the board hands them to the match search; none leaves the board settling at once.
    std::vector<BallRef> pieces;
    /// A piece that takes the subtype without leaving the board (the worm's first step).
    BallRef transformed;
    std::uint32_t transformTo = BallModel::DEFAULT;
    /// The picked piece is a butterfly: the level counts it as one.
    BallRef butterfly;
    /// The picked piece is the sand worm's attack: the worm dies with it.
    bool killsSandWorm = false;
};

/// The boosters' effect on the board's cells: the pick on one cell, the locust along a row, the cat on every piece
/// of one kind. Each changes the cells' models as the booster does and answers what it did.
namespace BoosterRules {

/// The piece type of the sand worm's attack.
inline constexpr int SAND_WORM_ATTACK = 31;

/// The pick may land on the cell: a piece that is no ingredient or basket, or a blocker without a piece.
bool takesPick(const IBubbleCell& cell);
/// The cat may land on the cell: a vegetable on a cell that is not frozen.
bool takesCat(const IBubbleCell& cell);

/// The pick melts the cell's snow, then moves a flower or swamp on one step, clears leaves or a mushroom, turns a
/// sleeping worm, or takes the piece.
BoosterEffect pick(CellModel& cell);
/// The locust crosses the row of the board (its 64 cells by grid index): on every cell without snow it moves a
/// flower or swamp on one step, clears leaves, and takes a vegetable that no mushroom holds.
BoosterEffect locust(const std::vector<CellModel*>& cells, std::uint32_t row);
/// The cat takes every piece of the target's type that stands on one of the cells which is not frozen, in the cells'
/// order; it changes no cell.
BoosterEffect cat(const CellList& cells, const IBubbleCell& target);

} // namespace BoosterRules

} // namespace hd
