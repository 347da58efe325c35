#pragma once

#include "games/bubble/BubblePosition.h"
#include "games/bubble/IBubbleCell.h"
#include "platform/core/Geometry.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hd {

class IBubbleBoard;

/// One combination found on the board: the cells resolved together, their points, the special piece it makes;
/// and the pattern search that finds combinations from one origin cell.
///
/// The patterns are three, four or five in a line and two lines of three in a 3 × 3 window; a line of four makes no
/// special piece, a line of five the super vegetable of its kind, a corner an L bomb and a three-way join a T bomb.
/// The search also builds the explosion of a timer watermelon and the delivery of ingredients standing at their
/// exits.
class BubbleCombination {
public:
    static constexpr std::string_view TYPE_LINE_3 = "line3";
    static constexpr std::string_view TYPE_LINE_4 = "line4";
    static constexpr std::string_view TYPE_LINE_5 = "line5";
    static constexpr std::string_view TYPE_2_PARTS = "2parts";
    static constexpr int SPECIAL_TURN_TO_STRIPES = 1;
    static constexpr int TURN_TO_TIMER_SUPER_BOMB = 2;
    static constexpr int INGRIDIENT_FALL_DOWN = 3;
    static constexpr int WHEEL_ACTIVATE = 4;
    static constexpr int SCORE_LINE3 = 20;
    static constexpr int SCORE_LINE4 = 30;
    static constexpr int SCORE_LINE5 = 40;
    static constexpr int SCORE_ACTIVE = 60;
    static constexpr int PRIORITY_TIMER = 1000;
    static constexpr int PRIORITY_MIX = 2000;
    static constexpr int PRIORITY_INGREDIENTS = 3000;
    static inline const pf::Rectangle FIELD_RECT{0, 0, 8, 8};

    /// A pattern of the table; its index is its priority.
    struct Pattern {
        std::string_view name;
        int side1;
        int side2;
        int itemsCount;
        std::vector<int> lines;
        int score;
        std::vector<int> generate;
    };
    static const std::vector<Pattern>& COMBINATIONS();

    /// The marker of a delivery or a mix, which decides the records of its cells.
    struct Special {
        int type = 0;
        std::vector<BubblePosition> except;
        std::optional<BubblePosition> point;
    };

    int ballType = 0;
    std::vector<BubblePosition> cellCoordinates;
    /// Cells without a piece that a mix breaks.
    std::vector<BubblePosition> breakCoordinates;
    std::string name;
    int score = 0;
    int cascade = 0;
    int fixedComboscore = -1;
    int generate = -1;
    std::optional<Special> special;
    bool ignoreIntersect = false;
    int priority = 0;
    /// "column,row" of the cells whose pieces are not fired (mixes only).
    std::vector<std::string> activeExlude;
    int timeout = 0;
    bool isStrongTriggered = false;
    int x = 0;
    int y = 0;
    int timerBombSubtype = 0;
    BallRef triggerBall;

    bool contains(const BubblePosition& position) const;
    std::string toString() const;

    /// The first combination whose window has its top-left corner at (x, y); `cell` is the cell at the origin, for
    /// the timer test. The list is indexed by grid index: its cells may be a copy with cells exchanged.
    static std::shared_ptr<BubbleCombination> searchForCombination(const CellList& cells, int x, int y,
                                                                   const IBubbleCell* cell = nullptr);
    /// The ingredients standing at their exits, at most one per column, the lowest; none marked or announced.
    static std::shared_ptr<BubbleCombination> checkIngridients(const IBubbleBoard& board, const CellList& cells);
    /// Every ingredient not yet delivered, in grid order, only on collect cells when the board has any; the
    /// cell-by-cell form of the delivery, which no flow calls.
    static std::shared_ptr<BubbleCombination> checkIngridientsMap(const IBubbleBoard& board, const CellList& cells);
    /// The goal units that the combination brings, shown at its middle piece.
    static void showScoreForCombination(IBubbleBoard& board, const CellList& cells,
                                        const BubbleCombination& combination);
    /// Of the four neighbours of (x, y) inside the window and on the board, those holding an unfrozen piece of the
    /// same type.
    static int isConnected(const CellList& cells, int x, int y, const pf::Rectangle& window);
    /// The combination of two swapped special pieces, given the board as rows of cells; no flow calls it.
    static std::shared_ptr<BubbleCombination> connectSuperItem(const std::vector<CellList>& grid, const BallRef& first,
                                                               const BallRef& second);

private:
    static std::shared_ptr<BubbleCombination> checkTimerBomb(const CellList& cells, const IBubbleCell& cell, int x,
                                                             int y);
    static int defineCombinationShape(const BubbleCombination& combination);
};

using CombinationRef = std::shared_ptr<BubbleCombination>;

} // namespace hd
