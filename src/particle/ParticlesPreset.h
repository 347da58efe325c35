#pragma once

#include <string>
#include <string_view>

namespace hd {

/// The recipe of one particle effect, chosen by its name: which picture a burst draws, how many particles it has, how
/// long it lives, and how its particles start, move, turn, grow and fade. Speeds, spins and lives are per second; the
/// engine turns them into frames at 30 a second. Spins are radians.
///
/// A name that is none of the constants below gives a record with known() false, which starts no burst.
class ParticlesPreset {
public:
    static constexpr std::string_view SAND_WORM_CREEPING_SOIL = "SandWormCreepingSoil";
    static constexpr std::string_view SAND_WORM_CREEPING_DUST = "SandWormCreepingDust";
    static constexpr std::string_view STARFALL_BLUE = "StarfallBlue";
    static constexpr std::string_view STARFALL_GREEN = "StarfallGreen";
    static constexpr std::string_view STARFALL_ORANGE = "StarfallOrange";
    static constexpr std::string_view STARFALL_RED = "StarfallRed";
    static constexpr std::string_view STARFALL_MAGENTA = "StarfallMagenta";
    static constexpr std::string_view STARFALL_YELLOW = "StarfallYellow";
    static constexpr std::string_view SNOWBALL_SPARKS = "SnowballSparks";
    static constexpr std::string_view SNOWBALL_TAIL = "SnowballTail";
    static constexpr std::string_view CONVERT_MOVES_TO_SCORE = "ConvertMovesToScore";
    static constexpr std::string_view GREEN_MISTY_TRAIN = "GreenMistyTrain";
    static constexpr std::string_view WEB_DUST = "WebDust";
    static constexpr std::string_view DESTRUCTION_ICE = "destructionIce";
    static constexpr std::string_view DESTRUCTION_SNOWBALL = "destructionSnowball";
    static constexpr std::string_view SEEDS_SALE_DUST = "SeedsSaleDust";

    /// Every preset name, in the order above.
    static const std::string_view NAMES[16];

    /// The record of the name's parameter set; names match exactly, case included.
    explicit ParticlesPreset(std::string_view name);

    const std::string& name() const { return _name; }
    bool known() const { return _known; }

    int particlesType = 0;
    int particlesCount = 0;
    double lifeTimeMaxSeconds = 0;
    double speedAbsMin = 0;
    double speedAbsMax = 0;
    double speedAngleMin = 0;
    double speedAngleMax = 0;
    double endSpeedCoef = 1;
    double startSizeCoefMin = 1;
    double startSizeCoefMax = 1;
    double endSizeMultiplier = 1;
    double rotationAngleSpeedMin = 0;
    double rotationAngleSpeedMax = 0;
    double startRadius = 0;
    double startAlphaCoef = 1;
    double endAlphaCoef = 0;
    bool isGravitation = false;
    /// The shortest life as a share of lifeTimeMaxSeconds.
    double lifeTimeMinPart = 0.5;
    /// Each burst is additive or normal at even odds; otherwise normal.
    bool randomBlendMode = false;

private:
    std::string _name;
    bool _known = false;
};

} // namespace hd
