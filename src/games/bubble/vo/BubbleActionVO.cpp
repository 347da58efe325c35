/*
 * Writes a record as one line of JSON-like text for the log.
 */
#include "games/bubble/vo/BubbleActionVO.h"

namespace hd {

namespace {

std::string positionText(const std::optional<BubblePosition>& position)
{
    // An unset position prints as null without quotes; x 3, y 4 prints as {"x":3,"y":4}.
    if (!position) {
        return "null";
    }
    return "{\"x\":" + std::to_string(position->x()) + ",\"y\":" + std::to_string(position->y()) + "}";
}

} // namespace

std::string BubbleActionVO::toString() const
{
    return "{\"type\":\"" + actionType + "\",\"subtype\":" + std::to_string(subtype) +
           ",\"from\":" + positionText(from) + ",\"to\":" + positionText(to) + "}";
}

} // namespace hd
