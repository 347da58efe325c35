/*
 * Produces repeatable pseudo-random numbers from a 64-bit seed. setSeed() fills the four state
 * words, and next(), nextInt() and between() all draw through nextBits(), which advances them, so
 * an added or dropped draw shifts every later number of that generator.
 */
#include "platform/core/Random.h"

namespace pf {

namespace {

std::uint64_t splitMix(std::uint64_t& x)
{
    std::uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

std::uint64_t rotl(std::uint64_t x, int k)
{
    return (x << k) | (x >> (64 - k));
}

} // namespace

void Random::setSeed(std::uint64_t seed)
{
    // splitMix() advances the local seed, so each word differs even for seed 0; an all-zero state
    // would yield zeros forever.
    for (auto& word : _state) {
        word = splitMix(seed);
    }
}

std::uint64_t Random::nextBits()
{
    // xoshiro256**
    const std::uint64_t result = rotl(_state[1] * 5, 7) * 9;
    const std::uint64_t t = _state[1] << 17;
    _state[2] ^= _state[0];
    _state[3] ^= _state[1];
    _state[1] ^= _state[2];
    _state[0] ^= _state[3];
    _state[2] ^= t;
    _state[3] = rotl(_state[3], 45);
    return result;
}

double Random::next()
{
    // The top 53 bits fit a double exactly, so the result never rounds up to 1.
    return static_cast<double>(nextBits() >> 11) * 0x1.0p-53;
}

int Random::nextInt(int bound)
{
    if (bound <= 0) {
        // Returns without a draw, leaving the sequence where it was.
        return 0;
    }
    return static_cast<int>(next() * bound);
}

int Random::between(int low, int high)
{
    return low + nextInt(high - low + 1);
}

Random& Random::rules()
{
    static Random generator(20240611);
    return generator;
}

Random& Random::decor()
{
    static Random generator(777);
    return generator;
}

} // namespace pf
