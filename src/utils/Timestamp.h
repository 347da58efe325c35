#pragma once

#include <cstdint>

namespace hd {

/// The game's clock: the device's time corrected by its offset to the game server's time, in whole seconds. Until the
/// first server time arrives the offset is 0 and the device's time is taken as it is.
class Timestamp {
public:
    /// Takes the server's current time in seconds; the server link calls it for every reply that carries one.
    static void setTime(std::uint32_t serverSeconds);
    /// The server's time now, in seconds.
    static std::uint32_t time();
    /// Device seconds minus server seconds, cut toward zero.
    static std::int32_t offset();

    static void reset();
};

} // namespace hd
