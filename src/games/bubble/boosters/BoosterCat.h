#pragma once

#include "games/bubble/boosters/ManualBooster.h"

#include <vector>

namespace pf {
class Timer;
}

namespace hd {

class BaseBall;

/// The cat: it leaps onto the board below the target, hangs from it, shakes every free plain piece of the target's
/// kind down to the bottom row, stunned, and falls off. The board may take the kind when the last piece has landed.
class BoosterCat : public ManualBooster {
public:
    static constexpr double FPS = 12;
    static constexpr double BODY_SCALE = 0.75;
    static constexpr double JUMP_START_SCALE = 2;
    static constexpr double JUMP_START_ALPHA = 0.2;
    static constexpr double JUMP_TIME = 0.3;
    /// Seconds of a piece's drop per row above the ninth.
    static constexpr double DROP_TIME_PER_ROW = 0.25;
    static constexpr double DROP_SWAY = 300;
    /// Seconds of the cat's fall per row above the eleventh.
    static constexpr double FALL_TIME_PER_ROW = 0.075;

    ~BoosterCat() override;

    void applyToCell(IBubbleCell& cell) override;
    /// The cells holding a piece of the target's type when the booster started, in grid-index order.
    const std::vector<IBubbleCell*>& affectedCells() const { return _affectedCells; }
    int droppedBallsTotal() const { return _droppedBallsTotal; }

protected:
    void cutOff() override;

private:
    void onLanded();
    void onHung();
    void drop();
    void dropPiece(const pf::Ref<BaseBall>& piece, int row);
    void onPieceDown(const pf::Ref<BaseBall>& piece);
    void fall();
    void finish();

    std::vector<IBubbleCell*> _affectedCells;
    int _droppedBallsTotal = 0;
    pf::Point _hangPoint;
    pf::Ref<pf::MovieClip> _jump;
    pf::Ref<pf::MovieClip> _hang;
    pf::Ref<pf::MovieClip> _fall;
    std::vector<pf::Ref<BaseBall>> _dropped;
    std::vector<pf::Ref<pf::Timer>> _timers;
    bool _finished = false;
};

} // namespace hd
