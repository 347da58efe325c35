/*
 * Checks the reminders the game leaves with the device when it is suspended: which ones are
 * scheduled, when they fall due and with what text. The core is a singleton that has to be
 * initialised first and then cancels and reschedules its whole set on each suspension, using the
 * loaded texts and the player's lives. A double records the schedule and counts cancellations, and
 * the fixed clock turns due times into exact sums. The last test covers a device without the
 * service and one whose service throws.
 */
#include "modules/BrennickCoreMobile.h"

#include "Res.h"
#include "data/User.h"
#include "utils/LangManager.h"
#include "utils/Log.h"

#include "tests/support/FakeLocalNotifications.h"

#include "platform/core/Clock.h"
#include "platform/device/DeviceServices.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace {

using hd::BrennickCoreMobile;

constexpr std::int64_t NOW_MS = 1'800'000'000'000;

// Reads a file of the source tree whole. A file that cannot be opened gives an empty string, not
// an error, so a wrong path shows up only in later expectations.
std::string sourceFile(const std::string& relative)
{
    std::ifstream in(std::string(HD_SOURCE_ROOT) + "/" + relative);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

/// The device's notifications played by a double, the wall clock fixed, the texts not yet loaded.
class BrennickCoreMobileTest : public testing::Test {
protected:
    void SetUp() override
    {
        hd::Log::resetForTests();
        hd::LangManager::reset();
        hd::Res::reset();
        BrennickCoreMobile::resetForTests();
        pf::DeviceServices::reset();
        // The double is installed after the reset, which would otherwise drop it.
        pf::DeviceServices::setLocalNotifications(notifications);
        hd::User::resetPlayer();
        pf::Clock::instance().reset(NOW_MS);
    }
    void TearDown() override
    {
        BrennickCoreMobile::resetForTests();
        pf::DeviceServices::reset();
        hd::LangManager::reset();
        hd::Res::reset();
        hd::User::resetPlayer();
    }

    // Kept out of SetUp because one test needs a suspension that happens before any text is
    // loaded.
    static void loadTexts()
    {
        hd::Res::setLangData({{"ru", sourceFile("assets/data/texts_ru.xml")}});
        hd::LangManager::load();
    }
    static BrennickCoreMobile& core() { return BrennickCoreMobile::instance(); }
    static bool logged(std::string_view text)
    {
        return hd::Log::getInstance().getLog().find(text) != std::string::npos;
    }

    std::shared_ptr<hd::test::FakeLocalNotifications> notifications =
        std::make_shared<hd::test::FakeLocalNotifications>();
};

TEST_F(BrennickCoreMobileTest, ASuspensionBeforeTheTextsAreLoadedSchedulesNothing)
{
    core().init();
    EXPECT_TRUE(core().enabled());
    EXPECT_EQ(notifications->cancelCount(), 1) << "what an earlier run left is cancelled";
    // Planted by hand to show that a suspension without texts still cancels what is pending, even
    // though it schedules nothing new.
    notifications->schedule(99, "old", "old", 0);

    core().initAFKLocalPushes();
    EXPECT_TRUE(notifications->scheduled().empty());
    EXPECT_EQ(notifications->cancelCount(), 2);

    loadTexts();
    core().initAFKLocalPushes();
    ASSERT_EQ(notifications->scheduled().size(), 2u);
    const auto& week = notifications->scheduled().at(BrennickCoreMobile::LOCALPUSH_7DAYS);
    EXPECT_EQ(week.title, hd::LangManager::get("game_name"));
    EXPECT_EQ(week.message, hd::LangManager::get("localpush_7days"));
    // An opening brace left in the message would mean a placeholder that was never filled in.
    EXPECT_EQ(week.message.find('{'), std::string::npos);
    // 604800 seconds are 7 days of 86400, and the 259200 below are 3 days. The service takes
    // milliseconds.
    EXPECT_EQ(week.dueWallMs, NOW_MS + 604800 * 1000LL);
    EXPECT_EQ(notifications->scheduled().at(BrennickCoreMobile::LOCALPUSH_3DAYS).dueWallMs, NOW_MS + 259200 * 1000LL);
    // The log line is in seconds: 1800000000 + 604800 = 1800604800.
    EXPECT_TRUE(logged("I [CoreMobile] schedule. code=200, t=604800 FUTURE = 1800604800 NOW = 1800000000\n"));
}

TEST_F(BrennickCoreMobileTest, TheLivesReminderIsDueWhenTheLivesAreFull)
{
    loadTexts();
    core().init();
    struct Case {
        int life;
        int maxLife;
        int toNext;
        std::optional<std::int64_t> due;
    };
    // Due is the time to the next life plus 1800 seconds for each further missing one. For 2 of 5
    // that is 600 + 2 * 1800 = 4200, for 4 of 5 just 600, and for 0 of 5 it is 1800 + 4 * 1800 =
    // 9000. Full lives give no reminder.
    for (const Case& c : {Case{2, 5, 600, 4200}, Case{4, 5, 600, 600}, Case{0, 5, 1800, 9000}, Case{5, 5, 0, {}}}) {
        hd::User::player().setLife(c.life);
        hd::User::player().max_life = c.maxLife;
        hd::User::player().setTimeLeftForNewLife(c.toNext);
        // Suspended twice without a resume: each scheduling first cancels all, leaving one set.
        core().initAFKLocalPushes();
        core().initAFKLocalPushes();
        const auto& scheduled = notifications->scheduled();
        // The two absence reminders are there in either case; the lives reminder is the third.
        EXPECT_EQ(scheduled.size(), c.due ? 3u : 2u) << c.life << " of " << c.maxLife;
        if (c.due) {
            const auto& lives = scheduled.at(BrennickCoreMobile::LOCALPUSH_LIFES);
            EXPECT_EQ(lives.dueWallMs, NOW_MS + *c.due * 1000) << c.life << " of " << c.maxLife;
            EXPECT_EQ(lives.message, hd::LangManager::get("localpush_lifes"));
        }
    }
    core().cancelAFKLocalPushes();
    EXPECT_TRUE(notifications->scheduled().empty());
    EXPECT_TRUE(logged("I [CoreMobile] cancelAllLocalNotifications\n"));
}

/// A service that breaks while it is being made.
class BrokenNotifications : public hd::test::FakeLocalNotifications {
public:
    // Asking whether the service is there is the first thing that can fail, so the exception comes
    // out of the core's own initialisation.
    bool available() const override { throw std::runtime_error("no notification daemon"); }
};

TEST_F(BrennickCoreMobileTest, WithoutTheServiceEveryLaterCallDoesNothing)
{
    loadTexts();
    notifications->setAvailable(false);
    core().init();
    // The second call must only report that the core is set up. A missing service still counts as
    // initialised, so it is not looked for again.
    core().init();
    EXPECT_TRUE(core().inited());
    EXPECT_FALSE(core().enabled());
    EXPECT_TRUE(logged("I [CoreMobile] is not supported\nI [CoreMobile] is inited\n"));
    core().initAFKLocalPushes();
    core().localPush(1, 10, "text");
    core().cancelAFKLocalPushes();
    // Not even a cancellation may reach a service that reported itself missing.
    EXPECT_EQ(notifications->cancelCount(), 0);
    EXPECT_TRUE(notifications->scheduled().empty());

    // Without this reset the core would count as initialised and never look at the broken service.
    BrennickCoreMobile::resetForTests();
    pf::DeviceServices::setLocalNotifications(std::make_shared<BrokenNotifications>());
    core().init();
    EXPECT_FALSE(core().enabled());
    EXPECT_TRUE(logged("E [CoreMobile] create() exception no notification daemon\n"));
}

} // namespace
