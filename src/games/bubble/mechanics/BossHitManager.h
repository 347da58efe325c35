#pragma once

#include "platform/core/Geometry.h"
#include "platform/core/Object.h"

#include <cstdint>
#include <deque>

namespace pf {
class Tween;
}

namespace hd {

class IBubbleCell;

/// The boss's answer to the player's moves on a boss level. After a move that settles without a refill it counts
/// the move as a hit (a goal piece reached the counter) or a miss and, by the level's number and the streaks,
/// shoots blockers at goal vegetables from its corner of the board, one shot after another; when the last one has
/// landed the board refills. The board stays locked from the counter-move's start until that refill rests. All of
/// it is static; the board resets it whenever it is built, and the level's end does too.
class BossHitManager {
public:
    static constexpr pf::Point SHOOT_START_POINT = {20, 30};
    static constexpr int DISTANCE_TO_LAST_CELL = 767;
    static constexpr int COUNT_SHOOTS_TO_ACTIONS = 5;
    static constexpr int COUNT_SLIP_TO_ACTIONS = 2;
    static constexpr int COUNT_HITS_TO_ACTIONS = 2;
    static constexpr int CH_BOMB_TIMER_MIN = 5;
    static constexpr int CH_BOMB_TIMER_MAX = 15;

    BossHitManager() = delete;

    static void reset();
    static void setHitOnBoss(bool hit) { _hitOnBoss = hit; }
    static bool hitOnBoss() { return _hitOnBoss; }
    /// A level exists and it is a boss level.
    static bool isBossMode();
    /// The counter-move after a settled move. Answers true when a counter-move runs (or already ran): the board
    /// stays locked and looks for a move once the refill that ends it has come to rest. False when the level has
    /// none to make (no level, paused, ended): the board looks for a move at once.
    static bool doBossActions();
    /// The boss panel's shot has reached its moment: the next queued shot flies.
    static void startShootAnimate();

    static int hitCount() { return _hitCount; }
    static int slipCount() { return _slipCount; }
    static int shootCount() { return _shootCount; }
    static bool isAnimated() { return _isAnimated; }
    static std::size_t queuedShots();
    static IBubbleCell* flowerCell() { return _flowerCell; }
    static IBubbleCell* leaveCell() { return _leaveCell; }

private:
    static IBubbleCell* doSpread(IBubbleCell* remembered, std::uint32_t s1, std::uint32_t s2, std::uint32_t s3);
    static IBubbleCell* shootAtTarget(int type);
    static void cherryBombAction();
    static bool prepareShot(int type, IBubbleCell& cell);
    static void doNextAction();
    static void land(int type, IBubbleCell& cell);
    static void checkStreaks();

    static inline bool _hitOnBoss = false;
    static inline int _hitCount = 0;
    static inline int _slipCount = 0;
    static inline int _shootCount = 0;
    static inline bool _isAnimated = false;
    static inline IBubbleCell* _flowerCell = nullptr;
    static inline IBubbleCell* _leaveCell = nullptr;
    /// Prepared shots waiting to fly, in the order they were prepared; each flies when the panel asks.
    static inline std::deque<pf::Ref<pf::Tween>> _animateQue;
};

} // namespace hd
