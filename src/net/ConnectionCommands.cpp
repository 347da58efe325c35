/*
 * Turns the game's actions into commands for the game server. Some first ask NetworkChecker and
 * then either go out through sendCommand or run an emulation on the device's save; others are sent
 * at once. Replies are mostly applied by parseResponse, directly or through applyReply. A
 * completion either travels inside the reply callback or waits in a static slot of
 * ConnectionDetail, where a newer call of the same command replaces it. startLevel and endGame are
 * tied by startLevelBeenCalled: the first raises it, the second lowers it.
 */
#include "net/Connection.h"

#include "data/RecordLinks.h"
#include "data/User.h"
#include "data/Userlevels.h"
#include "net/ConnectionDetail.h"
#include "net/ConnectionLinks.h"
#include "net/NetworkEvent.h"
#include "net/mobile/NetworkChecker.h"
#include "net/socialapi/ZelSocApi.h"
#include "utils/Log.h"
#include "utils/VersionGame.h"

#include <nlohmann/json.hpp>

#include <memory>

namespace hd {

using namespace JsonRead;

namespace {

// The link is optional: without it the commands carry an empty list.
std::string friendsList()
{
    return ConnectionLinks::friendsList ? ConnectionLinks::friendsList() : std::string();
}

// Reads the network at the moment of the call, so a callback that asks again notices a switch made
// while the probe was out.
bool onNoNetwork()
{
    return ZelSocApi::network == ZelSocApi::NO;
}

/// The emulation of one call of a probed command: it runs at most once, whether the probe or the exchange asks.
class EmulateOnce {
public:
    explicit EmulateOnce(std::function<void()> emulation)
        : _state(std::make_shared<State>(State{std::move(emulation), false}))
    {
    }

    void operator()() const
    {
        // Both the probe's callback and the error callback may hold a copy; whichever comes second
        // ends here.
        if (_state->done) {
            return;
        }
        // Set before the emulation runs, so that a call made from inside it cannot start it again.
        _state->done = true;
        _state->emulation();
    }

private:
    struct State {
        std::function<void()> emulation;
        bool done;
    };
    // Shared by the copies: std::function and lambda captures copy the object, and a flag held by
    // value would let each copy run the emulation once.
    std::shared_ptr<State> _state;
};

/// The pattern of the probed commands: send when online on a social network, with the emulation as the error
/// callback; otherwise emulate.
void probed(const std::string& command, Json params, Connection::ReplyCallback onReply, EmulateOnce emulate)
{
    // Everything is captured by value, because the answer may come after the caller's arguments
    // are gone.
    NetworkChecker::getInstance().checkNetwork([command, params, onReply, emulate](bool online) {
        if (online && !onNoNetwork()) {
            // From here the emulation runs only if the exchange fails.
            Connection::sendCommand(command, onReply, params, emulate);
            return;
        }
        emulate();
    });
}

// For commands that need neither a probe nor an emulation: no error callback is given, so a failed
// exchange changes nothing here.
void sendApplied(const std::string& command, const Json& params)
{
    Connection::sendCommand(command, ConnectionDetail::applyReply, params);
}

// The request then holds just the fields that sendCommand adds itself.
void sendApplied(const std::string& command)
{
    Connection::sendCommand(command, ConnectionDetail::applyReply);
}

/// The error callback of an exchange whose completion waits in slot: a failed exchange drops that completion, so
/// that a later reply does not run it, and runs onFail instead.
Connection::Callback failedOnce(Connection::Callback& slot, Connection::Callback onFail)
{
    // The slot is held by reference and must outlive the exchange, which the static members of
    // ConnectionDetail do.
    return [&slot, onFail = std::move(onFail)] {
        // Emptied before onFail runs: onFail may start the same command again, and clearing
        // afterwards would drop the new completion.
        slot = {};
        if (onFail) {
            onFail();
        }
    };
}

} // namespace

bool Connection::startLevelBeenCalled = false;

// Logs in without a probe: it relies on the stored networkAvailable flag, and a failed exchange
// falls back to the same emulation as the offline case.
void Connection::auth()
{
    Json& local = load();
    if (VersionGame::OFFLINE || !NetworkChecker::networkAvailable || onNoNetwork()) {
        ConnectionDetail::emulateAuth();
        return;
    }
    ConnectionLinks::call(ConnectionLinks::useRegistryProfile);
    const Json& parameters = ZelSocApi::flashvars;
    std::string userId = textAt(parameters, "user_id");
    std::string viewerId = textAt(parameters, "viewer_id");
    Json profile = ConnectionLinks::loginProfile ? ConnectionLinks::loginProfile() : Json::object();
    // ref_user is filled only when the two ids differ: user_id 9 with viewer_id 7 sends 9, while 7
    // with 7 sends an empty text. A save without a level sends 1, one without a hero sends 0.
    Json params = {{"ref_user", userId != viewerId ? userId : std::string()},
                   {"friends_list", friendsList()},
                   {"vk_referrer", textAt(parameters, "referrer")},
                   {"vk_user", dump(profile.is_object() ? profile : Json::object())},
                   {"login_data", ZelSocApi::loginData()},
                   {"level", local["user"].contains("level") ? local["user"]["level"] : Json(1)},
                   {"hero", local["user"].contains("hero") ? local["user"]["hero"] : Json(0)}};
    EmulateOnce emulate([] { ConnectionDetail::emulateAuth(); });
    sendCommand(
        "auth",
        [](const std::string& reply) {
            // Parsed before AUTH_OK goes out, so that listeners run after the reply has been
            // handled.
            parseResponse(reply);
            GLOBAL_DISPATCHER().dispatchEventWith(std::string(NetworkEvent::AUTH_OK));
            Json& saved = load();
            Json user = saved["user"];
            user["hero"] = User::player().hero;
            // A level of 0 or less is not written; the level already in the save then stays.
            if (User::player().level() > 0) {
                user["level"] = User::player().level();
            }
            save(Json{{"user", user}});
        },
        params, emulate);
}

void Connection::startLevel(Callback callback)
{
    // The explicit vector type selects the overload with amulets, which does the work.
    startLevel(std::vector<std::string>{}, std::move(callback));
}

void Connection::startLevel(const std::vector<std::string>& amuletIds, Callback callback)
{
    // A second start before endGame is dropped whole: nothing is sent and its callback does not
    // run.
    if (startLevelBeenCalled) {
        return;
    }
    startLevelBeenCalled = true;
    std::string ids;
    for (const std::string& id : amuletIds) {
        // Joins with commas and no trailing one: ids 3 and 7 give "3", then "3,7".
        ids += (ids.empty() ? "" : ",") + id;
    }
    // Without amulets the key is left out rather than sent empty.
    Json params = ids.empty() ? Json::object() : Json{{"amulets", ids}};
    // An own copy for the emulation, which may run long after the caller's list is gone.
    std::vector<std::string> chosen = amuletIds;
    probed(
        "new_game", params,
        [callback](const std::string& reply) {
            Log::add("startLevel::", reply.size(), "characters");
            parseResponse(reply);
            if (callback) {
                callback();
            }
        },
        EmulateOnce([chosen, callback] { ConnectionDetail::emulateStartLevel(chosen, callback); }));
}

void Connection::loadLevelTopResults(const std::string& levelId, Callback callback)
{
    // The reply runs whatever completion is in the slot when it arrives, so of two overlapping
    // requests the later one's is used. The emulation keeps the callback of its own call.
    ConnectionDetail::levelTopCallback = callback;
    probed(
        "level_top", Json{{"level", levelId}, {"friends_list", friendsList()}},
        [](const std::string& reply) {
            parseResponse(reply);
            // Copied out before the call, because the completion may load another level's results
            // and so replace the slot while it runs.
            Callback done = ConnectionDetail::levelTopCallback;
            if (done) {
                done();
            }
        },
        EmulateOnce([levelId, callback] { ConnectionDetail::emulateLevelTop(levelId, callback); }));
}

void Connection::endGame(int level, int score, int endCode, Callback onDone)
{
    // Lowered whatever the result and before any network check, so that the next startLevel is let
    // through.
    startLevelBeenCalled = false;
    // A value of 0 or less means no limit. With a limit of 300, level 305 sets lastLevelReached
    // and is handled as 300 from here on; level 299 passes unchanged.
    int most = RecordLinks::maxLevelAvailable;
    ConnectionDetail::lastLevelReached = most > 0 && level >= most;
    if (ConnectionDetail::lastLevelReached) {
        level = most;
    }
    if (ConnectionLinks::mapIsInited && ConnectionLinks::mapIsInited() && ConnectionLinks::refreshMapLevel) {
        ConnectionLinks::refreshMapLevel(level);
    }
    // An endCode of 0 is a win; only a win touches the records and the save here.
    if (endCode == 0) {
        // Read before saveLevelRecord, which may raise the player's level; the comparison below
        // needs the old value.
        const int opened = User::player().level();
        Userlevels::saveLevelRecord(level, score);
        // The win is kept on the device at once: a reply that brings no list of levels leaves it in the save, so
        // that reading the save again (offline, or after a switch of network) does not take it back.
        Json& local = load();
        local["levels"] = Userlevels::toJson();
        if (User::player().level() != opened) {
            local["user"]["level"] = User::player().level();
        }
        save(local);
    }
    EmulateOnce emulate([level, endCode] { ConnectionDetail::emulateEndGame(level, endCode); });
    Json params = {{"level", level}, {"score", score}, {"success", endCode}, {"friends_list", friendsList()}};
    // Does not use probed, because playing without a network must also send the save to the mobile
    // server after the emulation has updated it.
    NetworkChecker::getInstance().checkNetwork([params, onDone, emulate](bool online) {
        if (!online) {
            emulate();
            return;
        }
        if (onNoNetwork()) {
            emulate();
            ConnectionLinks::call(ConnectionLinks::sendSaveToMobServer);
            return;
        }
        // Parked only when the command really goes out; emulateEndGame takes no completion.
        ConnectionDetail::onDoneEndGameCallback = onDone;
        sendCommand(
            "end_game",
            [](const std::string& reply) {
                parseResponse(reply);
                // Moved out and the slot emptied before the call, so that the completion runs once
                // and may itself end another game. The explicit clearing is needed because a
                // moved-from std::function has no specified content.
                Callback done = std::move(ConnectionDetail::onDoneEndGameCallback);
                ConnectionDetail::onDoneEndGameCallback = {};
                if (done) {
                    done();
                }
            },
            params, emulate);
    });
}

// A negative amount is a charge: emulateBuy passes the price with a minus sign.
void Connection::sendSeeds(int amount, Callback callback)
{
    probed(
        "addCoins", Json{{"coins", amount}},
        [callback](const std::string& reply) {
            // Runs before the reply is applied: for a purchase this takes the price off
            // pendingCharges first, so that the charge is not counted both there and in the new
            // gold.
            if (callback) {
                callback();
            }
            parseResponse(reply);
        },
        EmulateOnce([amount, callback] { ConnectionDetail::emulateAddCoins(amount, callback); }));
}

// The callback gets true after a server reply and false when the use stayed on the device. The
// unit is spent in the save in either case, before the network is looked at.
void Connection::updateBooster(int boosterId, std::function<void(bool)> callback)
{
    ConnectionDetail::spendBooster(boosterId);
    if (ConnectionLinks::levelOnScreen && ConnectionLinks::trackUseBooster) {
        // Only uses inside a level are tracked; 0 or less means that none is on screen.
        if (int level = ConnectionLinks::levelOnScreen(); level > 0) {
            ConnectionLinks::trackUseBooster(boosterId, level);
        }
    }
    auto offline = [callback] {
        checkSocNetLost();
        if (callback) {
            callback(false);
        }
    };
    // Without a social network there is nothing to probe, and checkSocNetLost is not called.
    if (onNoNetwork()) {
        if (callback) {
            callback(false);
        }
        return;
    }
    NetworkChecker::getInstance().checkNetwork([boosterId, callback, offline](bool online) {
        // Asked again, as the network may have changed while the probe was out.
        if (!online || onNoNetwork()) {
            offline();
            return;
        }
        // Each exchange completes its own use: a booster used in the level may still be out when the last chance's
        // five moves are used, and either may end first.
        auto done = std::make_shared<std::function<void(bool)>>(callback);
        // A lost exchange goes on as offline: the unit stays spent and the save goes to the server with the next
        // command.
        EmulateOnce lost([done, offline] {
            *done = {};
            // The shared completion is emptied first, so a reply arriving after the failure is
            // still applied but finds nothing to run. The offline path holds its own copy of the
            // callback.
            offline();
        });
        sendCommand(
            "update_booster",
            [done](const std::string& reply) {
                parseResponse(reply);
                // The timers follow the boosters just parsed, so they are updated after the reply
                // and then stored.
                ConnectionDetail::updateBoostersTimers();
                ConnectionDetail::saveBoostersTimers();
                std::function<void(bool)> completion = std::move(*done);
                *done = {};
                if (completion) {
                    completion(true);
                }
            },
            Json{{"booster_id", boosterId}}, lost);
    });
}

void Connection::getSocialMail()
{
    NetworkChecker::getInstance().checkNetwork([](bool online) {
        if (!online || onNoNetwork()) {
            return;
        }
        sendCommand("check_mail_in", [](const std::string& reply) {
            // An error while applying the mail is logged and ends here instead of leaving the
            // reply callback.
            try {
                parseResponse(reply);
            } catch (const std::exception& error) {
                Log::add("getSocialMail:: error", error.what());
            }
        });
    });
}

void Connection::up()
{
    NetworkChecker::getInstance().checkNetwork([](bool online) {
        if (online) {
            sendApplied("up");
        }
    });
}

// Sends the same command as up, but without a probe, and opens the shop only after the reply, so
// that it shows the boosters just received.
void Connection::getUserBoosterData()
{
    sendCommand("up", [](const std::string& reply) {
        parseResponse(reply);
        ConnectionLinks::call(ConnectionLinks::hideWaitOverlay);
        ConnectionLinks::call(ConnectionLinks::showShop);
    });
}

void Connection::wheel(std::string_view action)
{
    // The inner object travels as text: w_data is a string holding JSON, not a nested object. The
    // pack and jammed level commands do the same.
    sendApplied("wheel", Json{{"w_data", dump(Json{{"action", action}})}});
}

void Connection::packs(std::string_view action)
{
    sendApplied("packs", Json{{"pack_data", dump(Json{{"action", action}})}});
}

void Connection::packs(int level, const std::string& record)
{
    sendApplied("packs", Json{{"pack_data", dump(Json{{"level", level}, {"data", record}})}});
}

void Connection::increase_friends_list_counter()
{
    sendApplied("friends_help");
}

void Connection::accept_help_jammed_level(std::string_view action, HelpCallback callback)
{
    // Stored before sending, since applyReply receives only the reply text and no completion.
    ConnectionDetail::onJammedCallback = std::move(callback);
    sendApplied("jammedlevel", Json{{"j_data", dump(Json{{"action", action}})}});
}

void Connection::accept_help_jammed_level(std::string_view action, const std::string& userId, HelpCallback callback)
{
    ConnectionDetail::onJammedCallback = std::move(callback);
    sendApplied("jammedlevel", Json{{"j_data", dump(Json{{"action", action}, {"user_id", userId}})}});
}

void Connection::viralActionProgress(int status)
{
    ConnectionDetail::viralProgress(Json{{"va_status", status}});
}

void ConnectionDetail::viralProgress(const Json& progress)
{
    sendApplied("v_action", progress.is_object() ? progress : Json::object());
}

void Connection::viralActionPayOut()
{
    sendApplied("v_action_pay_out");
}

void Connection::openGift(const std::string& giftId, Callback callback, Callback onFail)
{
    ConnectionDetail::openGiftCall = std::move(callback);
    // Stays 0 if idNumber stores nothing for the given text.
    long long id = 0;
    idNumber(giftId, id);
    sendCommand(
        "open_gift",
        [](const std::string& reply) {
            parseResponse(reply);
            Callback done = std::move(ConnectionDetail::openGiftCall);
            ConnectionDetail::openGiftCall = {};
            if (done) {
                done();
            }
        },
        Json{{"r_id", id}}, failedOnce(ConnectionDetail::openGiftCall, std::move(onFail)));
}

void Connection::accept_NY_Gift(const std::string& mailValue, Callback callback, Callback onFail)
{
    // Unlike openGift, the reply goes to the plain applyReply, so the completion is not run from
    // this function; a failure empties the slot.
    ConnectionDetail::openNYGiftCall = std::move(callback);
    long long id = 0;
    idNumber(mailValue, id);
    sendCommand("accept_ny_gift", ConnectionDetail::applyReply, Json{{"r_id", id}},
                failedOnce(ConnectionDetail::openNYGiftCall, std::move(onFail)));
}

void Connection::acceptRequest(const std::string& mailSource)
{
    // The parsed mail is const, and reading a missing key of a const JSON object with [] is not
    // allowed. Each field is therefore looked up first and sent as an empty text when absent.
    const Json mail = JsonRead::parse(mailSource);
    sendApplied("accept", Json{{"friend_id", find(mail, "user_id") ? mail["user_id"] : Json("")},
                               {"request_id", find(mail, "request_id") ? mail["request_id"] : Json("")},
                               {"value", find(mail, "value") ? mail["value"] : Json("")}});
}

void Connection::openLocation()
{
    sendApplied("open_location");
}

void Connection::updateAmulet()
{
    sendApplied("send_user_booster");
}

void Connection::updateNewYearAmulet()
{
    sendApplied("update_new_year_amulet");
}

// Has no probe and no emulation: the callback runs only after a reply. It travels in the lambda,
// so overlapping requests keep their own.
void Connection::loadHardcoreLevelTopResults(const std::string& levelId, Callback callback)
{
    sendCommand(
        "hardcore_level_top",
        [callback](const std::string& reply) {
            parseResponse(reply);
            if (callback) {
                callback();
            }
        },
        Json{{"level", levelId}, {"friends_list", friendsList()}});
}

void Connection::paymentHardcoreLevel(const std::string& levelId, Callback callback)
{
    ConnectionLinks::call(ConnectionLinks::showWaitOverlay);
    ConnectionDetail::paymentCompleteCallback = std::move(callback);
    sendCommand(
        "payment_hard_level",
        [](const std::string& reply) {
            parseResponse(reply);
            // The overlay goes before the completion runs, so that the completion may put up a
            // screen or overlay of its own.
            ConnectionLinks::call(ConnectionLinks::hideWaitOverlay);
            Callback done = std::move(ConnectionDetail::paymentCompleteCallback);
            ConnectionDetail::paymentCompleteCallback = {};
            if (done) {
                done();
            }
        },
        Json{{"idLevel", levelId}});
}

void Connection::quest(int questId)
{
    sendApplied("quest", Json{{"quest_id", questId}});
}

void Connection::useViralHelp(int level, Callback callback)
{
    ConnectionDetail::useViralHelpCall = std::move(callback);
    sendApplied("v_help", Json{{"level", level}});
}

void Connection::enable_tutorial(int flag)
{
    // With an empty reply callback the answer is not applied.
    sendCommand("enable_tutorial", {}, Json{{"enable", flag}});
}

void Connection::collectCoinFromFriend(const std::string& friendId, Callback callback)
{
    ConnectionDetail::collectCoinCallback = std::move(callback);
    // Without a friend's id the key is left out.
    sendApplied("collect_coin", friendId.empty() ? Json::object() : Json{{"friend_id", friendId}});
}

void Connection::resetMemcache()
{
    sendApplied("reset_memcache");
}

void Connection::openAllLevels()
{
    sendApplied("open_all");
}

void Connection::openAllLevels3Star()
{
    sendApplied("open_all_3");
}

} // namespace hd
