#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace hd {

/// The reminders that call an absent player back: one a week after the player left, one after three days, and one
/// when the lives are full again. They are scheduled whenever the app goes to the background or is closed, and all
/// of them are cancelled whenever it comes back, so they only ever reach a player who is away. The device's local
/// notification service delivers them.
///
/// Before the texts are loaded nothing is scheduled: a reminder would show its text key instead of its words.
class BrennickCoreMobile {
public:
    static constexpr int LOCALPUSH_7DAYS = 200;
    static constexpr int LOCALPUSH_3DAYS = 210;
    static constexpr int LOCALPUSH_LIFES = 230;
    static constexpr std::int64_t SEVEN_DAYS_SECONDS = 604800;
    static constexpr std::int64_t THREE_DAYS_SECONDS = 259200;

    static BrennickCoreMobile& instance();

    /// Prepares the notification service once: cancels what an earlier run left pending.
    void init();
    /// Replaces every pending reminder by the current set.
    void initAFKLocalPushes();
    void cancelAFKLocalPushes();
    /// Schedules one reminder due delay seconds from now; the title defaults to the game's name.
    void localPush(int id, std::int64_t delay, const std::string& message, std::optional<std::string> title = {});

    bool inited() const { return _inited; }
    bool enabled() const { return _enabled; }

    /// Seconds until the player's lives are full again: (max - lives - 1) full refills and the time to the next life.
    static std::int64_t secondsToFullLives(int life, int maxLife, int timeLeftForNewLife);

    /// Forgets the instance's state; for tests.
    static void resetForTests();

private:
    BrennickCoreMobile() = default;

    bool _inited = false;
    bool _enabled = false;
};

} // namespace hd
