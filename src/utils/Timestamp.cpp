/*
 * Keeps one offset between the device's clock and the server's, set by setTime() and subtracted on
 * each time() call.
 */
#include "utils/Timestamp.h"

#include "platform/core/Clock.h"

#include <cmath>

namespace hd {

namespace {

std::int32_t& storedOffset()
{
    static std::int32_t offset = 0;
    return offset;
}

double deviceSeconds()
{
    return static_cast<double>(pf::Clock::instance().wallMilliseconds()) / 1000.0;
}

} // namespace

void Timestamp::setTime(std::uint32_t serverSeconds)
{
    // Device 1000.7 and server 990 give offset 10; at device 1005.2, time() then gives 995.
    storedOffset() = static_cast<std::int32_t>(std::trunc(deviceSeconds() - serverSeconds));
}

std::uint32_t Timestamp::time()
{
    return static_cast<std::uint32_t>(static_cast<std::int64_t>(std::trunc(deviceSeconds() - storedOffset())));
}

std::int32_t Timestamp::offset()
{
    return storedOffset();
}

void Timestamp::reset()
{
    storedOffset() = 0;
}

} // namespace hd
