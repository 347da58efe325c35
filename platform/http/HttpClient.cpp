/*
 * Runs HTTP exchanges side by side on one curl multi handle. The public calls describe a request
 * in a Plan, and start() checks the address, then either queues a refusal or sets up an easy
 * handle whose Transfer owns the memory curl points into. Later poll() calls drive the sockets
 * while onBody() and onHeader() fill the Transfer; finish() turns the outcome into an HttpResponse
 * and deliver() hands it to the callback. Running and refused requests live in the Core, which is
 * shared so that it can outlast the client during a poll(). Cancelling only marks a request; the
 * next poll() drops it.
 */
#include "platform/http/HttpClient.h"

#include "platform/core/Clock.h"

#include "platform/core/Diagnostics.h"

#include <algorithm>
#include <cctype>
#include <curl/curl.h>
#include <map>
#include <random>

namespace pf {

namespace {

constexpr int MAX_CONNECT_MS = 10000;
constexpr const char* ALLOWED_PROTOCOLS = "http,https";
constexpr const char* USER_AGENT = "Harrowdell/0.1";
constexpr std::size_t BOUNDARY_LENGTH = 32;

struct CurlGlobal {
    CurlGlobal() { curl_global_init(CURL_GLOBAL_DEFAULT); }
    ~CurlGlobal() { curl_global_cleanup(); }
};

void ensureCurl()
{
    // Built on the first call and once per process. Core's constructor comes through here, so this
    // static is complete before instance()'s client is and is destroyed after it.
    static CurlGlobal global;
}

std::string lowered(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

HttpError errorOf(CURLcode code)
{
    switch (code) {
    case CURLE_OK:
        return HttpError::None;
    case CURLE_OPERATION_TIMEDOUT:
        return HttpError::Timeout;
    // Curl's own size check ends here; a reply stopped by onBody() is recognised in finish() by
    // its flag instead.
    case CURLE_FILESIZE_EXCEEDED:
        return HttpError::TooLarge;
    case CURLE_URL_MALFORMAT:
    case CURLE_UNSUPPORTED_PROTOCOL:
        return HttpError::BadAddress;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_SSL_SHUTDOWN_FAILED:
    case CURLE_SSL_ENGINE_INITFAILED:
    case CURLE_USE_SSL_FAILED:
        return HttpError::Security;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE:
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM:
    case CURLE_TOO_MANY_REDIRECTS:
        return HttpError::Network;
    default:
        return HttpError::Io;
    }
}

/// A quoted name in a part's header: the quote and line breaks are escaped as browsers do.
std::string quotedName(std::string_view text)
{
    std::string out = "\"";
    for (char c : text) {
        if (c == '"') {
            out += "%22";
        } else if (c == '\r') {
            out += "%0D";
        } else if (c == '\n') {
            out += "%0A";
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::string randomBoundary()
{
    // Seeded once; later calls continue the same sequence.
    static std::mt19937 generator{std::random_device{}()};
    // Both ends are included, which gives 25 possible letters.
    std::uniform_int_distribution<int> letter('a', 'y');
    std::string boundary;
    for (std::size_t i = 0; i < BOUNDARY_LENGTH; ++i) {
        boundary += static_cast<char>(letter(generator));
    }
    return boundary;
}

bool isContentType(std::string_view name)
{
    constexpr std::string_view CONTENT_TYPE = "content-type";
    // The sizes are compared first because std::equal reads as many characters of the constant as
    // the name has. Only the name is lowered; the constant already is.
    return name.size() == CONTENT_TYPE.size() &&
           std::equal(name.begin(), name.end(), CONTENT_TYPE.begin(),
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

// A boundary that occurs inside a part's content would make the receiver end that part too early.
bool boundaryClashes(const std::vector<MultipartPart>& parts, const std::string& boundary)
{
    return std::any_of(parts.begin(), parts.end(), [&boundary](const MultipartPart& part) {
        return part.content.find(boundary) != std::string::npos;
    });
}

std::string multipartBody(const std::vector<MultipartPart>& parts, const std::string& boundary)
{
    std::string body;
    for (const MultipartPart& part : parts) {
        body += "--" + boundary + "\r\nContent-Disposition: form-data; name=" + quotedName(part.name);
        // The part's contentType is used only along with a file name; a text field sends none.
        if (!part.filename.empty()) {
            body += "; filename=" + quotedName(part.filename);
            body += "\r\nContent-Type: ";
            body += part.contentType.empty() ? "application/octet-stream" : part.contentType;
        }
        body += "\r\n\r\n";
        body += part.content;
        body += "\r\n";
    }
    // The two extra dashes mark the end of the body. With no parts this line is the whole body.
    body += "--" + boundary + "--\r\n";
    return body;
}

} // namespace

/// What a request is to do, before it becomes a transfer.
struct HttpClient::Plan {
    std::string url;
    HttpOptions options;
    bool post = false;
    // Makes finish() treat a status outside 200-299 as a failure.
    bool wantSuccess = false;
    std::string body;
    std::string contentType;
};

namespace {

/// One exchange in the multi handle, with what it has received so far.
struct Transfer {
    Ref<HttpRequest> request;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    // Curl reads the POST body from here without copying it, so it must stay unchanged until the
    // handle is gone.
    std::string upload;
    std::size_t limit = 0;
    // Set by onBody() when it stops the exchange, so that finish() can tell this from other write
    // errors.
    bool tooLarge = false;
    bool wantSuccess = false;
    HttpResponse response;
    char errorText[CURL_ERROR_SIZE] = {};

    ~Transfer()
    {
        // The handle goes first, since it still refers to the header list and to the buffers in
        // this struct. It must already be out of the multi handle.
        if (easy != nullptr) {
            curl_easy_cleanup(easy);
        }
        curl_slist_free_all(headers);
    }
};

std::size_t onBody(char* data, std::size_t size, std::size_t count, void* user)
{
    auto* transfer = static_cast<Transfer*>(user);
    std::size_t bytes = size * count;
    // Checked before the append, so the body never grows past the limit: with a limit of 10 and 8
    // bytes held, 2 more are taken and 3 are refused.
    if (transfer->response.body.size() + bytes > transfer->limit) {
        transfer->tooLarge = true;
        // Returning fewer bytes than were offered makes curl abort the transfer.
        return 0;
    }
    transfer->response.body.append(data, bytes);
    return bytes;
}

std::size_t onHeader(char* data, std::size_t size, std::size_t count, void* user)
{
    auto* transfer = static_cast<Transfer*>(user);
    std::size_t bytes = size * count;
    // Curl passes one header line per call, not null-terminated, hence the view with an explicit
    // length.
    std::string_view line(data, bytes);
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) {
        line.remove_suffix(1);
    }
    // Each reply of a redirect chain starts with its status line; only the last reply's headers are kept.
    if (line.starts_with("HTTP/")) {
        transfer->response.headers.clear();
        return bytes;
    }
    std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) {
        // The empty line that closes the headers ends up here. It is still reported as consumed,
        // because a smaller count would abort the transfer.
        return bytes;
    }
    std::string_view value = line.substr(colon + 1);
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) {
        value.remove_prefix(1);
    }
    // Repeated names stay separate entries, in the order of arrival.
    transfer->response.headers.emplace_back(std::string(line.substr(0, colon)), std::string(value));
    return bytes;
}

} // namespace

struct HttpClient::Core {
    CURLM* multi = nullptr;
    // Keyed by the easy handle, since that is what curl's completion messages carry. The
    // unique_ptr keeps each Transfer at a fixed address for the raw pointers curl holds.
    std::map<CURL*, std::unique_ptr<Transfer>> transfers;
    /// A request that could not start. It fails on a later frame than the one that asked for it, so that a caller
    /// never hears of the failure inside the frame of its own call; or on the second poll, where frames do not run.
    struct Refused {
        Ref<HttpRequest> request;
        HttpResponse response;
        // The clock's frame when the request was refused.
        std::int64_t frame = 0;
        bool polled = false;
    };
    std::vector<Refused> failLater;
    std::filesystem::path trustedCertificates;

    Core()
    {
        ensureCurl();
        multi = curl_multi_init();
    }

    ~Core()
    {
        // The easy handles are freed before the multi handle; ~HttpClient() has already taken them
        // out of it.
        transfers.clear();
        curl_multi_cleanup(multi);
    }

    void detach(CURL* easy)
    {
        // Removal comes before the erase, because the erase destroys the Transfer and with it the
        // easy handle.
        curl_multi_remove_handle(multi, easy);
        transfers.erase(easy);
    }
};

HttpClient::HttpClient() : _core(std::make_shared<Core>()) {}

HttpClient::~HttpClient()
{
    // Requests that callers still hold become cancelled and finished. The transfers themselves are
    // freed with the Core, which a running poll() may keep for a while longer.
    cancelAll();
    for (auto& [easy, transfer] : _core->transfers) {
        curl_multi_remove_handle(_core->multi, easy);
    }
}

HttpClient& HttpClient::instance()
{
    static HttpClient client;
    return client;
}

std::string HttpClient::addressProblem(std::string_view url)
{
    if (url.empty()) {
        return "empty address";
    }
    ensureCurl();
    std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> handle(curl_url(), &curl_url_cleanup);
    std::string text(url);
    // The flag lets the parser accept schemes curl does not know, so that these reach the scheme
    // check below and get its clearer message. An address with no scheme at all, such as
    // example.com/a, fails here as malformed.
    if (!handle || curl_url_set(handle.get(), CURLUPART_URL, text.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK) {
        return "malformed address";
    }
    char* scheme = nullptr;
    char* host = nullptr;
    bool hasScheme = curl_url_get(handle.get(), CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK;
    bool hasHost = curl_url_get(handle.get(), CURLUPART_HOST, &host, 0) == CURLUE_OK && host != nullptr && *host;
    // Copied before the curl strings are freed; curl_free() accepts the null left by a failed
    // lookup.
    std::string schemeText = hasScheme ? lowered(scheme) : std::string();
    curl_free(scheme);
    curl_free(host);
    if (schemeText != "http" && schemeText != "https") {
        return "only http and https addresses are fetched";
    }
    if (!hasHost) {
        return "address without a host";
    }
    return {};
}

Ref<HttpRequest> HttpClient::get(std::string_view url, HttpCallback callback, const HttpOptions& options)
{
    // The two flags are post and wantSuccess. With both false, a 404 reaches the callback as an ok
    // response with its body.
    return start(Plan{std::string(url), options, false, false, {}, {}}, std::move(callback));
}

Ref<HttpRequest> HttpClient::fetchBytes(std::string_view url, HttpCallback callback, const HttpOptions& options)
{
    return start(Plan{std::string(url), options, false, true, {}, {}}, std::move(callback));
}

Ref<HttpRequest> HttpClient::postForm(std::string_view url, const HttpFields& fields, HttpCallback callback,
                                      const HttpOptions& options)
{
    return start(
        Plan{std::string(url), options, true, false, FormEncoding::encode(fields), "application/x-www-form-urlencoded"},
        std::move(callback));
}

Ref<HttpRequest> HttpClient::postMultipart(std::string_view url, const std::vector<MultipartPart>& parts,
                                           HttpCallback callback, const HttpOptions& options, std::string boundary)
{
    // A given boundary is kept only if no part's content holds it; otherwise random ones are drawn
    // until one fits.
    if (boundary.empty() || boundaryClashes(parts, boundary)) {
        do {
            boundary = randomBoundary();
        } while (boundaryClashes(parts, boundary));
    }
    return start(Plan{std::string(url), options, true, false, multipartBody(parts, boundary),
                      "multipart/form-data; boundary=" + boundary},
                 std::move(callback));
}

Ref<HttpRequest> HttpClient::start(Plan plan, HttpCallback callback)
{
    Ref<HttpRequest> request = make<HttpRequest>();
    request->_callback = std::move(callback);
    if (std::string problem = addressProblem(plan.url); !problem.empty()) {
        HttpResponse failure;
        failure.error = HttpError::BadAddress;
        failure.message = problem;
        // The frame is stored so that poll() can hold the failure back. No curl handle is made for
        // such a request.
        _core->failLater.push_back({request, std::move(failure), Clock::instance().frame()});
        return request;
    }

    auto transfer = std::make_unique<Transfer>();
    transfer->request = request;
    transfer->easy = curl_easy_init();
    transfer->limit = plan.options.maxReplyBytes;
    transfer->wantSuccess = plan.wantSuccess;
    // Moved in before curl is given its address below, because CURLOPT_POSTFIELDS stores only the
    // pointer.
    transfer->upload = std::move(plan.body);
    CURL* easy = transfer->easy;

    curl_easy_setopt(easy, CURLOPT_URL, plan.url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, ALLOWED_PROTOCOLS);
    // Redirect targets are held to the same schemes, as addressProblem() sees only the first
    // address.
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, ALLOWED_PROTOCOLS);
    // Keeps curl from using signals for its timeouts, which would affect the whole process.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_USERAGENT, USER_AGENT);
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    // The value 2 demands that the certificate's name match the host.
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!_core->trustedCertificates.empty()) {
        curl_easy_setopt(easy, CURLOPT_CAINFO, _core->trustedCertificates.c_str());
        // Clears the default certificate directory too, so that the given file replaces the
        // system's authorities rather than adding to them.
        curl_easy_setopt(easy, CURLOPT_CAPATH, nullptr);
    }
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(plan.options.timeoutMs));
    // Connecting gets the smaller of the two limits: a timeout of 20000 allows 10000 for it, a
    // timeout of 3000 allows 3000.
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS,
                     static_cast<long>(std::min(plan.options.timeoutMs, MAX_CONNECT_MS)));
    // Refuses a reply early when its announced length is over the limit; onBody() covers replies
    // that announce none.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(plan.options.maxReplyBytes));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &onBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &onHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorText);
    if (plan.post) {
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, transfer->upload.data());
        // The explicit size lets the body contain null bytes.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(transfer->upload.size()));
        // A caller may spell the body's type itself; it then stands alone.
        const bool ownType = std::any_of(plan.options.headers.begin(), plan.options.headers.end(),
                                         [](const auto& header) { return isContentType(header.first); });
        if (!ownType) {
            transfer->headers = curl_slist_append(transfer->headers, ("Content-Type: " + plan.contentType).c_str());
        }
        // A server that answers at once should not wait for curl's "100 Continue" pause.
        transfer->headers = curl_slist_append(transfer->headers, "Expect:");
    } else {
        // Set for GET alone: a POST answered with a redirect gets that 3xx reply itself.
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, static_cast<long>(MAX_REDIRECTS));
    }
    for (const auto& [name, value] : plan.options.headers) {
        // The list copies the string, so the temporary may go.
        transfer->headers = curl_slist_append(transfer->headers, (name + ": " + value).c_str());
    }
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);

    // This only registers the exchange; poll() carries it on.
    curl_multi_add_handle(_core->multi, easy);
    _core->transfers.emplace(easy, std::move(transfer));
    return request;
}

namespace {

HttpResponse finish(Transfer& transfer, CURLcode code)
{
    HttpResponse response = std::move(transfer.response);
    long status = 0;
    curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
    response.status = static_cast<int>(status);
    // Tested before the code, because curl reports the stop by onBody() as a write error, which
    // errorOf() would turn into Io.
    if (transfer.tooLarge) {
        response.error = HttpError::TooLarge;
        response.message = "the reply is longer than its limit";
    } else if (code != CURLE_OK) {
        response.error = errorOf(code);
        // The buffer holds curl's detailed text if it wrote one; otherwise the general text for
        // the code serves.
        response.message = transfer.errorText[0] != '\0' ? transfer.errorText : curl_easy_strerror(code);
    } else if (transfer.wantSuccess && (status < 200 || status > 299)) {
        response.error = HttpError::Io;
        response.message = "HTTP status " + std::to_string(status);
    }
    if (!response.ok()) {
        // A failure keeps its status and headers but not its body: fetchBytes() on a 404 gives
        // status 404, Io and an empty body.
        response.body.clear();
    }
    return response;
}

// The callback is taken by value, so it lives through its own call whatever happens to the request
// meanwhile.
void deliver(std::function<void(const HttpResponse&)> callback, const HttpResponse& response)
{
    if (callback) {
        runGuarded("HTTP reply", [&] { callback(response); });
    }
}

} // namespace

void HttpClient::poll(int waitMs)
{
    Core& core = *_core;
    // Collected first, since detach() erases from the map being walked.
    std::vector<CURL*> cancelled;
    for (const auto& [easy, transfer] : core.transfers) {
        if (transfer->request->cancelled()) {
            cancelled.push_back(easy);
        }
    }
    for (CURL* easy : cancelled) {
        core.detach(easy);
    }

    // Callbacks wait until curl's queue is read, so they can start requests without disturbing the
    // loops over the Core.
    std::vector<std::pair<Ref<HttpRequest>, HttpResponse>> ended;
    std::int64_t frame = Clock::instance().frame();
    std::erase_if(core.failLater, [&](Core::Refused& refused) {
        // A request refused in frame 7 ends at the first poll() of frame 8, or at the second
        // poll() if the frame is still 7.
        if (refused.frame < frame || refused.polled) {
            ended.emplace_back(std::move(refused.request), std::move(refused.response));
            return true;
        }
        refused.polled = true;
        return false;
    });

    // No waiting when a refusal is ready to deliver or nothing is under way.
    if (waitMs > 0 && ended.empty() && !core.transfers.empty()) {
        curl_multi_poll(core.multi, nullptr, 0, waitMs, nullptr);
    }
    int running = 0;
    curl_multi_perform(core.multi, &running);
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(core.multi, &queued)) {
        if (message->msg != CURLMSG_DONE) {
            continue;
        }
        auto found = core.transfers.find(message->easy_handle);
        if (found == core.transfers.end()) {
            continue;
        }
        Transfer& transfer = *found->second;
        // The result is read before detach(), since removing the handle invalidates the message.
        // The copied reference keeps the request alive without its Transfer.
        ended.emplace_back(transfer.request, finish(transfer, message->data.result));
        core.detach(message->easy_handle);
    }

    // Keeps the core alive should a callback destroy this client.
    std::shared_ptr<Core> alive = _core;
    for (auto& [request, response] : ended) {
        // Holds for requests cancelled while queued, also by a callback earlier in this loop.
        if (request->_finished) {
            continue;
        }
        // Set before the call, so that cancel() from inside the callback does nothing.
        request->_finished = true;
        deliver(std::move(request->_callback), response);
    }
}

std::size_t HttpClient::pending() const
{
    std::size_t count = 0;
    for (const auto& [easy, transfer] : _core->transfers) {
        // Cancelled requests stay in the map until the next poll(), so they are left out here.
        count += transfer->request->finished() ? 0 : 1;
    }
    for (const auto& refused : _core->failLater) {
        count += refused.request->finished() ? 0 : 1;
    }
    return count;
}

void HttpClient::cancelAll()
{
    for (auto& [easy, transfer] : _core->transfers) {
        // Nothing is erased here, which leaves the containers intact if a callback calls this.
        transfer->request->cancel();
    }
    for (auto& refused : _core->failLater) {
        refused.request->cancel();
    }
}

void HttpClient::setTrustedCertificates(std::filesystem::path file)
{
    // Read by start(), so it applies to requests made afterwards.
    _core->trustedCertificates = std::move(file);
}

} // namespace pf
