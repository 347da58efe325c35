/*
 * Plays the game server for an automated run, keeping a small model of the player's level, coins,
 * lives and best scores, and answering game commands from it. prepare seeds that model from the
 * device's saves and registers the handlers; each of them takes _mutex before calling answer,
 * misbehave or answerMobile, so those helpers and note rely on the lock being held already. Some
 * exchanges are deliberately spoilt, and note records the figures that replies carry, sound or
 * spoilt. gave and gaveScore then tell whether a value seen in the game can have come from a
 * reply.
 */
#include "MonkeyPeer.h"

#include "tests/support/FakeSocialNetwork.h"
#include "tests/support/GameServerPeer.h"

#include "net/Connection.h"
#include "net/mobile/MobileNetworkingManager.h"
#include "net/mobile/SignType.h"
#include "net/socialapi/Networks/OrderBox.h"
#include "net/socialapi/ZelSocApi.h"
#include "platform/desktop/DeploymentSettings.h"

#include <algorithm>
#include <chrono>

namespace devtool {

namespace {

using hd::Json;
using hd::test::PeerReply;

// Given both to the GameServerPeer and to the "signing_suffix" setting; the two have to be the
// same string.
constexpr const char* SIGNING_SUFFIX = "m0n";
/// Out of a hundred game-server exchanges, how many fail in one way or another.
constexpr int FAILING_PERCENT = 25;
/// Out of a thousand, how many freeze the game: the error overlay, the forced update.
constexpr int FREEZING_PERMILLE = 4;
/// Longer than the game's time limit of an exchange.
constexpr int LATE_MS = 6500;
constexpr std::size_t TOO_LARGE = 3 * 1024 * 1024;
/// How often the probe and the remote configuration may change their answers.
constexpr int PROBE_CHANGE_FRAMES = 400;

long long nowSeconds()
{
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Reads an integer from a value that may be a number or a string. Strings go through std::stoi,
// which takes leading digits, so "12abc" gives 12, while "many" or a number too large for int
// throws and ends in the fallback. Null, booleans, arrays and objects give the fallback as well.
int number(const Json& value, int fallback)
{
    if (value.is_number()) {
        return value.get<int>();
    }
    if (value.is_string()) {
        try {
            return std::stoi(value.get<std::string>());
        } catch (const std::exception&) {
        }
    }
    return fallback;
}

// Puts a reply through the server's own encoding, so that a fault built with it lies in the
// content and not in the wrapping. Replies made with PeerReply::text alone skip this step.
PeerReply encoded(const Json& reply)
{
    return PeerReply::text(hd::test::GameServerPeer::encodeReply(reply));
}

/// The run's network: a real network's order, which asks the device's store and takes the wait overlay away when
/// there is none, as on the desktop. The plain double keeps its orders for a test to answer, and the bank's wait
/// would stand for ever.
class MonkeyNetwork : public hd::test::FakeSocialNetwork {
public:
    using FakeSocialNetwork::FakeSocialNetwork;

    // The second number is ignored. The callback is moved into the order box, so nothing here can
    // call it afterwards.
    void showPaymentOrOrderBox(int needReals, int, const std::string& orderItem, const std::string& orderType,
                               OrderCallback orderCompleteCallback) override
    {
        _orders->order(needReals, orderItem, orderType, std::move(orderCompleteCallback));
    }

private:
    pf::Ref<hd::OrderBox> _orders = pf::make<hd::OrderBox>("OKM");
};

} // namespace

// The seed is mixed with a constant, so _chance does not run in step with another generator
// started from the same seed, yet equal seeds still give an equal _chance.
MonkeyPeer::MonkeyPeer(std::uint64_t seed)
    : _server(std::make_unique<hd::test::GameServerPeer>(SIGNING_SUFFIX)), _chance(seed ^ 0x5eedc0ffeeull)
{
}

// Defined here because std::unique_ptr needs the complete GameServerPeer type to delete it.
MonkeyPeer::~MonkeyPeer() = default;

void MonkeyPeer::prepare()
{
    // The host serves the paths of the game's own address file until the remote configuration names this peer's.
    _server->alsoServe("/server_vantle_mobile/index.php", "/server_mobile/mobile_internet.php",
                       "/server_mobile/mobile.php");
    pf::DeploymentSettings settings;
    settings.set("server_host", _server->http().url("/"));
    settings.set("probe_default_url", _server->probeUrl());
    settings.set(hd::MobileNetworkingManager::CONFIG_URL_SETTING, _server->remoteConfigUrl());
    settings.set("signing_suffix", SIGNING_SUFFIX);
    pf::DeploymentSettings::setCurrent(settings);

    // The server knows what the device last knew.
    Json& save = hd::Connection::load(NETWORK);
    // One branch is a temporary, so the conditional yields a copy, which the reference keeps
    // alive. Later changes to save do not show in it.
    const Json& user = save.contains("user") ? save["user"] : Json::object();
    // The model starts within bounds whatever the save holds: a saved life of -3 becomes 0 here,
    // while the loop below records the -3 itself as given.
    _level = std::max(1, number(user.value("level", Json(1)), 1));
    _coins = std::max(0, number(user.value("coins", Json(0)), 0));
    _life = std::max(0, number(user.value("life", Json(5)), 5));
    // Lives and gold below 0 in the device's saves came from replies of the servers of an earlier start, which that
    // start's checks let pass; the game starts again from them.
    for (const char* network : {NETWORK, "no"}) {
        // A missing figure reads as 0 and is therefore not recorded, since only values below 0
        // count here.
        const Json& kept = hd::Connection::load(network);
        const Json& figures = kept.contains("user") ? kept["user"] : Json::object();
        if (const int life = number(figures.value("life", Json(0)), 0); life < 0) {
            _givenLives.insert(life);
        }
        if (const int coins = number(figures.value("coins", Json(0)), 0); coins < 0) {
            _givenCoins.insert(coins);
        }
    }
    // These scores enter the model only. gaveScore knows them once a reply has listed them. If a
    // level appears twice, the later record wins.
    if (save.contains("levels") && save["levels"].is_array()) {
        for (const Json& record : save["levels"]) {
            if (record.is_object()) {
                _scores[number(record.value("level_id", Json(0)), 0)] = number(record.value("score", Json(0)), 0);
            }
        }
    }

    // Registered after the model is filled, because from here on handlers may read and change it.
    for (const char* act : {"auth", "level_top", "new_game", "end_game"}) {
        _server->onCommand(act, [this, act = std::string(act)](const Json& request) {
            std::lock_guard lock(_mutex);
            Json reply = answer(act, request);
            // Recorded before the reply leaves, so the game cannot hold a figure that gave does
            // not yet know.
            note(reply);
            return reply;
        });
    }
    _server->misbehaveBy([this](const hd::test::ReceivedCommand& command) {
        std::lock_guard lock(_mutex);
        return misbehave(command);
    });
    _server->onMobile([this](const hd::test::ReceivedSave& request) {
        std::lock_guard lock(_mutex);
        return answerMobile(request);
    });
}

void MonkeyPeer::installNetwork()
{
    // The adapter gets the same USER_ID that moveSaveToNetwork writes into the save, so the two
    // agree on who the player is.
    hd::ZelSocApi::setAdapterFactory(NETWORK, [](const Json&) { return pf::make<MonkeyNetwork>(USER_ID); });
    // The login succeeds at once: done is called before this function returns.
    hd::MobileNetworkingManager::setLogin(NETWORK, [](hd::MobileNetworkingManager::LoginDone done) {
        done(true, Json{{"auth_key", "monkey"}});
    });
}

// Stamps the given save with the run's user, stores it under NETWORK, and marks the "no" save as
// belonging to that network. The caller's object is changed too. prepare reads its figures from
// the NETWORK save, so a save moved after prepare does not reach the model.
void MonkeyPeer::moveSaveToNetwork(Json& save)
{
    save["user"]["uid"] = USER_ID;
    hd::Connection::save(save, NETWORK);
    Json& offline = hd::Connection::load("no");
    offline["network"] = NETWORK;
    offline["currLocSaveSign"] = hd::SignType::UID;
    hd::Connection::save(offline, "no");
}

// Changes the probe and the configuration on about one frame in 401, and each choice stays until
// the next change. It draws from the caller's generator and touches only _server, not the fields
// under _mutex, so it takes no lock.
void MonkeyPeer::frame(std::mt19937_64& chance)
{
    if (std::uniform_int_distribution<int>(0, PROBE_CHANGE_FRAMES)(chance) != 0) {
        return;
    }
    // Mostly online; now and then offline, or a probe that never answers in time.
    const int kind = std::uniform_int_distribution<int>(0, 19)(chance);
    // Of the 20 equally likely values, 0 to 16 give "1", 17 gives "0", 18 stalls and 19 fails with
    // status 500.
    _server->setProbe(kind < 17   ? PeerReply::text("1")
                      : kind < 18 ? PeerReply::text("0")
                      : kind < 19 ? PeerReply::stall(3000)
                                  : PeerReply::text("", 500));
    // Drawn separately from the probe, so a good probe can meet a broken configuration and the
    // reverse.
    const int config = std::uniform_int_distribution<int>(0, 19)(chance);
    _server->setRemoteConfig(config < 17   ? PeerReply::text(_server->configuration())
                             : config < 18 ? PeerReply::nonsense()
                             : config < 19 ? PeerReply::text("[1,2,3]")
                                           : PeerReply::text(R"({"soc":{"ok":17},"mobile":[],"internet":null})"));
}

std::string MonkeyPeer::describe() const
{
    std::map<std::string, int> acts;
    for (const hd::test::ReceivedCommand& command : _server->commands()) {
        ++acts[command.act];
    }
    std::string line = "network " + hd::ZelSocApi::network + ", server heard";
    for (const auto& [act, count] : acts) {
        line += " " + act + " " + std::to_string(count);
    }
    // Needed for _failed, which misbehave raises under the same lock.
    std::lock_guard lock(_mutex);
    return line + " (" + std::to_string(_failed) + " failed), backend " +
           std::to_string(_server->mobileRequests().size()) + ", probes " + std::to_string(_server->probeCount()) +
           ", configurations " + std::to_string(_server->remoteConfigCount());
}

Json MonkeyPeer::userFigures() const
{
    return Json{{"level", _level}, {"coins", _coins}, {"life", _life}, {"max_life", 5}, {"my_time", 1800}};
}

// Starts as an array, so that having no scores gives an empty list and not null; note counts an
// empty list too.
Json MonkeyPeer::levelList() const
{
    Json levels = Json::array();
    for (const auto& [level, score] : _scores) {
        levels.push_back({{"level_id", level}, {"score", score}});
    }
    return levels;
}

// Builds the proper reply to a command and moves the model on with it. _life never drops below 0
// here, because a game is refused at 0 before anything is subtracted.
Json MonkeyPeer::answer(const std::string& act, const Json& request)
{
    // Raised for each command answered here, though only "auth" sends it, so a later login carries
    // a higher number than an earlier one.
    ++_instance;
    if (act == "auth") {
        return {{"user", userFigures()}, {"levels", levelList()}, {"timestamp", nowSeconds()}, {"instance", _instance}};
    }
    if (act == "level_top") {
        return {{"new_game", {{"id", number(request.value("level", Json("1")), 1)}, {"top", Json::array()}}}};
    }
    if (act == "new_game") {
        if (_life == 0) {
            return {{"new_game", "no_life"}};
        }
        --_life;
        // Only the changed life is sent, so note records no level or coins for this reply.
        return {{"user", {{"life", _life}, {"my_time", 1800}}}};
    }
    // The end of a level: a win keeps its best score and opens the next level.
    const int level = number(request.value("level", Json(0)), 0);
    // A success of 0 means a win, and a missing one reads as 1, a loss. Winning level 3 with 120
    // against a best of 90 stores 120, raises _level to at least 4 and gives back a life, up to 5.
    // A loss returns an empty object, and the life taken by "new_game" stays lost.
    if (number(request.value("success", Json(1)), 1) == 0 && level > 0) {
        int& best = _scores[level];
        best = std::max(best, number(request.value("score", Json(0)), 0));
        _level = std::max(_level, level + 1);
        ++_life;
        _life = std::min(_life, 5);
        return {{"user", userFigures()}, {"levels", levelList()}};
    }
    return Json::object();
}

// Decides whether a command gets a spoilt reply; an empty result means that no fault was chosen.
// Faults that carry user figures or level lists must pass through note, or gave and gaveScore
// would deny values that the game really received.
std::optional<PeerReply> MonkeyPeer::misbehave(const hd::test::ReceivedCommand& command)
{
    // Rolled first and apart from the ordinary failures: 0 to 3 out of 0 to 999 freeze. These set
    // _froze and are not counted in _failed.
    if (roll(0, 999) < FREEZING_PERMILLE) {
        _froze = true;
        return roll(0, 1) == 0 ? encoded({{"error", {{"error_message", "Сервер закрыт на обслуживание"}}}})
                               : encoded({{"error", "invalid_game_version"}});
    }
    if (roll(0, 99) >= FAILING_PERCENT) {
        return std::nullopt;
    }
    ++_failed;
    // Fourteen equally likely kinds; the default stands for 13 alone.
    switch (roll(0, 13)) {
    case 0:
        return PeerReply::text("Internal Server Error", 500);
    case 1:
        return PeerReply::stall(LATE_MS);
    case 2:
        return PeerReply::empty();
    case 3:
        return PeerReply::error();
    case 4:
        return PeerReply::nonsense();
    case 5:
        return PeerReply::tooLarge(TOO_LARGE, roll(0, 1) == 0);
    case 6:
        return encoded(Json::array({1, "two", nullptr}));
    case 7:
        // JSON that breaks off in the middle of an object, sent without the encoding.
        return PeerReply::text("{\"user\":{\"level\":");
    case 8: {
        // Ids that name no level, or another level than the one asked for.
        const int wrong = roll(0, 2) == 0 ? 9999 : roll(1, 90);
        Json reply = {{"curr_top", {{"id", wrong}, {"top", false}}},
                      {"next_top", {{"id", "x"}, {"top", Json::array({1, 2})}}}};
        if (command.act == "level_top") {
            reply["new_game"] = {{"id", roll(0, 1) == 0 ? Json(wrong) : Json("abc")}, {"top", false}};
        } else {
            reply["levels"] = levelList();
            // With wrong at 9999 this adds level 10999. The record after it has no score, so note
            // takes level -3 as given 0.
            reply["levels"].push_back({{"level_id", wrong + 1000}, {"score", 5}});
            reply["levels"].push_back({{"level_id", -3}});
        }
        note(reply);
        return encoded(reply);
    }
    case 9: {
        // Figures below zero.
        Json reply = {{"user", {{"coins", -roll(1, 50)}, {"life", -roll(1, 5)}}}};
        note(reply);
        return encoded(reply);
    }
    case 10: {
        // Figures of the wrong type.
        Json reply = {{"user", {{"coins", std::to_string(_coins)}, {"life", "many"}, {"level", nullptr}}},
                      {"user_boosters", "none"},
                      {"my_time", "soon"},
                      {"timestamp", "yesterday"},
                      {"instance", "abc"}};
        note(reply);
        return encoded(reply);
    }
    case 11:
        // Every key that the game reads, each holding a value of a kind it does not expect.
        return encoded({{"mail_in", 5},
                        {"mail_out", "x"},
                        {"stock", "x"},
                        {"unl", Json::array({1})},
                        {"lock_time", "never"},
                        {"friends_level", "z"},
                        {"friends_jammed", 3},
                        {"wheel_prizes", 3},
                        {"pack_data", "q"},
                        {"friends_unlocks", false},
                        {"v_help", 1},
                        {"collected_friends", "all"},
                        {"interview", Json::array()},
                        {"new_year_amulet_time", "later"},
                        {"moderators", Json::array({USER_ID})},
                        {"buy_status", 1}});
    case 12:
        // A complete empty reply with extra characters after its end.
        return PeerReply::text(hd::test::GameServerPeer::encodeReply(Json::object()) + "\n\n====", 200);
    default:
        // Says that no lives are left, whatever _life holds and whichever command was sent.
        return encoded({{"new_game", "no_life"}});
    }
}

// Answers the save backend. Three quarters of requests get the plain reply, whose form depends on
// whether a refund was asked for. Failures here do not count in _failed.
PeerReply MonkeyPeer::answerMobile(const hd::test::ReceivedSave& request)
{
    const bool refund = request.method == "money_back";
    if (roll(0, 99) >= FAILING_PERCENT) {
        return PeerReply::text(refund ? "\"none\"" : "{}");
    }
    switch (roll(0, 6)) {
    case 0:
        return PeerReply::text("", 502);
    case 1:
        return PeerReply::stall(LATE_MS);
    case 2:
        return PeerReply::nonsense();
    case 3:
        return refund ? PeerReply::text(R"({"money_back": "x"})") : PeerReply::text("[]");
    case 4:
        return refund ? PeerReply::text(R"({"money_back": 40})") : PeerReply::text("1");
    // Reached by 5 and 6 out of 0 to 6. The copy is noted because its figures may turn up in the
    // game, but the model keeps its own level, coins and scores.
    default: {
        // Another device's copy of the progress: the player may take it.
        Json copy = {{"user", {{"level", roll(1, 90)}, {"coins", roll(0, 300)}, {"life", roll(0, 5)}}},
                     {"user_boosters", Json::array()},
                     {"levels", Json::array()}};
        const int levels = roll(0, 40);
        for (int level = 1; level <= levels; ++level) {
            copy["levels"].push_back({{"level_id", level}, {"score", roll(50, 400)}});
        }
        note(copy);
        return PeerReply::text(
            Json{{"rewrite", 1}, {"save", copy}, {"device_is_tablet", roll(0, 1) ? "1" : "0"}}.dump());
    }
    }
}

// Records what a reply hands out, using number with a fallback of 0, so an unreadable figure
// counts as a given 0. Absent keys record nothing, and a reply that is not an object is skipped.
void MonkeyPeer::note(const Json& reply)
{
    if (!reply.is_object()) {
        return;
    }
    if (auto user = reply.find("user"); user != reply.end() && user->is_object()) {
        const std::pair<const char*, std::set<int>*> figures[] = {
            {"level", &_givenLevels}, {"coins", &_givenCoins}, {"life", &_givenLives}};
        for (const auto& [name, given] : figures) {
            if (auto value = user->find(name); value != user->end()) {
                given->insert(number(*value, 0));
            }
        }
    }
    if (auto levels = reply.find("levels"); levels != reply.end() && levels->is_array()) {
        ++_levelLists;
        std::set<int> listed;
        for (const Json& record : *levels) {
            if (record.is_object()) {
                const int level = number(record.value("level_id", Json(0)), 0);
                // A level listed twice in one reply counts once, so _listedIn never exceeds
                // _levelLists; gaveScore depends on that.
                if (listed.insert(level).second) {
                    ++_listedIn[level];
                }
                // Each score of a repeated level is kept, since the game may have taken either
                // one.
                _givenScores[level].insert(number(record.value("score", Json(0)), 0));
            }
        }
    }
}

// True if some noted reply, at any time in the run, carried this value. It says nothing about
// which reply was the latest.
bool MonkeyPeer::gave(Figure figure, int value) const
{
    std::lock_guard lock(_mutex);
    const std::set<int>& given = figure == Figure::Level   ? _givenLevels
                                 : figure == Figure::Coins ? _givenCoins
                                                           : _givenLives;
    return given.count(value) != 0;
}

bool MonkeyPeer::gaveScore(int level, int score) const
{
    std::lock_guard lock(_mutex);
    if (score == 0) {
        // A list that left the level out gave it 0.
        auto listed = _listedIn.find(level);
        // After three lists of which two named level 7, 3 > 2 shows that one left it out, so 0 is
        // accepted. If all three named it, 0 must have been given as a score, which the lookup
        // below checks.
        if (_levelLists > (listed == _listedIn.end() ? 0 : listed->second)) {
            return true;
        }
    }
    auto found = _givenScores.find(level);
    return found != _givenScores.end() && found->second.count(score) != 0;
}

} // namespace devtool
