/*
 * Works out, for one special and its centre, the list of board cells it reaches. The public method
 * at the end picks a shape by subtype and passes one empty list to the helpers, which append to
 * it. Stripes walk outwards and can be stopped, area shapes scan the whole board with a test, and
 * the drawn shapes take cells from a candidate pool. Cells and pieces are only read, but the drawn
 * shapes advance the shared rules generator.
 */
#include "games/bubble/BubbleMatch.h"

#include "com/tovrel/mossgrange/constants/FieldMeasures.h"
#include "platform/core/Random.h"

#include <algorithm>

namespace hd {

namespace {

constexpr int SIZE = FieldMeasures::FIELD_SIZE;
constexpr int SPRING = 12;
constexpr int MAX_RANDOM_TARGETS = 3;

// Cells are stored column after column, so x is multiplied and y added. With a SIZE of 9, (2, 3)
// would be index 21, and candidates() gets it back as 21 / 9 and 21 % 9. There is no bounds check:
// callers keep x and y within 0 to SIZE - 1.
const IBubbleCell& at(const CellList& cells, int x, int y)
{
    return *cells[static_cast<std::size_t>(x * SIZE + y)];
}

// A flower counts only while it is not closed; a piece counts whatever the state of its cell.
bool holdsPieceOrFlower(const IBubbleCell& cell)
{
    return cell.ball() || (cell.isFlower() && !cell.isClosed());
}

bool isSpring(const IBubbleCell& cell)
{
    return cell.ball() && cell.ball()->type() == SPRING;
}

/// From the centre outwards in one direction, up to the board's edge or the first spring.
void walkStripe(const CellList& cells, int x, int y, int dx, int dy, std::vector<BubblePosition>& area)
{
    // Starts one step away, so the centre is never added. Cells without a piece are added too,
    // unlike in the area shapes.
    for (int cx = x + dx, cy = y + dy; cx >= 0 && cy >= 0 && cx < SIZE && cy < SIZE; cx += dx, cy += dy) {
        // The spring itself stays out of the area. From (4, 0) going left with a spring at (1, 0),
        // the walk adds (3, 0) and (2, 0) and ends.
        if (isSpring(at(cells, cx, cy))) {
            return;
        }
        area.emplace_back(cx, cy);
    }
}

void horizontalStripe(const CellList& cells, int x, int y, std::vector<BubblePosition>& area)
{
    walkStripe(cells, x, y, -1, 0, area);
    // Each arm is a separate walk, so a spring on the left does not shorten the right.
    walkStripe(cells, x, y, 1, 0, area);
}

void verticalStripe(const CellList& cells, int x, int y, std::vector<BubblePosition>& area)
{
    walkStripe(cells, x, y, 0, -1, area);
    walkStripe(cells, x, y, 0, 1, area);
}

/// The cells, row by row from the top, each row from the left, that pass the test and hold a piece or a flower.
template <class Inside>
void rowsWhere(const CellList& cells, int x, int y, Inside inside, std::vector<BubblePosition>& area)
{
    for (int cy = 0; cy < SIZE; ++cy) {
        for (int cx = 0; cx < SIZE; ++cx) {
            if ((cx != x || cy != y) && inside(cx, cy) && holdsPieceOrFlower(at(cells, cx, cy))) {
                area.emplace_back(cx, cy);
            }
        }
    }
}

void square(const CellList& cells, int x, int y, int radius, std::vector<BubblePosition>& area)
{
    // Only board cells are scanned, so a square at an edge is clipped without further checks.
    // Radius 1 gives at most 8 cells, radius 2 at most 24.
    rowsWhere(
        cells, x, y, [=](int cx, int cy) { return std::abs(cx - x) <= radius && std::abs(cy - y) <= radius; }, area);
}

/// Up to three distinct cells drawn one at a time from the candidates.
void drawTargets(std::vector<BubblePosition> pool, std::vector<BubblePosition>& area)
{
    pf::Random& random = pf::Random::rules();
    // The limit counts what the list already holds, so the list must arrive empty for three draws.
    // A pool of two gives two targets, an empty pool none and no draw.
    while (!pool.empty() && static_cast<int>(area.size()) < MAX_RANDOM_TARGETS) {
        const auto pick = static_cast<std::size_t>(random.nextInt(static_cast<int>(pool.size())));
        area.push_back(pool[pick]);
        // Removing the drawn cell keeps the targets distinct; the pool is a copy, so the caller's
        // list is untouched.
        pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(pick));
    }
}

std::vector<BubblePosition> candidates(const CellList& cells, int x, int y, bool (*test)(const IBubbleCell&))
{
    std::vector<BubblePosition> pool;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const int cx = static_cast<int>(i) / SIZE;
        const int cy = static_cast<int>(i) % SIZE;
        if ((cx != x || cy != y) && test(*cells[i])) {
            pool.emplace_back(cx, cy);
        }
    }
    return pool;
}

bool isPepperTarget(const IBubbleCell& cell)
{
    return cell.ball() && cell.ball()->isOfPrimeType() && !cell.isFrozen();
}

bool isMushroomTarget(const IBubbleCell& cell)
{
    return cell.getType() == IBubbleCell::OPEN && cell.ball() && cell.ball()->isOfPrimeType();
}

/// Every cell but the centre whose piece has one vegetable type, drawn uniformly among the types that stand on the
/// board: the same chances as drawing from all six until one is found, but it ends when none stands.
void oneKind(const CellList& cells, int x, int y, std::vector<BubblePosition>& area)
{
    std::vector<int> present;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const BallRef& ball = cells[i]->ball();
        // The centre is left out here as well as below, so a type standing only at the centre
        // cannot be drawn and give an empty area.
        const bool centre = static_cast<int>(i) == x * SIZE + y;
        if (!centre && ball && ball->isOfBaseType() &&
            std::find(present.begin(), present.end(), ball->type()) == present.end()) {
            present.push_back(ball->type());
        }
    }
    if (present.empty()) {
        return;
    }
    // Sorted so that the type a given random number selects depends on which types are present,
    // not on where they stand.
    std::sort(present.begin(), present.end());
    const int type = present[static_cast<std::size_t>(pf::Random::rules().nextInt(static_cast<int>(present.size())))];
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const BallRef& ball = cells[i]->ball();
        if (static_cast<int>(i) != x * SIZE + y && ball && ball->type() == type) {
            area.emplace_back(static_cast<std::uint32_t>(i) / SIZE, static_cast<std::uint32_t>(i) % SIZE);
        }
    }
}

} // namespace

// Springs stop only the stripes and the L bomb, which is made of the same four walks. A kind
// without a case gives an empty list.
std::vector<BubblePosition> BubbleMatch::getCellsAffectedBySuperPower(const CellList& cells, std::uint32_t kind,
                                                                      const BubblePosition& centre)
{
    // Signed values are needed: a walk steps to -1 to leave the board, and the distance tests
    // subtract past zero.
    const int x = static_cast<int>(centre.x());
    const int y = static_cast<int>(centre.y());
    std::vector<BubblePosition> area;
    switch (kind) {
    case BallModel::STRIPE_HORIZONTAL:
    case BallModel::TIMER_STRIPE_HORIZONTAL:
        horizontalStripe(cells, x, y, area);
        break;
    case BallModel::STRIPE_VERTICAL:
    case BallModel::TIMER_STRIPE_VERTICAL:
        verticalStripe(cells, x, y, area);
        break;
    case BallModel::L_BOMB:
        horizontalStripe(cells, x, y, area);
        verticalStripe(cells, x, y, area);
        break;
    case BallModel::T_BOMB:
        square(cells, x, y, 1, area);
        break;
    case BallModel::SUPERBOMB_WATERMELON:
    case BallModel::TIMER_BOMB_WATERMELON:
        square(cells, x, y, 2, area);
        break;
    case BallModel::SUPERBOMB_TOMATO:
        // Three full columns and three full rows crossing at the centre, clipped at the edges.
        rowsWhere(
            cells, x, y, [=](int cx, int cy) { return std::abs(cx - x) <= 1 || std::abs(cy - y) <= 1; }, area);
        break;
    case BallModel::SUPERBOMB_PUMPKIN:
    case BallModel::SUPERBOMB_MELON:
        rowsWhere(
            cells, x, y, [](int, int) { return true; }, area);
        break;
    case BallModel::SUPERBOMB:
    case BallModel::SUPERBOMB_AUBERGINE:
        oneKind(cells, x, y, area);
        break;
    case BallModel::SUPERBOMB_PEPPER:
        drawTargets(candidates(cells, x, y, isPepperTarget), area);
        break;
    case IBubbleCell::MUSHROOM_INFECTION_PHASE:
        drawTargets(candidates(cells, x, y, isMushroomTarget), area);
        break;
    default:
        break;
    }
    return area;
}

} // namespace hd
