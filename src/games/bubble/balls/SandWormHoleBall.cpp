#include "games/bubble/balls/SandWormHoleBall.h"

#include "games/bubble/balls/BallImage.h"
#include "games/bubble/balls/BallType.h"
#include "games/bubble/balls/BaseBall.h"
#include "platform/core/Timer.h"
#include "platform/display/Juggler.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Tween.h"

namespace hd {

SandWormHoleBall::SandWormHoleBall()
{
    setType(static_cast<int>(BallType::SAND_WORM_HOLE));
}

void SandWormHoleBall::upgrade(double delayMs)
{
    if (delayMs > 0) {
        // The picture and its model keep each other alive one way or the other, so while the picture lives the
        // hole does; a hole whose picture is gone has left the board.
        if (pf::Ref<BaseBall> shown = BaseBall::existing(*this)) {
            pf::Timer::after(delayMs, pf::weak(shown, [](BaseBall& picture) {
                                 if (BallRef model = picture.model()) {
                                     static_cast<SandWormHoleBall&>(*model).upgrade(0);
                                 }
                             }));
        }
        return;
    }
    ++_lifeStep;
    _closed = _lifeStep > LIFE_TIME;
    pf::Ref<BaseBall> piece = BaseBall::existing(*this);
    if (!piece) {
        return;
    }
    pf::Ref<pf::DisplayObject> clip = piece->currentImage() ? piece->currentImage()->mcIdle() : nullptr;
    pf::Ref<pf::DisplayObject> target = clip ? clip : pf::Ref<pf::DisplayObject>(piece);
    auto shrink = pf::make<pf::Tween>(target, SHRINK_TIME, pf::Transitions::EASE_IN_BACK);
    shrink->animate("scaleX", target->scaleX() * SHRINK);
    shrink->animate("scaleY", target->scaleY() * SHRINK);
    if (_closed) {
        shrink->fadeTo(0);
        shrink->setOnComplete(pf::keep(piece, [target](BaseBall& gone) {
            pf::Juggler::main().removeTweens(target.get());
            pf::Juggler::main().removeTweens(&gone);
            gone.removeFromParent(true);
        }));
    }
    pf::Juggler::main().add(shrink);
}

} // namespace hd
