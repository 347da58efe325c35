/*
 * Turns a test's calls into web view events that carry the address or the error description.
 */
#include "tests/support/FakeWebView.h"

namespace hd::test {

void FakeWebView::navigate(const std::string& url)
{
    if (!_disposed) {
        dispatchEventWith(std::string(LOCATION_CHANGE), false, url);
    }
}

void FakeWebView::fail(const std::string& description)
{
    if (!_disposed) {
        dispatchEventWith(std::string(ERROR), false, description);
    }
}

} // namespace hd::test
