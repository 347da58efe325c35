#include "net/socialapi/connect/SocialNetworks.h"

#include "net/mobile/MobileNetworkingManager.h"
#include "net/socialapi/Networks/FBMNetwork.h"
#include "net/socialapi/Networks/MMMNetwork.h"
#include "net/socialapi/Networks/OKMNetwork.h"
#include "net/socialapi/Networks/VKMNetwork.h"
#include "net/socialapi/ZelSocApi.h"
#include "net/socialapi/connect/MMConnect.h"
#include "net/socialapi/connect/OKConnect.h"
#include "net/socialapi/connect/VKConnect.h"
#include "net/socialapi/connect/WebLogin.h"

#include "platform/device/DeviceServices.h"
#include "platform/device/IFacebookClient.h"

#include <nlohmann/json.hpp>

namespace hd {

void SocialNetworks::install()
{
    MobileNetworkingManager::setLogin(ZelSocApi::VKMOBILE, [](MobileNetworkingManager::LoginDone done) {
        VKConnect::connect([done = std::move(done)](bool loggedIn) { done(loggedIn, Json::object()); });
    });
    MobileNetworkingManager::setLogin(ZelSocApi::OKMOBILE, [](MobileNetworkingManager::LoginDone done) {
        OKConnect::connect([done = std::move(done)](bool loggedIn) {
            done(loggedIn, Json{{"auth_key", OKConnect::auth_key}});
        });
    });
    MobileNetworkingManager::setLogin(ZelSocApi::MMMOBILE, [](MobileNetworkingManager::LoginDone done) {
        MMConnect::connect([done = std::move(done)](bool loggedIn) {
            done(loggedIn, Json{{"auth_key", MMConnect::auth_key}});
        });
    });
    // No chooser offers Facebook; its login and adapter serve a start on "fbm".
    MobileNetworkingManager::setLogin(ZelSocApi::FBMOBILE, [](MobileNetworkingManager::LoginDone done) {
        pf::DeviceServices::facebook()->login(FBMNetwork::APP_ID(), {"publish_stream"},
                                              [done = std::move(done)](bool ok, const std::string& text) {
                                                  std::string error;
                                                  Json result = ok ? JsonRead::parse(text, &error) : Json();
                                                  const bool loggedIn = ok && error.empty() && result.is_object();
                                                  done(loggedIn, loggedIn ? result : Json::object());
                                              });
    });
    ZelSocApi::setAdapterFactory(ZelSocApi::FBMOBILE,
                                 [](const Json& loginResult) { return pf::make<FBMNetwork>(loginResult); });
    ZelSocApi::setAdapterFactory(ZelSocApi::VKMOBILE, [](const Json&) { return pf::make<VKMNetwork>(); });
    ZelSocApi::setAdapterFactory(ZelSocApi::OKMOBILE, [](const Json&) { return pf::make<OKMNetwork>(); });
    ZelSocApi::setAdapterFactory(ZelSocApi::MMMOBILE, [](const Json&) { return pf::make<MMMNetwork>(); });
}

void SocialNetworks::reset()
{
    VKConnect::reset();
    OKConnect::reset();
    MMConnect::reset();
    WebLogin::reset();
}

} // namespace hd
