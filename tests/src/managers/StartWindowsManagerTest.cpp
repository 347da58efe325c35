/*
 * Checks the queue of windows offered at game start: when a window may show again by its stored
 * date, how many show in one run, what closing does to the queue, and the separate turn of random
 * windows. The manager reaches dialogs through static links, and here each linked shower only
 * appends its window's name to a list, so the tests compare that list and the manager's counters.
 * Dates go through named stores and a clock fixed at a known moment, which makes elapsed days
 * exact. Manager and links outlive a test, so both are reset before and after each one.
 */
#include "managers/StartWindowsManager.h"

#include "tests/support/TempDataFolder.h"

#include "platform/core/Clock.h"
#include "platform/storage/NamedStore.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <map>
#include <string>
#include <vector>

using namespace hd;

namespace {

constexpr std::int64_t HOUR_MS = 3600LL * 1000;
constexpr std::int64_t DAY_MS = 24 * HOUR_MS;
/// 5 March 2026, 10:00 UTC.
constexpr std::int64_t MARCH_5 = 1772704800000;

class StartWindows : public testing::Test {
protected:
    void SetUp() override
    {
        // Stores are closed at both ends of a test, so that none stays open from one temporary
        // folder into the next.
        pf::NamedStore::closeAll();
        pf::Clock::instance().reset(MARCH_5);
        // With no offset the calendar day changes at 00:00 UTC, which the "past midnight" case
        // counts on: 10:00 plus 14 hours is exactly the next date.
        pf::Clock::instance().setUtcOffsetMinutes(0);
        StartWindowsManager::resetForTests();
        StartWindowsManager::Links::reset();
        for (const char* name : {"MailDialog", "ActionDialog", "ShopDialog", "CompetitionDialog", "InviteFriendsDialog",
                                 "WheelDialog", "ViralityDialog", "SeedsSaleDialog"}) {
            // The name is copied into the lambda and points at a literal, so it stays valid. The
            // fixture pointer does not outlive the test, which is why TearDown has to reset the
            // links.
            StartWindowsManager::Links::showers[name] = [this, name] { shown.emplace_back(name); };
        }
        StartWindowsManager::Links::viralButtonDue = [] { return false; };
    }

    void TearDown() override
    {
        StartWindowsManager::resetForTests();
        StartWindowsManager::Links::reset();
        pf::Clock::instance().setUtcOffsetMinutes(std::nullopt);
        pf::NamedStore::closeAll();
    }

    // Plants the date a window was last shown, as if an earlier run had written it. A failed
    // assertion leaves only this helper, not the calling test.
    static void lastShown(const std::string& name, std::int64_t wallMs)
    {
        auto store = pf::NamedStore::open(name);
        store->set(StartWindowsManager::LAST_DATE, wallMs);
        ASSERT_TRUE(store->flush());
    }

    static void setNow(std::int64_t wallMs) { pf::Clock::instance().reset(wallMs); }

    test::TempDataFolder folder;
    std::vector<std::string> shown;
};

} // namespace

TEST_F(StartWindows, RepeatRulesCompareWholeDatesAndRoundTheWeek)
{
    struct Case {
        int rule;
        std::int64_t last;
        std::int64_t now;
        bool allowed;
        const char* why;
    };
    // 31 days after 5 March is 5 April, the same day number in another month, so comparing day
    // numbers alone would wrongly refuse it. The weekly pair sits on the rounding edge: 179 hours
    // is 7.46 days and rounds to 7, which is refused, while 180 hours is 7.5 days and rounds to 8,
    // which is allowed.
    const Case cases[] = {
        {StartWindowsManager::DELAY_DAYLY, MARCH_5, MARCH_5 + 2 * HOUR_MS, false, "the same day"},
        {StartWindowsManager::DELAY_DAYLY, MARCH_5, MARCH_5 + 31 * DAY_MS, true, "5 April is not 5 March"},
        {StartWindowsManager::DELAY_DAYLY, MARCH_5, MARCH_5 + 32 * DAY_MS, true, "6 April"},
        {StartWindowsManager::DELAY_DAYLY, MARCH_5, MARCH_5 + 14 * HOUR_MS, true, "past midnight"},
        {StartWindowsManager::DELAY_WEEKLY, MARCH_5, MARCH_5 + 7 * DAY_MS + 11 * HOUR_MS, false, "7 days 11 hours"},
        {StartWindowsManager::DELAY_WEEKLY, MARCH_5, MARCH_5 + 7 * DAY_MS + 12 * HOUR_MS, true, "7 days 12 hours"},
        {StartWindowsManager::DELAY_ALWAYS, MARCH_5, MARCH_5, true, "always"},
        {5, MARCH_5, MARCH_5 + 30 * DAY_MS, false, "an unknown rule with a date"},
    };
    for (const Case& c : cases) {
        // The cases share one store, and each overwrites the date before asking, so their order
        // does not matter.
        lastShown("W", c.last);
        setNow(c.now);
        EXPECT_EQ(StartWindowsManager::can_show_window(c.rule, "W"), c.allowed) << c.why;
    }
    // The same unknown rule that refused after 30 days allows a window whose store holds no date.
    EXPECT_TRUE(StartWindowsManager::can_show_window(5, "Fresh")) << "no date yet";
}

TEST_F(StartWindows, AOnceWindowShowsAtEveryStartUntilMarked)
{
    // Each reset stands for a new start of the game. Merely having been shown does not hold this
    // window back: three starts give three showings.
    for (int run = 0; run < 3; ++run) {
        StartWindowsManager::resetForTests();
        StartWindowsManager::instance().add_to_show("CompetitionDialog");
    }
    EXPECT_EQ(shown.size(), 3u);
    // The mark has to outlive the reset on the next line, otherwise a fourth showing would be
    // recorded.
    StartWindowsManager::setShown("CompetitionDialog");
    StartWindowsManager::resetForTests();
    StartWindowsManager::instance().add_to_show("CompetitionDialog");
    EXPECT_EQ(shown.size(), 3u);
}

TEST_F(StartWindows, TwoWindowsShowPerRunAndTheThirdIsDropped)
{
    StartWindowsManager& manager = StartWindowsManager::instance();
    // The first window shows as soon as it is added, and the two after it only queue up.
    manager.add_to_show("MailDialog");
    manager.add_to_show("ShopDialog");
    manager.add_to_show("WheelDialog");
    EXPECT_EQ(shown, std::vector<std::string>{"MailDialog"});
    EXPECT_EQ(manager.already_show, 1);
    // The date is written when the window shows, not when it closes: nothing has been closed yet.
    EXPECT_TRUE(pf::NamedStore::open("MailDialog")->get(StartWindowsManager::LAST_DATE).is_number());

    // The mailbox closes under its phone form's name.
    manager.close_window("MailDialogMobile");
    EXPECT_EQ(shown, (std::vector<std::string>{"MailDialog", "ShopDialog"}));
    manager.close_window("ShopDialog");
    // Two showings use up the run, so closing the second one empties the queue and WheelDialog
    // leaves it without ever being shown.
    EXPECT_TRUE(manager.queue().empty());
    EXPECT_EQ(shown.size(), 2u);
}

TEST_F(StartWindows, ClosingMatchesTheQueuedWindowAndAStrangerReshowsTheHead)
{
    StartWindowsManager& manager = StartWindowsManager::instance();
    manager.close_window("CustomPopup");
    EXPECT_EQ(manager.already_show, 0) << "an empty queue leaves the manager as it is";

    manager.add_to_show("MailDialog");
    manager.add_to_show("ShopDialog");
    // A window behind the head that closes takes only its own entry away.
    manager.close_window("ShopDialog");
    EXPECT_EQ(manager.queue(), std::vector<std::string>{"MailDialog"});
    EXPECT_EQ(shown, (std::vector<std::string>{"MailDialog", "MailDialog"})) << "the head shows again and counts";
    // One for the first showing and one for the repeat, so a stranger's closing can use up the
    // run's allowance of two.
    EXPECT_EQ(manager.already_show, 2);
    manager.close_window("MailDialog");
    EXPECT_TRUE(manager.queue().empty());
}

TEST_F(StartWindows, OneWindowIsFollowedByTheInvitationOnlyWhenFriendsCanBeAsked)
{
    // The link is asked when the queue runs dry after a single window; the invitation then takes
    // the second place of the run.
    StartWindowsManager::Links::canInviteFriends = [] { return true; };
    StartWindowsManager& manager = StartWindowsManager::instance();
    manager.add_to_show("MailDialog");
    manager.close_window("MailDialog");
    EXPECT_EQ(shown, (std::vector<std::string>{"MailDialog", "InviteFriendsDialog"}));
    EXPECT_TRUE(manager.isShowInvite);
    EXPECT_EQ(manager.already_show, 2);

    StartWindowsManager::resetForTests();
    shown.clear();
    // Resetting the manager is separate from resetting the links, so the answer is replaced here
    // explicitly.
    StartWindowsManager::Links::canInviteFriends = [] { return false; };
    StartWindowsManager::instance().add_to_show("ShopDialog");
    StartWindowsManager::instance().close_window("ShopDialog");
    EXPECT_EQ(shown, std::vector<std::string>{"ShopDialog"});
    // The count reaches 2 although only one window was shown: the invitation's place is used up
    // even when nobody can be asked.
    EXPECT_EQ(StartWindowsManager::instance().already_show, 2);
}

TEST_F(StartWindows, ATutorialHoldsTheHeadAndHideAllEmptiesTheQueue)
{
    bool tutorial = true;
    // The link reads the local through a reference, so changing the flag below changes the answer
    // without a new link.
    StartWindowsManager::Links::tutorialOnScreen = [&tutorial] { return tutorial; };
    StartWindowsManager& manager = StartWindowsManager::instance();
    manager.add_to_show("MailDialog");
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(manager.already_show, 0);
    tutorial = false;
    // The end of the tutorial alone shows nothing. Closing a window, even one that was never
    // queued, makes the manager try the head again.
    manager.close_window("HelperDialog");
    EXPECT_EQ(shown, std::vector<std::string>{"MailDialog"});
    manager.clearQueueWindows();
    EXPECT_TRUE(manager.queue().empty());
    // Emptying the queue does not give the showing back: the count stays as it was.
    EXPECT_EQ(manager.already_show, 1);
}

TEST_F(StartWindows, RandomTurnsCycleAndWaitForTheDialogs)
{
    StartWindowsManager& manager = StartWindowsManager::instance();
    // A copy of the list as first built, kept so that its size can be compared after the two
    // additions.
    std::vector<std::string> built = manager.randomWindows();
    EXPECT_NE(std::find(built.begin(), built.end(), "SubscriptionPopUp"), built.end()) << "no VIP amulet held";
    manager.add_to_random("MailDialog");
    manager.add_to_random("ShopDialog");
    const std::vector<std::string> order = manager.randomWindows();
    ASSERT_EQ(order.size(), built.size() + 2);
    std::vector<std::string> expected;
    // One turn more than there are names, so the last turn wraps: with n names, turn n takes index
    // n % n = 0, the first name again.
    for (std::size_t turn = 0; turn < order.size() + 1; ++turn) {
        const std::string& name = order[turn % order.size()];
        // This name has no recording shower in the fixture, so its turn passes without adding to
        // the list, yet it still takes up a place in the cycle.
        if (name != "SubscriptionPopUp") {
            expected.push_back(name);
        }
        manager.show_random_window();
    }
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(manager.already_show, 0) << "random turns do not count";

    manager.isDialogActive = true;
    // While a dialog is active a turn is not spent: the position stays, so the same window is next
    // in line.
    const int position = manager.show_random;
    manager.show_random_window();
    EXPECT_EQ(manager.show_random, position);
}
