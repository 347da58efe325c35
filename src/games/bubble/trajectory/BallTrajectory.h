#pragma once

#include "games/bubble/BubblePosition.h"
#include "games/bubble/balls/BallModel.h"
#include "platform/core/Object.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hd {

/// One step of a recorded trajectory: what the piece does ("move", "add" or "jump") and the cell it ends on.
struct TrajectoryItem {
    std::string action = "move";
    BubblePosition toPos;

    std::string toString() const { return toPos.toString(); }
};

/// The chain of steps that one piece takes during one fall, recorded as data so that the piece's picture can play
/// the whole chain by itself (TrajectoryPlayer). The fall can build them (BallPhysics::createTrajectoriesFromAnimData),
/// though no flow of the board asks it to; a move record that carries one plays it in place of the plain move, and
/// its end is reported to the animator as the move's.
class BallTrajectory : public pf::Object {
public:
    /// What a call to play the trajectory does: wait until its pack has come, begin the chain, or nothing, the
    /// chain being under way.
    enum class Turn { Wait, Begin, Running };

    explicit BallTrajectory(BallRef ball, int startStep = 0) : ball(std::move(ball)), _startStep(startStep) {}

    /// Without a target the item repeats the last one's, so the piece waits a step where it is.
    void addItem(std::string_view action = "move", std::optional<BubblePosition> toPos = std::nullopt);
    const std::optional<TrajectoryItem>& lastItem() const { return _lastItem; }
    /// Advances and gives the item there; none past the end.
    std::optional<TrajectoryItem> nextItem();
    /// Counts a call to play: the first ones only count until the trajectory's pack has come, the next begins the
    /// chain once.
    Turn takeTurn();
    /// Counts a step that the piece has played.
    void countStep() { ++_stepsPlayed; }

    const std::vector<TrajectoryItem>& items() const { return _items; }
    int stepsPlayed() const { return _stepsPlayed; }
    int startStep() const { return _startStep; }

    BallRef ball;

private:
    std::vector<TrajectoryItem> _items;
    std::size_t _readIndex = 0;
    int _startStep = 0;
    int _stepsPlayed = 0;
    bool _begun = false;
    std::optional<TrajectoryItem> _lastItem;
};

} // namespace hd
