#pragma once

#include <cstdint>
#include <optional>

namespace pf {

/// The one source of time in the game. The frame loop advances it; nothing reads the system's clocks directly.
///
/// The desktop advances it by the real time between frames, tests and replays by exactly one frame's worth, so a
/// whole game can run without a window as fast as the processor allows.
class Clock {
public:
    static constexpr int FRAME_RATE = 30;
    static constexpr double FRAME_MS = 1000.0 / FRAME_RATE;

    static Clock& instance();

    /// Frames begun since the start.
    std::int64_t frame() const { return _frame; }
    /// Milliseconds since the start; runs on while the game is suspended.
    double milliseconds() const { return _milliseconds; }
    /// Milliseconds since 1970 in the world outside.
    std::int64_t wallMilliseconds() const { return _wallStart + static_cast<std::int64_t>(_milliseconds); }

    /// The local time's offset from UTC at the wall clock's present, in minutes (Moscow gives 180), as the device's
    /// time zone says, unless a fixed one was set.
    int utcOffsetMinutes() const;
    /// Fixes the offset, or with nothing goes back to the device's time zone; for tests.
    void setUtcOffsetMinutes(std::optional<int> minutes) { _fixedUtcOffset = minutes; }

    /// Begins a frame that comes elapsedMs after the previous one.
    void advance(double elapsedMs);

    /// Starts counting again: frame 0, no time passed, the wall clock at wallStartMs.
    void reset(std::int64_t wallStartMs);

private:
    std::int64_t _frame = 0;
    double _milliseconds = 0;
    std::int64_t _wallStart = 0;
    std::optional<int> _fixedUtcOffset;
};

} // namespace pf
