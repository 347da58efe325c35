#include "ui/buttons/ButtonAnim.h"

#include "platform/display/Juggler.h"
#include "platform/display/Transitions.h"
#include "platform/display/Tween.h"

namespace hd {

void ButtonAnim::construct()
{
    Button::construct();
    if (!_inner) {
        return;
    }
    _width = _inner->width();
    _height = _inner->height();
    // A face without size does not move.
    _f_x = _width > 0 ? f_x_st / _width : 0;
    _f_y = _height > 0 ? f_y_st / _height : 0;
    _xscale = 1 + _f_x;
    _yscale = 1 - _f_y;
    _x = -_width * _f_x / 2;
    _y = -_height * _f_y / 2;
    tweenStart();
}

void ButtonAnim::restPose()
{
    _inner->setScaleX(_xscale);
    _inner->setScaleY(_yscale);
    _inner->setPosition(_x, _y);
}

void ButtonAnim::tweenStart()
{
    if (!tweenIsAllowed || !_inner) {
        return;
    }
    _tweenIsActive = true;
    restPose();
    stopInnerTweens();
    if (!stage()) {
        // Off the stage the motion waits for the button's first arrival there, which starts it again: an endless
        // tween on a face that nobody sees would keep it alive and moving after its owner has let it go.
        return;
    }
    pf::Juggler& juggler = pf::Juggler::main();
    auto across = pf::make<pf::Tween>(_inner, IDLE_TIME, pf::Transitions::EASE_IN_OUT);
    across->animate("scaleX", 1 - _f_x);
    across->animate("x", _x + _f_x * (_width + f_x_st));
    auto down = pf::make<pf::Tween>(_inner, IDLE_TIME, pf::Transitions::LINEAR);
    down->animate("scaleY", 1 + _f_y);
    down->animate("y", _y - _f_y * (_height - f_y_st));
    for (const auto& tween : {across, down}) {
        tween->setRepeatCount(0);
        tween->setReverse(true);
        juggler.add(tween);
    }
    tw_x = across;
    tw_y = down;
}

void ButtonAnim::tweenStop()
{
    _tweenIsActive = false;
    if (!_inner) {
        return;
    }
    restPose();
    stopInnerTweens();
}

void ButtonAnim::aniOut()
{
    Button::aniOut();
    if (_tweenIsActive) {
        tweenStart();
    }
}

void ButtonAnim::aniUp(bool withClick)
{
    Button::aniUp(withClick);
    if (_tweenIsActive) {
        tweenStart();
    }
}

void ButtonAnim::setEnabled(bool enabled)
{
    Button::setEnabled(enabled);
    if (enabled && !_tweenIsActive) {
        tweenStart();
    } else if (!enabled && _tweenIsActive) {
        tweenStop();
    }
}

} // namespace hd
