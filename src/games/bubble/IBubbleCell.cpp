/*
 * Turns a column and a row into a grid index, (2, 3) into 19, and a place off the board into
 * NONE_INDEX.
 */
#include "games/bubble/IBubbleCell.h"

#include "com/tovrel/mossgrange/constants/FieldMeasures.h"

namespace hd {

std::uint32_t IBubbleCell::checkBorderAndCalcIndex(int x, int y)
{
    if (x < 0 || y < 0 || x >= FieldMeasures::FIELD_SIZE || y >= FieldMeasures::FIELD_SIZE) {
        return BubblePosition::NONE_INDEX;
    }
    return static_cast<std::uint32_t>(x * FieldMeasures::FIELD_SIZE + y);
}

} // namespace hd
