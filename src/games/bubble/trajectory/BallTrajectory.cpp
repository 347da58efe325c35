/*
 * Records a piece's steps and hands them out once, in order, through a read index that does not go
 * back.
 */
#include "games/bubble/trajectory/BallTrajectory.h"

namespace hd {

void BallTrajectory::addItem(std::string_view action, std::optional<BubblePosition> toPos)
{
    TrajectoryItem item;
    item.action = action;
    if (toPos) {
        item.toPos = *toPos;
    } else if (_lastItem) {
        // A first item without a target keeps the default position.
        item.toPos = _lastItem->toPos;
    }
    _items.push_back(item);
    _lastItem = item;
}

std::optional<TrajectoryItem> BallTrajectory::nextItem()
{
    if (_readIndex >= _items.size()) {
        return std::nullopt;
    }
    return _items[_readIndex++];
}

BallTrajectory::Turn BallTrajectory::takeTurn()
{
    // Compared before counting: a start step of 2 gives Wait twice, then Begin.
    const bool due = _stepsPlayed >= _startStep;
    ++_stepsPlayed;
    if (!due) {
        return Turn::Wait;
    }
    if (_begun) {
        return Turn::Running;
    }
    _begun = true;
    return Turn::Begin;
}

} // namespace hd
