#pragma once

#include "games/bubble/IBubbleCell.h"

#include <cstdint>

namespace hd {

/// Grid operations shared by every board rule: the flat index, a row or a column of a cell list, a cell's neighbours.
class BubbleFieldUtility {
public:
    /// Keep the cells whose row equals n: applied to the board's list, row n from column 0 to 7.
    static constexpr int DIR_COLUMN = 0;
    /// Keep the cells whose column equals n: column n from the top.
    static constexpr int DIR_ROW = 1;

    BubbleFieldUtility() = delete;

    /// 8 × x + y, for x and y on the board.
    static std::uint32_t calculateGrid2d(std::uint32_t x, std::uint32_t y) { return (x << 3) | y; }
    static CellList collectAllCellsByDir(const CellList& cells, int n, int dir = DIR_ROW);
    /// The cell's neighbours on the board: top, left, bottom, right, then with diagonals top-left, bottom-left,
    /// bottom-right, top-right.
    static CellList getAviableNeighbors(const CellList& cells, const IBubbleCell& cell, bool withDiagonals = false);
};

} // namespace hd
