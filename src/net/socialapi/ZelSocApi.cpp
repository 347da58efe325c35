#include "net/socialapi/ZelSocApi.h"

#include "Main.h"
#include "net/NetworkEvent.h"
#include "platform/desktop/Runtime.h"

#include "net/socialapi/Networks/SocApiNetwork.h"

#include "platform/desktop/DeploymentSettings.h"

#include <nlohmann/json.hpp>

namespace hd {

namespace {

constexpr const char* SIGNING_SUFFIX_SETTING = "signing_suffix";

pf::Ref<SocApiNetwork>& adapterSlot()
{
    static pf::Ref<SocApiNetwork> adapter;
    return adapter;
}

} // namespace

std::string ZelSocApi::network = std::string(NO);
Json ZelSocApi::flashvars = Json::object();

const pf::Ref<SocApiNetwork>& ZelSocApi::api()
{
    return adapterSlot();
}

void ZelSocApi::setApi(pf::Ref<SocApiNetwork> adapter)
{
    adapterSlot() = std::move(adapter);
}

std::string ZelSocApi::network_user_id()
{
    return api() ? api()->getUserNetworkId() : std::string();
}

std::string ZelSocApi::language()
{
    return api() ? api()->getLanguage() : std::string();
}

std::string ZelSocApi::loginData()
{
    return api() ? api()->loginData() : std::string();
}

std::string ZelSocApi::auth_key()
{
    return pf::DeploymentSettings::current().get(SIGNING_SUFFIX_SETTING);
}

pf::EventDispatcher& ZelSocApi::GLOBAL_DISPATCHER()
{
    static const pf::Ref<pf::EventDispatcher> bus = pf::make<pf::EventDispatcher>();
    return *bus;
}

void ZelSocApi::init(const std::map<std::string, std::string>&)
{
    // TODO: the adapters of the social networks; until they are in, every start is offline.
    network = std::string(NO);
    for (int tick = 0; tick < PROGRESS_TICKS; ++tick) {
        if (pf::Runtime::exists()) {
            pf::Runtime::instance().dispatchEventWith(std::string(Main::PRELODER));
        }
    }
    NetworkEvent ready{std::string(NetworkEvent::INIT_OK)};
    GLOBAL_DISPATCHER().dispatchEvent(ready);
}

void ZelSocApi::reset()
{
    network = std::string(NO);
    flashvars = Json::object();
    adapterSlot().reset();
}

} // namespace hd
