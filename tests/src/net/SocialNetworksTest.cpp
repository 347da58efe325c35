// The three phone networks against loopback peers that play their login pages, relay pages and interfaces and check
// every signature themselves. The web view is a double that reports the addresses that a real one would.
#include "../ui/OverlayFixture.h"
#include "Main.h"

#include "events/BodyEvent.h"
#include "net/Connection.h"
#include "net/NetworkEvent.h"
#include "net/mobile/MobileNetworkingManager.h"
#include "net/mobile/NetworkChecker.h"
#include "net/socialapi/FriendsAllList.h"
#include "net/socialapi/FriendsAppList.h"
#include "net/socialapi/Networks/FBMNetwork.h"
#include "net/socialapi/Networks/MMMNetwork.h"
#include "net/socialapi/Networks/OKMNetwork.h"
#include "net/socialapi/Networks/VKMNetwork.h"
#include "net/socialapi/Networks/WallPostImageType.h"
#include "net/socialapi/Networks/ok/SocialNetOK.h"
#include "net/socialapi/SocApiUser.h"
#include "net/socialapi/ZelSocApi.h"
#include "net/socialapi/connect/ApiCallQueue.h"
#include "net/socialapi/connect/MMConnect.h"
#include "net/socialapi/connect/OKConnect.h"
#include "net/socialapi/connect/SocialAddress.h"
#include "net/socialapi/connect/SocialNetworks.h"
#include "net/socialapi/connect/VKConnect.h"
#include "statistics/VexiloApiWrapperMobile.h"
#include "tests/support/CollectorPeer.h"
#include "tests/support/FakeFacebookClient.h"
#include "tests/support/FakeOkCanvas.h"
#include "tests/support/FakeUrlOpener.h"
#include "tests/support/FakeWebView.h"
#include "tests/support/LogCapture.h"
#include "tests/support/LoopbackPeer.h"
#include "ui/Container.h"
#include "ui/MobileAvaLoader.h"
#include "ui/buttons/Button.h"
#include "ui/dialogs/level/WallShare.h"
#include "utils/Digest.h"
#include "utils/Log.h"

#include "platform/desktop/DeploymentSettings.h"
#include "platform/http/FormEncoding.h"
#include "platform/http/HttpClient.h"
#include "platform/storage/NamedStore.h"
#include "platform/storage/TokenStore.h"
#include "platform/vector/BitmapCodec.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <optional>

using namespace hd;
using hd::test::FakeWebView;
using hd::test::LoopbackPeer;
using hd::test::PeerReply;
using hd::test::PeerRequest;

namespace {

// These seven values do double duty: the fixture hands them to the game as settings or login
// answers, and the peers sign and compare with the same ones. The tests also search the log for
// them, so each must stay a string that an ordinary log line would not contain.
constexpr const char* OK_KEY = "CBAJKLMNOPQRSTUVW";
constexpr const char* MM_SECRET = "0123456789abcdef0123456789abcdef";
constexpr const char* VK_TOKEN = "vk-token-secret";
constexpr const char* OK_TOKEN = "ok-token-secret";
constexpr const char* OK_AUTH = "ok-auth-secret";
constexpr const char* MM_TOKEN = "mm-token-secret";
constexpr const char* MM_AUTH = "mm-auth-secret";

// Builds the text that OK and Mail.ru sign: each "name=value" pair, sorted and joined with nothing
// in between. The fields b=2, a=1 and sig=x without "sig" give "a=1b=2". The peers work it out
// from the query that arrived, so a field added, lost or altered on the way breaks the match.
std::string sortedPairs(const std::vector<std::pair<std::string, std::string>>& fields,
                        std::initializer_list<std::string_view> without)
{
    std::vector<std::string> pairs;
    for (const auto& [name, value] : fields) {
        // A signature cannot cover itself, so both callers leave out "sig". OK's caller leaves out
        // the access token too.
        if (std::find(without.begin(), without.end(), name) == without.end()) {
            pairs.push_back(name + "=" + value);
        }
    }
    // The sort compares whole pairs, not names. The two differ when one name begins another:
    // "a1=x" comes before "a=x", because a digit sorts before "=".
    std::sort(pairs.begin(), pairs.end());
    std::string text;
    for (const auto& pair : pairs) {
        text += pair;
    }
    return text;
}

/// The three networks' servers, with the friends of one player.
class NetworkPeers {
public:
    // Registers the routes of the three peers. The handlers capture this object, so it must stay
    // where it was built for as long as the peers serve. The switches are atomics, and the text
    // and the counter sit behind the mutex, so that a handler may run on another thread than the
    // test.
    NetworkPeers()
    {
        vk.on("GET", "/method/users.get", [this](const PeerRequest& request) {
            note(request);
            // This is the one VK route here that looks at the token, so it serves both as the
            // check of a kept token and as the profile query. A token such as "old-token" gets
            // error 5, which the game must tell apart from a network that does not answer.
            if (request.queryField("access_token") != vkToken) {
                return PeerReply::text(R"({"error":{"error_code":5,"error_msg":"User authorization failed"}})");
            }
            // Comes after the token check, so error 18 means that the token was accepted and the
            // query itself was refused.
            if (refuseProfiles) {
                return PeerReply::text(R"({"error":{"error_code":18,"error_msg":"User was deleted"}})");
            }
            Json list = Json::array();
            // One profile for each id asked for, with the id in its first name. A query for 77
            // gives "Vk77", which lets a test tell whose profile arrived.
            for (const auto& id : split(request.queryField("uids"))) {
                list.push_back({{"uid", id},
                                {"first_name", "Vk" + id},
                                {"last_name", "User"},
                                {"photo_medium", vk.url("/photo/" + id + ".jpg")},
                                {"sex", 2}});
            }
            return PeerReply::text(Json{{"response", list}}.dump());
        });
        // The two friend lists overlap in "12" and differ otherwise, so a test that reads one list
        // can tell it from the other.
        vk.on("GET", "/method/friends.getAppUsers", [this](const PeerRequest& request) {
            note(request);
            return PeerReply::text(R"({"response":["11","12"]})");
        });
        vk.on("GET", "/method/friends.get", [this](const PeerRequest& request) {
            note(request);
            return PeerReply::text(R"({"response":["12","13"]})");
        });

        // OK has one address for all its calls and names the call in the "method" field. The
        // signature is checked before the method is looked at, so a badly signed call gets no
        // data.
        ok.on("GET", "/fb.do", [this](const PeerRequest& request) {
            note(request);
            // The signed text is the sorted pairs without "sig" and "access_token", followed by
            // the key that the login gave. As the token is outside the signature, the next
            // condition compares it on its own.
            const std::string expected = Digest::md5Hex(sortedPairs(request.query, {"sig", "access_token"}) + OK_AUTH);
            if (request.queryField("sig") != expected || request.queryField("application_key") != OK_KEY ||
                request.queryField("access_token") != OK_TOKEN) {
                // A wrong signature, application key or token all count here. Tests expect zero at
                // their end, which covers every OK and Mail.ru interface call they made without
                // checking them one by one.
                ++badSignatures;
                return PeerReply::text(R"({"error_code":104,"error_msg":"PARAM_SIGNATURE"})");
            }
            const std::string method = request.queryField("method");
            // Tested before the failing answer below, so silence wins if a test sets both
            // switches.
            if (method == "users.getCurrentUser" && silentCurrentUser) {
                return PeerReply::stall(SILENCE_MS);
            }
            if (method == "users.getCurrentUser") {
                // The error answer also carries the uid "0". An adapter that read the uid without
                // looking for the error would replace the login's id 500 with 0, which the post
                // test checks.
                return PeerReply::text(failCurrentUser
                                           ? R"({"error_code":102,"uid":"0"})"
                                           : R"({"uid":"500","first_name":"Olga","last_name":"K","gender":"female"})");
            }
            // OK wraps the friends who play in a "uids" object but sends the whole friend list as
            // a bare array, so the game has to read two shapes.
            if (method == "friends.getAppUsers") {
                return PeerReply::text(R"({"uids":["21","22"]})");
            }
            if (method == "friends.get") {
                // Lets the friend list fail while the other calls go on working. The login chain
                // must still reach its end then.
                return dropFriends ? PeerReply::error() : PeerReply::text(R"(["22","23"])");
            }
            if (method == "users.getInfo") {
                Json list = Json::array();
                for (const auto& id : split(request.queryField("uids"))) {
                    list.push_back({{"uid", id}, {"first_name", "Ok" + id}, {"gender", "male"}});
                }
                return PeerReply::text(list.dump());
            }
            if (method == "messages.send") {
                // The handler writes the text under the mutex because the test reads it from its
                // own side.
                std::lock_guard lock(mutex);
                lastText = request.queryField("text");
                return PeerReply::text("true");
            }
            if (method == "share.addLink") {
                return PeerReply::text(failShare ? R"({"error_code":10})" : "true");
            }
            // A method that no branch knows gets an error at once, so a new call in the game shows
            // up as a failed answer and not as a wait.
            return PeerReply::text(R"({"error_code":3})");
        });

        mm.on("GET", "/platform/api", [this](const PeerRequest& request) {
            note(request);
            // Mail.ru's signed text begins with the player's id and ends with the application's
            // secret: "700", the sorted pairs without "sig", then the secret. The id is fixed
            // here, so a test that calls this interface has to log in with x_mailru_vid=700.
            const std::string expected =
                Digest::md5Hex(std::string("700") + sortedPairs(request.query, {"sig"}) + MM_SECRET);
            // The session key is part of the signed pairs here. Comparing it as well refuses a
            // call that is signed correctly but over another login's token.
            if (request.queryField("sig") != expected || request.queryField("session_key") != MM_TOKEN) {
                ++badSignatures;
                return PeerReply::text(R"({"error":{"error_code":104}})");
            }
            const std::string method = request.queryField("method");
            // Same switch as for VK with another code, 202, so that the log lines of the two
            // adapters can be told apart.
            if (method == "users.getInfo" && refuseProfiles) {
                return PeerReply::text(R"({"error":{"error_code":202}})");
            }
            if (method == "users.getInfo") {
                Json list = Json::array();
                for (const auto& id : split(request.queryField("uids"))) {
                    // Mail.ru sends the sex as 0 here, which the login test expects to find as "2"
                    // in the game's own profile.
                    list.push_back({{"uid", id}, {"first_name", "Mm" + id}, {"sex", 0}});
                }
                return PeerReply::text(list.dump());
            }
            if (method == "friends.getAppUsers") {
                return PeerReply::text(R"(["31"])");
            }
            if (method == "friends.get") {
                return PeerReply::text(R"(["31","32"])");
            }
            if (method == "messages.post") {
                std::lock_guard lock(mutex);
                // Keeps the receiver together with the text, as in "31: Hi ...", so that one
                // comparison shows who was messaged and with what.
                lastText = request.queryField("uid") + ": " + request.queryField("message");
                return PeerReply::text("1");
            }
            return PeerReply::text(R"({"error":{"error_code":3}})");
        });
        // Stands for the relay page that turns a login's token into the key for signing. The token
        // picks the behaviour: "slow" answers late, "silent" outlasts the game's limit, an unknown
        // one gets an object without a key, and the right one gets the key.
        mm.on("GET", "/relay/mm", [this](const PeerRequest& request) {
            note(request);
            if (request.queryField("access_token") == "slow") {
                // Long enough for a test to close the login page first, short enough for it to
                // wait for the end of the request afterwards.
                return PeerReply::stall(300);
            }
            if (request.queryField("access_token") == "silent") {
                return PeerReply::stall(SILENCE_MS);
            }
            if (request.queryField("access_token") != MM_TOKEN) {
                return PeerReply::text("{}");
            }
            return PeerReply::text(Json{{"auth_key", MM_AUTH}}.dump());
        });
    }

    // Cuts a comma list into its ids: "11,12" gives two, an empty text gives none. A comma at the
    // end adds no empty id, because the loop stops once start reaches the size; two commas in a
    // row do give an empty one in between.
    static std::vector<std::string> split(const std::string& ids)
    {
        std::vector<std::string> parts;
        std::size_t start = 0;
        while (start < ids.size()) {
            std::size_t comma = ids.find(',', start);
            parts.push_back(ids.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
            // Without a further comma the start jumps to the end, which ends the loop after the
            // last id.
            start = comma == std::string::npos ? ids.size() : comma + 1;
        }
        return parts;
    }

    /// Counts the calls that the networks answered.
    void note(const PeerRequest&)
    {
        // Handlers call this before they look at the signature or the token, so refused calls and
        // relay calls count as well.
        std::lock_guard lock(mutex);
        ++calls;
    }

    LoopbackPeer vk{LoopbackPeer::Options{.tls = false, .keepAlive = false}};
    LoopbackPeer ok{LoopbackPeer::Options{.tls = false, .keepAlive = false}};
    LoopbackPeer mm{LoopbackPeer::Options{.tls = false, .keepAlive = false}};
    std::string vkToken = VK_TOKEN;
    std::atomic<int> badSignatures{0};
    std::atomic<bool> dropFriends{false};
    std::atomic<bool> failShare{false};
    std::atomic<bool> failCurrentUser{false};
    std::atomic<bool> silentCurrentUser{false};
    /// VK and Mail.ru answer a profile query with an error.
    std::atomic<bool> refuseProfiles{false};
    /// Longer than any time limit of the game's; the peer's stop cuts it short.
    static constexpr int SILENCE_MS = 60000;
    // The last message that OK or Mail.ru was sent. OK keeps the bare text, Mail.ru puts the
    // receiver's id and a colon before it.
    std::string lastText;
    // Guards the last message and the call counter.
    std::mutex mutex;
    int calls = 0;
};

// The game keeps its networks, connections and settings in static state. This fixture points that
// state at its own peers before each test and clears it afterwards. Tests drive the login by
// navigating the fake web view by hand and then run frames until the answers have come.
class SocialNetworksTest : public hd::test::OverlayTest {
protected:
    void SetUp() override
    {
        OverlayTest::SetUp();
        start();
        // Every page that the game opens becomes a new entry here. The size of the list therefore
        // tells whether a page was opened, and the last entry is the current one.
        pf::DeviceServices::setWebViewFactory([this] {
            views.push_back(pf::make<FakeWebView>());
            return views.back();
        });
        pf::DeploymentSettings settings;
        // Some hosts carry a path and some end in a slash on purpose. The game must keep the path
        // when it builds an address: the VK post test expects "/web" to be followed by
        // "/share.php?".
        settings.set("vk.oauth_host", peers.vk.url("/oauth"));
        settings.set("vk.api_host", peers.vk.url("/"));
        settings.set("vk.web_host", peers.vk.url("/web"));
        settings.set("vk.app_id", "4001");
        settings.set("ok.web_host", peers.ok.url("/"));
        settings.set("ok.api_host", peers.ok.url("/"));
        settings.set("ok.app_id", "4002");
        settings.set("ok.app_key", OK_KEY);
        settings.set("mm.connect_host", peers.mm.url("/connect"));
        settings.set("mm.api_host", peers.mm.url("/"));
        settings.set("mm.my_host", peers.mm.url("/my"));
        settings.set("mm.app_id", "4003");
        settings.set("mm.app_secret", MM_SECRET);
        // The suffix that the adapters' own signatures end with; the test of the quiet members
        // expects "k3y" after the sorted pairs.
        settings.set("signing_suffix", "k3y");
        pf::DeploymentSettings::setCurrent(settings);
        // The relay addresses are static too, so each test writes them again for the peers that it
        // has just started.
        Connection::OK_CONNECT_URL = peers.ok.url("/relay/ok");
        Connection::MM_CONNECT_URL = peers.mm.url("/relay/mm");
        // Clears what an earlier test left, the stored VK token included, before the networks are
        // installed. With a token left over, the first connect would check that token and might
        // open no login page.
        SocialNetworks::reset();
        VKConnect::clearSO();
        ZelSocApi::reset();
        SocialNetworks::install();
    }

    void TearDown() override
    {
        // Closes a full-screen page that a test left open, before the state beneath it is reset.
        Main::lightBox(false);
        SocialNetworks::reset();
        VKConnect::clearSO();
        ZelSocApi::reset();
        // Requests still under way hold callbacks that refer to locals of the finished test. They
        // have to go before more frames run and before the peers are destroyed with the fixture.
        pf::HttpClient::instance().cancelAll();
        // Leaves empty settings behind, since the plain tests further down use no fixture and set
        // only what they need.
        pf::DeploymentSettings::setCurrent({});
        OverlayTest::TearDown();
    }

    // Runs the game frame by frame until the condition holds or the frames run out, and says
    // whether it held. A condition that is always false turns it into a plain wait, which tests
    // use to show that something does not happen.
    bool runUntil(const std::function<bool()>& done, int frames = 300)
    {
        for (int frame = 0; frame < frames; ++frame) {
            // Asked before the frame runs, so a condition that holds already costs no frame.
            if (done()) {
                return true;
            }
            advance();
            // Sampled after the frame, which may start requests, and before the poll, which may
            // finish them. Sampling later could miss a request that came and went within one turn.
            mostInFlight = std::max(mostInFlight, pf::HttpClient::instance().pending());
            if (pf::HttpClient::instance().pending() > 0) {
                pf::HttpClient::instance().poll(10);
            }
        }
        // Asks once more, because the last frame may have been the one that met the condition.
        return done();
    }

    /// Starts the registry's chain on the network and waits for its end.
    bool initNetwork(std::string_view code)
    {
        bool done = false;
        ZelSocApi::init(Json{{"network", std::string(code)}}, {}, [&done] { done = true; });
        // Twice the usual number of frames, because the chain makes its calls one after another.
        return runUntil([&] { return done; }, 600);
    }

    // The page opened last. At least one must exist, as the last element of an empty list is
    // undefined; a test that cannot be sure asserts on the list first.
    FakeWebView& view() { return *views.back(); }

    NetworkPeers peers;
    std::vector<pf::Ref<FakeWebView>> views;
    /// The most requests seen under way at once.
    std::size_t mostInFlight = 0;
};

// Follows one token through three steps: the login page hands it over, the registry's chain uses
// it for the profile and friends, and a second connect after a reset finds it in the store and
// needs no page.
TEST_F(SocialNetworksTest, VkLogsInOnItsPageThenNeedsNoPageAfterARestart)
{
    std::vector<bool> outcomes;
    VKConnect::connect([&](bool ok) { outcomes.push_back(ok); });
    ASSERT_FALSE(views.empty());
    ASSERT_EQ(view().loads().size(), 1u);
    // Decodes what follows the "?" of the login address into ordered pairs. The application's id
    // is expected as the first of them.
    const auto page = pf::FormEncoding::decode(view().loads().front().substr(view().loads().front().find('?') + 1));
    EXPECT_EQ(page.front(), (std::pair<std::string, std::string>{"client_id", "4001"}));

    // A foreign page that quotes the redirect page is no redirect.
    view().navigate("http://evil.example/?next=" + VKConnect::redirectUri() + "#access_token=stolen&user_id=1");
    // The quoted redirect address even carries a token, so a search for that address anywhere in
    // the text would have ended the login here.
    EXPECT_TRUE(outcomes.empty());
    view().navigate(VKConnect::redirectUri() + "#access_token=" + VK_TOKEN + "&expires_in=86400&user_id=77");
    // No frame runs between the redirect and this line: VK's login ends inside the navigation
    // itself.
    ASSERT_EQ(outcomes, std::vector<bool>{true});
    EXPECT_FALSE(WebBrowser::onScreen);
    EXPECT_EQ(pf::TokenStore::instance().get("_vkconnect/access_token"), std::optional<std::string>(VK_TOKEN));

    ASSERT_TRUE(initNetwork(ZelSocApi::VKMOBILE));
    ASSERT_TRUE(ZelSocApi::socApiUser());
    EXPECT_EQ(ZelSocApi::socApiUser()->first_name, "Vk77");
    EXPECT_EQ(FriendsAppList::appFriends(), (std::vector<std::string>{"11", "12"}));

    // A new run: the kept token passes its check, and no page opens.
    SocialNetworks::reset();
    const std::size_t viewsBefore = views.size();
    outcomes.clear();
    VKConnect::connect([&](bool ok) { outcomes.push_back(ok); });
    // Frames are needed this time, because the kept token is checked with the network before the
    // callback comes.
    ASSERT_TRUE(runUntil([&] { return !outcomes.empty(); }));
    EXPECT_EQ(outcomes, std::vector<bool>{true});
    // An unchanged count proves that no login page was opened, not even one that closed again.
    EXPECT_EQ(views.size(), viewsBefore);
    EXPECT_EQ(VKConnect::uid, "77");
    // The log is searched last, when the login, the chain and the check of the kept token have all
    // had their chance to write to it.
    EXPECT_EQ(Log::getInstance().getLog().find(VK_TOKEN), std::string::npos);
}

// Runs the same three steps for each network: addresses that merely resemble its own are stopped,
// its own pages load without ending the login, and the game's redirect page loads and ends it.
TEST_F(SocialNetworksTest, EachLoginPageKeepsToItsNetworksOriginsAndTheGamesRedirectPage)
{
    // The peers serve plain http on 127.0.0.1: https there, or another port, is another origin.
    const auto otherScheme = [](const std::string& address) { return "https" + address.substr(4); };
    // What one network needs for the loop: how to start its login, the address its pages live
    // under, pages that must load, and the address that brings the token.
    struct Network {
        const char* name;
        std::function<void()> connect;
        std::string home;
        std::vector<std::string> pages;
        std::string answer;
    };
    const std::vector<Network> networks = {
        {"vk",
         [] { VKConnect::connect(); },
         VKConnect::oauthHost(),
         {VKConnect::oauthHost() + "/authorize?client_id=4001", VKConnect::oauthHost() + "/grant"},
         VKConnect::redirectUri() + "#access_token=" + VK_TOKEN + "&user_id=77"},
        {"ok",
         [] { OKConnect::connect(); },
         OKConnect::webHost(),
         {OKConnect::webHost() + "/oauth/authorize?client_id=4002", OKConnect::webHost() + "/dk?st.cmd=login",
          OKConnect::relayPage() + "?code=abc"},
         OKConnect::relayPage() + "?access_token=" + OK_TOKEN + "&uid=500&auth_key=" + OK_AUTH},
        {"mm",
         [] { MMConnect::connect(); },
         MMConnect::connectHost(),
         {MMConnect::connectHost() + "/oauth/authorize?client_id=4003"},
         MMConnect::redirectUri() + "#access_token=" + MM_TOKEN + "&x_mailru_vid=700"},
    };
    for (const Network& network : networks) {
        SCOPED_TRACE(network.name);
        network.connect();
        ASSERT_TRUE(WebBrowser::onScreen);
        const std::string path = network.home.substr(std::min(network.home.size(), network.home.find('/', 7)));
        const std::string host = network.home.substr(7, network.home.size() - 7 - path.size());
        // Each address differs from the real one in one respect: scheme, port, a real host placed
        // before "@" where it is just a user name, a backslash that browsers read as a slash, a
        // longer host name, the answer quoted in a query, the same path on another host, or a
        // scheme that is no web page.
        const std::vector<std::string> lookAlikes = {
            otherScheme(network.home) + "/oauth/authorize",
            "http://127.0.0.1:1" + path + "/oauth/authorize",
            "http://" + host + "@evil.example" + path + "/oauth/authorize",
            "http://evil.example\\@" + host + path + "/oauth/authorize",
            "http://127.0.0.1.evil.example/oauth/authorize",
            "http://evil.example/?next=" + network.answer,
            "http://evil.example" + network.answer.substr(network.answer.find('/', 7)),
            "file:///etc/passwd",
            "data:text/html,hello",
        };
        for (const std::string& address : lookAlikes) {
            const int stops = view().stops();
            view().navigate(address);
            // The stop counter must rise by exactly one, which shows that the game halted this
            // very load.
            EXPECT_EQ(view().stops(), stops + 1) << address << " is refused";
        }
        // OK's list includes the relay page with a code. It belongs to the game but brings no
        // token yet, so it must load and leave the login open.
        for (const std::string& address : network.pages) {
            const int stops = view().stops();
            view().navigate(address);
            EXPECT_EQ(view().stops(), stops) << address << " passes";
        }
        EXPECT_TRUE(WebBrowser::onScreen) << "no look-alike ended the login";
        const int stops = view().stops();
        view().navigate(network.answer);
        EXPECT_EQ(view().stops(), stops) << "the redirect page passes";
        // VK and OK close the page at once, while Mail.ru first asks its relay for the key.
        // Waiting here covers both.
        runUntil([] { return !WebBrowser::onScreen; });
        EXPECT_FALSE(WebBrowser::onScreen) << "and ends the login";
    }
}

// Separates two failures of a kept token. A refusal by the network deletes the token and leads to
// a new login page; an unreachable network ends the connect with false and leaves the token for
// the next try.
TEST_F(SocialNetworksTest, ARefusedVkTokenIsDroppedAndAFailedCheckKeepsIt)
{
    VKConnect::connect();
    // The login takes any token that the redirect brings. The peer knows another one, so
    // "old-token" is refused when it is next checked.
    view().navigate(VKConnect::redirectUri() + "#access_token=old-token&expires_in=60&user_id=77");

    // The network refuses the kept token: a fresh login page opens.
    SocialNetworks::reset();
    const std::size_t viewsBefore = views.size();
    std::vector<bool> outcomes;
    VKConnect::connect([&](bool ok) { outcomes.push_back(ok); });
    ASSERT_TRUE(runUntil([&] { return views.size() > viewsBefore; }));
    // The refusal does not end this connect. Its callback stays open until the new page has
    // brought an answer.
    EXPECT_TRUE(outcomes.empty());
    EXPECT_FALSE(pf::TokenStore::instance().get("_vkconnect/access_token").has_value());
    view().navigate(VKConnect::redirectUri() + "#error=access_denied");
    // A redirect with an error in place of a token ends the login with false, once, and stores
    // nothing.
    EXPECT_EQ(outcomes, std::vector<bool>{false});
    EXPECT_FALSE(pf::TokenStore::instance().get("_vkconnect/access_token").has_value());

    // A network that cannot be reached says nothing of the token, which stays.
    ASSERT_TRUE(pf::TokenStore::instance().set("_vkconnect/access_token", VK_TOKEN));
    // Works on a copy: a changed value reaches the game only when the copy is made current again.
    pf::DeploymentSettings settings = pf::DeploymentSettings::current();
    settings.set("vk.api_host", LoopbackPeer::refusedUrl("/"));
    pf::DeploymentSettings::setCurrent(settings);
    SocialNetworks::reset();
    outcomes.clear();
    VKConnect::connect([&](bool ok) { outcomes.push_back(ok); });
    ASSERT_TRUE(runUntil([&] { return !outcomes.empty(); }));
    EXPECT_EQ(outcomes, std::vector<bool>{false});
    // Deleting the token here would force the player through the login page after every loss of
    // connection.
    EXPECT_TRUE(pf::TokenStore::instance().get("_vkconnect/access_token").has_value());
}

// Runs the whole chain while the friend list fails. The peer works out every signature anew, so
// the zero further down speaks for each call of the chain.
TEST_F(SocialNetworksTest, OkSignsEveryCallAndReachesItsEndWithoutFriends)
{
    hd::test::LogCapture log;
    peers.dropFriends = true;
    std::vector<bool> outcomes;
    OKConnect::connect([&](bool ok) { outcomes.push_back(ok); });
    // The relay page first gets the network's code, which ends nothing.
    view().navigate(OKConnect::relayPage() + "?code=abc");
    // The code is a step between the network and the relay page. Only the address with the token,
    // which follows, may call back.
    EXPECT_TRUE(outcomes.empty());
    view().navigate(OKConnect::relayPage() + "?access_token=" + OK_TOKEN +
                    "&refresh_token=r&uid=500&auth_key=" + OK_AUTH);
    ASSERT_EQ(outcomes, std::vector<bool>{true});

    // Starts the maximum again, so that it speaks for the chain alone.
    mostInFlight = 0;
    ASSERT_TRUE(initNetwork(ZelSocApi::OKMOBILE));
    // Exactly one means that requests were seen and that no two were seen together. The count is
    // taken once a frame.
    EXPECT_EQ(mostInFlight, 1u) << "one call of the network at a time";
    EXPECT_EQ(peers.badSignatures, 0);
    ASSERT_TRUE(ZelSocApi::socApiUser());
    // The peer describes the current user as female, and the game's profile holds that as "1".
    EXPECT_EQ(ZelSocApi::socApiUser()->sex, "1");
    EXPECT_EQ(FriendsAppList::appFriends(), (std::vector<std::string>{"21", "22"}));

    // Neither the platform's lines nor the game's own log, which the support report uploads, hold a secret.
    for (const char* secret : {OK_TOKEN, OK_AUTH, OK_KEY}) {
        EXPECT_FALSE(log.contains(secret)) << secret;
        EXPECT_EQ(Log::getInstance().getLog().find(secret), std::string::npos) << secret;
    }
}

// Shows the queue's order. Three calls wait behind the first when its callback adds another, and
// the added one goes to the end and not next in line: first, second, third, added.
TEST_F(SocialNetworksTest, CallsGoOneAtATimeAndACallbacksCallGoesLast)
{
    OKConnect::connect();
    view().navigate(OKConnect::relayPage() + "?access_token=" + OK_TOKEN + "&uid=500&auth_key=" + OK_AUTH);
    std::vector<std::string> order;
    OKConnect::api("friends.getAppUsers", {}, [&](const Json&) {
        order.push_back("first");
        // Made from inside a callback, while the queue is still busy with the answer. The queue
        // has to accept a new call at that moment.
        OKConnect::api("friends.get", {}, [&](const Json&) { order.push_back("added"); });
    });
    OKConnect::api("users.getCurrentUser", {}, [&](const Json&) { order.push_back("second"); });
    // Has no callback. It still takes its turn, and the calls behind it must go out all the same.
    OKConnect::api("users.getInfo", {{"uids", "1"}});
    OKConnect::api("share.addLink", {}, [&](const Json&) { order.push_back("third"); });
    ASSERT_TRUE(runUntil([&] { return order.size() == 4; }));
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second", "third", "added"}));
    EXPECT_EQ(peers.badSignatures, 0);
}

// One call without an answer must not block the queue for good: at the time limit it is handed a
// transport error, and the next call is sent.
TEST_F(SocialNetworksTest, ASilentCallFailsAtItsTimeLimitAndTheNextOneGoesOut)
{
    OKConnect::connect();
    view().navigate(OKConnect::relayPage() + "?access_token=" + OK_TOKEN + "&uid=500&auth_key=" + OK_AUTH);
    peers.silentCurrentUser = true;
    std::vector<Json> answers;
    OKConnect::api("users.getCurrentUser", {}, [&](const Json& answer) { answers.push_back(answer); });
    OKConnect::api("friends.getAppUsers", {}, [&](const Json& answer) { answers.push_back(answer); });
    // Turns the limit into frames at 30 a second; a limit of 10000 ms would be 300 frames. The
    // test follows the constant if it changes.
    const int framesToLimit = ApiCallQueue::TIME_LIMIT_MS * 30 / 1000;
    // Stops 30 frames, one second, short of the limit. Nothing may have been called back by then,
    // for the silent call or for the one waiting behind it.
    runUntil([] { return false; }, framesToLimit - 30);
    EXPECT_TRUE(answers.empty()) << "the call waits out its time limit";
    // Takes the run up to 90 frames past the limit, which leaves time for the second call to be
    // sent and answered.
    ASSERT_TRUE(runUntil([&] { return answers.size() == 2; }, 120));
    // The limit reaches the caller as an ordinary callback with an error inside, so code that
    // waits for an answer is not left hanging.
    EXPECT_TRUE(ApiCallQueue::isTransportError(answers[0]));
    EXPECT_EQ(answers[1]["uids"], Json::array({"21", "22"}));
}

// The same time limit for the relay, which is asked outside the call queue and has a constant of
// its own.
TEST_F(SocialNetworksTest, ASilentMailRuRelayFailsTheLoginAtItsTimeLimit)
{
    std::vector<bool> outcomes;
    MMConnect::connect([&](bool ok) { outcomes.push_back(ok); });
    view().navigate(MMConnect::redirectUri() + "#access_token=silent&x_mailru_vid=700");
    const int framesToLimit = MMConnect::RELAY_TIME_LIMIT_MS * 30 / 1000;
    runUntil([] { return false; }, framesToLimit - 30);
    EXPECT_TRUE(outcomes.empty());
    // The page must stay until the relay has decided, because the login has neither succeeded nor
    // failed before that.
    EXPECT_TRUE(WebBrowser::isVisible()) << "the page waits with the relay";
    ASSERT_TRUE(runUntil([&] { return !outcomes.empty(); }, 120));
    EXPECT_EQ(outcomes, std::vector<bool>{false});
    EXPECT_FALSE(WebBrowser::isVisible());
    // A failed login must leave no key, since other code reads this field to sign its calls.
    EXPECT_TRUE(MMConnect::auth_key.empty());
}

// Goes through the relay's outcomes in turn: a key, an answer without a key, and an answer that
// comes after the page was closed. The callback gets true, false and no call at all.
TEST_F(SocialNetworksTest, MailRuTakesItsKeyFromTheRelayAndARelayWithoutOneFails)
{
    std::vector<bool> outcomes;
    MMConnect::connect([&](bool ok) { outcomes.push_back(ok); });
    view().navigate("http://evil.example/connect/oauth/success.html#access_token=stolen");
    EXPECT_TRUE(outcomes.empty());
    view().navigate(MMConnect::redirectUri() + "#access_token=" + MM_TOKEN + "&x_mailru_vid=700");
    // Unlike VK, the redirect alone does not finish this login; the relay has to answer first, and
    // that takes frames.
    ASSERT_TRUE(runUntil([&] { return !outcomes.empty(); }));
    EXPECT_EQ(outcomes, std::vector<bool>{true});
    EXPECT_EQ(MMConnect::auth_key, MM_AUTH);

    ASSERT_TRUE(initNetwork(ZelSocApi::MMMOBILE));
    EXPECT_EQ(peers.badSignatures, 0);
    ASSERT_TRUE(ZelSocApi::socApiUser());
    // The profile was asked for with the id from the redirect, as the peer builds the name from
    // the id in the query.
    EXPECT_EQ(ZelSocApi::socApiUser()->first_name, "Mm700");
    EXPECT_EQ(ZelSocApi::socApiUser()->sex, "2");
    for (const char* secret : {MM_TOKEN, MM_AUTH, MM_SECRET}) {
        EXPECT_EQ(Log::getInstance().getLog().find(secret), std::string::npos) << secret;
    }

    // A relay that answers without a key fails the login.
    outcomes.clear();
    // The token "other" makes the relay answer with an empty object, which is a valid answer and
    // still no login.
    MMConnect::connect([&](bool ok) { outcomes.push_back(ok); });
    view().navigate(MMConnect::redirectUri() + "#access_token=other&x_mailru_vid=700");
    ASSERT_TRUE(runUntil([&] { return !outcomes.empty(); }));
    EXPECT_EQ(outcomes, std::vector<bool>{false});

    // The player closes the page while the relay is still thinking: its late answer is no one's.
    outcomes.clear();
    MMConnect::connect([&](bool ok) { outcomes.push_back(ok); });
    // The counter also covers relay calls, so a rise after this point shows that the relay was
    // really asked.
    const int callsBefore = peers.calls;
    view().navigate(MMConnect::redirectUri() + "#access_token=slow&x_mailru_vid=700");
    WebBrowser::close();
    // Waits until the peer has the request. Without this the test could pass merely because the
    // question was never sent.
    ASSERT_TRUE(runUntil([&] {
        std::lock_guard lock(peers.mutex);
        return peers.calls > callsBefore;
    }));
    runUntil([] { return pf::HttpClient::instance().pending() == 0; });
    // Ten more frames after the request has ended, for a late callback that should not come.
    runUntil([] { return false; }, 10);
    // Closing the page reports neither success nor failure to the caller.
    EXPECT_TRUE(outcomes.empty());
}

// A share counts once the network has accepted it. The cases are no network at all, a refused
// post, an accepted post, a request to several friends and a profile call that fails.
TEST_F(SocialNetworksTest, APostOnlyCountsWhenTheNetworkTookIt)
{
    // With no network chosen a share goes nowhere.
    ASSERT_FALSE(ZelSocApi::api());
    int shared = 0;
    // The call returns false at once and writes a warning, and its callback stays unused.
    EXPECT_FALSE(WallShare::post("A harvest!", WallPostImageType::SPECIAL_BONUS, [&] { ++shared; }));
    runUntil([] { return false; }, 5);
    EXPECT_EQ(shared, 0);
    EXPECT_NE(Log::getInstance().getLog().find("W WallShare: no network to post with\n"), std::string::npos);

    OKConnect::connect();
    view().navigate(OKConnect::relayPage() + "?access_token=" + OK_TOKEN + "&uid=500&auth_key=" + OK_AUTH);
    // The adapter is built by hand, without the registry's chain; the login above has already set
    // the connection that it calls through.
    auto adapter = pf::make<OKMNetwork>();
    int posted = 0;
    peers.failShare = true;
    adapter->sendNoticeOnWall("500", "A harvest!", WallPostImageType::SPECIAL_BONUS.id, 0, [&] { ++posted; });
    // Long enough for the refused answer to arrive, so that the zero below means "refused" and not
    // "still waiting".
    runUntil([] { return false; }, 40);
    EXPECT_EQ(posted, 0);
    peers.failShare = false;
    adapter->sendNoticeOnWall("500", "A harvest!", WallPostImageType::SPECIAL_BONUS.id, 0, [&] { ++posted; });
    ASSERT_TRUE(runUntil([&] { return posted == 1; }));

    // OK and Mail.ru message the first id only; every id is taken.
    std::vector<std::string> sent;
    // There are two results to tell apart: the returned list holds the three ids that were taken,
    // while the callback names the one friend who was really messaged.
    auto taken = adapter->sendRequest("Help & thanks=1", {"21", "22", "23"},
                                      [&](const std::vector<std::string>& ids) { sent = ids; });
    EXPECT_EQ(taken.size(), 3u);
    ASSERT_TRUE(runUntil([&] { return !sent.empty(); }));
    EXPECT_EQ(sent, std::vector<std::string>{"21"});
    for (const char* secret : {OK_TOKEN, OK_AUTH, OK_KEY}) {
        EXPECT_EQ(Log::getInstance().getLog().find(secret), std::string::npos) << secret;
    }
    // The text keeps its "&" and "=": the network reads it whole and checks the signature over it.
    EXPECT_EQ(peers.lastText, "Help & thanks=1");
    EXPECT_EQ(peers.badSignatures, 0);

    // An error answer to the profile call keeps the id that the login gave.
    peers.failCurrentUser = true;
    auto fresh = pf::make<OKMNetwork>();
    // Starts with one dummy entry, so that an empty list from the callback can be told from a
    // callback that has not come.
    std::vector<pf::Ref<SocApiUser>> profile{std::make_shared<SocApiUser>()};
    fresh->getAppUserInfo([&](const std::vector<pf::Ref<SocApiUser>>& users) { profile = users; });
    ASSERT_TRUE(runUntil([&] { return profile.empty(); }));
    // The error answer held the uid "0", so "500" can only be the id that the login gave.
    EXPECT_EQ(fresh->getUserNetworkId(), "500");
}

// VK posts through a page that reports nothing back, so the game cannot know whether the player
// posted, and the callback stays unused.
TEST_F(SocialNetworksTest, AVkPostOpensTheSharePageOnTheWebHostAndNeverCounts)
{
    VKConnect::connect();
    view().navigate(VKConnect::redirectUri() + "#access_token=" + VK_TOKEN + "&user_id=77");
    auto adapter = pf::make<VKMNetwork>();
    int posted = 0;
    adapter->sendNoticeOnWall("", "A harvest!", WallPostImageType::SPECIAL_BONUS.id, 0, [&] { ++posted; });
    ASSERT_TRUE(WebBrowser::onScreen);
    const std::string page = view().loads().back();
    // A backward search limited to position 0 finds the text only at the very start, so this is a
    // "starts with" check.
    EXPECT_EQ(page.rfind(peers.vk.url("/web") + "/share.php?", 0), 0U) << page;
    EXPECT_NE(page.find("app4001"), std::string::npos) << page;
    runUntil([] { return false; }, 20);
    EXPECT_EQ(posted, 0);
    EXPECT_TRUE(WebBrowser::onScreen) << "the player closes the share page";
}

// Goes the way of the player's choice: the online check, the login page, and then the registry's
// chain on the new network. The second round switches from OK to Mail.ru while OK is in use.
TEST_F(SocialNetworksTest, ChoosingOkOrMailRuLogsInOnItsPageAndSwitchesToIt)
{
    LoopbackPeer probe{LoopbackPeer::Options{.tls = false, .keepAlive = false}};
    probe.reply("GET", "/probe", PeerReply::text("1"));
    // Points the online check at a local peer that answers "1", so the test does not depend on a
    // real connection.
    NetworkChecker::url = probe.url("/probe");
    struct Network {
        std::string_view code;
        std::function<std::string()> answer;
    };
    const std::vector<Network> networks = {
        {ZelSocApi::OKMOBILE,
         [] { return OKConnect::relayPage() + "?access_token=" + OK_TOKEN + "&uid=500&auth_key=" + OK_AUTH; }},
        {ZelSocApi::MMMOBILE,
         [] { return MMConnect::redirectUri() + "#access_token=" + MM_TOKEN + "&x_mailru_vid=700"; }},
    };
    for (const Network& network : networks) {
        SCOPED_TRACE(network.code);
        const std::size_t viewsBefore = views.size();
        MobileNetworkingManager::connectTo(std::string(network.code), false, false);
        // The page does not open within the call itself, so frames run until the list of views has
        // grown.
        ASSERT_TRUE(runUntil([&] { return views.size() > viewsBefore; }));
        view().navigate(network.answer());
        // Both conditions matter: the network's name alone would not show that the chain has also
        // brought the player's profile.
        ASSERT_TRUE(runUntil([&] { return ZelSocApi::network == network.code && ZelSocApi::socApiUser(); }, 600));
    }
    // The address is static and its peer ends with this test, so it must not stay behind for the
    // next one.
    NetworkChecker::url.clear();
    EXPECT_EQ(MMConnect::auth_key, MM_AUTH);
    EXPECT_EQ(peers.badSignatures, 0);
}

// Mail.ru's share page reports success by its address. The success mark on another host does not
// count, nor does the network's own page without the mark.
TEST_F(SocialNetworksTest, AMailRuPostCountsOnlyAtItsOwnSuccessPage)
{
    auto adapter = pf::make<MMMNetwork>();
    int posted = 0;
    adapter->sendNoticeOnWall("700", "A harvest!", WallPostImageType::SPECIAL_BONUS.id, 0, [&] { ++posted; });
    ASSERT_TRUE(WebBrowser::onScreen);
    view().navigate("http://evil.example/connect/share?success=1");
    view().navigate(MMConnect::connectHost() + "/share?next=1");
    EXPECT_EQ(posted, 0);
    EXPECT_TRUE(WebBrowser::onScreen);
    view().navigate(MMConnect::connectHost() + "/share?success=1");
    // Counted inside the navigation, and the page is closed in the same step.
    EXPECT_EQ(posted, 1);
    EXPECT_FALSE(WebBrowser::onScreen);
}

// Walks the members that do little or nothing on the phone and pins down, for each network,
// whether they call back, ask the network, open a page or send analytics.
TEST_F(SocialNetworksTest, EachPhoneAdapterAnswersItsQuietMembersAsItsNetworkDoes)
{
    const std::string key = "0123456789abcdef0123456789abcdef";
    hd::test::CollectorPeer collector({key, {}});
    pf::DeploymentSettings settings = pf::DeploymentSettings::current();
    // The analytics go to a local collector with a key of the test's own, so that the invite's
    // messages can be counted and read.
    settings.set(std::string(VexiloApi::COLLECTOR_URL_SETTING), collector.collectorUrl());
    settings.set(std::string(VexiloApiWrapperMobile::API_KEY_SETTING), key);
    pf::DeploymentSettings::setCurrent(settings);
    VexiloApiWrapperMobile::resetForTests();
    OKConnect::connect();
    view().navigate(OKConnect::relayPage() + "?access_token=" + OK_TOKEN + "&uid=500&auth_key=" + OK_AUTH);
    MMConnect::connect();
    view().navigate(MMConnect::redirectUri() + "#access_token=" + MM_TOKEN + "&x_mailru_vid=700");
    // The relay's answer must be in before the calls are counted, or it would be charged to the
    // first adapter.
    ASSERT_TRUE(runUntil([] { return MMConnect::auth_key == MM_AUTH; }));
    const auto calls = [this] {
        std::lock_guard lock(peers.mutex);
        return peers.calls;
    };

    // What each adapter is expected to do. The numbers are increases over the counts taken just
    // before the action, so the rows do not depend on one another.
    struct Adapter {
        const char* name;
        pf::Ref<SocApiNetwork> network;
        /// Groups and settings call back at once on OK, never on VK and Mail.ru.
        int groupAnswers;
        std::string loginData;
        /// The invite: its analytics, and the calls that it makes of the network.
        std::size_t inviteMessages;
        int inviteCalls;
    };
    const std::vector<Adapter> adapters = {
        {"vk", pf::make<VKMNetwork>(), 0, "", 1, 0},
        {"ok", pf::make<OKMNetwork>(), 2, OK_TOKEN, 1, 1},
        {"mm", pf::make<MMMNetwork>(), 0, MM_TOKEN, 0, 0},
    };
    // Lets requests from the logins and from building the adapters finish, for the same reason.
    runUntil([] { return pf::HttpClient::instance().pending() == 0; });
    for (const Adapter& adapter : adapters) {
        SCOPED_TRACE(adapter.name);
        SocApiNetwork& network = *adapter.network;
        const int callsBefore = calls();
        const std::size_t viewsBefore = views.size();
        int answers = 0;
        int groups = 0;
        network.setUserStatus("status_playing", [&](bool) { ++answers; });
        network.uploadToAlbum("Look!", "album", [&] { ++answers; });
        network.showPaymentBox(3, 30);
        network.showEarnPaymentBox();
        network.getUserGroups("500", [&] { ++groups; });
        network.getUserSettings([&] { ++groups; });
        runUntil([] { return false; }, 20);
        EXPECT_EQ(answers, 0);
        // Two members are asked, groups and settings, and on OK both answer, which makes 2. The
        // other adapters leave both unanswered.
        EXPECT_EQ(groups, adapter.groupAnswers);
        EXPECT_EQ(calls(), callsBefore) << "none of them asks the network";
        EXPECT_EQ(views.size(), viewsBefore) << "nor opens a page";
        EXPECT_FALSE(WebBrowser::onScreen);

        EXPECT_EQ(network.referrer(), 0);
        EXPECT_EQ(network.getLanguage(), "ru");
        EXPECT_EQ(network.loginData(), adapter.loginData);
        Json command{{"act", "up"}, {"user_id", 7}, {"social", adapter.name}};
        network.sigIt(command);
        // The pairs are sorted by name, whatever order they were written in, and the number 7
        // stands without quotes. For VK the text is "act=upsocial=vkuser_id=7" followed by the
        // suffix "k3y".
        EXPECT_EQ(command["sig"], Digest::md5Hex(std::string("act=upsocial=") + adapter.name + "user_id=7k3y"));

        const std::size_t invitesBefore = collector.messages("ins").size();
        network.showInviteWindow();
        // Waits for the messages and for the requests to end. Mail.ru expects no message, so for
        // it the second condition alone decides.
        runUntil([&] {
            return collector.messages("ins").size() >= invitesBefore + adapter.inviteMessages &&
                   pf::HttpClient::instance().pending() == 0;
        });
        EXPECT_EQ(collector.messages("ins").size(), invitesBefore + adapter.inviteMessages);
        EXPECT_EQ(calls(), callsBefore + adapter.inviteCalls) << "only OK posts the invite to the player's wall";
    }
    const std::vector<hd::test::CollectorMessage> invites = collector.messages("ins");
    // One invite from VK and one from OK; Mail.ru sent none, so index 1 below is OK's.
    ASSERT_EQ(invites.size(), 2U);
    // The inviter is given as the first 16 hex digits of the MD5 of the id "500", not as the id
    // itself.
    EXPECT_EQ(invites[1].param("u"), Digest::md5Hex("500").substr(0, 16)) << "the tag is the inviter's";

    // VK reaches nobody and says so at once; Mail.ru messages the first id with the game's page.
    std::vector<std::vector<std::string>> sent;
    EXPECT_EQ(adapters[0].network->sendRequest("Hi", {"11", "12"}, [&](const auto& ids) { sent.push_back(ids); }),
              (std::vector<std::string>{"11", "12"}));
    // One callback with an empty list, and it came within the call. That is different from no
    // callback at all.
    EXPECT_EQ(sent, std::vector<std::vector<std::string>>{{}});
    EXPECT_EQ(adapters[2].network->sendRequest("Hi", {"31", "32"}, [&](const auto& ids) { sent.push_back(ids); }),
              (std::vector<std::string>{"31", "32"}));
    ASSERT_TRUE(runUntil([&] { return sent.size() == 2; }));
    EXPECT_EQ(sent[1], std::vector<std::string>{"31"});
    // The peer puts the receiver before the text, and the adapter adds the address of the game's
    // page to the message.
    EXPECT_EQ(peers.lastText, "31: Hi " + MMConnect::myHost() + "/apps/4003");
    EXPECT_EQ(adapters[2].network->sendRequest("Hi", {}, [&](const auto& ids) { sent.push_back(ids); }),
              std::vector<std::string>{});
    // An empty list of ids sends nothing and calls nothing back, so the count stays at the two
    // callbacks from above.
    runUntil([] { return false; }, 10);
    EXPECT_EQ(sent.size(), 2U) << "no id, no message";
    EXPECT_EQ(peers.badSignatures, 0);
}

// A refused profile query still calls back, with an empty list, and leaves the network's error
// code in the log. Callers waiting for profiles can therefore go on.
TEST_F(SocialNetworksTest, AProfileQueryThatTheNetworkRefusesGivesNoProfilesAndLogsItsCode)
{
    VKConnect::connect();
    view().navigate(VKConnect::redirectUri() + "#access_token=" + VK_TOKEN + "&expires_in=86400&user_id=77");
    MMConnect::connect();
    view().navigate(MMConnect::redirectUri() + "#access_token=" + MM_TOKEN + "&x_mailru_vid=700");
    ASSERT_TRUE(runUntil([] { return MMConnect::auth_key == MM_AUTH; }));
    runUntil([] { return pf::HttpClient::instance().pending() == 0; });
    // The log line each adapter must write: its own prefix and the code that its peer sends while
    // it refuses.
    struct Case {
        const char* name;
        pf::Ref<SocApiNetwork> network;
        const char* line;
    };
    const std::vector<Case> cases = {
        {"vk", pf::make<VKMNetwork>(), "E VKM: 18\n"},
        {"mm", pf::make<MMMNetwork>(), "E MMM: 202\n"},
    };
    for (const Case& c : cases) {
        // Empty until the callback comes, so that zero profiles and no answer stay two different
        // things.
        std::optional<std::size_t> profiles;
        peers.refuseProfiles = false;
        c.network->getProfiles({"31"}, [&](const std::vector<pf::Ref<SocApiUser>>& users) { profiles = users.size(); });
        ASSERT_TRUE(runUntil([&] { return profiles.has_value(); })) << c.name;
        // The same query is made first without the refusal. Otherwise an adapter that gave no
        // profiles for another reason would pass the second half.
        EXPECT_EQ(*profiles, 1u) << c.name << ": the network answers while it does not refuse";

        peers.refuseProfiles = true;
        profiles.reset();
        c.network->getProfiles({"31"}, [&](const std::vector<pf::Ref<SocApiUser>>& users) { profiles = users.size(); });
        ASSERT_TRUE(runUntil([&] { return profiles.has_value(); })) << c.name;
        EXPECT_EQ(*profiles, 0u) << c.name;
        EXPECT_NE(Log::getInstance().getLog().find(c.line), std::string::npos) << c.name;
    }
    peers.refuseProfiles = false;
}

// Needs no peers and no login, so it does without the fixture and puts the static address and the
// device services back itself.
TEST(OkAdapterTest, TheGroupOpensInTheBrowserAndAQuerySplitsIntoItsPairs)
{
    auto opener = std::make_shared<hd::test::FakeUrlOpener>();
    pf::DeviceServices::setUrlOpener(opener);
    const std::string kept = ZelSocApi::APP_GROUP_URL;
    auto adapter = pf::make<OKMNetwork>();
    // The address comes from a setting, so the adapter must look at its scheme. The first two are
    // dropped, and the opener sees just the https page.
    for (const char* page : {"file:///etc/passwd", "javascript:alert(1)", "https://ok.example/group/harrowdell"}) {
        ZelSocApi::APP_GROUP_URL = page;
        adapter->gotoGroup();
    }
    ZelSocApi::APP_GROUP_URL = kept;
    pf::DeviceServices::reset();
    EXPECT_EQ(opener->opened(), std::vector<std::string>{"https://ok.example/group/harrowdell"});

    using Pairs = std::map<std::string, std::string>;
    // The rules of the split: empty pieces are skipped, a name without "=" gets an empty value,
    // the cut is at the first "=" so "x=a%20b=c" keeps "a%20b=c", nothing is unescaped, and the
    // last of two equal names wins.
    const std::vector<std::pair<std::string, Pairs>> queries = {
        {"", {}},
        {"a=1&b=2", {{"a", "1"}, {"b", "2"}}},
        {"uid=5&&flag&x=a%20b=c", {{"uid", "5"}, {"flag", ""}, {"x", "a%20b=c"}}},
        {"a=1&a=2&", {{"a", "2"}}},
    };
    for (const auto& [query, pairs] : queries) {
        EXPECT_EQ(OKMNetwork::make_params_hash_from_query(query), pairs) << query;
    }
}

// Checks the address helpers on their own: how a setting becomes a base address, and when an
// address counts as a given page.
TEST(SocialAddressTest, AddressesTakeHttpsWithoutASchemeAndAPageIsItsSchemeHostPortAndPath)
{
    pf::DeploymentSettings settings;
    settings.set("vk.oauth_host", "oauth.example.com/");
    settings.set("mm.connect_host", "http://connect.example.com:8080");
    pf::DeploymentSettings::setCurrent(settings);
    // A host without a scheme gets https and loses its closing slash. A scheme or port that is
    // written out is kept, and a setting that is absent gives an empty text.
    EXPECT_EQ(SocialAddress::base("vk.oauth_host"), "https://oauth.example.com");
    EXPECT_EQ(SocialAddress::base("mm.connect_host"), "http://connect.example.com:8080");
    EXPECT_EQ(SocialAddress::base("ok.web_host"), "");
    pf::DeploymentSettings::setCurrent({});

    const std::string page = "https://oauth.example.com/blank.html";
    // What follows "?" or "#" does not matter; everything before it must be equal. The false rows
    // change the scheme, the port, the end of the host or the path, or carry the page inside
    // another address.
    for (const auto& [address, isPage] : std::vector<std::pair<std::string, bool>>{
             {page + "#access_token=t&user_id=1", true},
             {page + "?error=access_denied", true},
             {"http://oauth.example.com/blank.html#access_token=t", false},
             {"https://oauth.example.com:8443/blank.html#access_token=t", false},
             {"https://oauth.example.com.evil.example/blank.html#access_token=t", false},
             {"https://evil.example/oauth.example.com/blank.html#access_token=t", false},
             {"https://evil.example/?next=" + page + "#access_token=t", false},
             {page + ".evil#access_token=t", false},
         }) {
        EXPECT_EQ(SocialAddress::isPage(address, page), isPage) << address;
    }
    // For the log the address is cut before its query and fragment, which is where codes and
    // tokens travel.
    EXPECT_EQ(SocialAddress::loggable(page + "?code=1#access_token=t"), page);
    // The answer is read from the query if there is one, and otherwise from the fragment. With
    // "?a=1#b=2" the fragment is ignored.
    EXPECT_EQ(SocialAddress::answerText(page + "?a=1#b=2"), "a=1");
    EXPECT_EQ(SocialAddress::answerText(page + "#b=2"), "b=2");
}

TEST(WallPostImageTypeTest, KindsAndTheirPictures)
{
    // Adding or removing a kind changes this number, so the test has to be changed along with the
    // table.
    EXPECT_EQ(WallPostImageType::all().size(), 55u);
    // The lookup takes the constant's name, not the kind's own name, which is lower case and
    // leaves out the "_0".
    EXPECT_EQ(WallPostImageType::byName("LEVEL_COMPLETE_0")->name, "level_complete");
    // Two kinds may share one name and still be different objects, so code that has to tell kinds
    // apart cannot go by the name.
    EXPECT_EQ(WallPostImageType::OPEN_AMULET_OF_SAINT_PUMPKIN.name, WallPostImageType::OPEN_AMULET_OF_MOVEMENT.name);
    EXPECT_NE(&WallPostImageType::OPEN_AMULET_OF_SAINT_PUMPKIN, &WallPostImageType::OPEN_AMULET_OF_MOVEMENT);
    EXPECT_EQ(WallPostImageType::byName("COMPLETE_LOCATION_16"), nullptr);
    EXPECT_EQ(WallPostImageType::byName("OPEN_LOCATION_1"), nullptr);
    EXPECT_EQ(WallPostImageType::OPEN_BOOSTER_PLUS_5.name, "open_booster_plus5");
    // The lookup by id returns the constant itself and not a copy, so its address can be compared.
    EXPECT_EQ(WallPostImageType::byId(WallPostImageType::GAME_UPDATE.id), &WallPostImageType::GAME_UPDATE);

    pf::DeploymentSettings settings;
    settings.set("vk.photo.OPEN_LOCATION_2", "456");
    settings.set("vk.photo.GAME_UPDATE", "789");
    pf::DeploymentSettings::setCurrent(settings);
    // The photo's number is set already, but without the community's id the reference cannot be
    // formed and stays empty.
    EXPECT_EQ(WallPostImageType::OPEN_LOCATION_2.photoVkId(), "") << "no community, no photo";
    settings.set("vk.community_id", "123");
    pf::DeploymentSettings::setCurrent(settings);
    // The reference is "photo-", the community's id, "_" and the photo's number: 123 and 456 give
    // "photo-123_456".
    EXPECT_EQ(WallPostImageType::OPEN_LOCATION_2.photoVkId(), "photo-123_456");
    // A kind with no photo number set gives an empty text, and so does GAME_UPDATE on the next
    // line although its number is set.
    EXPECT_EQ(WallPostImageType::OPEN_LOCATION_3.photoVkId(), "");
    EXPECT_EQ(WallPostImageType::GAME_UPDATE.photoVkId(), "");
    pf::DeploymentSettings::setCurrent({});
}

} // namespace

namespace {

using hd::test::FakeFacebookClient;
using hd::test::FakeOkCanvas;

// Adds a scripted Facebook client to the phone networks' fixture. Tests give it answers by the
// text of the query and then read back the requests that it received; a query with no answer set
// fails.
class FacebookTest : public SocialNetworksTest {
protected:
    void SetUp() override
    {
        SocialNetworksTest::SetUp();
        pf::DeviceServices::setFacebook(facebook);
    }

    std::shared_ptr<FakeFacebookClient> facebook = std::make_shared<FakeFacebookClient>();
};

// Builds the Facebook adapter from a login result and follows it through the referrer, profile,
// friends and finally the player's picture.
TEST_F(FacebookTest, TheAdapterFindsItsReferrerAndBringsTheProfileAndFriends)
{
    // The login result below names request 42. The list also holds 9, which has no sender, so the
    // adapter must pick the entry by its id to arrive at the referrer 314.
    facebook->answer("/me/apprequests", R"({"data":[{"id":"9"},{"id":"42","from":{"id":"314"}}]})");
    // The profile's photo lies on a picture server of its own.
    LoopbackPeer pictures;
    // An odd size and a single strong colour make the picture easy to recognise after it has been
    // encoded, served and decoded.
    pf::Bitmap photo(6, 4);
    photo.fill(0xff336699);
    const std::vector<std::uint8_t> png = pf::BitmapCodec::encodePng(photo);
    PeerReply picture = PeerReply::text(std::string(png.begin(), png.end()));
    picture.contentType = "image/png";
    pictures.reply("GET", "/ann.png", picture);
    const std::string photoUrl = pictures.url("/ann.png");
    facebook->answer("/me", Json{{"id", "100"},
                                 {"first_name", "Ann"},
                                 {"last_name", "Lee"},
                                 {"locale", "uk_UA"},
                                 {"picture", {{"data", {{"url", photoUrl}}}}}}
                                .dump());
    // The answer is found by the exact query text, so a change to the adapter's query has to be
    // made here as well.
    facebook->answer("select uid from user where uid in (select uid2 from friend where uid1=me()) and is_app_user=1",
                     R"([{"uid":"101"}])");
    facebook->answer("/me/friends",
                     R"({"data":[{"id":"101","first_name":"Bob","picture":"https://p.example/b.jpg"}]})");
    // The registry builds the adapter from the login's result.
    bool done = false;
    ZelSocApi::init(
        Json{{"network", "fbm"}, {"accessToken", "fb-token"}, {"user", {{"id", "100"}}}, {"request_ids", "42"}}, {},
        [&done] { done = true; });
    ASSERT_TRUE(runUntil([&] { return done; }, 600));
    ASSERT_TRUE(ZelSocApi::socApiUser());
    EXPECT_EQ(ZelSocApi::socApiUser()->first_name, "Ann");
    EXPECT_EQ(ZelSocApi::api()->referrer(), 314);
    // The profile's locale is "uk_UA", which the game serves in Russian.
    EXPECT_EQ(ZelSocApi::api()->getLanguage(), "ru");
    EXPECT_EQ(ZelSocApi::socApiUser()->photo(), photoUrl);

    // Online, the player's picture is that photo, fetched from its address.
    std::optional<pf::Bitmap> shown;
    MobileAvaLoader::loadFromNet([&shown](const pf::Bitmap& arrived) { shown = arrived; });
    ASSERT_TRUE(runUntil([&] { return shown.has_value(); }, 600));
    EXPECT_EQ(shown->width(), 6);
    EXPECT_EQ(shown->height(), 4);
    // PNG loses nothing, so the colour must come back exactly.
    EXPECT_EQ(shown->pixel(0, 0), 0xff336699);
    EXPECT_EQ(pictures.requestCount(), 1u);
    // Drops the loaded picture, which would otherwise outlive this test.
    MobileAvaLoader::reset();
}

// The login asks for the permission to post along with the login itself, so no second question is
// needed before the first post.
TEST_F(FacebookTest, ChoosingFacebookLogsInWithThePostingPermissionAndSwitchesToIt)
{
    LoopbackPeer probe{LoopbackPeer::Options{.tls = false, .keepAlive = false}};
    probe.reply("GET", "/probe", PeerReply::text("1"));
    NetworkChecker::url = probe.url("/probe");
    facebook->setLoginResult(R"({"accessToken":"fb-token","user":{"id":"100"}})");
    MobileNetworkingManager::connectTo(std::string(ZelSocApi::FBMOBILE), false, false);
    // The result is kept and checked only after the address has been cleared, because a failed
    // assertion leaves the test at once and the static address would stay set.
    const bool switched = runUntil([] { return ZelSocApi::network == ZelSocApi::FBMOBILE; });
    NetworkChecker::url.clear();
    ASSERT_TRUE(switched);
    ASSERT_FALSE(facebook->requests().empty());
    EXPECT_EQ(facebook->requests().front().kind, "login");
    EXPECT_EQ(facebook->requests().front().params, (FakeFacebookClient::Params{{"permission", "publish_stream"}}));
}

// No answer is set at first, so each query fails. Each member must then give its caller what it
// can, or stay silent, without taking the failure for a success.
TEST_F(FacebookTest, QueriesThatFailOrHoldForeignIdsGiveWhatTheyCan)
{
    auto adapter = pf::make<FBMNetwork>(Json{{"user", {{"id", "100"}}}});
    // The dummy entry again serves to tell an empty answer from none.
    std::vector<pf::Ref<SocApiUser>> friends{std::make_shared<SocApiUser>()};
    adapter->getAllFriends([&](const std::vector<pf::Ref<SocApiUser>>& list) { friends = list; });
    runUntil([&] { return friends.empty(); });
    EXPECT_TRUE(friends.empty()) << "a first failed query hands an empty list";

    // The ids are written into the text of the query, so "x2", which is not a number, is left out
    // and the other two still go.
    adapter->getProfiles({"101", "x2", "102"}, {});
    EXPECT_EQ(facebook->requests().back().what,
              "select uid, first_name, last_name, pic, sex from user where uid in (101,102)");

    // The part before the underscore decides: Ukrainian and Russian give "ru"; the others here and
    // an empty locale give "en".
    for (const auto& [locale, language] : std::vector<std::pair<std::string, std::string>>{
             {"de_DE", "en"}, {"uk_UA", "ru"}, {"ru_RU", "ru"}, {"en_GB", "en"}, {"en_PI", "en"}, {"", "en"}}) {
        EXPECT_EQ(FBMNetwork::languageOf(locale), language) << locale;
    }

    int posted = 0;
    // An empty receiver means the player's own wall, which is posted to directly and not through a
    // dialog.
    adapter->sendNoticeOnWall("", "We won!", WallPostImageType::FRIEND_PASSED.id, 0, [&] { ++posted; });
    EXPECT_EQ(facebook->requests().back().what, "/me/feed");
    EXPECT_EQ(facebook->requests().back().method, "POST");
    runUntil([] { return false; }, 10);
    EXPECT_EQ(posted, 0) << "a failed post is no post";
    // With an answer in place the same post succeeds, so the zero above was due to the failure
    // alone.
    facebook->answer("/me/feed", R"({"id":"100_1"})");
    adapter->sendNoticeOnWall("", "We won!", WallPostImageType::FRIEND_PASSED.id, 0, [&] { ++posted; });
    ASSERT_TRUE(runUntil([&] { return posted == 1; })) << "the own wall calls back once the network took the post";

    bool completed = false;
    // The dialog is asked for, as the last line shows, but brings no order, so the purchase must
    // not be reported as complete.
    adapter->showPaymentOrOrderBox(5, 240, "coins_pack_240", "item", [&](const PaymentOrder&) { completed = true; });
    runUntil([] { return false; }, 10);
    EXPECT_FALSE(completed);
    EXPECT_EQ(facebook->requests().back().what, "pay");
}

// A post to a friend goes through a full-screen web page. The test covers missing settings, the
// page's address, the ways the page closes, and a device that has no web view.
TEST_F(FacebookTest, APostToAFriendOpensTheFeedDialogInAFullScreenPageThatItsReturnCloses)
{
    // A deployment without the network's pages opens nothing and says so.
    {
        auto unset = pf::make<FBMNetwork>(Json{{"accessToken", "fb-token"}, {"user", {{"id", "100"}}}});
        int posted = 0;
        const std::size_t viewsBefore = views.size();
        // The receiver 101 differs from the player's id 100, which is what leads to the dialog.
        unset->sendNoticeOnWall("101", "We won", WallPostImageType::FRIEND_PASSED.id, 0, [&] { ++posted; });
        EXPECT_FALSE(Main::_swv);
        EXPECT_EQ(views.size(), viewsBefore);
        EXPECT_EQ(posted, 0);
        EXPECT_NE(Log::getInstance().getLog().find("W FBMNetwork: the network is not configured\n"), std::string::npos);
    }
    pf::DeploymentSettings settings = pf::DeploymentSettings::current();
    settings.set("fb.web_host", "https://fb.example");
    settings.set("fb.redirect_host", "https://game.example");
    pf::DeploymentSettings::setCurrent(settings);
    auto adapter = pf::make<FBMNetwork>(Json{{"accessToken", "fb-token"}, {"user", {{"id", "100"}}}});
    int posted = 0;
    adapter->sendNoticeOnWall("101", "We won & more", WallPostImageType::FRIEND_PASSED.id, 0, [&] { ++posted; });
    ASSERT_TRUE(Main::_swv);
    ASSERT_FALSE(views.empty());
    ASSERT_EQ(view().loads().size(), 1U);
    const std::string page = view().loads()[0];
    // Again a "starts with" check. The ones below look for single fields, so the order of the
    // fields is left free.
    EXPECT_EQ(page.rfind("https://fb.example/dialog/feed?", 0), 0U) << page;
    EXPECT_NE(page.find("redirect_uri=https%3A//game.example/fb/posted.php"), std::string::npos) << page;
    EXPECT_NE(page.find("to=101"), std::string::npos) << page;
    // The text is escaped, so that its "&" becomes %26 and does not start a new field.
    EXPECT_NE(page.find("description=We%20won%20%26%20more"), std::string::npos) << page;
    auto bar = std::dynamic_pointer_cast<Container>(driver().stage().getChildByName(Main::LIGHT_BOX_BAR));
    ASSERT_TRUE(bar);
    // The bar's background must span the stage, as the page fills the whole screen.
    EXPECT_DOUBLE_EQ(bar->getChild("back")->width(), driver().stage().stageWidth());

    // Only the game's own page ends the dialog: not another host that quotes it or shares its name.
    for (const char* foreign : {"https://game.example.evil.example/fb/posted.php",
                                "https://evil.example/fb/posted.php?next=https://game.example/fb/posted.php",
                                "https://game.example/other.php"}) {
        view().navigate(foreign);
        EXPECT_TRUE(Main::_swv) << foreign;
    }
    // The query and the "#_=_" at the end are not part of the comparison; scheme, host and path
    // are enough to end the dialog.
    view().navigate("https://game.example/fb/posted.php?post_id=5#_=_");
    EXPECT_FALSE(Main::_swv);
    EXPECT_TRUE(view().disposed());
    EXPECT_FALSE(driver().stage().getChildByName(Main::LIGHT_BOX_BAR));
    EXPECT_EQ(posted, 0) << "a post through the dialog reports nothing";

    // The bar's button closes the page too; without a web view nothing opens.
    Main::lightBox();
    ASSERT_TRUE(Main::_swv);
    // Looked up again, because the earlier bar left the stage together with its page.
    bar = std::dynamic_pointer_cast<Container>(driver().stage().getChildByName(Main::LIGHT_BOX_BAR));
    bar->getChild<Button>("btn")->click();
    EXPECT_FALSE(Main::_swv);
    // Takes the web view away. The light box must then leave no bar behind, as the player would
    // see a bar without a page.
    pf::DeviceServices::setWebViewFactory({});
    Main::lightBox();
    EXPECT_FALSE(Main::_swv);
    EXPECT_FALSE(driver().stage().getChildByName(Main::LIGHT_BOX_BAR));
}

// Groups and settings both answer by looking for a configured page among the player's likes. The
// test keeps a count of the requests, so that a member that should ask nothing gives itself away.
TEST_F(FacebookTest, GroupsAndSettingsAnswerForALikedPageAndTheQuietMembersAskNothing)
{
    pf::DeploymentSettings settings = pf::DeploymentSettings::current();
    settings.set("fb.group_page_id", "77");
    settings.set("fb.settings_page_id", "88");
    pf::DeploymentSettings::setCurrent(settings);
    auto adapter = pf::make<FBMNetwork>(Json{{"accessToken", "fb-token"}, {"user", {{"id", "100"}}}});
    // Lets requests made while the adapter is built go out first, so that they are not counted
    // below.
    runUntil([] { return false; }, 5);
    const std::size_t before = facebook->requests().size();

    // The player likes the group's page, not the settings' one; a failed query calls nothing back.
    int groups = 0;
    int settingsAnswers = 0;
    int others = 0;
    adapter->getUserGroups("100", [&] { ++groups; });
    adapter->getUserSettings([&] { ++settingsAnswers; });
    runUntil([] { return false; }, 5);
    EXPECT_EQ(groups + settingsAnswers, 0);
    // The likes hold 77, the group's page, and not 88, the settings' page. One of the two calls
    // may therefore answer.
    facebook->answer("/me/likes", R"({"data":[{"id":"12"},{"id":"77"}]})");
    adapter->getUserGroups("100", [&] { ++groups; });
    adapter->getUserSettings([&] { ++settingsAnswers; });
    runUntil([] { return false; }, 5);
    EXPECT_EQ(groups, 1);
    EXPECT_EQ(settingsAnswers, 0);
    // Two calls that failed and two that were answered, with one query each.
    ASSERT_EQ(facebook->requests().size(), before + 4);
    EXPECT_EQ(facebook->requests().back().what, "/me/likes");

    // No page configured: nothing calls back, whatever the player likes.
    settings.set("fb.group_page_id", "");
    pf::DeploymentSettings::setCurrent(settings);
    // The likes still hold 77, but there is no page to compare them with. The count of groups
    // therefore stays at 1.
    adapter->getUserGroups("100", [&] { ++groups; });
    runUntil([] { return false; }, 5);
    EXPECT_EQ(groups, 1);

    // Status and album do nothing; a request and the invite send nothing and keep the ids.
    adapter->setUserStatus("status_playing", [&](bool) { ++others; });
    adapter->uploadToAlbum("Look!", "album", [&] { ++others; });
    // The ids come back as taken although nothing was sent, and the callback is not called.
    EXPECT_EQ(adapter->sendRequest("Hi", {"101", "102"}, [&](const auto&) { ++others; }),
              (std::vector<std::string>{"101", "102"}));
    adapter->showInviteWindow();
    runUntil([] { return false; }, 5);
    EXPECT_EQ(others, 0);
    // The fifth request is the likes query of the call without a configured page. The status,
    // album, request and invite added none.
    EXPECT_EQ(facebook->requests().size(), before + 5);
    EXPECT_NE(Log::getInstance().getLog().find("FBMNetwork:: sendRequest: host page absent"), std::string::npos);

    // Earning credits opens the payment dialog and logs the order it brings.
    facebook->answer("pay", R"({"order_id":"o5"})");
    adapter->showEarnPaymentBox();
    ASSERT_EQ(facebook->requests().back().kind, "dialog");
    // The dialog's arguments travel as JSON text in the first parameter, so they are parsed before
    // the comparison.
    EXPECT_EQ(Json::parse(facebook->requests().back().params.front().second),
              (Json{{"method", "pay"}, {"action", "earn_credits"}}));
    ASSERT_TRUE(
        runUntil([] { return Log::getInstance().getLog().find("earn credits order o5") != std::string::npos; }));

    Json command{{"act", "up"}};
    adapter->sigIt(command);
    // The command must come back unchanged, without a "sig" field.
    EXPECT_EQ(command, (Json{{"act", "up"}})) << "no signature on Facebook";
    EXPECT_EQ(adapter->loginData(), "");
}

TEST(SocialNetOKTest, CallsAreSignedOverTheirSortedPairs)
{
    const SocialNetOK::Params params{{"b", "2"},         {"a", "1"},           {"method", "m"},
                                     {"format", "JSON"}, {"session_key", "s"}, {"application_key", "k"}};
    // Unlike the phone's calls above, this text is given in full: pairs sorted, joined without
    // separators, and the secret at the end. The pair "a=1" comes before "application_key=k"
    // because "=" sorts before letters.
    EXPECT_EQ(SocialNetOK::signature(params, "secret"),
              Digest::md5Hex("a=1application_key=kb=2format=JSONmethod=msession_key=ssecret"));
}

// Sets up the browser version of OK: a fake page that records its windows, and a client that calls
// the OK peer at an address of its own. The handlers and the test share the recorded fields, so
// both sides go through methodsMutex.
class CanvasTest : public SocialNetworksTest {
protected:
    void SetUp() override
    {
        SocialNetworksTest::SetUp();
        // Must come before the client is built, because the client opens its connection to the
        // page while it is being built.
        pf::DeviceServices::setOkCanvas(canvas);
        peers.ok.on("GET", "/canvas/fb.do", [this](const PeerRequest& request) {
            // Answered before the method is recorded, so garbled calls do not appear in the list
            // of methods.
            if (garbled) {
                return PeerReply::text("<html>busy</html>");
            }
            const std::string method = request.queryField("method");
            {
                // The inner block lets go of the mutex before the branches below take it again. A
                // standard mutex cannot be locked twice by one thread.
                std::lock_guard lock(methodsMutex);
                methods.push_back(method);
            }
            // The permission is always missing, so every upload and every status has to ask the
            // player.
            if (method == "users.hasAppPermission") {
                return PeerReply::text("false");
            }
            // The one album bears another title, which forces the client to create its own before
            // it uploads.
            if (method == "photos.getAlbums") {
                return PeerReply::text(R"({"albums":[{"aid":"1","title":"Other"}]})");
            }
            if (method == "photos.createAlbum") {
                return PeerReply::text(R"("77")");
            }
            // One id is text and one a number, as the client must cope with both; the friends test
            // expects "21,22".
            if (method == "friends.getAppUsers") {
                return PeerReply::text(R"({"uids":["21",22]})");
            }
            if (method == "friends.get") {
                return PeerReply::text(R"(["22","23"])");
            }
            // Sends the received fields back, so that a test can read from the answer what the
            // client asked for.
            if (method == "users.getInfo" || method == "group.getUserGroupsByIds" || method == "users.setStatus") {
                std::lock_guard lock(methodsMutex);
                return PeerReply::text(hd::Json{{"uids", request.queryField("uids")},
                                                {"fields", request.queryField("fields")},
                                                {"group", request.queryField("group_id")},
                                                {"status", request.queryField("status")}}
                                           .dump());
            }
            if (method == "photosV2.getUploadUrl") {
                std::lock_guard lock(methodsMutex);
                return PeerReply::text(hd::Json{{"upload_url", uploadAddress}, {"photo_ids", {"p9"}}}.dump());
            }
            if (method == "photosV2.commit") {
                std::lock_guard lock(methodsMutex);
                // The token comes from the upload server's answer, which is escaped. It can appear
                // here only if the client has unescaped and parsed that answer.
                committed = request.queryField("photo_id") + " " + request.queryField("token") + " " +
                            request.queryField("comment");
            }
            return PeerReply::text("true");
        });
        peers.ok.on("POST", "/upload", [this](const PeerRequest& request) {
            std::lock_guard lock(methodsMutex);
            uploadType = request.header("Content-Type");
            uploadParts = request.parts;
            // The upload server escapes its answer.
            return PeerReply::text("%7B%22photos%22%3A%7B%22p9%22%3A%7B%22token%22%3A%22t0k%22%7D%7D%7D");
        });
        peers.ok.on("POST", "/canvas/fb.do", [this](const PeerRequest& request) {
            std::lock_guard lock(methodsMutex);
            posted = request.body;
            return PeerReply::text("true");
        });
        // Set here because the address holds the peer's port. Tests replace it to see how the
        // client treats other addresses.
        uploadAddress = peers.ok.url("/upload");
        client = pf::make<SocialNetOK>("APPKEY", peers.ok.url("/canvas/fb.do"), "session", "secret", "conn", "500");
    }

    bool methodCalled(const std::string& method)
    {
        std::lock_guard lock(methodsMutex);
        return std::find(methods.begin(), methods.end(), method) != methods.end();
    }

    std::size_t methodCount()
    {
        std::lock_guard lock(methodsMutex);
        return methods.size();
    }

    // Looks at the last window only, so a test that asks several times must clear the list or
    // count the windows instead.
    bool askedForPhotos() const
    {
        return !canvas->windows.empty() && canvas->windows.back() == "permissions PHOTO CONTENT";
    }

    // Takes a reference and copies under the lock. With a parameter by value the copy would be
    // made before the lock is held.
    std::string locked(const std::string& value)
    {
        std::lock_guard lock(methodsMutex);
        return value;
    }

    pf::Ref<FakeOkCanvas> canvas = pf::make<FakeOkCanvas>();
    pf::Ref<SocialNetOK> client;
    /// Every call is answered with a page that is no JSON.
    std::atomic<bool> garbled{false};
    std::mutex methodsMutex;
    std::vector<std::string> methods;
    std::string uploadAddress;
    std::string uploadType;
    std::vector<hd::test::PeerPart> uploadParts;
    std::string committed;
    std::string posted;
};

// The connection window opens when the client is built, and the log line waits for the page's own
// event.
TEST_F(CanvasTest, TheCanvasConnectsUnderItsConnectionNameAndTheLogSaysWhenItHas)
{
    ASSERT_FALSE(canvas->windows.empty());
    EXPECT_EQ(canvas->windows.front(), "connect conn");
    EXPECT_EQ(Log::getInstance().getLog().find("OK - onApiConnected"), std::string::npos);
    canvas->dispatchEventWith(std::string(pf::IOkCanvas::CONNECTED));
    EXPECT_NE(Log::getInstance().getLog().find("OK - onApiConnected"), std::string::npos);
}

// Refusing the permission still calls the callback, so the game is not kept waiting, and no album
// is asked for. Granting it goes on to the album and the upload address.
TEST_F(CanvasTest, ARefusedPhotoPermissionEndsTheUploadAtOnceAndAnOkOneMakesTheAlbum)
{
    bool uploaded = false;
    pf::Bitmap picture(4, 4);
    client->OkStartUpload("Look!", picture, [&] { uploaded = true; });
    ASSERT_TRUE(
        runUntil([&] { return !canvas->windows.empty() && canvas->windows.back() == "permissions PHOTO CONTENT"; }));
    canvas->answer("showPermissions", "cancel");
    EXPECT_TRUE(uploaded);
    EXPECT_FALSE(methodCalled("photos.getAlbums"));

    // Counting windows is needed for this second ask, since the last window already has the wanted
    // text from the first one. The three are the connection and two permissions.
    client->OkStartUpload("Look!", picture, {});
    // The page's window for the second ask opens once the network has answered that the permission is missing.
    ASSERT_TRUE(runUntil([&] { return canvas->windows.size() == 3; }));
    canvas->answer("showPermissions", "ok");
    ASSERT_TRUE(runUntil([&] { return methodCalled("photosV2.getUploadUrl"); }));
    EXPECT_TRUE(methodCalled("photos.createAlbum")) << "no album of the game's name: one is made first";
}

// Follows one upload to its end: permission, album, upload address, the picture itself, and the
// commit with the token that the upload returned.
TEST_F(CanvasTest, TheUploadPostsThePictureToTheGivenAddressAndCommitsItsPhoto)
{
    bool uploaded = false;
    pf::Bitmap picture(4, 4);
    client->OkStartUpload("Look!", picture, [&] { uploaded = true; });
    ASSERT_TRUE(runUntil([&] { return askedForPhotos(); }));
    canvas->answer("showPermissions", "ok");
    ASSERT_TRUE(runUntil([&] { return uploaded; }));
    EXPECT_EQ(client->uploadPhotoIds(), std::vector<std::string>{"p9"});
    // The boundary in the header has to be the one that the body is written with, or the server
    // could not split the parts.
    EXPECT_EQ(locked(uploadType), std::string("multipart/form-data; boundary=") + SocialNetOK::UPLOAD_BOUNDARY);
    {
        std::lock_guard lock(methodsMutex);
        ASSERT_EQ(uploadParts.size(), 1U);
        EXPECT_EQ(uploadParts[0].name, "pic1");
        EXPECT_EQ(uploadParts[0].filename, "grumlet.png");
        EXPECT_EQ(uploadParts[0].contentType, "image/png");
        // A PNG file begins with one byte that is no letter, followed by "PNG", so the comparison
        // starts at 1.
        EXPECT_EQ(uploadParts[0].content.substr(1, 3), "PNG");
    }
    EXPECT_EQ(locked(committed), "p9 t0k Look!");
}

// The upload address comes from an answer, so the client checks that it is a web address before it
// sends the picture there.
TEST_F(CanvasTest, AnUploadAddressThatIsNoWebPageIsNotFetched)
{
    for (const char* address : {"file:///etc/passwd", "ftp://127.0.0.1/upload", ""}) {
        {
            std::lock_guard lock(methodsMutex);
            uploadAddress = address;
            // The list is emptied for each address, so that the checks below speak of this round
            // alone.
            methods.clear();
        }
        bool uploaded = false;
        client->OkStartUpload("Look!", pf::Bitmap(4, 4), [&] { uploaded = true; });
        ASSERT_TRUE(runUntil([&] { return askedForPhotos(); }));
        canvas->answer("showPermissions", "ok");
        ASSERT_TRUE(runUntil([&] { return methodCalled("photosV2.getUploadUrl"); }));
        runUntil([] { return false; }, 30);
        EXPECT_TRUE(locked(uploadType).empty()) << address;
        EXPECT_FALSE(methodCalled("photosV2.commit")) << address;
        // Differs from a refused permission: here the upload stops without calling back.
        EXPECT_FALSE(uploaded) << address;
        // Without this the next round would find the permission window of this one and answer
        // before the client had asked.
        canvas->windows.clear();
    }
}

// Covers an answer that cannot be parsed and an upload that cannot connect. Both leave a warning
// in the log and call nothing back.
TEST_F(CanvasTest, AnAnswerThatIsNoJsonAndAnUploadThatFailsHandNothingOver)
{
    const auto logged = [](const char* line) { return Log::getInstance().getLog().find(line) != std::string::npos; };
    garbled = true;
    std::vector<std::string> answers;
    client->getUsersData("21", [&answers](const Json& answer) { answers.push_back(answer.dump()); });
    ASSERT_TRUE(runUntil([&] { return logged("W OK: the answer is no JSON\n"); }));
    runUntil([] { return false; }, 10);
    EXPECT_TRUE(answers.empty());
    garbled = false;

    {
        std::lock_guard lock(methodsMutex);
        // Written under the mutex, because the handler reads the address when the client asks
        // where to upload.
        uploadAddress = LoopbackPeer::refusedUrl("/upload");
    }
    bool uploaded = false;
    client->OkStartUpload("Look!", pf::Bitmap(4, 4), [&] { uploaded = true; });
    ASSERT_TRUE(runUntil([&] { return askedForPhotos(); }));
    canvas->answer("showPermissions", "ok");
    ASSERT_TRUE(runUntil([&] { return logged("W OK: the upload failed\n"); }));
    runUntil([] { return false; }, 10);
    EXPECT_FALSE(methodCalled("photosV2.commit"));
    EXPECT_FALSE(uploaded);
}

// Checks what each call sends by reading the echoed fields, then the status with its permission,
// and at the end the base's operations that do nothing.
TEST_F(CanvasTest, EachRestCallHandsOverItsAnswerAndTheStatusWaitsForItsPermission)
{
    std::vector<std::string> answers;
    const auto keep = [&answers](const Json& answer) { answers.push_back(answer.dump()); };
    // The first call names no fields and must send the default list; the second names its own.
    client->getUsersData("21,22", keep);
    client->getUsersData("23", keep, "first_name");
    client->getUserGroupsById("g7", "21", keep);
    client->getAppFriends([&](const std::string& joined, const std::vector<std::string>& ids) {
        // Records the joined text and the number of ids, so that the two forms of the same list
        // are checked against each other.
        answers.push_back("app " + joined + " " + std::to_string(ids.size()));
    });
    client->getAllFriends([&](const std::string& joined, const std::vector<std::string>& ids) {
        answers.push_back("all " + joined + " " + std::to_string(ids.size()));
    });
    ASSERT_TRUE(runUntil([&] { return answers.size() == 5; }));
    std::vector<std::string> expected = {
        R"({"uids":"21","fields":"","group":"g7","status":""})",
        R"({"uids":"23","fields":"first_name","group":"","status":""})",
        Json{{"uids", "21,22"}, {"fields", SocialNetOK::DEFAULT_FIELDS}, {"group", ""}, {"status", ""}}.dump(),
        "all 22,23 2",
        "app 21,22 2",
    };
    // The five calls do not wait for one another, so their answers may come in any order. Both
    // lists are sorted before they are compared.
    std::sort(answers.begin(), answers.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(answers, expected);

    // The status goes out only once the player grants the permission that the network says is missing.
    answers.clear();
    // Counted before the first ask, because the same window opens twice and its text alone would
    // not show the second one.
    const std::size_t windowsBefore = canvas->windows.size();
    client->setUsersStatus("500", keep, "status_playing");
    ASSERT_TRUE(runUntil([&] { return canvas->windows.size() == windowsBefore + 1; }));
    EXPECT_EQ(canvas->windows.back(), "permissions SET_STATUS");
    canvas->answer("showPermissions", "cancel");
    // Frames run after the refusal, to show that no status is sent later either.
    runUntil([] { return false; }, 20);
    EXPECT_TRUE(answers.empty());
    EXPECT_FALSE(methodCalled("users.setStatus"));
    client->setUsersStatus("500", keep, "status_playing");
    ASSERT_TRUE(runUntil([&] { return canvas->windows.size() == windowsBefore + 2; }));
    canvas->answer("showPermissions", "ok");
    ASSERT_TRUE(runUntil([&] { return !answers.empty(); }));
    EXPECT_EQ(Json::parse(answers[0])["status"], "status_playing");

    // The invite window and the base's operations, which do nothing on this canvas.
    client->showInviteBox("Come and cook");
    EXPECT_EQ(canvas->windows.back(), "invite Come and cook");
    const std::size_t windows = canvas->windows.size();
    const std::size_t calls = methodCount();
    // Called through the base type on purpose, to reach the operations that it declares. Windows,
    // calls and open requests must all stay as they were.
    SocialNet& base = *client;
    base.login("500");
    base.request_user_info();
    base.request_friend_list();
    base.request_vote_count();
    base.request_friends_all();
    base.show_invite_window();
    runUntil([] { return false; }, 10);
    EXPECT_EQ(canvas->windows.size(), windows);
    EXPECT_EQ(methodCount(), calls);
    EXPECT_EQ(pf::HttpClient::instance().pending(), 0U);
}

// A publish goes out only after the page has confirmed it, and a payment is reported once it is
// completed. Both keep their state in static fields, which the test reads directly.
TEST_F(CanvasTest, APublishWaitsForThePagesConfirmationAndPaymentsReportTheirPrice)
{
    int published = 0;
    client->sendNoticeOnWall("", "Harvest!", 0, 0, [&] { ++published; });
    EXPECT_EQ(canvas->windows.back(), "confirm stream.publish");
    canvas->answer("showConfirmation", "cancel");
    EXPECT_EQ(published, 0);
    EXPECT_TRUE(SocialNetOK::post_image_prms.is_null()) << "no picture, no attachment";
    EXPECT_FALSE(SocialNetOK::postreq.contains("attachment"));
    // The last argument names a picture: "wheel" becomes "images/wheel.png" and travels as JSON
    // text in the attachment.
    client->sendNoticeOnWall(
        "", "Harvest!", 0, 0, [&] { ++published; }, "wheel");
    EXPECT_EQ(SocialNetOK::post_image_prms["media"][0]["src"], "images/wheel.png");
    EXPECT_EQ(SocialNetOK::postreq["attachment"], SocialNetOK::post_image_prms.dump());
    EXPECT_EQ(SocialNetOK::postreq["method"], "stream.publish");
    canvas->answer("showConfirmation", "ok", "resig-data");
    // Counted as soon as the player confirms, before the network has answered the post; the next
    // line waits for that answer.
    EXPECT_EQ(published, 1);
    ASSERT_TRUE(runUntil([] { return Log::getInstance().getLog().find("result: status 200") != std::string::npos; }));
    EXPECT_NE(locked(posted).find("resig=resig-data"), std::string::npos) << "the page's signature goes with the post";

    std::vector<bool> statuses;
    client->addEventListener(BodyEvent::PAYMENT_STATUS, client.get(),
                             [&statuses](SocialNetOK&, pf::Event& event) { statuses.push_back(event.dataAs<bool>()); });
    int paid = -1;
    // The callback is left with the client before the payment starts and is given the price when
    // the payment completes.
    client->balance([&](int amount) { paid = amount; });
    client->showPaymentBox("Gold", 30, "c1", "Thirty gold");
    EXPECT_EQ(canvas->windows.back(), "payment Gold 30 ok");
    canvas->answer("showPayment", "ok");
    // The answer to the window alone is not the end; the completion that follows it sends the
    // status event.
    canvas->completePayment();
    EXPECT_EQ(statuses, std::vector<bool>{true});
    EXPECT_EQ(paid, 30);
    // The amount under way is back at zero, so that it is not reported a second time with a later
    // payment.
    EXPECT_EQ(SocialNetOK::real, 0);
}

} // namespace
