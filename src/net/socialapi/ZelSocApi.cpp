#include "net/socialapi/ZelSocApi.h"

#include "Main.h"
#include "net/NetworkEvent.h"
#include "platform/desktop/Runtime.h"

namespace hd {

pf::EventDispatcher& ZelSocApi::GLOBAL_DISPATCHER()
{
    static const pf::Ref<pf::EventDispatcher> bus = pf::make<pf::EventDispatcher>();
    return *bus;
}

const std::string& ZelSocApi::network()
{
    static const std::string offline(NETWORK_NONE);
    return offline;
}

void ZelSocApi::init(const std::map<std::string, std::string>&)
{
    // The offline adapter: ready, own profile, friends who play, all friends, each at once.
    for (int tick = 0; tick < PROGRESS_TICKS; ++tick) {
        if (pf::Runtime::exists()) {
            pf::Runtime::instance().dispatchEventWith(std::string(Main::PRELODER));
        }
    }
    NetworkEvent ready{std::string(NetworkEvent::INIT_OK)};
    GLOBAL_DISPATCHER().dispatchEvent(ready);
}

} // namespace hd
