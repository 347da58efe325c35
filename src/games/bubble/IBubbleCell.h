#pragma once

#include "games/bubble/balls/BallModel.h"
#include "platform/core/Geometry.h"

#include <cstdint>
#include <vector>

namespace hd {

/// One cell of the 8 × 8 board as the rules see it: its place, its type, its key, its snow and the piece on it.
///
/// The cells' model (`CellModel`) implements the four stored values and the piece; every test the rules ask of a
/// cell (free, frozen, blocked, enabled for a move ...) follows from them and is defined here once. A cell keeps its
/// own column and row: the hint search exchanges cell objects in a copy of the board's list, so the rules address cells
/// by their index in the list they are given, never by the cell's own coordinates.
class IBubbleCell {
public:
    static constexpr std::uint32_t CLOSE = 0;
    static constexpr std::uint32_t OPEN = 1;
    static constexpr std::uint32_t BLOCKED_FLOWER_1X = 31;
    static constexpr std::uint32_t BLOCKED_FLOWER_2X = 32;
    static constexpr std::uint32_t BLOCKED_FLOWER_3X = 33;
    static constexpr std::uint32_t HERBAL_FIELD = 41;
    static constexpr std::uint32_t BLOCKED_LEAVES_1X = 51;
    static constexpr std::uint32_t BLOCKED_LEAVES_2X = 52;
    static constexpr std::uint32_t BLOCKED_LEAVES_3X = 53;
    static constexpr std::uint32_t BLOCKED_MUSHROOM_1X = 61;
    static constexpr std::uint32_t BLOCKED_MUSHROOM_5X = 65;
    static constexpr std::uint32_t MUSHROOM_INFECTION_PHASE = 65;
    static constexpr std::uint32_t BLOCKED_SWAMP = 71;
    static constexpr int CELL_SIZE = 71;

    IBubbleCell() = default;
    IBubbleCell(const IBubbleCell&) = delete;
    IBubbleCell& operator=(const IBubbleCell&) = delete;
    virtual ~IBubbleCell() = default;

    virtual std::uint32_t x() const = 0;
    virtual std::uint32_t y() const = 0;
    virtual std::uint32_t getType() const = 0;
    virtual int keyType() const = 0;
    virtual int snow() const = 0;
    virtual const BallRef& ball() const = 0;
    /// The cell holds the piece from now on (or none); the piece's position becomes this cell.
    virtual void setBall(BallRef ball) = 0;

    std::uint32_t cellType() const { return getType(); }
    std::uint32_t gridIdx() const { return (x() << 3) | y(); }

    bool isClosed() const { return getType() == CLOSE; }
    bool isIndestructible() const { return isClosed(); }
    bool isFlower() const { return getType() >= BLOCKED_FLOWER_1X && getType() <= BLOCKED_FLOWER_3X; }
    bool isLeaves() const { return getType() >= BLOCKED_LEAVES_1X && getType() <= BLOCKED_LEAVES_3X; }
    bool isMushroom() const { return getType() >= BLOCKED_MUSHROOM_1X && getType() <= BLOCKED_MUSHROOM_5X; }
    bool isSwamp() const { return getType() == BLOCKED_SWAMP; }
    bool isSnowCovered() const { return snow() > 0; }
    bool isBlocked() const { return isFlower() || isMushroom(); }
    bool isFrozen() const { return isLeaves() || isSwamp() || isSnowCovered(); }
    bool isAntiMove() const { return isClosed() || isFrozen(); }
    bool isImmuneToExtraBonus() const { return isLeaves() || isSwamp(); }
    bool isImmuneToSuperEffects() const { return isMushroom(); }
    bool isBallFreeToMoveCell() const { return getType() == OPEN || getType() == HERBAL_FIELD; }
    /// No piece, and a falling piece may enter.
    bool isFree() const { return !ball() && !isClosed() && !isBlocked() && !isFrozen(); }
    /// Holds a piece that may move, on a cell that lets it.
    bool isEnabledForMove() const { return ball() && ball()->isMovable() && !isAntiMove() && !isBlocked(); }

    std::uint32_t neighborGridIndexTop() const { return neighbor(0, -1); }
    std::uint32_t neighborGridIndexLeft() const { return neighbor(-1, 0); }
    std::uint32_t neighborGridIndexBottom() const { return neighbor(0, 1); }
    std::uint32_t neighborGridIndexRight() const { return neighbor(1, 0); }
    std::uint32_t neighborGridIndexTopLeft() const { return neighbor(-1, -1); }
    std::uint32_t neighborGridIndexBottomLeft() const { return neighbor(-1, 1); }
    std::uint32_t neighborGridIndexBottomRight() const { return neighbor(1, 1); }
    std::uint32_t neighborGridIndexTopRight() const { return neighbor(1, -1); }

    pf::Point getZeroPoint() const { return {x() * double(CELL_SIZE), y() * double(CELL_SIZE)}; }
    pf::Point getCenterPoint() const { return {(x() + 0.5) * CELL_SIZE, (y() + 0.5) * CELL_SIZE}; }

    /// The grid index of (x, y) on the board, else BubblePosition::NONE_INDEX.
    static std::uint32_t checkBorderAndCalcIndex(int x, int y);

private:
    std::uint32_t neighbor(int dx, int dy) const
    {
        return checkBorderAndCalcIndex(static_cast<int>(x()) + dx, static_cast<int>(y()) + dy);
    }
};

/// The board's 64 cells indexed by grid index, or a copy of that list. The cells belong to the board.
using CellList = std::vector<IBubbleCell*>;

} // namespace hd
