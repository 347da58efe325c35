/*
 * Plays two servers on a loopback peer for tests: a collector of typed messages and a studio
 * endpoint that takes signed forms. The constructor registers a handler for each path; handlers
 * record what arrives and answer with the usual reply, or with the one set through misbehave().
 * Tests read the records back as copies. Handlers and tests may run on different threads, so the
 * records, the counters and the set reply are guarded by one mutex.
 */
#include "tests/support/CollectorPeer.h"

#include <openssl/evp.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <mutex>
#include <optional>
#include <thread>

namespace hd::test {

namespace {

// Each entry gets a route for normal and one for test traffic; a type that is not listed here has
// no handler.
constexpr std::array MESSAGE_TYPES = {"evt", "prf", "pgr", "cpu", "apa", "ins", "pst", "mtu", "inr",
                                      "nts", "ntr", "nes", "nei", "psr", "apr", "ucc", "gci", "err"};
constexpr std::string_view TEST_PREFIX = "/api/v1";
constexpr std::string_view APP_START_PATH = "/track_app_start";
constexpr std::string_view STUDIO_PATH = "/track.php";
constexpr std::size_t STUDIO_SIGNATURE_LENGTH = 10;

std::string md5Hex(const std::string& text)
{
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned length = 0;
    // EVP_Digest sets the length, 16 bytes for MD5, which makes 32 hex digits. Each byte gives its
    // high half first, so 0x0f becomes "0f".
    EVP_Digest(text.data(), text.size(), digest.data(), &length, EVP_md5(), nullptr);
    static constexpr char DIGITS[] = "0123456789abcdef";
    std::string hex;
    for (unsigned i = 0; i < length; ++i) {
        hex += DIGITS[digest[i] >> 4];
        hex += DIGITS[digest[i] & 0x0f];
    }
    return hex;
}

// The first field of that name wins. A missing field and an empty one both give an empty string;
// has() tells them apart for a message.
std::string firstOf(const PeerFields& fields, std::string_view name)
{
    for (const auto& [key, value] : fields) {
        if (key == name) {
            return value;
        }
    }
    return {};
}

} // namespace

bool CollectorMessage::has(std::string_view name) const
{
    return std::any_of(params.begin(), params.end(), [name](const auto& pair) { return pair.first == name; });
}

std::string CollectorMessage::param(std::string_view name) const
{
    return firstOf(params, name);
}

struct CollectorPeer::Impl {
    Options options;
    LoopbackPeer peer;
    mutable std::mutex mutex;
    std::optional<PeerReply> misbehaviour;
    std::vector<CollectorMessage> messages;
    std::vector<StudioRequest> studioRequests;
    int studioUnderWay = 0;
    int studioMostAtOnce = 0;

    // The peer's settings are read from the member options, which is declared first and so already
    // filled; the parameter has been moved from by then.
    explicit Impl(Options given) : options(std::move(given)), peer(LoopbackPeer::Options{options.tls, false}) {}

    PeerReply answer()
    {
        std::lock_guard lock(mutex);
        return misbehaviour ? *misbehaviour : PeerReply::text(std::string(OK_REPLY));
    }

    void record(CollectorMessage message)
    {
        std::lock_guard lock(mutex);
        messages.push_back(std::move(message));
    }

    PeerReply onMessage(const std::string& type, bool test, const PeerRequest& request)
    {
        CollectorMessage message{type, test, request.query, request.parts};
        // For a multipart request the form parts replace the query as parameters. Parts with a
        // filename are not parameters and stay available only among the message's parts.
        if (!request.parts.empty()) {
            message.params.clear();
            for (const PeerPart& part : request.parts) {
                if (part.filename.empty()) {
                    message.params.emplace_back(part.name, part.content);
                }
            }
        }
        record(std::move(message));
        return answer();
    }

    PeerReply onStudio(const PeerRequest& request)
    {
        {
            // The lock ends with this block because answer() takes the same mutex, which cannot be
            // locked twice by one thread. The form is recorded with its verdict even when the
            // signature is wrong; the reply does not depend on it.
            std::lock_guard lock(mutex);
            studioUnderWay += 1;
            studioMostAtOnce = std::max(studioMostAtOnce, studioUnderWay);
            std::string signature = firstOf(request.form, "sig");
            bool valid = !signature.empty() && signature == studioSignature(request.form, options.studioSecret);
            studioRequests.push_back({request.form, valid});
        }
        PeerReply reply = answer();
        // A stall is held here, counted as under way; the count drops before the reply leaves, so that a queue which
        // waits for each reply never shows two at once.
        if (reply.delayMs > 0) {
            // The wait happens without the lock, so that requests arriving meanwhile are counted
            // as overlapping. The delay is then cleared so that it is not served a second time.
            std::this_thread::sleep_for(std::chrono::milliseconds(reply.delayMs));
            reply.delayMs = 0;
        }
        std::lock_guard lock(mutex);
        studioUnderWay -= 1;
        return reply;
    }

    void route()
    {
        for (std::string type : MESSAGE_TYPES) {
            for (bool test : {false, true}) {
                // With a key of "k", the type "evt" is served at /k/evt/ and, for test traffic, at
                // /api/v1/k/evt/.
                std::string path = std::string(test ? TEST_PREFIX : "") + "/" + options.apiKey + "/" + type + "/";
                // Type and flag are captured by value because the handler outlives this turn of
                // the loop.
                auto handler = [this, type, test](const PeerRequest& request) {
                    return onMessage(type, test, request);
                };
                peer.on(type == "err" ? "POST" : "GET", path, handler);
            }
        }
        peer.on("GET", std::string(APP_START_PATH),
                [this](const PeerRequest& request) { return onMessage("track_app_start", false, request); });
        peer.on("POST", std::string(STUDIO_PATH), [this](const PeerRequest& request) { return onStudio(request); });
    }
};

CollectorPeer::CollectorPeer(Options options) : _impl(std::make_unique<Impl>(std::move(options)))
{
    _impl->route();
}

CollectorPeer::~CollectorPeer() = default;

std::string CollectorPeer::collectorUrl() const
{
    return _impl->peer.url("/");
}

std::string CollectorPeer::testCollectorUrl() const
{
    return _impl->peer.url(std::string(TEST_PREFIX) + "/");
}

std::string CollectorPeer::appStartUrl() const
{
    return _impl->peer.url(APP_START_PATH);
}

std::string CollectorPeer::studioUrl() const
{
    return _impl->peer.url(STUDIO_PATH);
}

// The reply stays in force for every route until behave() is called or another one is set.
void CollectorPeer::misbehave(PeerReply reply)
{
    std::lock_guard lock(_impl->mutex);
    _impl->misbehaviour = std::move(reply);
}

void CollectorPeer::behave()
{
    std::lock_guard lock(_impl->mutex);
    _impl->misbehaviour.reset();
}

std::vector<CollectorMessage> CollectorPeer::messages() const
{
    std::lock_guard lock(_impl->mutex);
    return _impl->messages;
}

std::vector<CollectorMessage> CollectorPeer::messages(std::string_view type) const
{
    // The filter works on a copy, so the lock is held only while copying, and the messages keep
    // their order of arrival.
    std::vector<CollectorMessage> all = messages();
    std::erase_if(all, [type](const CollectorMessage& message) { return message.type != type; });
    return all;
}

std::vector<StudioRequest> CollectorPeer::studioRequests() const
{
    std::lock_guard lock(_impl->mutex);
    return _impl->studioRequests;
}

// This is the highest overlap seen since the peer was made; it never goes down.
int CollectorPeer::mostStudioRequestsAtOnce() const
{
    std::lock_guard lock(_impl->mutex);
    return _impl->studioMostAtOnce;
}

std::size_t CollectorPeer::requestCount() const
{
    return _impl->peer.requestCount();
}

const std::filesystem::path& CollectorPeer::certificateFile() const
{
    return _impl->peer.certificateFile();
}

// The fields are sorted as "name=value" text, each value is cut at its first "=", and the secret
// is appended before hashing. With b=2, a=x=y and the secret "s", the order is a, b and the hashed
// text is "x2s". The first 10 hex digits are the signature.
std::string CollectorPeer::studioSignature(const PeerFields& variables, const std::string& secret)
{
    std::vector<std::pair<std::string, std::string>> sorted;
    for (const auto& [name, value] : variables) {
        // The signature itself is left out, so a received form can be checked as it stands.
        if (name != "sig") {
            sorted.emplace_back(name + "=" + value, value);
        }
    }
    std::sort(sorted.begin(), sorted.end());
    std::string text;
    for (const auto& [pair, value] : sorted) {
        // Without an "=" in the value, find() gives npos and substr() keeps the whole value.
        text += value.substr(0, value.find('='));
    }
    return md5Hex(text + secret).substr(0, STUDIO_SIGNATURE_LENGTH);
}

} // namespace hd::test
