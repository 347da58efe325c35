/*
 * Runs the real web view program on a private X display and lets it load pages from a loopback
 * server inside the test. Its messages arrive while waitFor() polls the views, and the fixture's
 * listeners collect them in addresses and errors. A test sets up the server's replies first, then
 * loads a page, waits for an address and looks at what was heard, fetched or placed.
 */
#include "platform/desktop/DesktopWebView.h"
#include "tests/support/LoopbackPeer.h"
#include "tests/support/PrivateDisplay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

// Last: Xlib defines words such as None and Bool as macros.
#include <X11/Xlib.h>

namespace {

using hd::test::LoopbackPeer;
using hd::test::PeerReply;
using hd::test::PrivateDisplay;

class DesktopWebViewTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // One display serves the whole suite. When it could not start its name is empty, and
        // SetUp() skips the test.
        display = new PrivateDisplay();
        display->use();
    }
    static void TearDownTestSuite()
    {
        delete display;
        display = nullptr;
    }

    void SetUp() override
    {
        if (display->name().empty()) {
            GTEST_SKIP() << "no Xvfb here";
        }
        // The 0 stands where a parent window's id would go; the X11 test below passes its own
        // window there.
        view = pf::make<pf::DesktopWebView>(HD_WEBVIEW_PROGRAM, 0);
        // Captures the members by reference, so an onAddress that a test sets after SetUp() is
        // still called.
        view->addEventListener(
            pf::IWebView::LOCATION_CHANGE, view.get(),
            [&heardAddresses = addresses, &listener = onAddress](pf::DesktopWebView&, pf::Event& event) {
                heardAddresses.push_back(event.dataAs<std::string>());
                if (listener) {
                    listener(heardAddresses.back());
                }
            });
        view->addEventListener(
            pf::IWebView::ERROR, view.get(),
            [&said = errors](pf::DesktopWebView&, pf::Event& event) { said.push_back(event.dataAs<std::string>()); });
    }

    void TearDown() override
    {
        // TearDown() also runs after a skip in SetUp(), when no view was made.
        if (view) {
            view->dispose();
        }
    }

    /// Polls the view for a while, for what should not come.
    void settle()
    {
        // The condition never holds, so this polls for the full 1.5 seconds.
        waitFor([] { return false; }, std::chrono::milliseconds(1500));
    }

    /// Polls the view until the condition holds or thirty seconds have gone by.
    bool waitFor(const std::function<bool()>& condition,
                 std::chrono::milliseconds limit = std::chrono::milliseconds(30000))
    {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end) {
            // Polled before the condition is asked, so that it sees what has just arrived. Without
            // this call no message would be taken in during the wait.
            pf::DesktopWebView::pollAll();
            if (condition()) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    bool heard(const std::string& address) const
    {
        return std::find(addresses.begin(), addresses.end(), address) != addresses.end();
    }

    static PrivateDisplay* display;
    LoopbackPeer peer;
    pf::Ref<pf::DesktopWebView> view;
    std::vector<std::string> addresses;
    std::vector<std::string> errors;
    std::function<void(const std::string&)> onAddress;
};

PrivateDisplay* DesktopWebViewTest::display = nullptr;

TEST_F(DesktopWebViewTest, EveryAddressIsHeardRedirectsAndFragmentsIncluded)
{
    // A browser does not send the fragment to the server, so the token can be heard only from the
    // view and never from the peer's requests.
    peer.reply("GET", "/login", PeerReply::redirect(peer.url("/done#access_token=abc123&user_id=7")));
    peer.reply("GET", "/done", PeerReply::text("<html><body>signed in</body></html>"));
    view->setViewport({0, 40, 400, 500});
    view->load(peer.url("/login?client=1"));

    ASSERT_TRUE(waitFor([&] { return heard(peer.url("/done#access_token=abc123&user_id=7")); }));
    EXPECT_TRUE(heard(peer.url("/login?client=1")));
    EXPECT_TRUE(errors.empty());
}

TEST_F(DesktopWebViewTest, APageStoppedWhileItIsHeardIsNeverFetched)
{
    peer.reply("GET", "/login", PeerReply::redirect(peer.url("/foreign?quote=login")));
    peer.reply("GET", "/foreign", PeerReply::text("<html>not ours</html>"));
    // Stops the view from inside the address event, before the redirect's target has been asked
    // for. The address still counts as heard, and the peer's list of requests shows whether the
    // page was fetched.
    onAddress = [&](const std::string& address) {
        if (address.find("/foreign") != std::string::npos) {
            view->stop();
        }
    };
    view->load(peer.url("/login"));

    ASSERT_TRUE(waitFor([&] { return heard(peer.url("/foreign?quote=login")); }));
    // Give a page that slipped through the time to be asked for.
    settle();
    for (const auto& request : peer.requests()) {
        EXPECT_NE(request.path, "/foreign");
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(DesktopWebViewTest, AViewWhoseProcessDiesSaysSoOnceAndTheGameGoesOn)
{
    peer.reply("GET", "/page", PeerReply::text("<html>page</html>"));
    view->load(peer.url("/page"));
    ASSERT_TRUE(waitFor([&] { return heard(peer.url("/page")); }));

    // SIGKILL leaves the process no chance to report anything, so the view has to notice the death
    // by itself.
    kill(view->processId(), SIGKILL);
    ASSERT_TRUE(waitFor([&] { return !errors.empty(); }));
    // Calls on a view whose process is gone must do no harm and add no second error.
    view->load(peer.url("/page"));
    view->back();
    settle();
    EXPECT_EQ(errors.size(), 1u);
}

TEST_F(DesktopWebViewTest, OnX11TheViewLiesInsideTheGamesWindowOverItsViewport)
{
    Display* x = XOpenDisplay(display->name().c_str());
    ASSERT_NE(x, nullptr);
    Window game = XCreateSimpleWindow(x, DefaultRootWindow(x), 0, 0, 480, 640, 0, 0, 0);
    XMapWindow(x, game);
    // Waits until the server has handled the requests above. The web view uses another connection,
    // on which the window might otherwise not exist yet.
    XSync(x, False);

    // The fixture's view has no parent, so it is replaced. The listeners from SetUp() stay with
    // the old view, hence the new one here.
    view->dispose();
    view = pf::make<pf::DesktopWebView>(HD_WEBVIEW_PROGRAM, game);
    peer.reply("GET", "/page", PeerReply::text("<html>page</html>"));
    std::vector<std::string> heardHere;
    view->addEventListener(
        pf::IWebView::LOCATION_CHANGE, view.get(),
        [&heardHere](pf::DesktopWebView&, pf::Event& event) { heardHere.push_back(event.dataAs<std::string>()); });
    view->setViewport({0, 60, 480, 580});
    view->load(peer.url("/page"));
    ASSERT_TRUE(waitFor([&] { return !heardHere.empty(); }));

    XWindowAttributes placed{};
    // The view's window is placed by another process, so its position is polled for. The count is
    // tested first because children[0] exists only if there is a child. A child's y is relative to
    // its parent, so 60 is the viewport's own top.
    const bool inside = waitFor([&] {
        Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        XQueryTree(x, game, &root, &parent, &children, &count);
        bool found =
            count == 1 && XGetWindowAttributes(x, children[0], &placed) != 0 && placed.y == 60 && placed.height == 580;
        // Xlib allocates the list of children and leaves it to the caller to free; it is null when
        // there are none.
        if (children != nullptr) {
            XFree(children);
        }
        return found;
    });
    EXPECT_TRUE(inside);
    EXPECT_EQ(placed.width, 480);
    // Destroying a window also destroys its children, so the view goes before the game's window.
    view->dispose();
    XDestroyWindow(x, game);
    XCloseDisplay(x);
}

TEST_F(DesktopWebViewTest, AMissingProgramIsAnErrorNotACrash)
{
    auto missing = pf::make<pf::DesktopWebView>("/nonexistent/harrowdell-webview", 0);
    std::vector<std::string> said;
    missing->addEventListener(pf::IWebView::ERROR, missing.get(), [&said](pf::DesktopWebView&, pf::Event& event) {
        said.push_back(event.dataAs<std::string>());
    });
    missing->load("http://127.0.0.1/");
    missing->focus();
    // Nothing polls in between, so the error has to come during the calls themselves, and only
    // once for the two.
    EXPECT_EQ(said.size(), 1u);
    missing->dispose();
}

} // namespace
