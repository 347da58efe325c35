/*
 * Adapts the shared phone network code to VKontakte. The constructor hands the base a dialect: the
 * call function, the answer's list key, the request parameters and the function that reads a
 * profile. Wall posts bypass that path and open the share page in the web view.
 */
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

// These names must cover the keys that profileOf reads, or those profile fields stay empty.
constexpr const char* PROFILE_FIELDS = "uid,first_name,last_name,photo_medium,sex,bdate";

// A free function, because its result is needed as a base constructor argument, before the adapter
// itself exists.
PhoneNetwork::Dialect dialect()
{
    PhoneNetwork::Dialect vk;
    vk.call = &VKConnect::api;
    vk.listKey = "response";
    vk.friendsParams = {{"count", "50"}};
    vk.profilesMethod = "users.get";
    vk.profileFields = PROFILE_FIELDS;
    vk.profileOf = &VKMNetwork::profileOf;
    vk.profilesErrorTag = "VKM:";
    return vk;
}

} // namespace

VKMNetwork::VKMNetwork() : PhoneNetwork(VKConnect::uid, "VKM", dialect())
{
    Log::add("VKMNetwork");
}

VKMNetwork::~VKMNetwork() = default;

pf::Ref<SocApiUser> VKMNetwork::profileOf(const Json& entry)
{
    pf::Ref<SocApiUser> user = PhoneNetworkParts::profileOf(entry, "photo_medium", "bdate");
    const std::string sex = JsonRead::textAt(entry, "sex");
    // "0" becomes empty text, the same as a missing value; other values such as "2" pass
    // unchanged.
    user->sex = sex == "0" ? std::string() : sex;
    return user;
}

// Opens no window and ignores the text; only the invite analytics run.
void VKMNetwork::showInviteWindow(const std::string&)
{
    PhoneNetworkParts::trackInvite(_uid);
}

void VKMNetwork::sendNoticeOnWall(const std::string& userId, const std::string& message, int image, int,
                                  const std::function<void()>&, const std::string&)
{
    // The link joins the text before both uses, so the page's description and the tracked hash
    // cover the same words.
    const std::string text = message + " " + Connection::STORE_LINK;
    Log::add("sendNoticeOnWall::");
    // An empty userId means the player's own wall. The owner reaches only the analytics, not the
    // page address.
    const std::string owner = userId.empty() ? _uid : userId;
    const std::string page = VKConnect::webHost() + "/share.php?" +
                             pf::FormEncoding::encode({{"url", VKConnect::webHost() + "/app" + VKConnect::app_id()},
                                                       {"title", LangManager::get("game_name")},
                                                       {"description", text},
                                                       {"image", PhoneNetworkParts::pictureAddress(image)}}) +
                             "&noparse=true?v=" + PhoneNetworkParts::timeValue();
    // This is shared static state of the browser, so it is set before the page is shown.
    WebBrowser::checkURL = std::string(WebBrowser::PASS_ALL);
    WebBrowser::show(page);
    // Nothing watches the share page: the post's success is never known here.
    PhoneNetworkParts::trackPost(text, owner, _uid);
}

std::string VKMNetwork::APP_ID()
{
    return VKConnect::app_id();
}

} // namespace hd
