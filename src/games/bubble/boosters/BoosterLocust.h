#pragma once

#include "games/bubble/boosters/ManualBooster.h"

namespace hd {

/// The locust: it jumps in from the left of the target's row and flies across it. The board may clear the row as
/// the flight begins; the booster plays on for the flight's second.
class BoosterLocust : public ManualBooster {
public:
    static constexpr double BODY_SCALE = 0.75;
    static constexpr double FPS = 20;
    static constexpr double JUMP_SHIFT = 200;
    static constexpr double JUMP_TIME = 0.5;
    static constexpr double JUMP_DELAY = 0.5;
    static constexpr double FLY_DROP = 71;
    static constexpr double FLY_DROP_TIME = 0.5;
    static constexpr double FLY_SHIFT = 800;
    static constexpr double FLY_TIME = 1;
    /// The centre of the column just left of the board, in board units.
    static constexpr double START_X = -35.5;

    void applyToCell(IBubbleCell& cell) override;

protected:
    void cutOff() override;

private:
    void onJumped();
    void onFlown();

    pf::Ref<pf::MovieClip> _jump;
    pf::Ref<pf::MovieClip> _fly;
};

} // namespace hd
