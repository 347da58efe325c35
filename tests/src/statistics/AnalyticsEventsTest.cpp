/*
 * Sends analytics through the game's own calls and reads back what arrived at a collector peer on
 * the other side of HTTP. The helper sent ties the two ends together: it runs a call, waits for
 * the expected number of messages and returns everything that came since. The tests then compare
 * message types and parameters, including those that must be absent. The facade, peer, network
 * name and device facts come from the shared fixture, and a test changes them before it sends.
 * Several messages of one call are matched by name or type, so their order of arrival does not
 * matter.
 */
#include "tests/src/statistics/StatisticsFixture.h"

#include "statistics/AnalyticsEvents.h"
#include "statistics/CustomEventsController.h"
#include "ui/dialogs/shop/ShopItem.h"

#include "platform/storage/NamedStore.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <functional>

namespace hd::test {

namespace {

/// A shop tile of the base class alone, built without a layout, whose purchase callback is the base's.
class BareShopTile : public ShopItem {
public:
    // The using declaration below makes the callback callable from a test, which needs neither a
    // real layout nor a purchase.
    BareShopTile() : ShopItem(LayoutConfig("no layout")) {}
    using ShopItem::buyProofCallback;
};

class AnalyticsEventsTest : public StatisticsTest {
protected:
    void SetUp() override
    {
        StatisticsTest::SetUp();
        // Level 12 is what the tests expect as l in the messages and what the LEVEL_UP event
        // counts on from.
        User::player().setLevel(12);
        User::player().setLife(3);
    }

    /// Sends what call sends and gives the messages that arrived for it.
    std::vector<CollectorMessage> sent(const std::function<void()>& call, std::size_t count = 1)
    {
        // The peer keeps all messages it has received, so the count from before the call marks
        // where the new ones begin.
        std::size_t before = peer.messages().size();
        call();
        // Waits for the expected number and then for things to settle, so a surplus message is
        // returned too and fails the caller's size check. If too few arrive the test goes on with
        // fewer, which is why callers assert the size before they index.
        EXPECT_TRUE(waitForMessages(before + count));
        EXPECT_TRUE(settle());
        std::vector<CollectorMessage> all = peer.messages();
        return std::vector<CollectorMessage>(all.begin() + static_cast<std::ptrdiff_t>(before), all.end());
    }
};

TEST_F(AnalyticsEventsTest, EveryEventGoesOutUnderItsNameWithThePlayersLevel)
{
    // A null st1 or v means the parameter must be missing from the message, not empty. Most events
    // carry the value 1, hence the default.
    struct Expected {
        const char* st1;
        const char* n;
        const char* v = "1";
    };
    struct Case {
        const char* what;
        std::function<void()> call;
        std::vector<Expected> events;
    };
    // The lives are set when the row runs, not when the table is built; otherwise all rows would
    // see the value set last.
    auto livesThen = [](int lives, std::function<void()> call) {
        return [lives, call] {
            User::player().setLife(lives);
            call();
        };
    };
    // A win sends a second event with the player's level plus one, 13 here, whichever level was
    // won: the rows for levels 12 and 4 both expect it. A level start carries the number of lives
    // as its value and has none when there are no lives.
    const std::vector<Case> cases = {
        {"open", [] { AnalyticsEvents::levelOpen(14); }, {{"levelopen", "14"}}},
        {"start with no lives", livesThen(0, [] { AnalyticsEvents::levelStart(7); }), {{"levelstart", "7", nullptr}}},
        {"start with lives", livesThen(3, [] { AnalyticsEvents::levelStart(7); }), {{"levelstart", "7", "3"}}},
        {"win", [] { AnalyticsEvents::levelWin(12); }, {{"levelwin", "12"}, {nullptr, "LEVEL_UP", "13"}}},
        {"win again", [] { AnalyticsEvents::levelWin(4); }, {{"levelwin", "4"}, {nullptr, "LEVEL_UP", "13"}}},
        {"exit", [] { AnalyticsEvents::levelExit(9); }, {{"levelexit", "9"}}},
        {"tutorial", [] { AnalyticsEvents::tutorialStep(3); }, {{"tutorial", "step3"}}},
        {"shop", [] { AnalyticsEvents::shopFromMap(); }, {{"shop", "from_map"}}},
        {"in level", [] { AnalyticsEvents::shopIngameBoosterPopup(); }, {{"shop", "ingame_booster_popup"}}},
        {"shop buy", [] { AnalyticsEvents::shopBuy(); }, {{"shop", "buy"}, {"shop", "booster_popup"}}},
        {"popup", [] { AnalyticsEvents::boosterPopupShow(); }, {{"boosterpopup", "show"}}},
        {"popup buy", [] { AnalyticsEvents::boosterPopupBuy(); }, {{"boosterpopup", "buy"}}},
        {"bank", [] { AnalyticsEvents::bankBuy(); }, {{"bank", "buy"}}},
        {"bank done", [] { AnalyticsEvents::bankBuyDone(); }, {{"bank", "buydone"}}},
        {"shop tile bought", [] { pf::make<BareShopTile>()->buyProofCallback(); }, {{"shop", "buydone"}}},
        {"rating shown",
         [] { AnalyticsEvents::ratingDialogShown(); },
         {{"action_rating_dialog", "show_rating_dialog"}}},
        {"rating not shown",
         [] { AnalyticsEvents::ratingDialogNotShown(); },
         {{"action_rating_dialog", "not_show_rating_dialog"}}},
        {"rated", [] { AnalyticsEvents::ratingDidRate(); }, {{"action_rating_dialog", "did_rate"}}},
        {"later", [] { AnalyticsEvents::ratingDeclinedToRate(); }, {{"action_rating_dialog", "declined_to_rate"}}},
        {"never", [] { AnalyticsEvents::ratingWillNeverRate(); }, {{"action_rating_dialog", "will_never_rate"}}},
    };
    for (const Case& row : cases) {
        std::vector<CollectorMessage> received = sent(row.call, row.events.size());
        ASSERT_EQ(received.size(), row.events.size()) << row.what;
        for (const Expected& event : row.events) {
            // Matched by name, as the two events of one row may arrive in either order. The names
            // within a row must differ for this to find the right one.
            auto found = std::find_if(received.begin(), received.end(),
                                      [&](const CollectorMessage& message) { return message.param("n") == event.n; });
            ASSERT_NE(found, received.end()) << row.what << " " << event.n;
            EXPECT_EQ(found->type, "evt");
            EXPECT_EQ(found->param("s"), NETWORK_USER) << row.what;
            EXPECT_EQ(found->param("l"), "12") << row.what;
            // Presence and value are checked separately, because param gives an empty string for a
            // missing parameter as well.
            EXPECT_EQ(found->has("st1"), event.st1 != nullptr) << row.what;
            EXPECT_EQ(found->param("st1"), event.st1 ? event.st1 : "") << row.what;
            EXPECT_FALSE(found->has("st2")) << row.what;
            EXPECT_EQ(found->has("v"), event.v != nullptr) << row.what;
            EXPECT_EQ(found->param("v"), event.v ? event.v : "") << row.what;
        }
    }
}

TEST_F(AnalyticsEventsTest, AnEventNameSplitsIntoAtMostThreeSubtypesAndItsLastPiece)
{
    // The first three pieces become subtypes and the last one the name; the fourth, d, is neither.
    std::vector<CollectorMessage> received = sent([] { facade().trackEvent("a/b/c/d/e"); });
    ASSERT_EQ(received.size(), 1U);
    EXPECT_EQ(received[0].param("st1"), "a");
    EXPECT_EQ(received[0].param("st2"), "b");
    EXPECT_EQ(received[0].param("st3"), "c");
    EXPECT_EQ(received[0].param("n"), "e");
}

TEST_F(AnalyticsEventsTest, FrameRateSamplesNameTheBuildTheScreenAndThePlayer)
{
    struct Case {
        const char* network;
        const char* user;
    };
    // Without a network the sample is sent for the device's user, on a network for the network's
    // user.
    for (const Case& row : {Case{"no", DEVICE_USER}, Case{"vkm", NETWORK_USER}}) {
        network = row.network;
        std::vector<CollectorMessage> received = sent([] { AnalyticsEvents::fpsSample(); });
        ASSERT_EQ(received.size(), 1U);
        const CollectorMessage& sample = received[0];
        EXPECT_EQ(sample.type, "prf");
        EXPECT_EQ(sample.param("n"), "fps");
        EXPECT_EQ(sample.param("v"), "0");
        EXPECT_EQ(sample.param("b"), "100200300");
        EXPECT_EQ(sample.param("r"), VexiloApiWrapperMobile::RUNTIME_VERSION);
        EXPECT_EQ(sample.param("sw"), "720");
        EXPECT_EQ(sample.param("sh"), "1280");
        EXPECT_EQ(sample.param("s"), row.user) << row.network;
        EXPECT_EQ(sample.param("l"), "12");
        EXPECT_EQ(sample.param("st1"), "1");
    }
}

TEST_F(AnalyticsEventsTest, ServerFailuresAreReportedAsErrorsOfTheirKind)
{
    std::vector<CollectorMessage> received = sent([] { AnalyticsEvents::serverResponseError("ping_timeout"); });
    ASSERT_EQ(received.size(), 1U);
    const CollectorMessage& error = received[0];
    EXPECT_EQ(error.type, "err");
    EXPECT_EQ(error.param("s"), NETWORK_USER);
    EXPECT_EQ(error.param("st1"), "android");
    EXPECT_EQ(error.param("st2"), "server_response");
    EXPECT_EQ(error.param("l"), "12");
    EXPECT_EQ(error.param("n"), "ping_timeout");
    EXPECT_EQ(error.param("b"), "100200300");

    // The optional third argument travels as an attached text file and not as a parameter. The
    // reference error points into the old messages and must not be used after this assignment.
    received = sent([] { facade().trackError("server_response", "Io", std::string("trace")); });
    ASSERT_EQ(received.size(), 1U);
    auto file = std::find_if(received[0].parts.begin(), received[0].parts.end(),
                             [](const PeerPart& part) { return part.name == "at"; });
    // Asserted before the part is read, since a message without the attachment would leave file at
    // the end of the list.
    ASSERT_NE(file, received[0].parts.end());
    EXPECT_EQ(file->filename, "crash.log");
    EXPECT_EQ(file->contentType, "text/plain");
    EXPECT_EQ(file->content, "trace");
}

TEST_F(AnalyticsEventsTest, AProfileFollowsAPageRequestOnlyWhenTheUserChanges)
{
    // A user the facade does not know yet causes two messages: a page request of type pgr and a
    // profile of type cpu. Gender 1 is sent as f.
    std::vector<CollectorMessage> first = sent([] { facade().trackUserInformation("3001", 9999, "1", 5); }, 2);
    ASSERT_EQ(first.size(), 2U);
    auto pageRequest = std::find_if(first.begin(), first.end(), [](const auto& m) { return m.type == "pgr"; });
    auto profile = std::find_if(first.begin(), first.end(), [](const auto& m) { return m.type == "cpu"; });
    ASSERT_TRUE(pageRequest != first.end() && profile != first.end());
    EXPECT_EQ(pageRequest->param("s"), "3001");
    EXPECT_EQ(profile->param("b"), "9999");
    EXPECT_EQ(profile->param("g"), "f");
    EXPECT_EQ(profile->param("f"), "5");
    // Both the facade and its custom events controller must take over the new user, or later
    // events would go out for different users.
    EXPECT_EQ(facade().userId(), "3001");
    EXPECT_EQ(facade().customEventsController().userId(), "3001");

    struct Case {
        const char* gender;
        const char* sent;
    };
    // The user is still 3001, so only the profile is sent. An empty gender becomes u and 2 becomes
    // m, while a zero for the birth year or the number of friends leaves that parameter out.
    for (const Case& row : {Case{"", "u"}, Case{"2", "m"}}) {
        std::vector<CollectorMessage> again = sent([&] { facade().trackUserInformation("3001", 0, row.gender, 0); });
        ASSERT_EQ(again.size(), 1U) << row.gender;
        EXPECT_EQ(again[0].type, "cpu");
        EXPECT_EQ(again[0].param("g"), row.sent);
        EXPECT_FALSE(again[0].has("b"));
        EXPECT_FALSE(again[0].has("f"));
    }
}

TEST_F(AnalyticsEventsTest, TheInstallMessageAnnouncesANewUserFirst)
{
    std::vector<CollectorMessage> first = sent([] { facade().trackApplicationAdded("3002"); }, 2);
    ASSERT_EQ(first.size(), 2U);
    // Sorting by type puts apa before pgr, so the checks below know which is which whatever the
    // order of arrival.
    std::sort(first.begin(), first.end(), [](const auto& a, const auto& b) { return a.type < b.type; });
    EXPECT_EQ(first[0].type, "apa");
    EXPECT_EQ(first[0].param("s"), "3002");
    EXPECT_EQ(first[1].type, "pgr");
    EXPECT_EQ(first[1].param("s"), "3002");
    EXPECT_EQ(facade().userId(), "3002");
    EXPECT_EQ(facade().customEventsController().userId(), "3002");

    // The second call is for a user already announced, so the page request is not repeated.
    std::vector<CollectorMessage> again = sent([] { facade().trackApplicationAdded("3002"); });
    ASSERT_EQ(again.size(), 1U);
    EXPECT_EQ(again[0].type, "apa");
}

TEST_F(AnalyticsEventsTest, TheAppStartReportCarriesTheDeviceAndTheUserOnlyWhenThereIsOne)
{
    // Stored before the report is sent, which has to read the install time from here. The value
    // needs 64 bits, so it also shows that it is not cut on the way.
    pf::NamedStore::open("as/uinfo")->set("install_at", 1767225600123LL);
    deviceIds->telephone = "356938035643809";

    // An empty user means nobody is known yet: the report then has neither s nor the key, as
    // checked below.
    std::vector<CollectorMessage> first = sent([] { facade().trackAppStart(true, ""); });
    ASSERT_EQ(first.size(), 1U);
    const CollectorMessage& report = first[0];
    EXPECT_EQ(report.type, "track_app_start");
    const std::vector<std::pair<const char*, const char*>> expected = {
        {"install", "true"},
        {"user_id", ""},
        {"install_at", "1767225600123"},
        {"platform", "android"},
        {"build", "1.2.3"},
        {"app", "tollimer"},
        {"dloc", "RU"},
        {"gloc", "RU"},
        {"oudid", "open-id-7"},
        {"mac", "020000aabbcc"},
        {"odin", "52357518607676788187ce69f8d5f43a179e8d6c"},
        {"android_imei", "356938035643809"},
        {"device_model", "Test Phone"},
    };
    for (const auto& [key, value] : expected) {
        EXPECT_EQ(report.param(key), value) << key;
    }
    EXPECT_FALSE(report.has("s"));
    EXPECT_FALSE(report.has("vx_key"));
    EXPECT_FALSE(report.has("sdk"));
    EXPECT_TRUE(report.has("sid"));

    // With a user the report gains s and the key. The facade also keeps the reported values, so
    // they can be asked for afterwards by name.
    std::vector<CollectorMessage> second = sent([] { facade().trackAppStart(false, DEVICE_USER); });
    ASSERT_EQ(second.size(), 1U);
    EXPECT_EQ(second[0].param("s"), DEVICE_USER);
    EXPECT_EQ(second[0].param("vx_key"), API_KEY);
    EXPECT_EQ(facade().param("user_id"), DEVICE_USER);
    EXPECT_EQ(facade().param("device_model"), "Test Phone");
    EXPECT_EQ(facade().param("build"), "1.2.3");
}

TEST_F(AnalyticsEventsTest, WhatTheDeviceLacksIsLeftOutOfTheAppStartReport)
{
    // Without a mac address both mac and odin must be missing from the report.
    mac = std::nullopt;
    deviceIds->telephone = "356938035643809";
    // The telephone's id is set above, yet android_imei must be missing: on iOS the platform
    // decides, not whether an id is there.
    VersionGame::reset();
    VersionGame::setDeviceFacts("1.2.3", "iOS");
    // The report gives this language as EN, unlike the RU of the test before, and not as DE.
    AnalyticsLinks::deviceLanguage = [] { return std::string("de"); };
    std::vector<CollectorMessage> received = sent([] { facade().trackAppStart(false, ""); });
    ASSERT_EQ(received.size(), 1U);
    EXPECT_FALSE(received[0].has("mac"));
    EXPECT_FALSE(received[0].has("odin"));
    EXPECT_FALSE(received[0].has("android_imei"));
    EXPECT_EQ(received[0].param("platform"), "ios");
    EXPECT_EQ(received[0].param("dloc"), "EN");
}

TEST_F(AnalyticsEventsTest, WithoutAKeyOnlyTheAppStartReportGoesOut)
{
    // An empty key switches off everything except the app start report.
    configure(peer, "");
    AnalyticsEvents::levelWin(3);
    AnalyticsEvents::fpsSample();
    AnalyticsEvents::serverResponseError("ping_timeout");
    facade().trackUserInformation("3001", 1990, "1", 2);
    facade().trackApplicationAdded("3001");
    facade().customEventsController().startInitialize();
    // Checked right after the calls with no wait, so the requests must not even have been queued.
    // The user has not been taken over either.
    EXPECT_EQ(pf::HttpClient::instance().pending(), 0U);
    EXPECT_FALSE(facade().userId());

    std::vector<CollectorMessage> received = sent([] { facade().trackAppStart(true, "3001"); });
    ASSERT_EQ(received.size(), 1U);
    EXPECT_EQ(received[0].type, "track_app_start");
    EXPECT_EQ(received[0].param("s"), "3001");
    EXPECT_EQ(received[0].param("vx_key"), "");
    // The total since the start of the test: a late message from one of the calls above would make
    // it more than one.
    EXPECT_EQ(peer.messages().size(), 1U);
}

TEST_F(AnalyticsEventsTest, CustomEventsGoForTheAnnouncedUserWithNothingElse)
{
    CustomEventsController& custom = facade().customEventsController();
    std::vector<CollectorMessage> received = sent(
        [&] {
            // This call names the user, and the two after it take none, so it has to come first
            // for them to be sent for 77.
            custom.trackMainModuleLoadStart("77");
            custom.startInitialize();
            custom.trackEvent(CustomEventsController::GET_LAND_DATA_COMPLETE);
        },
        3);
    ASSERT_EQ(received.size(), 3U);
    for (const CollectorMessage& message : received) {
        EXPECT_EQ(message.param("s"), "77");
        EXPECT_FALSE(message.has("v") || message.has("l") || message.has("st1"));
    }
    // Gathered into a set, as the three messages may arrive in any order.
    std::set<std::string> names;
    for (const CollectorMessage& message : received) {
        names.insert(message.param("n"));
    }
    EXPECT_EQ(names, (std::set<std::string>{"MAIN_MODULE_LOAD_START", "START_INITIALIZE", "GET_LAND_DATA_COMPLETE"}));
}

TEST_F(AnalyticsEventsTest, ACollectorReplyIsLogged)
{
    // The reply is looked for apart from its label, so the test holds whatever stands between them
    // in the log.
    VexiloApiWrapperMobile::VexiloLog("{\"status\":\"ok\"}");
    EXPECT_NE(Log::getInstance().getLog().find("VX LOG"), std::string::npos);
    EXPECT_NE(Log::getInstance().getLog().find("{\"status\":\"ok\"}"), std::string::npos);
}

} // namespace

} // namespace hd::test
