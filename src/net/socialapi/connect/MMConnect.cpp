#include "net/socialapi/connect/MMConnect.h"

#include "net/Connection.h"
#include "net/ConnectionLinks.h"
#include "net/socialapi/connect/SocialAddress.h"
#include "net/socialapi/connect/WebLogin.h"
#include "utils/Digest.h"
#include "utils/LangManager.h"
#include "utils/Log.h"

#include "platform/core/Timer.h"
#include "platform/desktop/DeploymentSettings.h"
#include "platform/http/FormEncoding.h"
#include "platform/http/HttpClient.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace hd {

std::string MMConnect::uid;
std::string MMConnect::access_token;
std::string MMConnect::auth_key;

std::string MMConnect::app_id()
{
    return pf::DeploymentSettings::current().get("mm.app_id");
}

std::string MMConnect::connectHost()
{
    return SocialAddress::base("mm.connect_host");
}

std::string MMConnect::apiHost()
{
    return SocialAddress::base("mm.api_host");
}

std::string MMConnect::myHost()
{
    return SocialAddress::base("mm.my_host");
}

std::string MMConnect::redirectUri()
{
    return connectHost() + "/oauth/success.html";
}

std::string MMConnect::signature(const std::string& userId, const ApiCallQueue::Params& params,
                                 const std::string& secret)
{
    std::vector<std::string> pairs;
    pairs.reserve(params.size());
    for (const auto& [name, value] : params) {
        pairs.push_back(name + "=" + value);
    }
    std::sort(pairs.begin(), pairs.end());
    std::string text = userId;
    for (const std::string& pair : pairs) {
        text += pair;
    }
    return Digest::md5Hex(text + secret);
}

ApiCallQueue& MMConnect::queue()
{
    static pf::Ref<ApiCallQueue> calls =
        pf::make<ApiCallQueue>("MMConnect", [](const std::string& method, ApiCallQueue::Params& params) {
            params.emplace_back("app_id", app_id());
            params.emplace_back("method", method);
            params.emplace_back("session_key", access_token);
            const std::string sig = signature(uid, params, pf::DeploymentSettings::current().get("mm.app_secret"));
            params.emplace_back("sig", sig);
            return apiHost() + "/platform/api?" + pf::FormEncoding::encode(params);
        });
    return *calls;
}

void MMConnect::api(const std::string& method, ApiCallQueue::Params params, ApiCallQueue::Callback callback)
{
    for (const auto& [name, value] : params) {
        if (name == "uid") {
            Log::add("params[uid] " + value);
        }
    }
    queue().api(method, std::move(params), std::move(callback));
}

void MMConnect::connect(std::function<void(bool)> onDone)
{
    _onDone = std::move(onDone);
    if (connectHost().empty() || apiHost().empty() || app_id().empty() || Connection::MM_CONNECT_URL.empty()) {
        Log::w("MMConnect: the network is not configured");
        if (ConnectionLinks::showToast) {
            ConnectionLinks::showToast(LangManager::get("no_conn_label"), true);
        }
        finish(false);
        return;
    }
    Log::add("MMConnect: connection...");
    const std::string page = connectHost() + "/oauth/authorize?" +
                             pf::FormEncoding::encode({{"client_id", app_id()},
                                                       {"response_type", "token"},
                                                       {"display", "mobile"},
                                                       {"scope", scope()},
                                                       {"redirect_uri", redirectUri()}});
    // The connect service's authorisation pages, its success page among them; nothing else.
    _attempt = WebLogin::open(connectHost() + "/oauth/", page, &MMConnect::onAddress);
}

void MMConnect::onAddress(const std::string& address)
{
    Log::add("location: " + SocialAddress::loggable(address));
    if (SocialAddress::isPage(address, redirectUri())) {
        const pf::HttpFields answer = pf::FormEncoding::decode(SocialAddress::answerText(address));
        const std::string token = SocialAddress::field(answer, "access_token");
        if (!token.empty()) {
            access_token = token;
            _refreshToken = SocialAddress::field(answer, "refresh_token");
            uid = SocialAddress::field(answer, "x_mailru_vid");
            askRelay(_attempt);
            return;
        }
    }
    if (address.find("error") != std::string::npos) {
        WebLogin::finish();
        finish(false);
    }
}

void MMConnect::stopRelay()
{
    if (_relayRequest) {
        _relayRequest->cancel();
        _relayRequest.reset();
    }
    if (_relayLimit) {
        _relayLimit->stop();
        _relayLimit.reset();
    }
}

void MMConnect::askRelay(int attempt)
{
    stopRelay();
    constexpr auto giveUp = [](int asked) {
        _relayLimit.reset();
        if (_relayRequest) {
            _relayRequest->cancel();
            _relayRequest.reset();
        }
        if (!WebLogin::current(asked)) {
            return;
        }
        Log::w("MMConnect: the relay page did not answer");
        WebLogin::finish();
        finish(false);
    };
    _relayLimit = pf::Timer::after(RELAY_TIME_LIMIT_MS, pf::unowned(giveUp, attempt));
    pf::HttpOptions options;
    options.timeoutMs = RELAY_TIME_LIMIT_MS;
    const std::string address =
        pf::FormEncoding::appendQuery(Connection::MM_CONNECT_URL, {{"access_token", access_token}});
    _relayRequest = pf::HttpClient::instance().get(
        address,
        [attempt](const pf::HttpResponse& response) {
            _relayRequest.reset();
            if (_relayLimit) {
                _relayLimit->stop();
                _relayLimit.reset();
            }
            // The player may have closed the page meanwhile, or a new login begun: then this answer is no one's.
            if (!WebLogin::current(attempt)) {
                return;
            }
            std::string error;
            Json answer = response.ok() ? JsonRead::parse(response.body, &error) : Json();
            std::string key;
            if (response.ok() && error.empty() && answer.is_object() && answer.contains("auth_key")) {
                key = JsonRead::textAt(answer, "auth_key");
            } else {
                Log::w("MMConnect: the relay page gave no key (status " + std::to_string(response.status) + ")");
            }
            auth_key = key;
            WebLogin::finish();
            finish(!key.empty());
        },
        options);
}

void MMConnect::finish(bool loggedIn)
{
    if (auto done = std::exchange(_onDone, {})) {
        done(loggedIn);
    }
}

void MMConnect::reset()
{
    queue().clear();
    stopRelay();
    uid.clear();
    access_token.clear();
    auth_key.clear();
    _refreshToken.clear();
    _onDone = {};
}

} // namespace hd
