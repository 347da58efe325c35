/*
 * Drives the game's commands through Connection and checks three places where their effects show:
 * the local save, the in-memory player, and the requests a loopback server received. The Emulation
 * tests log in without a server, issue a command, let some frames run and then compare save and
 * player. The LostServer tests probe a working server first and break the link afterwards, so that
 * commands fail on their way instead of starting offline. The OnlineCommands tests probe first
 * too, then read the latest received request and count completions. Save, player, links and
 * network flags are reached through static calls, so a case that changes them must set or restore
 * what the next one relies on.
 */
#include "NetFixture.h"

#include "net/LevelAnswer.h"

#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

using hd::test::GameServerPeer;
using hd::test::LoopbackPeer;
using hd::test::PeerReply;

namespace {

// Reads the count from the saved list, not from UserBoosters. An id without an entry gives -1, so
// an expected 0 also proves that the entry exists. Ids are compared as text, which lets "108" find
// an entry stored with the number 108.
int countOf(const std::string& id)
{
    for (const Json& entry : Connection::load()["user_boosters"]) {
        if (JsonRead::sameId(JsonRead::textAt(entry, "booster_id"), id)) {
            return JsonRead::intAt(entry, "count");
        }
    }
    return -1;
}

} // namespace

/// Play without a network: every command is carried out on the local save.
class Emulation : public NetTest {
protected:
    // The base fixture has to be ready before the login. auth() then runs with no server set up,
    // so each Emulation test begins with the local starting save and a logged-in player.
    void SetUp() override
    {
        NetTest::SetUp();
        Connection::auth();
    }

    // Gold lives both in the save and in the in-memory player, and the tests compare both. Setting
    // only one would start a test with the two already disagreeing.
    void setGold(int coins)
    {
        user()["coins"] = coins;
        Connection::save(save());
        User::player().setCoins(coins);
    }

    // Changes the save only; the in-memory player keeps its lives until a command updates them.
    // The life clock is put 100 seconds back, well short of the 1800 seconds a life takes, so no
    // life comes back by itself and disturbs the expected counts.
    void setLives(int life)
    {
        Json& local = save();
        local["user"]["life_time"] = WALL_START_MS / 1000 - 100;
        local["user"]["life"] = life;
        Connection::save(local);
    }

    /// Lets the probes of the commands find out that there is no connection.
    void settle() { runFrames(5); }
};

TEST_F(Emulation, TheLoginStartsAtLevelOneWithFiveLivesAndFiftyGold)
{
    EXPECT_EQ(User::player().level(), 1);
    EXPECT_EQ(User::player().life(), 5);
    EXPECT_EQ(User::player().coins(), 50);
    EXPECT_EQ(UserBoosters::list().size(), 12u);
    // No request may be waiting after the login, which shows it was answered on the device.
    EXPECT_EQ(pf::HttpClient::instance().pending(), 0u);
}

TEST_F(Emulation, ALevelStartTakesALifeOnceAndTheChosenAmulets)
{
    const std::int64_t now = WALL_START_MS / 1000;
    Json& local = save();
    // This id is stored as a number while the start below names it as text. Its count of 0 must
    // stay 0 when the start takes one, whereas 106 goes from 2 to 1.
    local["user_boosters"].push_back(Json{{"booster_id", 108}, {"count", 0}});
    for (Json& entry : local["user_boosters"]) {
        if (JsonRead::sameId(JsonRead::textAt(entry, "booster_id"), "106")) {
            entry["count"] = 2;
            entry["days"] = 100000;
        }
    }
    Connection::save(local);
    int started = 0;
    Connection::startLevel({"106", "108"}, [&started] { ++started; });
    // The second start comes before the first has finished and must be dropped. Adding 10 rather
    // than 1 tells the callbacks apart: 1 means only the first ran, 10 only the second, 11 both.
    Connection::startLevel(std::vector<std::string>{}, [&started] { started += 10; });
    settle();
    EXPECT_EQ(started, 1);
    EXPECT_EQ(JsonRead::intAt(user(), "life"), 4);
    // The start leaves full lives, going from 5 to 4, so the wait for the next life begins now and
    // has its whole 1800 seconds left.
    EXPECT_EQ(JsonRead::int64At(user(), "life_time"), now);
    EXPECT_EQ(JsonRead::intAt(user(), "my_time"), 1800);
    EXPECT_EQ(countOf("106"), 1);
    EXPECT_EQ(countOf("108"), 0);
    EXPECT_EQ(User::player().life(), 4);
}

TEST_F(Emulation, AStartBesideAReplyThatTookTheLivesLeavesThemAtNone)
{
    // The level's info was opened with lives, then a reply took them (below 0, when broken) before the start.
    for (const int lives : {0, -1}) {
        user()["life"] = lives;
        Connection::save(save());
        // The flag still stands from the previous pass, since no level end cleared it. Without
        // this reset the second start would be ignored and its callback would not run.
        Connection::startLevelBeenCalled = false;
        int started = 0;
        Connection::startLevel(std::vector<std::string>{}, [&started] { ++started; });
        settle();
        EXPECT_EQ(started, 1) << lives;
        EXPECT_EQ(JsonRead::intAt(user(), "life"), 0) << lives;
        EXPECT_EQ(User::player().life(), 0) << lives;
    }
}

TEST_F(Emulation, LevelEndsOfferTheNextLevelOnAWinAndCostNothingMoreOnALoss)
{
    // One row holds the lives and open level before the end, the level played, its score code, and
    // the lives and open level expected after. Code 0 is a win; the row with code 3 is a loss.
    struct Case {
        int life;
        int level;
        int played;
        int code;
        int lifeAfter;
        int levelAfter;
    };
    // A win gives a life back up to the maximum: 4 becomes 5, and 5 stays 5. A loss leaves 3 at 3,
    // the life having been taken at the start. Lives below 0 count as none before the win adds
    // one, so -4 becomes 1. Winning level 9 with 12 open returns the life but leaves 12 open.
    const Case cases[] = {
        {4, 12, 12, 0, 5, 13}, {5, 12, 12, 0, 5, 13},  {3, 12, 12, 3, 3, 12},
        {3, 12, 9, 0, 4, 12},  {-4, 12, 12, 0, 1, 13}, // a reply during the level took the lives below 0
        {4, 12, 13, 0, 5, 14},                         // the level after the open one, won, opens the next
    };
    for (const Case& c : cases) {
        setLives(c.life);
        user()["level"] = c.level;
        Connection::save(save());
        // The open level is kept in the save and in the player, and both are compared afterwards,
        // so both start from the row's value.
        User::player().setLevel(c.level);
        Connection::endGame(c.played, 900, c.code, [] { FAIL() << "the emulation does not report the end"; });
        settle();
        EXPECT_EQ(JsonRead::intAt(user(), "life"), c.lifeAfter) << c.life << " " << c.code;
        EXPECT_EQ(JsonRead::intAt(user(), "level"), c.levelAfter) << c.life << " " << c.code;
        EXPECT_EQ(User::player().level(), c.levelAfter) << c.life << " " << c.code;
        // With all five lives there is nothing to wait for, so the remaining time must be 0.
        if (c.code == 0 && c.lifeAfter == 5) {
            EXPECT_EQ(JsonRead::intAt(user(), "my_time"), 0);
        }
    }
    // The wins must also have been recorded as results, in the list in memory and in the saved
    // levels.
    ASSERT_NE(Userlevels::getLevelById(12), nullptr);
    EXPECT_FALSE(save()["levels"].empty());
}

TEST_F(Emulation, GoldBoostersAndTheLevelTopChangeOnlyTheSave)
{
    int dialogs = 0;
    LevelAnswer shownLevel;
    // The link is replaced to catch the answer instead of opening a dialog. The level is asked for
    // as the text "12" and comes back as the number 12.
    ConnectionLinks::showLevelDialog = [&](bool, const LevelAnswer& data) {
        ++dialogs;
        shownLevel = data;
    };
    Connection::loadLevelTopResults("12", {});
    settle();
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(shownLevel.id, 12);
    EXPECT_TRUE(shownLevel.hasTop);

    // Gold may be stored as text. Adding 5 must give the number 15, not a joined string or a sum
    // that started from 0.
    user()["coins"] = "10";
    Connection::save(save());
    bool charged = false;
    Connection::sendSeeds(5, [&charged] { charged = true; });
    settle();
    EXPECT_TRUE(charged);
    EXPECT_EQ(JsonRead::intAt(user(), "coins"), 15);
    EXPECT_EQ(User::player().coins(), 15);
    // A charge that a reply outran, the gold having dropped meanwhile, takes what is left and no more.
    for (const int coins : {10, 0}) {
        // Only the save is lowered here, so the charge has to be measured against the saved gold:
        // 10 less 45 stops at 0, and 0 stays 0. The player must then follow the save.
        user()["coins"] = coins;
        Connection::save(save());
        Connection::sendSeeds(-45, {});
        settle();
        EXPECT_EQ(JsonRead::intAt(user(), "coins"), 0) << coins;
        EXPECT_EQ(User::player().coins(), 0) << coins;
    }

    int used = 0;
    // There is no settle() between the call and the check, because offline the completion runs
    // inside updateBooster itself. Booster 1 starts at 0, so using it must not push the count to
    // -1.
    Connection::updateBooster(1, [&used](bool) { ++used; });
    EXPECT_EQ(used, 1) << "on no network the callback runs at once";
    EXPECT_EQ(countOf("1"), 0) << "an empty booster stays at 0";
    Connection::add1Booster("3");
    EXPECT_EQ(countOf("3"), 1);
    Connection::updateBooster(3, {});
    EXPECT_EQ(countOf("3"), 0);
    EXPECT_EQ(UserBoosters::getCountById("3"), 0);
}

TEST_F(Emulation, PurchasesChargeWhatWasShownAndNeverMoreThanTheGold)
{
    int banks = 0;
    ConnectionLinks::showGoldBank = [&banks] { ++banks; };
    // A shownPrice of -1 means that no price was passed, so the shop's own applies. The item
    // bought and the booster counted can differ, as in the last row.
    struct Case {
        const char* item;
        int gold;
        bool fake;
        int shownPrice;
        const char* counted;
        int countAfter;
        int goldAfter;
        int banksAfter;
    };
    // Item 2 costs 59, leaving 41 of 100, and adds three boosters. The fake purchase takes 49 but
    // adds nothing to the count. A shown price of 30 is what gets charged, leaving 70. With 20
    // gold the last item is refused: the gold bank opens once, and neither gold nor count moves.
    const Case cases[] = {
        {"2", 100, false, -1, "2", 3, 41, 0},
        {"3", 100, true, -1, "3", 0, 51, 0},
        {"4", 100, false, 30, "4", 3, 70, 0},
        {"100", 20, false, -1, "2", 0, 20, 1},
    };
    for (const Case& c : cases) {
        setGold(c.gold);
        banks = 0;
        Connection::emulateBuy(c.item, {}, false, 0, c.fake, c.shownPrice);
        settle();
        EXPECT_EQ(countOf(c.counted), c.countAfter) << c.item;
        EXPECT_EQ(JsonRead::intAt(user(), "coins"), c.goldAfter) << c.item;
        EXPECT_EQ(User::player().coins(), c.goldAfter) << c.item;
        EXPECT_EQ(banks, c.banksAfter) << c.item;
        Connection::updateBooster(std::stoi(c.counted), {});
        // Puts the starting stock back between rows. The last row expects 0 of booster 2, although
        // the first row bought three of them.
        Connection::save(Json{{"user_boosters", Connection::createNewSave()["user_boosters"]}});
    }

    // The item takes 299 of the 300 gold, raises the maximum to 8 lives and fills them up at the
    // same time.
    setGold(300);
    Connection::emulateBuy("101");
    settle();
    EXPECT_EQ(JsonRead::intAt(user(), "max_life"), 8);
    EXPECT_EQ(JsonRead::intAt(user(), "life"), 8);
    EXPECT_EQ(JsonRead::intAt(user(), "coins"), 1);

    // The third argument makes this a grant and the fourth gives the amount. It takes effect at
    // once, with no settle() needed, and the 1 remaining gold is untouched.
    Connection::emulateBuy("4", {}, true, 4);
    EXPECT_EQ(countOf("4"), 4) << "a grant costs nothing";
    EXPECT_EQ(JsonRead::intAt(user(), "coins"), 1);
}

TEST_F(Emulation, ATimedAmuletBoughtOfflineStartsItsTimeAtTheDevicesClock)
{
    setGold(30000);
    const int duration = ShopListItems::getInstance().getBoosterTimeById("109");
    // A duration of 0 would let the comparisons of "days" and "expiresDefault" below pass without
    // showing that a time was set.
    ASSERT_GT(duration, 0);
    Connection::emulateBuy("109");
    settle();
    const Json* entry = nullptr;
    for (const Json& each : save()["user_boosters"]) {
        if (JsonRead::textAt(each, "booster_id") == "109") {
            // The pointer leads into the save itself, not to a copy, so nothing may change the
            // booster list before the last check on it.
            entry = &each;
        }
    }
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(JsonRead::intAt(*entry, "count"), 1);
    // The purchase time is kept in whole seconds, hence the division of the clock's milliseconds.
    EXPECT_EQ((*entry)["buyTime"], pf::Clock::instance().wallMilliseconds() / 1000);
    EXPECT_EQ(JsonRead::intAt(*entry, "days"), duration);
    EXPECT_EQ(JsonRead::intAt(*entry, "expiresDefault"), duration);
}

TEST_F(Emulation, TwoPurchasesBeforeTheChargeCannotSpendTheGoldTwice)
{
    int banks = 0;
    ConnectionLinks::showGoldBank = [&banks] { ++banks; };
    setGold(100);
    Connection::emulateBuy("2");
    // No frame runs between the two purchases, so the first charge of 59 is still pending and the
    // saved gold still reads 100. The second must count that charge: 100 less 59 leaves 41, too
    // little for another 59, so the gold bank opens instead.
    Connection::emulateBuy("2");
    EXPECT_EQ(banks, 1);
    EXPECT_EQ(Connection::pendingCharges(), 59);
    settle();
    // Once the charge has been carried out its reservation must be released, or later purchases
    // would be refused for gold that is no longer owed.
    EXPECT_EQ(Connection::pendingCharges(), 0);
    EXPECT_EQ(countOf("2"), 3);
    EXPECT_EQ(User::player().coins(), 41);
}

/// On a social network whose server fails, play goes on offline and the next delivered command brings it up to date.
class LostServer : public NetTest {};

TEST_F(LostServer, ARefusingServerLeavesPlayOfflineAndTheNextDeliveredCommandCarriesTheSave)
{
    GameServerPeer& server = useServer();
    EXPECT_TRUE(probe());
    // The address is changed only after the probe succeeded. The game therefore takes itself to be
    // online, sends end_game and meets the refusal during the exchange, which is the path tested
    // here.
    Connection::SOCIAL_BACKEND_OK = LoopbackPeer::refusedUrl("/game");
    user()["level"] = 12;
    Connection::save(save());
    Connection::endGame(12, 500, 0, {});
    // The failed command falls back to the device: the win on level 12 opens 13 in the save, and
    // lostNetOnSoc marks the save as ahead of the server.
    ASSERT_TRUE(runUntil([] { return JsonRead::intAt(Connection::load()["user"], "level") == 13; }));
    EXPECT_TRUE(JsonRead::truthyAt(save(), "lostNetOnSoc"));

    // The server can be reached again but holds its reply back for 8000 milliseconds. This loss
    // comes from waiting too long, not from a refused connection, and the completion must still
    // run.
    server.misbehave(PeerReply::stall(8000));
    Connection::SOCIAL_BACKEND_OK = server.gameUrl();
    bool used = false;
    Connection::updateBooster(2, [&used](bool) { used = true; });
    ASSERT_TRUE(runUntil([&used] { return used; }, 300)) << "a lost update_booster goes on as offline";

    server.misbehave(std::nullopt);
    Connection::up();
    // The two commands are the stalled update_booster and this up. The refused end_game went to
    // another address and does not count.
    ASSERT_TRUE(runUntil([&server] { return server.commands().size() == 2; }));
    // The mark may be cleared only after the server has answered, so it gets a wait of its own
    // after the command's arrival.
    ASSERT_TRUE(runUntil([] { return !JsonRead::truthyAt(Connection::load(), "lostNetOnSoc"); }));
    // The save travels as JSON text inside the request, so it has to be parsed a second time.
    // Level 13 in it shows that the offline win was delivered.
    nlohmann::json carried = nlohmann::json::parse(server.commands().back().request["save"].get<std::string>());
    EXPECT_EQ(carried["user"]["level"], 13);
    EXPECT_TRUE(server.commands().back().signatureValid);
}

TEST_F(LostServer, ALoginTheServerRefusesIsCarriedOutOnTheDevice)
{
    useServer();
    ASSERT_TRUE(probe());
    Connection::SOCIAL_BACKEND_OK = LoopbackPeer::refusedUrl("/game");
    // Counts login events, so the test can tell one AUTH_OK from a second one sent by both the
    // failed exchange and the local fallback.
    struct Ear : pf::Object {
        int logins = 0;
    };
    auto ear = pf::make<Ear>();
    Connection::GLOBAL_DISPATCHER().addEventListener(NetworkEvent::AUTH_OK, ear.get(),
                                                     [](Ear& self) { ++self.logins; });
    Connection::auth();
    ASSERT_TRUE(runUntil([&] { return ear->logins > 0; }));
    // The dispatcher is shared beyond this test, so the listener is taken off before its target
    // goes out of scope.
    Connection::GLOBAL_DISPATCHER().removeListenersOf(ear.get());
    EXPECT_EQ(ear->logins, 1);
}

TEST_F(Emulation, AfterARestartTheLoginShowsTheLivesThatCameBack)
{
    Json& local = save();
    // 4000 seconds hold two full waits of 1800, so 2 lives become 4. The 400 seconds left over
    // count towards the next one, which leaves 1400 to wait.
    local["user"]["life_time"] = WALL_START_MS / 1000 - 4000;
    local["user"]["life"] = 2;
    Connection::save(local);
    // Closing the stores and resetting the player stand in for a restart: the login has to rebuild
    // the player from what was saved, not from memory.
    pf::NamedStore::closeAll();
    User::resetPlayer();
    Connection::auth();
    EXPECT_EQ(User::player().life(), 4);
    EXPECT_EQ(User::player().timeLeftForNewLife(), 1400);
}

using OnlineCommands = NetTest;

TEST_F(OnlineCommands, ProbedCommandsGoToTheServerWithTheirParametersAndRunTheirCompletions)
{
    GameServerPeer& server = useServer();
    ASSERT_TRUE(probe());
    int started = 0;
    Connection::startLevel({"106", "108"}, [&started] { ++started; });
    ASSERT_TRUE(runUntil([&started] { return started == 1; }));
    std::string amulets = server.commands().back().request["amulets"];
    // The amulets are joined with a comma, and their order is left open, so either one is
    // accepted.
    EXPECT_TRUE(amulets == "106,108" || amulets == "108,106") << amulets;
    EXPECT_EQ(User::player().life(), 4);

    int dialogs = 0;
    ConnectionLinks::showLevelDialog = [&dialogs](bool, const LevelAnswer&) { ++dialogs; };
    Connection::loadLevelTopResults("12", {});
    ASSERT_TRUE(runUntil([&dialogs] { return dialogs == 1; }));
    EXPECT_EQ(server.commands().back().request["level"], "12");

    int ended = 0;
    Connection::endGame(12, 640, 0, [&ended] { ++ended; });
    ASSERT_TRUE(runUntil([&ended] { return ended == 1; }));
    const nlohmann::json end = server.commands().back().request;
    EXPECT_EQ(end["act"], "end_game");
    EXPECT_EQ(end["score"], 640);
    EXPECT_EQ(end["success"], 0);
    // The level end must clear this flag, or the next startLevel would be ignored.
    EXPECT_TRUE(Connection::startLevelBeenCalled == false);

    std::vector<bool> used;
    Connection::updateBooster(2, [&used](bool fromServer) { used.push_back(fromServer); });
    ASSERT_TRUE(runUntil([&used] { return !used.empty(); }));
    // The single true says both that the completion ran once and that the server answered it,
    // rather than the offline fallback.
    EXPECT_EQ(used, std::vector<bool>{true});
    EXPECT_EQ(server.commands().back().request["booster_id"], 2);
    for (const auto& command : server.commands()) {
        EXPECT_TRUE(command.signatureValid) << command.act;
        for (std::string_view unsent : Connection::UNSENT_COMMANDS) {
            EXPECT_NE(command.act, unsent);
        }
    }
}

TEST_F(OnlineCommands, TheRecordsAskTheServerLinkForTheRefreshTheAmuletsAndTheViralProgressAndReadItsSave)
{
    GameServerPeer& server = useServer();
    ASSERT_TRUE(probe());
    const std::pair<std::function<void()>, std::string> cases[] = {
        {[] { RecordLinks::sendRefresh(); }, "up"},
        {[] { RecordLinks::sendAmuletUpdate(); }, "send_user_booster"},
        {[] {
             RecordLinks::sendViralProgress(Json{{"task", 3}});
         },
         "v_action"},
    };
    for (const auto& [send, act] : cases) {
        // The count is taken before sending, so the wait ends on a new command and back() cannot
        // be one left from an earlier row.
        const std::size_t before = server.commands().size();
        send();
        ASSERT_TRUE(runUntil([&] { return server.commands().size() > before; })) << act;
        EXPECT_EQ(server.commands().back().act, act);
    }
    EXPECT_EQ(server.commands().back().request["task"], 3);
    // Compares addresses, not contents: the records must work on the very save that Connection
    // holds, since a copy would miss later changes.
    EXPECT_EQ(RecordLinks::localSave(), &Connection::load());
}

TEST_F(OnlineCommands, EachBoosterUseHearsItsOwnExchangeWhenTwoOverlap)
{
    // A booster used in the level, then the last chance's five moves while the first exchange is still out. Each
    // completion runs once, from its own exchange, whichever ends first and however it ends.
    GameServerPeer& server = useServer();
    ASSERT_TRUE(probe());
    const auto answered = [](int delayMs) {
        PeerReply reply = PeerReply::text(GameServerPeer::encodeReply(Json::object()));
        reply.delayMs = delayMs;
        return reply;
    };
    // The replies to the first and second use, with the completions expected in the order they
    // end. Delays of 0 and 600 milliseconds place the second answer before or after the end of the
    // first exchange.
    struct Case {
        PeerReply first;
        PeerReply second;
        std::vector<std::string> heard;
    };
    // PeerReply::stall answers too late to be used: the exchange fails then.
    const std::vector<Case> cases = {
        {PeerReply::stall(300), answered(0), {"7 answered", "2 lost"}},
        {PeerReply::stall(300), answered(600), {"2 lost", "7 answered"}},
        {answered(300), answered(0), {"7 answered", "2 answered"}},
        {answered(300), answered(600), {"2 answered", "7 answered"}},
    };
    for (const Case& c : cases) {
        // The reply is chosen by booster id, so it does not depend on the order of arrival.
        // Commands other than update_booster get the server's normal answer.
        server.misbehaveBy([&c](const hd::test::ReceivedCommand& command) -> std::optional<PeerReply> {
            if (command.act != "update_booster") {
                return std::nullopt;
            }
            return command.request.value("booster_id", 0) == 2 ? c.first : c.second;
        });
        const std::size_t sent = server.commands().size();
        std::vector<std::string> heard;
        const auto hear = [&heard](int id) {
            return [&heard, id](bool fromServer) {
                heard.push_back(std::to_string(id) + (fromServer ? " answered" : " lost"));
            };
        };
        Connection::updateBooster(2, hear(2));
        // Waiting for the arrival of the first command, but not for its reply, makes sure the two
        // exchanges really overlap.
        ASSERT_TRUE(runUntil([&server, sent] { return server.commands().size() == sent + 1; }));
        Connection::updateBooster(7, hear(7));
        // The result is not asserted, because a completion that never ran shows more clearly in
        // the comparison of the lists. The 30 frames that follow give a completion that runs twice
        // time to show up.
        runUntil([&heard] { return heard.size() == 2; }, 300);
        runFrames(30);
        EXPECT_EQ(heard, c.heard);
    }
}

TEST_F(OnlineCommands, TheCommandsNoScreenSendsStillReachTheServerSignedWithTheirParameters)
{
    GameServerPeer& server = useServer();
    ASSERT_TRUE(probe());
    // Each command's body beyond the envelope that every request carries, exactly: the fields the server reads,
    // nested data as JSON text, echoed values of their own kind, absent ones as "".
    const std::set<std::string> envelope = {"act",      "user_id",     "social",       "ln",   "time",
                                            "instance", "mob_version", "mob_platform", "save", "sig"};
    // Pairs a call with the command name and the exact body it must produce. Numbers and texts do
    // not compare equal, so 4 and "4" are different expectations.
    struct Case {
        std::string_view act;
        std::function<void()> send;
        nlohmann::json body;
    };
    const nlohmann::json none = nlohmann::json::object();
    // Nested data is compared as text, so the order of its keys and the lack of spaces matter too.
    // In the packs row with a level, the inner data is a string within that text and its quotes
    // are escaped once more. In the accept row the number 11 stays a number, "3" stays text and
    // the absent value becomes "". The 30 passed with the gift does not appear in the body.
    const std::vector<Case> cases = {
        {"addCoins", [] { Connection::sendSeeds(25, {}); }, {{"coins", 25}}},
        {"up", [] { Connection::getUserBoosterData(); }, none},
        {"friends_help", [] { Connection::increase_friends_list_counter(); }, none},
        {"send_user_booster", [] { Connection::updateAmulet(); }, none},
        {"update_new_year_amulet", [] { Connection::updateNewYearAmulet(); }, none},
        {"hardcore_level_top",
         [] { Connection::loadHardcoreLevelTopResults("10002", {}); },
         {{"level", "10002"}, {"friends_list", ""}}},
        {"payment_hard_level", [] { Connection::paymentHardcoreLevel("10002", {}); }, {{"idLevel", "10002"}}},
        {"quest", [] { Connection::quest(4); }, {{"quest_id", 4}}},
        {"v_help", [] { Connection::useViralHelp(9, {}); }, {{"level", 9}}},
        {"enable_tutorial", [] { Connection::enable_tutorial(1); }, {{"enable", 1}}},
        {"collect_coin", [] { Connection::collectCoinFromFriend("42", {}); }, {{"friend_id", "42"}}},
        {"reset_memcache", [] { Connection::resetMemcache(); }, none},
        {"open_all", [] { Connection::openAllLevels(); }, none},
        {"open_all_3", [] { Connection::openAllLevels3Star(); }, none},
        {"wheel", [] { Connection::wheel("roll"); }, {{"w_data", R"({"action":"roll"})"}}},
        {"jammedlevel", [] { Connection::accept_help_jammed_level("status"); }, {{"j_data", R"({"action":"status"})"}}},
        {"jammedlevel",
         [] { Connection::accept_help_jammed_level("help", "7", {}); },
         {{"j_data", R"({"action":"help","user_id":"7"})"}}},
        {"packs", [] { Connection::packs("pack_40"); }, {{"pack_data", R"({"action":"pack_40"})"}}},
        {"packs",
         [] { Connection::packs(12, R"({"FailsCount":2})"); },
         {{"pack_data", R"({"level":12,"data":"{\"FailsCount\":2}"})"}}},
        {"accept",
         [] { Connection::acceptRequest(R"({"user_id":11,"request_id":"3"})"); },
         {{"friend_id", 11}, {"request_id", "3"}, {"value", ""}}},
        {"buy_gift",
         [] {
             Connection::sendGiftToFriend("5", 30, {"1", "2"});
         },
         {{"gift_id", "5"}, {"uids", "1,2"}}},
        {"v_action", [] { Connection::viralActionProgress(2); }, {{"va_status", 2}}},
    };
    for (const Case& command : cases) {
        const std::size_t before = server.commands().size();
        command.send();
        ASSERT_TRUE(runUntil([&server, before] { return server.commands().size() > before; })) << command.act;
        const hd::test::ReceivedCommand received = server.commands().back();
        EXPECT_EQ(received.act, command.act);
        EXPECT_TRUE(received.signatureValid) << command.act;
        nlohmann::json body = received.request;
        // What remains after the envelope is removed must match completely, so an extra field
        // fails the test just as a missing one does.
        for (const std::string& key : envelope) {
            body.erase(key);
        }
        EXPECT_EQ(body, command.body) << command.act;
        // Leaves frames for the reply to be handled before the next command goes out.
        runFrames(5);
    }
}

TEST_F(OnlineCommands, ALostLevelTopIsAnsweredFromTheDeviceOnce)
{
    GameServerPeer& server = useServer();
    ASSERT_TRUE(probe());
    server.misbehave(PeerReply::stall(8000));
    std::vector<LevelAnswer> shown;
    ConnectionLinks::showLevelDialog = [&shown](bool, const LevelAnswer& data) { shown.push_back(data); };
    Connection::loadLevelTopResults("7", {});
    ASSERT_TRUE(runUntil([&shown] { return !shown.empty(); }));
    // Keeps running after the first answer, so a second dialog for the same request would be
    // caught by the count below.
    runFrames(200);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].id, 7);
    EXPECT_TRUE(shown[0].top.empty());
    EXPECT_TRUE(JsonRead::truthyAt(save(), "lostNetOnSoc"));
}

TEST_F(OnlineCommands, AWinKeptOnlyInMemoryIsNotTakenBackWhenTheSaveIsReadAgain)
{
    // The server's reply to the win brings no list and no level, as a broken or a bare reply may; the game then
    // reads its save again (going offline, or a login without a connection).
    GameServerPeer& server = useServer();
    ASSERT_TRUE(probe());
    Json& local = save();
    local["user"]["level"] = 81;
    local["levels"] = Json::array({Json{{"level_id", 80}, {"score", 300}}});
    Connection::save(local);
    // Makes the game read the prepared save again, so that the player in memory starts at level 81
    // like the save.
    Connection::clearUserData("okm");
    ASSERT_EQ(User::player().level(), 81);

    const std::vector<std::function<void()>> readsAgain = {
        [] { Connection::clearUserData("okm"); },
        [] {
            // Turns the network off for this login only. The flag is static, so it is set back at
            // the end of the pass.
            NetworkChecker::networkAvailable = false;
            Connection::auth();
        },
    };
    for (std::size_t i = 0; i < readsAgain.size(); ++i) {
        int ended = 0;
        // The score rises with the pass, 640 and then 641, so the second pass has to beat the
        // first, and a stale result from it would be noticed.
        Connection::endGame(80, 640 + static_cast<int>(i), 0, [&ended] { ++ended; });
        ASSERT_TRUE(runUntil([&ended] { return ended == 1; })) << i;
        Connection::endGame(82, 500 + static_cast<int>(i), 0, [&ended] { ++ended; });
        ASSERT_TRUE(runUntil([&ended] { return ended == 2; })) << i;
        ASSERT_EQ(Userlevels::getLevelById(80)->score, 640 + static_cast<int>(i)) << i;
        // The level reached is noted rather than written as a number: the check is that reading
        // the save again does not change it.
        const int level = User::player().level();
        readsAgain[i]();
        ASSERT_NE(Userlevels::getLevelById(80), nullptr) << i;
        EXPECT_EQ(Userlevels::getLevelById(80)->score, 640 + static_cast<int>(i)) << i;
        ASSERT_NE(Userlevels::getLevelById(82), nullptr) << i;
        EXPECT_EQ(Userlevels::getLevelById(82)->score, 500 + static_cast<int>(i)) << i;
        EXPECT_EQ(User::player().level(), level) << i;
        NetworkChecker::networkAvailable = true;
    }
    // Two level ends in each of two passes make four commands. The login without a connection must
    // not have added one.
    EXPECT_EQ(server.commands().size(), 4u);
}
