#pragma once

#include "games/bubble/animations/SuperPowerAnimation.h"

namespace hd {

class BubbleCell;

/// The spread of a mushroom that has reached its fifth stage: a cloud and a burst of spores at the mushroom, and a
/// jet to each target, which turns into a first-stage mushroom (its piece leaves without counting) as the jet
/// arrives. Completes FLY_TIME after start, whether or not the last cell has turned yet.
class MushroomInfectionAnimation : public SuperPowerAnimation {
public:
    static constexpr double FLY_TIME = 0.5;

    using SuperPowerAnimation::SuperPowerAnimation;

    /// The spread on the running board, not yet started; null without a board.
    static pf::Ref<MushroomInfectionAnimation> create(IBubbleCell& source, const std::vector<BubblePosition>& targets);
    /// Makes and starts the spread; the board waits for nothing.
    static void play(IBubbleCell& source, const std::vector<BubblePosition>& targets);

    void start() override;
};

} // namespace hd
