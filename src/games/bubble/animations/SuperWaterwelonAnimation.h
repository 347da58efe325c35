#pragma once

#include "games/bubble/animations/SuperPowerAnimation.h"

#include <map>
#include <string>

namespace hd {

/// The super watermelon, which fires twice. The absorb phase (first fire) turns a whirlwind over the 5 × 5 square
/// and draws its pieces into it, COMPLETE at 1.2 s; the explode phase (the timer watermelon's detonation) throws the
/// square's pieces outwards under a blast and jolts the screen, COMPLETE at 1000 ms. Only the pieces this effect
/// claimed on unfrozen cells move.
class SuperWaterwelonAnimation : public SuperPowerAnimation {
public:
    static constexpr std::string_view PHASE_ABSORB = "absorb";
    static constexpr std::string_view PHASE_EXPLODE = "explode";
    static constexpr std::string_view WHIRL = "whirlwind";
    static constexpr std::string_view BLAST_FRAMES = "T-Bomb/boom";
    static constexpr double WHIRL_SIZE = 8 * 71;
    static constexpr double BLAST_SIZE = 5 * 71;
    static constexpr double GROW = 1.5;
    static constexpr double WHIRL_SHRINK = 0.8;
    static constexpr double WHIRL_FADE_IN_SHARE = 0.2;
    /// The distance from the whirl's centre, in whirl units, that carried pieces drift to.
    static constexpr double DRIFT_TO = 35.5;
    static constexpr double DRIFT_DELAY_FACTOR = 0.01;
    static constexpr double BLAST_FPS = 20;
    static constexpr double BLAST_TURN = 0.01;
    static constexpr double BLAST_GROW = 3;
    static constexpr double JOLT = 1.1;
    static constexpr double JOLT_UP = 0.1;
    static constexpr double JOLT_BACK = 0.3;
    static constexpr double PUSH = 0.3;
    static constexpr double PULSE = 1.2;
    static constexpr double PULSE_UP_SHARE = 0.1;
    static constexpr double PULSE_BACK_SHARE = 0.9;

    using SuperPowerAnimation::SuperPowerAnimation;

    void start() override { start(PHASE_ABSORB); }
    /// "absorb" or "explode"; any other text does nothing.
    void start(std::string_view phase);

    /// Where a claimed piece at distance d from the blast's centre is thrown to, as a factor of its offset.
    static double pushFactor(double distance);

    /// Forgets the blast frames, which the first explode phase of a level keeps.
    static void destructor();

private:
    void absorb();
    void explode();
    void carry();
    void onAbsorbed();
    std::vector<std::pair<BubblePosition, pf::Ref<BaseBall>>> movablePieces();

    pf::Ref<pf::DisplayObject> _whirl;
    pf::Ref<pf::MovieClip> _blast;
    std::map<std::string, pf::Point> _points;
    std::vector<std::pair<std::string, pf::WeakRef<BaseBall>>> _carried;
    bool _carrying = false;
};

} // namespace hd
