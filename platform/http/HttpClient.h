#pragma once

#include "platform/core/Object.h"
#include "platform/http/FormEncoding.h"
#include "platform/http/HttpRequest.h"
#include "platform/http/HttpResponse.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace pf {

/// Limits and extra headers of one request.
struct HttpOptions {
    static constexpr int DEFAULT_TIMEOUT_MS = 20000;
    static constexpr std::size_t DEFAULT_MAX_REPLY_BYTES = 8 * 1024 * 1024;

    /// For the whole exchange, connecting included.
    int timeoutMs = DEFAULT_TIMEOUT_MS;
    /// A longer reply fails as TooLarge.
    std::size_t maxReplyBytes = DEFAULT_MAX_REPLY_BYTES;
    /// A Content-Type among them, in any case, takes the place of the one a POST would send.
    HttpHeaders headers;
};

/// One part of a multipart/form-data body. A part with a file name is a file part and carries a content type
/// ("application/octet-stream" when none is given); a part without one is a text field.
struct MultipartPart {
    std::string name;
    std::string content;
    std::string filename;
    std::string contentType;
};

using HttpCallback = std::function<void(const HttpResponse&)>;

/// The game's HTTP: asynchronous GET and POST on libcurl's multi interface, driven by poll() from the frame loop, so
/// that nothing ever blocks a frame and every reply arrives on the game's one thread.
///
/// Only http and https addresses are fetched, checked with curl's own URL parser; certificates are always verified;
/// replies are limited in size. A request that cannot start (an empty or invalid address) fails on a later poll(),
/// never inside the call that made it, and opens no socket. Callbacks run through runGuarded; bind them weak or keep.
/// Nothing here writes an address to the log: queries carry tokens.
class HttpClient {
public:
    static constexpr int MAX_REDIRECTS = 5;

    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    /// The game's client, which the frame loop polls.
    static HttpClient& instance();

    /// GET; redirects are followed, within http and https.
    Ref<HttpRequest> get(std::string_view url, HttpCallback callback, const HttpOptions& options = {});
    /// GET of binary content such as a picture; a status outside 200-299 fails as Io.
    Ref<HttpRequest> fetchBytes(std::string_view url, HttpCallback callback, const HttpOptions& options = {});
    /// POST of URL-encoded fields.
    Ref<HttpRequest> postForm(std::string_view url, const HttpFields& fields, HttpCallback callback,
                              const HttpOptions& options = {});
    /// POST of a multipart/form-data body, the parts in the given order. The boundary is chosen here unless one is
    /// given: 32 random letters from "a" to "y".
    Ref<HttpRequest> postMultipart(std::string_view url, const std::vector<MultipartPart>& parts, HttpCallback callback,
                                   const HttpOptions& options = {}, std::string boundary = {});

    /// Moves every exchange on and runs the callbacks of those that ended. The frame loop calls it with no wait;
    /// waitMs lets a test or a tool wait for the network without spinning.
    void poll(int waitMs = 0);

    /// Requests that have not called back yet.
    std::size_t pending() const;
    void cancelAll();

    /// A file of certificate authorities to trust instead of the system's, for a deployment on a private authority.
    void setTrustedCertificates(std::filesystem::path file);

    /// Why the address cannot be fetched, or empty when it can.
    static std::string addressProblem(std::string_view url);

private:
    struct Plan;
    Ref<HttpRequest> start(Plan plan, HttpCallback callback);

    struct Core;
    std::shared_ptr<Core> _core;
};

} // namespace pf
