/*
 * Runs the HTTP client against a peer on the loopback address and compares what the two sides saw.
 * A test sets up replies by method and path, starts a request and then polls the client, since
 * callbacks come out of poll and not out of the call that starts the request. For a single request
 * exchange does the polling; the cancelling tests poll by hand, because the callbacks they watch
 * must stay silent. The peer's record of requests shows what really arrived.
 */
#include "platform/http/HttpClient.h"
#include "tests/platform/http/PollUntil.h"
#include "tests/support/LoopbackPeer.h"

#include <gtest/gtest.h>

using hd::test::exchange;
using hd::test::LoopbackPeer;
using hd::test::PeerReply;
using hd::test::PeerRequest;
using hd::test::pollUntil;
using pf::HttpClient;
using pf::HttpError;
using pf::HttpResponse;

namespace {

class HttpClientTest : public testing::Test {
protected:
    // Declared before the client so that it is destroyed after it: the client goes away while its
    // peer still exists.
    LoopbackPeer peer;
    HttpClient client;
};

TEST_F(HttpClientTest, GetBringsBodyStatusAndHeadersWhateverTheStatus)
{
    peer.on("GET", "/check", [](const PeerRequest& request) {
        PeerReply reply = PeerReply::text("1:" + request.queryField("v"));
        reply.headers.emplace_back("X-Peer", "loopback");
        return reply;
    });
    std::string url = pf::FormEncoding::appendQuery(peer.url("/check"), {{"v", "1767225600000"}});
    pf::HttpOptions options;
    options.headers.emplace_back("X-Client", "harrowdell");
    HttpResponse response = exchange(client, [&](auto done) { client.get(url, done, options); });
    // The header was sent as X-Client and is looked up in lower case, so this also shows that the
    // lookup ignores case. The same holds for x-peer in the response below.
    EXPECT_EQ(peer.requests().front().header("x-client"), "harrowdell");
    EXPECT_TRUE(response.ok()) << response.message;
    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(response.body, "1:1767225600000");
    EXPECT_EQ(response.header("x-peer"), "loopback");

    HttpResponse missing = exchange(client, [&](auto done) { client.get(peer.url("/nowhere"), done); });
    // ok() speaks of the exchange and not of the status: a 404 that arrived whole is ok and keeps
    // its body, so callers have to look at status themselves.
    EXPECT_TRUE(missing.ok());
    EXPECT_EQ(missing.status, 404);
    EXPECT_EQ(missing.body, "no route");
}

TEST_F(HttpClientTest, FormFieldsArriveIntact)
{
    // Each value but the empty one holds characters that would be changed or would split the form
    // if sent raw: a line break, +, =, &, ;, % or bytes outside ASCII.
    const pf::HttpFields fields = {
        {"data", "eyJhY3QiOiJhdXRoIn0=\nQUJD+/="},
        {"text", "a b&c=d;e%f"},
        {"cyrillic", "Привет, мир"},
        {"empty", ""},
    };
    peer.reply("POST", "/game", PeerReply::text("ok"));
    HttpResponse response = exchange(client, [&](auto done) { client.postForm(peer.url("/game"), fields, done); });
    ASSERT_TRUE(response.ok()) << response.message;
    ASSERT_EQ(peer.requestCount(), 1U);
    PeerRequest got = peer.requests().front();
    EXPECT_EQ(got.method, "POST");
    for (const auto& [name, value] : fields) {
        EXPECT_EQ(got.field(name), value) << name;
    }
    // Catches extra fields. If the & in "a b&c=d;e%f" were sent raw, it would start another field
    // and the count would exceed four.
    EXPECT_EQ(got.form.size(), fields.size());
}

TEST_F(HttpClientTest, MultipartPartsArriveIntactAndInOrder)
{
    // The length is given because the text has a zero byte after PNG, where a plain C string would
    // end. The 18 bytes are the 17 written characters and the closing zero. The line break and the
    // two dashes imitate the start of a boundary line, which must not end the part early.
    const std::string bytes("PNG\0\r\n--\xff\x01 binary", 18);
    const std::vector<pf::MultipartPart> parts = {
        {"sid", "1234567", "", ""},      {"Filename", "log.txt", "", ""},    {"log", bytes, "log.txt", "text/plain"},
        {"dump", "raw", "dump.bin", ""}, {"Upload", "Submit Query", "", ""},
    };
    const std::string boundary = "abcdefghijklmnopqrstuvwxyabcdefg";
    peer.reply("POST", "/err/", PeerReply::text("ok"));
    HttpResponse response =
        exchange(client, [&](auto done) { client.postMultipart(peer.url("/err/"), parts, done, {}, boundary); });
    ASSERT_TRUE(response.ok()) << response.message;
    ASSERT_EQ(peer.requestCount(), 1U);
    PeerRequest got = peer.requests().front();
    EXPECT_EQ(got.header("Content-Type"), "multipart/form-data; boundary=" + boundary);
    // An ASSERT, since the loop and the checks on parts 2 and 3 index into got.parts.
    ASSERT_EQ(got.parts.size(), parts.size());
    for (std::size_t i = 0; i < parts.size(); ++i) {
        EXPECT_EQ(got.parts[i].name, parts[i].name) << i;
        EXPECT_EQ(got.parts[i].content, parts[i].content) << i;
        EXPECT_EQ(got.parts[i].filename, parts[i].filename) << i;
    }
    EXPECT_EQ(got.parts[2].contentType, "text/plain");
    // A part with a file name but no content type is sent as application/octet-stream.
    EXPECT_EQ(got.parts[3].contentType, "application/octet-stream");
}

TEST_F(HttpClientTest, AChosenBoundaryIsThirtyTwoLettersFromAToY)
{
    peer.reply("POST", "/err/", PeerReply::text("ok"));
    exchange(client, [&](auto done) { client.postMultipart(peer.url("/err/"), {{"a", "b", "", ""}}, done); });
    ASSERT_EQ(peer.requestCount(), 1U);
    std::string type = peer.requests().front().header("Content-Type");
    // Takes all that follows the = in the header, so quotes or a further parameter after the
    // boundary would fail the checks below.
    std::string boundary = type.substr(type.find('=') + 1);
    EXPECT_EQ(boundary.size(), 32U);
    EXPECT_EQ(boundary.find_first_not_of("abcdefghijklmnopqrstuvwxy"), std::string::npos) << boundary;
}

TEST_F(HttpClientTest, GetFollowsRedirectsWithinHttpButPostDoesNot)
{
    peer.reply("GET", "/old", PeerReply::redirect("/new"));
    peer.reply("GET", "/new", PeerReply::text("moved here"));
    // The redirect leaves HTTP, so the client has to report an error instead of following it or
    // handing on the 302.
    peer.reply("GET", "/away", PeerReply::redirect("ftp://127.0.0.1/file"));
    peer.reply("POST", "/old", PeerReply::redirect("/new"));

    HttpResponse followed = exchange(client, [&](auto done) { client.get(peer.url("/old"), done); });
    EXPECT_EQ(followed.status, 200);
    EXPECT_EQ(followed.body, "moved here");

    HttpResponse refused = exchange(client, [&](auto done) { client.get(peer.url("/away"), done); });
    EXPECT_FALSE(refused.ok());

    HttpResponse posted = exchange(client, [&](auto done) { client.postForm(peer.url("/old"), {{"a", "1"}}, done); });
    EXPECT_EQ(posted.status, 302);
    // Had the POST been followed, the last request on record would be for /new.
    EXPECT_EQ(peer.requests().back().path, "/old");
}

TEST_F(HttpClientTest, FetchBytesWantsASuccessfulStatus)
{
    PeerReply picture = PeerReply::nonsense();
    peer.reply("GET", "/ava.png", picture);
    HttpResponse got = exchange(client, [&](auto done) { client.fetchBytes(peer.url("/ava.png"), done); });
    EXPECT_TRUE(got.ok());
    EXPECT_EQ(got.body, picture.body);

    HttpResponse missing = exchange(client, [&](auto done) { client.fetchBytes(peer.url("/gone.png"), done); });
    // Unlike get, fetchBytes turns a 404 into an Io error. The status is kept for the caller, but
    // the body is dropped so that an error page can't be taken for the picture.
    EXPECT_EQ(missing.error, HttpError::Io);
    EXPECT_EQ(missing.status, 404);
    EXPECT_TRUE(missing.body.empty());
}

TEST_F(HttpClientTest, ACancelledRequestNeverCallsBack)
{
    peer.reply("GET", "/slow", PeerReply::stall(300));
    peer.reply("GET", "/fast", PeerReply::text("fast"));
    bool cancelledCalled = false;
    pf::Ref<pf::HttpRequest> slow = client.get(peer.url("/slow"), [&](const HttpResponse&) { cancelledCalled = true; });
    // Waits until the peer has the request, so that cancel hits one that is truly under way and
    // not one still unsent.
    ASSERT_TRUE(pollUntil(client, [&] { return peer.requestCount() == 1; }));
    slow->cancel();
    EXPECT_TRUE(slow->finished());

    // A request cancelled before it was ever polled is not even sent.
    bool neverCalled = false;
    client.get(peer.url("/fast"), [&](const HttpResponse&) { neverCalled = true; })->cancel();

    bool fastDone = false;
    client.get(peer.url("/fast"), [&](const HttpResponse&) { fastDone = true; });
    ASSERT_TRUE(pollUntil(client, [&] { return fastDone; }));
    // Up to 400 ms more of polling, so that the stalled reply has time to come in and would set
    // the flag if the cancel had not held.
    for (int i = 0; i < 20; ++i) {
        client.poll(20);
    }
    EXPECT_FALSE(cancelledCalled);
    EXPECT_FALSE(neverCalled);
    EXPECT_EQ(client.pending(), 0U);
    // One request for /slow and one for /fast. A third would mean that the request cancelled
    // before its first poll was sent after all.
    EXPECT_EQ(peer.requestCount(), 2U);
}

TEST_F(HttpClientTest, CancelAllSilencesEveryRequestUnderWay)
{
    peer.reply("GET", "/slow", PeerReply::stall(200));
    peer.reply("POST", "/slow", PeerReply::stall(200));
    int calls = 0;
    auto count = [&](const HttpResponse&) { ++calls; };
    client.get(peer.url("/slow"), count);
    client.postForm(peer.url("/slow"), {{"a", "1"}}, count);
    ASSERT_TRUE(pollUntil(client, [&] { return peer.requestCount() == 2; }));
    // An empty address reaches no server, but its failure is reported on a later poll, so until
    // then it counts as pending. cancelAll therefore has to silence two requests on the wire and
    // one failure that waits to be told.
    client.get("", count);
    EXPECT_EQ(client.pending(), 3U);
    client.cancelAll();
    EXPECT_EQ(client.pending(), 0U);

    // Answered after the cancelled ones would have been.
    bool after = false;
    peer.reply("GET", "/later", PeerReply::stall(400));
    client.get(peer.url("/later"), [&](const HttpResponse&) { after = true; });
    ASSERT_TRUE(pollUntil(client, [&] { return after; }));
    EXPECT_EQ(calls, 0);
}

TEST_F(HttpClientTest, ACallbackMayDropItsOwnRequestAndStartANewOne)
{
    peer.reply("GET", "/a", PeerReply::text("a"));
    peer.reply("GET", "/b", PeerReply::text("b"));
    struct Holder {
        pf::Ref<pf::HttpRequest> request;
    };
    // The holder owns the test's only reference to the request. The callback comes out of a later
    // poll, so the assignment is complete before the callback runs.
    auto holder = std::make_unique<Holder>();
    std::string followUp;
    holder->request = client.get(peer.url("/a"), [&](const HttpResponse& response) {
        EXPECT_EQ(response.body, "a");
        // Drops that reference while the request's own callback is running. The next line still
        // uses the captured client and peer, so the client must keep the request and its callback
        // alive until the callback returns.
        holder.reset();
        // Starts a request from inside poll, so the client must cope with its set of requests
        // growing while it delivers a response.
        client.get(peer.url("/b"), [&](const HttpResponse& next) { followUp = next.body; });
    });
    ASSERT_TRUE(pollUntil(client, [&] { return !followUp.empty(); }));
    EXPECT_FALSE(holder);
    EXPECT_EQ(followUp, "b");
    EXPECT_EQ(client.pending(), 0U);
}

} // namespace
