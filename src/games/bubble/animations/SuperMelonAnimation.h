#pragma once

#include "games/bubble/animations/SuperPowerAnimation.h"

#include <array>

namespace hd {

/// The super melon's earthquake over the whole board: four strikes 500 ms apart, each jolting the screen harder,
/// cracking the ground under the melon and raising dust, while the claimed pieces of every ring reached so far
/// jump and are stunned. Rings spread out from the melon by distance; COMPLETE 1 ms after the last strike's jump.
class SuperMelonAnimation : public SuperPowerAnimation {
public:
    static constexpr int STRIKES = 4;
    static constexpr double JUMP_HEIGHT = 30;
    static constexpr double JUMP_SCALE = 1.1;
    static constexpr double JOLT = 1.1;
    static constexpr double JOLT_STEP = 0.05;
    static constexpr double COMPLETE_AFTER_MS = 1;
    static constexpr double CLEAN_UP_MS = 1000;

    SuperMelonAnimation(EffectBoard board, const IBubbleCell& epicentre, std::vector<BubblePosition> affected);

    void start() override;

    /// The ring (0 to 3) of each position, inner first, for an epicentre and the given positions.
    static std::array<std::vector<BubblePosition>, STRIKES> rings(const BubblePosition& epicentre,
                                                                  const std::vector<BubblePosition>& positions);
    int earthQuakePower() const { return _earthQuakePower; }

protected:
    void construct() override;

private:
    void onTick();
    void strike(int k);
    void onLastJump();

    std::array<std::vector<BubblePosition>, STRIKES> _collectPortionsQueue;
    pf::Ref<pf::Timer> _earthQuakeTimer;
    pf::Ref<pf::DisplayObject> _crack;
    pf::Ref<pf::DisplayObject> _dust;
    int _earthQuakePower = 0;
    int _ticks = 0;
    bool _firstQakeStrike = true;
};

} // namespace hd
