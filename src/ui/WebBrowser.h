#pragma once

#include "platform/core/Object.h"

#include <string>
#include <string_view>

namespace pf {
class Event;
class IWebView;
} // namespace pf

namespace hd {

class Button;
class Container;

/// The device's web view over the whole game, below a top bar with a close button, for the pages the game cannot draw
/// itself: the networks' login and share pages. While it is up the game takes no touches. There is at most one.
///
/// Callers show it, attach their own listeners to swv(), set checkURL and load their page. The filter keeps a login
/// within its authorisation service: a page that no entry of checkURL allows is stopped and the view goes back.
/// checkURL holds full addresses separated by blanks; each allows its own scheme, host and port (the scheme's port
/// when it names none) and, when its path ends with "/", every path below it, else that page alone, whatever the
/// query ("https://oauth.example.com/", "https://connect.example.com/oauth/ https://game.example/relay.php"). "-"
/// and "" let every page through. Where the device has no web view the bar says so, and the close button and the
/// back key close it as usual.
class WebBrowser {
public:
    static constexpr std::string_view TOP_PANEL = "WebBrowserTopPanel";
    static constexpr std::string_view CLOSE_BUTTON = "CloseButtonMobileWebBrowser";
    static constexpr std::string_view CLOSE_BUTTON_CLASS = "assets.GUI_mob.CloseButtonMobileWebBrowser";
    static constexpr std::string_view PASS_ALL = "-";
    static constexpr double BAR_STRETCH = 1.3;
    static constexpr double BUTTON_SCALE = 0.9;
    static constexpr std::string_view UNAVAILABLE_KEY = "web_view_unavailable";

    /// Opens the view, closing one that is open, and loads url when one is given.
    static void show(const std::string& url = {});
    /// Closes it. trigger is the close button's event when the button closes it; the button and the back key also
    /// end the wait overlay, and restore or the back key give the touches back.
    static void close(pf::Event* trigger = nullptr, bool restore = true, bool fromBackKey = false);
    /// A view is open.
    static bool isVisible();

    /// The open view, or null; callers listen to it and load their pages into it.
    static const pf::Ref<pf::IWebView>& swv();
    static inline std::string checkURL;
    /// From show() until close().
    static inline bool onScreen = false;

    /// Whether the filter lets an address through. An address that parsers may read in two ways (a backslash, a blank,
    /// a user name before its host) passes no filter but "-" and "".
    static bool passes(std::string_view address, std::string_view filter);
    /// An address as the log may carry it: without its query and fragment, which hold tokens after a login.
    static std::string loggable(std::string_view address);

    static const pf::Ref<Container>& topPanel();
    static const pf::Ref<Button>& closeButton();

    /// Forgets the view, the bar and the filter; for tests.
    static void resetForTests();
};

} // namespace hd
