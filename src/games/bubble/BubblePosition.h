#pragma once

#include "platform/core/Geometry.h"

#include <cstdint>
#include <string>

namespace hd {

/// A cell of the board named by column and row, with its flat grid index 8 × column + row kept alongside.
///
/// Positions are compared and used as keys by their text, "{x:3,y:5}".
class BubblePosition {
public:
    /// The guarded index of a cell off the board.
    static constexpr std::uint32_t NONE_INDEX = 4294967295u;

    BubblePosition(std::uint32_t x = 0, std::uint32_t y = 0) { setPos(x, y); }

    void setPos(std::uint32_t x, std::uint32_t y);
    std::uint32_t x() const { return _x; }
    void setX(std::uint32_t x) { setPos(x, _y); }
    std::uint32_t y() const { return _y; }
    void setY(std::uint32_t y) { setPos(_x, y); }
    std::uint32_t gridIdx() const { return _gridIdx; }

    void fill(const BubblePosition& other) { setPos(other._x, other._y); }
    BubblePosition clone() const { return BubblePosition(_x, _y); }
    pf::Point toPoint() const { return {static_cast<double>(_x), static_cast<double>(_y)}; }
    std::string toString() const;

    bool operator==(const BubblePosition& other) const { return _x == other._x && _y == other._y; }

private:
    std::uint32_t _x = 0;
    std::uint32_t _y = 0;
    std::uint32_t _gridIdx = 0;
};

} // namespace hd
