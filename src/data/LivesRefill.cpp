#include "data/LivesRefill.h"

#include "data/User.h"

#include <algorithm>
#include <cstdint>

namespace hd {

LivesRefill LivesRefill::compute(int life, int maxLife, std::int64_t lifeTime, std::int64_t now)
{
    constexpr std::int64_t period = User::DEFAULT_LIFE_REFILL_TIME;
    LivesRefill result{life, lifeTime, 0};
    std::int64_t periods = (now - lifeTime) / period;
    if (periods > 0) {
        // Lives above the limit are cut below, so the addition only has to stay within range. Lives below 0 are
        // no lives: the periods count from 0.
        result.life =
            static_cast<int>(std::min<std::int64_t>(static_cast<std::int64_t>(std::max(life, 0)) + periods, INT32_MAX));
        result.lifeTime += periods * period;
    }
    result.myTime = period - (now - result.lifeTime);
    if (result.life >= maxLife) {
        result.life = maxLife;
        result.myTime = 0;
    }
    return result;
}

} // namespace hd
