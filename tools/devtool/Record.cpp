// Records a replay: plays a level headless from a seed with moves drawn among those the board takes, and writes the
// moves with the board's checksum after each, for the replay test to play again.

#include "DevCommand.h"

#include "ReplayPlayer.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace devtool {

namespace {

// The help text in REGISTERED spells out this number too, so the two must change together.
constexpr int DEFAULT_MOVES = 30;

// Returns 2 for wrong arguments, 1 when the recording or the writing fails, and 0 once the replay
// is out.
int recordReplay(const std::vector<std::string>& arguments)
{
    std::vector<std::string> positional;
    int moves = DEFAULT_MOVES;
    std::string out;
    bool states = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        // An option that lacks its value falls through to the positional arguments: "3 42 --moves"
        // makes three of them and ends in the usage line.
        if (arguments[i] == "--moves" && i + 1 < arguments.size()) {
            moves = std::atoi(arguments[++i].c_str());
        } else if (arguments[i] == "--states") {
            states = true;
        } else if (arguments[i] == "--out" && i + 1 < arguments.size()) {
            out = arguments[++i];
        } else {
            positional.push_back(arguments[i]);
        }
    }
    // The move count is tested here because atoi gives 0 for text that is no number.
    if (positional.size() != 2 || moves < 1) {
        std::fprintf(stderr, "record: LEVEL SEED [--moves N] [--states] [--out FILE]\n");
        return 2;
    }
    const int level = std::atoi(positional[0].c_str());
    const auto seed = static_cast<std::uint64_t>(std::strtoull(positional[1].c_str(), nullptr, 10));
    std::string fault;
    const std::optional<hd::replay::Replay> replay =
        hd::replay::record(level, seed, moves, fault, [states](const std::string& state) {
            // The states go to stderr, since stdout may carry the replay itself.
            if (states) {
                std::fprintf(stderr, "%s\n", state.c_str());
            }
        });
    if (!replay) {
        std::fprintf(stderr, "record: level %d, seed %llu: %s\n", level, static_cast<unsigned long long>(seed),
                     fault.c_str());
        return 1;
    }
    if (out.empty()) {
        std::cout << replay->write();
        return 0;
    }
    std::ofstream file(out);
    file << replay->write();
    // One test covers opening, writing and flushing: a stream that failed to open stays failed,
    // and the write before it does nothing.
    if (!file.flush()) {
        std::fprintf(stderr, "record: cannot write %s\n", out.c_str());
        return 1;
    }
    // The summary is printed only when a file was named, and on stderr like the other messages.
    std::fprintf(stderr, "record: level %d, seed %llu, %zu moves into %s\n", level,
                 static_cast<unsigned long long>(seed), replay->steps.size(), out.c_str());
    return 0;
}

const bool REGISTERED = [] {
    registerCommand({"record", "LEVEL SEED [--moves N] [--states] [--out FILE]",
                     "plays the level headless from the seed with moves drawn among those the board takes (30 unless "
                     "told) and writes the replay: the moves and the board's checksum after each; --states shows each "
                     "state on stderr",
                     recordReplay});
    return true;
}();

} // namespace

} // namespace devtool
