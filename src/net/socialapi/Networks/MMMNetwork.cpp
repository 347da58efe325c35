/*
 * Fits the shared PhoneNetwork base to one network by handing it a dialect: the call function, the
 * method names and the functions that build or read its data. What the base does not cover is
 * written here, namely revenue tracking and the share page for wall posts. The ids and the token
 * come from the static fields of MMConnect, so its login has to be finished before the adapter is
 * built.
 */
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

// The answer must be an object, so arrays, such as lists of profiles, are never taken for errors.
bool isError(const Json& answer)
{
    return answer.is_object() && answer.contains("error");
}

std::string applicationPage()
{
    return MMConnect::myHost() + "/apps/" + MMConnect::app_id();
}

// The application page follows the text after a space: "Hi" is sent as "Hi <host>/apps/<id>".
ApiCallQueue::Params messageParams(const std::string& to, const std::string& message)
{
    return {{"uid", to}, {"message", message + " " + applicationPage()}};
}

PhoneNetwork::Dialect dialect()
{
    PhoneNetwork::Dialect mm;
    mm.call = &MMConnect::api;
    mm.friendsKept = FRIENDS_KEPT;
    mm.profilesMethod = "users.getInfo";
    mm.profileOf = &MMMNetwork::profileOf;
    mm.profilesErrorTag = "MMM:";
    mm.messageMethod = "messages.post";
    mm.messageParams = &messageParams;
    mm.isError = &isError;
    return mm;
}

} // namespace

// MMConnect::uid is handed to the base here, at construction, but the revenue function reads it
// again whenever it runs.
MMMNetwork::MMMNetwork()
    : PhoneNetwork(MMConnect::uid, "MMM", dialect(), [](int needReals, const std::string& orderId) {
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

// This network's "0" becomes "2"; any other value, a missing field included, becomes "1".
pf::Ref<SocApiUser> MMMNetwork::profileOf(const Json& entry)
{
    pf::Ref<SocApiUser> user = PhoneNetworkParts::profileOf(entry, "pic_50", "birthday");
    user->sex = JsonRead::textAt(entry, "sex") == "0" ? "2" : "1";
    return user;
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
    // Kept apart from the query because the handler compares later addresses with the bare page.
    const std::string sharePage = MMConnect::connectHost() + "/share";
    const std::string page = sharePage + "?" +
                             pf::FormEncoding::encode({{"url", applicationPage()},
                                                       {"title", LangManager::get("game_name")},
                                                       {"description", text},
                                                       {"imageurl", picture}});
    WebLogin::open(std::string("-"), page, pf::weak(this, [sharePage](MMMNetwork& self, const std::string& address) {
                       Log::add("location:" + SocialAddress::loggable(address));
                       const pf::HttpFields answer = pf::FormEncoding::decode(SocialAddress::answerText(address));
                       // Both tests are needed. The page first opened is itself the share page but
                       // has no "success" field among those sent, so the address alone would end
                       // the dialog too early.
                       if (SocialAddress::isPage(address, sharePage) && SocialAddress::hasField(answer, "success")) {
                           // The login window is finished before onOK runs, so the callback can
                           // open a window of its own.
                           WebLogin::finish();
                           // A copy is called, which leaves the callback free to start another
                           // post and replace _onOK.
                           if (auto done = self._onOK) {
                               done();
                           }
                       }
                   }));
    PhoneNetworkParts::trackPost(text, userId, _uid);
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
