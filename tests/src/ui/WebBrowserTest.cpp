#include "OverlayFixture.h"

#include "tests/support/FakeWebView.h"

#include "ui/buttons/Button.h"
#include "ui/fullscreen/FullScreenOperator.h"
#include "utils/LangManager.h"
#include "utils/Log.h"

#include "platform/device/IWebView.h"
#include "platform/display/TextField.h"
#include "platform/display/TouchEvent.h"

using namespace hd;
using hd::test::FakeWebView;
using hd::test::OverlayTest;

namespace {

class WebBrowserTest : public OverlayTest {
protected:
    void SetUp() override
    {
        OverlayTest::SetUp();
        start();
        pf::DeviceServices::setWebViewFactory([this] {
            views.push_back(pf::make<FakeWebView>());
            return views.back();
        });
    }

    FakeWebView& view() { return *views.back(); }
    std::vector<pf::Ref<FakeWebView>> views;
};

TEST(WebBrowserFilterTest, AnEntryAllowsItsSchemeHostAndPortAndItsPathOrThePathsBelowIt)
{
    struct Case {
        const char* address;
        const char* filter;
        bool passes;
    };
    const char* vk = "https://oauth.example.com/";
    const char* mm = "https://connect.example.ru/oauth/";
    const char* ok = "https://ok.example.ru/ https://game.example/relay/ok.php";
    const Case cases[] = {
        {"https://anything.example/x?y", "-", true},
        {"https://anything.example/x", "", true},
        {"https://oauth.example.com/authorize?client=1", vk, true},
        {"https://OAUTH.example.com/blank.html#access_token=t", vk, true},
        {"https://oauth.example.com:443/authorize", vk, true},
        {"https://connect.example.ru/oauth/authorize", mm, true},
        {"https://connect.example.ru/oauth/success.html#access_token=t", mm, true},
        {"https://ok.example.ru/oauth/authorize?client_id=1", ok, true},
        {"https://ok.example.ru/dk?st.cmd=OAuth2Login", ok, true},
        {"https://game.example/relay/ok.php?code=5", ok, true},
        {"https://game.example/relay/ok.php?access_token=t&uid=1", ok, true},
        {"https://oauth.example.com:8443/a", "https://oauth.example.com:8443/", true},
        // Another scheme or port on the network's host.
        {"http://oauth.example.com/authorize", vk, false},
        {"https://oauth.example.com:8443/authorize", vk, false},
        {"https://oauth.example.com/a", "https://oauth.example.com:8443/", false},
        {"ftp://oauth.example.com/", vk, false},
        {"file:///etc/passwd", vk, false},
        {"data:text/html,<p>oauth.example.com/</p>", vk, false},
        {"javascript:alert(1)//oauth.example.com/", vk, false},
        // Hosts that only look like it.
        {"https://oauth.example.com.evil.example/", vk, false},
        {"https://evil-oauth.example.com/", vk, false},
        {"https://oauth.example.com./authorize", vk, false},
        {"https://evil.example/oauth.example.com/", vk, false},
        {"https://evil.example/?next=https://oauth.example.com/", vk, false},
        // A user name before the host, or a backslash that the view reads as a slash.
        {"https://oauth.example.com@evil.example/", vk, false},
        {"https://oauth.example.com:443@evil.example/", vk, false},
        {"https://evil.example\\@oauth.example.com/", vk, false},
        {"https://evil.example@oauth.example.com/", vk, false},
        {"https://oauth.example.com /authorize", vk, false},
        // A path outside the entry's, also through dot segments.
        {"https://connect.example.ru/other/oauth/", mm, false},
        {"https://connect.example.ru/oauth/%2e%2e/share", mm, false},
        {"https://connect.example.ru/oauthx", mm, false},
        // The relay page is the page alone, on its own origin.
        {"https://game.example/relay/ok.php.evil", ok, false},
        {"https://game.example/relay/other.php", ok, false},
        {"http://game.example/relay/ok.php?access_token=t", ok, false},
        {"https://evil.example/relay/ok.php?access_token=t", ok, false},
        {"https://evil.example/", ok, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WebBrowser::passes(c.address, c.filter), c.passes) << c.address << " against " << c.filter;
    }
}

TEST_F(WebBrowserTest, TheViewCoversTheGameBelowItsBarAndTakesTheTouches)
{
    WebBrowser::show("https://oauth.example.com/login");
    EXPECT_TRUE(WebBrowser::onScreen);
    EXPECT_TRUE(WebBrowser::isVisible());
    EXPECT_FALSE(root->touchable());
    EXPECT_EQ(view().loads(), std::vector<std::string>{"https://oauth.example.com/login"});
    EXPECT_EQ(view().focusRequests(), 1);
    const Button& close = *WebBrowser::closeButton();
    const double top = close.height() + 2 * close.y();
    EXPECT_DOUBLE_EQ(view().viewport().y, top);
    EXPECT_DOUBLE_EQ(view().viewport().y + view().viewport().height, 1280) << "down to the bottom of the screen";
    EXPECT_DOUBLE_EQ(view().viewport().width, 720);
    EXPECT_NEAR(close.x() + close.width() / WebBrowser::BUTTON_SCALE, 720, 1);
    EXPECT_NEAR(WebBrowser::topPanel()->width(), 1.3 * 720, 1);
    // The view's focus going and coming is logged with its key code.
    WebBrowser::swv()->dispatchEventWith(std::string(pf::IWebView::FOCUS_OUT), false, 9);
    WebBrowser::swv()->dispatchEventWith(std::string(pf::IWebView::FOCUS_IN), false, 13);
    const std::string log = hd::Log::getInstance().getLog();
    EXPECT_NE(log.find("[WebBrowser] FOCUS_OUT: 9 stage"), std::string::npos) << log;
    EXPECT_NE(log.find("[WebBrowser] FOCUS_IN: 13 stage"), std::string::npos) << log;
}

TEST_F(WebBrowserTest, APageOutsideTheFilterIsStoppedAndTheCallerStillHearsOfIt)
{
    WebBrowser::show();
    WebBrowser::checkURL = "https://oauth.example.com/";
    std::vector<std::string> heard;
    auto caller = pf::make<pf::EventDispatcher>();
    WebBrowser::swv()->addEventListener(
        pf::IWebView::LOCATION_CHANGE, caller.get(),
        [&heard](pf::EventDispatcher&, pf::Event& event) { heard.push_back(event.dataAs<std::string>()); });
    view().navigate("https://oauth.example.com/blank.html#access_token=SECRET&user_id=5");
    EXPECT_EQ(view().stops(), 0);
    view().navigate("https://evil.example/?u=oauth.example.com/");
    EXPECT_EQ(view().stops(), 1);
    EXPECT_EQ(view().backs(), 1);
    EXPECT_EQ(heard.size(), 2u);
    const std::string& log = Log::getInstance().getLog();
    EXPECT_NE(log.find("[WebBrowser] LOCATION_CHANGE: https://oauth.example.com/blank.html\n"), std::string::npos);
    EXPECT_EQ(log.find("SECRET"), std::string::npos);
    EXPECT_EQ(log.find("u=oauth"), std::string::npos);
    view().fail("no route");
    EXPECT_NE(Log::getInstance().getLog().find("[WebBrowser] ERROR: no route"), std::string::npos);
}

TEST_F(WebBrowserTest, ASecondShowReplacesTheViewAndItsBar)
{
    WebBrowser::show("https://a.example/");
    pf::Ref<Button> firstButton = WebBrowser::closeButton();
    WebBrowser::show("https://b.example/");
    ASSERT_EQ(views.size(), 2u);
    EXPECT_TRUE(views[0]->disposed());
    EXPECT_FALSE(views[1]->disposed());
    EXPECT_NE(WebBrowser::closeButton(), firstButton);
    EXPECT_EQ(firstButton->stage(), nullptr);
}

TEST_F(WebBrowserTest, ClosingGivesTouchesBackAndEndsTheOverlayOnlyForTheButtonOrTheBackKey)
{
    LevelLoadingPanel& panel = LevelLoadingPanel::getInstance();
    struct Case {
        bool button;
        bool restore;
        bool backKey;
        bool overlayEnds;
    };
    for (const Case& c : {Case{true, true, false, true}, Case{false, true, false, false},
                          Case{false, false, false, false}, Case{false, true, true, true}}) {
        panel.showWithoutCook();
        WebBrowser::show("https://a.example/");
        if (c.button) {
            driver().tap("web_close_button");
            advance(3);
        } else {
            WebBrowser::close(nullptr, c.restore, c.backKey);
        }
        EXPECT_FALSE(WebBrowser::onScreen);
        EXPECT_TRUE(view().disposed());
        EXPECT_EQ(WebBrowser::closeButton(), nullptr);
        EXPECT_TRUE(root->touchable());
        EXPECT_EQ(LevelLoadingPanel::shownWithoutCook, !c.overlayEnds) << c.button << c.restore << c.backKey;
        panel.hideWithoutCook();
    }
    // Nothing open: onScreen clears, and restore gives the touches back.
    root->setTouchable(false);
    WebBrowser::onScreen = true;
    WebBrowser::close(nullptr, true);
    EXPECT_FALSE(WebBrowser::onScreen);
    EXPECT_TRUE(root->touchable());
}

TEST_F(WebBrowserTest, WithoutAWebViewTheBarSaysSoAndCloses)
{
    pf::DeviceServices::reset();
    WebBrowser::show("https://a.example/");
    EXPECT_TRUE(WebBrowser::onScreen);
    EXPECT_FALSE(WebBrowser::swv());
    auto text = WebBrowser::topPanel()->getChild<pf::TextField>("txt");
    EXPECT_EQ(text->text(), LangManager::get("web_view_unavailable"));
    driver().tap("web_close_button");
    advance(3);
    EXPECT_FALSE(WebBrowser::onScreen);
    EXPECT_TRUE(root->touchable());
}

TEST_F(WebBrowserTest, TheFullScreenSwitchClicksOnlyWhenSeenAndWithoutAWindowChangesNothing)
{
    auto button = Button::factory(UIParser::parse("CloseButtonMobileWebBrowser"), "tests::FullScreen");
    button->setName("full_screen");
    driver().stage().addChild(button);
    FullScreenOperator::addSwitcher(button);
    FullScreenOperator::addSwitcher(button);
    const int clicks = sounds("click");
    driver().tap("full_screen");
    // The button's own click and the switch's; the window the test lacks cannot go full screen.
    EXPECT_EQ(sounds("click"), clicks + 2);
    EXPECT_FALSE(driver().runtime().fullScreen());
    EXPECT_FALSE(button->isSelected());

    button->setVisible(false);
    button->dispatchEvent(*std::make_unique<pf::TouchEvent>(std::vector<pf::Touch>{[&] {
        pf::Touch began;
        began.phase = pf::TouchPhase::Began;
        began.target = button;
        return began;
    }()}));
    EXPECT_EQ(sounds("click"), clicks + 2) << "a hidden switch does nothing";
    FullScreenOperator::removeSwitcher(button);
    EXPECT_EQ(FullScreenOperator::switcher(), nullptr);
}

} // namespace
