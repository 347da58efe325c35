#pragma once

#include "games/bubble/animations/SuperPowerAnimation.h"

#include <map>
#include <string>

namespace pf {
class Sprite;
}

namespace hd {

/// The super pumpkin destroys nothing: it blesses. One goal type a second, announced by a spell word over the
/// pumpkin, every piece of that type on the board gains one point of permanent extra value. Pieces on leaves or
/// swamp and cherry bombs are left out; any other piece of an eligible type counts, special or not.
class SuperPumpkinAnimation : public SuperPowerAnimation {
public:
    static constexpr double NOTHING_MS = 100;
    static constexpr double BLESS_AFTER_SPELL_MS = 200;
    static constexpr double PICTURE_SIZE = 0.75 * 71;
    static constexpr double TEXT_WIDTH = 150;
    static constexpr double TEXT_HEIGHT = 80;
    static constexpr double FONT_SIZE = 40;
    static constexpr std::string_view FONT = "Dom BoldC BT";
    static constexpr double GLOW_BLUR = 5;
    /// A solid halo round the letters, as a glow at full strength gives.
    static constexpr double GLOW_STRENGTH = 10;
    static constexpr double START_SCALE = 0.2;
    static constexpr double MAX_TILT_DEGREES = 15;
    static constexpr double RISE_MIN = 30;
    static constexpr double RISE_SPREAD = 50;
    static constexpr double FADE_SCALE = 2;
    static constexpr double FADE_ALPHA = 0.5;

    struct Spell {
        std::string_view word;
        std::uint32_t glow;
    };
    /// The spell word and its glow colour for a piece type.
    static Spell spellOf(int type);

    using SuperPowerAnimation::SuperPowerAnimation;

    void start() override;

    /// Types still to bless, with the positions of their pieces.
    const std::map<std::string, std::vector<BubblePosition>>& targets() const { return _targetCollectionsByType; }
    /// The spell shown for a type, on top of the pumpkin's layer; for the gallery as well.
    static pf::Ref<pf::Sprite> makeSpell(int type);

private:
    void bless(const std::string& key);
    void showSpell(int type);

    std::map<std::string, std::vector<BubblePosition>> _targetCollectionsByType;
};

} // namespace hd
