#pragma once

#include "platform/device/IWebView.h"

#include <vector>

namespace hd::test {

/// A web view without pages: it records what it was asked to do, and navigate() plays an address change (a login
/// page redirecting, say) as the real view would report it.
class FakeWebView : public pf::IWebView {
public:
    void load(const std::string& url) override { _loads.push_back(url); }
    void stop() override { ++_stops; }
    void back() override { ++_backs; }
    void setViewport(const pf::Rectangle& viewport) override { _viewport = viewport; }
    void focus() override { ++_focusRequests; }
    void dispose() override { _disposed = true; }

    /// Sends LOCATION_CHANGE for the address, unless the view was disposed.
    void navigate(const std::string& url);
    /// Sends ERROR with the description, unless the view was disposed.
    void fail(const std::string& description);

    const std::vector<std::string>& loads() const { return _loads; }
    int stops() const { return _stops; }
    int backs() const { return _backs; }
    const pf::Rectangle& viewport() const { return _viewport; }
    int focusRequests() const { return _focusRequests; }
    bool disposed() const { return _disposed; }

private:
    std::vector<std::string> _loads;
    int _stops = 0;
    int _backs = 0;
    pf::Rectangle _viewport;
    int _focusRequests = 0;
    bool _disposed = false;
};

} // namespace hd::test
