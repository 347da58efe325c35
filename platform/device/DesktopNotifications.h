#pragma once

#include "platform/device/ILocalNotifications.h"

#include <optional>
#include <vector>

namespace pf {

/// Reminders on the desktop: when one falls due on the game's wall clock, it shows as a desktop notification through
/// the session's notification service. The desktop keeps no schedule of its own, so reminders reach the player only
/// while the game runs (also minimised); none comes after it quits. Without a notification service it is
/// unavailable, and due reminders are dropped.
class DesktopNotifications : public ILocalNotifications {
public:
    struct Reminder {
        int id = 0;
        std::string title;
        std::string message;
        std::int64_t dueWallMs = 0;
    };

    static constexpr int SERVICE_TIMEOUT_MS = 1000;

    ~DesktopNotifications() override;

    bool available() const override;
    void schedule(int id, const std::string& title, const std::string& message, std::int64_t dueWallMs) override;
    void cancelAll() override;
    void update() override;

    const std::vector<Reminder>& pending() const { return _pending; }

private:
    void show(const Reminder& reminder) const;

    std::vector<Reminder> _pending;
    mutable std::optional<bool> _available;
};

} // namespace pf
