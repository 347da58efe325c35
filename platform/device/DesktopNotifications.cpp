/*
 * Holds reminders in memory until update() finds them due, then shows them through libnotify. The
 * service is looked up only when the first reminder falls due or a caller asks available(), and
 * the answer is kept for the object's life.
 */
#include "platform/device/DesktopNotifications.h"

#include "platform/core/Clock.h"
#include "platform/core/Diagnostics.h"
#include "platform/storage/SessionBus.h"

#include <algorithm>
#include <libnotify/notify.h>

namespace pf {

namespace {

constexpr const char* APP_NAME = "Harrowdell";
constexpr const char* NOTIFICATION_SERVICE = "org.freedesktop.Notifications";

} // namespace

DesktopNotifications::~DesktopNotifications()
{
    // Only a successful notify_init leaves true here; a service never asked for, or found missing,
    // needs no notify_uninit.
    if (_available.value_or(false)) {
        notify_uninit();
    }
}

bool DesktopNotifications::available() const
{
    if (!_available) {
        // Asked once: a desktop without the service (or without a session bus) must not cost a wait every frame.
        _available = SessionBus::hasOwner(NOTIFICATION_SERVICE, SERVICE_TIMEOUT_MS) && notify_init(APP_NAME) != FALSE;
        if (!*_available) {
            logLine(LogLevel::Info, "No desktop notification service: reminders are not shown");
        }
    }
    return *_available;
}

void DesktopNotifications::schedule(int id, const std::string& title, const std::string& message,
                                    std::int64_t dueWallMs)
{
    // Removing the old entry first keeps ids unique; the replacement goes to the end of the list.
    std::erase_if(_pending, [id](const Reminder& reminder) { return reminder.id == id; });
    _pending.push_back({id, title, message, dueWallMs});
}

void DesktopNotifications::cancelAll()
{
    _pending.clear();
}

void DesktopNotifications::update()
{
    std::int64_t now = Clock::instance().wallMilliseconds();
    // Moves due reminders to the front, both groups keeping their order, so they show in the order
    // scheduled, not by due time. A reminder due at 1000 counts as due when now is 1000.
    auto firstLater = std::stable_partition(_pending.begin(), _pending.end(),
                                            [now](const Reminder& reminder) { return reminder.dueWallMs <= now; });
    if (firstLater == _pending.begin()) {
        return;
    }
    std::vector<Reminder> due(_pending.begin(), firstLater);
    // Taken off the list before the service is asked, so a reminder is tried once and never
    // retried, even if showing it fails.
    _pending.erase(_pending.begin(), firstLater);
    if (!available()) {
        return;
    }
    for (const Reminder& reminder : due) {
        show(reminder);
    }
}

void DesktopNotifications::show(const Reminder& reminder) const
{
    NotifyNotification* notification =
        notify_notification_new(reminder.title.c_str(), reminder.message.c_str(), nullptr);
    // GLib requires the error pointer to be null before the call; on failure the caller owns and
    // frees what it is set to.
    GError* error = nullptr;
    if (notify_notification_show(notification, &error) == FALSE) {
        logLine(LogLevel::Warning, std::string("A reminder could not be shown: ") + (error ? error->message : "?"));
        if (error != nullptr) {
            g_error_free(error);
        }
    }
    g_object_unref(notification);
}

} // namespace pf
