#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace hd {

/// The board's way to its sounds: a name played at once, or queued to play with the others after a move (each name
/// once). The game's sound service installs the player; until then sounds are only counted, which tests read.
class BoardSounds {
public:
    BoardSounds() = delete;

    static inline std::function<void(std::string_view)> player;

    static void play(std::string_view name);
    static void addPostSound(std::string_view name);
    /// Plays the queued names in the order queued and empties the queue.
    static void playPostSounds();
    /// Forgets the queued names unplayed; the level does it when it goes.
    static void clearPostSounds();

    /// Every name played since the last clear, for tests and the dump; a new board clears it.
    static const std::vector<std::string>& played();
    static void clearPlayed();
};

} // namespace hd
