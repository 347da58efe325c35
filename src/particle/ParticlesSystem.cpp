/*
 * Checks the pause flag and passes a burst request on to the particle manager in whole points, so
 * -2.7 becomes -2.
 */
#include "particle/ParticlesSystem.h"

#include "particle/ParticleManager.h"

#include <cmath>

namespace hd {

ParticlesSystem& ParticlesSystem::getInstance()
{
    static ParticlesSystem instance;
    return instance;
}

void ParticlesSystem::createParticles(pf::DisplayObjectContainer& container, std::string_view presetName, double x,
                                      double y)
{
    // A request made during a pause is dropped, not kept for later.
    if (pause) {
        return;
    }
    ParticleManager::createParticles(container, presetName, static_cast<int>(std::trunc(x)),
                                     static_cast<int>(std::trunc(y)));
}

} // namespace hd
