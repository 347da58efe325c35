#pragma once

#include <string_view>

namespace pf {

/// Opens links outside the game (the browser, the mail program). Only http, https and mailto links are opened.
class IUrlOpener {
public:
    virtual ~IUrlOpener() = default;

    /// True when the link was handed to the system.
    virtual bool open(std::string_view url) = 0;

    /// Whether a link is of a kind that may be opened: http and https with a host, or mailto, without control
    /// characters.
    static bool isAllowedLink(std::string_view url);
};

} // namespace pf
