#pragma once

#include "utils/JsonRead.h"

#include "platform/core/Object.h"

#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace pf {
class HttpRequest;
class Timer;
} // namespace pf

namespace hd {

/// One social network's calls, sent one at a time in the order they were asked for: each answer is read as JSON and
/// handed to its call's callback while the call is still first, then the next call goes out. So a call that a
/// callback adds goes behind those already waiting, and exactly one request is in flight.
///
/// A call that fails (no answer within the time limit, a broken exchange, an answer that is no JSON) still gets its
/// callback, with {"error": {"error_code": "transport", ...}}, so that whoever waits on it goes on, and the calls
/// behind it are sent. Only the method, the status and the error code reach the log: answers carry tokens.
class ApiCallQueue final : public pf::Object {
public:
    /// Parameters in the order they are sent; values as text.
    using Params = std::vector<std::pair<std::string, std::string>>;
    using Callback = std::function<void(const Json& answer)>;
    /// The address of one call: the network adds its own parameters (and its signature) to params.
    using AddressBuilder = std::function<std::string(const std::string& method, Params& params)>;

    static constexpr int TIME_LIMIT_MS = 15000;
    static constexpr std::string_view TRANSPORT_ERROR = "transport";

    ApiCallQueue(std::string name, AddressBuilder builder);
    ~ApiCallQueue() override;

    void api(std::string method, Params params, Callback callback = {});
    std::size_t waiting() const { return _calls.size(); }
    /// Drops every call, the one in flight too, without calling back; for tests.
    void clear();

    /// Whether an answer is the queue's own failure, not the network's.
    static bool isTransportError(const Json& answer);

private:
    struct Call {
        std::string method;
        Params params;
        Callback callback;
    };

    void sendFirst();
    void answerFirst(const Json& answer);
    void fail(const std::string& why);

    std::string _name;
    AddressBuilder _builder;
    std::deque<Call> _calls;
    pf::Ref<pf::HttpRequest> _request;
    pf::Ref<pf::Timer> _limit;
    bool _answering = false;
};

} // namespace hd
