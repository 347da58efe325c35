#pragma once

#include "tests/support/LoopbackPeer.h"

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace hd::test {

/// One message as the analytics collector or the statistics endpoint received it.
struct CollectorMessage {
    /// The message type ("evt", "err", ...) or "track_app_start".
    std::string type;
    /// Came to the test collector's address.
    bool test = false;
    /// The query's pairs, or the text parts of a multipart message, in the order they came.
    PeerFields params;
    /// Every part of a multipart message, in the order they came.
    std::vector<PeerPart> parts;

    bool has(std::string_view name) const;
    /// The first parameter of that name; empty when there is none.
    std::string param(std::string_view name) const;
};

/// One request to the studio statistics server, with the peer's verdict on its signature.
struct StudioRequest {
    PeerFields variables;
    bool signatureValid = false;
};

/// Plays the analytics collector (and its test collector), the app-start statistics endpoint and the studio
/// statistics server over real HTTP on 127.0.0.1. The collector answers only under its own API key; the studio server
/// checks each request's signature by its own computation with the app secret it was given. Every answer can be
/// replaced by a canned misbehaviour: a stall, an empty body, "error", nonsense, a server error.
class CollectorPeer {
public:
    struct Options {
        std::string apiKey;
        std::string studioSecret;
        bool tls = false;
    };

    static constexpr std::string_view OK_REPLY = "{\"status\":\"ok\"}";

    explicit CollectorPeer(Options options);
    ~CollectorPeer();
    CollectorPeer(const CollectorPeer&) = delete;
    CollectorPeer& operator=(const CollectorPeer&) = delete;

    /// The collector's base address, ending in "/".
    std::string collectorUrl() const;
    /// The test collector's base address, ending in "/api/v1/".
    std::string testCollectorUrl() const;
    std::string appStartUrl() const;
    std::string studioUrl() const;

    /// Every later answer is this one.
    void misbehave(PeerReply reply);
    /// Answers normally again.
    void behave();

    /// The messages the collector and the app-start endpoint accepted, in the order they came.
    std::vector<CollectorMessage> messages() const;
    /// Those of one type.
    std::vector<CollectorMessage> messages(std::string_view type) const;
    std::vector<StudioRequest> studioRequests() const;
    /// The most studio requests that were under way at one time.
    int mostStudioRequestsAtOnce() const;
    /// Every request that reached the peer, also those it refused.
    std::size_t requestCount() const;

    const std::filesystem::path& certificateFile() const;

    /// The studio server's signature of a request: the values ordered by their "name=value" texts, each cut at a
    /// further "=", joined, the secret appended, MD5, the first ten hexadecimal digits. The "sig" variable is left out.
    static std::string studioSignature(const PeerFields& variables, const std::string& secret);

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

} // namespace hd::test
