/*
 * Holds pending reminders in a map by id and counts cancellations, without showing anything or
 * watching the clock.
 */
#pragma once

#include "platform/device/ILocalNotifications.h"

#include <map>

namespace hd::test {

/// Local notifications that keep their schedule for a test to read.
class FakeLocalNotifications : public pf::ILocalNotifications {
public:
    struct Reminder {
        std::string title;
        std::string message;
        std::int64_t dueWallMs = 0;
    };

    bool available() const override { return _available; }
    void schedule(int id, const std::string& title, const std::string& message, std::int64_t dueWallMs) override
    {
        // Scheduling an id again replaces its earlier reminder.
        _scheduled[id] = Reminder{title, message, dueWallMs};
    }
    void cancelAll() override
    {
        _scheduled.clear();
        // Counts the call even when nothing was pending.
        ++_cancelCount;
    }

    // Changes only what available() reports; schedule() records either way.
    void setAvailable(bool available) { _available = available; }
    /// Pending reminders by id.
    const std::map<int, Reminder>& scheduled() const { return _scheduled; }
    int cancelCount() const { return _cancelCount; }

private:
    bool _available = true;
    std::map<int, Reminder> _scheduled;
    int _cancelCount = 0;
};

} // namespace hd::test
