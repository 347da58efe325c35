#pragma once

#include "platform/core/Object.h"

#include <string_view>

namespace pf {
class Image;
}

namespace hd {

/// The particle types: small whole numbers for the pictures of the particle atlas, 1 to TYPES_TOTAL. The particle
/// engine keeps one picture of each type and stamps it once for every particle it draws.
class ParticleID {
public:
    static constexpr int NARROW_RING = 1;
    static constexpr int STAR_SHARP_GOLDEN = 2;
    static constexpr int GREEN_LEAF = 3;
    static constexpr int PIECE_OF_SOIL = 4;
    static constexpr int FISH_SCALE = 5;
    static constexpr int MIST_WHITE = 6;
    static constexpr int MIST_GREEN_ORANGE = 7;
    static constexpr int MIST_GOLDEN = 8;
    static constexpr int MIST_GREEN = 9;
    static constexpr int STARLIGHT_SHARP_WHITE = 10;
    static constexpr int STARLIGHT_BLUR_WHITE = 11;
    static constexpr int SPARK_GOLDEN = 12;
    static constexpr int MIST_BROWN = 13;
    static constexpr int STAR_BLUE = 14;
    static constexpr int STAR_GREEN = 15;
    static constexpr int STAR_ORANGE = 16;
    static constexpr int STAR_RED = 17;
    static constexpr int STAR_MAGENTA = 18;
    static constexpr int STAR_YELLOW = 19;
    static constexpr int SNOWFLAKE = 20;
    static constexpr int SNOWBALL_SPARK = 21;
    static constexpr int ICE_SHARD = 22;
    static constexpr int PIECE_OF_SNOW = 23;

    static constexpr int TYPES_TOTAL = 23;

    /// The picture's name in the particle atlas; empty for an id outside 1..TYPES_TOTAL.
    static std::string_view textureName(int type);

    /// A new picture of the type, untouchable, with its pivot at the centre of its unscaled size. Without the atlas
    /// or the picture in it, the image has no texture and the engine draws nothing for it.
    static pf::Ref<pf::Image> linkImage(int type);
};

} // namespace hd
