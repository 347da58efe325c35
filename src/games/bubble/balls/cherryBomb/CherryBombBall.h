#pragma once

#include "games/bubble/balls/BallModel.h"
#include "platform/core/Bind.h"

#include <functional>

namespace hd {

/// A vegetable with a countdown: it matches, falls and is collected like its vegetable, but every move lowers its
/// countdown, and a countdown at 0 loses the level. The board counts the bombs alive to cap how many the refill
/// draws.
class CherryBombBall : public BallModel {
public:
    static constexpr int MAX_COUNTDOWN = 99;

    /// How many cherry bombs the current board holds; the board sets it to 0 before it builds a board.
    static int createdCount;

    CherryBombBall();

    int countdownTime() const { return _countdownTime; }
    /// Clamped to 0..99; the badge is told of every change.
    void setCountdownTime(int value);
    /// Told the new countdown after it changed; the picture's badge shows it.
    std::function<void(int)> onCountdownChanged;

    /// A cherry bomb that becomes another subtype no longer counts as one.
    std::uint32_t applyTransform(std::uint32_t subtype) override;
    void onCollected() override;

    /// Called 1000 ms after this bomb's explosion has ended, when set.
    pf::BoundCall<void()> explodeCompleteCallback;
    /// The sand worm ate the bomb: it leaves the board's count.
    void onEaten() { countOut(); }
    static constexpr double EXPLODE_COMPLETE_DELAY_MS = 1000;

    /// Plays the cherry blast on the bomb's cell, then, 1000 ms after it has ended, explodeCompleteCallback.
    void explode();
    /// The blast's effect: plays it on the bomb and calls the function once when it has ended. Installed by the
    /// effects; without it the blast ends at once.
    static inline std::function<void(CherryBombBall&, std::function<void()>)> playBlast;

private:
    void countOut();

    int _countdownTime = 0;
    bool _live = true;
};

} // namespace hd
