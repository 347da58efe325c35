
namespace hd {
#pragma once

/// Numbers of the game's rules that several screens share.
struct GameConstants {
    /// The wheel of fortune is offered only above this level.
    static constexpr int UNLOCK_WHEEL_OF_FORTUNE_LEVEL = 10;
};

} // namespace hd
