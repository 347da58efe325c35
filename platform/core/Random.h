#pragma once

#include <cstdint>

namespace pf {

/// A seeded source of chance that gives the same numbers on every machine for the same seed.
///
/// The game keeps two: one for the rules (what drops, what the hint picks), one for decoration (particles, idle
/// blinks), so that a changed effect never changes a replayed game.
class Random {
public:
    explicit Random(std::uint64_t seed = 1) { setSeed(seed); }

    void setSeed(std::uint64_t seed);

    /// Uniform in [0, 1).
    double next();
    /// Uniform in [0, bound); 0 when bound is 0 or less.
    int nextInt(int bound);
    /// Uniform in [low, high].
    int between(int low, int high);

    static Random& rules();
    static Random& decor();

private:
    std::uint64_t nextBits();

    std::uint64_t _state[4] = {};
};

} // namespace pf
