#include "particle/ParticlesPreset.h"

#include "particle/ParticleID.h"

#include <array>

namespace hd {

namespace {

/// One parameter set, its fields in the record's order.
struct Recipe {
    std::string_view name;
    int type;
    int count;
    double life;
    double speedMin;
    double speedMax;
    double angleMin;
    double angleMax;
    double endSpeed;
    double sizeMin;
    double sizeMax;
    double endSize;
    double spinMin;
    double spinMax;
    double radius;
    double startAlpha;
    double endAlpha;
    bool gravity;
    bool randomBlend;
};

/// Half a board piece, which is 71 points square: sparks start anywhere over the piece hit.
constexpr double HALF_PIECE = 71 / 2.0;

using P = ParticlesPreset;
using T = ParticleID;

// clang-format off
constexpr std::array RECIPES = {
    //      name                       type                  n   life  speed       angle       endV  size        endS  spin        radius      alpha     grav   blend
    Recipe{P::SAND_WORM_CREEPING_SOIL, T::PIECE_OF_SOIL,     2,  0.7,  20,  50,    0,   360,   1,    0.2, 0.4,   0.3,  -2, 2,      30,         0.8, 0.5, false, false},
    Recipe{P::SAND_WORM_CREEPING_DUST, T::MIST_BROWN,        1,  1.5,  0,   0,     0,   360,   1,    0.5, 1,     4,    -1, 1,      0,          0.8, 0,   false, false},
    Recipe{P::STARFALL_BLUE,           T::STAR_BLUE,         1,  3,    20,  30,    90,  90,    2,    0.2, 0.5,   0.1,  0,  0,      10,         0.5, 1,   false, true},
    Recipe{P::STARFALL_GREEN,          T::STAR_GREEN,        1,  3,    20,  30,    90,  90,    2,    0.2, 0.5,   0.1,  0,  0,      10,         0.5, 1,   false, true},
    Recipe{P::STARFALL_ORANGE,         T::STAR_ORANGE,       1,  3,    20,  30,    90,  90,    2,    0.2, 0.5,   0.1,  0,  0,      10,         0.5, 1,   false, true},
    Recipe{P::STARFALL_RED,            T::STAR_RED,          1,  3,    20,  30,    90,  90,    2,    0.2, 0.5,   0.1,  0,  0,      10,         0.5, 1,   false, true},
    Recipe{P::STARFALL_MAGENTA,        T::STAR_MAGENTA,      1,  3,    20,  30,    90,  90,    2,    0.2, 0.5,   0.1,  0,  0,      10,         0.5, 1,   false, true},
    Recipe{P::STARFALL_YELLOW,         T::STAR_YELLOW,       1,  3,    20,  30,    90,  90,    2,    0.2, 0.5,   0.1,  0,  0,      10,         0.5, 1,   false, true},
    Recipe{P::SNOWBALL_SPARKS,         T::SNOWBALL_SPARK,    15, 1,    100, 200,   0,   360,   1,    0.1, 0.5,   1,    1,  5,      HALF_PIECE, 1,   0.5, true,  false},
    Recipe{P::SNOWBALL_TAIL,           T::MIST_GOLDEN,       1,  2,    0,   50,    180, 270,   0.5,  0.2, 1,     2,    0,  1,      0,          1,   0,   false, false},
    // Leftover moves turning into score: golden sparks thrown all round that slow down and shrink away.
    Recipe{P::CONVERT_MOVES_TO_SCORE,  T::SPARK_GOLDEN,      12, 1,    60,  150,   0,   360,   0.2,  0.3, 0.7,   0.2,  -3, 3,      10,         1,   0,   false, false},
    // A soft green haze left behind a moving piece.
    Recipe{P::GREEN_MISTY_TRAIN,       T::MIST_GREEN,        3,  1.2,  5,   20,    0,   360,   0.5,  0.3, 0.6,   2.5,  -1, 1,      8,          0.7, 0,   false, false},
    // A torn web: white puffs drifting apart and fading.
    Recipe{P::WEB_DUST,                T::MIST_WHITE,        6,  1,    20,  60,    0,   360,   0.2,  0.3, 0.6,   2,    -1, 1,      20,         0.8, 0,   false, false},
    // Broken ice: shards thrown upward that spin and fall.
    Recipe{P::DESTRUCTION_ICE,         T::ICE_SHARD,         10, 0.8,  100, 220,   200, 340,   0.6,  0.4, 0.8,   0.7,  -6, 6,      25,         1,   0.3, true,  false},
    // A snowball bursting: lumps of snow all round that fall.
    Recipe{P::DESTRUCTION_SNOWBALL,    T::PIECE_OF_SNOW,     12, 0.8,  80,  180,   0,   360,   0.5,  0.3, 0.7,   0.6,  -4, 4,      25,         1,   0.2, true,  false},
    // Gold dust over a gift: sharp little stars that spread wide and fade.
    Recipe{P::SEEDS_SALE_DUST,         T::STAR_SHARP_GOLDEN, 20, 2,    30,  120,   0,   360,   0.2,  0.15, 0.4,  0.3,  -2, 2,      40,         1,   0,   false, false},
};
// clang-format on

static_assert(RECIPES.size() == std::size(ParticlesPreset::NAMES));

} // namespace

const std::string_view ParticlesPreset::NAMES[16] = {
    SAND_WORM_CREEPING_SOIL,
    SAND_WORM_CREEPING_DUST,
    STARFALL_BLUE,
    STARFALL_GREEN,
    STARFALL_ORANGE,
    STARFALL_RED,
    STARFALL_MAGENTA,
    STARFALL_YELLOW,
    SNOWBALL_SPARKS,
    SNOWBALL_TAIL,
    CONVERT_MOVES_TO_SCORE,
    GREEN_MISTY_TRAIN,
    WEB_DUST,
    DESTRUCTION_ICE,
    DESTRUCTION_SNOWBALL,
    SEEDS_SALE_DUST,
};

ParticlesPreset::ParticlesPreset(std::string_view name) : _name(name)
{
    for (const Recipe& recipe : RECIPES) {
        if (recipe.name != name) {
            continue;
        }
        particlesType = recipe.type;
        particlesCount = recipe.count;
        lifeTimeMaxSeconds = recipe.life;
        speedAbsMin = recipe.speedMin;
        speedAbsMax = recipe.speedMax;
        speedAngleMin = recipe.angleMin;
        speedAngleMax = recipe.angleMax;
        endSpeedCoef = recipe.endSpeed;
        startSizeCoefMin = recipe.sizeMin;
        startSizeCoefMax = recipe.sizeMax;
        endSizeMultiplier = recipe.endSize;
        rotationAngleSpeedMin = recipe.spinMin;
        rotationAngleSpeedMax = recipe.spinMax;
        startRadius = recipe.radius;
        startAlphaCoef = recipe.startAlpha;
        endAlphaCoef = recipe.endAlpha;
        isGravitation = recipe.gravity;
        randomBlendMode = recipe.randomBlend;
        _known = true;
        return;
    }
}

} // namespace hd
