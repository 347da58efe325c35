#pragma once

#include <string_view>

namespace hd {

/// Pages that the game's notices send the player to: only web pages, never another kind of link from a reply.
struct WebLink {
    /// An http or https address with a host that the link opener accepts.
    static bool isWebLink(std::string_view url);
    /// Opens a web page in the browser; false, opening nothing, for any other text.
    static bool open(std::string_view url);
};

} // namespace hd
