/*
 * Drives the networking code against a peer on loopback and checks what leaves the game and how
 * each kind of reply ends the exchange. Most cases follow one path: set the peer up, send a
 * command with an Outcome's two callbacks, advance frames until one of them has run, then compare
 * the counts with what the peer recorded. The connectivity probe is driven in the same way,
 * through the peer's probe reply and its probe count. Addresses, links and the checker are static
 * state, so a case that needs its own value sets it after useServer() and before the send.
 */
#include "NetFixture.h"

#include "utils/Base64.h"

#include "platform/core/Diagnostics.h"

#include <stdexcept>

using hd::test::GameServerPeer;
using hd::test::LoopbackPeer;
using hd::test::PeerReply;

namespace {

/// Counts the two outcomes of one exchange.
struct Outcome {
    int replies = 0;
    int errors = 0;
    std::string reply;

    // The lambda holds this object's address, so an Outcome has to stay alive and in place until
    // its exchange has ended; a copy would not see the counts.
    Connection::ReplyCallback onReply()
    {
        return [this](const std::string& text) {
            ++replies;
            reply = text;
        };
    }
    Connection::Callback onError()
    {
        return [this] { ++errors; };
    }
    // Turns true at the first callback of either kind. A second callback shows up only in the
    // counts, and only after further frames have run.
    bool ended() const { return replies + errors > 0; }
};

} // namespace

using Envelope = NetTest;

TEST_F(Envelope, ACommandCarriesTheCommonFieldsAndASignatureThePeerAccepts)
{
    GameServerPeer& server = useServer();
    // The key is static, so a value left from earlier would otherwise travel in the "instance"
    // field that is compared with 0 below.
    Connection::instance_key = 0;
    Outcome outcome;
    Connection::sendCommand("level_top", outcome.onReply(), Json{{"level", "12"}, {"friends_list", ""}},
                            outcome.onError());
    ASSERT_TRUE(runUntil([&] { return outcome.ended(); }));
    ASSERT_EQ(outcome.replies, 1);
    // Indexing [0] below needs this entry, so the test stops here when the peer recorded nothing.
    ASSERT_EQ(server.commands().size(), 1u);
    const hd::test::ReceivedCommand command = server.commands()[0];
    const nlohmann::json& request = command.request;
    EXPECT_TRUE(command.hasSignature);
    EXPECT_TRUE(command.signatureValid);
    EXPECT_EQ(request["act"], "level_top");
    EXPECT_EQ(request["level"], "12");
    EXPECT_EQ(request["user_id"], "77");
    EXPECT_EQ(request["social"], "okm");
    EXPECT_EQ(request["ln"], "ru");
    EXPECT_EQ(request["time"], WALL_START_MS / 1000);
    EXPECT_EQ(request["instance"], 0);
    EXPECT_EQ(request["mob_platform"], "android");
    EXPECT_TRUE(request.contains("mob_version"));
    // Nothing marked the player as offline here; a command carries the save only while that mark
    // is set.
    EXPECT_FALSE(request.contains("save"));
    EXPECT_EQ(JsonRead::parse(outcome.reply)["new_game"]["id"], 12);
}

TEST_F(Envelope, TextBeyondOneByteTravelsWholeAndStaysSigned)
{
    GameServerPeer& server = useServer();
    // The samples step through the encodings: within one byte, Cyrillic beyond it, an emoji beyond
    // 16 bits, and U+00FF beside U+0100, the two sides of the one-byte border.
    const std::string texts[] = {"café", "Ёжик в тумане", "tomato 🍅", "ÿ\u0100"};
    for (const std::string& text : texts) {
        Outcome outcome;
        Connection::sendCommand("quest", outcome.onReply(), Json{{"note", text}}, outcome.onError());
        ASSERT_TRUE(runUntil([&] { return outcome.ended(); })) << text;
        const auto received = server.commands().back();
        EXPECT_EQ(received.request["note"], text);
        EXPECT_TRUE(received.signatureValid) << text;
    }
    // Characters above U+00FF are escaped and those up to it stay as UTF-8. The emoji U+1F345
    // becomes a surrogate pair: less 0x10000 it is 0xF345, whose upper ten bits give d83c and
    // lower ten df45. The last one, U+00E9, stays as the bytes C3 A9.
    EXPECT_EQ(Connection::requestText(Json{{"a", "Ё🍅é"}}), "{\"a\":\"\\u0401\\ud83c\\udf45\xc3\xa9\"}");
}

TEST_F(Envelope, TheLogHoldsNoRequestTextSignatureOrKey)
{
    GameServerPeer& server = useServer();
    Outcome outcome;
    Connection::sendCommand("auth", outcome.onReply(), Json{{"login_data", "secret-token"}}, outcome.onError());
    ASSERT_TRUE(runUntil([&] { return outcome.ended(); }));
    const std::string& log = Log::getInstance().getLog();
    // Taken from what the peer received, so the search below looks for the signature that was
    // really sent. A request without one would throw here.
    std::string sig = server.commands().at(0).request["sig"];
    // Proves that the command was logged at all; without it the absences below would also hold for
    // an empty log.
    EXPECT_NE(log.find("[request] :: auth"), std::string::npos);
    EXPECT_EQ(log.find(sig), std::string::npos);
    EXPECT_EQ(log.find("secret-token"), std::string::npos);
    EXPECT_EQ(log.find(SUFFIX), std::string::npos);
}

TEST_F(Envelope, TheOfflineMarkStaysUntilAUsableReplyToACommandThatCarriedTheSave)
{
    GameServerPeer& server = useServer();
    Connection::checkSocNetLost();
    // The mood stays in force for every later command until it is set to std::nullopt.
    server.misbehave(PeerReply::error());
    Outcome failed;
    Connection::sendCommand("up", failed.onReply(), Json::object(), failed.onError());
    ASSERT_TRUE(runUntil([&] { return failed.ended(); }));
    EXPECT_EQ(failed.errors, 1);
    EXPECT_TRUE(JsonRead::truthyAt(save(), "lostNetOnSoc"));

    server.misbehave(std::nullopt);
    Outcome delivered;
    Connection::sendCommand("up", delivered.onReply(), Json::object(), delivered.onError());
    ASSERT_TRUE(runUntil([&] { return delivered.ended(); }));
    // The save travels as text inside the request's JSON and needs a parse of its own. Index 1 is
    // the second command, since the failed one was recorded too.
    nlohmann::json carried = nlohmann::json::parse(server.commands().at(1).request["save"].get<std::string>());
    std::vector<std::string> keys;
    for (const auto& [key, value] : carried.items()) {
        keys.push_back(key);
    }
    // nlohmann::json walks its keys in sorted order, so the list can be compared as it stands. The
    // mark "lostNetOnSoc" is not among the keys sent.
    EXPECT_EQ(keys, (std::vector<std::string>{"levels", "user", "user_boosters"}));
    EXPECT_FALSE(JsonRead::truthyAt(save(), "lostNetOnSoc"));

    Outcome plain;
    Connection::sendCommand("up", plain.onReply(), Json::object(), plain.onError());
    ASSERT_TRUE(runUntil([&] { return plain.ended(); }));
    EXPECT_FALSE(server.commands().at(2).request.contains("save"));
}

TEST_F(Envelope, AMarkSetWhileTheSaveIsOnItsWayIsKept)
{
    GameServerPeer& server = useServer();
    Connection::checkSocNetLost();
    Outcome outcome;
    Connection::sendCommand("up", outcome.onReply(), Json::object(), outcome.onError());
    // No frame has run since the send, so this second mark falls between the departure of the save
    // and its reply. The reply may clear the first mark but must not take this one with it.
    Connection::checkSocNetLost();
    ASSERT_TRUE(runUntil([&] { return outcome.ended(); }));
    EXPECT_EQ(outcome.replies, 1);
    EXPECT_TRUE(JsonRead::truthyAt(save(), "lostNetOnSoc"));
    EXPECT_TRUE(server.commands().at(0).request.contains("save"));
}

TEST_F(Envelope, RepliesOfNoUseRunTheErrorCallbackOnceWithoutARepeat)
{
    GameServerPeer& server = useServer();
    int freed = 0;
    int touchable = 0;
    int unfrozen = 0;
    ConnectionLinks::hideWaitOverlay = [&freed] { ++freed; };
    // Counts calls that give touch back and ignores those that take it away.
    ConnectionLinks::setRootTouchable = [&touchable](bool on) { touchable += on ? 1 : 0; };
    ConnectionLinks::mapIsInited = [] { return true; };
    ConnectionLinks::unfreezeMap = [&unfrozen] { ++unfrozen; };
    // The two JSON cases are valid Base64, so decoding succeeds and the later step fails: one text
    // breaks off after "user", the other parses but is an array. "error" comes both plain and
    // encoded, as either form has to be recognised.
    const std::pair<const char*, PeerReply> cases[] = {
        {"empty", PeerReply::empty()},
        {"error as sent", PeerReply::error()},
        {"error encoded", PeerReply::text(hd::Base64::Encode("error"))},
        {"nonsense", PeerReply::nonsense()},
        {"no JSON", PeerReply::text(hd::Base64::Encode("{\"user\": "))},
        {"no object", PeerReply::text(hd::Base64::Encode("[1, 2]"))},
        {"not found", PeerReply::text("no route", 404)},
    };
    for (const auto& [name, reply] : cases) {
        server.misbehave(reply);
        // The peer keeps its record across the loop, so each case is measured from here.
        std::size_t before = server.commands().size();
        Outcome outcome;
        Connection::sendCommand("end_game", outcome.onReply(), Json::object(), outcome.onError());
        ASSERT_TRUE(runUntil([&] { return outcome.ended(); })) << name;
        // Gives a repeat time to appear; the retries of a refused server come about thirty frames
        // apart.
        runFrames(200);
        EXPECT_EQ(outcome.errors, 1) << name;
        EXPECT_EQ(outcome.replies, 0) << name;
        EXPECT_EQ(server.commands().size(), before + 1) << name;
    }
    // These totals run over all seven cases, so a count of 1 also says that the other six replies
    // left the overlay, touch and map alone.
    EXPECT_EQ(freed, 1) << "an empty reply hides the wait overlay";
    EXPECT_EQ(touchable, 1) << "an empty reply gives touch back";
    EXPECT_EQ(unfrozen, 1) << "an empty reply unfreezes the map";
}

TEST_F(Envelope, AReplyWhoseHandlerThrowsIsLoggedAndTrackedAndTheGameGoesOn)
{
    useServer();
    std::vector<std::pair<std::string, std::string>> tracked;
    ConnectionLinks::trackError = [&tracked](const std::string& kind, const std::string& detail) {
        tracked.emplace_back(kind, detail);
    };
    pf::setStrictCallbacks(false); // as the shipped game runs
    bool handled = false;
    Connection::sendCommand("up",
                            [&handled](const std::string&) {
                                handled = true;
                                throw std::runtime_error("the reply lacks its level");
                            },
                            Json::object(), {});
    // Waits for the tracking rather than for handled, which is already true before the handler
    // throws.
    const bool ended = runUntil([&] { return !tracked.empty(); });
    // Restored before the assertion, because a failed ASSERT leaves the test at once and would
    // keep the setting for the tests after it.
    pf::setStrictCallbacks(true);
    ASSERT_TRUE(ended);
    EXPECT_TRUE(handled);
    EXPECT_EQ(tracked,
              (std::vector<std::pair<std::string, std::string>>{{"server_response", "the reply lacks its level"}}));
    EXPECT_NE(Log::getInstance().getLog().find("E endRequest: the reply lacks its level\n"), std::string::npos);
    EXPECT_EQ(ServerLoader::running(), 0u);
}

TEST_F(Envelope, ARefusingServerGetsFiveTriesAndASilentOneFiveSeconds)
{
    useServer();
    Connection::SOCIAL_BACKEND_OK = LoopbackPeer::refusedUrl("/game");
    Outcome refused;
    double start = pf::Clock::instance().milliseconds();
    Connection::sendCommand("up", refused.onReply(), Json::object(), refused.onError());
    ASSERT_TRUE(runUntil([&] { return refused.ended(); }));
    EXPECT_EQ(refused.errors, 1);
    // Five refusals use up the tries before the time limit does, so this exchange ends early.
    EXPECT_LT(pf::Clock::instance().milliseconds() - start, ServerLoader::TIME_FOR_PING);

    LoopbackPeer silent;
    // The stall outlasts the limit, so it is the limit that ends the wait and not a late reply.
    silent.reply("POST", "/game", PeerReply::stall(8000));
    Connection::SOCIAL_BACKEND_OK = silent.url("/game");
    Outcome stalled;
    start = pf::Clock::instance().milliseconds();
    Connection::sendCommand("up", stalled.onReply(), Json::object(), stalled.onError());
    ASSERT_TRUE(runUntil([&] { return stalled.ended(); }));
    double waited = pf::Clock::instance().milliseconds() - start;
    EXPECT_GE(waited, ServerLoader::TIME_FOR_PING);
    // The limit is noticed on a frame, so the end may come a little late; 100 ms leaves room for
    // that.
    EXPECT_LT(waited, ServerLoader::TIME_FOR_PING + 100);
    EXPECT_EQ(stalled.errors, 1);
    // Silence uses up the time limit within the first try, so no second request follows.
    EXPECT_EQ(silent.requestCount(), 1u);
    EXPECT_EQ(ServerLoader::running(), 0u);
}

TEST_F(Envelope, RetriesOfARefusedServerComeThirtyFramesApart)
{
    // Five refusals within the limit: the first try and four repeats.
    useServer();
    Connection::SOCIAL_BACKEND_OK = LoopbackPeer::refusedUrl("/game");
    std::vector<std::int64_t> failures;
    Outcome outcome;
    Connection::sendCommand("up", outcome.onReply(), Json::object(), outcome.onError());
    // Read before any frame has run, so the first try falls at or after this frame.
    std::int64_t first = pf::Clock::instance().frame();
    ASSERT_TRUE(runUntil([&] { return outcome.ended(); }));
    // Five tries have four pauses between them, each of RETRY_FRAMES and one frame more. With
    // thirty frames this makes 4 × 31 = 124.
    EXPECT_GE(pf::Clock::instance().frame() - first, 4 * (ServerLoader::RETRY_FRAMES + 1));
}

TEST_F(Envelope, WithoutAGameServerNothingIsSentAndTheLimitEndsTheExchange)
{
    Outcome outcome;
    Connection::sendCommand("up", outcome.onReply(), Json::object(), outcome.onError());
    // 140 frames are more than the 124 that four retry pauses take, so an exchange still open here
    // is not ended by counting tries.
    runFrames(140);
    EXPECT_FALSE(outcome.ended());
    EXPECT_EQ(pf::HttpClient::instance().pending(), 0u);
    ASSERT_TRUE(runUntil([&] { return outcome.ended(); }));
    EXPECT_EQ(outcome.errors, 1);
}

TEST_F(Envelope, OnlyTheBodyOneMeansOnline)
{
    GameServerPeer& server = useServer();
    // The body alone decides, compared exactly: "1 " with a space is offline, while "1" with
    // status 500 is online. A probe that stalls for 3000 ms counts as offline.
    const std::pair<PeerReply, bool> cases[] = {
        {PeerReply::text("1"), true},      {PeerReply::text("1 "), false}, {PeerReply::text("true"), false},
        {PeerReply::text("1", 500), true}, {PeerReply::empty(), false},    {PeerReply::stall(3000), false},
    };
    for (const auto& [reply, online] : cases) {
        server.setProbe(reply);
        EXPECT_EQ(probe(), online) << reply.body;
        EXPECT_EQ(NetworkChecker::networkAvailable, online);
    }
    NetworkChecker::url = LoopbackPeer::refusedUrl("/probe");
    EXPECT_FALSE(probe());
}

TEST_F(Envelope, TheProbeKeepsItsPeriodThroughFailuresJumpsOfTheClockAndSleep)
{
    // The probe peer's moods minute by minute, as a phone meets them; the clock jumps by an hour and by three days,
    // as a phone left in a pocket, and the game sleeps for a while.
    GameServerPeer& server = useServer();
    NetworkChecker::url = server.probeUrl();
    NetworkChecker::getInstance();
    const PeerReply moods[] = {PeerReply::text("1"), PeerReply::text("0"), PeerReply::stall(3000),
                               PeerReply::text("", 500)};
    constexpr int MINUTES = 8;
    constexpr int FRAMES_PER_MINUTE = 60 * pf::Clock::FRAME_RATE;
    constexpr double HOUR_MS = 3600.0 * 1000;
    int jumps = 0;
    for (int minute = 0; minute < MINUTES; ++minute) {
        // Eight minutes over four moods, so each mood comes twice.
        server.setProbe(moods[minute % std::size(moods)]);
        if (minute == 2 || minute == 5) {
            // One single frame spans the whole jump: an hour in minute 2 and 72 hours in minute 5.
            _driver->runtime().runFrame(minute == 2 ? HOUR_MS : 72 * HOUR_MS);
            ++jumps;
        }
        // Half the minute asleep and half awake, so this minute has as many frames as the others.
        if (minute == 6) {
            _driver->runtime().setSuspended(true);
            runFrames(FRAMES_PER_MINUTE / 2);
            _driver->runtime().setSuspended(false);
            runFrames(FRAMES_PER_MINUTE / 2);
            continue;
        }
        runFrames(FRAMES_PER_MINUTE);
    }
    // Once every ten seconds, one more after each jump, and never a storm.
    const std::size_t perMinute = static_cast<std::size_t>(60000 / NetworkChecker::CHECK_TIME);
    // With a ten-second period this is 8 × 6 + 2 + 1 = 51 at most, and 47 at least. The lower
    // bound makes no allowance for the half minute asleep.
    EXPECT_LE(server.probeCount(), MINUTES * perMinute + jumps + 1);
    EXPECT_GE(server.probeCount(), MINUTES * perMinute - 1);
}

// At file scope because the listener is a plain function and cannot capture; the test clears it
// before use.
std::vector<bool> fifth;

void recordFifth(pf::Event& event)
{
    fifth.push_back(JsonRead::truthyAt(event.dataAs<Json>(), "isFifthCheckAtARow"));
}

TEST_F(Envelope, ChecksInTheFirstTenSecondsCountAsTheFifth)
{
    GameServerPeer& server = useServer();
    fifth.clear();
    NetworkChecker::getInstance().addEventListener(std::string(NetworkEvent::NET_CHECKED), &recordFifth);
    EXPECT_TRUE(probe());
    // Runs just past one period, so an automatic check falls between the two asked for and three
    // events are expected.
    runFrames(static_cast<int>(NetworkChecker::CHECK_TIME / pf::Clock::FRAME_MS) + 5);
    EXPECT_TRUE(probe());
    ASSERT_GE(fifth.size(), 3u);
    EXPECT_TRUE(fifth[0]);
    EXPECT_FALSE(fifth.back());
    EXPECT_GE(server.probeCount(), 3u);
}

TEST_F(Envelope, TheAutomaticCheckStopsWhenDeactivatedAndGoesOnWhenStartedAgain)
{
    GameServerPeer& server = useServer();
    NetworkChecker& checker = NetworkChecker::getInstance();
    const int period = static_cast<int>(NetworkChecker::CHECK_TIME / pf::Clock::FRAME_MS);
    runFrames(period + 5);
    // The baseline for both halves: no growth while stopped, exactly one more probe after the
    // restart.
    const std::size_t running = server.probeCount();
    EXPECT_GE(running, 1u);
    checker.deactivate();
    runFrames(3 * period);
    EXPECT_EQ(server.probeCount(), running) << "no automatic probe while stopped";
    checker.startChecking();
    checker.startChecking();
    runFrames(period + 5);
    EXPECT_EQ(server.probeCount(), running + 1) << "one timer after two starts";
}
