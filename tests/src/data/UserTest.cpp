/*
 * Checks the player, inventory, amulet and level records: how loosely typed server JSON becomes
 * fields, which limits hold and how passing time changes them. Data goes in through setters and
 * comes back through getters, while lambdas in RecordLinks count outgoing messages, supply words
 * or lend a local save. Time is moved with advance instead of by waiting, so a tick can be checked
 * to the millisecond. The records are global, and within a test the later checks depend on what
 * earlier calls left.
 */
#include "RecordsFixture.h"

#include "data/LivesRefill.h"

#include <vector>

using UserRecord = RecordsTest;

TEST_F(UserRecord, ServerObjectsSetFieldsByNameAndConvertLoosely)
{
    RecordLinks::maxLevelAvailable = 90;
    User& player = User::player();
    player.setTimeLeftForNewLife(700);

    // Values are converted to the type of the field: the text "7" becomes the number 7, the number
    // 123 becomes text, and 5.9 is cut to 5 and not rounded.
    player.updateFromObject(Json::parse(R"({"my_time": 0, "coins": 10, "seeds": 99, "life": "3", "level": "7",
        "user_id": 123, "max_life": 5.9, "ab_test": "q", "hero": "4", "level_played": [0, 2, 1]})"));
    EXPECT_EQ(player.coins(), 10);
    EXPECT_EQ(player.timeLeftForNewLife(), 700) << "a my_time of 0 leaves the timer";
    EXPECT_EQ(player.life(), 3);
    EXPECT_EQ(player.level(), 7);
    EXPECT_EQ(player.user_id, "123");
    EXPECT_EQ(player.max_life, 5);
    EXPECT_EQ(player.ab_test, "q");
    EXPECT_EQ(player.hero, 4u);
    // level_played holds the starts of each level by index. Here level 1 has two and level 2 has
    // one, and a level counts as played from two.
    EXPECT_TRUE(player.isLevelPlayed(1));
    EXPECT_FALSE(player.isLevelPlayed(2));

    // The counters of the panels and the tutorial; the social profile is never taken from a server object.
    const pf::Ref<SocApiUser> profileBefore = player.socData;
    player.updateFromObject(Json::parse(R"({"action_seeds": "12", "friends_behind": 3, "need_tutorial": "1",
        "friends_list_actions": 2.7, "socData": {"first_name": "Server"}})"));
    EXPECT_EQ(player.action_seeds(), 12);
    EXPECT_EQ(player.friends_behind, 3);
    EXPECT_EQ(player.need_tutorial, 1);
    EXPECT_EQ(player.friends_list_actions, 2);
    // The references are compared, so even a new profile with equal content would be noticed.
    EXPECT_EQ(player.socData, profileBefore);

    // Null and values of the wrong kind leave a field alone; text that is no number reads as 0.
    player.updateFromObject(Json::parse(R"({"coins": null, "life": [1], "user_id": {}, "score": "many"})"));
    EXPECT_EQ(player.coins(), 10);
    EXPECT_EQ(player.life(), 3);
    EXPECT_EQ(player.user_id, "123");
    EXPECT_EQ(player.score, 0);

    // "0" is set text, so it sets the timer.
    player.updateFromObject(Json::parse(R"({"my_time": "0"})"));
    EXPECT_EQ(player.timeLeftForNewLife(), 0);
    // The timer is cut to one refill period: 5000 is above it, while the 700 set earlier fitted.
    player.updateFromObject(Json::parse(R"({"my_time": "5000"})"));
    EXPECT_EQ(player.timeLeftForNewLife(), User::DEFAULT_LIFE_REFILL_TIME);

    // An array is refused like null, text or a number, because only an object has named fields.
    for (const char* notAnObject : {"null", "[1, 2]", "\"user\"", "12"}) {
        player.updateFromObject(Json::parse(notAnObject));
    }
    EXPECT_EQ(player.coins(), 10);
}

TEST_F(UserRecord, TheUncalledSettersApplyAServerObjectAndReadTheUnlockMail)
{
    User& player = User::player();
    // Here the timer goes by its own name and not my_time, but the same limit applies: 400 stays
    // as it is, and 99999 below is cut.
    player.init(Json::parse(R"({"network_id": 77, "timeLeftForNewLife": 400, "haveHelpOnJammedLevel": "12"})"));
    EXPECT_EQ(player.network_id, "77");
    EXPECT_EQ(player.timeLeftForNewLife(), 400);
    EXPECT_EQ(player.haveHelpOnJammedLevel, "12");
    player.update(
        Json::parse(R"({"timeLeftForNewLife": 99999, "mail_complete": [{"to_user_id": "42"}, {"to_user_id": 7}]})"));
    EXPECT_EQ(player.timeLeftForNewLife(), User::DEFAULT_LIFE_REFILL_TIME);
    player.init(Json());
    player.update(Json());
    EXPECT_EQ(player.network_id, "77") << "null changes nothing";
    player.initFromApi("vk-5");
    EXPECT_EQ(player.network_id, "vk-5");

    // The mail given to update above names 42 as text and 7 as a number, and both are found as
    // text. The id 4 shows that the beginning of 42 is not enough, and an empty id matches
    // nothing.
    for (const auto& [id, locked] :
         std::vector<std::pair<std::string, bool>>{{"42", true}, {"7", true}, {"4", false}, {"", false}}) {
        EXPECT_EQ(player.isUserLockForUnlockLocation(id), locked) << id;
    }
    // A group must match exactly: h lies between known letters and is still unknown, and a capital
    // A does not stand for a.
    for (const auto& [group, known] : std::vector<std::pair<std::string, bool>>{
             {"a", true}, {"q", true}, {"y", true}, {"h", false}, {"0", false}, {"", false}, {"A", false}}) {
        EXPECT_EQ(User::isTestGroup(group), known) << group;
    }
}

TEST_F(UserRecord, LevelAboveTheLevelsFileIsIgnored)
{
    RecordLinks::maxLevelAvailable = 90;
    User& player = User::player();
    player.setLevel(12);
    // A level above the limit is dropped and not lowered to 90, so the player stays at 12.
    player.setLevel(91);
    EXPECT_EQ(player.level(), 12);
    player.updateFromObject(Json{{"level", 500}});
    EXPECT_EQ(player.level(), 12);
    // The limit itself is still a valid level.
    player.setLevel(90);
    EXPECT_EQ(player.level(), 90);
}

TEST_F(UserRecord, GoldNeverFallsBelowZero)
{
    User& player = User::player();
    player.setCoins(50);
    EXPECT_TRUE(player.canBuy(50));
    EXPECT_FALSE(player.canBuy(51));
    player.addCoins(-100);
    EXPECT_EQ(player.coins(), 0);
    // From 0 the largest 32-bit signed value just fits, and adding 10 more stays there instead of
    // wrapping round to a negative number.
    player.addCoins(2147483647);
    player.addCoins(10);
    EXPECT_EQ(player.coins(), 2147483647);
    // A negative balance counts as 0 by the time gold is added, so -49 and 40 give 40 and not -9.
    player.setCoins(-49);
    player.addCoins(40);
    EXPECT_EQ(player.coins(), 40);
}

TEST_F(UserRecord, ALevelCountsAsPlayedFromItsSecondStart)
{
    User& player = User::player();
    EXPECT_FALSE(player.isLevelPlayed(7));
    // The first start brings the count of level 7 to 1, which is not enough yet; the second brings
    // it to 2.
    player.addLevelToPlayed(7);
    EXPECT_FALSE(player.isLevelPlayed(7));
    player.addLevelToPlayed(7);
    EXPECT_TRUE(player.isLevelPlayed(7));
    EXPECT_FALSE(player.isLevelPlayed(8));
}

TEST_F(UserRecord, LivesComeBackOnePerPeriodOfTimeAway)
{
    constexpr std::int64_t T = 1357905656;
    // Times are in seconds. elapsed is the time away, lifeTimeMoved how far the starting point of
    // the refill advances, in whole periods, and myTime the wait for the next life, which is 0
    // when the lives are full.
    struct RefillCase {
        const char* what;
        int life;
        int maxLife;
        std::int64_t elapsed;
        int lifeAfter;
        std::int64_t lifeTimeMoved;
        std::int64_t myTime;
    };
    // A life takes 1800 s. In the first case 4000 s hold two periods: life goes from 2 to 4, the
    // start moves by 3600, and of the third period 1400 s remain. A clock set back by 100 s takes
    // no life but lengthens the wait to 1900. Ten days move the start by all 480 periods, although
    // only four lives were wanting. A life of -4 stays until a period has passed, and then counts
    // from 0, so two periods give 2.
    const RefillCase cases[] = {
        {"two lives, 4000 s away", 2, 5, 4000, 4, 3600, 1400},
        {"one second short of a life", 2, 5, 1799, 2, 0, 1},
        {"exactly one period", 2, 5, 1800, 3, 1800, 1800},
        {"the clock moved back", 2, 5, -100, 2, 0, 1900},
        {"long away: full, no timer", 1, 5, 10 * 86400, 5, 10 * 86400 / 1800 * 1800, 0},
        {"full already", 5, 5, 10, 5, 0, 0},
        {"eight with the amulet of life", 7, 8, 1800, 8, 1800, 0},
        {"below 0 from a broken reply, not yet a period", -4, 5, 1000, -4, 0, 800},
        {"below 0 from a broken reply counts from 0", -4, 5, 4000, 2, 3600, 1400},
    };
    for (const RefillCase& c : cases) {
        SCOPED_TRACE(c.what);
        LivesRefill refill = LivesRefill::compute(c.life, c.maxLife, T, T + c.elapsed);
        EXPECT_EQ(refill.life, c.lifeAfter);
        EXPECT_EQ(refill.lifeTime, T + c.lifeTimeMoved);
        EXPECT_EQ(refill.myTime, c.myTime);
    }
}

TEST_F(UserRecord, TimeLeftOnATimedItemIsShownInItsLargestUnit)
{
    std::vector<TimeUnit> asked;
    RecordLinks::unitWord = [&asked](TimeUnit unit, int n) {
        asked.push_back(unit);
        return std::to_string(n) + (unit == TimeUnit::Minutes ? "m" : unit == TimeUnit::Hours ? "h" : "d");
    };
    // Despite its name, days holds seconds: 2592000 of them are the 30 days of the last case.
    struct TimeCase {
        int days;
        int shown;
        const char* word;
    };
    // Minutes are rounded to the nearest, so 89 s is 1 and 90 s is 2. A larger unit begins only
    // past its border: 3600 s is still 60 minutes and 86400 s still 24 hours, while 3601 s is one
    // hour and 90000 s one day.
    const TimeCase cases[] = {
        {30, 1, "1m"},   {89, 1, "1m"},      {90, 2, "2m"},    {3600, 60, "60m"},
        {3601, 1, "1h"}, {86400, 24, "24h"}, {90000, 1, "1d"}, {2592000, 30, "30d"},
    };
    for (const TimeCase& c : cases) {
        SCOPED_TRACE(c.days);
        UserBoosters::setList(Json::array({{{"booster_id", "106"}, {"count", 1}, {"days", c.days}}}));
        EXPECT_EQ(UserBoosters::getAmuletTime("106"), c.shown);
        EXPECT_EQ(UserBoosters::getAmuletTime("106"), UserBoosters::getAmuletTime(std::to_string(106)));
        EXPECT_EQ(UserBoosters::getAmuletTimeDimensions("106"), c.word);
    }

    UserBoosters::setList(Json::parse(R"([{"booster_id": 4, "count": 2, "days": 3600},
        {"booster_id": "107", "count": 1}, {"booster_id": "108", "count": 1, "days": 0}])"));
    // Four ways to have no time: item 4 is not a timed kind even with 3600 in days, 107 lacks the
    // field, 108 has 0, and 999 is not in the list.
    for (const char* timeless : {"4", "107", "108", "999"}) {
        SCOPED_TRACE(timeless);
        EXPECT_EQ(UserBoosters::getAmuletTime(timeless), -1);
        EXPECT_EQ(UserBoosters::getAmuletTimeDimensions(timeless), "");
    }
}

TEST_F(UserRecord, TheMinuteTickStopsAtTheFirstItemThatRunsOut)
{
    int renewals = 0;
    int updates = 0;
    RecordLinks::sendAmuletUpdate = [&renewals] { ++renewals; };
    RecordLinks::inventoryUpdated = [&updates] { ++updates; };
    UserBoosters::setList(Json::parse(R"([{"booster_id": "106", "count": 1, "days": 90},
        {"booster_id": "107", "count": 1, "days": 30}, {"booster_id": "108", "count": 1, "days": 30},
        {"booster_id": "2", "count": 3}, {"booster_id": "4", "count": 1, "days": -1}])"));

    // A tick takes 60 s off each timed entry in list order: 90 becomes 30, then 30 becomes -30,
    // and the round ends there.
    advance(UserBoosters::TICK_MS);
    const auto& list = UserBoosters::list();
    EXPECT_EQ(list[0].days, 30);
    EXPECT_EQ(list[1].days, -30);
    EXPECT_EQ(list[2].days, 30) << "entries after the one that ran out wait for the next tick";
    EXPECT_EQ(list[3].days, 0);
    EXPECT_EQ(list[4].days, -1) << "an item without a timer is not counted down";
    // A tick in which an item runs out asks the server for an update and announces no inventory
    // change; the quiet tick below does the opposite.
    EXPECT_EQ(renewals, 1);
    EXPECT_EQ(updates, 0);

    UserBoosters::setList(Json::parse(R"([{"booster_id": "106", "count": 1, "days": 600}])"));
    advance(UserBoosters::TICK_MS);
    EXPECT_EQ(UserBoosters::list()[0].days, 540);
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(renewals, 1);
}

TEST_F(UserRecord, InventoryCountsAndTheAmuletOfLife)
{
    User::player().network_id = "77";
    // Id 3 stands in the list twice, with count 0 at place 1 and count 4 at place 2, which the
    // checks below address by index.
    UserBoosters::setList(Json::parse(R"([{"booster_id": "2", "count": "2"}, {"booster_id": 3, "count": 0},
        {"booster_id": "3", "count": 4}, "nonsense", {"booster_id": "5", "count": 1}])"));
    EXPECT_EQ(UserBoosters::getCountById("2"), 2);
    EXPECT_EQ(UserBoosters::getCountById("3"), 0) << "the first entry of an id counts";
    // An id that is not held gives -1, which tells it apart from one held with a count of 0.
    EXPECT_EQ(UserBoosters::getCountById("9"), -1);
    EXPECT_TRUE(UserBoosters::isUserHave("3"));

    // Using and owning look past the empty first entry: place 2 goes from 4 to 3, although
    // getCountById reports 0 for this id.
    UserBoosters::useBooster("3");
    EXPECT_EQ(UserBoosters::list()[2].count, 3);
    EXPECT_EQ(UserBoosters::list()[1].count, 0);

    // Adding to a held id raises its count, 2 + 3 = 5. A new id is appended with the player's
    // network_id, and its days are -1 for a plain item or the default term for an amulet.
    UserBoosters::addBooster("2", 3);
    UserBoosters::addBooster("4", 1);
    UserBoosters::addBooster("106", 1);
    EXPECT_EQ(UserBoosters::getCountById("2"), 5);
    const auto& list = UserBoosters::list();
    EXPECT_EQ(list[list.size() - 2].days, -1);
    EXPECT_EQ(list.back().days, UserBoosters::DEFAULT_DAYS);
    EXPECT_EQ(list.back().user_id, "77");

    // Amulet 101 is recognised by a max_life of 8 and needs no list entry, while 106 is found in
    // the list. Item 3 is held but is no amulet.
    EXPECT_FALSE(UserBoosters::hasAmulet("101"));
    User::player().max_life = 8;
    EXPECT_TRUE(UserBoosters::hasAmulet("101"));
    EXPECT_TRUE(UserBoosters::hasAmulet("106"));
    EXPECT_FALSE(UserBoosters::hasAmulet("3"));

    // A list of the wrong kind leaves the inventory as it was.
    UserBoosters::setList(Json("broken"));
    EXPECT_EQ(UserBoosters::getCountById("2"), 5);
}

TEST_F(UserRecord, NewYearAmuletRestoresAllLivesEveryHour)
{
    int refreshes = 0;
    RecordLinks::sendRefresh = [&refreshes] { ++refreshes; };
    User& player = User::player();
    player.max_life = 5;
    player.setLife(1);

    AmuletData::setNewYearAmuletTime(120);
    EXPECT_EQ(AmuletData::timer(), nullptr) << "the clock runs only while the amulet is held";

    // The amulet has to be in the inventory before its time is set, or no timer is started.
    UserBoosters::setList(Json::parse(R"([{"booster_id": "111", "count": 1, "days": 2592000}])"));
    AmuletData::setNewYearAmuletTime(600);
    ASSERT_NE(AmuletData::timer(), nullptr);
    EXPECT_EQ(AmuletData::secondsLeft(), 600) << "the first start counts nothing at once";

    AmuletData::setNewYearAmuletTime(120);
    EXPECT_EQ(AmuletData::secondsLeft(), 60) << "a restart costs a minute at once";
    EXPECT_EQ(AmuletData::minutesToRecoveryAllLife(), 1);
    // One millisecond before the tick nothing has changed; the last one takes the remaining 60 s
    // to 0, restores life from 1 to max_life and starts the next hour.
    advance(AmuletData::TICK_MS - 1);
    EXPECT_EQ(player.life(), 1);
    advance(1);
    EXPECT_EQ(player.life(), 5);
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(AmuletData::secondsLeft(), AmuletData::RECOVERY_ALL_LIVE);
    EXPECT_EQ(AmuletData::minutesToRecoveryAllLife(), 60);

    // The clock is running, so this is a restart: 150 less 60 leaves 90 s.
    AmuletData::setNewYearAmuletTime(150);
    EXPECT_EQ(AmuletData::minutesToRecoveryAllLife(), 2) << "a minute and a half shows as 2";
}

TEST_F(UserRecord, WonLevelsKeepTheBestScoreAndOpenTheNextLevel)
{
    User::player().setLevel(12);
    // Level 11 has a pack but no score, and that is kept apart from a score of 0.
    Userlevels::setLevels(Json::parse(R"([{"level_id": "12", "score": "100"},
        {"level_id": 11, "pack_data": "{\"move\":10}"}])"));

    Userlevels::saveLevelRecord(12, 80);
    EXPECT_EQ(Userlevels::getLevelById(12)->score, 100);
    Userlevels::saveLevelRecord(11, 80);
    EXPECT_EQ(Userlevels::getLevelById(11)->score, 80) << "a record with only a pack takes the score";
    EXPECT_EQ(Userlevels::getLevelById(11)->pack_data, "{\"move\":10}");
    EXPECT_EQ(User::player().level(), 12);

    // The player stands at 12, so a record for 13 moves him on by one, while 20 is too far ahead.
    Userlevels::saveLevelRecord(13, 50);
    EXPECT_EQ(User::player().level(), 13);
    Userlevels::saveLevelRecord(20, 50);
    EXPECT_EQ(User::player().level(), 13) << "only the next level opens";

    // A pack alone makes a record without a score. A level with no record gives a null pointer, so
    // callers have to check before reading.
    Userlevels::savePackRecord(30, "{}");
    EXPECT_FALSE(Userlevels::getLevelById(30)->score.has_value());
    EXPECT_EQ(Userlevels::getLevelById(31), nullptr);

    Json written = Userlevels::toJson();
    EXPECT_EQ(written[0], Json::parse(R"({"level_id": 12, "score": 100})"));
    EXPECT_FALSE(written.back().contains("score"));
}

TEST_F(UserRecord, LevelStatisticsAddUpInTheLocalSave)
{
    Json save = Json::parse(R"({"user": {"life": 5}})");
    int writes = 0;
    // The link gives out the address of the test's own save, so the statistics are written into it
    // in place.
    RecordLinks::localSave = [&save] { return &save; };
    RecordLinks::writeLocalSave = [&writes] { ++writes; };

    EXPECT_TRUE(Userlevels::getLevelStats(3).is_null());
    Userlevels::saveLevelStats(3, Json{{"timesPlayed", 1}});
    Userlevels::saveLevelStats(3, Json{{"timesPlayed", 1}});
    // Counters add up by name: timesPlayed reaches 2 and stays there in this call, and
    // boostersUsed arrives as text but is stored as a number.
    Userlevels::saveLevelStats(3, Json{{"boostersUsed", "1"}});
    EXPECT_EQ(Userlevels::getLevelStats(3), Json::parse(R"({"level_id": 3, "timesPlayed": 2, "boostersUsed": 1})"));
    EXPECT_TRUE(Userlevels::getLevelStats(4).is_null());
    EXPECT_EQ(writes, 3);

    // Text where the list belongs is replaced by a new list that holds just the record being
    // saved.
    save["levelsStats"] = "damaged";
    Userlevels::saveLevelStats(5, Json{{"timesPlayed", 1}});
    EXPECT_EQ(save["levelsStats"], Json::parse(R"([{"level_id": 5, "timesPlayed": 1}])"));
}
