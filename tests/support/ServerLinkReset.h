#pragma once

#include "data/FriendsLock.h"
#include "data/RecordLinks.h"
#include "data/SeedPacksList.h"
#include "data/User.h"
#include "data/UserBoosters.h"
#include "data/Userlevels.h"
#include "net/Connection.h"
#include "net/ConnectionLinks.h"
#include "net/IpManager.h"
#include "net/mobile/MobileNetworkingManager.h"
#include "net/mobile/NetworkChecker.h"
#include "net/socialapi/FriendsAllList.h"
#include "net/socialapi/FriendsAppList.h"
#include "net/socialapi/ZelSocApi.h"
#include "statistics/VexiloApiWrapperMobile.h"
#include "utils/Log.h"
#include "utils/TimeoutUtil.h"
#include "utils/Timestamp.h"

#include "platform/core/Timer.h"
#include "platform/desktop/DeploymentSettings.h"
#include "platform/device/DeviceServices.h"
#include "platform/http/HttpClient.h"

namespace hd::test {

/// Forgets all that the server link, the networks, the friends' lists and the player keep between calls, and the
/// requests, timers and queued calls in flight, so that what runs next starts as a fresh game would.
inline void resetServerLink()
{
    Connection::resetForTests();
    pf::HttpClient::instance().cancelAll();
    NetworkChecker::resetForTests();
    ConnectionLinks::reset();
    ZelSocApi::reset();
    IpManager::reset();
    RecordLinks::reset();
    Timestamp::reset();
    TimeoutUtil::clearQueue();
    pf::Timer::stopAll();
    MobileNetworkingManager::reset();
    pf::DeviceServices::reset();
    FriendsAppList::clear();
    FriendsAllList::clear();
    FriendsLock::instance().clear();
    SeedPacksList::clear();
    VexiloApiWrapperMobile::resetForTests();
    User::resetPlayer();
    UserBoosters::clear();
    Userlevels::list.clear();
    pf::DeploymentSettings::setCurrent({});
    Log::resetForTests();
}

} // namespace hd::test
