/*
 * Decodes a sound effect through the mixer and passes its plays to the audio engine. Without a
 * device a sound is still returned for a readable file, but with no chunk, which playEffect treats
 * as unheard.
 */
#include "platform/audio/Sound.h"

#include "platform/audio/AudioEngine.h"
#include "platform/audio/SoundChannel.h"

#include <SDL2/SDL_mixer.h>
#include <cstdio>

namespace pf {

namespace {

bool readable(const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return false;
    }
    std::fclose(file);
    return true;
}

} // namespace

Sound::~Sound()
{
    if (_chunk != nullptr) {
        // A play's handle holds a reference to its sound, so the chunk is not freed while the
        // engine still keeps that handle.
        Mix_FreeChunk(_chunk);
    }
}

Ref<Sound> Sound::load(const std::string& path, std::string* error)
{
    Ref<Sound> sound = make<Sound>();
    if (!AudioEngine::instance().open()) {
        if (!readable(path)) {
            if (error != nullptr) {
                *error = "cannot open " + path;
            }
            return nullptr;
        }
        return sound;
    }
    sound->_chunk = Mix_LoadWAV(path.c_str());
    if (sound->_chunk == nullptr) {
        if (error != nullptr) {
            *error = std::string("cannot load ") + path + ": " + Mix_GetError();
        }
        return nullptr;
    }
    return sound;
}

Ref<SoundChannel> Sound::play(double volume, int times)
{
    return AudioEngine::instance().playEffect(self<Sound>(), volume, times);
}

} // namespace pf
