#pragma once

#include <string>
#include <string_view>

namespace hd {

/// Pages that the game's notices send the player to: only web pages, never another kind of link from a reply.
struct WebLink {
    /// An http or https address with a host that the link opener accepts.
    static bool isWebLink(std::string_view url);
    /// The browser window that a page opens into when it must not replace the game.
    static constexpr std::string_view NEW_WINDOW = "_blank";

    /// Opens a web page in the browser, into the named window when one is given; false, opening nothing, for any other
    /// text.
    static bool open(std::string_view url, std::string_view target = {});
    /// The browser a user agent names: "Safari", "Firefox", "Chrome", "MSIE" and "Opera" are looked for in this order
    /// and the last found wins, since Chrome's agent also names Safari; empty when none is named.
    static std::string browserOf(std::string_view userAgent);
};

} // namespace hd
