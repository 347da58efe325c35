/*
 * Checks how the studio statistics choose an app, build signed requests and send them. The fixture
 * writes a test app and a production app into the deployment settings, and ZelStatistics::init()
 * picks between them by app id. The track calls must leave the network idle, while the results of
 * buildRequest() are compared field by field or handed to the StatLoader queue, which carries them
 * to the loopback peer. The chosen app is shared static state, so init() comes before anything is
 * built or tracked.
 */
#include "tests/src/statistics/StatisticsFixture.h"

#include "platform/core/Clock.h"

namespace hd::test {

namespace {

using Value = ZelStatistics::Value;

class ZelStatisticsTest : public StatisticsTest {
protected:
    void SetUp() override
    {
        StatisticsTest::SetUp();
        pf::DeploymentSettings settings = pf::DeploymentSettings::current();
        // Both settings point at the same peer; the ?test ending lets a test tell from serverUrl()
        // alone which of the two was chosen.
        settings.set(std::string(ZelStatistics::TEST_SERVER_SETTING), peer.studioUrl() + "?test");
        settings.set(std::string(ZelStatistics::PRODUCTION_SERVER_SETTING), peer.studioUrl());
        settings.set("studio_stats.vk.test.app_id", "5101");
        settings.set("studio_stats.vk.test.app_key", "0a1b2c3d");
        settings.set("studio_stats.vk.test.app_secret", "testSecret12345");
        settings.set("studio_stats.ok.production.app_id", "CBA");
        settings.set("studio_stats.ok.production.app_key", "9f8e7d6c");
        settings.set("studio_stats.ok.production.app_secret", STUDIO_SECRET);
        // settings is a local object, so the values above count only once it is made current,
        // which has to happen before a test calls init().
        pf::DeploymentSettings::setCurrent(settings);
    }
};

TEST_F(ZelStatisticsTest, InitChoosesTheAppByItsIdAndLogsOnlyTheId)
{
    EXPECT_FALSE(ZelStatistics::initialized());
    ZelStatistics::init("CBA", "u-1");
    EXPECT_TRUE(ZelStatistics::initialized());
    EXPECT_EQ(ZelStatistics::appKey(), "9f8e7d6c");
    EXPECT_TRUE(ZelStatistics::hasAppSecret());
    EXPECT_EQ(ZelStatistics::serverUrl(), peer.studioUrl());
    EXPECT_EQ(ZelStatistics::userId(), "u-1");
    EXPECT_NE(Log::getInstance().getLog().find("N [stat init]:: appId: CBA\n"), std::string::npos);

    // These ids follow a successful init, so the check also shows that the key and secret of the
    // earlier app do not survive and that the server falls back to the test one.
    for (const char* unknown : {"404", ""}) {
        ZelStatistics::init(unknown, "u-2");
        EXPECT_FALSE(ZelStatistics::appKey()) << unknown;
        EXPECT_FALSE(ZelStatistics::hasAppSecret()) << unknown;
        EXPECT_EQ(ZelStatistics::serverUrl(), peer.studioUrl() + "?test") << unknown;
    }
    EXPECT_EQ(wholeLog().find(STUDIO_SECRET), std::string::npos);
}

TEST_F(ZelStatisticsTest, TrackingSendsNothingAtAll)
{
    ZelStatistics::init("CBA", "u-1");
    ZelStatistics::trackPayment(30, 1, 7, false, 3);
    ZelStatistics::trackUseBooster(2, 7);
    ZelStatistics::trackRequest("u-1", "u-2,u-3");
    ZelStatistics::trackMission(ZelStatistics::MISSION_FAILED, 7, 40);
    ZelStatistics::trackCustom(ZelStatistics::DETAILED_TRACK, 1, "level_7");
    ZelStatistics::trackPost("special_bonus");
    ZelStatistics::trackCpu("1", 30, 4, "RU", 7, "a");
    ZelStatistics::trackLaunch("1", 30, 4, "u-9", "RU", "a");
    ZelStatistics::trackAdCompanies("ref", std::string(ZelStatistics::AD_CLICK));
    ZelStatistics::startSessionTracking();
    EXPECT_EQ(pf::HttpClient::instance().pending(), 0U);

    // Two session periods of game time.
    constexpr int FRAMES = static_cast<int>(2 * ZelStatistics::SESSION_INTERVAL_MS / pf::Clock::FRAME_MS) + 2;
    // The cast cuts off a fraction of a frame and the 2 extra frames make up for it, so the end of
    // the second session interval is passed.
    driver.advance(FRAMES);
    EXPECT_EQ(pf::HttpClient::instance().pending(), 0U);
    EXPECT_EQ(peer.requestCount(), 0U);
}

TEST_F(ZelStatisticsTest, RequestsNameTheirArgumentsAndDropWhatIsMissingOrNegative)
{
    ZelStatistics::init("CBA", "u-1");
    using Fields = pf::HttpFields;
    struct Case {
        std::string_view type;
        std::vector<Value> arguments;
        Fields expected;
    };
    // An integer of -1 drops its field, as the fifth payment argument shows, and so does an empty
    // Value{} in the mission row. An empty string is kept: add goes out as "". The sort field of a
    // custom request is filled although -1 is passed, with 0 for first_load and 1 for start.
    const std::vector<Case> cases = {
        {ZelStatistics::PAYMENT,
         {std::int64_t{30}, std::int64_t{1}, std::int64_t{7}, false, std::int64_t{-1}},
         {{"app_key", "9f8e7d6c"},
          {"user_", "u-1"},
          {"price", "30"},
          {"amount", "1"},
          {"level", "7"},
          {"real", "false"}}},
        {ZelStatistics::REQUEST,
         {std::string("u-1"), std::string("u-2,u-3")},
         {{"app_key", "9f8e7d6c"}, {"user_from_", "u-1"}, {"user_to_", "u-2,u-3"}}},
        {ZelStatistics::MISSION,
         {std::string("won"), std::int64_t{7}, Value{}},
         {{"app_key", "9f8e7d6c"}, {"user_", "u-1"}, {"event_type", "won"}, {"mission", "7"}}},
        {ZelStatistics::CUSTOM,
         {std::string("first_load"), std::string(""), std::int64_t{-1}},
         {{"app_key", "9f8e7d6c"}, {"user_", "u-1"}, {"type", "first_load"}, {"add", ""}, {"sort", "0"}}},
        {ZelStatistics::CUSTOM,
         {std::string("start"), std::string("a=b"), std::int64_t{-1}},
         {{"app_key", "9f8e7d6c"}, {"user_", "u-1"}, {"type", "start"}, {"add", "a=b"}, {"sort", "1"}}},
        {ZelStatistics::SESSION, {}, {{"app_key", "9f8e7d6c"}, {"user_", "u-1"}}},
    };
    for (const Case& row : cases) {
        Fields request = ZelStatistics::buildRequest(row.type, row.arguments);
        ASSERT_FALSE(request.empty());
        EXPECT_EQ(request.back().first, "sig") << row.type;
        EXPECT_EQ(request.back().second, CollectorPeer::studioSignature(row.expected, STUDIO_SECRET)) << row.type;
        // The expected signature covers the fields without sig, so sig is taken off before the
        // rest is compared, order included.
        request.pop_back();
        EXPECT_EQ(request, row.expected) << row.type;
    }

    // Without a secret nothing is signed.
    ZelStatistics::init("404", "u-1");
    pf::HttpFields unsigned_ = ZelStatistics::buildRequest(ZelStatistics::POST, {std::string("wall")});
    // Unlike a missing argument, a missing key keeps its field: app_key stays with an empty value.
    EXPECT_EQ(unsigned_, (Fields{{"app_key", ""}, {"user_", "u-1"}, {"type", "wall"}}));
}

TEST_F(ZelStatisticsTest, TheQueueCarriesOneRequestAtATimeInOrderWithoutRepeats)
{
    ZelStatistics::init("CBA", "u-1");
    peer.misbehave(PeerReply::stall(100));
    pf::Ref<StatLoader> loader = StatLoader::instance();
    loader->load(peer.studioUrl(), ZelStatistics::buildRequest(ZelStatistics::POST, {std::string("first")}));
    // This request is refused and never reaches the peer; the queue has to go on to the next one
    // all the same.
    loader->load(LoopbackPeer::refusedUrl("/track.php"),
                 ZelStatistics::buildRequest(ZelStatistics::POST, {std::string("refused")}));
    loader->load(peer.studioUrl(), ZelStatistics::buildRequest(ZelStatistics::POST, {std::string("second")}));
    loader->load(peer.studioUrl(), ZelStatistics::buildRequest(ZelStatistics::POST, {std::string("third")}));
    EXPECT_TRUE(loader->busy());
    // Four were loaded: the first is under way and three wait.
    EXPECT_EQ(loader->waiting(), 3U);
    ASSERT_TRUE(runUntil([&] { return !loader->busy(); }));

    std::vector<StudioRequest> received = peer.studioRequests();
    ASSERT_EQ(received.size(), 3U);
    const char* order[] = {"first", "second", "third"};
    for (std::size_t i = 0; i < received.size(); ++i) {
        std::string type;
        for (const auto& [name, value] : received[i].variables) {
            type = name == "type" ? value : type;
        }
        EXPECT_EQ(type, order[i]);
        EXPECT_TRUE(received[i].signatureValid) << order[i];
    }
    // The stalled first reply gives another request time to overlap it, so a queue sending two at
    // once would show 2 here.
    EXPECT_EQ(peer.mostStudioRequestsAtOnce(), 1);
}

} // namespace

} // namespace hd::test
