/*
 * Records each request as it is made, then passes a canned result to the caller's callback through
 * DeviceServices::later(). Graph, FQL and dialog requests share one answer table through reply(),
 * while login() has a result of its own.
 */
#include "tests/support/FakeFacebookClient.h"

#include "platform/device/DeviceServices.h"

namespace hd::test {

void FakeFacebookClient::reply(const std::string& what, Answer answer)
{
    if (!answer) {
        return;
    }
    // The lookup happens at the time of the request, so an answer() set afterwards does not change
    // a reply already queued.
    auto found = _answers.find(what);
    const bool ok = found != _answers.end();
    const std::string text = ok ? found->second : std::string(R"({"error":"no answer"})");
    pf::DeviceServices::later([answer = std::move(answer), ok, text] { answer(ok, text); });
}

void FakeFacebookClient::login(const std::string& appId, const std::vector<std::string>& permissions, Answer answer)
{
    Params asked;
    for (const std::string& permission : permissions) {
        asked.emplace_back("permission", permission);
    }
    _requests.push_back({"login", appId, asked, {}});
    // Until setLoginResult() gets a non-empty text, a login answers with ok false.
    const bool ok = !_login.empty();
    pf::DeviceServices::later([answer = std::move(answer), ok, text = _login] { answer(ok, text); });
}

void FakeFacebookClient::graph(const std::string& path, const Params& params, const std::string& method, Answer answer)
{
    _requests.push_back({"graph", path, params, method});
    reply(path, std::move(answer));
}

void FakeFacebookClient::fql(const std::string& query, Answer answer)
{
    _requests.push_back({"fql", query, {}, {}});
    reply(query, std::move(answer));
}

void FakeFacebookClient::dialog(const std::string& name, const std::string& params, Answer answer)
{
    _requests.push_back({"dialog", name, {{"params", params}}, {}});
    reply(name, std::move(answer));
}

} // namespace hd::test
