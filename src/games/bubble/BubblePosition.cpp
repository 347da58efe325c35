/*
 * Sets a cell's coordinates and index together and writes the cell as text.
 */
#include "games/bubble/BubblePosition.h"

namespace hd {

void BubblePosition::setPos(std::uint32_t x, std::uint32_t y)
{
    _x = x;
    _y = y;
    // The OR equals 8 × x + y only while y is below 8: (3, 5) gives 24 | 5 = 29.
    _gridIdx = (x << 3) | y;
}

std::string BubblePosition::toString() const
{
    return "{x:" + std::to_string(_x) + ",y:" + std::to_string(_y) + "}";
}

} // namespace hd
