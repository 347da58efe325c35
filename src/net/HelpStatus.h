#pragma once

#include "utils/JsonRead.h"

#include <string>
#include <vector>

namespace hd {

/// The server's answer to a help on a friend's stuck level ("jammed_status"), as the bottom panel, its friend tiles
/// and the map chip read it: one entry per key, in the order of the keys.
struct HelpStatus {
    static constexpr std::string_view HELPED = "ok";
    static constexpr std::string_view ALREADY_HELPED = "error_help_jammed_level";

    struct Entry {
        /// The key: HELPED, ALREADY_HELPED or one the readers pass over.
        std::string outcome;
        /// The friend's id: the value's text, or its JSON text when it is no text.
        std::string id;
        bool operator==(const Entry&) const = default;
    };
    std::vector<Entry> entries;

    /// Read loosely: an object, or text that holds one; anything else gives no entries.
    static HelpStatus parse(const Json& status);
};

} // namespace hd
