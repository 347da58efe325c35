/*
 * Builds and retires the picture behind a piece for one blocker or ground type. construct() picks
 * either a swamp object or a clip described by lookOf(), fits it to the cell and gives clips a
 * short bounce. animateDestroy() chooses the way out by type, and its paths end in disposeSelf(),
 * which runs once and takes the sprite off its parent. Splash frames for leaves are cached in one
 * static list shared by all backdrops until destructor() clears it.
 */
#include "games/bubble/cells/BubbleCellBackground.h"

#include "games/bubble/balls/BallImage.h"
#include "games/bubble/cells/BubbleCell.h"
#include "games/bubble/cells/SwampCell.h"
#include "platform/display/Juggler.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Tween.h"

#include <numbers>
#include <string>
#include <vector>

namespace hd {

namespace {

std::vector<pf::Ref<pf::Texture>>& splashFrames()
{
    static std::vector<pf::Ref<pf::Texture>> frames;
    return frames;
}

/// The frame prefix and rate of a still or played backdrop; empty for the swamp and types without a picture.
struct Look {
    std::string prefix;
    double fps = BubbleCellBackground::STILL_FPS;
    bool plays = false;
};

// Chooses the clip by type. Only the second and third flower play; the other pictures stand still
// on one frame.
Look lookOf(std::uint32_t type)
{
    switch (type) {
    case IBubbleCell::BLOCKED_FLOWER_1X:
        return {"flower_1_idle"};
    case IBubbleCell::BLOCKED_FLOWER_2X:
        return {"transform_1/flower_transform_1", BubbleCellBackground::FLOWER_FPS, true};
    case IBubbleCell::BLOCKED_FLOWER_3X:
        return {"transform_2/flower_transform_2", BubbleCellBackground::FLOWER_FPS, true};
    case IBubbleCell::HERBAL_FIELD:
        return {"BackGrass"};
    default:
        break;
    }
    if (BubbleCell::isLeavesType(type)) {
        // The picture's number is the distance from the first stage plus one: BLOCKED_LEAVES_1X
        // gives "leaves_1" and the next code "leaves_2". The stage codes must therefore stay
        // consecutive.
        return {"leaves_" + std::to_string(type - IBubbleCell::BLOCKED_LEAVES_1X + 1)};
    }
    if (BubbleCell::isMushroomType(type)) {
        return {"mushroom_" + std::to_string(type - IBubbleCell::BLOCKED_MUSHROOM_1X + 1)};
    }
    return {};
}

} // namespace

void BubbleCellBackground::construct()
{
    _texScale = BallImage::TEXTURE_SCALE_ATLAS_MAIN;
    setTouchable(false);
    if (BubbleCell::isSwampType(_type)) {
        _cellForeground = pf::make<SwampCell>();
        addChild(_cellForeground);
        return;
    }
    const Look look = lookOf(_type);
    // A type without a picture, or one whose frames are missing, leaves an empty sprite with no
    // foreground.
    if (look.prefix.empty()) {
        return;
    }
    std::vector<pf::Ref<pf::Texture>> frames = BallImage::frames(look.prefix);
    if (frames.empty()) {
        return;
    }
    _clip = pf::make<pf::MovieClip>(std::move(frames), look.fps);
    // The pivot is in texture pixels and the position in cell units. With a texture scale of 2,
    // the pivot is 35.5 × 2 = 71 and the clip is drawn at half size, so its middle lands on 35.5.
    _clip->setScale(1 / _texScale);
    _clip->setPivotX(CENTRE * _texScale);
    _clip->setPivotY(CENTRE * _texScale);
    _clip->setPosition(CENTRE, CENTRE);
    _cellForeground = _clip;
    if (look.plays) {
        // Without looping the clip can end on its last frame, where onTransformComplete() freezes
        // it.
        _clip->setLoop(false);
        _clip->addEventListener(pf::Event::COMPLETE, this, &BubbleCellBackground::onTransformComplete);
        pf::Juggler::main().add(_clip);
    } else {
        _clip->stop();
    }
    addChild(_clip);
    // The resting scale is read before the tween changes it. At 0.5 the clip grows to 0.6 in 0.2
    // seconds and returns to 0.5 in another 0.2.
    const double scale = _clip->scaleX();
    pf::Ref<pf::MovieClip> clip = _clip;
    auto back = pf::make<pf::Tween>(clip, BOUNCE_TIME);
    back->scaleTo(scale);
    // The callback holds the clip by reference, so it is still there when the second tween ends,
    // even if the backdrop has let go of it.
    back->setOnComplete(pf::keep(clip, [](pf::MovieClip& bounced) { pf::Juggler::main().removeTweens(&bounced); }));
    auto grow = pf::Juggler::main().tween(clip, BOUNCE_TIME,
                                          {{"scaleX", scale * BOUNCE_SCALE}, {"scaleY", scale * BOUNCE_SCALE}});
    grow->setNextTween(back);
}

void BubbleCellBackground::onTransformComplete()
{
    _clip->removeEventListener(pf::Event::COMPLETE, this, &BubbleCellBackground::onTransformComplete);
    _clip->pause();
    // The finished clip leaves the clock, so it costs no more advances while its last frame stays
    // in view.
    pf::Juggler::main().remove(_clip.get());
    pf::Juggler::main().removeTweens(_clip.get());
}

void BubbleCellBackground::animateDestroy()
{
    if (BubbleCell::isFlowerType(_type) || BubbleCell::isMushroomType(_type)) {
        disposeSelf();
        return;
    }
    if (BubbleCell::isLeavesType(_type)) {
        // The leaves vanish at once, and only the splash remains to be seen on this sprite until
        // it ends.
        if (_clip) {
            _clip->removeFromParent(true);
        }
        animateUpgradeLeaves();
        return;
    }
    if (auto swamp = std::dynamic_pointer_cast<SwampCell>(_cellForeground)) {
        // The swamp's callback keeps this backdrop alive until the removal has played.
        swamp->playRemove(pf::keep(this, &BubbleCellBackground::disposeSelf));
        return;
    }
    // Grass has no way out of its own; it goes at once, so that it does not linger under the new backdrop.
    if (_type == IBubbleCell::HERBAL_FIELD) {
        disposeSelf();
    }
}

void BubbleCellBackground::animateUpgradeLeaves()
{
    // Frames are loaded at the first splash. An empty result is not remembered as a failure, so
    // the next splash tries again.
    if (splashFrames().empty()) {
        splashFrames() = BallImage::frames("L-Bomb/leaves/");
    }
    if (splashFrames().empty()) {
        disposeSelf();
        return;
    }
    auto splash = pf::make<pf::MovieClip>(splashFrames(), SPLASH_FPS);
    splash->setPivotX(splash->texture()->width() / 2);
    splash->setPivotY(splash->texture()->height() / 2);
    splash->setScale(1 / _texScale);
    // A quarter turn about the pivot; the splash sits in the upper half of the cell, at y = 17.75.
    splash->setRotation(-std::numbers::pi / 2);
    splash->setPosition(CENTRE, CENTRE / 2);
    splash->setLoop(false);
    splash->setTouchable(false);
    addChild(splash);
    pf::Juggler::main().add(splash);
    splash->addEventListener(pf::Event::COMPLETE, this, [](BubbleCellBackground& self, pf::Event& event) {
        // The splash is taken from the event rather than captured, so its own listener does not
        // hold a reference to it.
        auto* clip = dynamic_cast<pf::MovieClip*>(event.target());
        if (clip) {
            pf::Juggler::main().remove(clip);
            clip->removeFromParent(true);
        }
        self.disposeSelf();
    });
}

void BubbleCellBackground::disposeSelf()
{
    // Several ways out may end here; only the first has an effect.
    if (_gone) {
        return;
    }
    _gone = true;
    if (_clip) {
        pf::Juggler::main().remove(_clip.get());
        pf::Juggler::main().removeTweens(_clip.get());
    }
    _clip.reset();
    _cellForeground.reset();
    // Leaving the parent may drop the last outside reference; this one keeps the object valid
    // until the function returns.
    pf::Ref<BubbleCellBackground> keepAlive = self<BubbleCellBackground>();
    removeFromParent(true);
}

void BubbleCellBackground::destructor()
{
    splashFrames().clear();
}

bool BubbleCellBackground::hasSplashFrames()
{
    return !splashFrames().empty();
}

} // namespace hd
