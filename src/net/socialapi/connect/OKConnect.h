#pragma once

#include "net/socialapi/connect/ApiCallQueue.h"

#include <functional>
#include <string>
#include <string_view>

namespace hd {

/// The Odnoklassniki login and its call queue. The network's authorisation page answers the game server's relay page
/// with a code; the relay answers with the tokens and the key that signs every call. The login lasts for the run. The
/// hosts, the application id and key are the deployment's settings "ok.web_host", "ok.api_host", "ok.app_id" and
/// "ok.app_key"; the key leaves the device only as a call parameter and is never logged. All static.
class OKConnect {
public:
    OKConnect() = delete;

    static constexpr std::string_view SCOPE = "VALUABLE ACCESS";

    static std::string uid;
    static std::string access_token;
    static std::string auth_key;

    static std::string app_id();
    static std::string scope() { return std::string(SCOPE); }
    static std::string webHost();
    static std::string apiHost();
    /// The relay page, read from the server link once a run.
    static const std::string& relayPage();

    static void connect(std::function<void(bool)> onDone = {});
    static void api(const std::string& method, ApiCallQueue::Params params, ApiCallQueue::Callback callback = {});

    /// The signature of a call's parameters: each "key=value" sorted as whole texts, joined, then the key.
    static std::string signature(const ApiCallQueue::Params& params, const std::string& key);

    static void reset();

private:
    static void onAddress(const std::string& address);
    static void finish(bool loggedIn);
    static ApiCallQueue& queue();

    static inline std::string _refreshToken;
    static inline std::string _relay;
    static inline bool _relayRead = false;
    static inline std::function<void(bool)> _onDone;
};

} // namespace hd
