/*
 * Holds the replaceable functions through which analytics asks the rest of the game for facts, and
 * reads each of them through one helper that covers the case of an empty link.
 */
#include "statistics/AnalyticsLinks.h"

namespace hd {

namespace {

constexpr const char* NO_NETWORK = "no";

// Result is deduced from the fallback alone, so callers pass it in the exact type they return; a
// bare "no" would make it a character pointer. The test comes first because calling an empty
// std::function throws.
template <class Result, class Link, class... Args>
Result answer(const Link& link, Result fallback, const Args&... args)
{
    return link ? link(args...) : fallback;
}

} // namespace

std::function<std::string(const std::optional<std::string>&)> AnalyticsLinks::vxNetworkUserId;
std::function<std::string()> AnalyticsLinks::activeNetwork;
std::function<std::string()> AnalyticsLinks::deviceId;
std::function<std::optional<std::string>()> AnalyticsLinks::hardwareAddress;
std::function<std::string()> AnalyticsLinks::openDeviceId;
std::function<int()> AnalyticsLinks::currentScreen;
std::function<std::string()> AnalyticsLinks::deviceLanguage;

// A link added to this class must be cleared here too, or it would outlive a reset.
void AnalyticsLinks::reset()
{
    vxNetworkUserId = {};
    activeNetwork = {};
    deviceId = {};
    hardwareAddress = {};
    openDeviceId = {};
    currentScreen = {};
    deviceLanguage = {};
}

std::string AnalyticsLinks::userIdOf(const std::optional<std::string>& userId)
{
    // An absent user id is passed on as it is; the link decides whose id to use then.
    return answer(vxNetworkUserId, std::string(), userId);
}

std::string AnalyticsLinks::network()
{
    return answer(activeNetwork, std::string(NO_NETWORK));
}

std::string AnalyticsLinks::device()
{
    return answer(deviceId, std::string());
}

std::optional<std::string> AnalyticsLinks::macAddress()
{
    return answer(hardwareAddress, std::optional<std::string>());
}

std::string AnalyticsLinks::openId()
{
    return answer(openDeviceId, std::string());
}

int AnalyticsLinks::screen()
{
    return answer(currentScreen, 0);
}

std::string AnalyticsLinks::language()
{
    return answer(deviceLanguage, std::string());
}

} // namespace hd
