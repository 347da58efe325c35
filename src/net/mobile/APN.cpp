/*
 * Attaches listeners to the device's push service and passes the token it delivers on to the game
 * server in a GET request. subscribe asks for the registration; the token arrives later as an
 * event, is kept in token and goes straight to sendPushToken. Apart from reset, only the server's
 * reply changes isInited, and once that is true subscribe does nothing more. The networking
 * manager reaches this code through the links that install fills.
 */
#include "net/mobile/APN.h"

#include "Main.h"
#include "data/User.h"
#include "net/Connection.h"
#include "net/mobile/MobileNetworkingManager.h"
#include "net/mobile/gameServices/IGameService.h"
#include "net/socialapi/SocApiUser.h"
#include "net/socialapi/ZelSocApi.h"
#include "utils/Email.h"
#include "utils/Log.h"
#include "utils/SharedManager.h"

#include "platform/core/Clock.h"
#include "platform/desktop/DeploymentSettings.h"
#include "platform/device/DeviceServices.h"
#include "platform/device/IPushService.h"
#include "platform/http/HttpClient.h"

#include <cmath>

namespace hd {

bool APN::isInited = false;
std::string APN::token;

void APN::subscribe(std::function<void()> onDone)
{
    // After an accepted token the call ends here, and the onDone passed in is dropped without
    // running.
    if (isInited) {
        return;
    }
    // Stored before the service is looked up: on a device without a push service it stays pending
    // until a send takes it or another subscribe replaces it.
    _onDone = std::move(onDone);
    Log::add("APN Android init");
    pf::Ref<pf::IPushService> push = pf::DeviceServices::push();
    if (!push) {
        return;
    }
    push->addEventListener(pf::IPushService::TOKEN, &APN::onPushToken);
    push->addEventListener(pf::IPushService::PERMISSION_REFUSED, &APN::onPermissionRefused);
    push->addEventListener(pf::IPushService::OPENED_FROM_NOTIFICATION, &APN::onComingFromNotification);
    push->setInForeground(false);
    push->subscribe(GOOGLE_PID());
}

std::string APN::GOOGLE_PID()
{
    return pf::DeploymentSettings::current().get(std::string(SENDER_ID_SETTING));
}

void APN::onPushToken(pf::Event& event)
{
    Log::add("APN onPushToken::");
    token = event.dataAs<std::string>();
    sendPushToken(token);
}

void APN::onPermissionRefused(pf::Event&)
{
    Log::add("APN onPermissionRefusedEvent::");
}

void APN::onComingFromNotification(pf::Event&)
{
    Log::add("APN onComingFromNotificationEvent::");
}

std::string APN::timeZoneField(int utcOffsetMinutes)
{
    // The sign is turned before rounding. Offset 180 gives -3.0, then floor(-2.5) = -3; offset 330
    // gives -5.5, then floor(-5.0) = -5.
    const double hours = -utcOffsetMinutes / 60.0;
    return std::to_string(static_cast<int>(std::floor(hours + 0.5)));
}

std::vector<std::pair<std::string, std::string>> APN::fields(const std::string& pushToken)
{
    const bool offline = ZelSocApi::network == ZelSocApi::NO;
    std::vector<std::pair<std::string, std::string>> result{
        {"token", pushToken},
        {"udid", MobileNetworkingManager::udid},
        {"tz", timeZoneField(pf::Clock::instance().utcOffsetMinutes())},
        {"snname", ZelSocApi::network},
        {"uid", offline ? "1" : ZelSocApi::network_user_id()},
        {"l", std::to_string(Main::player().level())},
        {"device", "android"},
    };
    const pf::Ref<SocApiUser>& profile = Main::player().socData;
    if (!offline) {
        result.emplace_back("name", profile ? profile->first_name : std::string());
        result.emplace_back("sex", profile ? profile->sex : std::string());
        result.emplace_back("birthday", profile ? profile->bdate : std::string());
    } else if (MobileNetworkingManager::gameService && MobileNetworkingManager::gameService->authenticated()) {
        result.emplace_back("name", MobileNetworkingManager::gameService->name());
    }
    return result;
}

void APN::sendPushToken(const std::string& pushToken)
{
    // A copy, because the reply handler stores it after this call has returned, when the kept
    // token may already be a newer one.
    const std::string sent = pushToken.empty() ? token : pushToken;
    Log::add("sendPushToken::");
    // Emptied before it runs, so a callback that leads to another send cannot run twice. It runs
    // before the request leaves and says nothing about the server's answer.
    if (auto done = std::exchange(_onDone, {})) {
        done();
    }
    std::string query;
    std::string logged;
    for (const auto& [name, value] : fields(sent)) {
        query += (query.empty() ? "" : "&") + name + '=' + Email::percentEncode(value);
        if (name != "token") {
            logged += ' ' + name + '=' + value;
        }
    }
    const std::string address = Connection::PUSH_TOKEN_URL;
    // The address is logged only up to its query or fragment; without either, find_first_of gives
    // npos and substr keeps the whole text.
    Log::add("Connection.PUSH_TOKEN_URL " + address.substr(0, address.find_first_of("?#")) + logged);
    // An address that already carries a query is extended instead of getting a second '?'.
    const char joiner = address.find('?') == std::string::npos ? '?' : '&';
    pf::HttpClient::instance().get(address + joiner + query, [sent](const pf::HttpResponse& response) {
        if (response.ok()) {
            SharedManager::setSetting(TOKEN_SETTING, sent);
            Log::add("APN sent and saved");
            isInited = true;
        } else {
            Log::add("APN token error: input/output error: " + response.message);
            isInited = false;
        }
    });
}

void APN::install()
{
    MobileNetworkingManager::Links::pushInited = [] { return isInited; };
    MobileNetworkingManager::Links::subscribePush = [] { subscribe(); };
    MobileNetworkingManager::Links::sendPushToken = [] { sendPushToken(); };
}

void APN::reset()
{
    if (pf::Ref<pf::IPushService> push = pf::DeviceServices::push()) {
        push->removeEventListener(pf::IPushService::TOKEN, &APN::onPushToken);
        push->removeEventListener(pf::IPushService::PERMISSION_REFUSED, &APN::onPermissionRefused);
        push->removeEventListener(pf::IPushService::OPENED_FROM_NOTIFICATION, &APN::onComingFromNotification);
    }
    isInited = false;
    token.clear();
    _onDone = {};
}

} // namespace hd
