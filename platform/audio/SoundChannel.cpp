/*
 * Forwards each handle's requests to the engine, which checks that the handle still owns its place
 * on the mixer.
 */
#include "platform/audio/SoundChannel.h"

#include "platform/audio/AudioEngine.h"
#include "platform/audio/Music.h"
#include "platform/audio/Sound.h"

#include <algorithm>

namespace pf {

void SoundChannel::stop()
{
    AudioEngine::instance().stop(*this);
}

bool SoundChannel::isPlaying() const
{
    return AudioEngine::instance().playing(*this);
}

void SoundChannel::setVolume(double volume)
{
    // Kept in the handle even when the play is no longer active.
    _volume = std::clamp(volume, 0.0, 1.0);
    AudioEngine::instance().applyVolume(*this);
}

} // namespace pf
