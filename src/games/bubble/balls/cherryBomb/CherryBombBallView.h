#pragma once

#include "games/bubble/balls/BaseBall.h"

namespace hd {

class CherryBombFire;
class CherryBombTimer;

/// A cherry bomb on screen: its vegetable's cherry picture with the countdown badge at the top right and the
/// burning fuse on its stem. Once the bomb turns into another kind of piece it shows neither.
class CherryBombBallView : public BaseBall {
public:
    static constexpr double BADGE_X = SIZE - 15;
    static constexpr double BADGE_Y = 15;
    static constexpr double FUSE_X = 20;
    static constexpr double FUSE_Y = 10;

    using BaseBall::BaseBall;
    ~CherryBombBallView() override;

    /// Draws the picture as every piece does; while the piece is a cherry bomb, puts the badge on top and lights
    /// the fuse in the new picture.
    pf::Ref<BallImage> draw(std::string_view animation, int subtype = -1) override;
    /// Puts the fuse into the present picture when it is in none, and shows it.
    void ignite() override;
    void extinguish() override;
    /// For a bomb that is only a picture, such as a shot in flight.
    void hideCountdownTimer();
    /// A cherry bomb that becomes another subtype loses its badge and its fuse for good.
    void doTransform(std::uint32_t subtype, bool report = true) override;

    const pf::Ref<CherryBombTimer>& countdownTimer() const { return _timer; }
    const pf::Ref<CherryBombFire>& fire() const { return _fire; }

protected:
    void construct() override;
    void destructorInstance() override;

private:
    /// Makes the badge and the fuse when the piece is a cherry bomb and has none: at its making, and again when it
    /// is shown after it left the screen.
    void makeParts();
    /// Shown again after it left the screen: the picture stays, the badge and the fuse come back.
    void onShown();
    void onCountdownChanged(int value);
    void dropTimer();
    void dropFire();

    pf::Ref<CherryBombTimer> _timer;
    pf::Ref<CherryBombFire> _fire;
};

} // namespace hd
