#pragma once

#include "platform/core/Object.h"

namespace hd {

class BallTrajectory;

/// Plays a recorded trajectory on its piece's picture: each step a tween to the step's cell (a piece added from
/// above fades in, a jump bounces), and at the end the move's report to the animator.
class TrajectoryPlayer {
public:
    /// The short wait before a trajectory asks again whether its pack has come.
    static constexpr double WAIT_MS = 10;
    static constexpr double BOUNCE_TIME = 0.07;

    /// Starts or goes on playing; the first calls only count until the trajectory's pack has come.
    static void play(const pf::Ref<BallTrajectory>& path);

private:
    static void playItem(const pf::Ref<BallTrajectory>& path);
    static void finish(const BallTrajectory& path);
};

} // namespace hd
