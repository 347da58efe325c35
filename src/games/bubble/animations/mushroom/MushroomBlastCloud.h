#pragma once

#include "platform/display/Sprite.h"

namespace hd {

/// A cloud of mushroom dust bursting from a point: four puffs drift outwards, turn, grow and fade. It sends
/// Event::COMPLETE after its time and removes itself; nothing has to listen.
class MushroomBlastCloud : public pf::Sprite {
public:
    static constexpr int CLOUD_PARTICLES_NUMBER = 4;
    static constexpr double DISTANCE = 71;
    static constexpr double GROW = 2;
    static constexpr double FADE_DELAY = 0.45;

    void start();
};

} // namespace hd
