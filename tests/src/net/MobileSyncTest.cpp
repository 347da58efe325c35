/*
 * Checks how the device's save is exchanged with the mobile backend, and how the networking
 * manager starts, logs in and falls back to offline play. The fixtures build on one another:
 * MobileSync points the backend at a loopback peer, Networking adds the embedded addresses and
 * device doubles, StartTraffic runs whole starts from a table, and Login adds a login double. A
 * case prepares the stored saves, starts an action, runs frames until the peer or a callback shows
 * its end, and then compares requests, stores and the live player. Saves, links, settings and the
 * manager are static, so preparation has to come before the action that reads it.
 */
#include "NetFixture.h"

#include "net/mobile/gameServices/GP.h"
#include "net/socialapi/Networks/NoNetwork.h"

#include "tests/support/CollectorPeer.h"
#include "tests/support/FakeDevice.h"
#include "tests/support/FakeGameServices.h"
#include "utils/Digest.h"

#include "platform/device/DeviceServices.h"

#include <chrono>

using hd::test::FakeSocialNetwork;
using hd::test::PeerReply;
using hd::test::ReceivedSave;

/// The mobile backend and the networking manager, against the peer's backend, configuration host, probe and game
/// server.
class MobileSync : public NetTest {
protected:
    void SetUp() override
    {
        NetTest::SetUp();
        ZelSocApi::installLinks();
    }

    /// Offline play ("no") with every address on the peer.
    hd::test::GameServerPeer& useBackend()
    {
        hd::test::GameServerPeer& server = useServer();
        ZelSocApi::network = std::string(ZelSocApi::NO);
        ZelSocApi::setApi(pf::make<NoNetwork>());
        // A fixed device id, so that the "udid" field of a request can be compared with a known
        // digest.
        MobileNetworkingManager::udid = Digest::md5Hex("device");
        return server;
    }

    // True means that the completion ran, not that the backend took the save: a refused address
    // ends the same way. The store names the save to read; empty means the active network's own.
    bool sendAndWait(bool force = false, const std::string& social = {},
                     std::string_view method = Connection::MOBILE_METHOD_SAVE, const std::string& store = {})
    {
        bool done = false;
        Connection::sendSaveToMobServer(
            force, social, method, [&done] { done = true; }, store);
        return runUntil([&done] { return done; });
    }

    // Keeps the order of arrival, so an index counts among the requests of this method alone.
    // Returns an empty list when there are none.
    static std::vector<ReceivedSave> of(const hd::test::GameServerPeer& server, std::string_view method)
    {
        std::vector<ReceivedSave> found;
        for (const ReceivedSave& request : server.mobileRequests()) {
            if (request.method == method) {
                found.push_back(request);
            }
        }
        return found;
    }
};

TEST_F(MobileSync, AForcedSaveIsPostedSignedAndItsAnswerGoesUnread)
{
    hd::test::GameServerPeer& server = useBackend();
    server.onMobile([](const ReceivedSave&) {
        // To an ordinary save this answer would be a conflict, with "rewrite" and another device's
        // save in it. It shows that a forced save does not act on its answer.
        return PeerReply::text(R"({"rewrite":1,"save":{"user":{"level":40}},"device_is_tablet":"1"})");
    });
    int offers = 0;
    ConnectionLinks::showSyncDialog = [&offers](const Json&, const Json&, auto, auto) { ++offers; };
    save()["user"]["level"] = 6;
    // Stored before the send, as the request is expected to carry level 6.
    Connection::save(save());
    ASSERT_TRUE(sendAndWait(true));
    ASSERT_EQ(server.mobileRequests().size(), 1u);
    const ReceivedSave sent = server.mobileRequests()[0];
    EXPECT_EQ(sent.method, "save");
    EXPECT_EQ(sent.field("rewrite"), "1");
    EXPECT_EQ(sent.field("udid"), Digest::md5Hex("device"));
    EXPECT_EQ(sent.field("mob_platform"), "android");
    EXPECT_EQ(sent.field("isint"), "0");
    EXPECT_TRUE(sent.signatureValid);
    EXPECT_EQ(sent.save["user"]["level"], 6);
    // Read before the unforced send below, which gets the same answer and may act on it.
    EXPECT_EQ(offers, 0);
    const std::string& log = Log::getInstance().getLog();
    EXPECT_NE(log.find("sendSaveToMobServer:: rewrite 1 save"), std::string::npos);
    EXPECT_EQ(log.find(sent.field("sig")), std::string::npos);
    EXPECT_EQ(log.find("AnonymMouse"), std::string::npos) << "no save text in the log";
    EXPECT_EQ(log.find(sent.field("udid")), std::string::npos);

    MobileNetworkingManager::udid.clear();
    ASSERT_TRUE(sendAndWait());
    EXPECT_TRUE(server.mobileRequests().back().signatureValid) << "a missing device id is signed as \"null\"";
    EXPECT_EQ(server.mobileRequests().back().field("udid"), "");
}

TEST_F(MobileSync, AConflictOffersBothDevicesOffTheLevelAndEitherChoiceActs)
{
    hd::test::GameServerPeer& server = useBackend();
    server.onMobile([](const ReceivedSave& request) {
        // The forced save that follows the choice of this device gets a plain answer, so it does
        // not raise the conflict again.
        if (request.field("rewrite") == "1") {
            return PeerReply::text("{}");
        }
        return PeerReply::text(R"({"rewrite":1,"device_is_tablet":"1","save":{"user":{"level":30,"coins":"999"},
            "user_boosters":[{"booster_id":2,"count":2},{"booster_id":3,"count":"3"}]}})");
    });
    int screen = 1;
    int refreshed = 0;
    ConnectionLinks::currentScreen = [&screen] { return screen; };
    ConnectionLinks::mapIsInited = [] { return true; };
    ConnectionLinks::refreshAfterSync = [&refreshed] { ++refreshed; };
    Json device1;
    Json device2;
    std::function<void()> pickHere;
    std::function<void()> pickThere;
    int offers = 0;
    // The two choices are kept instead of run, so the test decides when each is made, long after
    // the dialog link has returned.
    ConnectionLinks::showSyncDialog = [&](const Json& here, const Json& there, std::function<void()> one,
                                          std::function<void()> two) {
        ++offers;
        device1 = here;
        device2 = there;
        pickHere = std::move(one);
        pickThere = std::move(two);
    };
    ASSERT_TRUE(sendAndWait());
    ASSERT_EQ(offers, 1);
    // The summary adds up the booster counts, 2 + "3" = 5, and turns the coins "999" into the
    // number 999. The tablet mark stays text.
    EXPECT_EQ(device2, (Json{{"level", 30}, {"boosters", 5}, {"gold", 999}, {"tablet", "1"}}));
    EXPECT_EQ(device1["level"], 1);
    EXPECT_EQ(device1["tablet"], "0");

    pickThere();
    // Taking the other device's copy has to reach both the stored save and the live player, which
    // are separate objects.
    EXPECT_EQ(JsonRead::intAt(user(), "level"), 30);
    EXPECT_EQ(User::player().level(), 30);
    // The refresh is delayed after the choice: nothing after 29 frames, exactly one after 31.
    runFrames(29);
    EXPECT_EQ(refreshed, 0);
    runFrames(2);
    EXPECT_EQ(refreshed, 1);

    pickHere();
    // This send is started by the dialog's choice and offers no completion to wait for, so the
    // peer's count is watched instead.
    ASSERT_TRUE(runUntil([&server] { return server.mobileRequests().size() == 2; }));
    EXPECT_EQ(server.mobileRequests().back().field("rewrite"), "1");

    // Screen 2 holds the offer back although the answer is still a conflict; offers stays at 1
    // while the exchange itself ends as usual.
    screen = 2;
    ASSERT_TRUE(sendAndWait()) << "the completion runs also when the offer is not shown";
    EXPECT_EQ(offers, 1);
}

TEST_F(MobileSync, ATakenCopyKeepsTheFiguresHereThatItCannotHold)
{
    hd::test::GameServerPeer& server = useBackend();
    std::string copy;
    server.onMobile([&copy](const ReceivedSave&) {
        // The copy is pasted in as raw JSON and read by reference, so each case sets it before its
        // send.
        return PeerReply::text(R"({"rewrite":1,"device_is_tablet":"0","save":)" + copy + "}");
    });
    ConnectionLinks::showSyncDialog = [](const Json&, const Json&, auto, std::function<void()> takeCopy) {
        // Takes the copy from within the dialog link itself, so its effect is in place when the
        // exchange has ended.
        takeCopy();
    };
    struct Case {
        std::string copy;
        int level;
        int coins;
    };
    // Copies that once reset the progress, or left a level of 0, when the player took them.
    const Case cases[] = {
        {R"({"user": 5})", 6, 40},
        {R"({"user": null, "user_boosters": 3})", 6, 40},
        {R"({"user": {"levelold_priceife": 2, "max_life": 5, "lifeds": 0}, "user_booster{": [{"boostars": 3}]})", 6,
         40},
        {R"({"user": {"level": 0, "coins": "many", "max_life": -1, "life": [], "my_time": {}}})", 6, 40},
        {R"({"user": {"level": "12", "coins": 7}, "user_boosters": [{"booster_id": 2, "count": 1}]})", 12, 7},
    };
    for (const Case& c : cases) {
        // The case before may have changed these figures, so each starts again from level 6 and 40
        // coins.
        user() = Json{{"level", 6}, {"coins", 40}, {"life", 3}, {"max_life", 5}};
        Connection::save(save());
        copy = c.copy;
        ASSERT_TRUE(sendAndWait()) << c.copy;
        EXPECT_EQ(JsonRead::intAt(user(), "level"), c.level) << c.copy;
        EXPECT_EQ(JsonRead::intAt(user(), "coins"), c.coins) << c.copy;
        EXPECT_EQ(JsonRead::intAt(user(), "max_life"), 5) << c.copy;
        // A copy may hold a number here or nothing at all; the stored save has to keep a list
        // either way.
        EXPECT_TRUE(save()["user_boosters"].is_array()) << c.copy;
        EXPECT_EQ(User::player().level(), c.level) << c.copy;
    }
}

TEST_F(MobileSync, TheUpgradeCheckOffersTheAnonymousSaveOnceAndWritesOnlyTheStoreItRead)
{
    // The active network stays "okm" here, not "no", so the anonymous save and the network's own
    // save are two different stores.
    hd::test::GameServerPeer& server = useServer();
    Json& anonymous = Connection::load("no");
    anonymous["user"]["level"] = 7;
    Connection::save(anonymous, "no");
    Json& own = save();
    own["user"]["level"] = 3;
    Connection::save(own);

    // The store "no" is the save to read, while "okm" is the network the check is made for.
    ASSERT_TRUE(sendAndWait(false, "okm", Connection::MOBILE_METHOD_CHECK_UPGRADE, "no"));
    ReceivedSave first = of(server, "check_upgrade").at(0);
    EXPECT_EQ(first.save["user"]["level"], 7);
    EXPECT_EQ(first.save["user"]["uid"], "77");
    EXPECT_EQ(first.field("user_id"), "77");
    EXPECT_EQ(first.field("social"), "okm");
    EXPECT_EQ(first.field("gs_uid"), "");
    EXPECT_TRUE(first.signatureValid);
    // The tag is written back to the store that was read. It records that this anonymous save has
    // been offered, which the second check relies on.
    EXPECT_EQ(JsonRead::textAt(Connection::load("no")["user"], "uid"), "77");
    EXPECT_EQ(JsonRead::intAt(user(), "level"), 3) << "the social network's own store is left alone";
    EXPECT_FALSE(user().contains("uid"));

    ASSERT_TRUE(sendAndWait(false, "okm", Connection::MOBILE_METHOD_CHECK_UPGRADE, "no"));
    ReceivedSave second = of(server, "check_upgrade").at(1);
    // The store already carries a uid by now, so a blank save of level 1 goes out in its place.
    // The stored level 7 is not overwritten.
    EXPECT_EQ(second.save["user"]["level"], 1) << "a device's anonymous save is offered only once";
    EXPECT_EQ(second.save["user"]["uid"], "77");
    EXPECT_EQ(JsonRead::intAt(Connection::load("no")["user"], "level"), 7);

    // Without a store named, the active network's save is read, sent and tagged, and only there.
    ASSERT_TRUE(sendAndWait(false, "okm", Connection::MOBILE_METHOD_CHECK_UPGRADE));
    EXPECT_EQ(of(server, "check_upgrade").at(2).save["user"]["level"], 3);
    EXPECT_EQ(JsonRead::textAt(user(), "uid"), "77");
    EXPECT_EQ(JsonRead::intAt(Connection::load("no")["user"], "level"), 7) << "the anonymous save is left alone";
}

TEST_F(MobileSync, AnotherGameServicesAccountStartsABlankSaveInTheStoreThatWasRead)
{
    hd::test::GameServerPeer& server = useServer();
    auto games = pf::make<hd::test::FakeGameServices>();
    // Differs from the "g-1" stored below; that mismatch is what later makes the save blank.
    games->setPlayer("g-2", "Other");
    pf::DeviceServices::setGameServices(games);
    // Not initialised yet, so the provider has no account to compare and the first send leaves the
    // store as it is.
    auto provider = pf::make<GP>();
    MobileNetworkingManager::gameService = provider;
    Json& anonymous = Connection::load("no");
    anonymous["gs_uid"] = "g-1";
    anonymous["user"]["level"] = 9;
    Connection::save(anonymous, "no");
    user()["level"] = 4;
    Connection::save(save());

    ASSERT_TRUE(sendAndWait(false, {}, Connection::MOBILE_METHOD_SAVE, "no")) << "not signed in: no account id";
    EXPECT_EQ(JsonRead::intAt(Connection::load("no")["user"], "level"), 9);
    EXPECT_EQ(JsonRead::textAt(Connection::load("no"), "gs_uid"), "g-1");

    provider->init();
    // Lets the sign-in finish first, since the send has to see the account id for the comparison
    // with the stored one.
    runFrames(2);
    ASSERT_TRUE(sendAndWait(false, {}, Connection::MOBILE_METHOD_SAVE, "no"));
    EXPECT_EQ(JsonRead::intAt(Connection::load("no")["user"], "level"), 1);
    // The blank save takes the new account's id, so the store matches that account from now on.
    EXPECT_EQ(JsonRead::textAt(Connection::load("no"), "gs_uid"), "g-2");
    EXPECT_EQ(server.mobileRequests().back().save["user"]["level"], 1) << "the blank save is what is sent";
    EXPECT_EQ(JsonRead::intAt(user(), "level"), 4) << "the active network's store is not touched";
    EXPECT_NE(User::player().level(), 1) << "a save of another store is not applied";
}

TEST_F(MobileSync, RefundsShowTheirAmountOnlyWhenThereIsGoldToGive)
{
    hd::test::GameServerPeer& server = useBackend();
    std::string answer;
    server.onMobile([&answer](const ReceivedSave&) { return PeerReply::text(answer); });
    int popups = 0;
    ConnectionLinks::showRefundPopup = [&popups] { ++popups; };
    struct Case {
        std::string body;
        int popups;
        int amount;
    };
    // A refund needs an object with an amount above 0, as a number or as numeric text. Broken
    // JSON, an empty body, bare values and lists count as no refund and still end the exchange.
    const Case cases[] = {
        {R"({"money_back":40})", 1, 40},
        {R"({"money_back":"15"})", 1, 15},
        {R"("none")", 0, 0},
        {R"({})", 0, 0},
        {R"({"money_back":0})", 0, 0},
        {"", 0, 0},
        {"{broken", 0, 0},
        {"null", 0, 0},
        {"false", 0, 0},
        {"0", 0, 0},
        {R"([1,2])", 0, 0},
    };
    for (const Case& c : cases) {
        popups = 0;
        // The amount is static, so a value from the case before would hide a case that sets
        // nothing.
        Connection::refundMoneyAmount = 0;
        answer = c.body;
        ASSERT_TRUE(sendAndWait(false, "no", Connection::MOBILE_METHOD_MONEY_BACK)) << c.body;
        EXPECT_EQ(popups, c.popups) << c.body;
        EXPECT_EQ(Connection::refundMoneyAmount, c.amount) << c.body;
    }
    EXPECT_EQ(server.mobileRequests().back().field("user_id"), "1");

    answer = R"({"money_back":40})";
    ASSERT_TRUE(sendAndWait(false, "no", Connection::MOBILE_METHOD_MONEY_BACK));
    // Coins may be stored as text: "10" and the refund of 40 give the number 50.
    user()["coins"] = "10";
    Connection::save(save());
    Connection::onUseBtnCallback();
    EXPECT_EQ(user()["coins"], 50);
    EXPECT_EQ(User::player().coins(), 50);
    // Cleared once credited, so the same amount is not held for another press of the button.
    EXPECT_EQ(Connection::refundMoneyAmount, 0);

    // Gold below 0 that a broken reply left counts as none: the refund is credited in full.
    Connection::refundMoneyAmount = 40;
    // Plain addition would give -49 + 40 = -9, so the negative balance is raised to 0 before the
    // refund is added.
    user()["coins"] = -49;
    Connection::save(save());
    Connection::onUseBtnCallback();
    EXPECT_EQ(user()["coins"], 40);
    EXPECT_EQ(User::player().coins(), 40);
}

TEST_F(MobileSync, EveryExchangeEndsItsOwnWaitAlsoWhenTheBackendFailsOrOverlaps)
{
    hd::test::GameServerPeer& server = useServer();
    server.onMobile([](const ReceivedSave& request) {
        return request.field("social") == "slow" ? PeerReply::stall(8000) : PeerReply::text("{}");
    });
    int slow = 0;
    int quick = 0;
    // Both exchanges are open at once. Each completion has to belong to its own request, so the
    // quick answer must not end the slow wait.
    Connection::sendSaveToMobServer(
        false, "slow", Connection::MOBILE_METHOD_CHECK_UPGRADE, [&slow] { ++slow; }, "no");
    Connection::sendSaveToMobServer(
        false, "okm", Connection::MOBILE_METHOD_CHECK_UPGRADE, [&quick] { ++quick; }, "no");
    ASSERT_TRUE(runUntil([&quick] { return quick == 1; }));
    EXPECT_EQ(slow, 0);
    // Measured in real time rather than in game frames. The bound of 6500 ms lies below the stall
    // of 8000 ms, so the client's own limit must have ended the wait.
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(runUntil([&slow] { return slow == 1; }, 2000)) << "an unanswered check still ends";
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(6500));
    EXPECT_EQ(Connection::mobileExchanges(), 0u);

    Connection::MOBILE_BACKEND = hd::test::LoopbackPeer::refusedUrl("/mobile");
    EXPECT_TRUE(sendAndWait(false, "okm", Connection::MOBILE_METHOD_CHECK_UPGRADE, "no")) << "a refusal also ends it";
    EXPECT_NE(Log::getInstance().getLog().find("SendSave error"), std::string::npos);

    Connection::MOBILE_BACKEND.clear();
    bool done = false;
    Connection::sendSaveToMobServer(false, {}, Connection::MOBILE_METHOD_SAVE, [&done] { done = true; });
    // Checked without running a frame: with no address the completion runs inside the call itself.
    EXPECT_TRUE(done) << "without a backend nothing is sent and nobody waits";
}

TEST_F(MobileSync, PlayOnTheDevicePostsTheSaveOnlyWhereItsStepSaysSo)
{
    // The steps differ in what they ask of the connection: the end of a level posts only when
    // online, while a purchase and a returned booster post offline as well.
    struct Case {
        const char* what;
        std::function<void()> play;
        bool online;
        std::size_t posts;
    };
    const std::vector<Case> cases = {
        {"a level ended, online", [] { Connection::endGame(1, 900, 0, {}); }, true, 1},
        {"a level ended, offline", [] { Connection::endGame(1, 900, 0, {}); }, false, 0},
        {"a purchase, online", [] { Connection::emulateBuy("2", {}, true); }, true, 1},
        {"a purchase, offline", [] { Connection::emulateBuy("2", {}, true); }, false, 1},
        {"a booster given back, offline", [] { Connection::add1Booster("3"); }, false, 1},
    };
    hd::test::GameServerPeer& server = useBackend();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        server.setProbe(PeerReply::text(c.online ? "1" : "0"));
        const std::size_t before = server.mobileRequests().size();
        c.play();
        // The request may start some frames after the step, so waiting at once for an idle client
        // could succeed before anything was sent.
        runFrames(60);
        ASSERT_TRUE(runUntil([] { return pf::HttpClient::instance().pending() == 0; }));
        EXPECT_EQ(server.mobileRequests().size() - before, c.posts);
        EXPECT_TRUE(server.commands().empty()) << "on \"no\" no command reaches the game server";
    }
}

/// The networking manager with the embedded addresses on the peer's host.
class Networking : public MobileSync {
protected:
    hd::test::GameServerPeer& useHost()
    {
        hd::test::GameServerPeer& server = useBackend();
        // Starts from the current settings, so entries not named here keep their values. The
        // changes take effect with setCurrent() below.
        pf::DeploymentSettings settings = pf::DeploymentSettings::current();
        settings.set("server_host", server.http().url("/"));
        settings.set("remote_config_url", server.remoteConfigUrl());
        settings.set("device_id_salt", "salt");
        pf::DeploymentSettings::setCurrent(settings);
        // The embedded connectivity check answers online by default; a test that needs the other
        // state replaces this reply before init().
        server.http().reply("GET", "/server_mobile/mobile_internet.php", PeerReply::text("1"));
        server.http().reply("POST", "/server_mobile/mobile.php", PeerReply::text("{}"));
        auto ids = std::make_shared<hd::test::FakeDeviceIds>();
        pf::DeviceServices::setDeviceIds(ids);
        _games = pf::make<hd::test::FakeGameServices>();
        pf::DeviceServices::setGameServices(_games);
        SeedPacksList::initList(hd::test::shippedData("gold_packs.json"));
        std::ifstream file(std::string(HD_SOURCE_ROOT) + "/assets/data/server_addresses.json");
        std::stringstream text;
        text << file.rdbuf();
        // Loads the address table that ships with the game. With the peer as host, its embedded
        // paths arrive at the peer as well.
        Res::setMob_urls(text.str());
        return server;
    }

    void TearDown() override
    {
        // The addresses loaded by useHost() are static and would otherwise reach the next test.
        Res::reset();
        MobileSync::TearDown();
    }

    // Posts to the embedded path are counted apart from mobileRequests(), which holds those to the
    // peer's own backend. The two together tell whether the fetched addresses were in use.
    static std::size_t embeddedBackendPosts(hd::test::GameServerPeer& server)
    {
        std::size_t count = 0;
        for (const auto& request : server.http().requests()) {
            count += request.path == "/server_mobile/mobile.php" ? 1 : 0;
        }
        return count;
    }

    pf::Ref<hd::test::FakeGameServices> _games;
};

TEST_F(Networking, AFirstOnlineStartFetchesTheConfigurationSignsInAndSendsTheSave)
{
    hd::test::GameServerPeer& server = useHost();
    int pushes = 0;
    MobileNetworkingManager::Links::subscribePush = [&pushes] { ++pushes; };
    MobileNetworkingManager::init();
    // True straight after init(), before any reply has arrived; it says that the start was made,
    // not that it has finished.
    EXPECT_TRUE(MobileNetworkingManager::inited());
    // This list fills only once the fetched configuration has moved the backend away from its
    // embedded address, so the wait covers the fetch too.
    ASSERT_TRUE(runUntil([&server] { return !server.mobileRequests().empty(); }));
    EXPECT_GE(server.remoteConfigCount(), 1u);
    EXPECT_TRUE(MobileNetworkingManager::gotJSONsFromCDN);
    EXPECT_EQ(_games->signInAttempts(), 1);
    EXPECT_EQ(MobileNetworkingManager::gsName, "GPG");
    EXPECT_EQ(JsonRead::textAt(Connection::load(), "gc_uid"), "g-1001");
    const ReceivedSave sent = server.mobileRequests()[0];
    EXPECT_EQ(sent.method, "save");
    // The device id is the digest of the salt, a slash and the id that the device double reports.
    // The same value is later expected in the install record.
    const std::string udid = Digest::md5Hex("salt/0123456789abcdef0123456789abcdef");
    EXPECT_EQ(sent.field("udid"), udid);
    EXPECT_EQ(sent.field("device_name"), "android");
    EXPECT_EQ(pushes, 1);
    // A start signed by the device stores level 1, whereas a login to a social network stores 4.
    EXPECT_EQ(JsonRead::intAt(Connection::load("no"), "currLocSaveSign"), 1);
    EXPECT_FALSE(Connection::load("no").contains("network"));
    // The record is written some time after the save has been sent, so it needs a wait of its own.
    ASSERT_TRUE(runUntil([] {
        pf::Ref<pf::NamedStore> uinfo = pf::NamedStore::open("as/uinfo");
        return uinfo && uinfo->has("uid");
    }));
    EXPECT_EQ(pf::NamedStore::open("as/uinfo")->get("uid"), udid);
}

TEST_F(Networking, TheFirstStartThatReachesTheNetworkAnnouncesTheInstallForTheDevice)
{
    useHost();
    constexpr const char* key = "00112233445566778899aabbccddeeff";
    hd::test::CollectorPeer collector({key, {}});
    // Read again after useHost(), so the host and salt set there are kept beside the collector's
    // entries.
    pf::DeploymentSettings settings = pf::DeploymentSettings::current();
    settings.set(std::string(VexiloApi::COLLECTOR_URL_SETTING), collector.collectorUrl());
    settings.set(std::string(VexiloApi::APP_START_URL_SETTING), collector.appStartUrl());
    settings.set(std::string(VexiloApiWrapperMobile::API_KEY_SETTING), key);
    pf::DeploymentSettings::setCurrent(settings);
    VexiloApiWrapperMobile::resetForTests();
    MobileNetworkingManager::init();
    // Waits for an idle client as well as for both messages, so that a doubled message would have
    // arrived before the counts are compared.
    ASSERT_TRUE(runUntil([&collector] {
        return !collector.messages("apa").empty() && !collector.messages("track_app_start").empty() &&
               pf::HttpClient::instance().pending() == 0;
    }));
    // The collector knows the device by an id derived from the same salted digest that the backend
    // receives.
    const std::string device = ZelSocApi::VX_network_user_id(Digest::md5Hex("salt/0123456789abcdef0123456789abcdef"));
    const std::vector<hd::test::CollectorMessage> installs = collector.messages("apa");
    ASSERT_EQ(installs.size(), 1u);
    EXPECT_EQ(installs[0].param("s"), device);
    EXPECT_FALSE(installs[0].has("u"));
    EXPECT_FALSE(installs[0].has("su"));
    const std::vector<hd::test::CollectorMessage> starts = collector.messages("track_app_start");
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].param("s"), device);
    EXPECT_EQ(starts[0].param("vx_key"), key);
    // No profile was reported, so no page was asked for and the facade knows no user.
    EXPECT_TRUE(collector.messages("pgr").empty());
    EXPECT_FALSE(VexiloApiWrapperMobile::instance().userId());
}

TEST_F(Networking, AConfigurationThatCannotBeReadIsAFailedFetchAndTheStartGoesOn)
{
    hd::test::GameServerPeer& server = useHost();
    // No JSON, JSON without the address groups, and nothing at all.
    for (const char* body : {"{\"soc\": nonsense", R"({"soc": {"ok": "/x"}, "mobile": "/x"})", ""}) {
        SCOPED_TRACE(body);
        // init() has run for the body before, so the manager is put back for each body to meet a
        // first start.
        MobileNetworkingManager::reset();
        server.setRemoteConfig(PeerReply::text(body));
        // The peer and the game services double live through the loop, so both counts are taken as
        // differences.
        const std::size_t posts = embeddedBackendPosts(server);
        const int attempts = _games->signInAttempts();
        MobileNetworkingManager::init();
        ASSERT_TRUE(runUntil([&] { return embeddedBackendPosts(server) > posts; }));
        EXPECT_FALSE(MobileNetworkingManager::gotJSONsFromCDN);
        EXPECT_EQ(_games->signInAttempts(), attempts + 1) << "the start services go on past the failed fetch";
        EXPECT_TRUE(server.mobileRequests().empty()) << "the embedded addresses stay";
    }
}

TEST_F(Networking, AnOfflineStartWritesNoInstallIdButStillTriesTheSave)
{
    hd::test::GameServerPeer& server = useHost();
    // Replaces the reply "1" that useHost() set for this path, and therefore has to come after it.
    server.http().reply("GET", "/server_mobile/mobile_internet.php", PeerReply::text("0"));
    MobileNetworkingManager::init();
    ASSERT_TRUE(runUntil([&server] { return embeddedBackendPosts(server) >= 1; }));
    EXPECT_EQ(_games->signInAttempts(), 0) << "no start services without a connection";
    // Absence cannot be waited for, so these frames give a late write the time to show.
    runFrames(40);
    pf::Ref<pf::NamedStore> uinfo = pf::NamedStore::open("as/uinfo");
    // The store may never have been opened for writing, so a null store passes as well as one
    // without the id.
    EXPECT_FALSE(uinfo && uinfo->has("uid"));
}

/// One start of the networking manager and the 45 s that follow it, with its automatic probes at 10, 20, 30 and 40 s.
struct StartCase {
    const char* what;
    bool online;
    bool configServed;
    /// The network a social login once reached on this device, or none.
    const char* lastNetwork;
    std::size_t configFetches;
    /// The methods posted to the mobile backend, each with the whole save.
    std::vector<std::string> posts;
};

// GoogleTest prints a parameter with this operator, so a failed case is named by its description.
std::ostream& operator<<(std::ostream& out, const StartCase& c)
{
    return out << c.what;
}

class StartTraffic : public Networking, public testing::WithParamInterface<StartCase> {
protected:
    /// The posts to the mobile backend, at the shipped address or the fetched one, by method.
    static std::vector<std::string> backendMethods(hd::test::GameServerPeer& server)
    {
        std::vector<std::string> methods;
        for (const auto& request : server.http().requests()) {
            // The save goes to the embedded path until a configuration arrives and to the fetched
            // path afterwards, so both are counted as one backend.
            if (request.path == "/server_mobile/mobile.php" || request.path == hd::test::GameServerPeer::MOBILE_PATH) {
                methods.push_back(request.field("method"));
            }
        }
        return methods;
    }
};

TEST_P(StartTraffic, TheConfigurationIsFetchedAndTheSavePostedOnlyWhenTheStartAndTheProbesSaySo)
{
    const StartCase& c = GetParam();
    hd::test::GameServerPeer& server = useHost();
    const PeerReply probe = PeerReply::text(c.online ? "1" : "0");
    server.http().reply("GET", "/server_mobile/mobile_internet.php", probe);
    server.setProbe(probe);
    if (!c.configServed) {
        server.setRemoteConfig(PeerReply::text("", 503));
    }
    // Registered before init(), since a start that finds "okm" stored needs an adapter for it at
    // once.
    ZelSocApi::setAdapterFactory("okm", [](const Json&) { return pf::make<FakeSocialNetwork>("o-9"); });
    if (c.lastNetwork != nullptr) {
        // Stored before init() as an earlier login would have left it; the start reads it back to
        // choose the network.
        MobileNetworkingManager::saveSignType(SignType::UID);
        MobileNetworkingManager::saveSocNetCon(c.lastNetwork);
    }
    MobileNetworkingManager::init();
    // Ends halfway between the automatic probe at 40 s and the next at 50 s, so the number of
    // probes does not hang on a frame more or less.
    runFrames(45 * pf::Clock::FRAME_RATE);
    ASSERT_TRUE(runUntil([] { return pf::HttpClient::instance().pending() == 0; }));
    // Offline with a failing host there are five probes, the first and four automatic ones, and so
    // five fetches. A connection adds two, which makes 7. When the copy arrives, the fetches stop:
    // 1 offline, 3 online, where those of the start are already under way.
    EXPECT_EQ(server.remoteConfigCount(), c.configFetches);
    EXPECT_EQ(MobileNetworkingManager::gotJSONsFromCDN, c.configServed);
    EXPECT_EQ(backendMethods(server), c.posts);
    EXPECT_EQ(ZelSocApi::network, c.lastNetwork != nullptr ? c.lastNetwork : "no");
}

// The start probes once and reads the configuration after every probe, whatever it found, until a copy arrives; with
// a connection, the start services and the first probe's retry fetch it as well. The save goes at the start, also
// when no probe found a connection, and a switch to "no" asks for a refund with it; none of the automatic probes
// sends anything to the backend.
INSTANTIATE_TEST_SUITE_P(
    Networking, StartTraffic,
    testing::Values(
        StartCase{"offline, the configuration arrives at the first try", false, true, nullptr, 1, {"save"}},
        StartCase{"offline, the content host fails: again after each probe", false, false, nullptr, 5, {"save"}},
        StartCase{"online: the start, its probe and the probe's retry", true, true, nullptr, 3, {"save"}},
        StartCase{"online, the content host fails: again after each probe", true, false, nullptr, 7, {"save"}},
        StartCase{"offline after a login: that network's save", false, true, "okm", 1, {"save"}},
        StartCase{"offline after going back to no", false, true, "no", 1, {"save", "money_back"}}));

/// A login to "okm" with a signing adapter double: the switch, the upgrade check and the server login that follows.
class Login : public MobileSync {
protected:
    hd::test::GameServerPeer& prepare()
    {
        hd::test::GameServerPeer& server = useBackend();
        ZelSocApi::setAdapterFactory("okm", [](const Json&) { return pf::make<FakeSocialNetwork>("o-9"); });
        // Reports success at once, with no window to wait for, so the switch goes on directly from
        // connectTo().
        MobileNetworkingManager::setLogin("okm", [](MobileNetworkingManager::LoginDone done) {
            done(true, Json{{"auth_key", "token"}});
        });
        // Stands for the game's refresh after a switch. The server login in these tests comes from
        // here, so a test that replaces the link gets no "auth" command through it.
        MobileNetworkingManager::Links::updateGameState = [] { Connection::auth(); };
        // Records each call in order, so a test can see both that touch was taken away and that it
        // came back.
        ConnectionLinks::setRootTouchable = [this](bool touchable) { _touch.push_back(touchable); };
        return server;
    }

    std::vector<std::string> acts(const hd::test::GameServerPeer& server) const
    {
        std::vector<std::string> seen;
        for (const auto& command : server.commands()) {
            seen.push_back(command.act);
        }
        return seen;
    }

    std::vector<bool> _touch;
};

TEST_F(Login, ALoginStoresTheNetworkChecksTheUpgradeAndLogsInSigned)
{
    hd::test::GameServerPeer& server = prepare();
    MobileNetworkingManager::connectTo("okm");
    // The refund request comes after the upgrade check, so its arrival shows that the check has
    // ended.
    ASSERT_TRUE(runUntil([&server] { return !of(server, "money_back").empty(); }));
    EXPECT_EQ(ZelSocApi::network, "okm");
    EXPECT_EQ(JsonRead::textAt(Connection::load("no"), "network"), "okm");
    EXPECT_EQ(JsonRead::intAt(Connection::load("no"), "currLocSaveSign"), 4);
    EXPECT_EQ(JsonRead::textAt(Connection::load("okm")["user"], "uid"), "o-9");
    // One upgrade check and one refund request; the switch sends no ordinary save between them.
    ASSERT_EQ(server.mobileRequests().size(), 2u);
    EXPECT_EQ(server.mobileRequests()[0].method, "check_upgrade");
    ASSERT_TRUE(runUntil([&server] { return !server.commands().empty(); }));
    EXPECT_EQ(server.commands()[0].act, "auth");
    EXPECT_TRUE(server.commands()[0].signatureValid);
    EXPECT_EQ(server.commands()[0].request["login_data"], "");
    // Touch is still off when the server login arrives and returns within the next 61 frames.
    EXPECT_EQ(_touch, std::vector<bool>{false});
    runFrames(61);
    EXPECT_EQ(_touch, (std::vector<bool>{false, true}));

    Connection::loadLevelTopResults("1", {});
    // Each command is awaited before the next is sent, which fixes the order compared below.
    ASSERT_TRUE(runUntil([&server] { return server.commands().size() == 2; }));
    Connection::startLevel(std::vector<std::string>{}, {});
    ASSERT_TRUE(runUntil([&server] { return server.commands().size() == 3; }));
    Connection::endGame(1, 900, 0, {});
    ASSERT_TRUE(runUntil([&server] { return server.commands().size() == 4; }));
    EXPECT_EQ(acts(server), (std::vector<std::string>{"auth", "level_top", "new_game", "end_game"}));
    for (const auto& command : server.commands()) {
        EXPECT_TRUE(command.signatureValid) << command.act;
    }
}

TEST_F(Login, AnUpgradeCheckThatIsNeverAnsweredStillEndsTheLogin)
{
    hd::test::GameServerPeer& server = prepare();
    server.onMobile([](const ReceivedSave& request) {
        // The stall outlasts the client's limit, so the login can go on only because the check
        // gives up by itself.
        return request.method == "check_upgrade" ? PeerReply::stall(8000) : PeerReply::text("\"none\"");
    });
    MobileNetworkingManager::connectTo("okm");
    ASSERT_TRUE(runUntil([&server] { return !server.commands().empty() && !of(server, "money_back").empty(); }, 1500));
    EXPECT_EQ(server.commands()[0].act, "auth");
    EXPECT_TRUE(server.commands()[0].signatureValid);
    // A late second ending of the same check would ask for another refund, and these frames let it
    // show.
    runFrames(10);
    EXPECT_EQ(of(server, "money_back").size(), 1u);
}

TEST_F(Login, TheMainButtonAndALostConnectionBothEndOnNoAndTheSignLevelStays)
{
    hd::test::GameServerPeer& server = prepare();
    MobileNetworkingManager::connectTo("okm");
    ASSERT_TRUE(runUntil([&server] { return !of(server, "money_back").empty(); }));
    // Gives the offline save a level of its own, so the player's level after the switch shows
    // which save was loaded.
    Connection::load("no")["user"]["level"] = 5;
    Connection::save(Connection::load("no"), "no");

    MobileNetworkingManager::connectTo("no");
    ASSERT_TRUE(runUntil([] { return ZelSocApi::network == "no"; }));
    EXPECT_EQ(JsonRead::textAt(Connection::load("no"), "network"), "no");
    // Going back to "no" changes the stored network but not the sign level, which stays where the
    // login put it.
    EXPECT_EQ(MobileNetworkingManager::currLocSaveSign, SignType::UID);
    EXPECT_EQ(JsonRead::intAt(Connection::load("no"), "currLocSaveSign"), 4);
    EXPECT_EQ(User::player().level(), 5) << "the player's data come from the offline save";
    // A lower level does not replace a higher one: asking for NONE leaves UID in place.
    MobileNetworkingManager::saveSignType(SignType::NONE);
    EXPECT_EQ(MobileNetworkingManager::currLocSaveSign, SignType::UID);

    // The probe now answers offline, so this attempt must end on "no" even though the login double
    // would succeed.
    server.setProbe(PeerReply::text("0"));
    MobileNetworkingManager::connectTo("okm");
    runFrames(30);
    EXPECT_EQ(ZelSocApi::network, "no");
    EXPECT_EQ(JsonRead::textAt(Connection::load("no"), "network"), "no");
    // An unknown name has no login to run, and it must not be stored as the network either.
    MobileNetworkingManager::connectTo("xyz");
    runFrames(10);
    EXPECT_EQ(JsonRead::textAt(Connection::load("no"), "network"), "no");
}

TEST_F(Login, ANetworkThatThisDeviceCannotLogInToEndsOnNo)
{
    hd::test::GameServerPeer& server = prepare();
    MobileNetworkingManager::connectTo("okm");
    ASSERT_TRUE(runUntil([&server] { return !of(server, "money_back").empty(); }));
    ASSERT_EQ(ZelSocApi::network, "okm");
    // prepare() gives a login to "okm" alone. The switch to this network therefore fails and ends
    // on "no", not back on "okm".
    MobileNetworkingManager::connectTo(std::string(ZelSocApi::VKMOBILE));
    ASSERT_TRUE(runUntil([] { return ZelSocApi::network == "no"; }));
    EXPECT_EQ(JsonRead::textAt(Connection::load("no"), "network"), "no");
    EXPECT_NE(Log::getInstance().getLog().find("W continueConnection:: no login for vkm\n"), std::string::npos);
}

TEST_F(Login, PlayingOfflineOnTheStoredNetworkEndsItsChainButRunsNoSwitchContinuation)
{
    hd::test::GameServerPeer& server = prepare();
    int refreshes = 0;
    // Replaces the link set by prepare(), so a refresh is counted here and sends no "auth".
    MobileNetworkingManager::Links::updateGameState = [&refreshes] { ++refreshes; };
    MobileNetworkingManager::saveSocNetCon("okm");
    bool initOk = false;
    auto listener = pf::make<pf::Object>();
    // Bound to the listener object, which lets the last line remove it again. The dispatcher is
    // shared, and the handler writes to a local variable.
    ZelSocApi::GLOBAL_DISPATCHER().addEventListener(NetworkEvent::INIT_OK, listener.get(),
                                                    [&initOk](pf::Object&, pf::Event&) { initOk = true; });

    // The adapter answers its chain, as every adapter now does within its time limits; no login stands behind it.
    MobileNetworkingManager::goOfflineWithSoc();
    ASSERT_TRUE(runUntil([&initOk] { return initOk; }));
    // Leaves time for a switch's refresh or upgrade check to come after the event, as both are
    // expected to stay out.
    runFrames(90);
    EXPECT_EQ(ZelSocApi::network, "okm");
    EXPECT_EQ(refreshes, 0) << "the switch's refresh waits for a real login";
    EXPECT_TRUE(of(server, "check_upgrade").empty());
    ZelSocApi::GLOBAL_DISPATCHER().removeListenersOf(listener.get());
}

TEST_F(Login, AStartSignedByTheDeviceRestoresTheStoredNetworkOnlineAndPlaysOnItOffline)
{
    hd::test::GameServerPeer& server = prepare();
    int curtains = 0;
    MobileNetworkingManager::Links::prepareLoadingCurtain = [&curtains] { ++curtains; };
    struct Case {
        const char* stored;
        bool online;
        bool hasNetwork;
        const char* network;
        int curtains;
    };
    const Case cases[] = {
        {"", false, false, "no", 0},
        {"no", true, false, "no", 0},
        {"okm", false, true, "okm", 0},
        {"okm", true, true, "okm", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.stored) + (c.online ? " online" : " offline"));
        // A name that no case expects, so the wait below can succeed only after this case has set
        // the network itself.
        ZelSocApi::network = "xyz";
        curtains = 0;
        MobileNetworkingManager::saveSocNetCon(c.stored);
        EXPECT_EQ(MobileNetworkingManager::hasSocNetCon(), c.hasNetwork);
        MobileNetworkingManager::tryToRestoreLastSession(c.online);
        // The curtain is prepared within the call and only for a stored network with a connection;
        // the three other cases leave it alone.
        EXPECT_EQ(curtains, c.curtains);
        ASSERT_TRUE(runUntil([&] { return ZelSocApi::network == c.network; }));
        // Lets the rest of this restore run before the next case resets the network and the
        // counter.
        runFrames(10);
    }
    EXPECT_FALSE(of(server, "money_back").empty()) << "the online restore logs in on the stored network";
    // The link refers to a local counter, so it is emptied before the test returns.
    MobileNetworkingManager::Links::prepareLoadingCurtain = {};
}

TEST_F(Login, SigningOutOfTheGameServicesAndCleaningThePlayerLeaveNoAccount)
{
    auto games = pf::make<hd::test::FakeGameServices>();
    pf::DeviceServices::setGameServices(games);
    auto provider = pf::make<GP>();
    bool done = false;
    // The account is known only after this callback, and the name saved below depends on it.
    provider->init([&] { done = true; });
    ASSERT_TRUE(runUntil([&] { return done; }));
    MobileNetworkingManager::gameService = provider;
    MobileNetworkingManager::saveGSname();
    EXPECT_EQ(MobileNetworkingManager::gsName, MobileNetworkingManager::GS_SIGNED_IN);

    // A device-signed save keeps its account; any other gives it up.
    MobileNetworkingManager::currLocSaveSign = SignType::UID;
    MobileNetworkingManager::deactivateGS();
    EXPECT_TRUE(provider->authenticated());
    MobileNetworkingManager::currLocSaveSign = SignType::NONE;
    MobileNetworkingManager::deactivateGS();
    EXPECT_FALSE(provider->authenticated());
    EXPECT_EQ(MobileNetworkingManager::gsName, MobileNetworkingManager::GS_LOCAL);
    // Static, so the provider would otherwise live on into later tests.
    MobileNetworkingManager::gameService.reset();

    User::player().setLevel(12);
    Userlevels::list.push_back(LevelRecord{});
    MobileNetworkingManager::userClean();
    // Compared with a fresh User rather than a number, so the test follows the default level if
    // that changes.
    EXPECT_EQ(User::player().level(), User().level());
    EXPECT_TRUE(Userlevels::list.empty());

    auto info = std::make_shared<hd::test::FakeDeviceInfo>();
    info->modelName = "Pixel 9";
    pf::DeviceServices::setDeviceInfo(info);
    EXPECT_EQ(MobileDevicePropertiesUtil::model(), "Pixel 9");
}

TEST(DeviceProperties, TheDeviceNameComesFromTheFirstMatchingRow)
{
    struct Case {
        const char* os;
        const char* name;
    };
    // The first row holds both "iPhone OS" and "iPad4" and gives "ipad3", so a specific model wins
    // over the system name. An iPhone system without a known model is "unknown", while an empty
    // text falls back to "android". The third row shows that lower case matches as well.
    const Case cases[] = {
        {"iPhone OS 7.0 iPad4,1", "ipad3"},
        {"iPad3,4", "ipad3"},
        {"ipad2,1", "ipad2"},
        {"iPad1,1", "ipad1"},
        {"iPhone3,1", "iphone3"},
        {"iPhone4,1", "iphone4"},
        {"iPod4,1", "ipod4"},
        {"iPod5,1", "ipod5"},
        {"iPhone OS 6", "unknown"},
        {"Linux 6.1 Android", "android"},
        {"", "android"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MobileDevicePropertiesUtil::deviceNameFor(c.os), c.name) << c.os;
    }
}
