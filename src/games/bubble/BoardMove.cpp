/*
 * Judges a swap in two stages, first by whether both cells let their pieces go and then by the
 * match rules, and lists the board's swaps by putting neighbouring pairs through both.
 */
#include "games/bubble/BoardMove.h"

#include "com/tovrel/mossgrange/constants/FieldMeasures.h"
#include "games/bubble/BubbleMatch.h"

namespace hd {

bool BoardMove::piecesMove(const CellList& cells) const
{
    // Both positions must lie on the board, since their grid indices go into the list unchecked.
    return cells[_from.gridIdx()]->isEnabledForMove() && cells[_to.gridIdx()]->isEnabledForMove();
}

bool BoardMove::check(IBubbleBoard& board, const CellList& cells, const std::vector<BallRef>& triggers) const
{
    return BubbleMatch::canSwap(board, _from, _to, cells, triggers);
}

std::vector<BoardMove> BoardMove::allTaken(IBubbleBoard& board, const CellList& cells)
{
    std::vector<BoardMove> taken;
    constexpr std::uint32_t SIZE = FieldMeasures::FIELD_SIZE;
    for (std::uint32_t x = 0; x < SIZE; ++x) {
        for (std::uint32_t y = 0; y < SIZE; ++y) {
            // Looking only right and down meets each neighbouring pair once: (3,4) with (4,4)
            // comes up at x = 3 and is not repeated in reverse at x = 4.
            for (const BubblePosition& to : {BubblePosition(x + 1, y), BubblePosition(x, y + 1)}) {
                if (to.x() >= SIZE || to.y() >= SIZE) {
                    continue;
                }
                const BoardMove move(BubblePosition(x, y), to);
                if (move.piecesMove(cells) && move.check(board, cells)) {
                    taken.push_back(move);
                }
            }
        }
    }
    return taken;
}

} // namespace hd
