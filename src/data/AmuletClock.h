#pragma once

#include "utils/JsonRead.h"

#include <cstdint>

namespace hd {

/// The device's own count of the timed amulets in the local save, for play without the server. Each check gives every
/// held timed amulet its time left by the device clock since it was bought; a clock set back costs each a day.
///
/// An amulet the server granted carries its time left ("days") but no moment of purchase ("buyTime"). Its purchase
/// is dated back from the time left at its first check, so it keeps that time instead of running out at once.
class AmuletClock {
public:
    AmuletClock() = delete;

    static constexpr int SECONDS_PER_DAY = 86400;

    /// Checks the save's "user_boosters" list and moves its "lastRegisteredDeviceTime" to now (device seconds).
    /// Items' full durations come from the catalogue. True when the clock was found set back.
    static bool check(Json& save, std::int64_t now);
};

} // namespace hd
