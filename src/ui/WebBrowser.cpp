/*
 * Puts one device web view over the game, below a bar and a close button, and holds the pages it
 * visits to a filter. show() fills a single shared State and close() empties it again, so a later
 * show() starts from new parts. The view's events go to one long-lived listener, which logs them
 * and asks passes() about each new address; a refused page is stopped and the view steps back.
 * passes() first turns away addresses that can be read in two ways, then compares the rest with
 * the filter entry by entry. Touches of the game go off in show() and must come back through
 * close().
 */
#include "ui/WebBrowser.h"

#include "modules/Root3d.h"
#include "ui/Container.h"
#include "ui/ToolkitHooks.h"
#include "ui/UIParser.h"
#include "ui/buttons/Button.h"
#include "ui/buttons/ButtonAnim.h"
#include "ui/panels/LevelLoadingPanel.h"
#include "utils/Dim.h"
#include "utils/LangManager.h"
#include "utils/Log.h"

#include "platform/desktop/Runtime.h"
#include "platform/device/DeviceServices.h"
#include "platform/device/IWebView.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"
#include "platform/http/FormEncoding.h"

#include <exception>

namespace hd {

namespace {

constexpr std::string_view BAR_TEXT = "txt";

/// The owner of the view's listeners.
class ViewListener : public pf::Object {
public:
    // Reads checkURL anew at each change, so a filter set after show() counts from the next
    // address on. The address goes to the log without its query.
    void onLocationChange(pf::Event& event)
    {
        const std::string address = event.dataAs<std::string>();
        Log::add("[WebBrowser] LOCATION_CHANGE: " + WebBrowser::loggable(address));
        if (!WebBrowser::passes(address, WebBrowser::checkURL) && WebBrowser::swv()) {
            WebBrowser::swv()->stop();
            WebBrowser::swv()->back();
        }
    }
    void onError(pf::Event& event)
    {
        // The pointer form of any_cast gives null for data of another type, so an odd event logs
        // an empty text instead of throwing.
        const auto* text = std::any_cast<std::string>(&event.data());
        Log::add("[WebBrowser] ERROR: " + (text ? *text : std::string()));
    }
    void onFocusIn(pf::Event& event) { Log::add("[WebBrowser] FOCUS_IN: " + keyCode(event) + " stage fix v.2"); }
    void onFocusOut(pf::Event& event) { Log::add("[WebBrowser] FOCUS_OUT: " + keyCode(event) + " stage"); }
    // Handing the event on is what tells close() that the button was pressed, and so that the wait
    // overlay must end too.
    void onClose(pf::Event& event) { WebBrowser::close(&event); }

private:
    static std::string keyCode(pf::Event& event)
    {
        const auto* code = std::any_cast<int>(&event.data());
        return code ? std::to_string(*code) : "0";
    }
};

// open is kept apart from view because the two can differ: on a device without a web view, open is
// true while view is null. The listener is made once and serves each view in turn.
struct State {
    pf::Ref<pf::IWebView> view;
    pf::Ref<Container> bar;
    pf::Ref<Button> button;
    pf::Ref<ViewListener> listener = pf::make<ViewListener>();
    bool open = false;
};

State& state()
{
    static State instance;
    return instance;
}

pf::Stage& stage()
{
    return *pf::Runtime::instance().stage();
}

void dropView()
{
    State& s = state();
    if (!s.view) {
        return;
    }
    try {
        // Listeners go before dispose(), so events sent while the view is being torn down do not
        // reach them.
        s.view->removeListenersOf(s.listener.get());
        s.view->dispose();
    } catch (const std::exception&) {
        // A view that fails to go is gone for the game all the same.
    }
    s.view.reset();
}

// Takes both parts off the stage and clears the references; show() builds a part when its
// reference is null.
void dropBar()
{
    State& s = state();
    if (s.button) {
        s.button->removeFromParent();
        s.button->destruct();
        s.button.reset();
    }
    if (s.bar) {
        s.bar->removeFromParent();
        s.bar->destruct();
        s.bar.reset();
    }
}

void giveTouchesBack()
{
    if (Root3d::exists()) {
        Root3d::instance().setTouchable(true);
    }
}

} // namespace

// Returns a reference to the shared slot itself, so a caller that keeps it sees null after
// close().
const pf::Ref<pf::IWebView>& WebBrowser::swv()
{
    return state().view;
}

const pf::Ref<Container>& WebBrowser::topPanel()
{
    return state().bar;
}

const pf::Ref<Button>& WebBrowser::closeButton()
{
    return state().button;
}

bool WebBrowser::isVisible()
{
    return state().open;
}

void WebBrowser::show(const std::string& url)
{
    State& s = state();
    if (s.open) {
        // Must come before the flags are set below, since close() clears onScreen and open. Called
        // without arguments, it leaves the wait overlay up.
        close();
    }
    onScreen = true;
    s.open = true;
    if (Root3d::exists()) {
        Root3d::instance().setTouchable(false);
    }
    const double stageWidth = stage().stageWidth();
    const double stageHeight = stage().stageHeight();
    if (!s.bar) {
        s.bar = pf::make<Container>(UIParser::parse(TOP_PANEL));
        s.bar->setName("web_top_panel");
        s.bar->setScale(Dim::guiScale);
        if (s.bar->width() > 0) {
            // width() / scaleX() is the unscaled width. A bar 500 wide at scale 0.5 is 1000
            // unscaled; on a stage 800 wide the new scale is 1.3 * 800 / 1000 = 1.04, so the bar
            // reaches past the edge. The test above keeps a zero width out of the division.
            s.bar->setScaleX(BAR_STRETCH * stageWidth / (s.bar->width() / s.bar->scaleX()));
        }
        stage().addChild(s.bar);
    }
    if (!s.button) {
        s.button = Button::factory(UIParser::parse(CLOSE_BUTTON), CLOSE_BUTTON_CLASS);
        s.button->setName("web_close_button");
        s.button->setScale(Dim::guiScale * BUTTON_SCALE);
        s.button->setY(0.1 * s.button->height());
        // Dividing by BUTTON_SCALE leaves a gap at the right: a button 90 wide starts 100 from the
        // edge, which leaves 10.
        s.button->setX(stageWidth - s.button->width() / BUTTON_SCALE);
        if (auto animated = std::dynamic_pointer_cast<ButtonAnim>(s.button)) {
            animated->tweenStop();
            animated->tweenIsAllowed = false;
        }
        stage().addChild(s.button);
        s.button->addEventListener(pf::Event::TRIGGERED, s.listener.get(), &ViewListener::onClose);
    }
    s.view = pf::DeviceServices::createWebView();
    auto notice = s.bar->child<pf::TextField>(BAR_TEXT);
    if (!s.view) {
        Log::add("[WebBrowser] ERROR: this device has no web view");
        if (notice) {
            notice->setText(LangManager::get(UNAVAILABLE_KEY));
        }
        // open stays true here, so that close() still removes the bar and gives the touches back.
        return;
    }
    if (notice) {
        notice->setText("");
    }
    ViewListener* listener = s.listener.get();
    // Attached before load(), so that the first address already goes through the filter.
    s.view->addEventListener(pf::IWebView::LOCATION_CHANGE, listener, &ViewListener::onLocationChange);
    s.view->addEventListener(pf::IWebView::ERROR, listener, &ViewListener::onError);
    s.view->addEventListener(pf::IWebView::FOCUS_IN, listener, &ViewListener::onFocusIn);
    s.view->addEventListener(pf::IWebView::FOCUS_OUT, listener, &ViewListener::onFocusOut);
    // The button's height with its upper margin counted twice: a button 50 high stands at y 5, so
    // the page starts at 60, and on a stage 600 high it gets 540.
    const double top = s.button->height() + 2 * s.button->y();
    s.view->setViewport({0, top, stageWidth, stageHeight - top});
    if (!url.empty()) {
        s.view->load(url);
    }
    s.view->focus();
}

// Works in two parts: the first tears down an open view, the second also runs when nothing is
// open, so a caller can get the touches back in any case. trigger is only tested for null.
void WebBrowser::close(pf::Event* trigger, bool restore, bool fromBackKey)
{
    State& s = state();
    onScreen = false;
    if (s.open) {
        // Cleared before the teardown, so that a close() called from inside it does not start a
        // second one.
        s.open = false;
        dropView();
        if (trigger != nullptr) {
            LevelLoadingPanel::getInstance().hideWithoutCook();
        }
        giveTouchesBack();
        dropBar();
        if (ToolkitHooks::updateBtnsFrames) {
            ToolkitHooks::updateBtnsFrames();
        }
    }
    if (restore || fromBackKey) {
        if (trigger != nullptr || fromBackKey) {
            LevelLoadingPanel::getInstance().hideWithoutCook();
        }
        giveTouchesBack();
    }
    // A watchdog that fired under the view was spent; the wait goes on without the view, so it gets a fresh one.
    if (LevelLoadingPanel::shownWithoutCook) {
        LevelLoadingPanel::getInstance().restartWatchdog();
    }
}

namespace {

bool startsWith(std::string_view text, std::string_view prefix)
{
    // substr() cuts at the end of the text, so a text shorter than the prefix compares unequal.
    return text.substr(0, prefix.size()) == prefix;
}

/// Whether the address is one that every reader of addresses takes the same way. A backslash, a blank or a control
/// character, a user name before the host, or a dot segment written in percent codes are read one way by the view
/// and another by the parser here, so such an address passes no filter.
bool unambiguous(std::string_view address)
{
    for (char c : address) {
        // char may be signed; without the cast, bytes from 0x80 up would be negative and count as
        // control characters.
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7f || c == '\\') {
            return false;
        }
    }
    const std::size_t scheme = address.find("://");
    if (scheme == std::string_view::npos) {
        return false;
    }
    const std::string_view rest = address.substr(scheme + 3);
    const std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    if (authority.find('@') != std::string_view::npos) {
        return false;
    }
    // The authority ends no later than the first "?" or "#", so the difference cannot fall below
    // zero. With neither present, npos less the size is still huge and substr() takes all that is
    // left.
    const std::string_view path = rest.substr(authority.size(), rest.find_first_of("?#") - authority.size());
    for (std::size_t at = path.find('%'); at != std::string_view::npos; at = path.find('%', at + 1)) {
        // Refuses a coded dot anywhere in the path, so "/a%2eb" fails as well as "/%2e%2e/". The
        // query is not looked at.
        if (path.size() > at + 2 && path[at + 1] == '2' && (path[at + 2] == 'e' || path[at + 2] == 'E')) {
            return false;
        }
    }
    return true;
}

/// One entry of a filter: its origin must be the address's, and its path the address's path or, when it ends with
/// "/", the start of it.
bool matches(const pf::FormEncoding::AddressParts& seen, std::string_view entry)
{
    std::optional<pf::FormEncoding::AddressParts> allowed = pf::FormEncoding::splitAddress(entry);
    if (!allowed || allowed->scheme != seen.scheme || allowed->host != seen.host || allowed->port != seen.port) {
        return false;
    }
    if (!allowed->path.empty() && allowed->path.back() == '/') {
        // An entry path "/oauth/" allows "/oauth/login" but not "/oauth", which lacks the closing
        // slash.
        return startsWith(seen.path, allowed->path);
    }
    return seen.path == allowed->path;
}

} // namespace

bool WebBrowser::passes(std::string_view address, std::string_view filter)
{
    // Comes before the check for ambiguity, so an open filter lets even such addresses through.
    // "-" counts only as the whole filter, not as one entry among others.
    if (filter.empty() || filter == PASS_ALL) {
        return true;
    }
    if (!unambiguous(address)) {
        return false;
    }
    std::optional<pf::FormEncoding::AddressParts> seen = pf::FormEncoding::splitAddress(address);
    if (!seen) {
        return false;
    }
    std::size_t start = 0;
    while (start < filter.size()) {
        std::size_t end = filter.find(' ', start);
        if (end == std::string_view::npos) {
            end = filter.size();
        }
        // Two blanks in a row give end == start, an empty entry that is skipped. A filter of
        // blanks alone therefore lets nothing pass.
        if (end > start && matches(*seen, filter.substr(start, end - start))) {
            return true;
        }
        start = end + 1;
    }
    return false;
}

std::string WebBrowser::loggable(std::string_view address)
{
    return std::string(address.substr(0, address.find_first_of("?#")));
}

// Leaves the game's touches and the wait overlay as they are, unlike close().
void WebBrowser::resetForTests()
{
    dropView();
    dropBar();
    state().open = false;
    onScreen = false;
    checkURL.clear();
}

} // namespace hd
