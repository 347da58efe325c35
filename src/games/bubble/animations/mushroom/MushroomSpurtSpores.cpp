/*
 * Draws one jet of spores: construct() fetches the numbered picture, and splash(), which needs
 * that picture, shrinks it and hands two tweens to the main juggler. The tweens run side by side
 * on the same picture: the first stretches it and reports COMPLETE, the second fades it and then
 * takes the jet off its parent.
 */
#include "games/bubble/animations/mushroom/MushroomSpurtSpores.h"

#include "games/bubble/Config.h"
#include "games/bubble/animations/mushroom/MushroomPuffs.h"
#include "modules/Root3dAsset.h"
#include "platform/core/Bind.h"
#include "platform/core/Random.h"
#include "platform/core/Timer.h"
#include "platform/display/Image.h"
#include "platform/display/Juggler.h"
#include "platform/display/TextureAtlas.h"
#include "platform/display/Tween.h"

#include <cmath>
#include <numbers>
#include <string>

namespace hd {

MushroomSpurtSpores::MushroomSpurtSpores(int id, double distance) : _spurtID(id), _distance(distance) {}

void MushroomSpurtSpores::construct()
{
    pf::Sprite::construct();
    setTouchable(false);
    pf::Ref<pf::TextureAtlas> atlas = Root3dAsset::getAtlas(mushroom::ATLAS);
    pf::Ref<pf::Texture> texture =
        atlas ? atlas->getTexture("mushroom/sporesSpurt" + std::to_string(_spurtID)) : nullptr;
    _picture = pf::make<pf::Image>(texture);
    _picture->setTouchable(false);
    // Both pivots at the picture's left middle: the jet grows from the mushroom towards its target.
    if (texture) {
        _picture->setPivotY(texture->height() / 2);
    }
    _picture->setScale(TEX_SCALE_SPURT);
    addChild(_picture);
}

void MushroomSpurtSpores::splash()
{
    // The jet starts at half the picture's own size both ways, whatever the distance.
    _picture->setScaleX(START_LENGTH * TEX_SCALE_SPURT);
    _picture->setScaleY(START_THICKNESS * TEX_SCALE_SPURT);
    const double unscaled = _picture->texture() ? _picture->texture()->width() : 0;
    // The scale that makes the picture 1.2 times as long as the distance: 200 with a texture 120
    // wide gives 1.2 × 200 / 120 = 2. Without a texture the length is 0 and nothing is divided by
    // zero.
    const double length = unscaled > 0 ? REACH * _distance / unscaled : 0;
    pf::Juggler& juggler = pf::Juggler::main();
    juggler.tween(_picture, Config::MUSHROOM_SPURT_SPORES, {{"scaleX", length}, {"scaleY", TEX_SCALE_SPURT}},
                  pf::Transitions::EASE_OUT, 0, pf::weak(this, [](MushroomSpurtSpores& self) {
                      self.dispatchEventWith(std::string(pf::Event::COMPLETE));
                  }));
    // Waits 0.25 and lasts 0.35, so the jet leaves its parent 0.6 after the splash.
    juggler.tween(_picture, FADE_TIME, {{"alpha", 0}}, pf::Transitions::LINEAR, FADE_DELAY,
                  pf::keep(this, [](MushroomSpurtSpores& self) {
                      pf::Juggler::main().removeTweens(self._picture.get());
                      self._picture->removeFromParent(true);
                      self.removeFromParent(true);
                  }));
}

} // namespace hd
