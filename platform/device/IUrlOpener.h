#pragma once

#include <string_view>

namespace pf {

/// Opens links outside the game (the browser, the mail program). Only http, https and mailto links are opened.
class IUrlOpener {
public:
    virtual ~IUrlOpener() = default;

    /// True when the link was handed to the system.
    virtual bool open(std::string_view url) = 0;
    /// The same into a named browser window ("_blank" for a new one); a device whose browser picks its own windows
    /// opens the link as open() does.
    virtual bool openIn(std::string_view url, std::string_view target)
    {
        (void)target;
        return open(url);
    }

    /// Whether a link is of a kind that may be opened: http and https with a host, or mailto, without control
    /// characters.
    static bool isAllowedLink(std::string_view url);
};

} // namespace pf
