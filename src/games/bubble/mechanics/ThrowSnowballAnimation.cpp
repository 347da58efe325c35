/*
 * Flies one ball from the side of the board to a cell and bursts it there. start puts the sprite
 * on the layer and sets off the tweens, a rise followed by a fall, while onFrame leaves a trail;
 * the end of the fall calls splash, which snows the cell, fades the ball and sends COMPLETE. The
 * sprite then removes itself, so one object serves one throw.
 */
#include "games/bubble/mechanics/ThrowSnowballAnimation.h"

#include "games/bubble/balls/BallImage.h"
#include "games/bubble/cells/BubbleCell.h"
#include "modules/Root3dAsset.h"
#include "particle/ParticlesPreset.h"
#include "particle/ParticlesSystem.h"
#include "platform/core/Bind.h"
#include "platform/core/Event.h"
#include "platform/display/Image.h"
#include "platform/display/Juggler.h"
#include "platform/display/TextureAtlas.h"
#include "platform/display/Transitions.h"

namespace hd {

namespace {

constexpr std::string_view SNOWBALL_TEXTURE = "snowball";
// Columns 0 to 3 are reached from the left, column 4 and above from the right.
constexpr double FIRST_RIGHT_COLUMN = 4;

} // namespace

// The centre and column are copied and the cell is held weakly, so the flight can run to its end
// even if the cell goes away.
ThrowSnowballAnimation::ThrowSnowballAnimation(BubbleCell& target)
    : _target(target.self<BubbleCell>()), _centre(target.getCenterPoint()), _column(target.x())
{
    setTouchable(false);
}

// A cell in column 1 with its centre at x 100 gives a start at x -500, y 284.
pf::Point ThrowSnowballAnimation::startPoint() const
{
    const double side = _column >= FIRST_RIGHT_COLUMN ? START_OFFSET : -START_OFFSET;
    return {_centre.x + side, START_Y};
}

void ThrowSnowballAnimation::start(pf::DisplayObjectContainer& layer)
{
    pf::Ref<pf::TextureAtlas> atlas = Root3dAsset::getAtlas(Root3dAsset::ATLAS_CRYSTALS_MAIN);
    _ball = pf::make<pf::Image>(atlas ? atlas->getTexture(SNOWBALL_TEXTURE) : nullptr);
    // The pivot in the middle makes the ball scale about its centre and puts that centre on the
    // tweened position.
    if (_ball->texture()) {
        _ball->setPivotX(_ball->texture()->width() / 2);
        _ball->setPivotY(_ball->texture()->height() / 2);
    }
    addChild(_ball);
    layer.addChild(self<ThrowSnowballAnimation>());
    const pf::Point from = startPoint();
    _ball->setPosition(from.x, from.y);
    _ball->setScale(START_SCALE);
    _ball->setAlpha(START_ALPHA);
    _flying = true;
    addEventListener(pf::Event::ENTER_FRAME, this, &ThrowSnowballAnimation::onFrame);

    pf::Juggler& juggler = pf::Juggler::main();
    // THROW_TIME equals RISE_TIME plus FALL_TIME (0.15 + 0.35), so the sideways travel ends
    // together with the fall.
    juggler.tween(_ball, THROW_TIME,
                  {{"scaleX", 1 / BallImage::TEXTURE_SCALE_ATLAS_MAIN},
                   {"scaleY", 1 / BallImage::TEXTURE_SCALE_ATLAS_MAIN},
                   {"alpha", 1},
                   {"x", _centre.x}});
    // ARC_HEIGHT is half of START_Y, so the peak lies at half the cell's y: for a centre at 300,
    // (300 + 284) / 2 - 142 = 150.
    const double top = (_centre.y + START_Y) / 2 - ARC_HEIGHT;
    juggler.tween(
        _ball, RISE_TIME, {{"y", top}}, pf::Transitions::EASE_OUT, 0, pf::keep(this, [](ThrowSnowballAnimation& self) {
            // The fall is created only when the rise has ended, since both tween y.
            pf::Juggler::main().tween(self._ball, FALL_TIME, {{"y", self._centre.y}}, pf::Transitions::EASE_IN, 0,
                                      pf::keep(&self, &ThrowSnowballAnimation::splash));
        }));
}

void ThrowSnowballAnimation::onFrame()
{
    if (_flying && parent()) {
        ParticlesSystem::getInstance().createParticles(*parent(), ParticlesPreset::SNOWBALL_TAIL, _ball->x(),
                                                       _ball->y());
    }
}

void ThrowSnowballAnimation::splash()
{
    if (_done) {
        return;
    }
    _done = true;
    _flying = false;
    removeEventListener(pf::Event::ENTER_FRAME, this, &ThrowSnowballAnimation::onFrame);
    // If the cell is gone only the snow is left out; the burst and COMPLETE still follow, and the
    // snowball machine waits for that event.
    if (auto cell = _target.lock()) {
        cell->applySnowball(BubbleCell::SNOW_AMOUNT_IN_SNOWBALL);
    }
    if (parent()) {
        ParticlesSystem::getInstance().createParticles(*parent(), ParticlesPreset::SNOWBALL_SPARKS, _centre.x,
                                                       _centre.y);
    }
    // The splash grows and fades quickly; the scene keeps the ball until it has gone.
    pf::Juggler::main().tween(_ball, SPLASH_TIME, {{"scaleX", START_SCALE}, {"scaleY", START_SCALE}, {"alpha", 0}},
                              pf::Transitions::EASE_OUT, 0, pf::keep(this, [](ThrowSnowballAnimation& self) {
                                  // Heard before the ball goes: taking it off the scene drops its listeners.
                                  self.dispatchEventWith(std::string(pf::Event::COMPLETE));
                                  self.removeFromParent(true);
                              }));
}

} // namespace hd
