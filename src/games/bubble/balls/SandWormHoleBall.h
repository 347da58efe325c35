#pragma once

#include "games/bubble/balls/BallModel.h"

#include <functional>

namespace hd {

/// The hole that the sand worm leaves when it dives back: it blocks its cell and shrinks on each of the worm's
/// turns; on the fourth after it was dug it closes and goes.
class SandWormHoleBall : public BallModel {
public:
    static constexpr int LIFE_TIME = 3;

    SandWormHoleBall();

    /// With 0, one life step: past LIFE_TIME steps the hole is closed, and its picture is told (onLifeStep). With a
    /// positive delay the step runs after that many milliseconds, timed by the hole's picture while it lives
    /// (onLifeStepLater); without a picture nothing happens.
    void upgrade(double delayMs = 0);
    int lifeStep() const { return _lifeStep; }
    bool closed() const { return _closed; }

    /// Told after each life step, with whether the hole has closed; the picture shrinks, and fades out and leaves
    /// the board once it has.
    std::function<void(bool closed)> onLifeStep;
    /// Asked to run a life step after that many milliseconds.
    std::function<void(double delayMs)> onLifeStepLater;

private:
    int _lifeStep = 0;
    bool _closed = false;
};

} // namespace hd
