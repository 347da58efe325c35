/*
 * Draws two effects: a frame that pulses over the selected piece, and a one-shot clip. The
 * selector is shared through a function-local static; select() moves it to a piece and starts the
 * pulse on the juggler, and unselect() stops the pulse and hides the frame. The clip is put on the
 * juggler as it is constructed and, at its COMPLETE event, takes itself off the juggler and out of
 * its parent.
 */
#include "games/bubble/animations/BubbleBallSelector.h"

#include "games/bubble/Config.h"
#include "games/bubble/balls/BallImage.h"
#include "games/bubble/balls/BaseBall.h"
#include "modules/Root3dAsset.h"
#include "platform/display/Image.h"
#include "platform/display/Juggler.h"
#include "platform/display/MovieClip.h"
#include "platform/display/TextureAtlas.h"
#include "platform/display/Tween.h"

#include <cmath>

namespace hd {

namespace {

pf::Ref<BubbleBallSelector>& shared()
{
    static pf::Ref<BubbleBallSelector> selector;
    return selector;
}

// Undoes the scale of the atlas: art stored at scale 2 would be shown at 0.5.
constexpr double FRAME_SCALE = 1 / BallImage::TEXTURE_SCALE_ATLAS_MAIN;

} // namespace

pf::Ref<BubbleBallSelector> BubbleBallSelector::instance()
{
    if (!shared()) {
        shared() = pf::make<BubbleBallSelector>();
    }
    return shared();
}

void BubbleBallSelector::setInstance(pf::Ref<BubbleBallSelector> selector)
{
    shared() = std::move(selector);
}

void BubbleBallSelector::construct()
{
    pf::Ref<pf::TextureAtlas> atlas = Root3dAsset::getAtlas(Root3dAsset::ATLAS_CRYSTALS_MAIN);
    _frame = pf::make<pf::Image>(atlas ? atlas->getTexture("cellSelection") : nullptr);
    // The pivot goes to the middle of the texture so that the pulse grows evenly on all sides.
    // Without a texture there is no size to halve, and the pivot stays as it was.
    if (_frame->texture()) {
        _frame->setPivotX(_frame->texture()->width() / 2);
        _frame->setPivotY(_frame->texture()->height() / 2);
    }
    _frame->setScale(FRAME_SCALE);
    _frame->setPosition(BaseBall::CENTRE, BaseBall::CENTRE);
    _frame->setTouchable(false);
    addChild(_frame);
    setVisible(false);
    setTouchable(false);
}

void BubbleBallSelector::select(BaseBall* piece)
{
    // Null leaves the current selection as it is; clearing it is the work of unselect().
    if (!piece) {
        return;
    }
    _selected = piece;
    setPosition(piece->x(), piece->y());
    _frame->setAlpha(1);
    if (pf::DisplayObjectContainer* holder = parent()) {
        // Pieces added to the holder since the last selection could otherwise cover the frame.
        holder->setChildIndex(self<BubbleBallSelector>(), holder->numChildren() - 1);
    }
    setVisible(true);
    if (_pulse) {
        pf::Juggler::main().remove(_pulse.get());
    }
    const double scale = _frame->scaleX();
    _pulse = pf::Juggler::main().tween(_frame, Config::SELECT_BALL_FRAME_PULSE,
                                       {{"scaleX", scale * PULSE}, {"scaleY", scale * PULSE}});
    _pulse->setReverse(true);
    _pulse->setRepeatCount(0);
}

// A pulse cut off midway leaves the frame at an in-between size, so the base scale is set back by
// hand for the next select().
void BubbleBallSelector::unselect()
{
    pf::Juggler::main().removeTweens(_frame.get());
    _pulse.reset();
    _frame->setScale(FRAME_SCALE);
    _selected = nullptr;
    setVisible(false);
}

FX::FX(std::string_view atlasName, std::string_view prefix) : _atlasName(atlasName), _prefix(prefix) {}

void FX::construct()
{
    pf::Ref<pf::TextureAtlas> atlas = Root3dAsset::getAtlas(_atlasName);
    std::vector<pf::Ref<pf::Texture>> frames =
        atlas ? atlas->getTextures(_prefix) : std::vector<pf::Ref<pf::Texture>>{};
    // Without frames _animation stays null, which destroy() allows for.
    if (frames.empty()) {
        return;
    }
    _animation = pf::make<pf::MovieClip>(std::move(frames), FPS);
    _animation->setPivotX(std::round(_animation->texture()->width() / 2));
    _animation->setPivotY(std::round(_animation->texture()->height() / 2));
    _animation->setTouchable(false);
    _animation->setLoop(false);
    _animation->addEventListener(pf::Event::COMPLETE, this, &FX::destroy);
    addChild(_animation);
    pf::Juggler::main().add(_animation);
}

pf::Ref<FX> FX::addFX(std::string_view atlasName, std::string_view prefix, double x, double y,
                      pf::DisplayObjectContainer& parent)
{
    auto effect = pf::make<FX>(atlasName, prefix);
    effect->setPosition(x, y);
    parent.addChild(effect);
    return effect;
}

void FX::destroy()
{
    // The parent may hold the last reference, as callers of addFX() can drop theirs. This one
    // keeps the object alive until the method returns.
    pf::Ref<FX> keepAlive = self<FX>();
    if (_animation) {
        _animation->stop();
        pf::Juggler::main().remove(_animation.get());
        _animation->removeFromParent(true);
        _animation.reset();
    }
    removeFromParent(false);
}

} // namespace hd
