#pragma once

#include "Replay.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace hd::test {
class ScenarioDriver;
}

namespace hd::replay {

/// Plays one level of the levels file in the real game without a window, as a replay needs it: the game started
/// in a data folder of its own, the player at the level, the rules' chance seeded just before the level opens, and
/// each move made by two taps on the pieces, as a player swaps them, and played until the board rests. The end of
/// the level is reported to nobody.
class ReplayPlayer {
public:
    /// The longest a board may take to rest after a move.
    static constexpr int REST_FRAMES = 3000;

    ReplayPlayer();
    ~ReplayPlayer();
    ReplayPlayer(const ReplayPlayer&) = delete;
    ReplayPlayer& operator=(const ReplayPlayer&) = delete;

    /// Opens the level; false, with what went wrong in fault, when it does not open to moves.
    bool open(int level, std::uint64_t seed, std::string& fault);
    /// The swaps of right and lower neighbours that the board takes now, in grid order.
    std::vector<SwapCells> validSwaps() const;
    /// Makes the swap and waits until the board rests; false, with the fault, when the board does not take it as a
    /// move or does not come to rest.
    bool play(const SwapCells& swap, std::string& fault);
    /// The level has ended.
    bool ended() const;
    /// The board's state now (boardState()).
    std::string state() const;

private:
    bool settled() const;
    bool waitForRest(std::string& fault);

    std::unique_ptr<test::ScenarioDriver> _driver;
    std::function<void(int, int, int, std::function<void()>)> _sendEndGame;
};

/// Plays the level from the seed with up to `moves` moves, each drawn with equal chance among the swaps the board
/// takes (the draw seeded by the seed too), and records the board after each; nothing, with the fault, when the
/// play breaks down. Each state recorded is also handed to the watcher, when there is one.
std::optional<Replay> record(int level, std::uint64_t seed, int moves, std::string& fault,
                             const std::function<void(const std::string& state)>& watch = {});

/// Plays the replay's moves; empty when every state matches, else what differs at the first move where it does.
std::string check(const Replay& replay);

} // namespace hd::replay
