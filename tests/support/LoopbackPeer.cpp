// The only file that includes the server library, which is slow to compile.
#include "tests/support/LoopbackPeer.h"

#include <arpa/inet.h>
#include <condition_variable>
#include <httplib.h>
#include <map>
#include <mutex>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <stdexcept>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace hd::test {

namespace {

constexpr const char* LOOPBACK = "127.0.0.1";
// The most one call of the chunked provider writes: 64 KiB.
constexpr std::size_t CHUNK_BYTES = 64 * 1024;
constexpr long CERTIFICATE_DAYS = 2;

// Gives a copy of the first match in stored order. A missing name and a field with an empty value
// both come back as an empty string.
std::string firstOf(const PeerFields& fields, std::string_view name, bool ignoreCase)
{
    for (const auto& [key, value] : fields) {
        // The sizes are compared first because std::equal takes its length from key alone and
        // would otherwise read past a shorter name.
        bool same = ignoreCase ? (key.size() == name.size() &&
                                  std::equal(key.begin(), key.end(), name.begin(),
                                             [](char a, char b) { return std::tolower(a) == std::tolower(b); }))
                               : key == name;
        if (same) {
            return value;
        }
    }
    return {};
}

// Flattens the server library's multimaps into pairs; a name that occurs several times keeps an
// entry for each value.
template <class Map>
PeerFields fieldsOf(const Map& map)
{
    return PeerFields(map.begin(), map.end());
}

/// A throwaway key and self-signed certificate for 127.0.0.1.
struct Certificate {
    EVP_PKEY* key = nullptr;
    X509* certificate = nullptr;

    Certificate()
    {
        key = EVP_EC_gen("P-256");
        certificate = X509_new();
        if (key == nullptr || certificate == nullptr) {
            throw std::runtime_error("cannot make a test certificate");
        }
        // X.509 counts versions from zero, so 2 means version 3, which extensions require.
        X509_set_version(certificate, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(certificate), 1);
        // Validity starts a minute in the past, so a client whose clock reads slightly earlier
        // still accepts it; it ends 2 * 24 * 3600 = 172800 seconds from now.
        X509_gmtime_adj(X509_getm_notBefore(certificate), -60);
        X509_gmtime_adj(X509_getm_notAfter(certificate), CERTIFICATE_DAYS * 24 * 3600);
        X509_set_pubkey(certificate, key);
        // This is the certificate's own name object, not a copy, so adding the entry changes the
        // subject in place.
        X509_NAME* name = X509_get_subject_name(certificate);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(LOOPBACK), -1, -1,
                                   0);
        // Issuer equal to subject is what makes it self-signed; the subject must be filled in
        // before it is copied here.
        X509_set_issuer_name(certificate, name);
        // Clients that connect by IP address match it against an IP entry of the alternative
        // names, so the CN alone would not do.
        addExtension(NID_subject_alt_name, "IP:127.0.0.1");
        addExtension(NID_basic_constraints, "critical,CA:TRUE");
        // Signing comes last because the signature covers all fields and extensions set above.
        if (X509_sign(certificate, key, EVP_sha256()) == 0) {
            throw std::runtime_error("cannot sign the test certificate");
        }
    }

    ~Certificate()
    {
        X509_free(certificate);
        EVP_PKEY_free(key);
    }

    void addExtension(int nid, const char* value)
    {
        X509V3_CTX context;
        X509V3_set_ctx_nodb(&context);
        // The certificate stands as both issuer and subject, in keeping with its being
        // self-signed.
        X509V3_set_ctx(&context, certificate, certificate, nullptr, nullptr, 0);
        X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
        X509_add_ext(certificate, extension, -1);
        // X509_add_ext stores a copy, so this one is still ours to free.
        X509_EXTENSION_free(extension);
    }

    void writePem(const std::filesystem::path& path) const
    {
        FILE* file = std::fopen(path.c_str(), "w");
        if (file == nullptr) {
            throw std::runtime_error("cannot write the test certificate");
        }
        PEM_write_X509(file, certificate);
        std::fclose(file);
    }
};

} // namespace

std::string PeerRequest::field(std::string_view name) const
{
    std::string value = firstOf(form, name, false);
    // An empty form value counts as absent: with "id=" in the form and "id=7" in the query, the
    // result is "7".
    return value.empty() ? firstOf(query, name, false) : value;
}

std::string PeerRequest::queryField(std::string_view name) const
{
    return firstOf(query, name, false);
}

std::string PeerRequest::header(std::string_view name) const
{
    // Header names are case-insensitive in HTTP, so "content-type" finds "Content-Type".
    return firstOf(headers, name, true);
}

PeerReply PeerReply::text(std::string body, int status)
{
    PeerReply reply;
    reply.body = std::move(body);
    reply.status = status;
    return reply;
}

// The delay is only recorded here; Impl::handle does the waiting, and a client that is patient
// enough gets "late" with status 200.
PeerReply PeerReply::stall(int delayMs)
{
    PeerReply reply = text("late");
    reply.delayMs = delayMs;
    return reply;
}

PeerReply PeerReply::empty()
{
    return text("");
}

// The status stays 200, so a client can tell this failure only by reading the body.
PeerReply PeerReply::error()
{
    return text("error");
}

PeerReply PeerReply::nonsense()
{
    std::string bytes;
    // A fixed seed gives the same bytes on every run, so a failing test can be repeated.
    unsigned state = 0x9e3779b9U;
    for (int i = 0; i < 512; ++i) {
        state = state * 1664525U + 1013904223U;
        bytes += static_cast<char>(state >> 24);
    }
    // The explicit length is needed because the literal begins with a NUL, at which a plain C
    // string would end. The body comes to 512 + 5 = 517 bytes.
    bytes += std::string("\0\xff\xfe{\"", 5);
    PeerReply reply = text(std::move(bytes));
    reply.contentType = "application/octet-stream";
    return reply;
}

// The whole body is built in memory first; chunked only decides whether the client is told its
// length in advance.
PeerReply PeerReply::tooLarge(std::size_t bytes, bool chunked)
{
    PeerReply reply = text(std::string(bytes, 'x'));
    reply.chunked = chunked;
    return reply;
}

PeerReply PeerReply::redirect(std::string location, int status)
{
    PeerReply reply = text("", status);
    reply.headers.emplace_back("Location", std::move(location));
    return reply;
}

struct LoopbackPeer::Impl {
    std::unique_ptr<httplib::Server> server;
    std::thread thread;
    int port = 0;
    bool tls = false;
    std::filesystem::path certificateFile;

    // Guards stopped, routes and requests, which the server's threads share with the test. The
    // port, tls flag and certificate path are set before the listening thread starts and need no
    // lock.
    mutable std::mutex mutex;
    std::condition_variable stopping;
    bool stopped = false;
    std::map<std::pair<std::string, std::string>, PeerHandler> routes;
    std::vector<PeerRequest> requests;

    // Common end of GET and POST: records the request, finds its route, runs the handler, waits
    // out any delay and sends the reply.
    void handle(PeerRequest request, httplib::Response& response)
    {
        PeerHandler handler;
        {
            std::lock_guard lock(mutex);
            // Recorded before the handler runs, so a client that has its answer can count on
            // finding the request in requests(), even one that got a 404.
            requests.push_back(request);
            auto found = routes.find({request.method, request.path});
            if (found != routes.end()) {
                // The handler is copied so that it can run without the lock: it may then call on()
                // or requests() on this peer without deadlock, and a route replaced meanwhile does
                // not pull it away.
                handler = found->second;
            }
        }
        PeerReply reply = handler ? handler(request) : PeerReply::text("no route", 404);
        if (reply.delayMs > 0) {
            std::unique_lock lock(mutex);
            // Waiting releases the mutex, so other requests go on during a stall. The predicate
            // ends the wait at once if the peer is already stopping, and ignores spurious wakeups.
            stopping.wait_for(lock, std::chrono::milliseconds(reply.delayMs), [this] { return stopped; });
        }
        send(std::move(reply), response);
    }

    static void send(PeerReply reply, httplib::Response& response)
    {
        response.status = reply.status;
        for (const auto& [name, value] : reply.headers) {
            response.set_header(name, value);
        }
        if (!reply.chunked) {
            response.set_content(reply.body, reply.contentType.c_str());
            return;
        }
        // The provider runs after this function has returned, so it shares ownership of the body
        // instead of pointing into the local reply.
        auto body = std::make_shared<std::string>(std::move(reply.body));
        response.set_chunked_content_provider(reply.contentType, [body](std::size_t offset, httplib::DataSink& sink) {
            if (offset >= body->size()) {
                sink.done();
                return true;
            }
            // A body of 150000 bytes goes out as 65536, 65536 and 18928; the next call finds the
            // offset at the end and finishes the stream.
            std::size_t length = std::min(CHUNK_BYTES, body->size() - offset);
            return sink.write(body->data() + offset, length);
        });
    }

    static PeerRequest recordOf(const httplib::Request& request)
    {
        PeerRequest record;
        record.method = request.method;
        record.path = request.path;
        record.headers = fieldsOf(request.headers);
        record.query = fieldsOf(request.params);
        return record;
    }

    void onGet(const httplib::Request& request, httplib::Response& response) { handle(recordOf(request), response); }

    // With a content reader the library leaves the body unread, so it is collected here, and
    // url-encoded forms have to be parsed here too.
    void onPost(const httplib::Request& request, httplib::Response& response, const httplib::ContentReader& reader)
    {
        PeerRequest record = recordOf(request);
        if (request.is_multipart_form_data()) {
            reader(
                [&record](const httplib::MultipartFormData& part) {
                    // Called once at the start of each part, with its headers; the content is left
                    // empty for the next callback to fill.
                    record.parts.push_back({part.name, {}, part.filename, part.content_type});
                    return true;
                },
                [&record](const char* data, std::size_t length) {
                    // One part's data may come in several pieces, all belonging to the part begun
                    // last. The raw body stays empty for multipart posts.
                    record.parts.back().content.append(data, length);
                    return true;
                });
        } else {
            reader([&record](const char* data, std::size_t length) {
                record.body.append(data, length);
                return true;
            });
        }
        // Matching the prefix lets a parameter such as "; charset=UTF-8" follow the type.
        if (request.get_header_value("Content-Type").starts_with("application/x-www-form-urlencoded")) {
            httplib::Params form;
            httplib::detail::parse_query_text(record.body, form);
            record.form = fieldsOf(form);
        }
        handle(std::move(record), response);
    }
};

LoopbackPeer::LoopbackPeer() : LoopbackPeer(Options{}) {}

LoopbackPeer::LoopbackPeer(Options options) : _impl(std::make_unique<Impl>())
{
    // The callbacks and the thread capture the Impl, which stays at one heap address until the
    // destructor has joined the thread.
    Impl& impl = *_impl;
    impl.tls = options.tls;
    if (options.tls) {
        Certificate certificate;
        char pattern[] = "/tmp/hd-peer-cert-XXXXXX";
        // mkstemp replaces the X's in pattern with a unique name and creates the file, so peers in
        // parallel test processes don't share one.
        int fd = ::mkstemp(pattern);
        if (fd < 0) {
            throw std::runtime_error("cannot make a certificate file");
        }
        ::close(fd);
        impl.certificateFile = pattern;
        // Just the certificate goes to disk; the key is handed to the server in memory.
        certificate.writePem(impl.certificateFile);
        impl.server = std::make_unique<httplib::SSLServer>(certificate.certificate, certificate.key);
    } else {
        impl.server = std::make_unique<httplib::Server>();
    }
    // One catch-all pattern per method sends the request to handle, which looks up the routes
    // itself; that is why routes can change while the server runs.
    impl.server->Get(
        ".*", [&impl](const httplib::Request& request, httplib::Response& response) { impl.onGet(request, response); });
    impl.server->Post(".*", [&impl](const httplib::Request& request, httplib::Response& response,
                                    const httplib::ContentReader& reader) { impl.onPost(request, response, reader); });
    // Binding before the thread starts means port() and url() are valid as soon as the constructor
    // returns.
    impl.port = impl.server->bind_to_any_port(LOOPBACK);
    if (impl.port <= 0) {
        throw std::runtime_error("the loopback peer cannot bind");
    }
    impl.thread = std::thread([&impl] { impl.server->listen_after_bind(); });
}

LoopbackPeer::~LoopbackPeer()
{
    {
        // Setting the flag under the mutex keeps a stalled handler from missing the wakeup between
        // checking the flag and going to sleep.
        std::lock_guard lock(_impl->mutex);
        _impl->stopped = true;
    }
    // Stalled replies are woken before the join, which would otherwise have to sit out their
    // delays.
    _impl->stopping.notify_all();
    _impl->server->stop();
    _impl->thread.join();
    if (!_impl->certificateFile.empty()) {
        std::error_code code;
        // The error_code overload reports a failed removal without throwing, as a destructor must
        // not throw.
        std::filesystem::remove(_impl->certificateFile, code);
    }
}

void LoopbackPeer::on(std::string method, std::string path, PeerHandler handler)
{
    std::lock_guard lock(_impl->mutex);
    _impl->routes[{std::move(method), std::move(path)}] = std::move(handler);
}

void LoopbackPeer::reply(std::string method, std::string path, PeerReply reply)
{
    // The lambda keeps its own copy of the reply and hands out a fresh copy for each request.
    on(std::move(method), std::move(path), [reply](const PeerRequest&) { return reply; });
}

int LoopbackPeer::port() const
{
    return _impl->port;
}

std::string LoopbackPeer::url(std::string_view path) const
{
    std::string scheme = _impl->tls ? "https" : "http";
    return scheme + "://" + LOOPBACK + ":" + std::to_string(_impl->port) + std::string(path);
}

std::string LoopbackPeer::refusedUrl(std::string_view path)
{
    // A port that was free a moment ago and is closed again: nothing listens there.
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 asks the kernel to pick a free port, which getsockname then reads back. The socket
    // never listens.
    address.sin_port = 0;
    socklen_t length = sizeof address;
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    int port = ntohs(address.sin_port);
    ::close(fd);
    return std::string("http://") + LOOPBACK + ":" + std::to_string(port) + std::string(path);
}

std::vector<PeerRequest> LoopbackPeer::requests() const
{
    std::lock_guard lock(_impl->mutex);
    // Returns a copy made under the lock, so the caller can walk it while further requests arrive.
    return _impl->requests;
}

std::size_t LoopbackPeer::requestCount() const
{
    std::lock_guard lock(_impl->mutex);
    return _impl->requests.size();
}

// The reference is good only while the peer lives, and the file itself is removed with it.
const std::filesystem::path& LoopbackPeer::certificateFile() const
{
    return _impl->certificateFile;
}

} // namespace hd::test
