#include "games/bubble/BoardReshuffle.h"

#include "games/bubble/BubbleSuggest.h"
#include "platform/core/Random.h"

#include <cmath>
#include <utility>

namespace hd {

bool BoardReshuffle::takesPart(const IBubbleCell& cell)
{
    const BallRef& piece = cell.ball();
    return piece && !cell.isAntiMove() && !piece->isIngridient() && piece->isMovable();
}

std::optional<std::vector<BallRef>> BoardReshuffle::deal(const CellList& cells, BubbleSuggest& suggest)
{
    std::vector<BallRef> pieces;
    for (const IBubbleCell* cell : cells) {
        if (takesPart(*cell)) {
            pieces.push_back(cell->ball());
        }
    }
    const std::vector<BallRef> before = pieces;
    // With fewer than two pieces no try changes anything: the board stays without a move.
    if (pieces.size() >= 2) {
        pf::Random& random = pf::Random::rules();
        int counted = 0;
        for (int arrangement = 0; arrangement < ARRANGEMENTS && counted < TRIES; ++arrangement) {
            for (std::size_t i = pieces.size() - 1; i > 0; --i) {
                std::swap(pieces[i], pieces[static_cast<std::size_t>(random.nextInt(static_cast<int>(i + 1)))]);
            }
            place(cells, pieces);
            // An arrangement with a ready line does not count as a try.
            if (suggest.hasCombinations()) {
                continue;
            }
            ++counted;
            if (suggest.getSuggestedComboCells()) {
                return pieces;
            }
        }
    }
    // No arrangement has a move: every cell takes its old piece back.
    place(cells, before);
    return std::nullopt;
}

int BoardReshuffle::sortShuffle(const BallRef&, const BallRef&)
{
    return static_cast<int>(std::floor(pf::Random::rules().next() * 3)) - 1;
}

void BoardReshuffle::place(const CellList& cells, const std::vector<BallRef>& pieces)
{
    // The cells that take part stay the same from try to try: only pieces that take part move, and only into them.
    std::size_t next = 0;
    for (IBubbleCell* cell : cells) {
        if (next < pieces.size() && takesPart(*cell)) {
            cell->setBall(pieces[next++]);
        }
    }
}

} // namespace hd
