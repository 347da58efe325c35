#pragma once

#include "games/bubble/balls/BallModel.h"

namespace hd {

/// The hole that the sand worm leaves when it dives back: it blocks its cell and shrinks on each of the worm's
/// turns; on the fourth after it was dug it closes and goes.
class SandWormHoleBall : public BallModel {
public:
    static constexpr int LIFE_TIME = 3;
    static constexpr double SHRINK = 0.8;
    static constexpr double SHRINK_TIME = 0.3;

    SandWormHoleBall();

    /// With 0, one life step: the picture shrinks and, past LIFE_TIME steps, fades out and leaves the board. With a
    /// positive delay the step runs after that many milliseconds.
    void upgrade(double delayMs = 0);
    int lifeStep() const { return _lifeStep; }
    bool closed() const { return _closed; }

private:
    int _lifeStep = 0;
    bool _closed = false;
};

} // namespace hd
