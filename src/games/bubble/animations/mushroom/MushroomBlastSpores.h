#pragma once

#include "platform/display/Sprite.h"

namespace hd {

/// A burst of spores from a point: three puffs drift outwards and fade. It sends Event::COMPLETE after its time and
/// removes itself; nothing has to listen.
class MushroomBlastSpores : public pf::Sprite {
public:
    static constexpr int CLOUD_PARTICLES_NUMBER = 3;
    static constexpr double DISTANCE = 71;
    static constexpr double FADE_DELAY = 0.4;
    static constexpr double FADE_TIME = 0.4;

    void start();
};

} // namespace hd
