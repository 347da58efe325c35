#pragma once

#include "utils/JsonRead.h"

#include <optional>
#include <string>
#include <vector>

namespace hd {

/// One row of a level's friends' top list as the server sends it: the friend's network id and score in percent.
struct TopScore {
    std::string user_id;
    int score = 0;
};

/// The server's answer to a level request ("new_game", the level top), as the level dialogs read it: the level's id
/// and its friends' top list.
struct LevelAnswer {
    using TopList = std::vector<std::optional<TopScore>>;

    int id = 0;
    /// The entries of "top", none for an entry that is no record; empty when "top" is no list (false, or absent).
    TopList top;
    /// Whether "top" was a list.
    bool hasTop = false;
    /// The answer as the server sent it, as JSON text, for the log.
    std::string source;

    /// Read loosely: an id that is no number is 0.
    static LevelAnswer parse(const Json& answer);
};

} // namespace hd
