/*
 * Opens the SDL mixer when sound is first needed and ties each mixer channel, and the music track,
 * to the handle of the play using it. playEffect and playMusic fill a handle and store it in the
 * shared State once the mixer has accepted the play; finite plays that cannot be heard wait in a
 * separate list. update() has to be called regularly, because it notices finished plays, frees
 * their slots and runs their completion calls. Stopping clears a handle's active flag instead, so
 * its completion call does not run.
 */
#include "platform/audio/AudioEngine.h"

#include "platform/audio/Music.h"
#include "platform/audio/Sound.h"
#include "platform/audio/SoundChannel.h"
#include "platform/core/Diagnostics.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace pf {

namespace {

constexpr int OUTPUT_CHANNELS = 2;
constexpr int BUFFER_SAMPLES = 1024;
constexpr int DECODERS = MIX_INIT_MP3 | MIX_INIT_OGG;

int mixerVolume(double volume)
{
    // With the mixer's maximum of 128, 0.5 gives 64. Clamping comes first because the mixer takes
    // a negative volume as a query and would change nothing.
    return static_cast<int>(std::lround(std::clamp(volume, 0.0, 1.0) * MIX_MAX_VOLUME));
}

/// The mixer counts repeats after the first play; -1 repeats for ever.
int mixerLoops(int times)
{
    // Three plays become 2 repeats, and one play becomes 0.
    return times <= 0 ? -1 : times - 1;
}

} // namespace

struct AudioEngine::State {
    // Stays true after a failed attempt, so a machine without a device is not probed again for
    // each sound; close() clears it.
    bool tried = false;
    bool opened = false;
    // The index is the mixer's channel number. A slot stays filled after its sound has run out,
    // until update() collects it.
    std::array<Ref<SoundChannel>, CHANNELS> effects;
    Ref<SoundChannel> music;
    /// Plays that could not be heard; they end on the next update.
    std::vector<Ref<SoundChannel>> unheard;
};

AudioEngine::AudioEngine() : _state(std::make_unique<State>()) {}

// Defaulted here, where State is complete, because unique_ptr cannot delete an incomplete type.
AudioEngine::~AudioEngine() = default;

AudioEngine& AudioEngine::instance()
{
    static AudioEngine engine;
    return engine;
}

bool AudioEngine::open()
{
    State& state = *_state;
    if (state.tried) {
        return state.opened;
    }
    state.tried = true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        logLine(LogLevel::Info, std::string("No sound device, the game plays silent: ") + SDL_GetError());
        return false;
    }
    Mix_Init(DECODERS);
    if (Mix_OpenAudio(SAMPLE_RATE, MIX_DEFAULT_FORMAT, OUTPUT_CHANNELS, BUFFER_SAMPLES) != 0) {
        logLine(LogLevel::Info, std::string("No sound device, the game plays silent: ") + Mix_GetError());
        // Undoes the steps that succeeded, so a later attempt after close() starts from nothing.
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    // Gives the mixer as many channels as there are slots in effects, so one index is valid for
    // both.
    Mix_AllocateChannels(CHANNELS);
    state.opened = true;
    return true;
}

bool AudioEngine::silent()
{
    return !open();
}

void AudioEngine::close()
{
    State& state = *_state;
    stopAll();
    if (state.opened) {
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    state.opened = false;
    state.tried = false;
}

Ref<SoundChannel> AudioEngine::playEffect(const Ref<Sound>& sound, double volume, int times)
{
    State& state = *_state;
    Ref<SoundChannel> handle = make<SoundChannel>();
    handle->_sound = sound;
    handle->_volume = std::clamp(volume, 0.0, 1.0);
    handle->_active = true;
    if (open() && sound->_chunk != nullptr) {
        for (int channel = 0; channel < CHANNELS; ++channel) {
            // An idle channel is not enough: while its slot is filled, the finished play still
            // awaits its completion call, and overwriting the slot would lose it.
            if (state.effects[channel] || Mix_Playing(channel) != 0) {
                continue;
            }
            // Set before the start, so the sound does not begin at the volume the channel's last
            // play left behind.
            Mix_Volume(channel, mixerVolume(handle->_volume));
            if (Mix_PlayChannel(channel, sound->_chunk, mixerLoops(times)) == channel) {
                handle->_channel = channel;
                state.effects[channel] = handle;
                return handle;
            }
            break;
        }
    }
    // A finite play ends on the next update, as if it had been heard. An endless one would never
    // end by itself, so it is not queued and its handle simply stays active.
    if (times > 0) {
        state.unheard.push_back(handle);
    }
    return handle;
}

Ref<SoundChannel> AudioEngine::playMusic(const Ref<Music>& music, double volume, int times)
{
    State& state = *_state;
    Ref<SoundChannel> handle = make<SoundChannel>();
    handle->_music = music;
    handle->_volume = std::clamp(volume, 0.0, 1.0);
    handle->_active = true;
    if (open() && music->_music != nullptr) {
        // The track that was playing ends as if stopped: the mixer halts it for the new one.
        if (state.music) {
            state.music->_active = false;
            state.music.reset();
        }
        Mix_VolumeMusic(mixerVolume(handle->_volume));
        if (Mix_PlayMusic(music->_music, mixerLoops(times)) == 0) {
            state.music = handle;
            return handle;
        }
    }
    if (times > 0) {
        state.unheard.push_back(handle);
    }
    return handle;
}

void AudioEngine::stop(SoundChannel& channel)
{
    State& state = *_state;
    if (!channel._active) {
        return;
    }
    channel._active = false;
    // The slot must still hold this very handle, so that halting the channel cannot cut off
    // another play.
    if (channel._channel >= 0 && state.effects[channel._channel].get() == &channel) {
        Mix_HaltChannel(channel._channel);
        state.effects[channel._channel].reset();
    }
    if (state.music.get() == &channel) {
        Mix_HaltMusic();
        state.music.reset();
    }
    std::erase_if(state.unheard, [&channel](const Ref<SoundChannel>& play) { return play.get() == &channel; });
}

bool AudioEngine::playing(const SoundChannel& channel)
{
    State& state = *_state;
    if (!channel._active || !state.opened) {
        return false;
    }
    if (channel._channel >= 0) {
        // The mixer is asked too, since a filled slot may hold a sound that has finished but not
        // yet been collected.
        return state.effects[channel._channel].get() == &channel && Mix_Playing(channel._channel) != 0;
    }
    return state.music.get() == &channel && Mix_PlayingMusic() != 0;
}

void AudioEngine::applyVolume(const SoundChannel& channel)
{
    State& state = *_state;
    if (!channel._active || !state.opened) {
        return;
    }
    if (channel._channel >= 0 && state.effects[channel._channel].get() == &channel) {
        Mix_Volume(channel._channel, mixerVolume(channel._volume));
    } else if (state.music.get() == &channel) {
        Mix_VolumeMusic(mixerVolume(channel._volume));
    }
}

void AudioEngine::update()
{
    State& state = *_state;
    std::vector<Ref<SoundChannel>> ended;
    // Taking the whole list first means that a completion call may start another unheard play: it
    // joins the fresh list and ends on the next update, not in this loop.
    ended.swap(state.unheard);
    if (state.opened) {
        for (int channel = 0; channel < CHANNELS; ++channel) {
            if (state.effects[channel] && Mix_Playing(channel) == 0) {
                // Every finished slot is emptied before any completion call runs, so such a call
                // can start a new sound on a channel just freed.
                ended.push_back(std::move(state.effects[channel]));
                state.effects[channel].reset();
            }
        }
        if (state.music && Mix_PlayingMusic() == 0) {
            ended.push_back(std::move(state.music));
            state.music.reset();
        }
    }
    for (const Ref<SoundChannel>& play : ended) {
        // An earlier completion call in this loop may have stopped this play.
        if (!play->_active) {
            continue;
        }
        play->_active = false;
        // Moved out before it runs, so the call may set a new one on the same handle without
        // destroying the function being executed.
        std::function<void()> call = std::move(play->_onComplete);
        play->_onComplete = nullptr;
        if (call) {
            runGuarded("sound completion", call);
        }
    }
}

void AudioEngine::stopAll()
{
    State& state = *_state;
    for (Ref<SoundChannel>& play : state.effects) {
        if (play) {
            play->_active = false;
            play.reset();
        }
    }
    if (state.music) {
        state.music->_active = false;
        state.music.reset();
    }
    for (const Ref<SoundChannel>& play : state.unheard) {
        play->_active = false;
    }
    state.unheard.clear();
    if (state.opened) {
        // The mixer takes -1 as every channel.
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
    }
}

} // namespace pf
