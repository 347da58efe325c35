#include "net/Connection.h"

namespace hd {

pf::EventDispatcher& Connection::GLOBAL_DISPATCHER()
{
    static const pf::Ref<pf::EventDispatcher> bus = pf::make<pf::EventDispatcher>();
    return *bus;
}

} // namespace hd
