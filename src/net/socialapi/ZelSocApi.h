#pragma once

#include "platform/core/EventDispatcher.h"

#include <map>
#include <string>

namespace hd {

/// The registry of the active social network: its adapter, the player's profile and the friend lists. Its bus
/// carries INIT_OK once the adapter is ready.
// TODO: the adapters, the profile and the friend lists come with the server link; until then the registry always
// starts the offline adapter, which is ready at once.
class ZelSocApi {
public:
    /// The network code while playing without a social network.
    static constexpr std::string_view NETWORK_NONE = "no";
    /// The progress ticks the registry gives the launcher while it gets ready.
    static constexpr int PROGRESS_TICKS = 4;

    static pf::EventDispatcher& GLOBAL_DISPATCHER();
    /// The active network's code.
    static const std::string& network();
    /// Starts the active network's adapter with the app's start parameters; INIT_OK follows on the bus.
    static void init(const std::map<std::string, std::string>& parameters);
};

} // namespace hd
