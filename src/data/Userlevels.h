#pragma once

#include "utils/JsonRead.h"

#include <optional>
#include <string>
#include <vector>

namespace hd {

/// The player's result on one level: the best score once it was won, and the record of a level pack bought for it.
struct LevelRecord {
    int level_id = 0;
    std::optional<int> score;
    /// The pack's record as JSON text; empty when none was stored.
    std::string pack_data;
};

/// The player's results by level, as the server last sent them and as won levels add to them, and the play
/// statistics of each level, which live in the local save.
class Userlevels {
public:
    Userlevels() = delete;

    /// Counters of the level statistics.
    static constexpr const char* TIMES_PLAYED = "timesPlayed";
    static constexpr const char* BOOSTERS_USED = "boostersUsed";

    static std::vector<LevelRecord> list;
    /// By level number: 3 where the best score gives three stars; filled by the levels file's reader.
    static std::vector<int> stars_list;
    /// By level number: 1 where the level holds the mushroom blocker; filled by the levels file's reader.
    static std::vector<int> mushrooms_level;

    /// Replaces the results with the server's list of {"level_id", "score", "pack_data"}.
    static void setLevels(const Json& records);
    /// The results as the server and the local save write them.
    static Json toJson();

    /// The first record of the level in records, or in `list` when none are given.
    static const LevelRecord* getLevelById(int level, const std::vector<LevelRecord>* records = nullptr);
    /// A won level's score: the better one stays; a first win of the next level opens it.
    static void saveLevelRecord(int level, int score);
    static void savePackRecord(int level, const std::string& packData);

    /// Adds each counter to the level's statistics in the local save and writes the save.
    static void saveLevelStats(int level, const Json& counters);
    /// The level's statistics from the local save: a copy of its record, or null.
    static Json getLevelStats(int level);

private:
    static LevelRecord* find(int level);
};

} // namespace hd
