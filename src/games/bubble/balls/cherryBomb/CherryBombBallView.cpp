/*
 * Adds a countdown badge and a burning fuse to a bomb's picture and keeps them through redraws and
 * absences from the stage. makeParts creates whichever is missing, draw and onShown attach them,
 * and doTransform and destructorInstance drop them. The badge is a child of the view, but the fuse
 * is a child of the current image, so each new image has to be given the fuse again.
 */
#include "games/bubble/balls/cherryBomb/CherryBombBallView.h"

#include "games/bubble/balls/BallImage.h"
#include "games/bubble/balls/cherryBomb/CherryBombBall.h"
#include "games/bubble/balls/cherryBomb/CherryBombFire.h"
#include "games/bubble/balls/cherryBomb/CherryBombTimer.h"
#include "platform/core/Bind.h"
#include "platform/core/Event.h"

namespace hd {

CherryBombBallView::~CherryBombBallView() = default;

void CherryBombBallView::construct()
{
    // Badge and fuse come before the first picture, which shows them.
    makeParts();
    if (auto* cherry = dynamic_cast<CherryBombBall*>(model().get())) {
        cherry->onCountdownChanged = pf::weak(this, &CherryBombBallView::onCountdownChanged);
    }
    BaseBall::construct();
    addEventListener(pf::Event::ADDED_TO_STAGE, this, &CherryBombBallView::onShown);
}

void CherryBombBallView::onShown()
{
    makeParts();
    // Parts that draw has already attached keep their place; only those without a parent are added
    // here.
    if (_timer && !_timer->parent()) {
        addChild(_timer);
    }
    if (_fire && !_fire->parent() && currentImage()) {
        currentImage()->addChild(_fire);
    }
}

void CherryBombBallView::makeParts()
{
    auto* cherry = dynamic_cast<CherryBombBall*>(model().get());
    if (!cherry || !cherry->isCherryBomb()) {
        return;
    }
    if (!_timer) {
        _timer = pf::make<CherryBombTimer>();
        _timer->setPosition(BADGE_X, BADGE_Y);
        _timer->show(cherry->countdownTime());
    }
    if (!_fire) {
        _fire = pf::make<CherryBombFire>();
        _fire->setPosition(FUSE_X, FUSE_Y);
    }
}

void CherryBombBallView::onCountdownChanged(int value)
{
    if (_timer) {
        _timer->setValue(value);
    }
}

pf::Ref<BallImage> CherryBombBallView::draw(std::string_view animation, int subtype)
{
    pf::Ref<BallImage> image = BaseBall::draw(animation, subtype);
    if (!model() || !model()->isCherryBomb()) {
        return image;
    }
    makeParts();
    if (_timer) {
        addChild(_timer);
    }
    if (_fire) {
        image->addChild(_fire);
        // Undoes an earlier extinguish, since the same fuse object is carried over to the new
        // picture.
        _fire->setVisible(true);
    }
    return image;
}

void CherryBombBallView::ignite()
{
    if (!_fire) {
        return;
    }
    if (!_fire->parent() && currentImage()) {
        currentImage()->addChild(_fire);
    }
    _fire->setVisible(true);
}

void CherryBombBallView::extinguish()
{
    if (_fire) {
        _fire->setVisible(false);
    }
}

void CherryBombBallView::hideCountdownTimer()
{
    if (_timer) {
        _timer->setVisible(false);
    }
}

void CherryBombBallView::doTransform(std::uint32_t subtype, bool report)
{
    // The test and the drops precede the base call, because once the subtype has changed the piece
    // may no longer count as a bomb and its parts would stay.
    if (model() && model()->isCherryBomb()) {
        dropTimer();
        dropFire();
    }
    BaseBall::doTransform(subtype, report);
}

void CherryBombBallView::dropTimer()
{
    if (!_timer) {
        return;
    }
    _timer->destroy();
    _timer->removeFromParent(true);
    // The reference must be cleared, since makeParts builds a new badge only when it is null.
    _timer.reset();
}

void CherryBombBallView::destructorInstance()
{
    BaseBall::destructorInstance();
    dropTimer();
    dropFire();
}

void CherryBombBallView::dropFire()
{
    if (_fire) {
        _fire->removeFromParent(true);
        _fire.reset();
    }
}

} // namespace hd
