/*
 * Turns failed pack levels into discounts. getPackDiscount reads the level's record through
 * packRecord; while it holds fewer than two failures, update_pack_status adds one, stores the
 * record and sends it. After that the score and the static purchase flags choose the percentage.
 * Those flags are raised by saveUserActions and setData, and only resetForTests lowers them.
 */
#include "managers/PackManager.h"

#include "data/Userlevels.h"
#include "net/Connection.h"
#include "utils/Log.h"

#include <nlohmann/json.hpp>

namespace hd {

namespace {

constexpr int FIRST_PACK_LEVEL = 40;
constexpr int BLOCK = 15;

} // namespace

PackManager& PackManager::instance()
{
    static PackManager manager;
    return manager;
}

void PackManager::resetForTests()
{
    isBuyAdditionalMoves = false;
    isBuyPack40 = false;
    isBuyPack50 = false;
}

void PackManager::saveUserActions(std::string_view action)
{
    bool* flag = nullptr;
    if (action == ADD_MOVES) {
        flag = &isBuyAdditionalMoves;
    } else if (action == PACK_40) {
        flag = &isBuyPack40;
    } else if (action == PACK_50) {
        flag = &isBuyPack50;
    }
    // A known pack is sent only when its flag first rises; an action that matches no flag is sent
    // on each call.
    if (flag) {
        if (*flag) {
            return;
        }
        *flag = true;
    }
    Connection::packs(action);
}

void PackManager::setData(const Json& record)
{
    if (!record.is_object()) {
        return;
    }
    auto isSet = [&](std::string_view key) { return JsonRead::truthyAt(record, key); };
    // The old value is kept by the "or", so a server record that lacks a purchase made in this run
    // can't undo it.
    isBuyAdditionalMoves = isBuyAdditionalMoves || isSet(ADD_MOVES);
    isBuyPack40 = isBuyPack40 || isSet(PACK_40);
    isBuyPack50 = isBuyPack50 || isSet(PACK_50);
}

bool PackManager::checkIsPackLevel(int level) const
{
    if (level < FIRST_PACK_LEVEL) {
        return false;
    }
    int n = level - FIRST_PACK_LEVEL;
    // Leaves 1 to 15 for levels above the first, so the pattern repeats every 15 levels: 43 gives
    // 3 and is a pack level, 56 gives 16, then 1, and is not, 58 gives 3 again.
    while (n > BLOCK) {
        n -= BLOCK;
    }
    return n != 1 && n % 2 != 0;
}

Json PackManager::packRecord(int level)
{
    const LevelRecord* entry = Userlevels::getLevelById(level);
    if (!entry || entry->pack_data.empty()) {
        return nullptr;
    }
    // Parsing without exceptions: damaged text yields a discarded value, which is no object and so
    // becomes null.
    Json record = Json::parse(entry->pack_data, nullptr, false);
    return record.is_object() ? record : Json(nullptr);
}

int PackManager::getPackDiscount(int level, int score)
{
    Json record = packRecord(level);
    if (record.is_null() && !checkIsPackLevel(level)) {
        return 0;
    }
    // The first call finds no record and stores 1, the second stores 2, and the third finds 2 and
    // goes on to the discount without counting.
    if (record.is_null() || JsonRead::intAt(record, FAILS_COUNT) < 2) {
        update_pack_status(FAILS_COUNT, level);
        return 0;
    }
    if (!isBuyPack40) {
        return score >= 50 && score <= 90 ? PACK_40_PERCENTS : 0;
    }
    if (score > 75 && score <= 90) {
        return PACK_40_PERCENTS;
    }
    if (score > 50 && score <= 75) {
        return PACK_50_PERCENTS;
    }
    // With pack 40 bought, a score of 80 gives 40, 60 gives 50, and 50 gives 70 or 40 depending on
    // pack 50.
    if (score >= 0 && score <= 50) {
        return isBuyPack50 ? PACK_70_PERCENTS : PACK_40_PERCENTS;
    }
    return 0;
}

void PackManager::update_pack_status(std::string_view key, int level, int value)
{
    Json record = packRecord(level);
    if (record.is_null()) {
        record = Json{{std::string(key), 0}};
    }
    record[std::string(key)] = JsonRead::intAt(record, key) + 1;
    if (value >= 0) {
        record[std::string(key)] = value;
    }
    const std::string text = record.dump();
    Userlevels::savePackRecord(level, text);
    Log::add("PackManager::update_pack_status", text);
    Connection::packs(level, text);
}

} // namespace hd
