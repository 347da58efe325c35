#pragma once

#include <cstdint>

namespace hd {

/// The lives that came back while the game was not counting them: one for every full refill period since the moment
/// from which the running period counts. The local save applies it whenever it is read, so a restart after a long
/// break finds the lives the player earned meanwhile.
struct LivesRefill {
    int life = 0;
    /// The server second from which the next period counts, moved on by the periods used up.
    std::int64_t lifeTime = 0;
    /// Seconds until the next life; 0 when lives are full. More than a period when lifeTime lies ahead of now.
    std::int64_t myTime = 0;

    static LivesRefill compute(int life, int maxLife, std::int64_t lifeTime, std::int64_t now);
};

} // namespace hd
