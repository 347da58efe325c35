/*
 * Starts a dbus-daemon as a child process, reads its address from a pipe on the child's standard
 * output and publishes that address in the environment. A non-empty address is what counts as
 * started, so a failed start leaves connect() returning null and takeName() returning false. Names
 * taken through takeName() last as long as their connections, which the destructor closes before
 * it stops the daemon.
 */
#include "tests/support/PrivateSessionBus.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <gio/gio.h>
#include <sys/wait.h>
#include <unistd.h>

namespace hd::test {

namespace {

constexpr int CALL_TIMEOUT_MS = 2000;
// With this flag the bus refuses a name that is already owned instead of queueing the caller for
// it, so the single reply read in requestName is final.
constexpr unsigned DO_NOT_QUEUE = 4;

} // namespace

GDBusConnection* PrivateSessionBus::connect() const
{
    if (!started()) {
        return nullptr;
    }
    // The message bus flag makes GDBus introduce itself to the daemon and receive a unique name,
    // which the bus demands before it accepts other calls.
    auto flags = static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                                   G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION);
    return g_dbus_connection_new_for_address_sync(_address.c_str(), flags, nullptr, nullptr, nullptr);
}

bool PrivateSessionBus::requestName(GDBusConnection* connection, const std::string& name)
{
    GVariant* reply =
        g_dbus_connection_call_sync(connection, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                    "RequestName", g_variant_new("(su)", name.c_str(), DO_NOT_QUEUE),
                                    G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, CALL_TIMEOUT_MS, nullptr, nullptr);
    if (reply == nullptr) {
        return false;
    }
    guint32 result = 0;
    g_variant_get(reply, "(u)", &result);
    g_variant_unref(reply);
    // Reply 1 means this connection has just become the primary owner. A connection that already
    // owns the name gets 4, so asking twice gives false the second time.
    return result == 1;
}

void PrivateSessionBus::closeConnection(GDBusConnection* connection)
{
    g_dbus_connection_close_sync(connection, nullptr, nullptr);
    g_object_unref(connection);
}

PrivateSessionBus::PrivateSessionBus()
{
    int out[2];
    if (::pipe(out) != 0) {
        return;
    }
    _daemon = ::fork();
    if (_daemon == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        ::close(out[0]);
        std::FILE* quiet = std::freopen("/dev/null", "w", stderr);
        (void)quiet;
        ::execlp("dbus-daemon", "dbus-daemon", "--session", "--nofork", "--print-address", nullptr);
        ::_exit(127);
    }
    ::close(out[1]);
    char buffer[512] = {};
    // Blocks until the daemon prints or exits. The parent's write end must be closed by now, or a
    // child that could not run dbus-daemon would never show up as end of file.
    ssize_t got = ::read(out[0], buffer, sizeof buffer - 1);
    ::close(out[0]);
    if (got <= 0) {
        return;
    }
    std::string line(buffer, static_cast<std::size_t>(got));
    _address = line.substr(0, line.find('\n'));
    ::setenv("DBUS_SESSION_BUS_ADDRESS", _address.c_str(), 1);
}

PrivateSessionBus::~PrivateSessionBus()
{
    // The libraries under test share one session connection per process, which by default ends the process when its
    // bus goes away; this bus is meant to go away.
    if (started()) {
        if (GDBusConnection* shared = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr)) {
            g_dbus_connection_set_exit_on_close(shared, FALSE);
            g_object_unref(shared);
        }
    }
    for (GDBusConnection* owner : _owners) {
        closeConnection(owner);
    }
    // The value is -1 when the pipe or the fork failed, and kill(-1) would signal every process
    // the user may signal.
    if (_daemon > 0) {
        ::kill(_daemon, SIGTERM);
        ::waitpid(_daemon, nullptr, 0);
    }
    ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
}

bool PrivateSessionBus::takeName(const std::string& name)
{
    GDBusConnection* owner = connect();
    if (owner == nullptr) {
        return false;
    }
    // Stored before the request, so the destructor closes the connection even when the name is
    // refused.
    _owners.push_back(owner);
    return requestName(owner, name);
}

} // namespace hd::test
