#pragma once

#include "platform/core/Object.h"

#include <functional>

namespace pf {

class Music;
class Sound;

/// One play of a sound or a music track. stop() ends this play only, never another that has since taken its place
/// on the mixer. The completion call runs from AudioEngine::update() when the play ends by itself, not when it is
/// stopped; it may drop the handle.
class SoundChannel : public Object {
public:
    SoundChannel() = default;

    void stop();
    bool isPlaying() const;
    double volume() const { return _volume; }
    void setVolume(double volume);
    void setOnComplete(std::function<void()> call) { _onComplete = std::move(call); }

private:
    friend class AudioEngine;

    Ref<Sound> _sound;
    Ref<Music> _music;
    int _channel = -1;
    double _volume = 1.0;
    bool _active = false;
    std::function<void()> _onComplete;
};

} // namespace pf
