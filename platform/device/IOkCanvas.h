#pragma once

#include "platform/core/EventDispatcher.h"

#include <string>
#include <string_view>

namespace pf {

/// What the Odnoklassniki canvas page answered: the window's method, its result ("ok", "cancel", ...) and its data.
struct OkCanvasAnswer {
    std::string method;
    std::string result;
    std::string data;
};

/// The Odnoklassniki canvas library of an app that runs inside the network's canvas page: the page's own windows for
/// permissions, payments, publish confirmations and invites. Every window answers with ANSWER (data: OkCanvasAnswer);
/// a completed payment also sends PAYMENT_COMPLETE, and the page's confirmation of the connection CONNECTED.
class IOkCanvas : public EventDispatcher {
public:
    static constexpr std::string_view ANSWER = "okCanvasAnswer";
    static constexpr std::string_view PAYMENT_COMPLETE = "okCanvasPaymentComplete";
    static constexpr std::string_view CONNECTED = "okCanvasConnected";

    virtual bool available() const = 0;
    virtual void connect(const std::string& connectionName) = 0;
    virtual void showPermissions(const std::string& permission) = 0;
    virtual void showPayment(const std::string& name, const std::string& description, const std::string& code,
                             int price, const std::string& options, const std::string& attributes,
                             const std::string& currency, const std::string& callbackFlag) = 0;
    virtual void showConfirmation(const std::string& method, const std::string& message,
                                  const std::string& signature) = 0;
    virtual void showInvite(const std::string& text) = 0;
};

} // namespace pf
