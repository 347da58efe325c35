/*
 * Stacks three atlas images into one picture, keeps each rocking on a repeating rotation tween,
 * and later scales and fades the whole sprite away. The sway tweens live on the shared main
 * juggler, so construct starts them and dispose has to take them off again. The removal runs from
 * playRemove to onRemoveComplete, which detaches the sprite before it calls the stored callback.
 */
#include "games/bubble/cells/SwampCell.h"

#include "games/bubble/balls/BallImage.h"
#include "games/bubble/balls/BaseBall.h"
#include "modules/Root3dAsset.h"
#include "platform/core/Random.h"
#include "platform/display/Image.h"
#include "platform/display/Juggler.h"
#include "platform/display/TextureAtlas.h"
#include "platform/display/Tween.h"
#include "utils/PivotPoint.h"

#include <utility>

namespace hd {

namespace {

struct Bush {
    std::string_view frame;
    double sway;
    double period;
};

// Listed from back to front, since a child added later is drawn over the earlier ones.
constexpr Bush BUSHES[] = {{"swamp_bush_back", SwampCell::WAVE_ANGLE_BACK, SwampCell::WAVE_TIME_BACK},
                           {"swamp_bush_middle", SwampCell::WAVE_ANGLE_MIDDLE, SwampCell::WAVE_TIME_MIDDLE},
                           {"swamp_bush_front", SwampCell::WAVE_ANGLE_FRONT, SwampCell::WAVE_TIME_FRONT}};

} // namespace

void SwampCell::construct()
{
    pf::Ref<pf::TextureAtlas> atlas = Root3dAsset::getAtlas(Root3dAsset::ATLAS_CRYSTALS_MAIN);
    if (!atlas) {
        return;
    }
    for (const Bush& bush : BUSHES) {
        pf::Ref<pf::Texture> frame = atlas->getTexture(bush.frame);
        if (!frame) {
            continue;
        }
        auto layer = pf::make<pf::Image>(frame);
        // The pivot is the foot of the picture, so the sway leans the bush without sliding its
        // base along the cell's edge.
        layer->setPivotX(frame->width() / 2);
        layer->setPivotY(frame->height());
        layer->setScale(BUSH_SCALE / BallImage::TEXTURE_SCALE_ATLAS_MAIN);
        layer->setPosition(BaseBall::CENTRE, BaseBall::SIZE);
        // Starts at one extreme and tweens to the other: the back layer turns from -0.02π to 0.02π
        // in 3 seconds, then reverses.
        layer->setRotation(-bush.sway);
        layer->setTouchable(false);
        addChild(layer);
        auto sway = pf::Juggler::main().tween(layer, bush.period, {{"rotation", bush.sway}},
                                              pf::Transitions::EASE_IN_OUT, pf::Random::decor().next());
        sway->setReverse(true);
        sway->setRepeatCount(0);
    }
    // The removal grows the bush about its middle.
    PivotPoint::center(*this);
}

void SwampCell::playRemove(std::function<void()> done)
{
    _removeCompleteCallback = std::move(done);
    pf::Juggler::main().tween(self<SwampCell>(), REMOVE_TIME,
                              {{"scaleX", REMOVE_SCALE}, {"scaleY", REMOVE_SCALE}, {"alpha", 0}},
                              pf::Transitions::EASE_OUT, 0, pf::keep(this, &SwampCell::onRemoveComplete));
}

void SwampCell::dispose()
{
    // The sway tweens never end by themselves, so they must leave the juggler before the pictures
    // are disposed.
    for (const auto& child : children()) {
        pf::Juggler::main().removeTweens(child.get());
    }
    pf::Sprite::dispose();
}

void SwampCell::onRemoveComplete()
{
    removeFromParent(true);
    // Taken out first, so that the callback runs once even if it plays the removal again.
    if (auto done = std::exchange(_removeCompleteCallback, nullptr)) {
        done();
    }
}

} // namespace hd
