#include "net/Connection.h"

#include "net/NetworkEvent.h"

namespace hd {

pf::EventDispatcher& Connection::GLOBAL_DISPATCHER()
{
    static const pf::Ref<pf::EventDispatcher> bus = pf::make<pf::EventDispatcher>();
    return *bus;
}

void Connection::auth()
{
    NetworkEvent done{std::string(NetworkEvent::AUTH_OK)};
    GLOBAL_DISPATCHER().dispatchEvent(done);
}

} // namespace hd
