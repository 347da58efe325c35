#pragma once

#include <cstdint>
#include <vector>

namespace hd {

/// The type codes of pieces. The cherry-bomb values are level codes, not types: a cherry bomb's type is its
/// vegetable.
struct BallType {
    static constexpr int BASE_TYPES_TOTAL = 6;
    static constexpr std::uint32_t PEPPER = 1;
    static constexpr std::uint32_t WATERMELON = 2;
    static constexpr std::uint32_t PUMPKIN = 3;
    static constexpr std::uint32_t TOMATO = 4;
    static constexpr std::uint32_t AUBERGINE = 5;
    static constexpr std::uint32_t MELON = 6;
    static constexpr std::uint32_t PEPPERBOX = 8;
    static constexpr std::uint32_t WORM = 10;
    static constexpr std::uint32_t FLOWER = 20;
    static constexpr std::uint32_t SAND_WORM_ATTACK = 31;
    /// Declared; no piece of this type is made.
    static constexpr std::uint32_t SAND_WORM_RETREAT = 32;
    static constexpr std::uint32_t SAND_WORM_HOLE = 33;
    static constexpr std::uint32_t CHERRYBOMB_PEPPER = 81;
    static constexpr std::uint32_t CHERRYBOMB_WATERMELON = 82;
    static constexpr std::uint32_t CHERRYBOMB_PUMPKIN = 83;
    static constexpr std::uint32_t CHERRYBOMB_TOMATO = 84;
    static constexpr std::uint32_t CHERRYBOMB_AUBERGINE = 85;
    static constexpr std::uint32_t CHERRYBOMB_MELON = 86;
    static constexpr std::uint32_t BASKET = 700;
    static constexpr std::uint32_t BASKET_PART = 701;

    static bool isBaseType(int type) { return type > 0 && type <= BASE_TYPES_TOTAL; }
    static bool isCherryBombType(int code) { return code >= 81 && code <= 86; }
    static std::vector<int> getCherryBombs() { return {81, 82, 83, 84, 85, 86}; }
};

} // namespace hd
