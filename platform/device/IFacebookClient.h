#pragma once

#include <functional>
#include <string>
#include <vector>

namespace pf {

/// Facebook's client library on the device: its login, Graph API requests, FQL queries and its dialogs. Answers come
/// on a later frame, as JSON text; ok false is a failure with its description in the text.
class IFacebookClient {
public:
    using Answer = std::function<void(bool ok, const std::string& json)>;
    /// Parameters in the order they are given.
    using Params = std::vector<std::pair<std::string, std::string>>;

    virtual ~IFacebookClient() = default;

    virtual bool available() const = 0;
    /// Logs in with the application id and permissions; the answer holds "accessToken", "user" {"id"} and, when the
    /// player came through a request, "request_ids".
    virtual void login(const std::string& appId, const std::vector<std::string>& permissions, Answer answer) = 0;
    /// method is "GET" or "POST".
    virtual void graph(const std::string& path, const Params& params, const std::string& method, Answer answer) = 0;
    /// The answer is the list of rows.
    virtual void fql(const std::string& query, Answer answer) = 0;
    /// Opens one of the library's dialogs ("pay", ...) with its parameters as a JSON object text.
    virtual void dialog(const std::string& name, const std::string& params, Answer answer) = 0;
};

} // namespace pf
