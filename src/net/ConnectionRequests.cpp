/*
 * Sends friend requests, gifts, invitations and messages, in part through the social network and
 * in part as commands whose replies go to ConnectionDetail::applyReply. sendRequestsToFriends
 * joins the two: the network delivers a text, and its success handler then sends the command and
 * locks the friends. friendRequestSendSeeds does both without waiting for the network, and the
 * methods after it send commands only. A request is described by its id together with a value, and
 * the pair selects both the text and the toast.
 */
#include "net/Connection.h"

#include "data/FriendsLock.h"
#include "data/User.h"
#include "net/ConnectionDetail.h"
#include "net/ConnectionLinks.h"
#include "net/socialapi/Networks/SocApiNetwork.h"
#include "net/socialapi/SocApiUser.h"
#include "net/socialapi/ZelSocApi.h"
#include "statistics/ZelStatistics.h"
#include "utils/LangManager.h"
#include "utils/Log.h"

#include <nlohmann/json.hpp>

namespace hd {

using namespace JsonRead;

namespace {

// As the value of FRIEND_REQUEST_ASK this means a life; other values of that request select the
// booster text.
constexpr int LIFE = 100;
// As the value of FRIEND_REQUEST_SEND this selects the seeds text instead of the booster text.
constexpr int SEEDS = 11;

// Builds the comma-separated form in which the commands carry their ids: "7" and "12" become
// "7,12", and an empty list becomes an empty string.
std::string joined(const std::vector<std::string>& ids)
{
    std::string text;
    for (const std::string& id : ids) {
        text += (text.empty() ? "" : ",") + id;
    }
    return text;
}

std::string playerName()
{
    const pf::Ref<SocApiUser>& profile = ZelSocApi::socApiUser();
    // Without a profile the name is a single space, the same result as a profile whose first and
    // last names are both empty.
    return profile ? profile->first_name + " " + profile->last_name : std::string(" ");
}

std::string textOfKey(const std::string& key)
{
    return LangManager::getText(key, playerName());
}

/// The toast a request shows as it starts; "" for none.
std::string toastKey(int requestId, int value)
{
    // A value of 100 with FRIEND_REQUEST_ASK gives "life_ask", while a value of 3 gives no toast.
    // FRIEND_REQUEST_LIFE gives it whatever its value.
    if ((requestId == Connection::FRIEND_REQUEST_ASK && value == LIFE) ||
        requestId == Connection::FRIEND_REQUEST_LIFE) {
        return "life_ask";
    }
    if (requestId == Connection::FRIEND_REQUEST_SEND_LIFE) {
        return "life_sent";
    }
    return {};
}

void lockAll(const std::vector<std::string>& ids, int requestId)
{
    for (const std::string& id : ids) {
        FriendsLock::instance().addToLock(id, requestId);
    }
}

void sendApplied(const std::string& command, const Json& params)
{
    // No failure handler is passed, so the methods that send through here do not tell their
    // callers when a command fails.
    Connection::sendCommand(command, ConnectionDetail::applyReply, params);
}

} // namespace

// Returns the key of a text, not the text itself. An id outside the cases gives an empty key,
// which sendRequestsToFriends takes as the sign to bypass the network.
std::string Connection::requestTextKey(int requestId, int value)
{
    switch (requestId) {
    case FRIEND_REQUEST_UNLOCK:
        return "post_unlock";
    case FRIEND_REQUEST_ASK:
        return value == LIFE ? "post_simple_ask_life" : "post_get_booster";
    case FRIEND_REQUEST_SEND:
        return value == SEEDS ? "post_send_seeds" : "post_send_booster";
    case FRIEND_REQUEST_LIFE:
        return "post_simple_ask_life";
    case FRIEND_REQUEST_SEND_LIFE:
        return "post_send_life";
    case FRIEND_HELP_JAMMED:
        // Only the value 1 means time here; 0, 2 and the rest select the text about moves.
        return value == 1 ? "jammed_time" : "jammed_moves";
    case FRIEND_REQUEST_INVITE:
        return "post_invite_friend";
    case FRIEND_REQUEST_SEND_GIFT:
        return "post_send_gift";
    default:
        return {};
    }
}

// Returns the ids at once when the request has no text, an empty list when there is no network
// object, and otherwise whatever the network's sendRequest returns. The command and the lock
// belong to the success handler, so a request that fails or is cancelled is neither recorded nor
// locked here.
std::vector<std::string> Connection::sendRequestsToFriends(const std::vector<std::string>& ids, int requestId,
                                                           int value, SentCallback onOk, Callback onFail,
                                                           Callback onCancel)
{
    Log::add("sendRequestsToFriends::", requestId, value, ids.size());
    const std::string key = requestTextKey(requestId, value);
    const std::string toast = toastKey(requestId, value);
    // A life counts as sent only once the network has taken the request; the other toasts go with the asking.
    const bool toastOnSuccess = requestId == FRIEND_REQUEST_SEND_LIFE;
    if (!toast.empty() && !toastOnSuccess && ConnectionLinks::showToast) {
        ConnectionLinks::showToast(LangManager::get(toast), false);
    }
    // Everything is captured by value because the network may call this after the method has
    // returned.
    auto handlerOk = [ids, requestId, value, key, onOk, toast, toastOnSuccess](const std::vector<std::string>& sent) {
        if (toastOnSuccess && !toast.empty() && ConnectionLinks::showToast) {
            ConnectionLinks::showToast(LangManager::get(toast), false);
        }
        if (requestId == FRIEND_REQUEST_INVITE) {
            ZelStatistics::trackRequest(User::player().user_id, joined(ids));
        }
        // The command carries the text's key, whereas the network was given the finished text. It
        // names the ids that were asked for; the list the network reports back goes only to onOk.
        sendApplied("request_friends",
                    Json{{"uids", joined(ids)}, {"message", key}, {"request_id", requestId}, {"value", value}});
        lockAll(ids, requestId);
        ConnectionLinks::call(ConnectionLinks::hideWaitOverlay);
        if (onOk) {
            onOk(sent);
        }
    };
    if (key.empty()) {
        // A request without a text has nothing for the network to deliver: it is only recorded, at once.
        handlerOk(ids);
        return ids;
    }
    // None of the three callbacks runs on this path, so the empty list is the caller's only sign
    // that nothing was sent.
    if (!ZelSocApi::api()) {
        return {};
    }
    return ZelSocApi::api()->sendRequest(textOfKey(key), ids, handlerOk, onFail, onCancel);
}

std::vector<std::string> Connection::friendRequest(const std::string& id, int requestId, int value, SentCallback onOk,
                                                   Callback onFail, Callback onCancel)
{
    return sendRequestsToFriends({id}, requestId, value, std::move(onOk), std::move(onFail), std::move(onCancel));
}

void Connection::friendRequestSendSeeds(const std::string& id, int requestId, int value)
{
    std::string key;
    if (requestId == FRIEND_REQUEST_SEND_LIFE) {
        key = "post_send_life";
    } else if (requestId == FRIEND_REQUEST_SEND && value == SEEDS) {
        key = "post_send_seeds";
    }
    // Request ids other than the two above leave the key empty and skip the network, but the lock
    // and the command below still follow.
    if (!key.empty() && ZelSocApi::api()) {
        ZelSocApi::api()->sendRequest(textOfKey(key), {id});
    }
    FriendsLock::instance().addToLock(id, requestId);
    sendApplied("request_friend", Json{{"friend_id", id}, {"request_id", requestId}, {"value", value}});
}

void Connection::friendRequestDailyBonus(const std::string& id, int requestId, int value)
{
    // Only the command is sent: unlike friendRequestSendSeeds, this neither asks the network nor
    // locks the friend.
    sendApplied("request_friend", Json{{"friend_id", id}, {"request_id", requestId}, {"value", value}});
}

void Connection::askLives(const std::vector<std::string>& ids)
{
    sendApplied("request_friends", Json{{"uids", joined(ids)},
                                        {"message", textOfKey("post_ask_life")},
                                        {"request_id", FRIEND_REQUEST_SEND},
                                        {"value", LIFE}});
}

void Connection::sendBoosterToFriends(const std::vector<std::string>& ids, int boosterId)
{
    // The booster id is part of the text's key, so id 3 looks up "post_send_booster_3" and each
    // booster sent this way needs a text of its own.
    sendApplied("request_friends", Json{{"uids", joined(ids)},
                                        {"message", textOfKey("post_send_booster_" + std::to_string(boosterId))},
                                        {"request_id", FRIEND_REQUEST_SEND},
                                        {"value", boosterId}});
}

void Connection::sendBoostersCountToFriend(const std::string& id, int value, int count)
{
    // The value travels as text and the count as a number.
    sendApplied("sendBoostersToFriend", Json{{"uid", id}, {"value", std::to_string(value)}, {"count", count}});
}

void Connection::sendBonusForLife(const std::string& uid, const std::string& toUserId, int value, int count)
{
    sendApplied("sendBonusForLife", Json{{"request_id", FRIEND_BONUS_FOR_LIFE},
                                         {"uid", uid},
                                         {"to_user_id", toUserId},
                                         {"value", value},
                                         {"count", count}});
}

void Connection::askForHelp(const std::vector<std::string>& ids)
{
    // Looked up once so that both commands carry the same message.
    const std::string message = textOfKey("post_ask_for_help");
    sendApplied("askForHelp", Json{{"uids", joined(ids)}, {"message", message}, {"request_id", FRIEND_REQUEST_ASK}});
    sendApplied("request_friends",
                Json{{"uids", joined(ids)}, {"message", message}, {"request_id", FRIEND_REQUEST_ASK}});
}

void Connection::inviteFriends(const std::vector<std::string>& ids)
{
    sendApplied("invite", Json{{"uids", joined(ids)}, {"message", textOfKey("post_invite")}});
}

void Connection::sendMessageToFriends(const std::vector<std::string>& ids, const std::string& message)
{
    // The message is sent as the caller wrote it, with no lookup by key, so it must already be in
    // the player's language.
    sendApplied("sendNotify", Json{{"uids", joined(ids)}, {"message", message}});
}

} // namespace hd
