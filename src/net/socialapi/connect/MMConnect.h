#pragma once

#include "net/socialapi/connect/ApiCallQueue.h"

#include <functional>
#include <string>
#include <string_view>

namespace pf {
class HttpRequest;
class Timer;
} // namespace pf

namespace hd {

/// The Mail.ru login and its call queue. The network's authorisation page redirects with a token; the game server's
/// relay page turns that token into the key the game server wants. The login lasts for the run. The hosts, the
/// application id and secret are the deployment's settings "mm.connect_host", "mm.api_host", "mm.my_host",
/// "mm.app_id" and "mm.app_secret"; the secret leaves the device only inside a digest. All static.
class MMConnect {
public:
    MMConnect() = delete;

    static constexpr std::string_view SCOPE = "messages,guestbook,stream";
    static constexpr int RELAY_TIME_LIMIT_MS = 15000;

    static std::string uid;
    static std::string access_token;
    static std::string auth_key;

    static std::string app_id();
    static std::string scope() { return std::string(SCOPE); }
    static std::string connectHost();
    static std::string apiHost();
    static std::string myHost();
    static std::string redirectUri();

    static void connect(std::function<void(bool)> onDone = {});
    static void api(const std::string& method, ApiCallQueue::Params params, ApiCallQueue::Callback callback = {});

    /// The signature of a call: the player's id, each "key=value" sorted as whole texts and joined, then the secret.
    static std::string signature(const std::string& userId, const ApiCallQueue::Params& params,
                                 const std::string& secret);

    static void reset();

private:
    static void onAddress(const std::string& address);
    static void askRelay(int attempt);
    static void stopRelay();
    static void finish(bool loggedIn);
    static ApiCallQueue& queue();

    static inline std::string _refreshToken;
    static inline std::function<void(bool)> _onDone;
    static inline pf::Ref<pf::HttpRequest> _relayRequest;
    /// The relay's time limit on the game's clock, so that a silent relay fails the login in step with the game.
    static inline pf::Ref<pf::Timer> _relayLimit;
    static inline int _attempt = 0;
};

} // namespace hd
