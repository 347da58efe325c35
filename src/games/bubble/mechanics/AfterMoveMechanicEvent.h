#pragma once

#include <string_view>

namespace hd {

/// The names of the after-move chain's events. The chain sends them as plain events without data on the level
/// session's dispatcher, each step answering with its own, in this order.
struct AfterMoveMechanicEvent {
    AfterMoveMechanicEvent() = delete;

    static constexpr std::string_view START = "afterMoveStart";
    static constexpr std::string_view SNOWBALL_COMPLETE = "snowballComplete";
    static constexpr std::string_view SWAMP_COMPLETE = "swampComplete";
    static constexpr std::string_view SAND_WORM_COMPLETE = "sandwormComplete";
    static constexpr std::string_view EXTRA_HERBAL_COMPLETE = "extraHerbalComplete";
    static constexpr std::string_view MEGA_HARVEST_COMPLETE = "megaHarvestComplete";
    static constexpr std::string_view CHERRYBOMBS_UPDATE_COMPLETE = "cherryBombsUpdateComplete";
    /// Sent by nothing; the board would end the chain on it as on CHERRYBOMBS_UPDATE_COMPLETE.
    static constexpr std::string_view ALL_COMPLETE = "afterMoveComplete";
};

} // namespace hd
