#pragma once

#include <cstdint>
#include <string>

namespace pf {

/// The device's local notifications: reminders scheduled by numeric id that reach a player who is away. A reminder
/// scheduled under an id that is pending replaces it.
class ILocalNotifications {
public:
    virtual ~ILocalNotifications() = default;

    virtual bool available() const = 0;
    /// Schedules a reminder for a moment of the wall clock, in milliseconds since 1970.
    virtual void schedule(int id, const std::string& title, const std::string& message, std::int64_t dueWallMs) = 0;
    virtual void cancelAll() = 0;
    /// Called every frame, also while the game is suspended.
    virtual void update() {}
};

} // namespace pf
