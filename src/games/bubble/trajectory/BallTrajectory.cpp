#include "games/bubble/trajectory/BallTrajectory.h"

#include "games/bubble/BubbleAction.h"
#include "games/bubble/BubbleAnimator.h"
#include "games/bubble/Config.h"
#include "games/bubble/balls/BaseBall.h"
#include "platform/core/Timer.h"
#include "platform/display/Juggler.h"
#include "platform/display/Tween.h"

#include <cmath>

namespace hd {

void BallTrajectory::addItem(std::string_view action, std::optional<BubblePosition> toPos)
{
    TrajectoryItem item;
    item.action = action;
    if (toPos) {
        item.toPos = *toPos;
    } else if (_lastItem) {
        item.toPos = _lastItem->toPos;
    }
    _items.push_back(item);
    _lastItem = item;
}

std::optional<TrajectoryItem> BallTrajectory::nextItem()
{
    if (_readIndex >= _items.size()) {
        return std::nullopt;
    }
    return _items[_readIndex++];
}

void BallTrajectory::play()
{
    const bool due = _stepsPlayed >= _startStep;
    ++_stepsPlayed;
    if (!due) {
        pf::Timer::after(WAIT_MS, pf::keep(this, &BallTrajectory::play));
        return;
    }
    if (_begun) {
        return;
    }
    _begun = true;
    playItem();
}

void BallTrajectory::playItem()
{
    std::optional<TrajectoryItem> item = nextItem();
    pf::Ref<BaseBall> piece = BaseBall::of(ball);
    if (!item || !piece) {
        finish();
        return;
    }
    const double targetY = item->toPos.y() * double(BaseBall::SIZE);
    const double targetX = item->toPos.x() * double(BaseBall::SIZE);
    auto next = pf::keep(this, &BallTrajectory::playItem);
    pf::Juggler& juggler = pf::Juggler::main();
    if (item->action == BubbleAction::JUMP) {
        if (piece->model()->isIngridient()) {
            if (auto* ingredient = dynamic_cast<IngridientBallView*>(piece.get())) {
                ingredient->finishFalling();
            }
            playItem();
            return;
        }
        const double bounce = std::floor(BaseBall::SIZE / 20.0);
        auto down = pf::make<pf::Tween>(piece, BOUNCE_TIME, pf::Transitions::EASE_IN);
        down->animate("y", targetY + bounce);
        down->setOnComplete(next);
        auto up = juggler.tween(piece, BOUNCE_TIME, {{"y", targetY - bounce}}, pf::Transitions::EASE_OUT);
        up->setNextTween(down);
        return;
    }
    ++_stepsPlayed;
    ball->setPos(item->toPos.x(), item->toPos.y());
    if (item->action == BubbleAction::ADD) {
        if (IAnimatorBoard* board = BubbleAnimator::board()) {
            board->setBallToField(ball, item->toPos.x(), item->toPos.y());
        }
        piece->setPosition(targetX, targetY - BaseBall::SIZE);
        piece->setAlpha(0);
        juggler.tween(piece, Config::STEP_DURATION_BALL_TRAJECTORY, {{"y", targetY}, {"alpha", 1}},
                      pf::Transitions::LINEAR, 0, next);
        return;
    }
    auto tween =
        juggler.tween(piece, Config::STEP_DURATION_BALL_TRAJECTORY, {{"y", targetY}}, pf::Transitions::LINEAR, 0, next);
    if (std::abs(piece->x() - targetX) > 0.5) {
        tween->animate("x", targetX);
    }
}

void BallTrajectory::finish()
{
    if (pf::Ref<BaseBall> piece = BaseBall::of(ball)) {
        piece->report(BubbleAction::MOVE);
    }
}

} // namespace hd
