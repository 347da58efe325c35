/*
 * Checks what the local save holds after it is created, stored, loaded again and refilled, and
 * which addresses follow from the settings. Tests change the record they get from save() or
 * user(), store it with Connection::save and call restart(), so that later checks see what was
 * really written. Lives, amulets and free boosters depend on elapsed time, so tests set either the
 * stored times or pf::Clock relative to WALL_START_MS. The address tests work on static state
 * instead and reset it between their steps.
 */
#include "NetFixture.h"

using LocalSave = NetTest;

namespace {

// Closes the named stores, so the next load has to read what was stored. The tests ask for the
// save again afterwards and do not go on using references from before.
void restart()
{
    pf::NamedStore::closeAll();
}

} // namespace

// The default save starts with a full wait of 1800 seconds in my_time. The second load finds all 5
// lives present, so there is nothing to wait for and my_time becomes 0.
TEST_F(LocalSave, AFirstLoadMakesTheDefaultSaveAndASecondFillsTheLives)
{
    Json& first = Connection::load("vkm");
    EXPECT_EQ(JsonRead::intAt(first["user"], "life"), 5);
    EXPECT_EQ(JsonRead::intAt(first["user"], "coins"), 50);
    EXPECT_EQ(JsonRead::intAt(first["user"], "level"), 1);
    EXPECT_EQ(first["user_boosters"].size(), 12u);
    EXPECT_EQ(JsonRead::intAt(first["user"], "my_time"), 1800);
    restart();
    Json& second = Connection::load("vkm");
    EXPECT_EQ(JsonRead::intAt(second["user"], "my_time"), 0);
    EXPECT_EQ(JsonRead::intAt(second["user"], "life"), 5);
}

TEST_F(LocalSave, LivesComeBackByTheTimeGoneByAlsoOverARestart)
{
    const std::int64_t now = WALL_START_MS / 1000;
    struct Case {
        Json life;
        std::int64_t elapsed;
        int lives;
        std::int64_t myTime;
    };
    // One life comes back per 1800 seconds. From 2 lives, 4000 seconds give two more and use 3600;
    // the other 400 leave 1400 to wait. 1799 give none and leave 1. A start 100 seconds ahead of
    // the clock gives 1900. Exactly 1800 gives one life and a full new wait, also when the life is
    // text. 100000 stops at the maximum of 5 with no wait.
    const Case cases[] = {
        {2, 4000, 4, 1400}, {2, 1799, 2, 1}, {2, -100, 2, 1900}, {"3", 1800, 4, 1800}, {4, 100000, 5, 0},
    };
    for (const Case& c : cases) {
        Json& local = save();
        local["user"]["life"] = c.life;
        local["user"]["max_life"] = 5;
        // The start of the wait is moved back instead of moving the clock, so every case runs at
        // the same present time.
        local["user"]["life_time"] = now - c.elapsed;
        Connection::save(local);
        restart();
        const Json& loaded = user();
        EXPECT_EQ(JsonRead::intAt(loaded, "life"), c.lives) << c.elapsed;
        EXPECT_EQ(JsonRead::int64At(loaded, "my_time"), c.myTime) << c.elapsed;
    }
}

TEST_F(LocalSave, ProgressIsKeptOverARestart)
{
    Json& local = save();
    local["user"]["level"] = 13;
    local["user"]["coins"] = 7;
    Connection::save(local);
    restart();
    EXPECT_EQ(JsonRead::intAt(user(), "level"), 13);
    EXPECT_EQ(JsonRead::intAt(user(), "coins"), 7);
    // The stamp may be later than the clock's start but never earlier.
    EXPECT_GE(JsonRead::int64At(save(), "timestamp"), WALL_START_MS / 1000);
}

TEST_F(LocalSave, ASaveWithoutBoostersGetsTheFilledListAndKeysAreReplacedWhole)
{
    Json& local = save();
    local.erase("user_boosters");
    Connection::save(local);
    restart();
    // A save that lost its booster list is filled up with 10 entries, which is not the same list
    // as the 12 entries of a new save.
    ASSERT_EQ(save()["user_boosters"].size(), 10u);
    EXPECT_EQ(JsonRead::intAt(save()["user_boosters"][2], "count"), 3);
    // The user record is stored as given and not merged with default fields. Of the record just
    // coins remains, and the refill on loading adds its three fields, which makes four.
    Connection::save(Json{{"user", {{"coins", 9}}}}, "okm");
    EXPECT_EQ(Connection::load("okm")["user"].size(), 1u + 3u) << "coins, then the refill's life, life_time, my_time";
}

// The field named days counts seconds here: 200000 of them are gone when the clock stands 200000
// seconds later. The id is given as text, and the amulet is still recognised.
TEST_F(LocalSave, AnAmuletFromTheServerKeepsItsTimeAndAClockSetBackCostsADay)
{
    const std::int64_t now = WALL_START_MS / 1000;
    Json& local = save();
    local["user_boosters"] = Json::array({Json{{"booster_id", "106"}, {"count", 1}, {"days", 200000}}});
    Connection::save(local);
    Connection::emulateBoostersTimersChecking();
    // With the clock unmoved the first check takes nothing away, neither the amulet nor its time.
    EXPECT_EQ(JsonRead::intAt(save()["user_boosters"][0], "count"), 1);
    EXPECT_EQ(JsonRead::int64At(save()["user_boosters"][0], "days"), 200000);
    // The clock goes back by 100 seconds, and that costs 86400, a whole day, leaving 113600.
    // Turning the clock back therefore cannot stretch an amulet's time.
    pf::Clock::instance().reset(WALL_START_MS - 100000);
    Connection::emulateBoostersTimersChecking();
    EXPECT_EQ(JsonRead::int64At(save()["user_boosters"][0], "days"), 200000 - 86400);
    // More time goes by than the 113600 seconds left, so the amulet's count drops to 0.
    pf::Clock::instance().reset(WALL_START_MS + 200000 * 1000LL);
    Connection::emulateBoostersTimersChecking();
    EXPECT_EQ(JsonRead::intAt(save()["user_boosters"][0], "count"), 0);
    EXPECT_EQ(UserBoosters::getCountById("106"), 0);
    (void)now;
}

// Free boosters come from timers kept in the save. A reply starts them when they are missing, and
// a later reply hands out a booster once its six hours are over.
TEST_F(LocalSave, AFreeBoosterComesWhenItsTimerIsDue)
{
    const std::uint32_t now = static_cast<std::uint32_t>(WALL_START_MS / 1000);
    Json& local = save();
    local["user_boosters"] = Json::array({Json{{"booster_id", 1}, {"count", 0}}});
    // With the old timers gone the next reply has to make new ones, so their start is known to be
    // the present time.
    local.erase("boosters_timers");
    Connection::save(local);
    Connection::parseResponse(JsonRead::dump(Json{{"user_boosters", local["user_boosters"]}}));
    // A copy, because the count of timers is compared with the save's own list after it has
    // changed.
    const Json timers = save()["boosters_timers"];
    ASSERT_FALSE(timers.empty());
    for (const Json& timer : timers) {
        EXPECT_EQ(JsonRead::uintAt(timer, "start"), now);
    }
    // One second before the six hours are over nothing is given. The -1 is the answer for booster
    // 2 while the list holds no entry for it, as opposed to a count of 0.
    pf::Clock::instance().reset(WALL_START_MS + 6 * 3600 * 1000LL - 1000);
    Connection::parseResponse("{}");
    EXPECT_EQ(UserBoosters::getCountById("2"), -1);
    // Exactly six hours are enough. The booster comes with a count of 1 and its timer is dropped
    // from the list.
    pf::Clock::instance().reset(WALL_START_MS + 6 * 3600 * 1000LL);
    Connection::parseResponse("{}");
    EXPECT_EQ(UserBoosters::getCountById("2"), 1);
    EXPECT_EQ(save()["boosters_timers"].size(), timers.size() - 1);
}

// The shipped address file holds no host of its own: until server_host is set, the addresses stay
// empty. Later steps add one setting at a time to show which address each one makes known.
TEST_F(LocalSave, WithNoSettingsNoAddressIsKnown)
{
    std::ifstream file(std::string(HD_SOURCE_ROOT) + "/assets/data/server_addresses.json");
    std::stringstream text;
    text << file.rdbuf();
    Res::setMob_urls(text.str());
    Connection::getUrlsFromJson();
    EXPECT_EQ(Connection::SOCIAL_BACKEND_OK, "");
    EXPECT_EQ(Connection::MOBILE_BACKEND, "");
    EXPECT_EQ(NetworkChecker::url, "");
    pf::DeploymentSettings settings;
    settings.set("server_host", "https://games.example.org");
    pf::DeploymentSettings::setCurrent(settings);
    Connection::getUrlsFromJson();
    EXPECT_EQ(Connection::MOBILE_BACKEND, "https://games.example.org/server_mobile/mobile.php");
    // The remote configuration needs content_host, so server_host alone leaves its address empty.
    EXPECT_EQ(Connection::remoteConfigUrl(WALL_START_MS), "");
    Connection::getUrlsFromJson("{\"soc\": {}}");
    EXPECT_EQ(Connection::MOBILE_BACKEND, "https://games.example.org/server_mobile/mobile.php") << "incomplete: kept";
    settings.set("content_host", "https://cdn.example.org/");
    pf::DeploymentSettings::setCurrent(settings);
    // The address stays the same for an hour and changes on the half hour: 34200000 ms is 9.5
    // hours and 37800000 ms is 10.5, so one millisecond before the latter still gives the earlier
    // address.
    EXPECT_EQ(Connection::remoteConfigUrl(37800000 - 1), Connection::remoteConfigUrl(34200000));
    EXPECT_NE(Connection::remoteConfigUrl(37800000), Connection::remoteConfigUrl(34200000));
    Res::reset();
}

TEST_F(LocalSave, TheOlderSchemeBuildsItsBaseAddressOnceFromTheStartParameters)
{
    ZelSocApi::flashvars = Json{{"game_domain", "games.example.org"}};
    IpManager::secure = true;
    EXPECT_EQ(IpManager::getServerIp(), "https://games.example.org/");
    // Both the scheme and the domain change here, yet the address stays, because the first call
    // keeps its result until IpManager::reset().
    IpManager::secure = false;
    ZelSocApi::flashvars = Json{{"game_domain", "other.example.org"}};
    EXPECT_EQ(IpManager::getServerIp(), "https://games.example.org/") << "kept for the run";
    EXPECT_EQ(IpManager::getImgIp(), "https://games.example.org/data/image/");
    EXPECT_EQ(IpManager::getLangIp(), "https://games.example.org/data/lang/");
    EXPECT_EQ(IpManager::getSoundIp(), "https://games.example.org/data/sound/");
    EXPECT_EQ(IpManager::getScriptIp(), "https://games.example.org/index.php");
    EXPECT_FALSE(IpManager::isLocal());

    // Drops the kept base address; without this the development settings below would have no
    // effect.
    IpManager::reset();
    ZelSocApi::flashvars = Json::object();
    pf::DeploymentSettings settings;
    settings.set("dev_domain", "127.0.0.1:8080");
    settings.set("local_dev_address", "http://127.0.0.1:8080/");
    pf::DeploymentSettings::setCurrent(settings);
    EXPECT_EQ(IpManager::getServerIp(), "http://127.0.0.1:8080/");
    EXPECT_TRUE(IpManager::isLocal()) << "the local development server gets the debugger query";
    pf::DeploymentSettings::setCurrent({});
    IpManager::reset();

    // A domain set by hand wins over the start parameters.
    ZelSocApi::flashvars = Json{{"game_domain", "games.example.org"}};
    IpManager::setDomain("mirror.example.org");
    EXPECT_EQ(IpManager::domain(), "mirror.example.org");
    // The scheme is http because secure was set to false above and reset() did not change that.
    EXPECT_EQ(IpManager::getServerIp(), "http://mirror.example.org/");
    ZelSocApi::flashvars = Json::object();
    IpManager::reset();
}

// A name that climbs out of the folder gets no named store, so open() gives nothing. Loading and
// saving under it still work, since the save is then held in memory.
TEST_F(LocalSave, AStoreNameThatWouldLeaveTheDataFolderIsKeptInMemoryOnly)
{
    Json& outside = Connection::load("../outside");
    outside["user"]["coins"] = 77;
    Connection::save(outside, "../outside");
    EXPECT_EQ(JsonRead::intAt(Connection::load("../outside")["user"], "coins"), 77) << "kept for the run";
    EXPECT_FALSE(pf::NamedStore::open("../outside"));
}

// The first call returns false and the later ones true. The time kept is that of the second call,
// 5000 ms after the start; the third call at 9000 ms does not move it.
TEST_F(LocalSave, TheFirstLaunchIsToldOnceAndTheInstallTimeIsKept)
{
    EXPECT_FALSE(Connection::isLaunchedFirstTime());
    pf::Clock::instance().reset(WALL_START_MS + 5000);
    EXPECT_TRUE(Connection::isLaunchedFirstTime());
    pf::Clock::instance().reset(WALL_START_MS + 9000);
    EXPECT_TRUE(Connection::isLaunchedFirstTime());
    EXPECT_EQ(Connection::getInstallationTime(), static_cast<double>(WALL_START_MS + 5000));
}

TEST_F(LocalSave, TheDebugResetClearsTheDialogFlagsAndTellsTheServerButKeepsTheSave)
{
    hd::test::GameServerPeer& server = useServer();
    user()["level"] = 6;
    Connection::save(save());
    for (const char* name : {"Helper", "wheelOfFortune", "ActionDialog", "CompetitionDialog"}) {
        pf::NamedStore::open(name)->set("seen", true);
    }
    Connection::reset();
    ASSERT_TRUE(runUntil([&server] { return !server.commands().empty(); }));
    EXPECT_EQ(server.commands().front().act, "reset");
    // Closing the stores before looking shows that the flags were removed from what is stored and
    // not just from memory.
    restart();
    for (const char* name : {"Helper", "wheelOfFortune", "ActionDialog", "CompetitionDialog"}) {
        EXPECT_FALSE(pf::NamedStore::open(name)->has("seen")) << name;
    }
    EXPECT_EQ(JsonRead::intAt(Connection::load()["user"], "level"), 6);
}

TEST_F(LocalSave, TheFirstLoginComesBeforeTheCatalogueAndSpoilsNothing)
{
    // Empties the catalogue so that the login has to cope without any booster being known. It is
    // filled again further down, and the next reply must find the save undamaged.
    ShopListItems::getInstance().initList(std::vector<Json>{});
    int logins = 0;
    // The dispatcher takes a plain function pointer, so the handler cannot capture the counter and
    // reaches it through a static pointer. The plus sign turns the lambda into that pointer, the
    // same one for adding and removing.
    static int* seen = nullptr;
    seen = &logins;
    auto onLogin = [](pf::Event&) { ++*seen; };
    Connection::GLOBAL_DISPATCHER().addEventListener(std::string(NetworkEvent::AUTH_OK), +onLogin);
    Connection::auth();
    Connection::GLOBAL_DISPATCHER().removeEventListener(std::string(NetworkEvent::AUTH_OK), +onLogin);
    EXPECT_EQ(logins, 1);
    EXPECT_EQ(User::player().coins(), 50);
    EXPECT_TRUE(save()["boosters_timers"].is_array());
    ShopListItems::getInstance().initList(hd::test::shippedData("boosters.json"));
    Connection::parseResponse("{}");
    // The login without a catalogue neither emptied nor shortened the default list of 12 boosters.
    EXPECT_EQ(save()["user_boosters"].size(), 12u);
    EXPECT_EQ(JsonRead::intAt(user(), "life"), 5);
}
