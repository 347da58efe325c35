/*
 * Turns a pair of special pieces into the one combination that their swap sets off. The grid is
 * searched for both pieces, their subtypes choose a branch, and a shared row-by-row walk collects
 * the cells that pass the branch's test. Nothing is resolved here: the result carries cells,
 * scores and markers for the caller, and a pair without a mix gives null. The one change made to a
 * piece is the direction written on a wheel.
 */
#include "games/bubble/BubbleCombination.h"

#include <algorithm>
#include <functional>

namespace hd {

namespace {

constexpr int MIX_SCORE = 60;
constexpr int FIXED_SCORE_STRIPES = 1020;
constexpr int FIXED_SCORE_STRIPE_BOMB = 2700;

bool isStripe(std::uint32_t subtype)
{
    return subtype == BallModel::STRIPE_HORIZONTAL || subtype == BallModel::STRIPE_VERTICAL;
}

// A swapped piece with its cell. The coordinates stay -1 until the piece is found on the grid, and
// subtype() needs a non-null ball.
struct Located {
    BallRef ball;
    int x = -1;
    int y = -1;
    std::uint32_t subtype() const { return ball->getSubType(); }
    BubblePosition position() const { return BubblePosition(x, y); }
    // Column first, then row, the form that activeExlude holds: column 3, row 5 gives "3,5".
    std::string key() const { return std::to_string(x) + "," + std::to_string(y); }
};

/// Walks the rows from the top, each from the left, taking the cells that pass the test once each. With
/// `breakEmpty` a cell without a piece goes to the break list instead.
void take(const std::vector<CellList>& grid, BubbleCombination& mix, bool breakEmpty,
          const std::function<bool(int, int, const IBubbleCell&)>& test)
{
    for (std::size_t y = 0; y < grid.size(); ++y) {
        for (std::size_t x = 0; x < grid[y].size(); ++x) {
            const IBubbleCell& cell = *grid[y][x];
            const BubblePosition position(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
            // Cells already in the mix are skipped, so a cell that a caller put in first keeps its
            // place and is not listed twice.
            if (!test(int(x), int(y), cell) || mix.contains(position)) {
                continue;
            }
            if (cell.ball()) {
                mix.cellCoordinates.push_back(position);
            } else if (breakEmpty) {
                mix.breakCoordinates.push_back(position);
            }
        }
    }
}

/// The super piece's cell, then every piece of the other piece's type.
void superAndKind(const std::vector<CellList>& grid, BubbleCombination& mix, const Located& super, const Located& other)
{
    mix.cellCoordinates.push_back(super.position());
    const int type = other.ball->type();
    // The match is on type alone, so specials of that type are taken along with plain pieces.
    take(grid, mix, false,
         [type](int, int, const IBubbleCell& cell) { return cell.ball() && cell.ball()->type() == type; });
}

} // namespace

CombinationRef BubbleCombination::connectSuperItem(const std::vector<CellList>& grid, const BallRef& first,
                                                   const BallRef& second)
{
    Located a{first};
    Located b{second};
    for (std::size_t y = 0; y < grid.size(); ++y) {
        for (std::size_t x = 0; x < grid[y].size(); ++x) {
            const BallRef& ball = grid[y][x]->ball();
            for (Located* located : {&a, &b}) {
                // Pieces are matched by identity, not by type. Testing ball first keeps a null
                // argument from matching an empty cell.
                if (ball && ball == located->ball && located->x < 0) {
                    located->x = int(x);
                    located->y = int(y);
                }
            }
        }
    }
    // This has to come before the subtypes are read, as subtype() dereferences the ball.
    if (!a.ball || !b.ball || a.x < 0 || b.x < 0) {
        return nullptr;
    }
    auto mix = std::make_shared<BubbleCombination>();
    mix->ballType = 0;
    mix->score = MIX_SCORE;
    mix->priority = PRIORITY_MIX;
    // The second piece's cell is the origin of the mix, and the stripe mixes are centred on it.
    mix->x = b.x;
    mix->y = b.y;
    mix->activeExlude = {a.key(), b.key()};
    const std::uint32_t sa = a.subtype();
    const std::uint32_t sb = b.subtype();
    // Tries the two tests both ways round, so the order of the swapped pieces does not matter.
    const auto either = [&](auto testA, auto testB) { return (testA(sa) && testB(sb)) || (testA(sb) && testB(sa)); };
    const auto is = [](std::uint32_t wanted) { return [wanted](std::uint32_t s) { return s == wanted; }; };
    // Meaningful only when at least one piece is a SUPERBOMB; with none it would still return b.
    const auto superOf = [&]() -> const Located& { return sa == BallModel::SUPERBOMB ? a : b; };
    const auto otherOf = [&]() -> const Located& { return sa == BallModel::SUPERBOMB ? b : a; };

    if (isStripe(sa) && isStripe(sb)) {
        mix->name = "SUPER 4+4";
        mix->fixedComboscore = FIXED_SCORE_STRIPES;
        mix->score = 0;
        // One full row and column: with b at (3,4) on an 8 by 8 grid, 8 + 8 - 1 = 15 cells.
        take(grid, *mix, true, [&](int x, int y, const IBubbleCell&) { return x == b.x || y == b.y; });
    } else if (either(isStripe, is(BallModel::BOMB))) {
        mix->name = "SUPER T+4";
        mix->fixedComboscore = FIXED_SCORE_STRIPE_BOMB;
        mix->score = 0;
        // Three rows and three columns: with b at (3,4) on an 8 by 8 grid, 24 + 24 - 9 = 39 cells.
        take(grid, *mix, true,
             [&](int x, int y, const IBubbleCell&) { return std::abs(x - b.x) <= 1 || std::abs(y - b.y) <= 1; });
    } else if (sa == BallModel::BOMB && sb == BallModel::BOMB) {
        mix->name = "SUPER T+T";
        // The rectangle around both bombs, widened by one cell on each side: bombs at (3,4) and
        // (4,4) give columns 2 to 5 and rows 3 to 5. Bounds beyond the edge do no harm, as only
        // existing cells are walked.
        const int left = std::min(a.x, b.x) - 1;
        const int right = std::max(a.x, b.x) + 1;
        const int top = std::min(a.y, b.y) - 1;
        const int bottom = std::max(a.y, b.y) + 1;
        take(grid, *mix, true,
             [=](int x, int y, const IBubbleCell&) { return x >= left && x <= right && y >= top && y <= bottom; });
    } else if (either(isStripe, is(BallModel::SUPERBOMB))) {
        mix->name = "SUPER 5+4";
        superAndKind(grid, *mix, superOf(), otherOf());
        mix->special = Special{SPECIAL_TURN_TO_STRIPES, {a.position(), b.position()}, std::nullopt};
    } else if (either(is(BallModel::BOMB), is(BallModel::SUPERBOMB))) {
        mix->name = "SUPER 5+T";
        superAndKind(grid, *mix, superOf(), otherOf());
        mix->special = Special{TURN_TO_TIMER_SUPER_BOMB, {}, superOf().position()};
    } else if (sa == BallModel::SUPERBOMB && sb == BallModel::SUPERBOMB) {
        mix->name = "SUPER 5+5";
        take(grid, *mix, false, [](int, int, const IBubbleCell& cell) { return cell.ball() != nullptr; });
    } else if ((sa == BallModel::SUPERBOMB || sb == BallModel::SUPERBOMB) && [&] {
                   const Located& other = otherOf();
                   return other.subtype() != BallModel::BUTTERFLY && other.subtype() != BallModel::WHEEL &&
                          !other.ball->isIngridient();
               }()) {
        mix->name = "SUPER 5";
        superAndKind(grid, *mix, superOf(), otherOf());
    } else if (sa == BallModel::WHEEL || sb == BallModel::WHEEL) {
        mix->name = "WHEEL";
        const Located& wheel = sa == BallModel::WHEEL ? a : b;
        const Located& other = sa == BallModel::WHEEL ? b : a;
        mix->cellCoordinates = {a.position(), b.position()};
        // Points from the other piece to the wheel: a wheel at (4,3) with the other at (3,3) gets
        // (1,0).
        wheel.ball->wheelDirection = {double(wheel.x - other.x), double(wheel.y - other.y)};
        mix->special = Special{WHEEL_ACTIVATE, {}, wheel.position()};
    } else {
        return nullptr;
    }
    return mix;
}

} // namespace hd
