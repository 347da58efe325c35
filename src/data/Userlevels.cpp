/*
 * Handles two separate stores: the results, held in memory in `list`, and the play statistics,
 * kept as JSON inside the local save. Results are searched from the front, then changed in place
 * or appended. Statistics are reached through the RecordLinks hooks, and the save is written after
 * each change.
 */
#include "data/Userlevels.h"

#include "data/RecordLinks.h"
#include "data/User.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace hd {

using namespace JsonRead;

std::vector<LevelRecord> Userlevels::list;
std::vector<int> Userlevels::stars_list;
std::vector<int> Userlevels::mushrooms_level;

namespace {

constexpr std::string_view STATS_KEY = "levelsStats";

LevelRecord readRecord(const Json& record)
{
    LevelRecord read;
    read.level_id = intAt(record, "level_id");
    // A missing or null score stays unset, which differs from 0: toJson then leaves the key out.
    if (const Json* score = find(record, "score"); score && !score->is_null()) {
        read.score = toInt(*score);
    }
    read.pack_data = textAt(record, "pack_data");
    return read;
}

// The pointer leads into the array itself and holds only until the array grows. The -1 default
// keeps a record without an id from matching level 0.
Json* statsRecord(Json& stats, int level, bool create)
{
    for (Json& record : stats) {
        if (intAt(record, "level_id", -1) == level) {
            return &record;
        }
    }
    if (!create) {
        return nullptr;
    }
    stats.push_back(Json{{"level_id", level}});
    return &stats.back();
}

} // namespace

void Userlevels::setLevels(const Json& records)
{
    // Other input, such as null, keeps the present results; an empty array clears them.
    if (!records.is_array() && !records.is_object()) {
        return;
    }
    list.clear();
    for (const Json& record : records) {
        if (record.is_object()) {
            list.push_back(readRecord(record));
        }
    }
}

Json Userlevels::toJson()
{
    Json records = Json::array();
    for (const LevelRecord& record : list) {
        Json written{{"level_id", record.level_id}};
        if (record.score) {
            written["score"] = *record.score;
        }
        if (!record.pack_data.empty()) {
            written["pack_data"] = record.pack_data;
        }
        records.push_back(std::move(written));
    }
    return records;
}

const LevelRecord* Userlevels::getLevelById(int level, const std::vector<LevelRecord>* records)
{
    const std::vector<LevelRecord>& searched = records ? *records : list;
    for (const LevelRecord& record : searched) {
        if (record.level_id == level) {
            return &record;
        }
    }
    return nullptr;
}

LevelRecord* Userlevels::find(int level)
{
    for (LevelRecord& record : list) {
        if (record.level_id == level) {
            return &record;
        }
    }
    return nullptr;
}

void Userlevels::saveLevelRecord(int level, int score)
{
    if (LevelRecord* record = find(level)) {
        // With 500 stored, a score of 300 changes nothing and 700 replaces it. A record that has
        // only a pack takes any score.
        record->score = record->score ? std::max(*record->score, score) : score;
        return;
    }
    User& player = User::player();
    // At player level 11, a first result on level 12 raises the player to 12; one on level 5 or 14
    // does not.
    if (level == player.level() + 1) {
        player.setLevel(level);
    }
    list.push_back(LevelRecord{level, score, {}});
}

void Userlevels::savePackRecord(int level, const std::string& packData)
{
    if (LevelRecord* record = find(level)) {
        record->pack_data = packData;
        return;
    }
    // The score stays unset, so a stored pack does not look like a win.
    list.push_back(LevelRecord{level, std::nullopt, packData});
}

void Userlevels::saveLevelStats(int level, const Json& counters)
{
    // Without a save object the counters are dropped.
    Json* save = RecordLinks::localSave ? RecordLinks::localSave() : nullptr;
    if (!save || !save->is_object()) {
        return;
    }
    Json& stats = (*save)[STATS_KEY];
    if (!stats.is_array()) {
        stats = Json::array();
    }
    Json& record = *statsRecord(stats, level, true);
    if (counters.is_object()) {
        for (const auto& [name, value] : counters.items()) {
            // This is the record's key; adding to it would hand the record to another level.
            if (name == "level_id") {
                continue;
            }
            // Counters add up: 4 stored and 1 passed gives 5.
            record[name] = intAt(record, name) + toInt(value);
        }
    }
    RecordLinks::call(RecordLinks::writeLocalSave);
}

Json Userlevels::getLevelStats(int level)
{
    Json* save = RecordLinks::localSave ? RecordLinks::localSave() : nullptr;
    if (!save) {
        return nullptr;
    }
    // Qualified because the class's own find hides the JSON one here.
    const Json* stats = JsonRead::find(*save, STATS_KEY);
    if (!stats || !stats->is_array()) {
        return nullptr;
    }
    // The search needs an array it may change, so it gets a copy; the caller's edits do not reach
    // the save.
    Json copy = *stats;
    Json* record = statsRecord(copy, level, false);
    return record ? *record : Json(nullptr);
}

} // namespace hd
