#pragma once

#include "games/bubble/animations/SuperPowerAnimation.h"

#include <array>

namespace hd {

class Lightning;

/// The super aubergine strikes every piece of one type: one lightning into each quarter of the board around it that
/// holds targets, shown one after another at random moments about 200 ms apart. COMPLETE when the last lightning
/// built has died out.
class SuperAubergineAnimation : public SuperPowerAnimation {
public:
    /// How long past its showing a lightning may take before the effect completes without it.
    static constexpr double LATE_MARGIN_MS = 200;
    /// How soon an aubergine with no target completes.
    static constexpr double EMPTY_COMPLETE_MS = 300;

    using SuperPowerAnimation::SuperPowerAnimation;

    void start() override;

    /// The quarter (0 to 3) of a position around the aubergine.
    static int quarterOf(const BubblePosition& epicentre, const BubblePosition& position);
    const std::vector<pf::Ref<Lightning>>& lightnings() const { return _lightnings; }

private:
    void show(std::size_t index);
    void onLastLightning();

    std::vector<pf::Ref<Lightning>> _lightnings;
    bool _completed = false;
};

} // namespace hd
