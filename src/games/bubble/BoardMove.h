#pragma once

#include "games/bubble/BubblePosition.h"
#include "games/bubble/IBubbleCell.h"

#include <vector>

namespace hd {

class IBubbleBoard;

/// One move of the player: the pieces of two cells change places, the piece taken first moving from `from` to
/// `to`. It is a plain value that the touch input, the hint and the automatic player make alike; check() says
/// whether the board takes it, and the board plays it (BubbleField::play).
class BoardMove {
public:
    BoardMove(const BubblePosition& from, const BubblePosition& to) : _from(from), _to(to) {}

    const BubblePosition& from() const { return _from; }
    const BubblePosition& to() const { return _to; }

    /// Both cells hold a piece that the player may move and hold it free: no closed cell, blocker, leaves, swamp
    /// or snow.
    bool piecesMove(const CellList& cells) const;
    /// The board takes the move: the cells are orthogonal neighbours and, with their pieces exchanged, a
    /// combination stands in which the moved pieces (or the given triggers) take part. The cells are left as they
    /// were.
    bool check(IBubbleBoard& board, const CellList& cells, const std::vector<BallRef>& triggers = {}) const;
    /// Every move of a piece to its right or lower neighbour whose pieces move and that the board takes, column by
    /// column and, in a column, row by row.
    static std::vector<BoardMove> allTaken(IBubbleBoard& board, const CellList& cells);

    bool operator==(const BoardMove& other) const { return _from == other._from && _to == other._to; }

private:
    BubblePosition _from;
    BubblePosition _to;
};

} // namespace hd
