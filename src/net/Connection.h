#pragma once

#include "platform/core/EventDispatcher.h"

namespace hd {

/// The link to the game server. Its event bus carries the NetworkEvents that the rest of the game waits for: the
/// player's record updated, the texts ready, the login done.
class Connection {
public:
    /// The server link's event bus, there from the start of the run.
    static pf::EventDispatcher& GLOBAL_DISPATCHER();
};

} // namespace hd
