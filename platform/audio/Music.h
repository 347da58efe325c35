#pragma once

#include "platform/core/Object.h"

#include <string>

using Mix_Music = struct _Mix_Music;

namespace pf {

class SoundChannel;

/// A music track, streamed from its file while it plays. One track plays at a time: a new one replaces the one
/// playing. Repeats are the mixer's own, so a track with a gapless header loops without a pause.
class Music : public Object {
public:
    Music() = default;
    ~Music() override;

    /// The track, or null with error set when the file cannot be opened as music.
    [[nodiscard]] static Ref<Music> load(const std::string& path, std::string* error = nullptr);

    /// Plays it at volume (0 to 1) times in a row; 0 or less loops it without end. The handle is never null.
    Ref<SoundChannel> play(double volume = 1.0, int times = 0);

private:
    friend class AudioEngine;
    Mix_Music* _music = nullptr;
};

} // namespace pf
