#pragma once

namespace hd {

/// The boss's counter-moves on boss levels.
// TODO: the boss's shots (queued after each settled move, the cherry bombs they place) come with the boss
// counter-moves; this keeps the mark that the boss was hit this turn, which the goal counter sets.
class BossHitManager {
public:
    BossHitManager() = delete;

    static bool hitOnBoss() { return _hitOnBoss; }
    static void setHitOnBoss(bool hit) { _hitOnBoss = hit; }
    static void reset() { _hitOnBoss = false; }

private:
    static inline bool _hitOnBoss = false;
};

} // namespace hd
