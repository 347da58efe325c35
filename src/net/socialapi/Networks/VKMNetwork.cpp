#include "net/socialapi/Networks/VKMNetwork.h"

#include "net/Connection.h"
#include "net/socialapi/Networks/PhoneNetworkParts.h"
#include "net/socialapi/SocApiUser.h"
#include "net/socialapi/connect/VKConnect.h"
#include "ui/WebBrowser.h"
#include "utils/LangManager.h"
#include "utils/Log.h"

#include "platform/core/Bind.h"
#include "platform/http/FormEncoding.h"

#include <nlohmann/json.hpp>

namespace hd {

namespace {

constexpr const char* PROFILE_FIELDS = "uid,first_name,last_name,photo_medium,sex,bdate";

} // namespace

VKMNetwork::VKMNetwork() : PhoneNetwork(VKConnect::uid, "VKM")
{
    Log::add("VKMNetwork");
}

VKMNetwork::~VKMNetwork() = default;

pf::Ref<SocApiUser> VKMNetwork::profileOf(const Json& entry)
{
    auto user = std::make_shared<SocApiUser>();
    user->network_id = JsonRead::textAt(entry, "uid");
    user->first_name = JsonRead::textAt(entry, "first_name");
    user->last_name = JsonRead::textAt(entry, "last_name");
    user->setPhoto(JsonRead::textAt(entry, "photo_medium"));
    const std::string sex = JsonRead::textAt(entry, "sex");
    user->sex = sex == "0" ? std::string() : sex;
    user->bdate = JsonRead::textAt(entry, "bdate");
    return user;
}

void VKMNetwork::getAppFriends(const IdsCallback& callback)
{
    VKConnect::api("friends.getAppUsers", {}, [callback](const Json& answer) {
        const Json* list = JsonRead::find(answer, "response");
        if (callback) {
            callback(list != nullptr ? PhoneNetworkParts::idsOf(*list) : std::vector<std::string>{});
        }
    });
}

void VKMNetwork::getAllFriends(const UsersCallback& callback)
{
    VKConnect::api("friends.get", {{"count", "50"}}, pf::keep(this, [callback](VKMNetwork& self, const Json& answer) {
                       const Json* list = JsonRead::find(answer, "response");
                       std::vector<std::string> ids =
                           list != nullptr ? PhoneNetworkParts::idsOf(*list) : std::vector<std::string>{};
                       self.getProfiles(PhoneNetworkParts::withAppFriends(std::move(ids)), callback);
                   }));
}

void VKMNetwork::getProfiles(const std::vector<std::string>& uids, const UsersCallback& callback)
{
    if (answeredEmpty(uids, callback)) {
        return;
    }
    VKConnect::api("users.get", {{"uids", PhoneNetworkParts::joined(uids)}, {"fields", PROFILE_FIELDS}},
                   [callback](const Json& answer) {
                       std::vector<pf::Ref<SocApiUser>> users;
                       const Json* list = JsonRead::find(answer, "response");
                       if (list != nullptr && list->is_array()) {
                           for (const Json& entry : *list) {
                               users.push_back(profileOf(entry));
                           }
                       } else {
                           const Json* error = JsonRead::find(answer, "error");
                           Log::e("VKM:", error != nullptr ? JsonRead::textAt(*error, "error_code") : std::string());
                       }
                       if (callback) {
                           callback(users);
                       }
                   });
}

void VKMNetwork::showInviteWindow(const std::string&)
{
    PhoneNetworkParts::trackInvite(_uid);
}

void VKMNetwork::sendNoticeOnWall(const std::string& userId, const std::string& message, int image, int,
                                  const std::function<void()>&, const std::string&)
{
    const std::string text = message + " " + Connection::STORE_LINK;
    Log::add("sendNoticeOnWall::");
    const std::string owner = userId.empty() ? _uid : userId;
    const std::string page = VKConnect::webHost() + "/share.php?" +
                             pf::FormEncoding::encode({{"url", VKConnect::webHost() + "/app" + VKConnect::app_id()},
                                                       {"title", LangManager::get("game_name")},
                                                       {"description", text},
                                                       {"image", PhoneNetworkParts::pictureAddress(image)}}) +
                             "&noparse=true?v=" + PhoneNetworkParts::timeValue();
    WebBrowser::checkURL = std::string(WebBrowser::PASS_ALL);
    WebBrowser::show(page);
    // Nothing watches the share page: the post's success is never known here.
    PhoneNetworkParts::trackPost(text, owner, _uid);
}

std::vector<std::string> VKMNetwork::sendRequest(const std::string&, const std::vector<std::string>& uids,
                                                 const SentCallback& onOk, const std::function<void()>&,
                                                 const std::function<void()>&)
{
    // The network takes no messages from the game: nobody is reached.
    if (onOk) {
        onOk({});
    }
    return uids;
}

std::string VKMNetwork::APP_ID()
{
    return VKConnect::app_id();
}

} // namespace hd
