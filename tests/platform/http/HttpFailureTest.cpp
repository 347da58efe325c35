/*
 * Checks which error the HTTP client reports for each way a request can go wrong: a bad address, a
 * refused connection, a stalled server, a reply over its limit and a certificate that does not
 * hold. Failures reach the callback like any response, on a poll after the starting call has
 * returned. Replies that arrive whole are no failures, whatever their status or content. Most
 * tests talk to a loopback peer, while Doorstep stands in where the point is that nobody connects.
 */
#include "platform/http/HttpClient.h"
#include "tests/platform/http/PollUntil.h"
#include "tests/support/LoopbackPeer.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using hd::test::exchange;
using hd::test::LoopbackPeer;
using hd::test::PeerReply;
using pf::HttpClient;
using pf::HttpError;
using pf::HttpOptions;
using pf::HttpResponse;

namespace {

/// A port on 127.0.0.1 that listens but never accepts, so a test can see whether anyone tried to connect.
class Doorstep {
public:
    // The port in the address stays zero, so the system picks a free one, and getsockname reads
    // back which. The system completes connections into the listen queue without an accept, so an
    // attempt stays visible until someoneKnocked looks. The socket is made non-blocking, or that
    // look would wait forever when nobody came.
    Doorstep()
    {
        _fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        ::bind(_fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(_fd, 8);
        ::getsockname(_fd, reinterpret_cast<sockaddr*>(&address), &length);
        _port = ntohs(address.sin_port);
        ::fcntl(_fd, F_SETFL, O_NONBLOCK);
    }
    ~Doorstep() { ::close(_fd); }

    int port() const { return _port; }

    // Takes one waiting connection off the queue and closes it, so each knock is reported once.
    // With an empty queue accept fails at once and the answer is false.
    bool someoneKnocked() const
    {
        int connection = ::accept(_fd, nullptr, nullptr);
        if (connection < 0) {
            return false;
        }
        ::close(connection);
        return true;
    }

private:
    int _fd = -1;
    int _port = 0;
};

TEST(HttpFailureTest, AddressesThatCannotBeFetchedFailOnALaterPollAndOpenNoSocket)
{
    Doorstep door;
    std::string hostPort = "127.0.0.1:" + std::to_string(door.port());
    // Four of these point at the door's port. If the client tried any of them, by its scheme or by
    // assuming HTTP where none is given, the attempt would be waiting there at the end.
    const std::string addresses[] = {
        "",
        "ftp://" + hostPort + "/file",
        "gopher://" + hostPort + "/",
        "telnet://" + hostPort,
        "file:///etc/passwd",
        "javascript:alert(1)",
        hostPort + "/no-scheme",
        "http://",
        "not an address",
    };
    HttpClient client;
    for (const std::string& url : addresses) {
        for (bool post : {false, true}) {
            int calls = 0;
            HttpResponse got;
            auto done = [&](const HttpResponse& response) {
                ++calls;
                got = response;
            };
            if (post) {
                client.postForm(url, {{"data", "x"}}, done);
            } else {
                client.get(url, done);
            }
            EXPECT_EQ(calls, 0) << "never inside the call: " << url;
            client.poll();
            EXPECT_EQ(calls, 1) << url;
            EXPECT_EQ(got.error, HttpError::BadAddress) << url;
            EXPECT_FALSE(got.message.empty()) << url;
            // A second poll shows that the failure is reported once and then forgotten.
            client.poll();
            EXPECT_EQ(calls, 1) << url;
        }
    }
    EXPECT_FALSE(door.someoneKnocked());
    // The scheme is compared without regard to case; an empty problem means that the address is
    // accepted.
    EXPECT_TRUE(HttpClient::addressProblem("HTTPS://127.0.0.1/upper").empty());
}

TEST(HttpFailureTest, ABadAddressCancelledBeforeItsPollNeverCallsBack)
{
    HttpClient client;
    bool called = false;
    // The failure is already certain when get returns but has not been reported yet, so cancel can
    // still hold it back.
    client.get("", [&](const HttpResponse&) { called = true; })->cancel();
    client.poll();
    client.poll();
    EXPECT_FALSE(called);
}

TEST(HttpFailureTest, ARefusedConnectionIsANetworkFailure)
{
    HttpClient client;
    HttpResponse got = exchange(client, [&](auto done) { client.get(LoopbackPeer::refusedUrl("/x"), done); });
    EXPECT_EQ(got.error, HttpError::Network) << got.message;
}

TEST(HttpFailureTest, AStalledServerEndsInATimeoutAtTheClientsLimit)
{
    LoopbackPeer peer;
    // The stall outlasts the 10 seconds exchange waits by default, so the peer can't end the
    // request first. If the client's own limit failed, exchange would give up with Cancelled, not
    // Timeout.
    peer.reply("POST", "/game", PeerReply::stall(20000));
    HttpClient client;
    HttpOptions shortLimit;
    shortLimit.timeoutMs = 250;
    auto started = std::chrono::steady_clock::now();
    HttpResponse got = exchange(client, [&](auto done) {
        client.postForm(peer.url("/game"), {{"data", "x"}}, done, shortLimit);
    });
    auto took = std::chrono::steady_clock::now() - started;
    EXPECT_EQ(got.error, HttpError::Timeout) << got.message;
    EXPECT_LT(took, std::chrono::seconds(5));
}

TEST(HttpFailureTest, AReplyOverItsLimitFails)
{
    LoopbackPeer peer;
    // One byte over the default limit, the smallest reply that has to fail.
    constexpr std::size_t OVER_DEFAULT = HttpOptions::DEFAULT_MAX_REPLY_BYTES + 1;
    peer.reply("GET", "/big", PeerReply::tooLarge(OVER_DEFAULT));
    // A chunked reply does not announce its whole length, so the limit has to be applied while the
    // body comes in.
    peer.reply("GET", "/big-chunked", PeerReply::tooLarge(OVER_DEFAULT, true));
    peer.reply("GET", "/thousand", PeerReply::tooLarge(1000, true));
    HttpClient client;
    HttpOptions small;
    // The limit is inclusive: a reply of 1000 bytes fails against 999 and passes against 1000.
    small.maxReplyBytes = 999;
    HttpOptions exact;
    exact.maxReplyBytes = 1000;

    struct Case {
        std::string path;
        HttpOptions options;
        HttpError expected;
    };
    const Case cases[] = {
        {"/big", {}, HttpError::TooLarge},
        {"/big-chunked", {}, HttpError::TooLarge},
        {"/thousand", small, HttpError::TooLarge},
        {"/thousand", exact, HttpError::None},
    };
    for (const Case& item : cases) {
        HttpResponse got = exchange(client, [&](auto done) { client.get(peer.url(item.path), done, item.options); });
        EXPECT_EQ(got.error, item.expected) << item.path << " " << got.message;
        // Holds for the failed replies too: what is left in the body never exceeds the limit.
        EXPECT_LE(got.body.size(), item.options.maxReplyBytes) << item.path;
    }
}

TEST(HttpFailureTest, WhatAServerSaysIsHandedOnAsItCame)
{
    LoopbackPeer peer;
    const PeerReply replies[] = {PeerReply::empty(), PeerReply::error(), PeerReply::nonsense(),
                                 PeerReply::text("internal", 500)};
    HttpClient client;
    for (const PeerReply& reply : replies) {
        // Setting the same route again replaces the reply before it, so each round gets its own.
        peer.reply("POST", "/game", reply);
        HttpResponse got = exchange(client, [&](auto done) {
            client.postForm(peer.url("/game"), {{"data", "x"}}, done);
        });
        // Even a 500, an empty body or nonsense is ok here; judging the content is left to the
        // caller.
        EXPECT_TRUE(got.ok()) << got.message;
        EXPECT_EQ(got.status, reply.status);
        EXPECT_EQ(got.body, reply.body);
    }
}

TEST(HttpFailureTest, CertificatesAreVerified)
{
    LoopbackPeer secure(LoopbackPeer::Options{true});
    secure.reply("GET", "/secret", PeerReply::text("over tls"));
    LoopbackPeer plain;

    HttpClient client;
    HttpResponse untrusted = exchange(client, [&](auto done) { client.get(secure.url("/secret"), done); });
    EXPECT_EQ(untrusted.error, HttpError::Security) << untrusted.message;
    // The connection fails during the TLS handshake, before the request is sent, so the peer has
    // nothing on record.
    EXPECT_EQ(secure.requestCount(), 0U);

    // Speaks TLS to a port that answers in plain HTTP. That counts as a Security error, not a
    // Network one.
    std::string tlsToPlain = "https://127.0.0.1:" + std::to_string(plain.port()) + "/";
    HttpResponse garbled = exchange(client, [&](auto done) { client.get(tlsToPlain, done); });
    EXPECT_EQ(garbled.error, HttpError::Security) << garbled.message;

    // A client of its own, so that the trust given here can't explain the results above.
    HttpClient trusting;
    trusting.setTrustedCertificates(secure.certificateFile());
    HttpResponse trusted = exchange(trusting, [&](auto done) { trusting.get(secure.url("/secret"), done); });
    EXPECT_TRUE(trusted.ok()) << trusted.message;
    EXPECT_EQ(trusted.body, "over tls");

    // Trusting the certificate does not trust another name for the same server.
    std::string otherName = "https://localhost:" + std::to_string(secure.port()) + "/secret";
    HttpResponse wrongHost = exchange(trusting, [&](auto done) { trusting.get(otherName, done); });
    EXPECT_EQ(wrongHost.error, HttpError::Security) << wrongHost.message;
}

} // namespace
