#pragma once

#include "platform/device/IFacebookClient.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace hd::test {

/// Facebook's client library as a table of canned answers by Graph path or FQL query; what has no answer fails.
/// Answers come on a later frame, as the library's would. It records every request; a login's permissions are its
/// parameters, each under "permission".
class FakeFacebookClient : public pf::IFacebookClient {
public:
    struct Request {
        std::string kind;
        std::string what;
        Params params;
        std::string method;
    };

    bool available() const override { return true; }
    void login(const std::string& appId, const std::vector<std::string>& permissions, Answer answer) override;
    void graph(const std::string& path, const Params& params, const std::string& method, Answer answer) override;
    void fql(const std::string& query, Answer answer) override;
    void dialog(const std::string& name, const std::string& params, Answer answer) override;

    /// The answer to a Graph path, an FQL query (by its text) or a dialog (by its name).
    void answer(const std::string& what, std::string json) { _answers[what] = std::move(json); }
    void setLoginResult(std::string json) { _login = std::move(json); }

    const std::vector<Request>& requests() const { return _requests; }

private:
    void reply(const std::string& what, Answer answer);

    std::map<std::string, std::string> _answers;
    std::string _login;
    std::vector<Request> _requests;
};

} // namespace hd::test
