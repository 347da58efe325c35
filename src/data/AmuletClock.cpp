/*
 * Brings the timed amulets of the save up to date in two passes over the same list. The first pass
 * dates amulets that have no purchase moment and charges for a clock set back; the second works
 * out the time left from the purchase moment. The second runs only when no setback was charged.
 * Despite its name, "days" holds seconds, like the catalogue durations it is subtracted from.
 */
#include "data/AmuletClock.h"

#include "data/ShopListItems.h"

#include "platform/core/Diagnostics.h"

#include <nlohmann/json.hpp>

namespace hd {

using namespace JsonRead;

namespace {

constexpr const char* LAST_CHECK = "lastRegisteredDeviceTime";

std::int64_t durationOf(const Json& entry)
{
    return ShopListItems::getInstance().getBoosterTimeById(textAt(entry, "booster_id"));
}

/// A held timed amulet: one of the timed ids with a count other than 0. Without its duration from the catalogue (the
/// catalogue is read after the first login) nothing can be counted, and the amulet waits for a later check.
bool takesPart(const Json& entry)
{
    return entry.is_object() && ShopListItems::isBoosterIsAmuletWithTime(textAt(entry, "booster_id")) &&
           intAt(entry, "count") != 0 && durationOf(entry) > 0;
}

// Zeroing the count also makes takesPart refuse the entry, so later passes leave it alone.
void expireIfOver(Json& entry)
{
    if (int64At(entry, "days") <= 0) {
        entry["count"] = 0;
        entry["days"] = 0;
        entry["buyTime"] = 0;
    }
}

} // namespace

bool AmuletClock::check(Json& save, std::int64_t now)
{
    pf::logLine(pf::LogLevel::Info, "emulateBoostersTimersChecking::");
    if (!save.is_object()) {
        return false;
    }
    // The previous stamp must be read before it is overwritten, as the setback test compares
    // against it.
    std::int64_t last = int64At(save, LAST_CHECK);
    if (!save.contains(LAST_CHECK)) {
        save[LAST_CHECK] = now;
    }
    Json* boosters = save.contains("user_boosters") ? &save["user_boosters"] : nullptr;
    bool rolledBack = false;
    if (boosters && boosters->is_array()) {
        for (Json& entry : *boosters) {
            if (!takesPart(entry)) {
                continue;
            }
            std::int64_t duration = durationOf(entry);
            if (!entry.contains("buyTime") && find(entry, "days")) {
                // With a duration of 86400, 3600 left and now at 1000000, buyTime becomes 917200;
                // the second pass then gets 86400 - 82800 = 3600 again.
                entry["buyTime"] = now - (duration - int64At(entry, "days"));
                entry["expiresDefault"] = duration;
            }
            if (now < last) {
                pf::logLine(pf::LogLevel::Warning, "player is cheating!");
                std::int64_t days = int64At(entry, "days") - SECONDS_PER_DAY;
                entry["days"] = days;
                // The purchase also moves back by the size of the jump. With duration 604800, days
                // 300000, last 1000000 and now 990000, days becomes 213600 and buyTime 588800, so
                // a check at the same now would give 203600.
                entry["buyTime"] = now - (last - now) - (duration - days);
                rolledBack = true;
            }
            expireIfOver(entry);
        }
    }
    save[LAST_CHECK] = now;
    // After a setback the reduced figures stand until the next check; the second pass would
    // replace them at once.
    if (rolledBack || !boosters || !boosters->is_array()) {
        return rolledBack;
    }
    for (Json& entry : *boosters) {
        if (!takesPart(entry) || !entry.contains("buyTime")) {
            continue;
        }
        entry["days"] = durationOf(entry) - (now - int64At(entry, "buyTime"));
        expireIfOver(entry);
    }
    return false;
}

} // namespace hd
