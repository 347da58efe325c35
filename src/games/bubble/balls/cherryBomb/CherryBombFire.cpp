/*
 * Layers one flame picture twice, plain and as a larger, faint additive copy, and jitters their
 * shared container every frame. Stage events govern its life: arrival builds the container and
 * departure releases it, while the listeners stay, so the fuse can come and go repeatedly.
 */
#include "games/bubble/balls/cherryBomb/CherryBombFire.h"

#include "modules/Root3dAsset.h"
#include "platform/core/Event.h"
#include "platform/core/Random.h"
#include "platform/display/BlendMode.h"
#include "platform/display/Image.h"
#include "platform/display/TextureAtlas.h"

#include <numbers>

namespace hd {

namespace {

constexpr std::string_view FIRE = "CherryBomb_fire";

pf::Ref<pf::Image> firePicture(double scale)
{
    pf::Ref<pf::TextureAtlas> atlas = Root3dAsset::getAtlas(Root3dAsset::ATLAS_CRYSTALS_MAIN);
    auto image = pf::make<pf::Image>(atlas ? atlas->getTexture(FIRE) : nullptr);
    // Centred on the fuse's point, about which the flame turns.
    image->setPivotX(image->width() / 2);
    image->setPivotY(image->height() / 2);
    // Scaling follows the pivot, which is in unscaled units: a picture 40 wide needs its pivot at
    // 20, but measured at scale 0.3 it would be 12 wide and give 6.
    image->setScale(scale);
    return image;
}

} // namespace

CherryBombFire::~CherryBombFire() = default;

void CherryBombFire::construct()
{
    setTouchable(false);
    addEventListener(pf::Event::ADDED_TO_STAGE, this, &CherryBombFire::build);
    addEventListener(pf::Event::REMOVED_FROM_STAGE, this, &CherryBombFire::release);
    addEventListener(pf::Event::ENTER_FRAME, this, &CherryBombFire::flicker);
}

void CherryBombFire::build()
{
    if (_container) {
        return;
    }
    _container = pf::make<pf::Sprite>();
    _container->addChild(firePicture(FIRE_SCALE));
    pf::Ref<pf::Image> light = firePicture(LIGHT_SCALE);
    light->setBlendMode(pf::BlendMode::Add);
    light->setAlpha(LIGHT_ALPHA);
    _container->addChild(light);
    addChild(_container);
}

void CherryBombFire::release()
{
    if (_container) {
        _container->removeFromParent(true);
        _container.reset();
    }
}

void CherryBombFire::flicker()
{
    if (!_container) {
        return;
    }
    pf::Random& random = pf::Random::decor();
    // Size and turn use separate draws. A draw of 0.5 gives a scale of 0.8 * 1.5 = 1.2, or a turn
    // of 90 degrees.
    _container->setScale(FLICKER_SCALE * (1 + random.next()));
    _container->setRotation(std::numbers::pi * random.next());
}

} // namespace hd
