/*
 * Turns a spinner by one juggler tween per show() and calls back when the turn ends. The running
 * tween is kept in _tween, so that a new show(), a hide() or removal from the stage can stop it.
 */
#include "ui/social/NetCheckLoading.h"

#include "platform/core/Event.h"
#include "platform/core/Random.h"
#include "platform/display/Juggler.h"
#include "platform/display/Transitions.h"
#include "platform/display/Tween.h"

#include <numbers>

namespace hd {

NetCheckLoading::NetCheckLoading() : Container(Unbuilt{}) {}

NetCheckLoading::~NetCheckLoading() = default;

void NetCheckLoading::construct()
{
    Container::construct();
    parse();
    setName("NetCheckLoading");
    addEventListener(pf::Event::REMOVED_FROM_STAGE, this, &NetCheckLoading::stopTween);
    setRotation(pf::Random::decor().next() * 2 * std::numbers::pi);
    setAlpha(ALPHA_VALUE);
    setVisible(false);
}

void NetCheckLoading::show(std::function<void()> callback)
{
    isShown = true;
    setVisible(true);
    // An older turn is stopped first, so two tweens never drive the rotation together. The target
    // is relative: from 1 radian the spinner turns to 13.
    stopTween();
    tweenFinished = false;
    _tween = pf::Juggler::main().tween(self<NetCheckLoading>(), TWEEN_DURATION,
                                       {{"rotation", rotation() + TWEEN_ANGLE}}, pf::Transitions::LINEAR, 0,
                                       pf::weak(this, [callback = std::move(callback)](NetCheckLoading& spinner) {
                                           // The reference is cleared before the callback runs, so
                                           // a callback that calls show() again keeps its new
                                           // tween.
                                           spinner._tween.reset();
                                           spinner.tweenFinished = true;
                                           if (callback) {
                                               callback();
                                           }
                                       }));
}

void NetCheckLoading::hide()
{
    isShown = false;
    setVisible(false);
    // Also set when the turn was cut short, so it does not prove that the callback ran.
    tweenFinished = true;
    stopTween();
}

void NetCheckLoading::stopTween()
{
    if (_tween) {
        pf::Juggler::main().remove(_tween.get());
        _tween.reset();
    }
}

} // namespace hd
