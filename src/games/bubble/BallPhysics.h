#pragma once

#include "games/bubble/IBubbleCell.h"
#include "games/bubble/vo/BubbleActionVO.h"

#include <memory>
#include <vector>

namespace hd {

class IBubbleBoard;

/// How the pieces fall after a collection: straight down, across holes in the board's shape, diagonally past
/// obstacles, new pieces dropping in, ingredients leaving at their exits.
///
/// A fall is computed in one go on the live cells, which hold their final pieces when it returns; the packs, one
/// per tick of the fall, only replay the changes on screen. Nothing is kept from one fall to the next.
class BallPhysics {
public:
    static constexpr double SPEED_FACTOR = 1.14;
    static constexpr double LEAVING_SPEED_FACTOR = 114;

    BallPhysics() = delete;

    /// Computes one fall and answers its packs in playing order; empty when nothing had to move.
    static std::vector<BubbleActionPack> fallDown(IBubbleBoard& board, const CellList& cells);
    /// A cell with only closed cells below it.
    static bool isBottomCell(const CellList& cells, const IBubbleCell& cell);
    /// Copies of the cells (type, place, piece, snow and key) for a trial fall; the copies share the pieces but
    /// placing a piece in a copy leaves the piece's own position alone. A trial fall on them still takes its new
    /// pieces from the board. No flow of the board calls it.
    static std::vector<std::unique_ptr<IBubbleCell>> createField(const CellList& cells);
};

} // namespace hd
