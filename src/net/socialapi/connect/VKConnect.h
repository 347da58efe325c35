#pragma once

#include "net/socialapi/connect/ApiCallQueue.h"

#include <functional>
#include <string>
#include <string_view>

namespace hd {

/// The VKontakte login and its call queue. The login runs on the network's authorisation page in the web view and
/// ends at its redirect page with a token, which is kept across runs: the token in the platform's token store, its
/// expiry and the user id in the local store "_vkconnect". A kept token is tried with a check call first, without a
/// page. The hosts and the application id are the deployment's settings "vk.oauth_host", "vk.api_host",
/// "vk.web_host" and "vk.app_id". All static.
class VKConnect {
public:
    VKConnect() = delete;

    static constexpr std::string_view STORE = "_vkconnect";
    static constexpr std::string_view SCOPE = "notify,friends,wall";

    static std::string uid;

    static std::string app_id();
    static std::string scope() { return std::string(SCOPE); }
    /// The authorisation host, the API host and the web host, each with its scheme.
    static std::string oauthHost();
    static std::string apiHost();
    static std::string webHost();
    /// The redirect page that ends a login.
    static std::string redirectUri();

    /// Logs in, with the kept token when it passes its check; onDone(true) when logged in, onDone(false) when not.
    /// Closing the page calls nothing.
    static void connect(std::function<void(bool)> onDone = {});
    static void api(const std::string& method, ApiCallQueue::Params params, ApiCallQueue::Callback callback = {});
    /// Forgets the kept login.
    static void clearSO();

    /// Back to a fresh run (the kept login stays); for tests.
    static void reset();

private:
    static void openLoginPage();
    static void onAddress(const std::string& address);
    static void finish(bool loggedIn);
    static ApiCallQueue& queue();

    static inline std::string _accessToken;
    static inline std::function<void(bool)> _onDone;
};

} // namespace hd
