/*
 * Adapts the shared phone network code to Odnoklassniki. dialect() gives the base class the method
 * names, limits and helper functions with which it asks for friends, profiles and messages, and
 * the overrides handle the calls whose answers have another shape or need extra work. Requests go
 * out through OKConnect::api, and their answers come back in callbacks bound to the adapter.
 * Friend lookups end in getProfiles(), and when one fails the caller still gets an empty list.
 */
#include "net/socialapi/Networks/OKMNetwork.h"

#include "net/Connection.h"
#include "net/socialapi/FriendsAppList.h"
#include "net/socialapi/Networks/PhoneNetworkParts.h"
#include "net/socialapi/Networks/WallPostImageType.h"
#include "net/socialapi/SocApiUser.h"
#include "net/socialapi/ZelSocApi.h"
#include "net/socialapi/connect/ApiCallQueue.h"
#include "net/socialapi/connect/OKConnect.h"
#include "utils/LangManager.h"
#include "utils/Log.h"

#include "platform/core/Bind.h"
#include "platform/device/DeviceServices.h"
#include "platform/device/IUrlOpener.h"

#include <nlohmann/json.hpp>

namespace hd {

namespace {

constexpr const char* PROFILE_FIELDS = "first_name,last_name,name,pic_1,gender,birthday";
constexpr double READY_DELAY_MS = 50;
constexpr std::size_t APP_FRIENDS_LOOKED_UP = 100;
constexpr std::size_t FRIENDS_KEPT = 50;
constexpr std::size_t PLAYING_FRIENDS_ENOUGH = 10;

// Either member is enough. An answer that is not an object, such as a bare array of profiles, does
// not count as an error.
bool isError(const Json& answer)
{
    return answer.is_object() && (answer.contains("error") || answer.contains("error_code"));
}

ApiCallQueue::Params messageParams(const std::string& to, const std::string& message)
{
    return {{"friend_uid", to}, {"text", message}};
}

// listKey stays empty, so the base class takes the answer itself as the list for "friends.get" and
// "users.getInfo". With profilesErrorTag empty, a failed profile lookup is not logged.
// messageParams and isError have to be set whenever messageMethod is, because sendRequest() calls
// both pointers without testing them.
PhoneNetwork::Dialect dialect()
{
    PhoneNetwork::Dialect ok;
    ok.call = &OKConnect::api;
    ok.friendsKept = FRIENDS_KEPT;
    ok.profilesMethod = "users.getInfo";
    ok.profileFields = PROFILE_FIELDS;
    ok.profileOf = &OKMNetwork::profileOf;
    ok.messageMethod = "messages.send";
    ok.messageParams = &messageParams;
    ok.isError = &isError;
    return ok;
}

} // namespace

// OKConnect::uid is copied here, so the login has to fill it before the adapter is built.
OKMNetwork::OKMNetwork() : PhoneNetwork(OKConnect::uid, "OKM", dialect(), {}, READY_DELAY_MS)
{
    Log::add("[OK] Init odnoklassniki network]");
}

OKMNetwork::~OKMNetwork() = default;

pf::Ref<SocApiUser> OKMNetwork::profileOf(const Json& entry)
{
    pf::Ref<SocApiUser> user = PhoneNetworkParts::profileOf(entry, "pic_1", "birthday");
    const std::string gender = JsonRead::textAt(entry, "gender");
    // "female" becomes "1", "male" becomes "2", and any other text leaves the field empty.
    user->sex = gender == "female" ? "1" : gender == "male" ? "2" : "";
    return user;
}

// Asks who is logged in instead of looking up _uid, so the answer can also replace that id. The
// callback gets one profile on success and an empty list on an error.
void OKMNetwork::getAppUserInfo(const UsersCallback& callback)
{
    OKConnect::api("users.getCurrentUser", {}, pf::keep(this, [callback](OKMNetwork& self, const Json& answer) {
                       std::vector<pf::Ref<SocApiUser>> users;
                       // An error answer keeps the id that the login gave.
                       if (answer.is_object() && !isError(answer)) {
                           const std::string uid = JsonRead::textAt(answer, "uid");
                           if (!uid.empty()) {
                               self._uid = uid;
                           }
                           users.push_back(profileOf(answer));
                       }
                       if (callback) {
                           callback(users);
                       }
                   }));
}

// Works in two steps: the ids under "uids" are cut to the first 100 and looked up, and the ids
// handed on are those of the profiles found. If 250 ids come back, 100 are looked up, and if 97
// profiles are found the caller gets 97 ids. Without any ids, getProfiles() answers at once and
// the callback still receives an empty list.
void OKMNetwork::getAppFriends(const IdsCallback& callback)
{
    OKConnect::api("friends.getAppUsers", {}, pf::keep(this, [callback](OKMNetwork& self, const Json& answer) {
                       const Json* list = JsonRead::find(answer, "uids");
                       std::vector<std::string> ids = PhoneNetworkParts::first(
                           list != nullptr ? PhoneNetworkParts::idsOf(*list) : std::vector<std::string>{},
                           APP_FRIENDS_LOOKED_UP);
                       self.getProfiles(ids, [callback](const std::vector<pf::Ref<SocApiUser>>& users) {
                           std::vector<std::string> found;
                           found.reserve(users.size());
                           for (const auto& user : users) {
                               found.push_back(user->network_id);
                           }
                           if (callback) {
                               callback(found);
                           }
                       });
                   }));
}

void OKMNetwork::getAllFriends(const UsersCallback& callback)
{
    // From 11 known playing friends on, "friends.get" is skipped and only those friends are looked
    // up. friendsListed() does not run on this path, so _notAppFriends keeps what it held.
    if (FriendsAppList::appFriends().size() > PLAYING_FRIENDS_ENOUGH) {
        getProfiles(FriendsAppList::appFriends(), callback);
        return;
    }
    PhoneNetwork::getAllFriends(callback);
}

// The base class calls this after adding the playing friends to the list, so they are filtered out
// again here. With ids 5, 7, 9 and 7 playing, 5 and 9 remain, in that order.
void OKMNetwork::friendsListed(const std::vector<std::string>& ids)
{
    _notAppFriends.clear();
    const auto& playing = FriendsAppList::appFriends();
    for (const std::string& id : ids) {
        if (std::find(playing.begin(), playing.end(), id) == playing.end()) {
            _notAppFriends.push_back(id);
        }
    }
}

// The invitation is an ordinary shared link with the "trythisapp" text. The caller's own text is
// ignored, and the image id has no effect because sendNoticeOnWall() does not use it.
void OKMNetwork::showInviteWindow(const std::string&)
{
    PhoneNetworkParts::trackInvite(_uid);
    sendNoticeOnWall(_uid, LangManager::get("trythisapp"), WallPostImageType::DAILY.id, 0, {});
}

// userId reaches only the tracking call; the request itself names no recipient. Tracking happens
// as soon as the request is handed over, while onOK waits for an answer without an error.
void OKMNetwork::sendNoticeOnWall(const std::string& userId, const std::string& message, int, int,
                                  const std::function<void()>& onOK, const std::string&)
{
    const std::string text = message + " " + Connection::STORE_LINK;
    Log::add("OK sendNoticeOnWall::");
    _onOK = onOK;
    OKConnect::api(
        "share.addLink",
        {{"linkUrl", Connection::OK_MOBILE_SHARE_URL + "?v=" + PhoneNetworkParts::timeValue()}, {"comment", text}},
        pf::keep(this, [](OKMNetwork& self, const Json& answer) {
            // An error answer is no post: nothing to report then.
            if (isError(answer)) {
                return;
            }
            // Running a copy keeps the function alive even if it starts another post, which
            // assigns _onOK again.
            if (auto done = self._onOK) {
                done();
            }
        }));
    PhoneNetworkParts::trackPost(text, userId, _uid);
}

// Nothing is asked of the network. The callback runs inside the call, so a caller waiting for it
// can go on.
void OKMNetwork::getUserGroups(const std::string&, const std::function<void()>& callback)
{
    if (callback) {
        callback();
    }
}

void OKMNetwork::getUserSettings(const std::function<void()>& onGetSettings)
{
    if (onGetSettings) {
        onGetSettings();
    }
}

std::string OKMNetwork::loginData() const
{
    return OKConnect::access_token;
}

void OKMNetwork::gotoGroup()
{
    // An address without a web scheme, or a device without an opener, makes the call do nothing.
    const std::string& page = ZelSocApi::APP_GROUP_URL;
    if (page.starts_with("https://") || page.starts_with("http://")) {
        if (pf::Ref<pf::IUrlOpener> opener = pf::DeviceServices::urlOpener()) {
            opener->open(page);
        }
    }
}

// For example, "a=1&b&c=x=y" gives a the value "1", b an empty value and c the value "x=y", since
// only the first "=" splits a piece. Empty pieces are skipped, and a repeated key keeps its last
// value.
std::map<std::string, std::string> OKMNetwork::make_params_hash_from_query(const std::string& query)
{
    std::map<std::string, std::string> fields;
    std::size_t start = 0;
    // The last piece sets start to size() + 1, which ends the loop; an empty query makes one pass
    // and adds nothing.
    while (start <= query.size()) {
        std::size_t end = query.find('&', start);
        if (end == std::string::npos) {
            end = query.size();
        }
        const std::string piece = query.substr(start, end - start);
        if (!piece.empty()) {
            const std::size_t equals = piece.find('=');
            // Without "=", equals is npos, and substr(0, npos) takes the whole piece as the key.
            fields[piece.substr(0, equals)] = equals == std::string::npos ? std::string() : piece.substr(equals + 1);
        }
        start = end + 1;
    }
    return fields;
}

void OKMNetwork::submit_to_support(const std::string& fullName, const std::string& email)
{
    ZelSocApi::submit_to_support(fullName, email);
}

} // namespace hd
