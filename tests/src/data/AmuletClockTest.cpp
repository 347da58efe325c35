/*
 * Checks how AmuletClock::check counts down the amulets in a player's save, given the current
 * device time. A test builds the save as JSON, calls the check with chosen times and reads the
 * result from the same object, because the check edits it in place and returns true when the clock
 * was set back. The save carries the time of the last check from call to call, so the order of the
 * calls matters.
 */
#include "RecordsFixture.h"

#include "data/AmuletClock.h"

class AmuletClockTest : public RecordsTest {
protected:
    static constexpr std::int64_t B = 1'600'000'000;
    // The save's "days" field holds seconds in spite of its name: 2592000 is 30 times 86400, the
    // full duration of item 106.
    static constexpr std::int64_t D = 2592000;

    void SetUp() override
    {
        RecordsTest::SetUp();
        loadCatalogue();
    }

    static Json saveWith(const char* boosters, std::int64_t last)
    {
        Json save{{"user_boosters", Json::parse(boosters)}};
        // A last of 0 leaves the key out, which gives a save that has not been checked before.
        if (last > 0) {
            save["lastRegisteredDeviceTime"] = last;
        }
        return save;
    }
};

TEST_F(AmuletClockTest, ATimedAmuletRunsOutItsDurationAfterItsPurchase)
{
    Json save = saveWith(R"([{"booster_id": "106", "count": 1, "buyTime": 1600000000, "days": 2592000},
        {"booster_id": "2", "count": 3}])",
                         0);
    EXPECT_FALSE(AmuletClock::check(save, B + 86400)) << "no rollback without an earlier check";
    EXPECT_EQ(save["user_boosters"][0]["days"], D - 86400);
    EXPECT_EQ(save["lastRegisteredDeviceTime"], B + 86400);
    EXPECT_EQ(save["user_boosters"][1], Json::parse(R"({"booster_id": "2", "count": 3})"));

    AmuletClock::check(save, B + D);
    EXPECT_EQ(save["user_boosters"][0], Json::parse(R"({"booster_id": "106", "count": 0, "buyTime": 0, "days": 0})"));
}

TEST_F(AmuletClockTest, AClockSetBackCostsEveryRunningAmuletADay)
{
    Json save = saveWith(R"([{"booster_id": 107, "count": 1, "buyTime": 1600000000, "days": 500000},
        {"booster_id": "108", "count": "1", "buyTime": 1600000000, "days": 80000},
        {"booster_id": "101", "count": 1, "days": 100}])",
                         B + 1000);
    // The new time is 100 seconds before the stored one: 500000 drops to 413600, while 80000 is
    // under 86400 and ends with count 0.
    EXPECT_TRUE(AmuletClock::check(save, B + 900));
    const Json& list = save["user_boosters"];
    EXPECT_EQ(list[0]["days"], 500000 - 86400);
    EXPECT_EQ(list[0]["count"], 1);
    EXPECT_EQ(list[1]["count"], 0) << "less than a day left runs out";
    EXPECT_EQ(list[2]["days"], 100) << "the amulet of life has no time of its own";
    EXPECT_EQ(save["lastRegisteredDeviceTime"], B + 900);

    // The next check without a rollback counts the lost day and the time set back on.
    AmuletClock::check(save, B + 1900);
    // Another 1100 seconds come off 413600, which leaves 412500.
    EXPECT_EQ(list[0]["days"], 500000 - 86400 - 100 - 1000);
}

TEST_F(AmuletClockTest, AnAmuletFromTheServerKeepsTheTimeItCameWith)
{
    Json save = saveWith(R"([{"booster_id": "106", "count": 1, "days": 5000}])", B);
    // Without a buyTime the countdown starts at this first check, not at the stored B, so these 10
    // seconds cost nothing and 1000 seconds later 4000 are left.
    AmuletClock::check(save, B + 10);
    const Json& amulet = save["user_boosters"][0];
    EXPECT_EQ(amulet["days"], 5000);
    EXPECT_EQ(amulet["count"], 1);
    EXPECT_EQ(amulet["expiresDefault"], D);

    AmuletClock::check(save, B + 1010);
    EXPECT_EQ(amulet["days"], 4000);
    AmuletClock::check(save, B + 5010);
    EXPECT_EQ(amulet["count"], 0);
}

TEST_F(AmuletClockTest, ASaveOfAnyShapeIsLeftWhole)
{
    for (const char* shape : {R"({"user_boosters": "none"})", R"({"user_boosters": [5, null, {"count": 1}]})", "{}"}) {
        SCOPED_TRACE(shape);
        Json save = Json::parse(shape);
        Json before = save;
        EXPECT_FALSE(AmuletClock::check(save, B));
        // The check can stamp its time into the save, so the key goes before the comparison;
        // erasing an absent key does nothing.
        save.erase("lastRegisteredDeviceTime");
        EXPECT_EQ(save, before);
    }
    // An amulet that came with no time left at all has none to keep.
    Json timeless = saveWith(R"([{"booster_id": "111", "count": 1}])", B);
    AmuletClock::check(timeless, B);
    EXPECT_EQ(timeless["user_boosters"][0]["count"], 0);

    Json notAnObject = Json::array();
    EXPECT_FALSE(AmuletClock::check(notAnObject, B));
}

TEST_F(AmuletClockTest, BeforeTheCatalogueIsReadNoAmuletRunsOut)
{
    ShopListItems::getInstance().initList(std::vector<Json>{});
    Json save = saveWith(R"([{"booster_id": "106", "count": 1, "buyTime": 1600000000, "days": 2592000}])", 0);
    Json before = save["user_boosters"];
    AmuletClock::check(save, B + 86400);
    EXPECT_EQ(save["user_boosters"], before);
    loadCatalogue();
    // The time equals that of the call above, so the day taken off is measured from buyTime, not
    // between two checks.
    AmuletClock::check(save, B + 86400);
    EXPECT_EQ(save["user_boosters"][0]["days"], D - 86400);
}
