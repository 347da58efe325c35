/*
 * Builds and runs the clips that make up a piece's look. construct() turns type and subtype into a
 * name, the name into cached frames, and these into an idle clip centred in the cell;
 * startAnimation() can put a blink in its place and stopAnimation() brings the idle clip back. The
 * current clip points at whichever of the two is on show, and moving clips are also held by the
 * main juggler, so teardown must take them off it. Frame lists live in one cache shared by all
 * pictures.
 */
#include "games/bubble/balls/BallImage.h"

#include "games/bubble/balls/BallModel.h"
#include "modules/Root3dAsset.h"
#include "platform/display/Juggler.h"
#include "platform/display/MovieClip.h"
#include "platform/display/TextureAtlas.h"

#include <cstdio>
#include <map>

namespace hd {

namespace {

constexpr double IDLE_FPS = 20;
constexpr double SAND_WORM_RETREAT_FPS = 15;
constexpr double BLINK_FPS = 1;
constexpr double WORM_BLINK_FPS = 15;

std::map<std::string, std::vector<pf::Ref<pf::Texture>>, std::less<>>& frameCache()
{
    static std::map<std::string, std::vector<pf::Ref<pf::Texture>>, std::less<>> cache;
    return cache;
}

// Pads for the "Cry" names: 3 gives "03".
std::string twoDigits(int type)
{
    char text[8];
    std::snprintf(text, sizeof text, "%02d", type);
    return text;
}

// An empty result means the subtype is no vegetable super; the generic SUPERBOMB is among those.
std::string superName(int subtype)
{
    switch (subtype) {
    case BallModel::SUPERBOMB_PUMPKIN:
        return "SuperPumpkin";
    case BallModel::SUPERBOMB_MELON:
        return "SuperMelon";
    case BallModel::SUPERBOMB_WATERMELON:
        return "SuperWatermelon";
    case BallModel::SUPERBOMB_TOMATO:
        return "SuperTomato";
    case BallModel::SUPERBOMB_PEPPER:
        return "SuperPepper";
    case BallModel::SUPERBOMB_AUBERGINE:
        return "SuperAubergine";
    default:
        return {};
    }
}

// Unpadded, unlike the "Cry" names: type 3 gives "Crystal_3_idle".
std::string crystal(int type)
{
    return "Crystal_" + std::to_string(type) + "_idle";
}

bool isVegetable(int type)
{
    return type >= 1 && type <= 6;
}

} // namespace

BallImage::BallImage(int type, int subtype, std::string_view animation, bool animate, BaseBall* owner)
    : _type(type), _animationType(animation), _subType(subtype), _animate(animate), _parentBall(owner)
{
}

BallImage::~BallImage() = default;

void BallImage::construct()
{
    // The idle clip comes first, because a blink takes the place of the current clip, which
    // buildIdle() sets.
    buildIdle();
    if (_subType == static_cast<int>(BallModel::SUPERBOMB) ||
        _subType == static_cast<int>(BallModel::TIMER_SUPERBOMB) || _type == 32) {
        _animate = true;
    }
    if (_animate) {
        startAnimation(_animationType);
    }
}

// Vegetables are named by subtype, other types by type alone. Type 3 with BOMB gives "Cry03B"; a
// subtype without a case, such as a stripe, shares the plain "Cry03".
std::string BallImage::pictureName(int type, int subtype)
{
    if (isVegetable(type)) {
        if (std::string super = superName(subtype); !super.empty()) {
            return super;
        }
        std::string cry = "Cry" + twoDigits(type);
        switch (subtype) {
        case BallModel::CHERRY_BOMB:
            return "CherryBomb_";
        case BallModel::BOMB:
            return cry + "B";
        case BallModel::L_BOMB:
            return cry + "L";
        case BallModel::T_BOMB:
            return cry + "T";
        case BallModel::BOMB_TIMER:
            return cry + "BT";
        case BallModel::QUESTION_BALL:
            return cry + "QB";
        case BallModel::BUTTERFLY:
            return "embed_boosterButterfly" + std::to_string(type);
        default:
            return cry;
        }
    }
    switch (type) {
    case 7:
    case 8:
        return "Ing01";
    case 9:
        return "Ing02";
    case 21:
        return "worm_1_idle";
    case 22:
        return "transform_1/worm_transform_";
    case 23:
        return "transform_2/worm_transform_";
    case 31:
        return "sandwormAttack";
    case 33:
        return "sandwormRetreat";
    default:
        return {};
    }
}

// The name mostly selects the branch, not the frames: "Cry03L" leads to the frames of
// "Crystal_3_idle". A branch that wants a moving clip puts it on the juggler itself; the others
// leave theirs to be stopped at the end.
void BallImage::buildIdle()
{
    const std::string name = pictureName(_type, _subType);
    const std::string cry = isVegetable(_type) ? "Cry" + twoDigits(_type) : std::string();
    if (isVegetable(_type) && !superName(_subType).empty()) {
        _mcIdle = makeClip(crystal(_type), IDLE_FPS, TEXTURE_SCALE_ATLAS_MAIN);
        if (_mcIdle) {
            _mcIdle->play();
            pf::Juggler::main().add(_mcIdle);
        }
    } else if (name == cry && _subType == static_cast<int>(BallModel::DEFAULT)) {
        // A type with no name also lands here, as both strings are then empty: type 12 with
        // DEFAULT asks for "Crystal_12_idle", and without such frames the picture stays empty.
        _mcIdle = makeClip(crystal(_type), IDLE_FPS, TEXTURE_SCALE_ATLAS_MAIN);
    } else if (name == "Ing01" && _type == 8) {
        _mcIdle = makeClip("pepperbox", IDLE_FPS, TEXTURE_SCALE_ATLAS_MAIN);
        if (_mcIdle) {
            pf::Juggler::main().add(_mcIdle);
        }
    } else if (name == "CherryBomb_") {
        _mcIdle = makeClip("CherryBomb_" + std::to_string(_type), IDLE_FPS, TEXTURE_SCALE_ATLAS_MAIN);
    } else if (name == "worm_1_idle") {
        _mcIdle = makeClip(name, IDLE_FPS, TEXTURE_SCALE_ATLAS_MAIN);
    } else if (_type == 22 || _type == 23) {
        _mcIdle = makeClip(name, IDLE_FPS, TEXTURE_SCALE_ATLAS_MAIN);
        if (_mcIdle) {
            // Played once, so the clip rests on its last frame, which stopAnimation() respects.
            _mcIdle->setLoop(false);
            pf::Juggler::main().add(_mcIdle);
        }
    } else if (_type == 31 || _type == 33) {
        _mcIdle = makeClip(name, _type == 31 ? IDLE_FPS : SAND_WORM_RETREAT_FPS, TEXTURE_SCALE_SAND_WORM);
        if (_mcIdle) {
            _mcIdle->setLoop(false);
            pf::Juggler::main().add(_mcIdle);
        }
    } else if (name == cry + "BT") {
        _mcIdle = makeClip("bomb_timer_" + twoDigits(_type), IDLE_FPS, TEXTURE_SCALE_ATLAS_MAIN);
    } else if (name == cry + "B") {
        // Added before the idle clip, so that it lies behind the piece.
        _mcSubtype = makeClip("back", IDLE_FPS, TEXTURE_SCALE_ATLAS_MAIN);
        if (_mcSubtype) {
            _mcSubtype->setTouchable(false);
            pf::Juggler::main().add(_mcSubtype);
            addChild(_mcSubtype);
        }
        _mcIdle = makeClip(crystal(_type), IDLE_FPS, TEXTURE_SCALE_ATLAS_MAIN);
    } else if (name == cry + "L" || name == cry + "T") {
        _mcIdle = makeClip(crystal(_type), IDLE_FPS, TEXTURE_SCALE_ATLAS_MAIN);
    }
    // Without frames there is no current clip and _texScale stays 1; isEmpty() then answers true.
    if (!_mcIdle) {
        return;
    }
    // Recovers the scale given to makeClip(): fit() set 1 / 2, so this yields 2 again.
    _texScale = _mcIdle->scaleX() > 0 ? 1 / _mcIdle->scaleX() : 1;
    // Only a clip that is both playing and on the juggler goes on moving; any other is held still.
    if (!_mcIdle->isPlaying() || !pf::Juggler::main().contains(_mcIdle.get())) {
        _mcIdle->stop();
    }
    addChild(_mcIdle);
    _mcCurrent = _mcIdle;
}

// Null when the atlas has no frames for the prefix, so callers test the result before using it.
pf::Ref<pf::MovieClip> BallImage::makeClip(std::string_view prefix, double fps, double texScale, std::string_view atlas)
{
    std::vector<pf::Ref<pf::Texture>> list = frames(prefix, atlas);
    if (list.empty()) {
        return nullptr;
    }
    auto clip = pf::make<pf::MovieClip>(std::move(list), fps);
    fit(*clip, texScale);
    return clip;
}

// The pivot is in unscaled texture units and lands on the cell's centre. A texture 142 wide at
// scale 1 / 2 has its pivot at 71 and reaches 35.5 to each side, filling the cell from 0 to 71.
void BallImage::fit(pf::MovieClip& clip, double texScale)
{
    clip.setScale(1 / texScale);
    clip.setPivotX(clip.texture() ? clip.texture()->width() / 2 : 0);
    clip.setPivotY(clip.texture() ? clip.texture()->height() / 2 : 0);
    clip.setPosition(CELL_CENTRE, CELL_CENTRE);
    clip.setSmoothing(pf::TextureSmoothing::Bilinear);
}

std::vector<pf::Ref<pf::Texture>> BallImage::frames(std::string_view prefix, std::string_view atlas)
{
    const std::string atlasName(atlas.empty() ? Root3dAsset::ATLAS_CRYSTALS_MAIN : atlas);
    // The atlas is part of the key, so the same prefix in two atlases keeps two lists.
    const std::string key = atlasName + ":" + std::string(prefix);
    auto& cache = frameCache();
    if (auto found = cache.find(key); found != cache.end()) {
        return found->second;
    }
    pf::Ref<pf::TextureAtlas> source = Root3dAsset::getAtlas(atlasName);
    std::vector<pf::Ref<pf::Texture>> list = source ? source->getTextures(prefix) : std::vector<pf::Ref<pf::Texture>>{};
    // An atlas without its frames yet is asked again next time.
    if (!list.empty()) {
        cache[key] = list;
    }
    return list;
}

void BallImage::destructor()
{
    // An ordinary static call, not the end of an object; the next frames() call fills the cache
    // afresh.
    frameCache().clear();
}

void BallImage::makeBlink()
{
    // Set before the search, so a kind without a blink is looked up once per picture and not at
    // each start.
    _blinkTried = true;
    const bool plainLook = _subType == 0 || _subType == static_cast<int>(BallModel::L_BOMB) ||
                           _subType == static_cast<int>(BallModel::T_BOMB);
    if (isVegetable(_type) && plainLook) {
        // The same frames as the idle clip, run at 1 frame a second instead of 20.
        _mcBlink = makeClip(crystal(_type), BLINK_FPS, TEXTURE_SCALE_ATLAS_MAIN);
    } else if (_type == 21) {
        _mcBlink = makeClip("blink", WORM_BLINK_FPS, TEXTURE_SCALE_ATLAS_MAIN, Root3dAsset::ATLAS_WORM);
    }
}

// An empty argument repeats the recorded kind. Kinds other than "boring" are recorded and change
// nothing on screen.
void BallImage::startAnimation(std::string_view animation)
{
    if (!animation.empty()) {
        _animationType = animation;
    }
    if (_animationType != ANIMATION_BORING) {
        return;
    }
    if (!_blinkTried) {
        makeBlink();
    }
    if (!_mcBlink) {
        return;
    }
    if (_mcCurrent) {
        _mcCurrent->removeFromParent();
    }
    _mcCurrent = _mcBlink;
    _mcBlink->setLoop(true);
    // The blink clip is kept and reused, so it has to be rewound for each showing.
    _mcBlink->setCurrentFrame(0);
    _mcBlink->play();
    addChild(_mcBlink);
    // Ends the looping clip at its first COMPLETE; stopAnimation() removes the listener again, so
    // that the next start does not add a second one.
    _mcBlink->addEventListener(pf::Event::COMPLETE, this, &BallImage::onBlinkComplete);
    pf::Juggler::main().add(_mcBlink);
}

void BallImage::onBlinkComplete()
{
    stopAnimation();
}

void BallImage::stopAnimation()
{
    // A clip that played once to its end (the caterpillar's growth) keeps its last frame.
    if (_mcCurrent && _mcCurrent->isPlaying() && !_mcCurrent->isComplete()) {
        _mcCurrent->stop();
        _mcCurrent->removeEventListener(pf::Event::COMPLETE, this, &BallImage::onBlinkComplete);
        _mcCurrent->removeFromParent();
        pf::Juggler::main().remove(_mcCurrent.get());
    }
    // A playing idle clip passes through the block above as well: it is stopped, taken off the
    // juggler and put back here as a still picture.
    if (_mcIdle) {
        _mcCurrent = _mcIdle;
        addChild(_mcIdle);
    }
    // After this, startAnimation() without an argument does nothing until another kind is given.
    _animationType = ANIMATION_IDLE;
}

void BallImage::dispose()
{
    // The current clip is usually the blink or the idle clip too, so one clip may be removed
    // twice; empty slots are skipped.
    for (const pf::Ref<pf::MovieClip>* clip : {&_mcCurrent, &_mcBlink, &_mcIdle, &_mcSubtype}) {
        if (*clip) {
            pf::Juggler::main().remove(clip->get());
        }
    }
    pf::Sprite::dispose();
}

void BallImage::destroy()
{
    // A running blink is covered here, since it is then the current clip.
    if (_mcCurrent) {
        _mcCurrent->stop();
        pf::Juggler::main().remove(_mcCurrent.get());
    }
    if (_mcSubtype) {
        pf::Juggler::main().remove(_mcSubtype.get());
    }
    if (_mcIdle) {
        pf::Juggler::main().remove(_mcIdle.get());
    }
    removeFromParent(true);
}

} // namespace hd
