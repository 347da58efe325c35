#include "net/socialapi/connect/OKConnect.h"

#include "net/Connection.h"
#include "net/ConnectionLinks.h"
#include "net/socialapi/connect/SocialAddress.h"
#include "net/socialapi/connect/WebLogin.h"
#include "utils/Digest.h"
#include "utils/LangManager.h"
#include "utils/Log.h"

#include "platform/desktop/DeploymentSettings.h"
#include "platform/http/FormEncoding.h"

#include <algorithm>

namespace hd {

std::string OKConnect::uid;
std::string OKConnect::access_token;
std::string OKConnect::auth_key;

std::string OKConnect::app_id()
{
    return pf::DeploymentSettings::current().get("ok.app_id");
}

std::string OKConnect::webHost()
{
    return SocialAddress::base("ok.web_host");
}

std::string OKConnect::apiHost()
{
    return SocialAddress::base("ok.api_host");
}

const std::string& OKConnect::relayPage()
{
    if (!_relayRead) {
        _relayRead = true;
        _relay = Connection::OK_CONNECT_URL;
    }
    return _relay;
}

std::string OKConnect::signature(const ApiCallQueue::Params& params, const std::string& key)
{
    std::vector<std::string> pairs;
    pairs.reserve(params.size());
    for (const auto& [name, value] : params) {
        pairs.push_back(name + "=" + value);
    }
    std::sort(pairs.begin(), pairs.end());
    std::string text;
    for (const std::string& pair : pairs) {
        text += pair;
    }
    return Digest::md5Hex(text + key);
}

ApiCallQueue& OKConnect::queue()
{
    static pf::Ref<ApiCallQueue> calls =
        pf::make<ApiCallQueue>("OKConnect", [](const std::string& method, ApiCallQueue::Params& params) {
            params.emplace_back("application_key", pf::DeploymentSettings::current().get("ok.app_key"));
            params.emplace_back("method", method);
            params.emplace_back("format", "JSON");
            params.emplace_back("sig", signature(params, auth_key));
            params.emplace_back("access_token", access_token);
            return apiHost() + "/fb.do?" + pf::FormEncoding::encode(params);
        });
    return *calls;
}

void OKConnect::api(const std::string& method, ApiCallQueue::Params params, ApiCallQueue::Callback callback)
{
    queue().api(method, std::move(params), std::move(callback));
}

void OKConnect::connect(std::function<void(bool)> onDone)
{
    _onDone = std::move(onDone);
    if (webHost().empty() || apiHost().empty() || app_id().empty() || relayPage().empty()) {
        Log::w("OKConnect: the network is not configured");
        if (ConnectionLinks::showToast) {
            ConnectionLinks::showToast(LangManager::get("no_conn_label"), true);
        }
        finish(false);
        return;
    }
    Log::add("OKConnect: connection...");
    const std::string page = webHost() + "/oauth/authorize?" +
                             pf::FormEncoding::encode({{"client_id", app_id()},
                                                       {"scope", scope()},
                                                       {"response_type", "code"},
                                                       {"layout", "m"},
                                                       {"v", "4.0"},
                                                       {"redirect_uri", relayPage()}});
    // The network's own pages, and the game server's relay page that receives its answer; nothing else.
    WebLogin::open(webHost() + "/ " + relayPage(), page, &OKConnect::onAddress);
}

void OKConnect::onAddress(const std::string& address)
{
    Log::add("location: " + SocialAddress::loggable(address));
    if (SocialAddress::isPage(address, relayPage())) {
        const pf::HttpFields answer = pf::FormEncoding::decode(SocialAddress::answerText(address));
        // The relay page first receives the network's code; only its own answer carries the tokens.
        if (!answer.empty() && answer.front().first == "access_token" &&
            !SocialAddress::field(answer, "access_token").empty()) {
            access_token = SocialAddress::field(answer, "access_token");
            _refreshToken = SocialAddress::field(answer, "refresh_token");
            uid = SocialAddress::field(answer, "uid");
            auth_key = SocialAddress::field(answer, "auth_key");
            Log::add("onConnect:: uid " + uid);
            WebLogin::finish();
            finish(true);
            return;
        }
        if (!SocialAddress::hasField(answer, "error")) {
            return;
        }
    }
    if (address.find("error") != std::string::npos) {
        WebLogin::finish();
        finish(false);
    }
}

void OKConnect::finish(bool loggedIn)
{
    if (auto done = std::exchange(_onDone, {})) {
        done(loggedIn);
    }
}

void OKConnect::reset()
{
    queue().clear();
    uid.clear();
    access_token.clear();
    auth_key.clear();
    _refreshToken.clear();
    _relay.clear();
    _relayRead = false;
    _onDone = {};
}

} // namespace hd
