#pragma once

#include "games/bubble/IBubbleCell.h"

#include <optional>
#include <vector>

namespace hd {

class BubbleSuggest;

/// The reshuffle of a board that has no move left, as the rules decide it: the pieces that may move are dealt again
/// among the cells that hold them until the board has a move and no ready line. It works on the cells alone; the
/// board then flies the pictures of the pieces it returns to their new cells.
class BoardReshuffle {
public:
    /// Arrangements without a ready line that are tried for a move before the reshuffle gives up.
    static constexpr int TRIES = 21;
    /// Arrangements tried in all: those that hold a ready line are not counted among the 21, and with three kinds
    /// barely one in thousands is free of lines.
    static constexpr int ARRANGEMENTS = 20000;

    /// The cell's piece is dealt again: a piece that may move, not an ingredient, on a cell that lets it move.
    static bool takesPart(const IBubbleCell& cell);
    /// Deals the pieces that take part among their cells, each try a fresh shuffle on the rules' chance. When an
    /// arrangement has a move, the cells keep it and the answer is the pieces that took part; otherwise every cell
    /// holds its old piece again and the answer is none. The hint search judges each arrangement on the board it
    /// was made for, whose cells these are.
    static std::optional<std::vector<BallRef>> deal(const CellList& cells, BubbleSuggest& suggest);
    /// −1, 0 or +1 with equal chance; the reshuffle draws a real shuffle instead.
    static int sortShuffle(const BallRef& a, const BallRef& b);

private:
    static void place(const CellList& cells, const std::vector<BallRef>& pieces);
};

} // namespace hd
