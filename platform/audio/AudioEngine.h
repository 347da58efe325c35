#pragma once

#include "platform/core/Object.h"

#include <memory>
#include <string>

namespace pf {

class Music;
class Sound;
class SoundChannel;

/// The mixer under every sound of the game, opened on first use. Effects play on channels of their own, one music
/// track plays at a time, streamed, and each play has its handle (SoundChannel).
///
/// A machine without a sound device (no sound card, or SDL_AUDIODRIVER=dummy or disk) is not an error: when no
/// device opens the engine logs one line and stays silent, sounds still load, and plays end on the next update().
/// Switching effects or music off is the game's decision; the engine only offers stopAll().
class AudioEngine {
public:
    static constexpr int CHANNELS = 32;
    static constexpr int SAMPLE_RATE = 44100;

    static AudioEngine& instance();

    /// Opens the device unless that was tried already; true when sound can be heard.
    bool open();
    /// True when no device opens; tries to open it first unless that was tried already.
    bool silent();
    /// Stops everything and closes the device; the next use opens it again. Sounds loaded before must be dropped.
    void close();

    /// Ends the plays that have finished and runs their completion calls. The frame loop calls it every frame.
    void update();
    void stopAll();

private:
    friend class Music;
    friend class Sound;
    friend class SoundChannel;

    AudioEngine();
    ~AudioEngine();

    Ref<SoundChannel> playEffect(const Ref<Sound>& sound, double volume, int times);
    Ref<SoundChannel> playMusic(const Ref<Music>& music, double volume, int times);
    void stop(SoundChannel& channel);
    bool playing(const SoundChannel& channel);
    void applyVolume(const SoundChannel& channel);

    struct State;
    std::unique_ptr<State> _state;
};

} // namespace pf
