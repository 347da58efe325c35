#pragma once

#include "platform/core/Object.h"
#include "platform/http/FormEncoding.h"

#include <functional>
#include <string>

namespace pf {
class HttpRequest;
struct HttpResponse;
} // namespace pf

namespace hd {

class RealTimer;

/// One exchange with the game server: the same request tried up to MAX_TRIES times, RETRY_FRAMES apart, all within
/// one TIME_FOR_PING limit that starts with the first try. The constructor's next step (construct) starts it.
///
/// Each exchange ends once and runs exactly one of its callbacks: the callback with the decoded reply when that is a
/// JSON object, the error callback otherwise (no answer in time, the last try failed, or a reply that is empty,
/// "error" or no JSON, none of which is tried again). An address that is empty sends nothing, and the exchange ends
/// at its time limit as an unanswered one.
class ServerLoader : public pf::Object {
public:
    static constexpr double TIME_FOR_PING = 5000;
    static constexpr int MAX_TRIES = 5;
    static constexpr int RETRY_FRAMES = 30;

    using Callback = std::function<void(const std::string& reply)>;
    using ErrorCallback = std::function<void()>;

    ServerLoader(std::string url, Callback callBack, pf::HttpFields params, std::string method = "post",
                 ErrorCallback errorCallBack = {});
    ~ServerLoader() override;

    void construct() override;

    bool finished() const { return _finished; }
    int tries() const { return _tries; }

    /// Exchanges under way.
    static std::size_t running();
    /// Ends every exchange without a callback; for tests.
    static void cancelAll();

private:
    void send();
    void onComplete(const pf::HttpResponse& response);
    void onFailure(const pf::HttpResponse& response);
    void onPingTimeout();
    void onEmptyReply();
    void fail();
    void end();

    std::string _url;
    pf::HttpFields _fields;
    std::string _method;
    Callback _callBack;
    ErrorCallback _errorCallBack;
    pf::Ref<pf::HttpRequest> _loader;
    pf::Ref<RealTimer> _pingTimer;
    int _tries = 0;
    bool _finished = false;
};

} // namespace hd
