/*
 * Swings a clip at the target cell and, once it has played through, shakes the game container,
 * flashes a flare and ends the booster. applyToCell stores the cell's root-space centre, which
 * both effects use later. The effects outlast the booster's own part: their closing callbacks hold
 * the container and the flare's layer, not the booster.
 */
#include "games/bubble/boosters/BoosterWand.h"

#include "games/bubble/IBubbleCell.h"
#include "modules/Root3d.h"
#include "modules/Root3dAsset.h"
#include "platform/core/Bind.h"
#include "platform/display/Image.h"
#include "platform/display/Juggler.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextureAtlas.h"
#include "platform/display/Tween.h"
#include "utils/PivotPoint.h"

namespace hd {

void BoosterWand::applyToCell(IBubbleCell& cell)
{
    ManualBooster::applyToCell(cell);
    // Kept as a point because the strike comes after this call has returned, and the effects then
    // need no cell.
    _centre = boardToRoot(cell.getCenterPoint());
    _hit = makeClip(ATLAS_PICK, "hit", HIT_FPS, true);
    if (Root3d::exists()) {
        Root3d::instance().addChild(_hit);
    }
    // The strike lands a quarter of the swing's width in and a third of its height down.
    _hit->setPosition(_centre.x - _hit->width() / 4, _centre.y - _hit->height() / 3);
    onPlayedThrough(_hit, [this] { onHit(); });
}

void BoosterWand::onHit()
{
    if (_hit) {
        _hit->stop();
    }
    shake();
    // Runs before the swing clip is released, since flare slips its layer in below the topmost
    // child of the root.
    flare();
    release(_hit);
    // Keeps the object alive until the end of this method, whatever references the next three
    // calls drop.
    pf::Ref<ManualBooster> alive = self<ManualBooster>();
    dispatchComplete();
    complete();
    letGo();
}

void BoosterWand::shake()
{
    if (!Root3d::exists()) {
        return;
    }
    pf::Ref<pf::Sprite> container = Root3d::instance().gameContainer();
    pf::Juggler& juggler = pf::Juggler::main();
    // An earlier shake still running would fight over the same scale, so its tweens go first.
    juggler.removeTweens(container.get());
    PivotPoint::setToPoint(*container, _centre);
    auto back = pf::make<pf::Tween>(container, SHAKE_OUT_TIME, pf::Transitions::EASE_OUT_BOUNCE);
    back->scaleTo(1);
    // The pivot is reset only after the scale is back to 1; until then the container has to scale
    // around the struck point.
    back->setOnComplete(pf::keep(container, [](pf::Sprite& shaken) {
        pf::Juggler::main().removeTweens(&shaken);
        PivotPoint::reset(shaken);
    }));
    auto out = juggler.tween(container, SHAKE_IN_TIME, {{"scaleX", SHAKE_SCALE}, {"scaleY", SHAKE_SCALE}});
    out->setNextTween(back);
}

void BoosterWand::flare()
{
    pf::Ref<pf::TextureAtlas> atlas = Root3dAsset::getAtlas(ATLAS_PICK);
    pf::Ref<pf::Texture> texture = atlas ? atlas->getTexture("apply/flare_") : nullptr;
    if (!texture || !Root3d::exists()) {
        return;
    }
    Root3d& root = Root3d::instance();
    _soil = pf::make<pf::Sprite>();
    _soil->setTouchable(false);
    // With five children the index is 4, so the former last child stays on top; an empty root
    // gives 0.
    root.addChildAt(_soil, std::max(0, root.numChildren() - 1));
    auto picture = pf::make<pf::Image>(texture);
    picture->setPivotX(texture->width() / 2);
    picture->setPivotY(texture->height() / 2);
    picture->setTouchable(false);
    picture->setPosition(_centre.x, _centre.y);
    picture->setAlpha(FLARE_START_ALPHA);
    picture->setScale(FLARE_START_SCALE);
    _soil->addChild(picture);
    pf::Ref<pf::Sprite> layer = _soil;
    auto fade = pf::make<pf::Tween>(picture, FLARE_FADE_TIME);
    fade->fadeTo(0);
    fade->setOnComplete(pf::keep(layer, [](pf::DisplayObject& gone) { gone.removeFromParent(true); }));
    auto grow = pf::Juggler::main().tween(picture, FLARE_GROW_TIME,
                                          {{"alpha", 1}, {"scaleX", FLARE_SCALE}, {"scaleY", FLARE_SCALE}});
    // Chained, so the fade starts from full alpha once the growth has ended; its end removes the
    // whole layer.
    grow->setNextTween(fade);
}

void BoosterWand::cutOff()
{
    // Covers both stages, the swing and the flare. The container's shake is not touched and runs
    // out through its own tweens.
    release(_hit);
    if (_soil) {
        for (const auto& child : _soil->children()) {
            pf::Juggler::main().removeTweens(child.get());
        }
        _soil->removeFromParent(true);
        _soil.reset();
    }
}

} // namespace hd
