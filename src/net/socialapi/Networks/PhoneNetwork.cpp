/*
 * Turns the game's general requests for friends, profiles and messages into calls of one network,
 * using the method names, parameters and function pointers in _dialect. Each answer is unpacked
 * through listIn() and handed to the caller's callback, with an empty list when the answer holds
 * none. getAllFriends() and getAppUserInfo() both build on getProfiles(), so an adapter that
 * overrides it changes them too. Purchases are left to the adapter's OrderBox.
 */
#include "net/socialapi/Networks/PhoneNetwork.h"

#include "net/NetworkEvent.h"
#include "net/socialapi/Networks/PhoneNetworkParts.h"
#include "net/socialapi/SocApiUser.h"
#include "net/socialapi/ZelSocApi.h"
#include "utils/Log.h"
#include "utils/RealTimer.h"

#include "platform/core/Bind.h"

#include <nlohmann/json.hpp>

namespace hd {

PhoneNetwork::PhoneNetwork(std::string uid, std::string orderName, Dialect dialect, OrderBox::Success onOrder,
                           double readyDelayMs)
    : _uid(std::move(uid)),
      _dialect(std::move(dialect)),
      _orders(pf::make<OrderBox>(std::move(orderName), std::move(onOrder))),
      _readyDelayMs(readyDelayMs)
{
}

PhoneNetwork::~PhoneNetwork() = default;

// The ready event depends on the delay alone and not on any answer from the network. It goes to
// the global dispatcher, so listeners need no reference to the adapter.
void PhoneNetwork::construct()
{
    _readyTimer = RealTimer::after(_readyDelayMs, pf::weak(this, [](PhoneNetwork&) {
                                       NetworkEvent ready{std::string(NetworkEvent::API_READY)};
                                       ZelSocApi::GLOBAL_DISPATCHER().dispatchEvent(ready);
                                   }));
}

std::string PhoneNetwork::getUserNetworkId() const
{
    return _uid;
}

void PhoneNetwork::getAppUserInfo(const UsersCallback& callback)
{
    Log::add("getAppuserInfo");
    getProfiles({_uid}, callback);
}

void PhoneNetwork::getAppFriends(const IdsCallback& callback)
{
    // The lambda copies the list key and does not use the adapter, so the answer can be handled
    // without it.
    _dialect.call("friends.getAppUsers", {}, [callback, key = _dialect.listKey](const Json& answer) {
        const Json* list = listIn(answer, key);
        if (callback) {
            callback(list != nullptr ? PhoneNetworkParts::idsOf(*list) : std::vector<std::string>{});
        }
    });
}

// The order of steps matters: the ids are cut first, and the playing friends are added afterwards
// so that the cut cannot remove them. The list may therefore be longer than friendsKept.
// friendsListed() sees the final ids before the lookup starts.
void PhoneNetwork::getAllFriends(const UsersCallback& callback)
{
    _dialect.call(
        "friends.get", _dialect.friendsParams, pf::keep(this, [callback](PhoneNetwork& self, const Json& answer) {
            const Json* list = listIn(answer, self._dialect.listKey);
            std::vector<std::string> ids =
                PhoneNetworkParts::first(list != nullptr ? PhoneNetworkParts::idsOf(*list) : std::vector<std::string>{},
                                         self._dialect.friendsKept);
            ids = PhoneNetworkParts::withAppFriends(std::move(ids));
            self.friendsListed(ids);
            self.getProfiles(ids, callback);
        }));
}

void PhoneNetwork::getProfiles(const std::vector<std::string>& uids, const UsersCallback& callback)
{
    // Stops here for an empty list, so the network is never asked with an empty "uids" value.
    if (answeredEmpty(uids, callback)) {
        return;
    }
    ApiCallQueue::Params params{{"uids", PhoneNetworkParts::joined(uids)}};
    if (!_dialect.profileFields.empty()) {
        params.emplace_back("fields", _dialect.profileFields);
    }
    // Everything the answer needs is copied into the lambda, so it does not touch _dialect later.
    _dialect.call(_dialect.profilesMethod, std::move(params),
                  [callback, key = _dialect.listKey, profileOf = _dialect.profileOf,
                   errorTag = _dialect.profilesErrorTag](const Json& answer) {
                      std::vector<pf::Ref<SocApiUser>> users;
                      const Json* list = listIn(answer, key);
                      // Profiles follow the order of the answer's entries, which need not match
                      // uids. Anything but an array gives no profiles, and the callback still
                      // runs.
                      if (list != nullptr && list->is_array()) {
                          for (const Json& entry : *list) {
                              users.push_back(profileOf(entry));
                          }
                      } else if (!errorTag.empty()) {
                          const Json* error = JsonRead::find(answer, "error");
                          Log::e(errorTag, error != nullptr ? JsonRead::textAt(*error, "error_code") : std::string());
                      }
                      if (callback) {
                          callback(users);
                      }
                  });
}

// Only the first id is messaged, although all ids are returned: for ids 5, 7, 9 the message goes
// to 5. The return value therefore does not tell who was reached; onOk does. The failure and
// cancel callbacks are not used, and an error shows as an empty list in onOk.
std::vector<std::string> PhoneNetwork::sendRequest(const std::string& message, const std::vector<std::string>& uids,
                                                   const SentCallback& onOk, const std::function<void()>&,
                                                   const std::function<void()>&)
{
    if (_dialect.messageMethod.empty()) {
        // The network takes no messages from the game: nobody is reached.
        if (onOk) {
            onOk({});
        }
        return uids;
    }
    // front() needs at least one id. With none, nothing is sent and onOk does not run.
    if (uids.empty()) {
        return uids;
    }
    const std::string to = uids.front();
    _dialect.call(_dialect.messageMethod, _dialect.messageParams(to, message),
                  [onOk, to, isError = _dialect.isError](const Json& answer) {
                      if (onOk) {
                          onOk(isError(answer) ? std::vector<std::string>{} : std::vector<std::string>{to});
                      }
                  });
    return uids;
}

// The gold amount is not used. If an order is already pending, the box ignores this one.
void PhoneNetwork::showPaymentOrOrderBox(int needReals, int, const std::string& orderItem, const std::string& orderType,
                                         OrderCallback orderCompleteCallback)
{
    _orders->order(needReals, orderItem, orderType, std::move(orderCompleteCallback));
}

void PhoneNetwork::showOrderBox(const std::string& itemName, const std::string& itemType, OrderCallback callback)
{
    _orders->order(0, itemName, itemType, std::move(callback));
}

void PhoneNetwork::sigIt(Json& request)
{
    Log::add("Calc request signature:");
    // The right side of the assignment is evaluated first, so the signature is computed before a
    // new "sig" member is added to the request.
    request["sig"] = signatureOf(request, ZelSocApi::auth_key());
}

// The callback runs inside the call, before the caller gets true back.
bool PhoneNetwork::answeredEmpty(const std::vector<std::string>& uids, const UsersCallback& callback)
{
    if (!uids.empty()) {
        return false;
    }
    if (callback) {
        callback({});
    }
    return true;
}

// The pointer leads into answer and must not be kept beyond it. A non-null result may still be
// something other than an array, which is why getProfiles() tests the type.
const Json* PhoneNetwork::listIn(const Json& answer, const std::string& key)
{
    return key.empty() ? &answer : JsonRead::find(answer, key);
}

// Does nothing by default; an adapter overrides it to look at the ids, as OKMNetwork does to
// collect friends who do not play.
void PhoneNetwork::friendsListed(const std::vector<std::string>&) {}

} // namespace hd
