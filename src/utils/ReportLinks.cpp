/*
 * Creates the one shared set of links, with the player, device and version calls already filled
 * in.
 */
#include "utils/ReportLinks.h"

#include "data/User.h"
#include "utils/VersionGame.h"

#include "platform/device/DeviceServices.h"
#include "platform/device/IDeviceIds.h"
#include "platform/device/IDeviceInfo.h"

namespace hd {

namespace {

ReportLinks withDeviceFacts()
{
    ReportLinks links;
    links.userId = [] { return User::player().user_id; };
    links.udid = [] {
        auto ids = pf::DeviceServices::deviceIds();
        // Without the device service the id is empty rather than an error; the model below follows
        // the same rule.
        return ids ? ids->stableId() : std::string();
    };
    links.model = [] {
        auto info = pf::DeviceServices::deviceInfo();
        return info ? info->model() : std::string();
    };
    links.build = [] { return VersionGame::appVersionString(); };
    return links;
}

} // namespace

ReportLinks& ReportLinks::current()
{
    static ReportLinks links = withDeviceFacts();
    return links;
}

void ReportLinks::reset()
{
    // Assigns into the same object, so references from current() stay valid while the calls
    // installed in it are replaced.
    current() = withDeviceFacts();
}

} // namespace hd
