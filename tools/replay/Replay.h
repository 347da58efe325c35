#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace hd {
class BubbleMain;
}

namespace hd::replay {

/// A swap of two neighbouring cells, by column and row.
struct SwapCells {
    int ax = 0;
    int ay = 0;
    int bx = 0;
    int by = 0;

    std::string toString() const;
    friend bool operator==(const SwapCells&, const SwapCells&) = default;
};

/// One recorded play: the level of the levels file, the seed of the rules' chance, the checksum of the board as it
/// opened and, for every move, the swap and the checksum of the board once it had come to rest after it.
struct Replay {
    struct Step {
        SwapCells swap;
        std::string checksum;
    };

    int level = 0;
    std::uint64_t seed = 0;
    std::string start;
    std::vector<Step> steps;

    /// The replay in its file form, a line a fact.
    std::string write() const;
    /// Reads the file form; nothing, with the line and what is wrong with it in error, when it is not one.
    static std::optional<Replay> read(const std::string& text, std::string& error);
    static std::optional<Replay> load(const std::filesystem::path& file, std::string& error);
};

/// What the rules have decided on the board of the running level, as text: every cell with its blockers, snow and
/// key, its piece with its special, extra value and countdown; the goals, the moves left, the score, the ingredients
/// and the boss's counts. Nothing of the pictures.
std::string boardState(const BubbleMain& session);

/// A 64-bit FNV-1a of the text, as 16 hex digits.
std::string checksum(const std::string& text);

} // namespace hd::replay
