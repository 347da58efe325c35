#include "net/socialapi/connect/WebLogin.h"

#include "ui/WebBrowser.h"

#include "platform/core/Event.h"
#include "platform/device/IWebView.h"

namespace hd {

int WebLogin::open(const std::string& filter, const std::string& page, AddressHandler onAddress)
{
    ++_attempt;
    _handler = std::move(onAddress);
    _open = true;
    WebBrowser::show();
    WebBrowser::checkURL = filter;
    if (const pf::Ref<pf::IWebView>& view = WebBrowser::swv()) {
        view->addEventListener(pf::IWebView::LOCATION_CHANGE, &WebLogin::onLocation);
        view->load(page);
    }
    return _attempt;
}

void WebLogin::onLocation(pf::Event& event)
{
    if (!_open || !_handler) {
        return;
    }
    // The handler may finish the login, which closes the view inside its own event.
    AddressHandler handler = _handler;
    handler(event.dataAs<std::string>());
}

void WebLogin::finish()
{
    if (const pf::Ref<pf::IWebView>& view = WebBrowser::swv()) {
        view->removeEventListener(pf::IWebView::LOCATION_CHANGE, &WebLogin::onLocation);
    }
    _handler = {};
    _open = false;
    ++_attempt;
    WebBrowser::close(nullptr, false);
}

bool WebLogin::current(int attempt)
{
    return _open && attempt == _attempt && WebBrowser::onScreen;
}

void WebLogin::reset()
{
    _handler = {};
    _open = false;
    ++_attempt;
}

} // namespace hd
