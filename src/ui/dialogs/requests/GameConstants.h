#pragma once

namespace hd {

/// Numbers of the game's rules that several screens share.
struct GameConstants {
    /// The wheel of fortune is offered only above this level.
    static constexpr int UNLOCK_WHEEL_OF_FORTUNE_LEVEL = 10;
    /// The gold given for each friend invited.
    static constexpr int COUNT_COINS_FOR_FRIEND = 1;
};

} // namespace hd
