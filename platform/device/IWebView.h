#pragma once

#include "platform/core/EventDispatcher.h"
#include "platform/core/Geometry.h"

#include <string>
#include <string_view>

namespace pf {

/// An embedded web view over the game, for the pages the game cannot draw itself (the networks' login and share
/// pages). It sends LOCATION_CHANGE (data: the new address as std::string) for every change of address, redirects
/// included and before the page loads, ERROR (data: a description), FOCUS_IN and FOCUS_OUT.
class IWebView : public EventDispatcher {
public:
    static constexpr std::string_view LOCATION_CHANGE = "webLocationChange";
    static constexpr std::string_view ERROR = "webError";
    static constexpr std::string_view FOCUS_IN = "webFocusIn";
    static constexpr std::string_view FOCUS_OUT = "webFocusOut";

    virtual void load(const std::string& url) = 0;
    virtual void stop() = 0;
    /// One page back in the view's history.
    virtual void back() = 0;
    /// Where the view lies, in the window's pixels.
    virtual void setViewport(const Rectangle& viewport) = 0;
    virtual void focus() = 0;
    /// Closes the view; it sends nothing afterwards.
    virtual void dispose() = 0;
};

} // namespace pf
