#pragma once

#include "games/bubble/animations/SuperPowerAnimation.h"
#include "platform/display/Sprite.h"

namespace hd {

/// One growing vine of the L bomb, along its own x axis from the bomb's centre over the cells of its side: it grows
/// to its full length in 0.15 s, sends COMPLETE, and withers back in 0.35 s, after which its picture goes.
class Vine : public pf::Sprite {
public:
    static constexpr std::string_view LONG = "L-Bomb/vine_long";
    static constexpr std::string_view SHORT = "L-Bomb/vine_short";
    /// A side of more positions than this takes the long vine.
    static constexpr std::size_t SHORT_MAX = 3;
    static constexpr double START_SCALE_X = 0.05;
    static constexpr double SCALE_Y = 0.5;
    static constexpr double GROW_SHARE = 0.3;
    static constexpr double WITHER_SHARE = 0.7;
    static constexpr std::string_view LEAVES = "L-Bomb/leaves/";
    static constexpr double LEAVES_FPS = 24;

    explicit Vine(std::vector<BubblePosition> targets);

    /// Grows the vine and withers it.
    void spread();
    /// How far the vine reaches when grown, in board pixels.
    double length() const;
    const pf::Ref<pf::DisplayObject>& picture() const { return _picture; }
    /// The picture's name for this vine.
    std::string_view pictureName() const { return _targets.size() > SHORT_MAX ? LONG : SHORT; }

    /// Throws a leaf clip onto each cell along the vine. Nothing in the game calls it: the board collects the bomb's
    /// cells itself.
    void throwLeaves();
    /// Collects the piece of each target cell, as a hit by the bomb. Nothing in the game calls it either.
    void collectTargets(const CellList& cells) const;

    /// Forgets the two vine pictures, which the first vine of a level keeps.
    static void destructor();

protected:
    void construct() override;

private:
    void wither();

    std::vector<BubblePosition> _targets;
    std::size_t _targetCount;
    pf::Ref<pf::DisplayObject> _picture;
};

/// The L bomb: a vine out along each side of its row and column that holds targets, COMPLETE when a vine has fully
/// grown (150 ms), its sound queued with the search's others. It moves no piece.
class LBombAnimation : public SuperPowerAnimation {
public:
    /// How soon an L bomb with nothing on any side completes.
    static constexpr double EMPTY_COMPLETE_MS = 150;

    using SuperPowerAnimation::SuperPowerAnimation;

    void start() override;

    const std::vector<pf::Ref<Vine>>& vines() const { return _vines; }

private:
    void onVineGrown();

    std::vector<pf::Ref<Vine>> _vines;
};

} // namespace hd
