/*
 * Builds three fans of rays from one texture and turns them on every frame while shown. show() and
 * hide() pair a fade with the frame listener: the listener starts before the fade in and is
 * removed only when the fade out ends. step() does the motion, reading each fan's speed from FANS
 * and deriving brightness and size from the angle reached, so no separate clock is kept.
 */
#include "ui/effects/MagicRays.h"

#include "modules/Root3dAsset.h"

#include "platform/display/Image.h"
#include "platform/display/Juggler.h"
#include "platform/display/TextureAtlas.h"
#include "platform/display/Transitions.h"

#include <cmath>
#include <numbers>

namespace hd {

namespace {

constexpr double PI = std::numbers::pi;
constexpr std::string_view RAY_TEXTURE = "rayOfLight";

/// One fan of rays: how many, how large and bright it is built, and how far it turns each frame.
struct Fan {
    int rays;
    double scale;
    double alpha;
    double turnPerFrame;
};
// One row for each entry of _groups, in the same order, as both are indexed together. The speeds
// are 0.125, -0.5 and 0.25 degrees a frame, so the second fan turns against the others and closes
// a circle in 720 frames.
constexpr Fan FANS[] = {
    {8, 1, 1, PI / 1440},
    {12, 0.9, 1, -PI / 360},
    {30, 0.8, 0.8, PI / 720},
};

/// An angle brought back into -pi ... pi.
double wrapped(double angle)
{
    while (angle > PI) {
        angle -= 2 * PI;
    }
    while (angle < -PI) {
        angle += 2 * PI;
    }
    return angle;
}

} // namespace

MagicRays::MagicRays() = default;

MagicRays::~MagicRays() = default;

void MagicRays::construct()
{
    pf::Sprite::construct();
    pf::Ref<pf::TextureAtlas> atlas = Root3dAsset::getAtlas(Root3dAsset::ATLAS_PARTICLES);
    pf::Ref<pf::Texture> ray = atlas ? atlas->getTexture(RAY_TEXTURE) : nullptr;
    for (std::size_t g = 0; g < _groups.size(); ++g) {
        const Fan& fan = FANS[g];
        auto group = pf::make<pf::Sprite>();
        group->setBlendMode(pf::BlendMode::Add);
        // Without the texture the fans stay empty but are still created, since step() uses each
        // group unchecked.
        for (int i = 0; i < fan.rays && ray; ++i) {
            auto image = pf::make<pf::Image>(ray);
            // With the pivot at half its height, a ray turns about the middle of its inner edge;
            // in a fan of 8 the rays stand 45 degrees apart.
            image->setPivotY(image->height() / 2);
            image->setRotation(i * 2 * PI / fan.rays);
            group->addChild(image);
        }
        group->setScale(fan.scale);
        group->setAlpha(fan.alpha);
        _groups[g] = group;
        addChild(group);
    }
    setVisible(false);
}

void MagicRays::show()
{
    startMotion();
    // Cancels a fade out still under way, whose end would stop the motion and hide the rays again.
    pf::Juggler::main().removeTweens(this);
    setVisible(true);
    setAlpha(0);
    pf::Juggler::main().tween(self<MagicRays>(), FADE_IN_TIME, {{"alpha", 1}}, pf::Transitions::EASE_OUT);
}

void MagicRays::hide()
{
    pf::Juggler::main().removeTweens(this);
    pf::Juggler::main().tween(self<MagicRays>(), FADE_OUT_TIME, {{"alpha", 0}}, pf::Transitions::EASE_OUT, 0,
                              pf::weak(this, [](MagicRays& rays) {
                                  rays.stopMotion();
                                  rays.setVisible(false);
                              }));
}

void MagicRays::forceHide()
{
    pf::Juggler::main().removeTweens(this);
    stopMotion();
    setVisible(false);
}

void MagicRays::startMotion()
{
    // Keeps a repeated show() from adding the listener twice, which would double the speed.
    if (_moving) {
        return;
    }
    _moving = true;
    addEventListener(pf::Event::ENTER_FRAME, this, &MagicRays::onEnterFrame);
}

void MagicRays::stopMotion()
{
    _moving = false;
    removeEventListener(pf::Event::ENTER_FRAME, this, &MagicRays::onEnterFrame);
}

void MagicRays::onEnterFrame()
{
    step();
}

void MagicRays::step()
{
    for (std::size_t g = 0; g < _groups.size(); ++g) {
        _groups[g]->setRotation(wrapped(_groups[g]->rotation() + FANS[g].turnPerFrame));
    }
    _groups[0]->setAlpha(0.5 + 0.5 * std::abs(std::sin(_groups[0]->rotation())));
    // The wrapped angle divided by 4 stays within 45 degrees either way, so alpha runs from 0.5 to
    // about 0.85 and the scale below from 1.5 down to about 1.15. Both ends of the wrap give the
    // same value, so nothing jumps there.
    _groups[1]->setAlpha(0.5 + 0.5 * std::abs(std::sin(_groups[1]->rotation() / 4)));
    _groups[1]->setScale(1 + (1 - _groups[1]->alpha()));
}

} // namespace hd
