#include "net/socialapi/connect/VKConnect.h"

#include "net/ConnectionLinks.h"
#include "net/socialapi/connect/SocialAddress.h"
#include "net/socialapi/connect/WebLogin.h"
#include "utils/LangManager.h"
#include "utils/Log.h"
#include "utils/Timestamp.h"

#include "platform/core/Clock.h"
#include "platform/desktop/DeploymentSettings.h"
#include "platform/http/FormEncoding.h"
#include "platform/storage/NamedStore.h"
#include "platform/storage/TokenStore.h"

#include <nlohmann/json.hpp>

namespace hd {

namespace {

const std::string TOKEN_KEY = std::string(VKConnect::STORE) + "/access_token";

pf::Ref<pf::NamedStore> store()
{
    return pf::NamedStore::open(VKConnect::STORE);
}

} // namespace

std::string VKConnect::uid;

std::string VKConnect::app_id()
{
    return pf::DeploymentSettings::current().get("vk.app_id");
}

std::string VKConnect::oauthHost()
{
    return SocialAddress::base("vk.oauth_host");
}

std::string VKConnect::apiHost()
{
    return SocialAddress::base("vk.api_host");
}

std::string VKConnect::webHost()
{
    return SocialAddress::base("vk.web_host");
}

std::string VKConnect::redirectUri()
{
    return oauthHost() + "/blank.html";
}

ApiCallQueue& VKConnect::queue()
{
    static pf::Ref<ApiCallQueue> calls =
        pf::make<ApiCallQueue>("VKConnect", [](const std::string& method, ApiCallQueue::Params& params) {
            params.emplace_back("access_token", _accessToken);
            return apiHost() + "/method/" + method + "?" + pf::FormEncoding::encode(params);
        });
    return *calls;
}

void VKConnect::api(const std::string& method, ApiCallQueue::Params params, ApiCallQueue::Callback callback)
{
    queue().api(method, std::move(params), std::move(callback));
}

void VKConnect::connect(std::function<void(bool)> onDone)
{
    _onDone = std::move(onDone);
    if (oauthHost().empty() || apiHost().empty() || app_id().empty()) {
        Log::w("VKConnect: the network is not configured");
        if (ConnectionLinks::showToast) {
            ConnectionLinks::showToast(LangManager::get("no_conn_label"), true);
        }
        finish(false);
        return;
    }
    std::optional<std::string> keptToken = pf::TokenStore::instance().get(TOKEN_KEY);
    if (keptToken && !keptToken->empty()) {
        Log::add("VKConnect: stored session...");
        _accessToken = *keptToken;
        pf::Ref<pf::NamedStore> kept = store();
        uid = kept && kept->get("uid").is_string() ? kept->get("uid").get<std::string>() : std::string();
        api("users.get", {{"uids", uid}}, [](const Json& answer) {
            if (ApiCallQueue::isTransportError(answer)) {
                // No answer says nothing of the token: it stays for the next try.
                Log::w("VKConnect: the check call failed");
                finish(false);
                return;
            }
            if (answer.is_object() && answer.contains("error")) {
                Log::add("VKConnect: failed, reconnect");
                clearSO();
                connect(std::move(_onDone));
                return;
            }
            Log::add("VKConnect: connected");
            finish(true);
        });
        return;
    }
    openLoginPage();
}

void VKConnect::openLoginPage()
{
    const std::string page = oauthHost() + "/authorize?" +
                             pf::FormEncoding::encode({{"client_id", app_id()},
                                                       {"scope", scope()},
                                                       {"response_type", "token"},
                                                       {"display", "mobile"},
                                                       {"v", "4.0"},
                                                       {"redirect_uri", redirectUri()}});
    // The authorisation service's own pages, its redirect page among them; nothing else.
    WebLogin::open(oauthHost() + "/", page, &VKConnect::onAddress);
}

void VKConnect::onAddress(const std::string& address)
{
    const bool atRedirect = SocialAddress::isPage(address, redirectUri());
    Log::add("onConnect :: e.location.indexOf(redirect_uri) " + std::to_string(atRedirect ? 0 : -1));
    if (atRedirect) {
        const pf::HttpFields answer = pf::FormEncoding::decode(SocialAddress::answerText(address));
        const std::string token = SocialAddress::field(answer, "access_token");
        if (!token.empty()) {
            _accessToken = token;
            uid = SocialAddress::field(answer, "user_id");
            long long expiresIn = 0;
            JsonRead::idNumber(SocialAddress::field(answer, "expires_in"), expiresIn);
            const long long now = pf::Clock::instance().wallMilliseconds() / 1000;
            // The token store logs a write that fails; the token then serves this run alone.
            static_cast<void>(pf::TokenStore::instance().set(TOKEN_KEY, token));
            if (pf::Ref<pf::NamedStore> kept = store()) {
                kept->set("expires", now + expiresIn);
                kept->set("uid", uid);
                static_cast<void>(kept->flush());
            }
            WebLogin::finish();
            finish(true);
            return;
        }
        WebLogin::finish();
        finish(false);
        return;
    }
    if (address.find("error") != std::string::npos) {
        WebLogin::finish();
        finish(false);
    }
}

void VKConnect::finish(bool loggedIn)
{
    if (auto done = std::exchange(_onDone, {})) {
        done(loggedIn);
    }
}

void VKConnect::clearSO()
{
    static_cast<void>(pf::TokenStore::instance().remove(TOKEN_KEY));
    if (pf::Ref<pf::NamedStore> kept = store()) {
        kept->clear();
        static_cast<void>(kept->flush());
    }
}

void VKConnect::reset()
{
    queue().clear();
    uid.clear();
    _accessToken.clear();
    _onDone = {};
}

} // namespace hd
