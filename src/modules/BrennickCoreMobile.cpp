/*
 * Schedules local reminders through the device's notification service. init must come first: it
 * sets _inited and, if the service is available, _enabled, and without both flags the other
 * scheduling calls return silently. initAFKLocalPushes cancels the old set, then sends each
 * reminder through localPush, which turns a delay into a wall-clock due time.
 */
#include "modules/BrennickCoreMobile.h"

#include "data/User.h"
#include "utils/LangManager.h"
#include "utils/Log.h"

#include "platform/core/Clock.h"
#include "platform/device/DeviceServices.h"
#include "platform/device/ILocalNotifications.h"

#include <exception>

namespace hd {

namespace {

constexpr std::int64_t MS_PER_SECOND = 1000;

constexpr std::string_view TITLE_KEY = "game_name";
constexpr std::string_view WEEK_KEY = "localpush_7days";
constexpr std::string_view THREE_DAYS_KEY = "localpush_3days";
constexpr std::string_view LIVES_KEY = "localpush_lifes";

pf::Ref<pf::ILocalNotifications> service()
{
    return pf::DeviceServices::localNotifications();
}

} // namespace

BrennickCoreMobile& BrennickCoreMobile::instance()
{
    static BrennickCoreMobile core;
    return core;
}

void BrennickCoreMobile::init()
{
    if (_inited) {
        return;
    }
    // An exception from the service is logged and goes no further, so start-up continues without
    // it.
    try {
        pf::Ref<pf::ILocalNotifications> notifications = service();
        if (notifications && notifications->available()) {
            _enabled = true;
            notifications->cancelAll();
        } else {
            Log::i("[CoreMobile] is not supported");
        }
    } catch (const std::exception& error) {
        Log::e("[CoreMobile] create() exception " + std::string(error.what()));
    }
    Log::i("[CoreMobile] is inited");
    // Set on failure too, so the service is tried only once; _enabled alone tells whether it can
    // be used.
    _inited = true;
}

void BrennickCoreMobile::initAFKLocalPushes()
{
    if (!_inited || !_enabled) {
        return;
    }
    // Cancelling precedes the text check, so with no texts loaded the old reminders are gone and
    // no new ones replace them.
    cancelAFKLocalPushes();
    if (LangManager::language().empty()) {
        Log::w("[CoreMobile] texts are not loaded, no reminders");
        return;
    }
    localPush(LOCALPUSH_7DAYS, SEVEN_DAYS_SECONDS, LangManager::get(WEEK_KEY));
    localPush(LOCALPUSH_3DAYS, THREE_DAYS_SECONDS, LangManager::get(THREE_DAYS_KEY));
    const User& player = User::player();
    // Full lives must be kept out: the formula would count minus one refill.
    if (player.life() < player.max_life) {
        localPush(LOCALPUSH_LIFES, secondsToFullLives(player.life(), player.max_life, player.timeLeftForNewLife()),
                  LangManager::get(LIVES_KEY));
    }
}

void BrennickCoreMobile::cancelAFKLocalPushes()
{
    if (!_inited || !_enabled) {
        return;
    }
    Log::i("[CoreMobile] cancelAllLocalNotifications");
    service()->cancelAll();
}

void BrennickCoreMobile::localPush(int id, std::int64_t delay, const std::string& message,
                                   std::optional<std::string> title)
{
    if (!_inited || !_enabled) {
        return;
    }
    const std::int64_t nowMs = pf::Clock::instance().wallMilliseconds();
    const std::int64_t dueMs = nowMs + delay * MS_PER_SECOND;
    service()->schedule(id, title ? *title : LangManager::get(TITLE_KEY), message, dueMs);
    Log::i("[CoreMobile] schedule. code=" + std::to_string(id) + ", t=" + std::to_string(delay),
           "FUTURE = " + std::to_string(dueMs / MS_PER_SECOND) + " NOW = " + std::to_string(nowMs / MS_PER_SECOND));
}

std::int64_t BrennickCoreMobile::secondsToFullLives(int life, int maxLife, int timeLeftForNewLife)
{
    // With 2 of 5 lives, two full refills follow the one already running. The cast makes the
    // multiplication 64-bit.
    return static_cast<std::int64_t>(maxLife - life - 1) * User::DEFAULT_LIFE_REFILL_TIME + timeLeftForNewLife;
}

void BrennickCoreMobile::resetForTests()
{
    // Overwrites the flags in place, so references to the instance stay valid; reminders already
    // scheduled are not cancelled.
    instance() = BrennickCoreMobile();
}

} // namespace hd
