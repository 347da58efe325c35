#include "tests/support/PrivateSessionBus.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <gio/gio.h>
#include <mutex>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace hd::test {

namespace {

constexpr int CALL_TIMEOUT_MS = 2000;
constexpr unsigned DO_NOT_QUEUE = 4;

GDBusConnection* connectTo(const std::string& address)
{
    auto flags = static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                                   G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION);
    return g_dbus_connection_new_for_address_sync(address.c_str(), flags, nullptr, nullptr, nullptr);
}

bool requestName(GDBusConnection* connection, const std::string& name)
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
    return result == 1;
}

void closeConnection(GDBusConnection* connection)
{
    g_dbus_connection_close_sync(connection, nullptr, nullptr);
    g_object_unref(connection);
}

constexpr const char* NOTIFICATIONS_XML = R"(
<node>
  <interface name="org.freedesktop.Notifications">
    <method name="Notify">
      <arg type="s" direction="in"/><arg type="u" direction="in"/><arg type="s" direction="in"/>
      <arg type="s" direction="in"/><arg type="s" direction="in"/><arg type="as" direction="in"/>
      <arg type="a{sv}" direction="in"/><arg type="i" direction="in"/><arg type="u" direction="out"/>
    </method>
    <method name="CloseNotification"><arg type="u" direction="in"/></method>
    <method name="GetCapabilities"><arg type="as" direction="out"/></method>
    <method name="GetServerInformation">
      <arg type="s" direction="out"/><arg type="s" direction="out"/>
      <arg type="s" direction="out"/><arg type="s" direction="out"/>
    </method>
  </interface>
</node>)";

} // namespace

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
    if (_daemon > 0) {
        ::kill(_daemon, SIGTERM);
        ::waitpid(_daemon, nullptr, 0);
    }
    ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
}

bool PrivateSessionBus::takeName(const std::string& name)
{
    GDBusConnection* owner = started() ? connectTo(_address) : nullptr;
    if (owner == nullptr) {
        return false;
    }
    _owners.push_back(owner);
    return requestName(owner, name);
}

struct FakeNotificationServer::Impl {
    GMainContext* context = g_main_context_new();
    GMainLoop* loop = g_main_loop_new(context, FALSE);
    GDBusConnection* connection = nullptr;
    std::thread thread;
    bool ready = false;
    mutable std::mutex mutex;
    std::vector<Shown> shown;

    static void onCall(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method,
                       GVariant* parameters, GDBusMethodInvocation* invocation, gpointer self)
    {
        auto* impl = static_cast<Impl*>(self);
        std::string name = method;
        if (name == "Notify") {
            const gchar* summary = nullptr;
            const gchar* body = nullptr;
            g_variant_get_child(parameters, 3, "&s", &summary);
            g_variant_get_child(parameters, 4, "&s", &body);
            std::lock_guard lock(impl->mutex);
            impl->shown.push_back({summary, body});
            g_dbus_method_invocation_return_value(invocation,
                                                  g_variant_new("(u)", static_cast<guint32>(impl->shown.size())));
        } else if (name == "GetServerInformation") {
            g_dbus_method_invocation_return_value(invocation, g_variant_new("(ssss)", "fake", "hd", "1", "1.2"));
        } else if (name == "GetCapabilities") {
            const gchar* capabilities[] = {"body", nullptr};
            g_dbus_method_invocation_return_value(invocation, g_variant_new("(^as)", capabilities));
        } else {
            g_dbus_method_invocation_return_value(invocation, nullptr);
        }
    }
};

FakeNotificationServer::FakeNotificationServer(const PrivateSessionBus& bus) : _impl(std::make_unique<Impl>())
{
    if (!bus.started()) {
        return;
    }
    std::promise<bool> registered;
    std::future<bool> outcome = registered.get_future();
    Impl& impl = *_impl;
    std::string address = bus.address();
    impl.thread = std::thread([&impl, address, &registered] {
        g_main_context_push_thread_default(impl.context);
        impl.connection = connectTo(address);
        bool ok = false;
        if (impl.connection != nullptr) {
            GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(NOTIFICATIONS_XML, nullptr);
            static const GDBusInterfaceVTable table = {&Impl::onCall, nullptr, nullptr, {}};
            ok = g_dbus_connection_register_object(impl.connection, "/org/freedesktop/Notifications",
                                                   node->interfaces[0], &table, &impl, nullptr, nullptr) != 0 &&
                 requestName(impl.connection, "org.freedesktop.Notifications");
            g_dbus_node_info_unref(node);
        }
        registered.set_value(ok);
        g_main_loop_run(impl.loop);
        g_main_context_pop_thread_default(impl.context);
    });
    impl.ready = outcome.get();
}

FakeNotificationServer::~FakeNotificationServer()
{
    if (_impl->thread.joinable()) {
        g_main_loop_quit(_impl->loop);
        _impl->thread.join();
    }
    if (_impl->connection != nullptr) {
        closeConnection(_impl->connection);
    }
    g_main_loop_unref(_impl->loop);
    g_main_context_unref(_impl->context);
}

bool FakeNotificationServer::ready() const
{
    return _impl->ready;
}

std::vector<FakeNotificationServer::Shown> FakeNotificationServer::shown() const
{
    std::lock_guard lock(_impl->mutex);
    return _impl->shown;
}

} // namespace hd::test
