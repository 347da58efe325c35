/*
 * Checks the messages that VexiloApi sends: their types and parameters, the session id and sdk
 * tag, the tracking tags, validation, addresses and behaviour on failure. Tests call the track
 * methods, run frames until the local collector has the expected total, and compare what arrived.
 * Each message is a request of its own, so tests look messages up by type, name or user instead of
 * relying on arrival order. Most go through api(), the facade's object, while tests that need
 * other flags or a clean memory build a VexiloApi directly. The facade is made anew whenever the
 * settings change through the fixture.
 */
#include "tests/src/statistics/StatisticsFixture.h"

#include "utils/Base64.h"

#include "platform/core/Clock.h"

#include <functional>
#include <set>

namespace hd::test {

namespace {

using Options = VexiloApi::Options;

/// The parameters of a message without the session's own ("sid", "sdk").
std::set<std::pair<std::string, std::string>> ownParams(const CollectorMessage& message)
{
    // The session id depends on the clock and the sdk tag on which message went first, so both are
    // left out to allow an exact comparison. A set makes the order of parameters irrelevant, and
    // an unexpected extra parameter still fails the comparison.
    std::set<std::pair<std::string, std::string>> params;
    for (const auto& pair : message.params) {
        if (pair.first != "sid" && pair.first != "sdk") {
            params.insert(pair);
        }
    }
    return params;
}

// Gives the first match, or nullopt when no message has the name. The result is a copy, so it
// stays valid when the vector passed in was a temporary.
std::optional<CollectorMessage> findByName(const std::vector<CollectorMessage>& messages, std::string_view name)
{
    for (const CollectorMessage& message : messages) {
        if (message.param("n") == name) {
            return message;
        }
    }
    return std::nullopt;
}

/// A message type, how the facade is made to send one, and the parameters of its own that it must carry.
struct MessageCase {
    std::string type;
    // Takes the object as an argument instead of capturing it, so a table can be built before the
    // facade's object is fetched.
    std::function<void(VexiloApi&)> send;
    std::set<std::pair<std::string, std::string>> expected;
};

class VexiloApiTest : public StatisticsTest {
protected:
    // Fetched through the facade on each call. configure() and useSettings() make the facade anew,
    // so a reference kept across them must not be used.
    VexiloApi& api() { return facade().api(); }

    /// Sends every case's message and checks that each type arrived once, with just its expected parameters.
    void sendEachOnce(const std::vector<MessageCase>& cases)
    {
        // All messages go out before the first wait. The wait counts everything the peer has
        // received, so it must hold no messages yet, and no type may appear in two rows because
        // each must arrive exactly once.
        for (const MessageCase& row : cases) {
            row.send(api());
        }
        ASSERT_TRUE(waitForMessages(cases.size()));
        for (const MessageCase& row : cases) {
            std::vector<CollectorMessage> received = peer.messages(row.type);
            ASSERT_EQ(received.size(), 1U) << row.type;
            EXPECT_EQ(ownParams(received.front()), row.expected) << row.type;
        }
    }
};

TEST_F(VexiloApiTest, OneSessionIdForTheRunAndTheSdkTagOnTheFirstCommonMessageOnly)
{
    // Read before the first message, because the expected id is computed from this moment. The
    // later messages must carry the same id although frames have run in between.
    std::int64_t now = pf::Clock::instance().wallMilliseconds();
    api().trackAppStart(VexiloApi::Params{{"install", "true"}});
    api().trackError({{"n", "boom"}});
    // The app start and the error are received before any event is sent. This way the test shows
    // that neither of them carries the sdk tag or uses it up for the first event.
    ASSERT_TRUE(waitForMessages(2));
    api().trackEvent("42", "first");
    api().trackEvent("42", "second");
    ASSERT_TRUE(waitForMessages(4));

    std::vector<CollectorMessage> messages = peer.messages();
    const std::string sid = VexiloApi::sessionIdAt(now);
    for (const CollectorMessage& message : messages) {
        EXPECT_EQ(message.param("sid"), sid) << message.type;
    }
    EXPECT_FALSE(peer.messages("track_app_start").front().has("sdk"));
    EXPECT_FALSE(peer.messages("err").front().has("sdk"));
    std::vector<CollectorMessage> events = peer.messages("evt");
    ASSERT_EQ(events.size(), 2U);
    EXPECT_EQ(findByName(events, "first")->param("sdk"), "as00");
    EXPECT_FALSE(findByName(events, "second")->has("sdk"));
}

TEST_F(VexiloApiTest, SessionIdIsTheWrappedProductOfTheClockCutToSevenDigits)
{
    struct Case {
        std::int64_t milliseconds;
        const char* sid;
    };
    // The clock is multiplied by 20000, wrapped at 32 bits unsigned, and the last seven digits are
    // kept. For 214748 the product 4294960000 still fits and gives "4960000"; for 214749 it is
    // 4294980000, which wraps to 12704. The last row wraps to 2055536640 and gives "5536640".
    for (const Case& row : {Case{0, "0"}, Case{1, "20000"}, Case{214748, "4960000"}, Case{214749, "12704"},
                            Case{1767225600000, "5536640"}}) {
        EXPECT_EQ(VexiloApi::sessionIdAt(row.milliseconds), row.sid) << row.milliseconds;
    }
}

TEST_F(VexiloApiTest, EventOptionsGoOutUnderTheirRules)
{
    struct Case {
        const char* name;
        Options options;
        std::set<std::pair<std::string, std::string>> expected;
    };
    // Zero is not treated alike everywhere: an event drops a value of 0 and an empty subtype but
    // keeps a level of 0, so "zero" goes out with "l" and without "v" or "st1".
    Options zero;
    zero.value = 0;
    zero.level = 0;
    zero.subtype1 = "";
    Options full;
    full.value = 5;
    full.level = 12;
    full.subtype1 = "shop";
    full.subtype2 = "map";
    full.subtype3 = "left";
    full.data = "{\"a\":1}";
    const std::vector<Case> cases = {
        {"zero", zero, {{"s", "7"}, {"n", "zero"}, {"l", "0"}}},
        {"full",
         full,
         {{"s", "7"},
          {"n", "full"},
          {"v", "5"},
          {"l", "12"},
          {"st1", "shop"},
          {"st2", "map"},
          {"st3", "left"},
          {"data", Base64::Encode("{\"a\":1}")}}},
        {"bare", Options{}, {{"s", "7"}, {"n", "bare"}}},
    };
    // The name is what finds each message again below, so it has to be unique among the rows.
    for (const Case& row : cases) {
        api().trackEvent("7", row.name, row.options);
    }
    ASSERT_TRUE(waitForMessages(cases.size()));
    for (const Case& row : cases) {
        std::optional<CollectorMessage> message = findByName(peer.messages("evt"), row.name);
        ASSERT_TRUE(message) << row.name;
        EXPECT_EQ(ownParams(*message), row.expected) << row.name;
    }
}

TEST_F(VexiloApiTest, EachMessageTypeCarriesItsParameters)
{
    // A birth year of 0 is left out, and the country is raised to capitals, so "ru" arrives as
    // "RU".
    Options profile;
    profile.birthYear = 0;
    profile.gender = "m";
    profile.country = "ru";
    profile.friendCount = 4;
    // Unlike an event, revenue keeps an amount of 0 and sends it as "v". The type option travels
    // as "tu".
    Options revenue;
    revenue.type = "direct";
    revenue.subtype1 = "order-9";
    // A goal count of 0 is sent, while the counts that were never set are absent: only "gc1" and
    // "gc4" go out.
    Options goals;
    goals.goalCount1 = 3;
    goals.goalCount4 = 0;
    // The page request carries whole seconds of the same clock, so the milliseconds are cut by
    // integer division. The clock is read just before the sends, as the two must fall in the same
    // second.
    std::string seconds = std::to_string(pf::Clock::instance().wallMilliseconds() / 1000);
    const std::vector<MessageCase> cases = {
        {"pgr", [](VexiloApi& a) { a.trackPageRequest("5"); }, {{"s", "5"}, {"ts", seconds}}},
        {"cpu",
         [&](VexiloApi& a) { a.trackUserInformation("5", profile); },
         {{"s", "5"}, {"g", "m"}, {"lc", "RU"}, {"f", "4"}}},
        {"apa", [](VexiloApi& a) { a.trackApplicationAdded("5"); }, {{"s", "5"}}},
        {"ins",
         [](VexiloApi& a) {
             // Several recipients become one parameter joined by commas, here "11,12".
             a.trackInviteSent("5", {"11", "12"}, "abcdef0123456789");
         },
         {{"s", "5"}, {"r", "11,12"}, {"u", "abcdef0123456789"}}},
        {"pst",
         [](VexiloApi& a) { a.trackStreamPost("5", "tag77", "stream"); },
         {{"s", "5"}, {"u", "tag77"}, {"tu", "stream"}}},
        {"mtu",
         [&](VexiloApi& a) { a.trackRevenue("5", 0, revenue); },
         {{"s", "5"}, {"v", "0"}, {"tu", "direct"}, {"st1", "order-9"}}},
        {"gci", [&](VexiloApi& a) { a.trackGoalCount("5", goals); }, {{"s", "5"}, {"gc1", "3"}, {"gc4", "0"}}},
        {"apr", [](VexiloApi& a) { a.trackApplicationRemoved("5"); }, {{"s", "5"}}},
        {"prf",
         [](VexiloApi& a) {
             // The parameters are passed as they are and no user is given, so this message has no
             // "s".
             a.trackPrf({{"n", "fps"}, {"v", "0.5"}});
         },
         {{"n", "fps"}, {"v", "0.5"}}},
    };
    sendEachOnce(cases);
}

TEST_F(VexiloApiTest, TheNotificationAndResponseMessagesCarryTheirParameters)
{
    // Shared by the three response messages. They name no sender, so "s" is absent, and the
    // recipient option goes out as "r".
    Options answer;
    answer.recipientUserId = "12";
    answer.subtype1 = "mail";
    const std::vector<MessageCase> cases = {
        {"nts",
         [](VexiloApi& a) {
             a.trackNotificationSent("5", {"11", "12"}, "tag1");
         },
         {{"s", "5"}, {"r", "11,12"}, {"u", "tag1"}}},
        {"ntr",
         [&](VexiloApi& a) { a.trackNotificationResponse("tag2", answer); },
         {{"i", "0"}, {"u", "tag2"}, {"r", "12"}, {"st1", "mail"}}},
        {"nes",
         [](VexiloApi& a) { a.trackNotificationEmailSent("5", {"13"}, "tag3"); },
         {{"s", "5"}, {"r", "13"}, {"u", "tag3"}}},
        {"nei",
         [&](VexiloApi& a) { a.trackNotificationEmailResponse("tag4", answer); },
         {{"i", "0"}, {"u", "tag4"}, {"r", "12"}, {"st1", "mail"}}},
        {"psr",
         [&](VexiloApi& a) { a.trackStreamPostResponse("tag5", "stream", answer); },
         {{"i", "0"}, {"u", "tag5"}, {"tu", "stream"}, {"r", "12"}, {"st1", "mail"}}},
    };
    sendEachOnce(cases);
}

TEST_F(VexiloApiTest, ClicksSpreadTheirCampaignOverTheSubtypesAndTagsReachTheInstallMessage)
{
    struct Case {
        const char* st1;
        const char* expected1;
        const char* expected2;
        const char* expected3;
    };
    // A leading "kad", or "ad_kad", is dropped and the rest is split at underscores into at most
    // three pieces, the last keeping its own underscores. "kad_spring_banner_top_left" gives
    // "spring", "banner" and "top_left". Without such a prefix the text stays whole in st1. A null
    // stands for a parameter that must be absent.
    const std::vector<Case> cases = {
        {"kad_spring_banner_top_left", "spring", "banner", "top_left"},
        {"ad_kad_spring_banner", "spring", "banner", nullptr},
        {"plain", "plain", nullptr, nullptr},
    };
    for (const Case& row : cases) {
        Options options;
        options.subtype1 = row.st1;
        options.shortUniqueTrackingTag = std::string("su-") + row.st1;
        api().trackThirdPartyCommClick(row.st1, options);
    }
    ASSERT_TRUE(waitForMessages(cases.size()));
    for (const Case& row : cases) {
        std::optional<CollectorMessage> click;
        for (const CollectorMessage& message : peer.messages("ucc")) {
            // The original text still travels in "tu", which makes it the key for finding a click
            // after its subtypes were rewritten.
            click = message.param("tu") == row.st1 ? message : click;
        }
        ASSERT_TRUE(click) << row.st1;
        EXPECT_EQ(click->param("st1"), row.expected1) << row.st1;
        EXPECT_EQ(click->has("st2"), row.expected2 != nullptr) << row.st1;
        EXPECT_EQ(click->param("st2"), row.expected2 ? row.expected2 : "") << row.st1;
        EXPECT_EQ(click->param("st3"), row.expected3 ? row.expected3 : "") << row.st1;
        EXPECT_EQ(click->param("i"), "0");
    }

    // The last click's tag is remembered and replaces the install message's own.
    Options install;
    install.shortUniqueTrackingTag = "own";
    api().trackApplicationAdded("5", install);
    // Three clicks and one install message make four. The order of the rows matters here: "plain"
    // was clicked last, so "su-plain" must displace the "own" given in the options.
    ASSERT_TRUE(waitForMessages(cases.size() + 1));
    EXPECT_EQ(peer.messages("apa").front().param("su"), "su-plain");

    // Without a click, the tag of a response takes the place of the install message's own.
    VexiloApi fresh(API_KEY);
    Options own;
    own.uniqueTrackingTag = "own";
    fresh.trackInviteResponse("inr-tag");
    fresh.trackApplicationAdded("6", own);
    // Six in all: the three clicks, the first install message, the invite response and the second
    // install message. The last one is told from the first by its user, "6".
    ASSERT_TRUE(waitForMessages(cases.size() + 3));
    std::optional<CollectorMessage> responded;
    for (const CollectorMessage& message : peer.messages("apa")) {
        responded = message.param("s") == "6" ? message : responded;
    }
    ASSERT_TRUE(responded);
    EXPECT_EQ(responded->param("u"), "inr-tag");
    EXPECT_FALSE(responded->has("su"));
}

TEST_F(VexiloApiTest, ErrorsArePostedAsMultipartWithFilesBetweenTheirNameAndTheUploadMarker)
{
    // The second file starts with a zero byte, so its length is given explicitly. Its empty
    // content type must arrive as application/octet-stream.
    VexiloApi::Attachments files = {{"at", {"line 1\nline 2", "crash.log", "text/plain"}},
                                    {"dump", {std::string("\0\x01\x02", 3), "core.bin", ""}}};
    api().trackError({{"n", "with_files"}, {"st2", "server_response"}}, files);
    api().trackError({{"n", "bare"}});
    ASSERT_TRUE(waitForMessages(2));

    std::vector<CollectorMessage> errors = peer.messages("err");
    std::optional<CollectorMessage> withFiles = findByName(errors, "with_files");
    std::optional<CollectorMessage> bare = findByName(errors, "bare");
    ASSERT_TRUE(withFiles && bare);
    const std::vector<PeerPart>& parts = withFiles->parts;
    // The eight parts are n, st2, sid, then a Filename part and the content for each of the two
    // files, and the Upload marker at the end. Files are thus at 4 and 6, with their names at 3
    // and 5.
    ASSERT_EQ(parts.size(), 8U);
    EXPECT_EQ(parts[2].name, "sid");
    EXPECT_EQ(parts[3].name, "Filename");
    EXPECT_EQ(parts[3].content, "crash.log");
    EXPECT_EQ(parts[4].name, "at");
    EXPECT_EQ(parts[4].filename, "crash.log");
    EXPECT_EQ(parts[4].contentType, "text/plain");
    EXPECT_EQ(parts[4].content, "line 1\nline 2");
    EXPECT_EQ(parts[5].content, "core.bin");
    EXPECT_EQ(parts[6].contentType, "application/octet-stream");
    EXPECT_EQ(parts[6].content, std::string("\0\x01\x02", 3));
    EXPECT_EQ(parts[7].name, "Upload");
    EXPECT_EQ(parts[7].content, "Submit Query");
    EXPECT_FALSE(withFiles->has("sdk"));

    // Without files only n and sid remain: the Upload marker is added just when something is
    // attached.
    ASSERT_EQ(bare->parts.size(), 2U);
    EXPECT_EQ(bare->parts[1].name, "sid");
}

TEST_F(VexiloApiTest, WithoutKeyOrAddressNothingIsSentAndNoSocketOpens)
{
    struct Case {
        const char* why;
        std::string collector;
        std::string appStart;
        std::string key;
        bool appStartGoes;
    };
    // Its addresses are valid, so silence in a row is due to the missing key or scheme and not to
    // an unreachable server. It is kept apart from the fixture's peer and serves all the rows.
    CollectorPeer absent({API_KEY, STUDIO_SECRET});
    const std::vector<Case> cases = {
        {"no key", absent.collectorUrl(), absent.appStartUrl(), "", true},
        {"no addresses", "", "", API_KEY, false},
        {"addresses without a scheme", absent.collectorUrl().substr(7), absent.appStartUrl().substr(7), API_KEY, false},
    };
    for (const Case& row : cases) {
        pf::DeploymentSettings settings;
        settings.set(std::string(VexiloApi::COLLECTOR_URL_SETTING), row.collector);
        settings.set(std::string(VexiloApi::APP_START_URL_SETTING), row.appStart);
        settings.set(std::string(VexiloApiWrapperMobile::API_KEY_SETTING), row.key);
        useSettings(std::move(settings));
        // The collector keeps messages from earlier rows, so each row compares the growth and not
        // the total.
        std::size_t before = absent.messages().size();

        api().trackEvent("5", "levelwin");
        api().trackPrf({{"n", "fps"}});
        api().trackPageRequest("5");
        api().trackUserInformation("5");
        api().trackApplicationAdded("5");
        api().trackInviteSent("5", {"6"}, "t");
        api().trackStreamPost("5", "t", "stream");
        api().trackRevenue("5", 100);
        api().trackError({{"n", "boom"}});
        // Checked before any frame runs: the calls must not even have queued a request. A later
        // check could not tell this from a request that had already failed.
        EXPECT_EQ(pf::HttpClient::instance().pending(), 0U) << row.why;
        EXPECT_FALSE(api().hasSentMessage()) << row.why;

        api().trackAppStart(VexiloApi::Params{{"install", "false"}});
        EXPECT_EQ(pf::HttpClient::instance().pending(), row.appStartGoes ? 1U : 0U) << row.why;
        ASSERT_TRUE(settle());
        std::vector<CollectorMessage> received = absent.messages();
        ASSERT_EQ(received.size() - before, row.appStartGoes ? 1U : 0U) << row.why;
        if (row.appStartGoes) {
            EXPECT_EQ(received.back().type, "track_app_start");
            EXPECT_TRUE(received.back().has("sid"));
        }
    }
}

TEST_F(VexiloApiTest, TheSchemeComesWithTheConfiguredAddress)
{
    CollectorPeer secure({API_KEY, STUDIO_SECRET, true});
    // The client needs the peer's certificate before the first request, so that it can verify the
    // connection.
    pf::HttpClient::instance().setTrustedCertificates(secure.certificateFile());
    configure(secure);
    api().trackEvent("5", "over_https");
    api().trackError({{"n", "over_https"}});
    api().trackAppStart(VexiloApi::Params{{"install", "false"}});
    ASSERT_TRUE(waitForMessages(3, secure));
    EXPECT_EQ(secure.messages("evt").size(), 1U);
    EXPECT_EQ(secure.messages("err").size(), 1U);

    // The switch for https turns a plain address of the collector into a secure one; the peer speaks nothing else.
    pf::DeploymentSettings settings;
    // Only the scheme changes; host, port and path stay those of the secure peer.
    std::string plain = "http://" + secure.collectorUrl().substr(std::string("https://").size());
    settings.set(std::string(VexiloApi::COLLECTOR_URL_SETTING), plain);
    pf::DeploymentSettings::setCurrent(settings);
    // The flags are, in order, the test server, validation and https. The second object, built
    // without them, keeps the plain address and sends nothing; it only shows that the scheme is
    // otherwise left as configured.
    VexiloApi upgraded(API_KEY, VexiloApi::Flags{false, false, true});
    VexiloApi asGiven(API_KEY);
    EXPECT_EQ(upgraded.baseApiUrl(), secure.collectorUrl());
    EXPECT_EQ(asGiven.baseApiUrl(), plain);
    upgraded.trackEvent("5", "upgraded");
    // Counts on from the three messages received before the settings changed.
    ASSERT_TRUE(waitForMessages(4, secure));
    EXPECT_TRUE(findByName(secure.messages("evt"), "upgraded"));
}

TEST_F(VexiloApiTest, TheTestServerTakesTheMessagesWhenAskedFor)
{
    VexiloApi tester(API_KEY, VexiloApi::Flags{true, false, false});
    tester.trackEvent("5", "tested");
    ASSERT_TRUE(waitForMessages(1));
    // The fixture's peer has a normal and a test address and marks what arrives at the second, so
    // one collector can tell the two apart.
    EXPECT_TRUE(peer.messages().front().test);
}

TEST_F(VexiloApiTest, ValidationRefusesBadMessagesBeforeSending)
{
    VexiloApi strict(API_KEY, VexiloApi::Flags{false, true, false});
    std::vector<std::string> errors;
    // Refusals are reported during the track call itself: the list is compared below before any
    // frame has run, and its order is that of the calls.
    auto onError = [&errors](const std::string& message) { errors.push_back(message); };
    // A third subtype without a second leaves a gap, which validation refuses.
    Options skipping;
    skipping.subtype1 = "shop";
    skipping.subtype3 = "far";
    strict.trackEvent("5", "no spaces allowed", {}, {}, onError);
    strict.trackEvent("5", "skips", skipping, {}, onError);
    strict.trackRevenue("5", 10, {}, {}, onError);
    // A country is two capitals once raised, and a birth year any number.
    Options russian;
    russian.country = "ru";
    russian.birthYear = 1990;
    Options nowhere;
    nowhere.country = "Russia";
    strict.trackUserInformation("5", russian, {}, onError);
    strict.trackUserInformation("5", nowhere, {}, onError);
    EXPECT_EQ(errors, (std::vector<std::string>{"Invalid value for parameter 'n'", "Invalid subtypes used",
                                                "Invalid value for parameter 'lc'"}));
    // Of the five calls, the revenue and the "ru" profile pass. Settling after the second message
    // gives a refused one that was sent anyway the chance to arrive and break the exact count.
    ASSERT_TRUE(waitForMessages(2));
    ASSERT_TRUE(settle());
    EXPECT_EQ(peer.messages().size(), 2U);
    EXPECT_EQ(peer.messages("mtu").size(), 1U);
    ASSERT_EQ(peer.messages("cpu").size(), 1U);
    EXPECT_EQ(peer.messages("cpu").front().param("lc"), "RU");
}

TEST_F(VexiloApiTest, FailuresAreSwallowedAndTheLogHoldsNoMessage)
{
    struct Case {
        const char* why;
        std::optional<PeerReply> reply;
        bool refused;
        bool answered;
    };
    // An answer of any kind, even an empty one or a status of 500, still reaches the reply
    // callback. Only a refused connection or a timeout leaves it uncalled.
    const std::vector<Case> cases = {
        {"refused", std::nullopt, true, false},
        {"stalled past the limit", PeerReply::stall(2000), false, false},
        {"empty", PeerReply::empty(), false, true},
        {"error", PeerReply::error(), false, true},
        {"nonsense", PeerReply::nonsense(), false, true},
        {"server error", PeerReply::text("down", 500), false, true},
    };
    for (const Case& row : cases) {
        if (row.refused) {
            pf::DeploymentSettings settings;
            settings.set(std::string(VexiloApi::COLLECTOR_URL_SETTING), LoopbackPeer::refusedUrl("/"));
            settings.set(std::string(VexiloApi::APP_START_URL_SETTING), LoopbackPeer::refusedUrl("/track_app_start"));
            settings.set(std::string(VexiloApiWrapperMobile::API_KEY_SETTING), API_KEY);
            useSettings(std::move(settings));
        } else {
            configure(peer);
            peer.misbehave(*row.reply);
        }
        // Has to follow the configuration above, which makes a new facade. The limit of 200 ms is
        // well below the stall of 2000 ms, so that row ends by timeout.
        api().setTimeoutMs(200);
        int replies = 0;
        api().trackEvent("secret-user-5", "failing", {}, [&replies](const std::string&) { ++replies; });
        api().trackAppStart(VexiloApi::Params{{"install", "true"}}, [&replies](const std::string&) { ++replies; });
        api().trackError({{"n", "failing"}, {"s", "secret-user-5"}});
        ASSERT_TRUE(settle()) << row.why;
        // Two callbacks are counted, for the event and the app start. The error message is given
        // none, so it never adds to the number.
        EXPECT_EQ(replies, row.answered ? 2 : 0) << row.why;
    }
    // Read once after all the rows, so it covers the log lines of every kind of failure. Neither
    // the key, the user, the session id nor the address may appear in it.
    std::string log = wholeLog();
    EXPECT_EQ(log.find(API_KEY), std::string::npos);
    EXPECT_EQ(log.find("secret-user-5"), std::string::npos);
    EXPECT_EQ(log.find("sid="), std::string::npos);
    EXPECT_EQ(log.find("127.0.0.1"), std::string::npos);
}

TEST_F(VexiloApiTest, TrackingTagsAreHexadecimalPrefixes)
{
    // A full tag has 16 characters and a short one 8. Finding no character outside the listed set
    // means that both consist of lowercase hexadecimal digits alone.
    std::string tag = VexiloApi::genUniqueTrackingTag();
    EXPECT_EQ(tag.size(), 16U);
    EXPECT_EQ(tag.find_first_not_of("0123456789abcdef"), std::string::npos);
    std::string shortTag = VexiloApi::genShortUniqueTrackingTag();
    EXPECT_EQ(shortTag.size(), 8U);
    EXPECT_EQ(shortTag.find_first_not_of("0123456789abcdef"), std::string::npos);
}

} // namespace

} // namespace hd::test
