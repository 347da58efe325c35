/*
 * Loads a track for streaming and passes its plays to the audio engine. The engine is opened
 * before loading; if it stays silent, the track holds no mixer music and its plays go unheard.
 */
#include "platform/audio/Music.h"

#include "platform/audio/AudioEngine.h"
#include "platform/audio/SoundChannel.h"

#include <SDL2/SDL_mixer.h>
#include <cstdio>

namespace pf {

Music::~Music()
{
    if (_music != nullptr) {
        Mix_FreeMusic(_music);
    }
}

Ref<Music> Music::load(const std::string& path, std::string* error)
{
    Ref<Music> music = make<Music>();
    if (!AudioEngine::instance().open()) {
        // Opening the file keeps a missing track an error on a silent machine too.
        std::FILE* file = std::fopen(path.c_str(), "rb");
        if (file == nullptr) {
            if (error != nullptr) {
                *error = "cannot open " + path;
            }
            return nullptr;
        }
        std::fclose(file);
        return music;
    }
    music->_music = Mix_LoadMUS(path.c_str());
    if (music->_music == nullptr) {
        if (error != nullptr) {
            *error = std::string("cannot load ") + path + ": " + Mix_GetError();
        }
        return nullptr;
    }
    return music;
}

Ref<SoundChannel> Music::play(double volume, int times)
{
    return AudioEngine::instance().playMusic(self<Music>(), volume, times);
}

} // namespace pf
