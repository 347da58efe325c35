#pragma once

#include "games/bubble/BubblePosition.h"
#include "games/bubble/balls/BallModel.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace hd {

class BallTrajectory;

/// One step record: a change of the board that the action animator plays. Producers change the model at once and
/// write a record; nothing on screen changes by itself.
///
/// Records travel in packs: the animator starts every record of a pack together and the next pack when every
/// record it registered has ended.
class BubbleActionVO {
public:
    explicit BubbleActionVO(bool isChecker = false) : isChecker(isChecker) {}

    /// A placeholder that claims a cell in the match search; the animator skips it.
    bool isChecker = false;
    std::string actionType;
    /// The new subtype of a transform.
    std::uint32_t subtype = 0;
    /// For a collect, the delay before the piece goes, in units of 10 ms.
    int timeout = 0;
    /// The piece to act on; when empty, the piece in the cell at `from`.
    BallRef manualBall;
    /// When set, a move plays this path instead of moving straight.
    std::shared_ptr<const BallTrajectory> trajectory;
    std::optional<BubblePosition> from;
    std::optional<BubblePosition> to;
    /// Marks the move of an ingredient that leaves the board.
    bool falldown = false;
    double speedFactor = 1;
    std::string reason;
    /// The record's points, scaled by the cascade counter; they reach no score the player sees.
    int score = 0;
    /// The super piece whose effect collects this piece.
    BallRef killedBy5Bomb;
    /// The number of the plain combination the record belongs to.
    int groupIndex = -1;
    bool isHorizontal = false;
    bool isVertical = false;
    /// The action also damages the blockers next to its cell.
    bool breakCell = false;
    /// The easing of a swap move.
    std::string func;
    /// The special piece whose power causes this transform.
    BallRef transformer;

    /// {"type":…,"subtype":…,"from":…,"to":…} for the log.
    std::string toString() const;
};

using ActionRef = std::shared_ptr<BubbleActionVO>;
using BubbleActionPack = std::vector<ActionRef>;

} // namespace hd
