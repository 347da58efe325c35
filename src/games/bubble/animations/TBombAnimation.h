#pragma once

#include "games/bubble/animations/SuperPowerAnimation.h"

namespace hd {

/// The T bomb: a fireball on the bomb, its sound queued with the search's others, and COMPLETE 200 ms after start.
/// It moves no piece; the board collects the square once the effect completes.
class TBombAnimation : public SuperPowerAnimation {
public:
    static constexpr double BOOM_FPS = 20;
    static constexpr double COMPLETE_MS = 200;
    static constexpr std::string_view BOOM_FRAMES = "T-Bomb/boom/";

    using SuperPowerAnimation::SuperPowerAnimation;

    void start() override;

    /// Keeps no picture between uses; kept for the level's teardown.
    static void destructor() {}

protected:
    /// The blast clip on the bomb's piece, played once, removed at its last frame.
    virtual void explode();
    /// Plays or queues the bomb's sound.
    virtual void sound();

    pf::Ref<pf::MovieClip> _boom;
};

/// A cherry bomb at 0 turns going off after the level was lost: the T bomb's blast, stretched and faded, and the
/// bomb itself swelling away. It claims nothing. Its bang sounds at once, since no search of this level will play
/// the queue any more.
class CherryBoomAnimation : public TBombAnimation {
public:
    static constexpr double BLAST_SCALE = 4;
    static constexpr double BLAST_TIME = 1;
    static constexpr double BOMB_SCALE = 2;
    static constexpr double BOMB_TIME = 0.5;

    /// How long after the explosion's COMPLETE the bomb's own completion call runs.
    static constexpr double CALLBACK_DELAY_MS = 1000;

    CherryBoomAnimation(EffectBoard board, const IBubbleCell& cell) : TBombAnimation(std::move(board), cell, {}) {}

    /// What a cherry bomb at 0 turns does when it goes off: the explosion on its cell, and onDone (when given)
    /// 1000 ms after the explosion's COMPLETE.
    static pf::Ref<CherryBoomAnimation> explode(const EffectBoard& board, const IBubbleCell& cell,
                                                std::function<void()> onDone);

protected:
    void explode() override;
    void sound() override;
};

} // namespace hd
