/*
 * Writes each window request as one line, its kind followed by the arguments a test may want to
 * check, and appends it to `windows`, which so keeps their order too. No window answers by itself:
 * the test calls answer() or completePayment() to dispatch the page's event.
 */
#pragma once

#include "platform/device/IOkCanvas.h"

#include <string>
#include <vector>

namespace hd::test {

/// The Odnoklassniki canvas page: it records the windows it was asked to open; answer() plays the page's answer.
class FakeOkCanvas : public pf::IOkCanvas {
public:
    bool available() const override { return true; }
    void connect(const std::string& connectionName) override { windows.push_back("connect " + connectionName); }
    void showPermissions(const std::string& permission) override { windows.push_back("permissions " + permission); }
    void showPayment(const std::string& name, const std::string&, const std::string&, int price, const std::string&,
                     const std::string&, const std::string& currency, const std::string&) override
    {
        // A payment named "coins" at price 50 in currency "ok" is recorded as "payment coins 50
        // ok"; the unnamed parameters are not recorded.
        windows.push_back("payment " + name + " " + std::to_string(price) + " " + currency);
    }
    void showConfirmation(const std::string& method, const std::string&, const std::string&) override
    {
        windows.push_back("confirm " + method);
    }
    void showInvite(const std::string& text) override { windows.push_back("invite " + text); }

    void answer(std::string method, std::string result, std::string data = {})
    {
        dispatchEventWith(std::string(ANSWER), false,
                          pf::OkCanvasAnswer{std::move(method), std::move(result), std::move(data)});
    }
    void completePayment() { dispatchEventWith(std::string(PAYMENT_COMPLETE)); }

    std::vector<std::string> windows;
};

} // namespace hd::test
