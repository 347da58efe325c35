#pragma once

#include "platform/core/EventDispatcher.h"

namespace hd {

/// The link to the game server. Its event bus carries the NetworkEvents that the rest of the game waits for: the
/// player's record updated, the texts ready, the login done.
class Connection {
public:
    /// The server link's event bus, there from the start of the run.
    static pf::EventDispatcher& GLOBAL_DISPATCHER();

    /// Logs in to the game server; AUTH_OK follows on the bus, online or answered from the local save.
    // TODO: the "auth" command and the local save come with the server link; until then the login is always
    // answered offline, at once.
    static void auth();
    /// Asks the server for new social mail; only with a social network.
    // TODO: the "check_mail_in" command comes with the server link.
    static void getSocialMail() {}
};

} // namespace hd
