/*
 * Drives a piece's view through its trajectory one item at a time, keeping no state of its own.
 * play asks the trajectory whether to wait, begin or do nothing; playItem starts the tweens for
 * one item, and their completion calls playItem again until the items run out and finish reports
 * the move.
 */
#include "games/bubble/trajectory/TrajectoryPlayer.h"

#include "games/bubble/BubbleAction.h"
#include "games/bubble/BubbleAnimator.h"
#include "games/bubble/Config.h"
#include "games/bubble/balls/BaseBall.h"
#include "games/bubble/trajectory/BallTrajectory.h"
#include "platform/core/Bind.h"
#include "platform/core/Timer.h"
#include "platform/display/Juggler.h"
#include "platform/display/Tween.h"

#include <cmath>

namespace hd {

void TrajectoryPlayer::play(const pf::Ref<BallTrajectory>& path)
{
    switch (path->takeTurn()) {
    case BallTrajectory::Turn::Wait:
        // The wait holds the trajectory until it has asked again.
        pf::Timer::after(WAIT_MS,
                         pf::keep(path, [](BallTrajectory& waiting) { play(waiting.self<BallTrajectory>()); }));
        return;
    case BallTrajectory::Turn::Begin:
        playItem(path);
        return;
    case BallTrajectory::Turn::Running:
        return;
    }
}

void TrajectoryPlayer::playItem(const pf::Ref<BallTrajectory>& path)
{
    std::optional<TrajectoryItem> item = path->nextItem();
    pf::Ref<BaseBall> piece = BaseBall::of(path->ball);
    // A missing view also ends the playing; finish looks it up again and then reports nothing.
    if (!item || !piece) {
        finish(*path);
        return;
    }
    const double targetY = item->toPos.y() * double(BaseBall::SIZE);
    const double targetX = item->toPos.x() * double(BaseBall::SIZE);
    auto next = pf::keep(path, [](BallTrajectory& playing) { playItem(playing.self<BallTrajectory>()); });
    pf::Juggler& juggler = pf::Juggler::main();
    if (item->action == BubbleAction::JUMP) {
        if (piece->model()->isIngridient()) {
            if (auto* ingredient = dynamic_cast<IngridientBallView*>(piece.get())) {
                ingredient->finishFalling();
            }
            // An ingredient does not bounce, so the next item starts at once, without a tween to
            // wait for.
            playItem(path);
            return;
        }
        const double bounce = std::floor(BaseBall::SIZE / 20.0);
        // Built first but not given to the juggler: it is chained behind the upward tween, and
        // carries the callback so that the next item waits for both halves.
        auto down = pf::make<pf::Tween>(piece, BOUNCE_TIME, pf::Transitions::EASE_IN);
        down->animate("y", targetY + bounce);
        down->setOnComplete(next);
        auto up = juggler.tween(piece, BOUNCE_TIME, {{"y", targetY - bounce}}, pf::Transitions::EASE_OUT);
        up->setNextTween(down);
        return;
    }
    // Jumps have returned by now, so only items that take the piece to a cell are counted and
    // update the model.
    path->countStep();
    // The model takes its new cell before the tween starts, so during the step it is ahead of the
    // picture.
    path->ball->setPos(item->toPos.x(), item->toPos.y());
    if (item->action == BubbleAction::ADD) {
        if (IAnimatorBoard* board = BubbleAnimator::board()) {
            board->setBallToField(path->ball, item->toPos.x(), item->toPos.y());
        }
        // An added piece starts one cell above its target, fully transparent.
        piece->setPosition(targetX, targetY - BaseBall::SIZE);
        piece->setAlpha(0);
        juggler.tween(piece, Config::STEP_DURATION_BALL_TRAJECTORY, {{"y", targetY}, {"alpha", 1}},
                      pf::Transitions::LINEAR, 0, next);
        return;
    }
    auto tween =
        juggler.tween(piece, Config::STEP_DURATION_BALL_TRAJECTORY, {{"y", targetY}}, pf::Transitions::LINEAR, 0, next);
    // The sideways tween is added only for a shift of more than half a pixel; a straight fall
    // moves y alone.
    if (std::abs(piece->x() - targetX) > 0.5) {
        tween->animate("x", targetX);
    }
}

void TrajectoryPlayer::finish(const BallTrajectory& path)
{
    if (pf::Ref<BaseBall> piece = BaseBall::of(path.ball)) {
        piece->report(BubbleAction::MOVE);
    }
}

} // namespace hd
