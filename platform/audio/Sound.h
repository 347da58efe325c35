#pragma once

#include "platform/core/Object.h"

#include <string>

struct Mix_Chunk;

namespace pf {

class SoundChannel;

/// A sound effect, decoded whole into memory from an MP3, OGG or WAV file, so that every play starts at once.
class Sound : public Object {
public:
    Sound() = default;
    ~Sound() override;

    /// The sound, or null with error set when the file cannot be read or decoded. On a silent engine only the file's
    /// presence is checked.
    [[nodiscard]] static Ref<Sound> load(const std::string& path, std::string* error = nullptr);

    /// Plays it at volume (0 to 1) times in a row; 0 or less repeats it without end. The handle is never null.
    Ref<SoundChannel> play(double volume = 1.0, int times = 1);

private:
    friend class AudioEngine;
    Mix_Chunk* _chunk = nullptr;
};

} // namespace pf
