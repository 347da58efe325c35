#pragma once

#include <cstdint>

namespace hd {

/// The frame rate that the game reports with its performance samples. The game runs no counter, so it stays 0.
class FPSCounter {
public:
    static std::uint32_t fps() { return _fps; }

private:
    static inline std::uint32_t _fps = 0;
};

} // namespace hd
