/*
 * Runs a small org.freedesktop.Notifications service on a GLib main loop in a thread of its own.
 * The constructor starts the thread and waits until the object is registered and the name
 * requested, so ready() is settled when it returns. From then on onCall() answers on that thread
 * and stores each notification, and shown() copies the list under the same mutex.
 */
#include "tests/support/FakeNotificationServer.h"

#include <future>
#include <gio/gio.h>
#include <mutex>
#include <thread>

namespace hd::test {

namespace {

// GDBus checks a call's arguments against these signatures before onCall() runs, which is why
// onCall() reads them without testing their types.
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

struct FakeNotificationServer::Impl {
    GMainContext* context = g_main_context_new();
    // Built on `context`, so it must stay declared after it.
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
            // Children 3 and 4 of Notify are the summary and the body. "&s" only borrows the text
            // from `parameters`; push_back() below makes the copies that outlive the call.
            g_variant_get_child(parameters, 3, "&s", &summary);
            g_variant_get_child(parameters, 4, "&s", &body);
            std::lock_guard lock(impl->mutex);
            impl->shown.push_back({summary, body});
            // The id is the count after adding, so the first notification gets 1 and none gets 0.
            g_dbus_method_invocation_return_value(invocation,
                                                  g_variant_new("(u)", static_cast<guint32>(impl->shown.size())));
        } else if (name == "GetServerInformation") {
            g_dbus_method_invocation_return_value(invocation, g_variant_new("(ssss)", "fake", "hd", "1", "1.2"));
        } else if (name == "GetCapabilities") {
            const gchar* capabilities[] = {"body", nullptr};
            g_dbus_method_invocation_return_value(invocation, g_variant_new("(^as)", capabilities));
        } else {
            // Of the declared methods only CloseNotification gets here; it returns nothing, so a
            // null value is its full reply.
            g_dbus_method_invocation_return_value(invocation, nullptr);
        }
    }
};

FakeNotificationServer::FakeNotificationServer(const PrivateSessionBus& bus) : _impl(std::make_unique<Impl>())
{
    // Without a bus no thread starts and ready() stays false; the destructor copes with both.
    if (!bus.started()) {
        return;
    }
    std::promise<bool> registered;
    std::future<bool> outcome = registered.get_future();
    Impl& impl = *_impl;
    impl.thread = std::thread([&impl, &bus, &registered] {
        // GDBus delivers an object's calls to the context that is the thread default at
        // registration, so this must come before the object is registered.
        g_main_context_push_thread_default(impl.context);
        impl.connection = bus.connect();
        bool ok = false;
        if (impl.connection != nullptr) {
            GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(NOTIFICATIONS_XML, nullptr);
            static const GDBusInterfaceVTable table = {&Impl::onCall, nullptr, nullptr, {}};
            // The object is registered before the name is requested, so a client that sees the
            // name finds the object behind it.
            ok = g_dbus_connection_register_object(impl.connection, "/org/freedesktop/Notifications",
                                                   node->interfaces[0], &table, &impl, nullptr, nullptr) != 0 &&
                 PrivateSessionBus::requestName(impl.connection, "org.freedesktop.Notifications");
            g_dbus_node_info_unref(node);
        }
        // Must precede g_main_loop_run(), which blocks, because the constructor is waiting for
        // this value.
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
    // The thread has been joined by now, so the connection is no longer in use there.
    if (_impl->connection != nullptr) {
        PrivateSessionBus::closeConnection(_impl->connection);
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
