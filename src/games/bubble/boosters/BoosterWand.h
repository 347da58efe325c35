#pragma once

#include "games/bubble/boosters/ManualBooster.h"

namespace hd {

/// The pick: a swing that strikes the target cell, a jolt of the whole scene and a flare of soil. The board may
/// resolve the cell at the strike, when the swing has played once.
class BoosterWand : public ManualBooster {
public:
    static constexpr double HIT_FPS = 15;
    static constexpr double SHAKE_SCALE = 1.01;
    static constexpr double SHAKE_IN_TIME = 0.1;
    static constexpr double SHAKE_OUT_TIME = 0.3;
    static constexpr double FLARE_START_ALPHA = 0.1;
    static constexpr double FLARE_START_SCALE = 0.2;
    static constexpr double FLARE_SCALE = 1.4;
    static constexpr double FLARE_GROW_TIME = 0.8;
    static constexpr double FLARE_FADE_TIME = 0.4;

    void applyToCell(IBubbleCell& cell) override;

protected:
    void cutOff() override;

private:
    void onHit();
    void shake();
    void flare();

    pf::Ref<pf::MovieClip> _hit;
    pf::Ref<pf::Sprite> _soil;
    pf::Point _centre;
};

} // namespace hd
