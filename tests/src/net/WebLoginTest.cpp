// A VKontakte login through the real web view, in its own process under an Xvfb of the test's own, against a loopback
// peer that plays the login page, its redirect and the network's interface: the player chooses the network on the
// chooser, the page redirects with the token in its fragment, and the game plays on that network with the profile
// and friends the peer gives.
#include "../ui/OverlayFixture.h"

#include "net/Connection.h"
#include "net/IpManager.h"
#include "net/mobile/MobileNetworkingManager.h"
#include "net/mobile/NetworkChecker.h"
#include "net/socialapi/FriendsAppList.h"
#include "net/socialapi/SocApiUser.h"
#include "net/socialapi/ZelSocApi.h"
#include "net/socialapi/connect/SocialNetworks.h"
#include "net/socialapi/connect/VKConnect.h"
#include "tests/support/GameServerPeer.h"
#include "tests/support/LogCapture.h"
#include "tests/support/LoopbackPeer.h"
#include "tests/support/PrivateDisplay.h"
#include "ui/buttons/Button.h"
#include "ui/social/SocNetworkPanelMobile.h"
#include "utils/Log.h"

#include "platform/desktop/DeploymentSettings.h"
#include "platform/desktop/DesktopWebView.h"
#include "platform/http/HttpClient.h"
#include "platform/storage/TokenStore.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <thread>

using namespace hd;
using hd::test::LoopbackPeer;
using hd::test::PeerReply;
using hd::test::PeerRequest;

namespace {

// Distinctive enough that finding it in a log means the login itself put it there. The peer sends
// it in the redirect, demands it back from users.get, and the test looks it up in the token store.
constexpr const char* TOKEN = "vk-token-through-the-view";

class WebLoginTest : public hd::test::OverlayTest {
protected:
    // One display serves the whole suite: it is made before the first test and deleted after the
    // last, while the peers below belong to each test.
    static void SetUpTestSuite() { display = new hd::test::PrivateDisplay(); }
    static void TearDownTestSuite()
    {
        delete display;
        display = nullptr;
    }

    void SetUp() override
    {
        OverlayTest::SetUp();
        // A skip here still leads to TearDown, which therefore has to cope with a SetUp that
        // stopped at this point.
        if (!display->use()) {
            GTEST_SKIP() << "no Xvfb here";
        }
        start();
        pf::DeviceServices::setWebViewFactory([] { return pf::make<pf::DesktopWebView>(HD_WEBVIEW_PROGRAM, 0); });
        // The views are polled once a frame, so what the page does reaches the game only while
        // frames are being advanced; runUntil depends on this.
        driver().runtime().addFramePoll(&pf::DesktopWebView::pollAll);

        // The login page sends the browser on to the redirect page, the token in the fragment, as the network does.
        peer.on("GET", "/oauth/authorize", [this](const PeerRequest& request) {
            // Kept so the test can compare it with the vk.app_id set below.
            pageClient = request.queryField("client_id");
            // A browser does not send a fragment to the server, so the request for blank.html
            // arrives without the token. The game can learn it only from the address the view
            // reports, which is the path under test.
            return PeerReply::redirect(peer.url("/oauth/blank.html") + "#access_token=" + TOKEN +
                                       "&expires_in=86400&user_id=77");
        });
        peer.reply("GET", "/oauth/blank.html", PeerReply::text("<html><body>ok</body></html>"));
        // The profile is given only for the right token, so seeing the name Vera later proves that
        // the token went from the fragment into the game's own request.
        peer.on("GET", "/method/users.get", [](const PeerRequest& request) {
            if (request.queryField("access_token") != TOKEN) {
                return PeerReply::text(R"({"error":{"error_code":5}})");
            }
            return PeerReply::text(
                R"({"response":[{"uid":"77","first_name":"Vera","last_name":"Web","sex":1,"photo_medium":""}]})");
        });
        // The two friend lists differ on purpose: 11 and 12 play the game, 12 and 13 are friends.
        // A mix-up of the two replies would show in the final comparison.
        peer.reply("GET", "/method/friends.getAppUsers", PeerReply::text(R"({"response":["11","12"]})"));
        peer.reply("GET", "/method/friends.get", PeerReply::text(R"({"response":["12","13"]})"));

        Connection::getUrlsFromJson(server.configuration());
        NetworkChecker::url = server.probeUrl();
        // All three network hosts point at the loopback peer, and the signing suffix equals the
        // one the game server peer was built with; if they differed, the server's signature check
        // would fail.
        pf::DeploymentSettings settings;
        settings.set("vk.oauth_host", peer.url("/oauth"));
        settings.set("vk.api_host", peer.url("/"));
        settings.set("vk.web_host", peer.url("/web"));
        settings.set("vk.app_id", "4001");
        settings.set("signing_suffix", "k3y");
        pf::DeploymentSettings::setCurrent(settings);
        // What an earlier test left in the static network classes is cleared first, and install
        // comes last, when the new settings are already current.
        SocialNetworks::reset();
        VKConnect::clearSO();
        ZelSocApi::reset();
        // Starting from no network means that the change to VKMOBILE the test waits for has to
        // come from the login.
        ZelSocApi::network = std::string(ZelSocApi::NO);
        SocialNetworks::install();
    }

    void TearDown() override
    {
        // An empty name is the mark of a display that could not be used. SetUp then stopped right
        // after the base class, so only the base class is undone.
        if (display->name().empty()) {
            OverlayTest::TearDown();
            return;
        }
        SocialNetworks::reset();
        VKConnect::clearSO();
        ZelSocApi::reset();
        MobileNetworkingManager::reset();
        NetworkChecker::resetForTests();
        // Requests still under way are cancelled while the peers, members of the fixture, are
        // still alive, and before Connection is reset.
        pf::HttpClient::instance().cancelAll();
        Connection::resetForTests();
        IpManager::reset();
        pf::DeploymentSettings::setCurrent({});
        OverlayTest::TearDown();
    }

    /// Frames in real time, since the page comes from another process: up to a minute, for a slow first start.
    bool runUntil(const std::function<bool()>& done)
    {
        // The limit is measured on the steady clock and not in frames, because the web process
        // runs at its own pace. Each turn steps the game by a frame, lets HTTP move and sleeps
        // briefly to leave that process some time.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!done() && std::chrono::steady_clock::now() < end) {
            advance();
            pf::HttpClient::instance().poll(5);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // Asked once more, so that a condition met in the very last turn counts even though the
        // time has run out.
        return done();
    }

    // Presses and releases in the middle of the part's bounds: a box at (100, 900) of 80 by 40 is
    // touched at (140, 920). The two frames afterwards let the game act on the touch.
    void tap(const pf::DisplayObject& part)
    {
        const pf::Rectangle box = part.getBounds(nullptr);
        touch(Kind::Down, box.x + box.width / 2, box.y + box.height / 2);
        touch(Kind::Up, box.x + box.width / 2, box.y + box.height / 2);
        advance(2);
    }

    static hd::test::PrivateDisplay* display;
    LoopbackPeer peer{LoopbackPeer::Options{.tls = false, .keepAlive = false}};
    hd::test::GameServerPeer server{"k3y"};
    std::string pageClient;
};

hd::test::PrivateDisplay* WebLoginTest::display = nullptr;

TEST_F(WebLoginTest, ChoosingVkOnTheChooserLogsInThroughThePageAndBringsTheProfile)
{
    // Capturing begins before the first tap, so the search for the token at the end covers the
    // whole login.
    hd::test::LogCapture log;
    auto chooser = pf::make<SocNetworkPanelMobile>();
    chooser->setPosition(100, 900);
    root->addChild(chooser);
    tap(*chooser->mainButton());
    // The panel slides open, and its button is tapped only when the slide is over; a tenth of a
    // second is added so the last step is surely past.
    advanceSeconds(SocNetworkPanelMobile::SLIDE_TIME + 0.1);
    ASSERT_TRUE(chooser->panelShown);
    tap(*chooser->panelContainer()->getChild<Button>("button_1"));

    ASSERT_TRUE(runUntil([] { return WebBrowser::onScreen; })) << "the login page opens in the view";
    // The network, the user and the name are checked in this order, so the name is read only once
    // there is a user object. Waiting for the name also means the users.get reply has been
    // handled.
    ASSERT_TRUE(runUntil([] {
        return ZelSocApi::network == ZelSocApi::VKMOBILE && ZelSocApi::socApiUser() &&
               ZelSocApi::socApiUser()->first_name == "Vera";
    }));
    EXPECT_EQ(pageClient, "4001");
    EXPECT_FALSE(WebBrowser::onScreen) << "the view closes at the redirect";
    EXPECT_EQ(VKConnect::uid, "77");
    EXPECT_EQ(pf::TokenStore::instance().get("_vkconnect/access_token"), std::optional<std::string>(TOKEN));
    // The friends come by requests of their own and may arrive after the profile, hence another
    // wait instead of a plain comparison.
    EXPECT_TRUE(runUntil([] { return FriendsAppList::appFriends() == std::vector<std::string>{"11", "12"}; }));

    // The game server's login goes out signed for the network, and the server's own check of the signature holds.
    Connection::auth();
    // False until an auth command has arrived, then the verdict on the first one. A first auth
    // with a bad signature is therefore waited on for the full minute before the test fails.
    auto signedAuth = [this] {
        for (const hd::test::ReceivedCommand& command : server.commands()) {
            if (command.act == "auth") {
                return command.signatureValid;
            }
        }
        return false;
    };
    EXPECT_TRUE(runUntil(signedAuth));
    // The platform's log lines and the game's own log are kept apart, so each is searched for the
    // token.
    for (const std::string& line : log.lines()) {
        EXPECT_EQ(line.find(TOKEN), std::string::npos) << "the token reached the platform's log: " << line;
    }
    EXPECT_EQ(Log::getInstance().getLog().find(TOKEN), std::string::npos) << "the token reached the game's log";
    chooser->removeFromParent();
}

} // namespace
