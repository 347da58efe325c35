#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

typedef struct _GDBusConnection GDBusConnection;

namespace hd::test {

/// A session bus of the test's own (a dbus-daemon child), set as the session bus while it lives, so that the
/// keyring and notification code can meet services that a test plays. Where dbus-daemon is missing, started() is
/// false and the test should skip.
class PrivateSessionBus {
public:
    PrivateSessionBus();
    ~PrivateSessionBus();
    PrivateSessionBus(const PrivateSessionBus&) = delete;
    PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;

    bool started() const { return !_address.empty(); }
    const std::string& address() const { return _address; }

    /// Takes a well-known name on a connection of its own that serves no objects: calls to it fail at once.
    bool takeName(const std::string& name);

    /// A new connection to this bus, owned by the caller; null when there is none.
    GDBusConnection* connect() const;
    /// Takes a well-known name on a connection; false when another has it.
    static bool requestName(GDBusConnection* connection, const std::string& name);
    static void closeConnection(GDBusConnection* connection);

private:
    pid_t _daemon = -1;
    std::string _address;
    std::vector<GDBusConnection*> _owners;
};

} // namespace hd::test
