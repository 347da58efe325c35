/*
 * Tests the map of locations: which levels belong to which location, where road blocks stand, how
 * many friends open one, and the timer that opens the next location. All tests share the
 * LocationList instance, filled from the data file in SetUp. For the timer, a test places the
 * player, sets the lock time, asks for the timer to start and then advances the clock, while two
 * counters record the hooks it fires.
 */
#include "RecordsFixture.h"

#include <vector>

class Locations : public RecordsTest {
protected:
    void SetUp() override
    {
        RecordsTest::SetUp();
        // initList ignores a second file while locations are loaded, so the list has to be empty
        // at this point for the data to be read.
        map().initList(hd::test::shippedData("locations.json"));
        // Both hooks capture the fixture and may only run while it exists.
        RecordLinks::hideAllDialogs = [this] { ++hidden; };
        RecordLinks::sendOpenLocation = [this] { ++opened; };
    }

    static LocationList& map() { return LocationList::getInstance(); }

    /// The player stands at a level, with or without a result there.
    static void standAt(int level, bool withResult)
    {
        User::player().setLevel(level);
        // Results from an earlier case would otherwise count as this level's result.
        Userlevels::list.clear();
        if (withResult) {
            Userlevels::saveLevelRecord(level, 100);
        }
    }

    int hidden = 0;
    int opened = 0;
};

TEST_F(Locations, LevelsBelongToTheirLocation)
{
    struct LevelCase {
        int level;
        int location;
    };
    // Both ends belong to a location: 15 is still in 1, and 16 starts 2. Levels outside 1 to 90
    // give 0, which means no location.
    for (LevelCase c : {LevelCase{1, 1}, LevelCase{15, 1}, LevelCase{16, 2}, LevelCase{45, 3}, LevelCase{90, 6},
                        LevelCase{91, 0}, LevelCase{0, 0}, LevelCase{-3, 0}}) {
        SCOPED_TRACE(c.level);
        EXPECT_EQ(map().levelOfLocation(c.level), c.location);
    }
    EXPECT_EQ(map().locationEndingAt(30), 2);
    // Only the exact last level counts, so 29 gives 0 although it lies in location 2.
    EXPECT_EQ(map().locationEndingAt(29), 0);
    EXPECT_EQ(map().locationStartingAt(31), 3);
    EXPECT_EQ(map().lastLevelOfLocation(2), 30);
    EXPECT_EQ(map().firstLevelOfLocation(2), 16);
    EXPECT_EQ(map().lastLevelOfLocation(7), 0);
    EXPECT_EQ(map().numLevelOfLocation(4), 15);
    EXPECT_EQ(map().numLevelOfLocation(9), 0);
}

TEST_F(Locations, RoadBlocksStandAfterTheLockedLocations)
{
    // The blocks stand at the last levels of locations 3, 4 and 5. The end of the map, 90, has
    // none.
    EXPECT_EQ(map().getUnlockers(), (std::vector<int>{45, 60, 75}));
    EXPECT_EQ(map().getNumberLocationUnlockers(1), 3);
    EXPECT_EQ(map().getNumberLocationUnlockers(2), 4);
    EXPECT_EQ(map().getNumberLocationUnlockers(4), 6);
    // Numbers 1 to 4 lead up to location 6, and 5 starts again at 3.
    EXPECT_EQ(map().getNumberLocationUnlockers(5), 3);
}

TEST_F(Locations, TheFileIsReadOnceAndStopsAfterTheLastLocation)
{
    map().initList(Json::parse(R"({"1": {"id": 1, "from": 1, "to": 5, "lock": 0}})"));
    EXPECT_EQ(map().locations().size(), 6u);

    // Without clear the new limit would have no effect, because the loaded list would be kept. The
    // limit must also be set before initList: four locations of 15 levels end at 60.
    map().clear();
    RecordLinks::maxLocationAvailable = 4;
    map().initList(hd::test::shippedData("locations.json"));
    EXPECT_EQ(map().locations().size(), 4u);
    EXPECT_EQ(map().maxlevel(), 60);
    EXPECT_EQ(map().maxLocation(), 4);
}

TEST_F(Locations, FriendsNeededToOpenALocation)
{
    EXPECT_EQ(map().getUnLocksCount(45), 3) << "before the server says otherwise";
    // The entry "0" serves levels that have none of their own, so 60 needs 3 friends while 45
    // needs 5.
    map().setUnLocksConfig(Json::parse(R"({"0": 3, "45": "5"})"));
    EXPECT_EQ(map().getUnLocksCount(45), 5);
    EXPECT_EQ(map().getUnLocksCount(60), 3);
    // A new configuration replaces the old one whole. With no "0" entry, level 60 now gives 0, not
    // the earlier 3.
    map().setUnLocksConfig(Json::parse(R"({"45": 5})"));
    EXPECT_EQ(map().getUnLocksCount(60), 0);

    User::player().setLevel(45);
    map().initFriendsUnlock(Json::parse(R"([{"who_unlock_user_id": 77, "level_id": "45"},
        {"who_unlock_user_id": "78", "level_id": 30}])"));
    EXPECT_TRUE(map().alreadyHelpedToUnLock("77"));
    EXPECT_FALSE(map().alreadyHelpedToUnLock("79"));
    // Only helpers for the player's level, 45, are listed; 78 helped at level 30. The numeric id
    // 77 comes back as text.
    EXPECT_EQ(map().getCurrentLvlUnLockersIds(), (std::vector<std::string>{"77"}));
    EXPECT_TRUE(LocationList::unLockWithInvite(25));
    EXPECT_FALSE(LocationList::unLockWithInvite(45));
}

TEST_F(Locations, TheLockTimerOpensTheNextLocationWhenTheWaitIsOver)
{
    standAt(30, true);
    map().setOpenLocationTimer(600);
    map().checkStartOpenLocationTimer();
    ASSERT_NE(map().openLockTimer(), nullptr);
    // The timer ticks once a second, so the repeat count equals the lock time in seconds.
    EXPECT_EQ(map().openLockTimer()->repeatCount(), 600);

    advance(300 * 1000);
    auto running = map().openLockTimer();
    map().checkStartOpenLocationTimer();
    EXPECT_EQ(map().openLockTimer(), running) << "a later reply does not restart the wait";
    EXPECT_EQ(map().openLockTimer()->currentCount(), 300);

    // Stops one millisecond before the 600 seconds are up; the next step completes them and opens
    // the location exactly once.
    advance(300 * 1000 - 1);
    EXPECT_EQ(opened, 0);
    advance(1);
    EXPECT_EQ(hidden, 1);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(map().openLockTimer(), nullptr);
    EXPECT_EQ(map().lockTime(), 0);
    advance(3600 * 1000);
    EXPECT_EQ(opened, 1);
}

TEST_F(Locations, ANewLockTimeStopsTheWait)
{
    standAt(30, true);
    map().setOpenLocationTimer(600);
    map().checkStartOpenLocationTimer();
    map().setOpenLocationTimer(0);
    // The changed lock time takes effect through this call, which must leave no timer behind.
    map().checkStartOpenLocationTimer();
    EXPECT_EQ(map().openLockTimer(), nullptr);
    advance(3600 * 1000);
    EXPECT_EQ(opened, 0);
}

TEST_F(Locations, NoWaitAwayFromALocationsEndOrWithoutAResult)
{
    struct WaitCase {
        const char* what;
        int level;
        bool withResult;
        double lockTime;
    };
    // A wait needs three things at once: the last level of a location, a result there and a lock
    // time above 0. Each case breaks one of them.
    for (WaitCase c : {WaitCase{"inside a location", 29, true, 600}, WaitCase{"no result yet", 30, false, 600},
                       WaitCase{"no lock time", 30, true, 0}, WaitCase{"a negative lock time", 30, true, -5}}) {
        SCOPED_TRACE(c.what);
        standAt(c.level, c.withResult);
        map().setOpenLocationTimer(c.lockTime);
        map().checkStartOpenLocationTimer();
        EXPECT_EQ(map().openLockTimer(), nullptr);
    }
}

TEST_F(Locations, AWaitOfLessThanASecondStillEnds)
{
    standAt(45, true);
    // Half a second is shorter than one tick, so the wait must still last a whole tick and end
    // after 1000 milliseconds.
    map().setOpenLocationTimer(0.5);
    map().checkStartOpenLocationTimer();
    advance(1000);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(map().openLockTimer(), nullptr);
}
