#pragma once

#include <string_view>

namespace hd {

/// The names of the step kinds that the action animator plays.
struct BubbleAction {
    static constexpr std::string_view ADD = "add";
    static constexpr std::string_view MOVE = "move";
    static constexpr std::string_view COLLECT = "collect";
    static constexpr std::string_view UPGRADE_CELL = "upgradeCell";
    static constexpr std::string_view TRANSFORM = "transform";
    static constexpr std::string_view JUMP = "jump";
    /// Declared; nothing writes it and the animator does nothing with it.
    static constexpr std::string_view NO_OPERATION = "nop";
    /// Declared; nothing writes it and the animator does nothing with it.
    static constexpr std::string_view EXTRA_PLUS_1 = "extra+1";
};

/// Why a piece is collected or changed; the animator treats a match differently from the rest.
struct BubbleActionReason {
    static constexpr std::string_view MATCH = "match";
    static constexpr std::string_view AFFECTED_BY_SUPERPOWER = "affectedBySuperpower";
    /// An ingredient that the match search lets leave the board.
    static constexpr std::string_view FALLDOWN = "falldown";
    static constexpr std::string_view WHEEL = "wheel";
};

} // namespace hd
