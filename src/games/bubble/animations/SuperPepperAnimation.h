#pragma once

#include "games/bubble/animations/SuperPowerAnimation.h"
#include "platform/display/Sprite.h"

#include <array>

namespace hd {

/// The super pepper throws a tooth at each of its (up to three) targets, which the board then turns into L or T
/// bombs: the teeth fly 500 ms after start, COMPLETE 1000 ms later.
class SuperPepperAnimation : public SuperPowerAnimation {
public:
    static constexpr double THROW_MS = 500;
    static constexpr double START_SCALE = 0.1;
    static constexpr double END_SCALE = 0.2;
    static constexpr double MAX_TURN_DEGREES = 45;

    using SuperPowerAnimation::SuperPowerAnimation;

    void start() override;

    /// The tooth's largest scale on its way to a target d board pixels away.
    static double peakScale(double distance) { return 0.5 + 0.5 * IBubbleCell::CELL_SIZE / distance; }

private:
    void throwTeeth();
    void throwTooth(const BubblePosition& target);
};

/// A wave of tomato juice that runs along its own x axis over the cells of one arm, swelling and fading over 3 s.
class TomatoWave : public pf::Sprite {
public:
    static constexpr std::string_view PICTURE = "TomatoWave";
    static constexpr double START_SCALE = 0.2;
    static constexpr double SWELL = 1.5;
    static constexpr double SWELL_TIME = 0.6;
    static constexpr double STRETCH_Y = 2;

    explicit TomatoWave(std::vector<BubblePosition> targets);

    /// Starts the wave; it sends COMPLETE at its end and leaves its parent.
    void blast();
    double travel() const { return static_cast<double>(_targets.size()) * IBubbleCell::CELL_SIZE; }
    const pf::Ref<pf::DisplayObject>& picture() const { return _picture; }
    /// Collects the piece of each of its cells as the wave reaches it. Nothing in the game calls it: the board
    /// collects the tomato's cells itself.
    void collectTargets(const CellList& cells);

protected:
    void construct() override;

private:
    void finish();

    std::vector<BubblePosition> _targets;
    pf::Ref<pf::DisplayObject> _picture;
};

/// The super tomato: a blast clip on the tomato and a juice wave out along each arm of its two crossing bands.
/// COMPLETE at the blast clip's last frame; the waves run on for 3 s.
class SuperTomatoAnimation : public SuperPowerAnimation {
public:
    static constexpr std::string_view BLAST_FRAMES = "TomatoBlast";
    static constexpr double BLAST_FPS = 15;

    using SuperPowerAnimation::SuperPowerAnimation;

    void start() override;

    /// The positions sorted into the centre square and the four arms: centre, left, right, up, down.
    static std::array<std::vector<BubblePosition>, 5> sortArms(const BubblePosition& epicentre,
                                                               const std::vector<BubblePosition>& positions);
    const std::vector<pf::Ref<TomatoWave>>& waves() const { return _waves; }
    /// Collects the pieces of the centre square at once. Nothing in the game calls it either.
    void collectCentre();

private:
    void startBlast();
    void startWaves();

    pf::Ref<pf::MovieClip> _blast;
    std::array<std::vector<BubblePosition>, 5> _arms;
    std::vector<pf::Ref<TomatoWave>> _waves;
};

} // namespace hd
