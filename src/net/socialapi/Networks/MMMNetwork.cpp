#include "net/socialapi/Networks/MMMNetwork.h"

#include "net/Connection.h"
#include "net/socialapi/Networks/PhoneNetworkParts.h"
#include "net/socialapi/SocApiUser.h"
#include "net/socialapi/ZelSocApi.h"
#include "net/socialapi/connect/MMConnect.h"
#include "net/socialapi/connect/SocialAddress.h"
#include "net/socialapi/connect/WebLogin.h"
#include "statistics/VexiloApiWrapperMobile.h"
#include "statistics/vexilo/VexiloApi.h"
#include "utils/LangManager.h"
#include "utils/Log.h"

#include "platform/core/Bind.h"
#include "platform/http/FormEncoding.h"

#include <nlohmann/json.hpp>

namespace hd {

namespace {

constexpr std::size_t FRIENDS_KEPT = 50;

bool isError(const Json& answer)
{
    return answer.is_object() && answer.contains("error");
}

std::string applicationPage()
{
    return MMConnect::myHost() + "/apps/" + MMConnect::app_id();
}

} // namespace

MMMNetwork::MMMNetwork()
    : PhoneNetwork(MMConnect::uid, "MMM", [](int needReals, const std::string& orderId) {
          VexiloApi::Options options;
          options.type = "direct";
          options.subtype1 = orderId;
          VexiloApiWrapperMobile::instance().api().trackRevenue(ZelSocApi::VX_network_user_id(MMConnect::uid),
                                                                static_cast<std::int64_t>(needReals) * 100, options);
      })
{
    Log::add("MMMNetwork");
}

MMMNetwork::~MMMNetwork() = default;

std::string MMMNetwork::getUserNetworkId() const
{
    Log::add("MMMNetwork:: getUserNetworkId:: uid " + _uid);
    return _uid;
}

pf::Ref<SocApiUser> MMMNetwork::profileOf(const Json& entry)
{
    auto user = std::make_shared<SocApiUser>();
    user->network_id = JsonRead::textAt(entry, "uid");
    user->first_name = JsonRead::textAt(entry, "first_name");
    user->last_name = JsonRead::textAt(entry, "last_name");
    user->setPhoto(JsonRead::textAt(entry, "pic_50"));
    user->sex = JsonRead::textAt(entry, "sex") == "0" ? "2" : "1";
    user->bdate = JsonRead::textAt(entry, "birthday");
    return user;
}

void MMMNetwork::getAppFriends(const IdsCallback& callback)
{
    MMConnect::api("friends.getAppUsers", {}, [callback](const Json& answer) {
        if (callback) {
            callback(PhoneNetworkParts::idsOf(answer));
        }
    });
}

void MMMNetwork::getAllFriends(const UsersCallback& callback)
{
    MMConnect::api("friends.get", {}, pf::keep(this, [callback](MMMNetwork& self, const Json& answer) {
                       std::vector<std::string> ids =
                           PhoneNetworkParts::first(PhoneNetworkParts::idsOf(answer), FRIENDS_KEPT);
                       self.getProfiles(PhoneNetworkParts::withAppFriends(std::move(ids)), callback);
                   }));
}

void MMMNetwork::getProfiles(const std::vector<std::string>& uids, const UsersCallback& callback)
{
    if (answeredEmpty(uids, callback)) {
        return;
    }
    MMConnect::api("users.getInfo", {{"uids", PhoneNetworkParts::joined(uids)}}, [callback](const Json& answer) {
        std::vector<pf::Ref<SocApiUser>> users;
        if (answer.is_array()) {
            for (const Json& entry : answer) {
                users.push_back(profileOf(entry));
            }
        } else {
            const Json* error = JsonRead::find(answer, "error");
            Log::e("MMM:", error != nullptr ? JsonRead::textAt(*error, "error_code") : std::string());
        }
        if (callback) {
            callback(users);
        }
    });
}

void MMMNetwork::showInviteWindow(const std::string&)
{
    Log::add("invite...");
}

void MMMNetwork::sendNoticeOnWall(const std::string& userId, const std::string& message, int image, int,
                                  const std::function<void()>& onOK, const std::string&)
{
    const std::string text = message + " " + Connection::STORE_LINK;
    Log::add("MM sendNoticeOnWall::");
    _onOK = onOK;
    const std::string picture = PhoneNetworkParts::pictureAddress(image);
    Log::add("image url " + SocialAddress::loggable(picture));
    const std::string sharePage = MMConnect::connectHost() + "/share";
    const std::string page = sharePage + "?" +
                             pf::FormEncoding::encode({{"url", applicationPage()},
                                                       {"title", LangManager::get("game_name")},
                                                       {"description", text},
                                                       {"imageurl", picture}});
    WebLogin::open(std::string("-"), page, pf::weak(this, [sharePage](MMMNetwork& self, const std::string& address) {
                       Log::add("location:" + SocialAddress::loggable(address));
                       const pf::HttpFields answer = pf::FormEncoding::decode(SocialAddress::answerText(address));
                       if (SocialAddress::isPage(address, sharePage) && SocialAddress::hasField(answer, "success")) {
                           WebLogin::finish();
                           if (auto done = self._onOK) {
                               done();
                           }
                       }
                   }));
    PhoneNetworkParts::trackPost(text, userId, _uid);
}

std::vector<std::string> MMMNetwork::sendRequest(const std::string& message, const std::vector<std::string>& uids,
                                                 const SentCallback& onOk, const std::function<void()>&,
                                                 const std::function<void()>&)
{
    if (uids.empty()) {
        return uids;
    }
    const std::string to = uids.front();
    MMConnect::api("messages.post", {{"uid", to}, {"message", message + " " + applicationPage()}},
                   [onOk, to](const Json& answer) {
                       if (onOk) {
                           onOk(isError(answer) ? std::vector<std::string>{} : std::vector<std::string>{to});
                       }
                   });
    return uids;
}

std::string MMMNetwork::loginData() const
{
    return MMConnect::access_token;
}

std::string MMMNetwork::APP_ID()
{
    return MMConnect::app_id();
}

} // namespace hd
