#pragma once

#include <gio/gio.h>

namespace pf {

/// Runs one asynchronous GIO call to its end on a private main context, cancelling it when it takes longer than its
/// limit, so that a desktop service that hangs (a locked keyring waiting for a prompt, a bus that never answers)
/// costs the game a short wait and not a frozen window. Only the storage and device code use it.
class GioWait {
public:
    explicit GioWait(int timeoutMs);
    ~GioWait();
    GioWait(const GioWait&) = delete;
    GioWait& operator=(const GioWait&) = delete;

    GCancellable* cancellable() const { return _cancellable; }
    /// The callback to give the call, with this as its user data.
    static void finished(GObject* source, GAsyncResult* result, gpointer self);

    /// Runs the context until the call has finished; the result, owned by the caller, or null when it timed out.
    GAsyncResult* run();
    bool timedOut() const { return _timedOut; }

private:
    static gboolean expired(gpointer self);

    GMainContext* _context = nullptr;
    GCancellable* _cancellable = nullptr;
    GSource* _timeout = nullptr;
    GAsyncResult* _result = nullptr;
    bool _timedOut = false;
};

} // namespace pf
