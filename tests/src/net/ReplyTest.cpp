/*
 * Feeds hand-built server replies through Connection::parseResponse and checks what reaches the
 * save, the player held in memory and the ConnectionLinks callbacks. A typical test puts recording
 * lambdas on the links or a listener on the global dispatcher, applies a reply, and compares what
 * was recorded. Effects that come later need runFrames or runUntil before the check. Some tests
 * start the peer server instead and let the reply come back over the network layer. The last test
 * crosses a table of keys with a table of odd values, and the save must keep its shape throughout.
 */
#include "NetFixture.h"

#include "data/FriendsLock.h"
#include "data/LocationList.h"
#include "data/UserMail.h"
#include "data/ViralAction.h"
#include "net/LevelAnswer.h"
#include "utils/ReportLinks.h"
#include "utils/VersionGame.h"

#include <algorithm>
#include <string>
#include <vector>

using Reply = NetTest;

namespace {

// Turns the reply into text first, so it passes through the same parsing as text from a server.
// The result is what parseResponse returns, which is null for a reply that is not processed.
Json applied(const Json& reply)
{
    return Connection::parseResponse(JsonRead::dump(reply));
}

// Stands outside the tests because recordUser is a plain function and cannot capture. -1 means
// that no event came or that it carried no life, which keeps a reported life of 0 distinguishable;
// each test that uses it sets it back to -1 first.
int lastUserEvent = -1;

// A named function has one address, so the same pointer can be given to addEventListener and later
// to removeEventListener.
void recordUser(pf::Event& event)
{
    lastUserEvent = JsonRead::intAt(event.dataAs<Json>(), "life", -1);
}

} // namespace

// Zero is a real amount for lives and gold but not for a level. The starting values 40, 3 and 7
// are all non-zero, so each field shows whether the reply's zero was taken: coins and life drop to
// 0, level stays 7.
TEST_F(Reply, GoldAndLivesOfZeroReachTheSaveAndOtherZerosLeaveIt)
{
    user()["coins"] = 40;
    user()["life"] = 3;
    user()["level"] = 7;
    lastUserEvent = -1;
    Connection::GLOBAL_DISPATCHER().addEventListener(std::string(NetworkEvent::UPDATE_USER), &recordUser);
    applied(Json{{"user", {{"life", 0}, {"coins", 0}, {"level", 0}}}});
    Connection::GLOBAL_DISPATCHER().removeEventListener(std::string(NetworkEvent::UPDATE_USER), &recordUser);
    EXPECT_EQ(JsonRead::intAt(user(), "coins"), 0);
    EXPECT_EQ(JsonRead::intAt(user(), "life"), 0);
    EXPECT_EQ(JsonRead::intAt(user(), "level"), 7);
    EXPECT_EQ(lastUserEvent, 0);
    // The player object keeps its own gold beside the save, so both have to follow the reply.
    EXPECT_EQ(User::player().coins(), 0);
}

TEST_F(Reply, TheForcedUpdateReplyOpensOnlyItsDialog)
{
    int dialogs = 0;
    ConnectionLinks::showForcedUpdate = [&dialogs] { ++dialogs; };
    user()["coins"] = 40;
    // The reply also carries 99 coins. The save staying at 40 shows that this error ends the
    // processing before the user part is applied, and the null result tells the caller so.
    Json result = applied(Json{{"error", "invalid_game_version"}, {"user", {{"coins", 99}}}});
    EXPECT_TRUE(result.is_null());
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(JsonRead::intAt(user(), "coins"), 40);
}

TEST_F(Reply, AnErrorShowsTheOverlayAndTheRestIsStillApplied)
{
    Json shown;
    ConnectionLinks::showErrorOverlay = [&shown](const Json& value) { shown = value; };
    // Here the error is a record and not the version text, so the overlay gets the record and the
    // levels in the same reply are still stored.
    applied(Json{{"error", {{"error_message", "down for repairs"}}}, {"levels", {{{"level_id", 3}, {"score", 120}}}}});
    EXPECT_EQ(JsonRead::textAt(shown, "error_message"), "down for repairs");
    EXPECT_EQ(save()["levels"].size(), 1u);
    ASSERT_NE(Userlevels::getLevelById(3), nullptr);
}

// One reply carries four announcements, and each has to reach its own link exactly once. A link
// called twice would put its name into the list twice and break the comparison.
TEST_F(Reply, ThePacksTheRoadBlockTheContestAndTheDailyWheelGoToTheirLinks)
{
    std::vector<std::string> heard;
    Json packs;
    std::vector<CompetitionNotice> contests;
    ConnectionLinks::setPackData = [&](const Json& v) {
        heard.push_back("pack_data");
        packs = v;
    };
    ConnectionLinks::setRoadBlockDelayShow = [&] { heard.push_back("open_loc"); };
    ConnectionLinks::setCompetition = [&](const CompetitionNotice& notice) {
        heard.push_back("interview");
        contests.push_back(notice);
    };
    ConnectionLinks::setWheelDelayShow = [&] { heard.push_back("daily"); };
    // The level comes as the text "4" and is expected as the number 4 in the notice.
    applied(Json{{"pack_data", {{"pack_50", 1}}},
                 {"open_loc", 1},
                 {"interview", {{"flag", 2}, {"level", "4"}, {"group_link", "https://x.example"}, {"time", 3}}},
                 {"daily", 1}});
    // Sorting leaves the order of the links out of the check; just the set of calls matters.
    std::sort(heard.begin(), heard.end());
    EXPECT_EQ(heard, (std::vector<std::string>{"daily", "interview", "open_loc", "pack_data"}));
    EXPECT_EQ(packs, (Json{{"pack_50", 1}}));
    // The announcement is read once, loosely; one that is no record announces nothing.
    applied(Json{{"interview", "soon"}});
    // Two notices are expected: the filled one, and a default-built one for the text "soon". The
    // link is therefore called for a malformed announcement too, but with an empty notice.
    EXPECT_EQ(contests, (std::vector<CompetitionNotice>{{2, 4, "https://x.example", 3}, {}}));
}

// The dialog waits some frames after the reply: nothing after three, shown on the fourth. The
// level table decides the boss flag, so level 12 of type move gives false and level 15 of type
// boss gives true.
TEST_F(Reply, ANewGameAnswerOpensTheLevelDialogOnTheFourthFrame)
{
    Res::setLevels(std::string(R"({"12": {"type": "move"}, "15": {"type": "boss"}})"));
    std::vector<std::pair<bool, LevelAnswer>> shown;
    std::vector<std::pair<int, Json>> tops;
    int hidden = 0;
    ConnectionLinks::showLevelDialog = [&shown](bool boss, const LevelAnswer& data) { shown.emplace_back(boss, data); };
    ConnectionLinks::setTopScoresForLevel = [&tops](int level, const Json& top) { tops.emplace_back(level, top); };
    ConnectionLinks::hideWaitOverlay = [&hidden] { ++hidden; };
    int screen = 1;
    // Reads the variable by reference, so the test can change the screen between replies without
    // setting the link again.
    ConnectionLinks::currentScreen = [&screen] { return screen; };

    applied(Json{{"new_game", {{"id", 12}, {"top", false}}}});
    runFrames(3);
    EXPECT_TRUE(shown.empty());
    runFrames(1);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_FALSE(shown[0].first);
    EXPECT_EQ(shown[0].second.id, 12);
    ASSERT_EQ(tops.size(), 1u);
    // A top of false means that there is no score list, and the link receives null in its place.
    EXPECT_TRUE(tops[0].second.is_null());

    applied(Json{{"new_game", {{"id", 15}, {"top", Json::array()}}}});
    runFrames(4);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_TRUE(shown[1].first);

    // On screen 0 a valid answer opens no dialog. The text no_life in place of a record opens none
    // either, so the count stays at 2 after five more frames.
    screen = 0;
    applied(Json{{"new_game", {{"id", 12}, {"top", Json::array()}}}});
    applied(Json{{"new_game", "no_life"}});
    runFrames(5);
    EXPECT_EQ(shown.size(), 2u);
    // Four new_game replies were applied and the wait overlay was hidden once for each, including
    // the two that opened no dialog. Without that the player would be left behind the overlay.
    EXPECT_EQ(hidden, 4);
    Res::reset();
}

// An answer counts when its id names a level in the table, and here the table holds just level 12.
// For any other id neither the dialog nor its preparation may start.
TEST_F(Reply, ANewGameAnswerNamingNoLevelOpensNoDialog)
{
    Res::setLevels(std::string(R"({"12": {"type": "move"}})"));
    std::vector<LevelAnswer> shown;
    int prepared = 0;
    int hidden = 0;
    ConnectionLinks::showLevelDialog = [&shown](bool, const LevelAnswer& data) { shown.push_back(data); };
    ConnectionLinks::prepareLevelDialog = [&prepared](bool) { ++prepared; };
    ConnectionLinks::hideWaitOverlay = [&hidden] { ++hidden; };
    ConnectionLinks::currentScreen = [] { return 1; };
    // Covers text that is no number, zero, a negative number, a number the table lacks, null, and
    // a list. The list holds the valid 12, which must still not be unwrapped.
    const Json strangers[] = {"abc", 0, -3, 9999, nullptr, Json::array({12})};
    for (const Json& id : strangers) {
        applied(Json{{"new_game", {{"id", id}, {"top", false}}}});
        // The id is left out altogether here. Six passes with two replies each give the 12 hidden
        // overlays expected below.
        applied(Json{{"new_game", {{"top", false}}}});
    }
    runFrames(5);
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(prepared, 0);
    EXPECT_EQ(hidden, 12);
    // A number written as text is accepted, so the rejections above come from the values and not
    // from the link being broken.
    applied(Json{{"new_game", {{"id", "12"}, {"top", false}}}});
    runFrames(5);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].id, 12);
    Res::reset();
}

// A completion is kept until its reply comes and is then used up. The fail status leaves the
// purchase's completion waiting, the first ok runs it, and the second ok finds nothing left to
// run, so both counts end at 1.
TEST_F(Reply, PendingCompletionsRunWhenTheirReplyComes)
{
    int bought = 0;
    int gifts = 0;
    Connection::_callback = [&bought] { ++bought; };
    Connection::accept_NY_Gift("5", [&gifts] { ++gifts; });
    applied(Json{{"buy_status", "fail"}});
    EXPECT_EQ(bought, 0);
    EXPECT_EQ(gifts, 1);
    applied(Json{{"buy_status", "ok"}});
    applied(Json{{"buy_status", "ok"}});
    EXPECT_EQ(bought, 1);
    EXPECT_EQ(gifts, 1);
}

// The entry for 78 must change nothing and the one for 77 must switch debugging on, so it is the
// id that counts and not the mere presence of moderators.
TEST_F(Reply, AModeratorEntryForThePlayerSwitchesDebugOn)
{
    ZelSocApi::setApi(pf::make<SigningNetwork>());
    // DEBUG is static and may hold a value from before, so it is cleared to make both checks
    // depend on the replies.
    VersionGame::DEBUG = false;
    applied(Json{{"moderators", {{"78", 1}}}});
    EXPECT_FALSE(VersionGame::DEBUG);
    applied(Json{{"moderators", {{"77", 1}}}});
    EXPECT_TRUE(VersionGame::DEBUG);
}

TEST_F(Reply, ARefreshedSaveFeedsTheRecordsAndItsEvents)
{
    Json& local = save();
    // Lives come back with the time elapsed since life_time. Setting it to the clock's start
    // leaves no time elapsed, so the life of 0 is not refilled before it is checked.
    local["user"]["life_time"] = WALL_START_MS / 1000;
    local["user"]["life"] = 0;
    local["user"]["coins"] = 12;
    Connection::save(save());
    lastUserEvent = -1;
    Connection::GLOBAL_DISPATCHER().addEventListener(std::string(NetworkEvent::UPDATE_USER), &recordUser);
    // Despite its name the call keeps the stored 12 coins and 0 lives. It hands them to the player
    // object, sends the user event and leaves the booster records filled.
    Connection::clearUserData("no");
    Connection::GLOBAL_DISPATCHER().removeEventListener(std::string(NetworkEvent::UPDATE_USER), &recordUser);
    EXPECT_EQ(lastUserEvent, 0);
    EXPECT_EQ(JsonRead::intAt(user(), "life"), 0);
    EXPECT_EQ(User::player().coins(), 12);
    EXPECT_EQ(UserBoosters::list().size(), 12u);
}

TEST_F(Reply, TheFriendsListsGoToTheFriendsDataAndAQuestIsAnnounced)
{
    std::vector<std::pair<std::string, Json>> lists;
    ConnectionLinks::friendsData = [&lists](const std::string& key, const Json& value) {
        lists.emplace_back(key, value);
    };
    int quests = 0;
    // The handler captures a local counter, so it cannot be removed by function pointer. This
    // object stands as its owner, and removeListenersOf takes away what was registered under it.
    auto listener = pf::make<pf::Object>();
    Connection::GLOBAL_DISPATCHER().addEventListener(std::string(NetworkEvent::QUEST), listener.get(),
                                                     [&quests](pf::Object&, pf::Event&) { ++quests; });
    applied(Json{{"friends_jammed", {{{"uid", "5"}}}},
                 {"three_days_lost", {"6"}},
                 {"vip_friends", {"7", "8"}},
                 {"quest", {{"id", 1}}}});
    Connection::GLOBAL_DISPATCHER().removeListenersOf(listener.get());
    // The link holds a reference to the local list and would dangle once the test returns.
    ConnectionLinks::friendsData = {};
    // The three lists may arrive in any order, so they are sorted by key before the comparison.
    std::sort(lists.begin(), lists.end());
    EXPECT_EQ(lists, (std::vector<std::pair<std::string, Json>>{{"friends_jammed", Json{{{"uid", "5"}}}},
                                                                {"three_days_lost", Json{"6"}},
                                                                {"vip_friends", Json{"7", "8"}}}));
    EXPECT_EQ(quests, 1);
}

// Covers the support address by language, the network check and the mail request, the last two
// answered by the peer server.
TEST_F(Reply, TheSupportReportAndTheMailCheckUseTheServerLink)
{
    hd::test::GameServerPeer& server = useServer();
    Connection::REPORT_EMAILS_LIST = Json{{"ru", "help@example.invalid"}, {"en", "support@example.invalid"}};
    ReportLinks& report = ReportLinks::current();
    EXPECT_EQ(report.supportAddress("en"), "support@example.invalid");
    // A language without an entry gives an empty address and does not fall back to the English
    // one.
    EXPECT_EQ(report.supportAddress("de"), "");
    std::vector<bool> reached;
    report.checkNetwork([&reached](bool online) { reached.push_back(online); });
    // The answer comes in a later frame, so the test waits for the first one. Comparing the whole
    // vector then also rules out a second call by that point.
    ASSERT_TRUE(runUntil([&] { return !reached.empty(); }));
    EXPECT_EQ(reached, std::vector<bool>{true});

    server.onCommand("check_mail_in", [](const nlohmann::json&) {
        return Json{{"mail_in", {{{"id", "m1"}, {"from_user_id", "5"}, {"request_id", 6}, {"value", 1}}}}};
    });
    Connection::getSocialMail();
    ASSERT_TRUE(runUntil([] { return !UserMail::getInMail().empty(); }));
    EXPECT_EQ(server.commands().back().act, "check_mail_in");
    // The list is static, so it is set back to null for the tests that follow.
    Connection::REPORT_EMAILS_LIST = Json();
}

// The reply mixes many keys with one useful change, the coins. Comparing the whole save catches a
// side effect of any of the others, which checks on single fields could miss.
TEST_F(Reply, KeysTheGameHasNoUseForChangeNothing)
{
    hd::test::GameServerPeer& server = useServer();
    ASSERT_TRUE(probe());
    user()["coins"] = 40;
    Connection::save(save());
    // A copy, not a reference: it must stay as the save was before the reply, with the coins as
    // the one expected difference.
    Json expected = save();
    expected["user"]["coins"] = 45;
    // Every reply stamps the save and writes the free boosters' timers.
    for (const char* stamped : {"timestamp", "boosters_timers"}) {
        expected.erase(stamped);
    }
    server.onCommand("v_action", [](const nlohmann::json&) {
        return Json{{"bank_coins", 500},
                    {"location", {{"id", 9}}},
                    {"v_action", {{"complete", true}, {"conditions", {{"status", {{"ready", true}}}}}}},
                    {"gifts", {{{"id", 3}, {"count", 5}}}},
                    {"ny_gifts", {{"r_id", 4}}},
                    {"news", "a new location"},
                    {"hardcore_user", {{"level", 40}, {"coins", 900}}},
                    {"boosters", {{{"booster_id", 2}, {"count", 99}}}},
                    {"user", {{"coins", 45}}}};
    });
    const std::size_t boosters = UserBoosters::list().size();
    Connection::viralActionProgress(1);
    // The coins reaching 45 is the sign that the reply has been applied. Comparing the save
    // earlier could pass simply because nothing had happened yet.
    ASSERT_TRUE(runUntil([&] { return User::player().coins() == 45; }));
    ASSERT_EQ(server.commands().size(), 1u);
    EXPECT_EQ(server.commands()[0].request["act"], "v_action");
    EXPECT_EQ(server.commands()[0].request["va_status"], 1);
    Json stored = save();
    for (const char* stamped : {"timestamp", "boosters_timers"}) {
        stored.erase(stamped);
    }
    EXPECT_EQ(stored, expected);
    EXPECT_EQ(UserBoosters::list().size(), boosters);
    EXPECT_FALSE(ViralAction::instance().getAction());
}

namespace {

// JSON texts for the kinds of value a reply may hold: null, numbers, texts, booleans, lists,
// records and nestings of them. 1e308 fits a double but no integer type, so it tests the
// conversion to int.
const char* const SHAPES[] = {
    "null",
    "0",
    "-7",
    "1e308",
    "\"\"",
    "\"0\"",
    "\"abc\"",
    "true",
    "false",
    "[]",
    "{}",
    "[null]",
    "[[]]",
    "[{}]",
    "{\"a\": {}}",
    "[{\"booster_id\": [], \"count\": {}, \"level_id\": null}]",
    "\"\\u00ff\\ud83c\\udf45\"",
};

// The entries from bank_coins to the end are the ones KeysTheGameHasNoUseForChangeNothing sends
// with sensible values; here they get odd ones too.
const char* const KEYS[] = {
    "user",
    "levels",
    "user_boosters",
    "friends_level",
    "timestamp",
    "instance",
    "new_game",
    "new_hardcore_game",
    "curr_top",
    "next_top",
    "my_time",
    "lock_time",
    "unl",
    "mail_in",
    "mail_out",
    "stock",
    "friends_lock",
    "friends_unlocks",
    "wheel_prizes",
    "v_help",
    "moderators",
    "jammed_status",
    "friends_list_actions",
    "new_year_amulet_time",
    "buy_status",
    "error",
    "var1",
    "var2",
    "collected_friends",
    "help_jammed_level",
    "bank_coins",
    "location",
    "v_action",
    "gifts",
    "ny_gifts",
    "news",
    "hardcore_user",
    "boosters",
};

// Tells whether a save is still usable: a user record, a booster list, and four user fields that
// are present as a number or text. Text is allowed because JsonRead reads numbers from it.
// max_life and level must also be above zero, while life and coins may be zero.
bool wholeSave(const Json& local)
{
    const Json* user = JsonRead::find(local, "user");
    if (!user || !user->is_object() || !local["user_boosters"].is_array()) {
        return false;
    }
    for (const char* field : {"life", "max_life", "coins", "level"}) {
        const Json* value = JsonRead::find(*user, field);
        if (!value || (!value->is_number() && !value->is_string())) {
            return false;
        }
    }
    return JsonRead::intAt(*user, "max_life") > 0 && JsonRead::intAt(*user, "level") > 0;
}

} // namespace

// The save is not renewed between cases, so each of the 38 keys with its 17 shapes meets whatever
// the earlier replies left behind. Damage that shows just after several replies is found as well.
TEST_F(Reply, RepliesOfAnyShapeNeverThrowNorSpoilTheSave)
{
    Res::setLevels(std::string("{}"));
    ConnectionLinks::showLevelDialog = [](bool, const LevelAnswer&) {};
    for (const char* key : KEYS) {
        for (const char* shape : SHAPES) {
            Json value = JsonRead::parse(shape);
            // Puts the same odd value into seven user fields at once, so no sound field is there
            // to cover for a bad one.
            Json user = Json{{"life", value},    {"max_life", value}, {"coins", value},       {"level", value},
                             {"my_time", value}, {"seeds", value},    {"level_played", value}};
            EXPECT_NO_THROW(applied(Json{{key, value}})) << key << " " << shape;
            EXPECT_NO_THROW(applied(Json{{"user", user}})) << shape;
            // A level dialog opens on the fourth frame after its reply, so four frames let such
            // delayed work run within the case that caused it.
            runFrames(4);
            ASSERT_TRUE(wholeSave(Connection::load())) << key << " " << shape;
        }
    }
    // These texts are empty, no JSON at all, JSON that is not a record, cut off, or not valid
    // UTF-8. Each has to give null without throwing.
    for (const char* text : {"", "error", "null", "[]", "5", "\"x\"", "{", "{\"user\": ", "\xff\xfe"}) {
        EXPECT_TRUE(Connection::parseResponse(text).is_null()) << text;
    }
    EXPECT_TRUE(wholeSave(Connection::load()));
    Res::reset();
}
