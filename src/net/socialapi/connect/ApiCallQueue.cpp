#include "net/socialapi/connect/ApiCallQueue.h"

#include "utils/Log.h"

#include "platform/core/Bind.h"
#include "platform/core/Timer.h"
#include "platform/http/HttpClient.h"

#include <nlohmann/json.hpp>

namespace hd {

ApiCallQueue::ApiCallQueue(std::string name, AddressBuilder builder)
    : _name(std::move(name)), _builder(std::move(builder))
{
}

ApiCallQueue::~ApiCallQueue()
{
    clear();
}

void ApiCallQueue::api(std::string method, Params params, Callback callback)
{
    _calls.push_back({std::move(method), std::move(params), std::move(callback)});
    if (_calls.size() == 1 && !_answering) {
        sendFirst();
    }
}

bool ApiCallQueue::isTransportError(const Json& answer)
{
    if (!answer.is_object() || !answer.contains("error") || !answer["error"].is_object()) {
        return false;
    }
    const Json* code = JsonRead::find(answer["error"], "error_code");
    return code != nullptr && code->is_string() && code->get<std::string>() == TRANSPORT_ERROR;
}

void ApiCallQueue::sendFirst()
{
    if (_calls.empty()) {
        return;
    }
    Call& call = _calls.front();
    Params params = call.params;
    const std::string address = _builder(call.method, params);
    Log::add(_name + ":call " + call.method);
    _limit = pf::Timer::after(TIME_LIMIT_MS, pf::weak(this, [](ApiCallQueue& self) { self.fail("no answer"); }));
    _request = pf::HttpClient::instance().get(
        address, pf::weak(this, [](ApiCallQueue& self, const pf::HttpResponse& response) {
            self._request.reset();
            if (!response.ok()) {
                self.fail("the exchange failed (" + std::to_string(static_cast<int>(response.error)) + ")");
                return;
            }
            std::string error;
            Json answer = JsonRead::parse(response.body, &error);
            if (!error.empty()) {
                self.fail("the answer is no JSON (status " + std::to_string(response.status) + ")");
                return;
            }
            Log::add(self._name + ":response " + self._calls.front().method + " status " +
                     std::to_string(response.status));
            self.answerFirst(answer);
        }));
}

void ApiCallQueue::fail(const std::string& why)
{
    if (_calls.empty()) {
        return;
    }
    if (_request) {
        _request->cancel();
        _request.reset();
    }
    Log::w(_name + ": " + _calls.front().method + " failed: " + why);
    answerFirst(Json{{"error", {{"error_code", TRANSPORT_ERROR}, {"error_msg", why}}}});
}

void ApiCallQueue::answerFirst(const Json& answer)
{
    if (_limit) {
        _limit->stop();
        _limit.reset();
    }
    auto self = shared_from_this();
    Callback callback = std::move(_calls.front().callback);
    _answering = true;
    if (callback) {
        callback(answer);
    }
    _answering = false;
    if (!_calls.empty()) {
        _calls.pop_front();
    }
    sendFirst();
}

void ApiCallQueue::clear()
{
    if (_request) {
        _request->cancel();
        _request.reset();
    }
    if (_limit) {
        _limit->stop();
        _limit.reset();
    }
    _calls.clear();
}

} // namespace hd
