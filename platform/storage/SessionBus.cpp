/*
 * Makes an asynchronous GIO call behave like a blocking one with a time limit, and uses that to
 * ask the session bus whether a name has an owner. A GioWait must exist before the call starts,
 * because GIO delivers the callback to the context that is the thread's default at that moment;
 * run() then turns that context until finished() has stored the result. When the timer fires
 * first, the call is cancelled and its result is withheld.
 */
#include "platform/storage/SessionBus.h"

#include "platform/storage/GioWait.h"

#include <cstdlib>
#include <filesystem>

namespace pf {

GioWait::GioWait(int timeoutMs)
    : _context(g_main_context_new()),
      _cancellable(g_cancellable_new()),
      _timeout(g_timeout_source_new(static_cast<guint>(timeoutMs)))
{
    g_main_context_push_thread_default(_context);
    g_source_set_callback(_timeout, &GioWait::expired, this, nullptr);
    g_source_attach(_timeout, _context);
}

GioWait::~GioWait()
{
    g_source_destroy(_timeout);
    g_source_unref(_timeout);
    if (_result != nullptr) {
        g_object_unref(_result);
    }
    g_object_unref(_cancellable);
    g_main_context_pop_thread_default(_context);
    g_main_context_unref(_context);
}

void GioWait::finished(GObject*, GAsyncResult* result, gpointer self)
{
    // GIO drops its own reference after the callback, so this one keeps the result alive until the
    // destructor.
    static_cast<GioWait*>(self)->_result = G_ASYNC_RESULT(g_object_ref(result));
}

gboolean GioWait::expired(gpointer self)
{
    auto* wait = static_cast<GioWait*>(self);
    wait->_timedOut = true;
    g_cancellable_cancel(wait->_cancellable);
    return G_SOURCE_REMOVE;
}

// Needs a call already started with finished and this object, since only that callback ends the
// loop. The wait keeps ownership of the result, so callers must read it before the wait leaves
// scope.
GAsyncResult* GioWait::run()
{
    // A cancelled call still finishes, with an error, so the loop always ends.
    while (_result == nullptr) {
        g_main_context_iteration(_context, TRUE);
    }
    return _timedOut ? nullptr : _result;
}

namespace SessionBus {

// The environment variable wins. Otherwise an XDG_RUNTIME_DIR of /run/user/1000 gives
// unix:path=/run/user/1000/bus, provided that path exists.
std::string address()
{
    const char* fromEnvironment = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (fromEnvironment != nullptr && *fromEnvironment != '\0') {
        return fromEnvironment;
    }
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime != nullptr && *runtime != '\0') {
        std::filesystem::path socket = std::filesystem::path(runtime) / "bus";
        std::error_code code;
        if (std::filesystem::exists(socket, code)) {
            return "unix:path=" + socket.string();
        }
    }
    return {};
}

// Connecting and asking each get a wait of their own, so with a timeoutMs of 1500 a silent bus can
// take about 3000 ms to be answered with false.
bool hasOwner(std::string_view name, int timeoutMs)
{
    std::string bus = address();
    if (bus.empty()) {
        return false;
    }
    GDBusConnection* connection = nullptr;
    {
        GioWait wait(timeoutMs);
        auto flags = static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                                       G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION);
        g_dbus_connection_new_for_address(bus.c_str(), flags, nullptr, wait.cancellable(), &GioWait::finished, &wait);
        if (GAsyncResult* result = wait.run()) {
            connection = g_dbus_connection_new_for_address_finish(result, nullptr);
        }
    }
    if (connection == nullptr) {
        return false;
    }
    bool owned = false;
    {
        GioWait wait(timeoutMs);
        std::string text(name);
        g_dbus_connection_call(connection, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                               "NameHasOwner", g_variant_new("(s)", text.c_str()), G_VARIANT_TYPE("(b)"),
                               G_DBUS_CALL_FLAGS_NO_AUTO_START, timeoutMs, wait.cancellable(), &GioWait::finished,
                               &wait);
        if (GAsyncResult* result = wait.run()) {
            if (GVariant* reply = g_dbus_connection_call_finish(connection, result, nullptr)) {
                // g_variant_get writes a whole gboolean, which is an int, so a bool would be too
                // small here.
                gboolean value = FALSE;
                g_variant_get(reply, "(b)", &value);
                owned = value != FALSE;
                g_variant_unref(reply);
            }
        }
    }
    g_dbus_connection_close_sync(connection, nullptr, nullptr);
    g_object_unref(connection);
    return owned;
}

} // namespace SessionBus

} // namespace pf
