#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pf {

/// The web page that hosts the game where the game runs inside a browser: the browser's user agent and the page's own
/// script functions. A phone or the desktop has no such page, and the service is then null.
class IHostPage {
public:
    virtual ~IHostPage() = default;

    /// The hosting browser's user agent text.
    virtual std::string userAgent() const = 0;
    /// Calls a function of the page's script with text arguments; false when the page refused it or lacks it.
    virtual bool call(std::string_view function, const std::vector<std::string>& arguments) = 0;
};

} // namespace pf
