/*
 * Plays a row booster as two clips, a jump and then a flight. applyToCell starts the jump, whose
 * end calls onJumped; that swaps in the flight at the same spot and reports to the board at once,
 * while onFlown ends the booster a second later. cutOff drops either clip midway.
 */
#include "games/bubble/boosters/BoosterLocust.h"

#include "games/bubble/IBubbleCell.h"
#include "modules/Root3d.h"
#include "platform/core/Bind.h"
#include "platform/display/Juggler.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Tween.h"

namespace hd {

void BoosterLocust::applyToCell(IBubbleCell& cell)
{
    ManualBooster::applyToCell(cell);
    const pf::Point start = boardToRoot({START_X, cell.getCenterPoint().y});
    _jump = makeClip(ATLAS_LOCUST, "jump", FPS, true);
    _jump->setScale(BODY_SCALE);
    if (Root3d::exists()) {
        Root3d::instance().addChild(_jump);
    }
    // The start point lies at half the clip's width and five sixths of its height: a clip of 120
    // by 120 is placed 60 left of it and 100 above.
    _jump->setPosition(start.x - _jump->width() / 2, start.y - _jump->height() / 1.2);
    pf::Juggler::main().tween(_jump, JUMP_TIME, {{"x", _jump->x() + JUMP_SHIFT}}, pf::Transitions::EASE_OUT,
                              JUMP_DELAY);
    onPlayedThrough(_jump, [this] { onJumped(); });
}

void BoosterLocust::onJumped()
{
    const pf::Point at = _jump ? pf::Point{_jump->x(), _jump->y()} : pf::Point{};
    release(_jump);
    _fly = makeClip(ATLAS_LOCUST, "fly", FPS, true);
    _fly->setScale(BODY_SCALE);
    _fly->setPosition(at.x, at.y);
    if (Root3d::exists()) {
        Root3d::instance().addChild(_fly);
    }
    pf::Juggler& juggler = pf::Juggler::main();
    juggler.tween(_fly, FLY_DROP_TIME, {{"y", at.y + FLY_DROP}}, pf::Transitions::EASE_OUT);
    // The sideways tween carries the ending because it is the longer one, 1 second against 0.5 for
    // the drop.
    juggler.tween(_fly, FLY_TIME, {{"x", at.x + FLY_SHIFT}}, pf::Transitions::LINEAR, 0,
                  pf::weak(this, [](BoosterLocust& self) { self.onFlown(); }));
    // The row is cleared as the flight begins.
    dispatchComplete();
}

void BoosterLocust::onFlown()
{
    release(_fly);
    complete();
    letGo();
}

void BoosterLocust::cutOff()
{
    release(_jump);
    release(_fly);
}

} // namespace hd
