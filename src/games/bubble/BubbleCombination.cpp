/*
 * Searches the board for groups of pieces that must go: lines of three to five, pairs of
 * three-piece lines in a 3 by 3 window, a watermelon whose timer has run out, and ingredients
 * ready for delivery. For a match, a window is laid with its top-left corner at the given cell,
 * count and sides rule out types that cannot fit, and matchWindow() gathers the cells on full
 * lines. A search returns a new combination, or null when nothing is found, and leaves the board
 * unchanged. The score display is a separate step that reads the pieces still in their cells.
 */
#include "games/bubble/BubbleCombination.h"

#include "com/tovrel/mossgrange/constants/FieldMeasures.h"
#include "games/bubble/IBubbleBoard.h"
#include "games/bubble/balls/BallCreator.h"
#include "games/bubble/balls/IngridientBall.h"

#include <algorithm>
#include <cstdlib>

namespace hd {

namespace {

constexpr int SIZE = FieldMeasures::FIELD_SIZE;
constexpr int TIMER_RADIUS = 2;

bool onBoard(int x, int y)
{
    return x >= 0 && y >= 0 && x < SIZE && y < SIZE;
}

const IBubbleCell* cellAt(const CellList& cells, int x, int y)
{
    // The list runs column by column, so (x, y) sits at x * SIZE + y and (1, 0) follows a whole
    // column. Coordinates off the board give null, which lets callers probe past the edges.
    return onBoard(x, y) ? cells[static_cast<std::size_t>(x * SIZE + y)] : nullptr;
}

/// The piece type at (x, y), or 0 for none.
int typeAt(const CellList& cells, int x, int y)
{
    const IBubbleCell* cell = cellAt(cells, x, y);
    return cell && cell->ball() ? cell->ball()->type() : 0;
}

bool unfrozenOfType(const CellList& cells, int x, int y, int type)
{
    const IBubbleCell* cell = cellAt(cells, x, y);
    // Unlike typeAt(), this leaves out a frozen piece: it may lie inside a run, but it neither
    // begins one nor links its neighbours.
    return cell && cell->ball() && cell->ball()->type() == type && !cell->isFrozen();
}

bool inWindow(const pf::Rectangle& window, int x, int y)
{
    // A neighbour beyond the window must not count, or a longer row on the board would raise the
    // connection sum of a shorter pattern.
    return window.contains(x, y) && BubbleCombination::FIELD_RECT.contains(x, y);
}

bool isMatchableType(int type)
{
    // Two ingredient types are excluded by name, so three of them in a row make no match.
    return type >= 1 && type <= BallCreator::N_BALLS && type != IngridientBall::INGREDIENT_PEPPER_BOX &&
           type != IngridientBall::INGREDIENT_ID_2;
}

struct Segment {
    int x;
    int y;
    int width;
    int height;

    // The upper bounds are exclusive: a segment at x = 2 with width 3 covers 2, 3 and 4.
    bool contains(int cx, int cy) const { return cx >= x && cy >= y && cx < x + width && cy < y + height; }
};

/// Consecutive cells from (x, y) holding the type, frozen or not, up to the window's edge.
int runLength(const CellList& cells, int x, int y, int dx, int dy, int type, const pf::Rectangle& window)
{
    int length = 0;
    // The count only looks forward from the given cell, so the second piece of a row of three
    // gives 2 and does not start the line again.
    while (window.contains(x, y) && typeAt(cells, x, y) == type) {
        ++length;
        x += dx;
        y += dy;
    }
    return length;
}

bool sideHolds(const CellList& cells, const pf::Rectangle& window, int type, int x0, int y0, int dx, int dy, int n)
{
    for (int i = 0; i < n; ++i) {
        const int x = x0 + dx * i;
        const int y = y0 + dy * i;
        // One piece of the type is enough for a side, provided it has an unfrozen neighbour of its
        // type inside the window.
        if (onBoard(x, y) && typeAt(cells, x, y) == type && BubbleCombination::isConnected(cells, x, y, window) > 0) {
            return true;
        }
    }
    return false;
}

bool sidesHold(const CellList& cells, const pf::Rectangle& window, int type)
{
    const int x = static_cast<int>(window.x);
    const int y = static_cast<int>(window.y);
    const int w = static_cast<int>(window.width);
    const int h = static_cast<int>(window.height);
    // Sides share their corners, and in a window one cell high top and bottom are the same row. An
    // L along the left and bottom edges passes: its upper end serves the top, its right end the
    // right side.
    return sideHolds(cells, window, type, x, y, 1, 0, w) && sideHolds(cells, window, type, x, y + h - 1, 1, 0, w) &&
           sideHolds(cells, window, type, x, y, 0, 1, h) && sideHolds(cells, window, type, x + w - 1, y, 0, 1, h);
}

/// The types of the unfrozen pieces in the window with their counts, in the order first met row by row.
std::vector<std::pair<int, int>> countTypes(const CellList& cells, const pf::Rectangle& window)
{
    std::vector<std::pair<int, int>> counts;
    for (int y = static_cast<int>(window.y); y < window.bottom(); ++y) {
        for (int x = static_cast<int>(window.x); x < window.right(); ++x) {
            const IBubbleCell* cell = cellAt(cells, x, y);
            // Frozen pieces are left out, so a row of three with one frozen counts 2 and fails the
            // pattern's itemsCount.
            if (!cell || !cell->ball() || cell->isFrozen()) {
                continue;
            }
            const int type = cell->ball()->type();
            auto entry = std::find_if(counts.begin(), counts.end(), [type](const auto& e) { return e.first == type; });
            if (entry == counts.end()) {
                counts.emplace_back(type, 1);
            } else {
                ++entry->second;
            }
        }
    }
    return counts;
}

bool isOneOf(const std::vector<int>& values, int value)
{
    return std::find(values.begin(), values.end(), value) != values.end();
}

/// The cells of the type that lie on the lines found in the window, and their connection sum.
CombinationRef matchWindow(const CellList& cells, const BubbleCombination::Pattern& pattern,
                           const pf::Rectangle& window, int type)
{
    std::vector<Segment> segments;
    auto combination = std::make_shared<BubbleCombination>();
    int connections = 0;
    const int w = static_cast<int>(window.width);
    const int h = static_cast<int>(window.height);
    for (int y = static_cast<int>(window.y); y < window.bottom(); ++y) {
        for (int x = static_cast<int>(window.x); x < window.right(); ++x) {
            if (!unfrozenOfType(cells, x, y, type)) {
                continue;
            }
            // Each pattern's lines are as long as the window's longer side, so they start at its
            // left or top edge, and the row-by-row scan meets that start before the line's other
            // cells. Once enough lines are known the search stops: a 3 by 3 window full of one
            // type yields its top row and left column, five cells.
            if (segments.size() < pattern.lines.size()) {
                if (isOneOf(pattern.lines, runLength(cells, x, y, 1, 0, type, window))) {
                    segments.push_back({x, y, w, 1});
                }
                if (isOneOf(pattern.lines, runLength(cells, x, y, 0, 1, type, window))) {
                    segments.push_back({x, y, 1, h});
                }
            }
            // Tested after the search for lines, so that the cell which starts a line belongs to
            // it.
            const bool onSegment =
                std::any_of(segments.begin(), segments.end(), [x, y](const Segment& s) { return s.contains(x, y); });
            if (onSegment) {
                combination->cellCoordinates.emplace_back(x, y);
                connections += BubbleCombination::isConnected(cells, x, y, window);
            }
        }
    }
    // A chain of n pieces has n - 1 links, each counted from both ends: three in a row give 1 + 2
    // + 1 = 4, which is 2 * 3 - 2, and an L of five gives 8. A frozen piece inside a run adds
    // nothing to the sum.
    if (connections < 2 * pattern.itemsCount - 2 || segments.size() < pattern.lines.size()) {
        return nullptr;
    }
    return combination;
}

std::string joined(const std::vector<int>& values)
{
    std::string text;
    for (std::size_t i = 0; i < values.size(); ++i) {
        text += (i ? "," : "") + std::to_string(values[i]);
    }
    return text;
}

} // namespace

const std::vector<BubbleCombination::Pattern>& BubbleCombination::COMBINATIONS()
{
    // The order is the priority. searchForCombination() walks from the end, so five in a row are
    // reported as five and not as the three they begin with; a new pattern must be placed by its
    // strength.
    static const std::vector<Pattern> table = {
        {TYPE_LINE_3, 3, 1, 3, {3}, SCORE_LINE3, {}},
        {TYPE_LINE_4, 4, 1, 4, {4}, SCORE_LINE4, {}},
        {TYPE_2_PARTS, 3, 3, 5, {3, 3}, SCORE_LINE5, {}},
        {TYPE_LINE_5, 5, 1, 5, {5}, SCORE_LINE5, {static_cast<int>(BallModel::SUPERBOMB)}},
    };
    return table;
}

bool BubbleCombination::contains(const BubblePosition& position) const
{
    return std::find(cellCoordinates.begin(), cellCoordinates.end(), position) != cellCoordinates.end();
}

std::string BubbleCombination::toString() const
{
    std::string text =
        "[" + name + "], priority=" + std::to_string(priority) + ", generate=" + std::to_string(generate);
    if (score > 0) {
        text += ", scorePerItem=" + std::to_string(score);
    }
    text += ", id: " + std::to_string(ballType);
    if (!activeExlude.empty()) {
        text += ", exlude: ";
        for (std::size_t i = 0; i < activeExlude.size(); ++i) {
            text += (i ? ";" : "") + activeExlude[i];
        }
    }
    text += ", cells: ";
    for (const BubblePosition& position : cellCoordinates) {
        text += position.toString();
    }
    return text;
}

int BubbleCombination::isConnected(const CellList& cells, int x, int y, const pf::Rectangle& window)
{
    // The cell itself may be frozen, only its neighbours may not. The middle of a row of three
    // gives 2 and each end 1.
    const int type = typeAt(cells, x, y);
    if (type == 0) {
        return 0;
    }
    static constexpr int OFFSETS[4][2] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}};
    int count = 0;
    for (const auto& offset : OFFSETS) {
        const int nx = x + offset[0];
        const int ny = y + offset[1];
        if (inWindow(window, nx, ny) && unfrozenOfType(cells, nx, ny, type)) {
            ++count;
        }
    }
    return count;
}

CombinationRef BubbleCombination::searchForCombination(const CellList& cells, int x, int y, const IBubbleCell* cell)
{
    if (cell) {
        // A bomb due at this cell goes before the lines; without a cell only lines are searched.
        if (CombinationRef timer = checkTimerBomb(cells, *cell, x, y)) {
            return timer;
        }
    }
    const std::vector<Pattern>& table = COMBINATIONS();
    for (int index = static_cast<int>(table.size()) - 1; index >= 0; --index) {
        const Pattern& pattern = table[static_cast<std::size_t>(index)];
        std::vector<std::pair<int, int>> orientations = {{pattern.side1, pattern.side2}};
        // A 3 by 1 pattern is tried as 1 by 3 as well, while turning a square window would only
        // repeat the same search.
        if (pattern.side1 != pattern.side2) {
            orientations.emplace_back(pattern.side2, pattern.side1);
        }
        for (std::size_t o = 0; o < orientations.size(); ++o) {
            const auto [w, h] = orientations[o];
            const pf::Rectangle window{double(x), double(y), double(w), double(h)};
            if (!FIELD_RECT.containsRect(window)) {
                continue; // a side off the board never holds the type
            }
            // At most one type can reach the count: a line needs its whole window, and in nine
            // cells two types cannot have five each. The order of the counts therefore does not
            // decide the result.
            for (const auto& [type, count] : countTypes(cells, window)) {
                if (!isMatchableType(type) || count < pattern.itemsCount || !sidesHold(cells, window, type)) {
                    continue;
                }
                CombinationRef found = matchWindow(cells, pattern, window, type);
                if (!found) {
                    continue;
                }
                found->ballType = type;
                found->name = pattern.name;
                found->score = pattern.score;
                found->priority = index;
                found->x = x;
                found->y = y;
                // These two types override the pattern: the first generates the second, and the
                // second gets -1. Otherwise a pattern with a single entry gives it in both
                // orientations, as front() and back() are then the same.
                if (type == static_cast<int>(BallModel::WORM_TRANFORM_1)) {
                    found->generate = static_cast<int>(BallModel::WORM_TRANFORM_2);
                } else if (type == static_cast<int>(BallModel::WORM_TRANFORM_2)) {
                    found->generate = -1;
                } else if (!pattern.generate.empty()) {
                    found->generate = o == 0 ? pattern.generate.front() : pattern.generate.back();
                }
                // This pattern lists nothing to generate; for types 1 to 6 the layout of the found
                // cells decides.
                if (pattern.name == TYPE_2_PARTS && type >= 1 && type <= 6) {
                    found->generate = defineCombinationShape(*found);
                }
                return found;
            }
        }
    }
    return nullptr;
}

int BubbleCombination::defineCombinationShape(const BubbleCombination& combination)
{
    int most = 0;
    for (const BubblePosition& a : combination.cellCoordinates) {
        int neighbours = 0;
        for (const BubblePosition& b : combination.cellCoordinates) {
            const int dx = std::abs(int(a.x()) - int(b.x()));
            const int dy = std::abs(int(a.y()) - int(b.y()));
            // Offsets in a 3 by 3 window are at most 2, and among those only (1, 0) and (0, 1)
            // give 1. A diagonal (1, 1) gives 0, (2, 0) gives 2 and (2, 1) gives 3, so none of
            // these count as neighbours.
            if ((dx ^ dy) == 1) {
                ++neighbours;
            }
        }
        most = std::max(most, neighbours);
    }
    // In an L no piece has more than 2 neighbours, the corner included; in a T the piece where the
    // stem meets the bar has 3.
    switch (most) {
    case 2:
        return static_cast<int>(BallModel::L_BOMB);
    case 3:
        return static_cast<int>(BallModel::T_BOMB);
    default:
        return -1;
    }
}

CombinationRef BubbleCombination::checkTimerBomb(const CellList& cells, const IBubbleCell& cell, int x, int y)
{
    const BallRef& ball = cell.ball();
    // Only a delay of exactly 0 sets the bomb off; with any other value the caller goes on to the
    // lines.
    if (!ball || ball->getSubType() != BallModel::TIMER_BOMB_WATERMELON || ball->detonationDelay != 0) {
        return nullptr;
    }
    auto combination = std::make_shared<BubbleCombination>();
    combination->ballType = ball->type();
    combination->name = "Timer Boom #" + std::to_string(BallModel::TIMER_BOMB_WATERMELON);
    combination->score = SCORE_ACTIVE;
    combination->priority = PRIORITY_TIMER;
    combination->x = x;
    combination->y = y;
    combination->fixedComboscore = ball->fixedCombinationScore;
    combination->ignoreIntersect = true;
    combination->timerBombSubtype = static_cast<int>(BallModel::TIMER_BOMB_WATERMELON);
    // Two cells each way make 25 at most. Past an edge cellAt() gives null, so a bomb at (0, 0)
    // reaches no more than 9.
    for (int cy = y - TIMER_RADIUS; cy <= y + TIMER_RADIUS; ++cy) {
        for (int cx = x - TIMER_RADIUS; cx <= x + TIMER_RADIUS; ++cx) {
            const IBubbleCell* target = cellAt(cells, cx, cy);
            if (!target || !target->ball()) {
                continue;
            }
            // The watermelon itself always goes, even from a frozen cell: left standing it would explode again
            // at every search and the board would never come to rest.
            const bool self = cx == x && cy == y;
            if (self || (target->ball()->isOfBaseType() && !target->isFrozen())) {
                combination->cellCoordinates.emplace_back(cx, cy);
            }
        }
    }
    return combination;
}

namespace {

CombinationRef deliveryOf(std::vector<BubblePosition> positions, const std::vector<int>& types)
{
    if (positions.empty()) {
        return nullptr;
    }
    auto combination = std::make_shared<BubbleCombination>();
    // Both lists grow together, so types is not empty here. Several ingredients become one
    // combination that carries the type of the first, while its name lists them all.
    combination->ballType = types.front();
    combination->name = "Ingridient(s) fall #" + joined(types);
    combination->special = BubbleCombination::Special{BubbleCombination::INGRIDIENT_FALL_DOWN, {}, std::nullopt};
    combination->priority = BubbleCombination::PRIORITY_INGREDIENTS;
    combination->ignoreIntersect = true;
    combination->cellCoordinates = std::move(positions);
    return combination;
}

const IngridientBall* waitingIngredient(const IBubbleCell& cell)
{
    const auto* ingredient = dynamic_cast<const IngridientBall*>(cell.ball().get());
    // An ingredient marked as fallen is already on its way out, and finding it again would deliver
    // it twice.
    return ingredient && !ingredient->isFallen ? ingredient : nullptr;
}

} // namespace

CombinationRef BubbleCombination::checkIngridients(const IBubbleBoard& board, const CellList& cells)
{
    const bool keyMode = board.hasKeyCollectPepperbox();
    std::vector<BubblePosition> positions;
    std::vector<int> types;
    for (int x = 0; x < SIZE; ++x) {
        for (int y = SIZE - 1; y >= 0; --y) {
            const IBubbleCell* cell = cellAt(cells, x, y);
            // Each column is climbed from the bottom past closed cells, empty cells that pieces
            // can move through and, in key mode, cells whose key type is not 3. The first other
            // cell ends the climb: an ingredient there is delivered, while an ordinary piece there
            // keeps an ingredient above it waiting.
            const bool skipped = cell->isClosed() || (!cell->ball() && cell->isBallFreeToMoveCell()) ||
                                 (keyMode && cell->keyType() != 3);
            if (skipped) {
                continue;
            }
            if (const IngridientBall* ingredient = waitingIngredient(*cell)) {
                positions.emplace_back(x, y);
                types.push_back(ingredient->type());
            }
            break;
        }
    }
    return deliveryOf(std::move(positions), types);
}

CombinationRef BubbleCombination::checkIngridientsMap(const IBubbleBoard& board, const CellList& cells)
{
    const bool keyMode = board.hasKeyCollectPepperbox();
    std::vector<BubblePosition> positions;
    std::vector<int> types;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        // An ingredient counts wherever it stands, whatever lies below it. Each entry of the list
        // is dereferenced, so none may be null.
        const IngridientBall* ingredient = waitingIngredient(*cells[i]);
        if (ingredient && (!keyMode || cells[i]->keyType() == 3)) {
            // The inverse of cellAt(): the quotient is the column and the remainder the row.
            positions.emplace_back(static_cast<std::uint32_t>(i) / SIZE, static_cast<std::uint32_t>(i) % SIZE);
            types.push_back(ingredient->type());
        }
    }
    return deliveryOf(std::move(positions), types);
}

void BubbleCombination::showScoreForCombination(IBubbleBoard& board, const CellList& cells,
                                                const BubbleCombination& combination)
{
    if (combination.cellCoordinates.empty()) {
        return;
    }
    int value = 0;
    const int damage = board.extraDamagePerPiece();
    for (const BubblePosition& position : combination.cellCoordinates) {
        const BallRef& ball = cells[position.gridIdx()]->ball();
        // An empty cell still adds 1 plus the damage. Three pieces without extra value and a
        // damage of 2 make 3 * (1 + 0 + 2) = 9.
        value += 1 + (ball ? ball->extraValueTotal() : 0) + damage;
    }
    const BallRef& last = cells[combination.cellCoordinates.back().gridIdx()]->ball();
    // The last cell alone decides whether a number appears, so the call must come before the
    // pieces leave their cells.
    if (!last || !board.checkElementForExtraValue(*last)) {
        return;
    }
    if (combination.ballType == static_cast<int>(BallModel::WORM_TRANFORM_2)) {
        // The sum is dropped for this type, which shows 1 whatever the size of the group.
        value = 1;
    }
    // Integer division picks index 1 of three cells and index 2 of four; if that cell is empty, no
    // number is shown.
    const BubblePosition& middle = combination.cellCoordinates[combination.cellCoordinates.size() / 2];
    if (const BallRef& at = cells[middle.gridIdx()]->ball()) {
        board.showComboScore(value, *at);
    }
}

} // namespace hd
