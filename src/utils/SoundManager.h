#pragma once

#include "platform/core/Object.h"

#include <string>
#include <string_view>

namespace pf {
class SoundChannel;
}

namespace hd {

/// Plays the game's sound effects and its one music track, each by its sound name (MSound), and keeps the player's
/// two switches in the settings: "sound" and "music", on unless stored as "no".
///
/// A sound's file is read on its first play, on a later frame, and kept for the run. Until a track has arrived the
/// previous one stays current; a track that arrives after another was asked for, or after music was switched off,
/// does not play. A name without a file, or a file that cannot be read, is silence and a line in the log.
class SoundManager {
public:
    static constexpr double SOUND_VOLUME = 0.5;
    /// How many times a looping track plays in a row.
    static constexpr int LOOP_TIMES = 999;

    /// Reads both switches from the settings.
    static void loadPreferences();
    static void loadAll() { loadPreferences(); }

    static void playSound(std::string_view name);
    /// Makes name the current track and plays it, looping or once; nothing when it is the current track already.
    static void playMusic(std::string_view name, bool loop = true);
    /// Stops the track's channel; the current track's name stays.
    static void stopSound(std::string_view name);

    /// Collects an effect, each name once, to be played with the others by playPostSounds().
    static void addPostSound(std::string_view name);
    static void playPostSounds();
    /// Drops the queued names unplayed: a level that ends leaves none for the next.
    static void clearPostSounds();

    static void turnMusicOnOff();
    static void turnSoundOnOff();
    /// True when the app is suspended: the music stops; false when it comes back: the current track starts again,
    /// looping.
    static void pause(bool paused);

    static bool isSoundEnabled();
    static bool isMusicEnabled();
    /// The last track asked for that arrived (or that was asked for while music was off); empty at start.
    static const std::string& currentTrack();
    /// The channel this manager plays the track on, or null when it plays no such track.
    static pf::Ref<pf::SoundChannel> channelOf(std::string_view name);

    /// Reads the files asked for since the last frame. The runtime's frame calls it; tests may call it directly.
    static void update();
    /// Files asked for and not read yet.
    static std::size_t pendingLoads();
    /// How often the effect was asked to play with sound on, since the start; for tests.
    static int requestsOf(std::string_view name);

    /// Forgets the switches, the caches and the current track; for tests.
    static void resetForTests();
};

} // namespace hd
