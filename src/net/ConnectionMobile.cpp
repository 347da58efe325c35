/*
 * Exchanges the local save with the mobile backend and settles what comes back. A send loads one
 * store, ties it to the game-service account, signs the text and posts it; the answer then goes
 * either to the refund handling or to the save-conflict handling. A conflict offers two cards:
 * keeping this device sends the save again by force, while taking the other copy merges it into
 * the local save and replays it through the reply parser. A refund waits in a shared amount from
 * the answer until the popup's button credits it. Requests under way sit in one set, so that they
 * can be counted and cancelled together.
 */
#include "net/Connection.h"

#include "net/ConnectionDetail.h"
#include "net/ConnectionLinks.h"
#include "net/mobile/MobileNetworkingManager.h"
#include "net/mobile/gameServices/IGameService.h"
#include "net/socialapi/ZelSocApi.h"
#include "utils/Digest.h"
#include "utils/Log.h"
#include "utils/TextOf.h"
#include "utils/TimeoutUtil.h"
#include "utils/VersionGame.h"

#include "platform/device/IGameServices.h"
#include "platform/http/HttpClient.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <string_view>

namespace hd {

using namespace JsonRead;

namespace {

constexpr int SYNC_REFRESH_FRAMES = 30;

/// The exchanges with the backend under way; each keeps its own handling until it ends.
std::set<pf::Ref<pf::HttpRequest>>& exchanges()
{
    static std::set<pf::Ref<pf::HttpRequest>> running;
    return running;
}

// Adds up the "count" of each entry, so counts of 2 and 3 give 5; a save without a list, or with
// one of another shape, gives 0.
int boosterCount(const Json& save)
{
    int total = 0;
    if (const Json* boosters = find(save, "user_boosters"); boosters && boosters->is_array()) {
        for (const Json& entry : *boosters) {
            total += intAt(entry, "count");
        }
    }
    return total;
}

// Builds one side of the conflict dialog. A save without a player record is read as an empty
// object, so the card can still be built from a copy that is broken or absent.
Json cardOf(const Json& save, const std::string& tablet)
{
    const Json* user = find(save, "user");
    const Json none = Json::object();
    const Json& record = user && user->is_object() ? *user : none;
    return Json{{"level", intAt(record, "level")},
                {"boosters", boosterCount(save)},
                {"gold", intAt(record, "coins")},
                {"tablet", tablet}};
}

/// The store that was read is the only one written; its save is applied only when it is the active network's.
bool isActiveStore(const std::string& storeSuffix)
{
    return storeSuffix.empty() || storeSuffix == ZelSocApi::network;
}

/// A figure of the player that a save can hold: a finite number or the text of one; the level and the lives limit
/// are at least 1.
bool usableFigure(std::string_view field, const Json& value)
{
    double number = 0;
    if (value.is_number()) {
        number = value.get<double>();
    } else if (value.is_string()) {
        const std::string& text = value.get_ref<const std::string&>();
        char* end = nullptr;
        // The number must take up the whole text: "12" passes, "12a" stops at the "a" and fails. A
        // text such as "inf" does parse, which is why the finite test below is needed as well.
        number = std::strtod(text.c_str(), &end);
        if (text.empty() || !end || *end != '\0') {
            return false;
        }
    } else {
        return false;
    }
    return std::isfinite(number) && ((field != "level" && field != "max_life") || number >= 1);
}

/// The backend's player over this device's: the figures that the copy lacks, or holds in a shape no save can keep,
/// stay this device's, so that a broken copy cannot reset the progress.
Json playerOf(const Json& copied, const Json& here)
{
    // Starts from the copy, so player fields outside the list below come from the backend
    // unchecked. For the listed ones, a copied level of "0" over a local 12 gives 12, while a
    // copied 15 stays 15.
    Json player = copied;
    for (const char* field : {"level", "life", "max_life", "coins", "my_time"}) {
        if (const Json* figure = find(copied, field); figure && usableFigure(field, *figure)) {
            continue;
        }
        if (const Json* kept = find(here, field)) {
            player[field] = *kept;
        } else {
            // Neither side has a usable figure, so the field is dropped rather than left in its
            // broken shape.
            player.erase(field);
        }
    }
    return player;
}

// Lays the backend's copy over the local save key by key; keys that the copy lacks keep their
// local value. The merged save is stored first and then replayed into the running game, and the
// redraw comes last, after a delay and only when a map exists to redraw.
void takeBackendCopy(const Json& copy)
{
    Log::add("SyncDialog:: the backend's copy is taken");
    Json& local = Connection::load();
    if (copy.is_object()) {
        for (const auto& [key, value] : copy.items()) {
            if (key == "user") {
                // A copy whose player is no record keeps this device's: the save would otherwise start anew.
                if (value.is_object()) {
                    local["user"] = playerOf(value, local["user"]);
                }
            } else if (key != "user_boosters" || value.is_array()) {
                local[key] = value;
            }
        }
    }
    Connection::save(local);
    ConnectionDetail::applyBuilt(local);
    if (ConnectionLinks::mapIsInited && ConnectionLinks::mapIsInited()) {
        TimeoutUtil::timeout(SYNC_REFRESH_FRAMES, [] { ConnectionLinks::call(ConnectionLinks::refreshAfterSync); });
    }
}

} // namespace

// Handles the answer to an unforced save. Only a "rewrite" of 1 signals a conflict; the dialog is
// then offered unless a level is being played, the dialog is already up or nobody has installed
// it. In those cases the answer is dropped and nothing is changed.
void ConnectionDetail::onSendComplete(const std::string& body)
{
    std::string error;
    Json answer = parse(body, &error);
    if (!error.empty()) {
        Log::add("sendSaveToMobServer:: parse error");
        answer = Json::object();
    }
    // The shape is tested before the key is read, since value() throws on JSON that is not an
    // object. The empty object put in after a parse error reads as 0 and ends here too.
    if (!answer.is_object() || toInt(answer.value("rewrite", Json(0))) != 1) {
        return;
    }
    const bool playing = ConnectionLinks::currentScreen && ConnectionLinks::currentScreen() == 2;
    const bool shown = ConnectionLinks::isSync && ConnectionLinks::isSync();
    if (playing || shown || !ConnectionLinks::showSyncDialog) {
        return;
    }
    const Json copy = find(answer, "save") && answer["save"].is_object() ? answer["save"] : Json::object();
    const Json here = Connection::load();
    // The dialog answers later, so its second action owns a copy of the backend's save. The first
    // one sends with force, and the answer to a forced save is not read, so that choice cannot
    // bring the dialog up again.
    ConnectionLinks::showSyncDialog(
        cardOf(here, MobileNetworkingManager::device_is_tablet),
        cardOf(copy, find(answer, "device_is_tablet") ? toText(answer["device_is_tablet"]) : std::string("0")),
        /* onDevice1Callback */ [] { Connection::sendSaveToMobServer(true); },
        /* onDevice2Callback */ [copy] { takeBackendCopy(copy); });
}

// Handles the answer to a refund request. The JSON text "none", an unreadable answer or an amount
// of 0 or less ends quietly; {"money_back": 200} stores 200 and opens the popup. No gold is
// credited here, that is left to onUseBtnCallback.
void ConnectionDetail::onSendCompleteMoneyBack(const std::string& body)
{
    std::string error;
    Json answer = parse(body, &error);
    if (!error.empty()) {
        Log::add("sendSaveToMobServer:: parse error");
        return;
    }
    if (answer.is_string() && answer.get<std::string>() == "none") {
        Log::add("no money refunded");
        return;
    }
    if (!truthy(answer)) {
        return;
    }
    const int amount = answer.is_object() && find(answer, "money_back") ? toInt(answer["money_back"]) : 0;
    if (amount <= 0) {
        // Nothing to give back: a popup for no gold would only puzzle the player.
        return;
    }
    Connection::refundMoneyAmount = amount;
    ConnectionLinks::call(ConnectionLinks::showRefundPopup);
}

int Connection::refundMoneyAmount = 0;

void ConnectionDetail::cancelMobileExchanges()
{
    // The set is moved out before anything is cancelled: a response handler that runs during
    // cancel() erases from the shared set, which would otherwise disturb this loop.
    std::set<pf::Ref<pf::HttpRequest>> running = std::move(exchanges());
    exchanges().clear();
    for (const pf::Ref<pf::HttpRequest>& request : running) {
        request->cancel();
    }
    Connection::refundMoneyAmount = 0;
}

std::size_t Connection::mobileExchanges()
{
    return exchanges().size();
}

// Posts the save of one store to the backend. The store may be changed on the way, by the account
// tag or by the player's network id, and those changes are written back to the same store whether
// or not the request succeeds. The callback runs once the exchange has ended, with or without a
// good answer.
void Connection::sendSaveToMobServer(bool force, const std::string& social, std::string_view method, Callback callback,
                                     const std::string& storeSuffix)
{
    const std::string methodText(method);
    Log::add("sendSaveToMobServer:: rewrite", force ? 1 : 0, methodText);
    Json saveCopy = load(storeSuffix);

    if (const pf::Ref<IGameService>& games = MobileNetworkingManager::gameService) {
        const std::string account = games->uid();
        const std::string tagged = find(saveCopy, "gs_uid") ? toText(saveCopy["gs_uid"]) : std::string();
        // A save tagged "A" while account "B" is signed in belongs to someone else, so B starts
        // with a new save. An untagged save is adopted by the account instead, and with no account
        // signed in the save is left alone.
        if (!account.empty() && !tagged.empty() && tagged != account) {
            Log::add("GS new gsuid! old:", tagged, " new:", account);
            saveCopy = createNewSave();
            saveCopy["gs_uid"] = account;
            save(saveCopy, storeSuffix);
            saveCopy = load(storeSuffix);
            // The running game takes the new save only if it is playing this store; another store
            // changes on disk without touching the player on screen.
            if (isActiveStore(storeSuffix)) {
                ConnectionDetail::applyBuilt(saveCopy);
            }
        } else if (!account.empty() && tagged.empty()) {
            saveCopy["gs_uid"] = account;
            save(saveCopy, storeSuffix);
        }
    }

    pf::HttpFields fields;
    const std::string gsUid =
        find(saveCopy, "gs_uid") && ZelSocApi::network == ZelSocApi::NO ? toText(saveCopy["gs_uid"]) : std::string();
    const std::string udid = MobileNetworkingManager::udid;
    std::string saveText = dump(saveCopy);
    if (method == MOBILE_METHOD_CHECK_UPGRADE) {
        const std::string userId = ZelSocApi::network_user_id();
        Json& user = saveCopy["user"];
        if (!user.is_object()) {
            user = Json::object();
        }
        const bool offeredBefore = !textAt(user, "uid").empty();
        // A player record that already carries a uid makes the request send a fresh save in place
        // of the real one. The local store still keeps its own progress and only gains the current
        // uid below.
        Json sent = offeredBefore ? createNewSave() : saveCopy;
        if (!userId.empty()) {
            user["uid"] = userId;
            sent["user"]["uid"] = userId;
        }
        saveText = dump(sent);
        // The save is tagged in the store it was read from, and nowhere else.
        save(saveCopy, storeSuffix);
    }
    fields.emplace_back("method", methodText);
    fields.emplace_back("save", saveText);
    fields.emplace_back("mob_version", textOf(VersionGame::getVersion()));
    fields.emplace_back("isint", "0");
    fields.emplace_back("gs_uid", gsUid);
    fields.emplace_back("device_is_tablet", MobileNetworkingManager::device_is_tablet);
    fields.emplace_back("device_name", MobileNetworkingManager::device_name);
    fields.emplace_back("udid", udid);
    if (method == MOBILE_METHOD_CHECK_UPGRADE) {
        fields.emplace_back("user_id", ZelSocApi::network_user_id());
    }
    if (!social.empty()) {
        fields.emplace_back("social", social);
    }
    fields.emplace_back("rewrite", force ? "1" : "0");
    fields.emplace_back("mob_platform", std::string(MOB_PLATFORM));
    // The signature covers the method, the exact save text and the udid, in that order. The text
    // must be the very string put into the "save" field, so any change to the save has to come
    // before both.
    fields.emplace_back("sig", Digest::md5Hex(methodText + saveText + (udid.empty() ? std::string("null") : udid)));
    if (method == MOBILE_METHOD_MONEY_BACK) {
        fields.emplace_back("user_id", ZelSocApi::network_user_id());
    }

    const bool refund = method == MOBILE_METHOD_MONEY_BACK;
    const bool readAnswer = refund || !force;
    if (MOBILE_BACKEND.empty()) {
        // Nothing is known of the backend yet: nothing leaves the device, and whoever waits goes on.
        if (callback) {
            callback();
        }
        return;
    }
    pf::HttpOptions options;
    options.timeoutMs = MOBILE_TIME_LIMIT_MS;
    // The response handler has to know its own request to take it off the set, but postForm
    // returns the request only after the handler was passed in. The shared slot, filled on return,
    // bridges that.
    auto slot = std::make_shared<pf::Ref<pf::HttpRequest>>();
    *slot = pf::HttpClient::instance().postForm(
        MOBILE_BACKEND, fields,
        [slot, refund, readAnswer, callback](const pf::HttpResponse& response) {
            // Taken off before the handlers run, so that mobileExchanges() no longer counts this
            // exchange when they or the callback ask.
            exchanges().erase(*slot);
            if (!response.ok()) {
                Log::e("SendSave error", std::string(pf::toString(response.error)));
            } else if (refund) {
                ConnectionDetail::onSendCompleteMoneyBack(response.body);
            } else if (readAnswer) {
                ConnectionDetail::onSendComplete(response.body);
            }
            // Each exchange runs its own completion once, answered or not: a login waiting on it always goes on.
            if (callback) {
                callback();
            }
        },
        options);
    exchanges().insert(*slot);
}

// Credits the waiting refund to the player: 50 coins and a refund of 100 give 150, and a stored -5
// gives 100.
void Connection::onUseBtnCallback()
{
    Json& local = load();
    Json& user = local["user"];
    if (!user.is_object()) {
        user = Json::object();
    }
    // Gold below 0 that a broken reply left counts as none: the refund is credited whole over it.
    const int coins = find(user, "coins") ? std::max(toInt(user["coins"]), 0) : 0;
    user["coins"] = coins + refundMoneyAmount;
    // Cleared as soon as it is credited, so that a second press adds 0.
    refundMoneyAmount = 0;
    Json stored{{"user", user}};
    save(stored);
    // The stored player is read back and sent through the reply parser, which brings the running
    // game in line with the save.
    ConnectionDetail::applyBuilt(Json{{"user", load()["user"]}});
}

} // namespace hd
