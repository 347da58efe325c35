#pragma once

#include <memory>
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

private:
    pid_t _daemon = -1;
    std::string _address;
    std::vector<GDBusConnection*> _owners;
};

/// A desktop notification service on a private bus: it takes the service's name and records what it was asked to
/// show. It answers on a thread of its own.
class FakeNotificationServer {
public:
    struct Shown {
        std::string summary;
        std::string body;
    };

    explicit FakeNotificationServer(const PrivateSessionBus& bus);
    ~FakeNotificationServer();
    FakeNotificationServer(const FakeNotificationServer&) = delete;
    FakeNotificationServer& operator=(const FakeNotificationServer&) = delete;

    bool ready() const;
    std::vector<Shown> shown() const;

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

} // namespace hd::test
