/*
 * Picks cells out of a flat cell list, by one coordinate or by the grid indices of a cell's
 * neighbours, and returns new lists of the same pointers.
 */
#include "games/bubble/BubbleFieldUtility.h"

#include <array>

namespace hd {

CellList BubbleFieldUtility::collectAllCellsByDir(const CellList& cells, int n, int dir)
{
    CellList result;
    for (IBubbleCell* cell : cells) {
        const std::uint32_t value = dir == DIR_COLUMN ? cell->y() : cell->x();
        // A negative n matches nothing; without the first test, -1 would become 4294967295 in the
        // cast.
        if (n >= 0 && value == static_cast<std::uint32_t>(n)) {
            result.push_back(cell);
        }
    }
    return result;
}

CellList BubbleFieldUtility::getAviableNeighbors(const CellList& cells, const IBubbleCell& cell, bool withDiagonals)
{
    const std::array<std::uint32_t, 8> indices = {
        cell.neighborGridIndexTop(),         cell.neighborGridIndexLeft(),     cell.neighborGridIndexBottom(),
        cell.neighborGridIndexRight(),       cell.neighborGridIndexTopLeft(),  cell.neighborGridIndexBottomLeft(),
        cell.neighborGridIndexBottomRight(), cell.neighborGridIndexTopRight(),
    };
    const std::size_t count = withDiagonals ? 8 : 4;
    CellList result;
    for (std::size_t i = 0; i < count; ++i) {
        // An index past the end is skipped, so fewer than 4 or 8 cells may come back.
        if (indices[i] < cells.size()) {
            result.push_back(cells[indices[i]]);
        }
    }
    return result;
}

} // namespace hd
