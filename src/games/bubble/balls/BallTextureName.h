#pragma once

#include <string_view>

namespace hd {

/// The names of the pictures of special pieces and cells in the main pieces atlas.
struct BallTextureName {
    static constexpr std::string_view SUPERBOMB_MELON = "SuperMelon";
    static constexpr std::string_view SUPERBOMB_PUMPKIN = "SuperPumpkin";
    static constexpr std::string_view SUPERBOMB_TOMATO = "SuperTomato";
    static constexpr std::string_view SUPERBOMB_WATERMELON = "SuperWatermelon";
    static constexpr std::string_view SUPERBOMB_PEPPER = "SuperPepper";
    static constexpr std::string_view SUPERBOMB_AUBERGINE = "SuperAubergine";
    /// Frames of the first-stage caterpillar.
    static constexpr std::string_view WORM_1 = "worm_1_idle";
    /// Frames of the second-stage caterpillar.
    static constexpr std::string_view WORM_2 = "transform_1/worm_transform_";
    /// Frames of the third stage, also the butterfly's take-off.
    static constexpr std::string_view WORM_3 = "transform_2/worm_transform_";
    static constexpr std::string_view FLOWER_1 = "flower_1_idle";
    static constexpr std::string_view FLOWER_2 = "transform_1/flower_transform_1";
    static constexpr std::string_view FLOWER_3 = "transform_2/flower_transform_2";
    static constexpr std::string_view SAND_WORM_ATTACK = "sandwormAttack";
    /// The frames of the sand worm's hole piece.
    static constexpr std::string_view SAND_WORM_RETREAT = "sandwormRetreat";
    /// Reserved; no picture uses it.
    static constexpr std::string_view SAND_WORM_HOLE = "sandwormHole";
    /// Prefix of a cherry bomb's frames; the vegetable type number follows.
    static constexpr std::string_view CHERRY_BOMB = "CherryBomb_";
};

} // namespace hd
