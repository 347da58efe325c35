#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace hd::test {

using PeerFields = std::vector<std::pair<std::string, std::string>>;

/// One part of a multipart body as the peer received it.
struct PeerPart {
    std::string name;
    std::string content;
    std::string filename;
    std::string contentType;
};

/// A request as the peer received it. Query and form fields are decoded by the server library, in name order.
struct PeerRequest {
    std::string method;
    std::string path;
    std::string body;
    PeerFields headers;
    PeerFields query;
    PeerFields form;
    /// The parts of a multipart body, in the order they came.
    std::vector<PeerPart> parts;

    /// The first form field, query field or header of that name; empty when there is none.
    std::string field(std::string_view name) const;
    std::string queryField(std::string_view name) const;
    std::string header(std::string_view name) const;
};

/// What the peer answers, including its canned misbehaviours.
struct PeerReply {
    int status = 200;
    std::string body;
    std::string contentType = "text/plain";
    PeerFields headers;
    /// Waits this long before answering (cut short when the peer stops), to outlast a client's time limit.
    int delayMs = 0;
    /// Sent in chunks without a length, so that the client learns its size only while reading.
    bool chunked = false;

    static PeerReply text(std::string body, int status = 200);
    static PeerReply stall(int delayMs);
    static PeerReply empty();
    /// The body "error", which the game server sends when a command fails.
    static PeerReply error();
    /// Bytes that are no text, no JSON and no Base64.
    static PeerReply nonsense();
    static PeerReply tooLarge(std::size_t bytes, bool chunked = false);
    static PeerReply redirect(std::string location, int status = 302);
};

using PeerHandler = std::function<PeerReply(const PeerRequest&)>;

/// A real HTTP server on 127.0.0.1 and a free port, playing the servers the game talks to: routes with handlers, canned
/// misbehaviours, and a record of every request it got. It runs on threads of its own; routes may be added at any time.
/// With tls it speaks https with a self-signed certificate made for it, which no client trusts unless told to.
class LoopbackPeer {
public:
    struct Options {
        bool tls = false;
    };

    LoopbackPeer();
    explicit LoopbackPeer(Options options);
    ~LoopbackPeer();
    LoopbackPeer(const LoopbackPeer&) = delete;
    LoopbackPeer& operator=(const LoopbackPeer&) = delete;

    /// Answers method ("GET", "POST") on the exact path; a later route for the same pair replaces the earlier one.
    /// A request without a route gets 404.
    void on(std::string method, std::string path, PeerHandler handler);
    void reply(std::string method, std::string path, PeerReply reply);

    int port() const;
    /// The address of a path on this peer, "http://127.0.0.1:PORT/path" (https with tls).
    std::string url(std::string_view path = "/") const;
    /// An address on 127.0.0.1 where nothing listens: connections are refused.
    static std::string refusedUrl(std::string_view path = "/");

    std::vector<PeerRequest> requests() const;
    std::size_t requestCount() const;

    /// The certificate in PEM form, for a client that is to trust this peer; empty without tls.
    const std::filesystem::path& certificateFile() const;

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

} // namespace hd::test
