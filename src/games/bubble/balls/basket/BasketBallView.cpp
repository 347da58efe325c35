/*
 * Draws a basket as stacked layers and keeps them in step with its model. The model's callbacks
 * drive it: onInit rebuilds the stickers, and onItemCollected lowers a sticker's number and drops
 * a vegetable in. On each frame, wants still open may send up stars. destructorInstance drops the
 * picture, and makePicture builds it anew when the piece is added to the stage again.
 */
#include "games/bubble/balls/basket/BasketBallView.h"

#include "games/bubble/balls/basket/BasketBall.h"
#include "games/bubble/balls/basket/BasketSticker.h"
#include "modules/Root3dAsset.h"
#include "particle/ParticlesPreset.h"
#include "particle/ParticlesSystem.h"
#include "platform/core/Bind.h"
#include "platform/core/Event.h"
#include "platform/core/Random.h"
#include "platform/display/Image.h"
#include "platform/display/Juggler.h"
#include "platform/display/TextureAtlas.h"
#include "platform/display/Transitions.h"
#include "utils/PivotPoint.h"

#include <array>
#include <numbers>
#include <string>

namespace hd {

namespace {

using Slot = BasketBallView::Slot;

// Slots for one, two and three wants, in the field order of Slot, with angles in degrees. Left and
// right mirror each other: of two wants, the vegetables lie at −28.4 and 28.4, turned by −5 and 5.
const std::array<Slot, 1> ONE = {Slot{1.3, 0, 0, 1, 0, 0}};
const std::array<Slot, 2> TWO = {Slot{1.2, -18, 0, 1, -28.4, -5}, Slot{1.2, 18, 0, 1, 28.4, 5}};
const std::array<Slot, 3> THREE = {Slot{1, -32, 0, 0.9, -35.5, -10}, Slot{1.2, 0, -8, 1, 0, 0},
                                   Slot{1, 32, 0, 0.9, 35.5, 10}};

// Types 1 to 6 read entries 0 to 5; any other type gets an empty name.
std::string_view starsOf(int type)
{
    static constexpr std::array<std::string_view, 6> STARS = {
        ParticlesPreset::STARFALL_BLUE, ParticlesPreset::STARFALL_GREEN,   ParticlesPreset::STARFALL_ORANGE,
        ParticlesPreset::STARFALL_RED,  ParticlesPreset::STARFALL_MAGENTA, ParticlesPreset::STARFALL_YELLOW};
    return type >= 1 && type <= 6 ? STARS[static_cast<std::size_t>(type - 1)] : std::string_view();
}

pf::Ref<pf::Image> mainImage(const std::string& name)
{
    pf::Ref<pf::TextureAtlas> atlas = Root3dAsset::getAtlas(Root3dAsset::ATLAS_CRYSTALS_MAIN);
    return pf::make<pf::Image>(atlas ? atlas->getTexture(name) : nullptr);
}

} // namespace

// Indexes past the last slot share it: with five wants, the third, fourth and fifth all use the
// right-hand slot of THREE.
const Slot& BasketBallView::slot(std::size_t count, std::size_t index)
{
    if (count >= 3) {
        return THREE[std::min<std::size_t>(index, 2)];
    }
    if (count == 2) {
        return TWO[std::min<std::size_t>(index, 1)];
    }
    return ONE[0];
}

BasketBallView::~BasketBallView() = default;

// Null when the piece's model is not a basket, so callers test the result.
BasketBall* BasketBallView::basket() const
{
    return dynamic_cast<BasketBall*>(model().get());
}

void BasketBallView::construct()
{
    makePicture();
    if (BasketBall* owner = basket()) {
        // The model keeps these callbacks and outlives the picture, hence the weak binding.
        owner->onInit = pf::weak(this, &BasketBallView::makeStickers);
        owner->onItemCollected = pf::weak(this, &BasketBallView::onItemCollected);
    }
    addEventListener(pf::Event::ADDED_TO_STAGE, this, &BasketBallView::makePicture);
    BaseBall::construct();
}

void BasketBallView::makePicture()
{
    // On the first showing the picture from construct is still here and is kept; only after
    // destructorInstance has cleared it does a showing build another.
    if (_picture) {
        return;
    }
    _picture = pf::make<pf::Sprite>();
    _picture->setTouchable(false);
    _back = mainImage("basket_back");
    _back->setScale(PICTURE_SCALE);
    _picture->addChild(_back);
    _starLayer = pf::make<pf::Sprite>();
    _starLayer->setX(LAYER_X);
    _picture->addChild(_starLayer);
    _itemLayer = pf::make<pf::Sprite>();
    _itemLayer->setX(LAYER_X);
    _picture->addChild(_itemLayer);
    _front = mainImage("basket_front");
    _front->setScale(PICTURE_SCALE);
    _picture->addChild(_front);
    _stickerLayer = pf::make<pf::Sprite>();
    _stickerLayer->setPosition(LAYER_X, STICKER_Y);
    _picture->addChild(_stickerLayer);
    // Index 0 puts the picture behind the piece's other children.
    addChildAt(_picture, 0);
    // Must follow the creation of the sticker layer, without which makeStickers adds nothing. The
    // counts are read from the model, so a rebuilt picture shows what is still wanted.
    makeStickers();
    addEventListener(pf::Event::ENTER_FRAME, this, &BasketBallView::onFrame);
}

void BasketBallView::makeStickers()
{
    // init can run again on the same basket, so the old stickers go first.
    for (const pf::Ref<BasketSticker>& sticker : _stickers) {
        sticker->destroy();
        sticker->removeFromParent(true);
    }
    _stickers.clear();
    BasketBall* owner = basket();
    if (!owner || !_stickerLayer) {
        return;
    }
    const std::vector<BasketListItem>& wants = owner->wants();
    for (std::size_t i = 0; i < wants.size(); ++i) {
        const Slot& place = slot(wants.size(), i);
        auto sticker = pf::make<BasketSticker>(wants[i].ballType, place.stickerScale);
        sticker->setPosition(place.stickerX, place.stickerY);
        sticker->setCount(wants[i].required);
        _stickerLayer->addChild(sticker);
        _stickers.push_back(sticker);
    }
}

void BasketBallView::onItemCollected(int want)
{
    BasketBall* owner = basket();
    // The model can report a vegetable while the picture is dropped; the empty item layer then
    // ends the call.
    if (!owner || want < 0 || static_cast<std::size_t>(want) >= owner->wants().size() || !_itemLayer) {
        return;
    }
    const std::size_t index = static_cast<std::size_t>(want);
    const std::vector<BasketListItem>& wants = owner->wants();
    if (index < _stickers.size()) {
        // collectItem has already lowered the count, so a want of 3 shows 2 after its first
        // vegetable.
        _stickers[index]->setCount(wants[index].required);
    }
    const Slot& place = slot(wants.size(), index);
    pf::Ref<pf::Image> item = mainImage("Crystal_" + std::to_string(wants[index].ballType) + "_idle");
    PivotPoint::center(*item);
    item->setPosition(place.itemX, 0);
    item->setScale(PICTURE_SCALE * place.itemScale);
    item->setAlpha(ITEM_ALPHA);
    // In a basket of three the middle want's vegetables lie in front of all the others.
    if (wants.size() == 3 && index == 1) {
        _itemLayer->addChild(item);
    } else {
        // Index 0 also puts each newer vegetable behind the earlier ones.
        _itemLayer->addChildAt(item, 0);
    }
    // The vegetable falls from 0 to 71 and bounces while it turns and becomes opaque; a slot angle
    // of 10 degrees becomes about 0.175 radians.
    pf::Juggler::main().tween(
        item, ITEM_DROP_TIME,
        {{"y", ITEM_DROP_Y}, {"rotation", place.itemAngle * std::numbers::pi / 180}, {"alpha", 1}},
        pf::Transitions::EASE_OUT_BOUNCE);
}

int BasketBallView::burstStars()
{
    BasketBall* owner = basket();
    if (!owner || !_starLayer) {
        return 0;
    }
    pf::Random& random = pf::Random::decor();
    int started = 0;
    const std::vector<BasketListItem>& wants = owner->wants();
    for (std::size_t i = 0; i < wants.size(); ++i) {
        // An open want starts stars when its draw is above 0.95, about one frame in twenty. A met
        // want is skipped before a number is drawn for it.
        if (wants[i].required <= 0 || random.next() <= 1 - STAR_CHANCE) {
            continue;
        }
        // Shifts the stars by at most 17.75 to either side of the want's sticker.
        const double x = slot(wants.size(), i).stickerX + (random.next() - 0.5) * STAR_SPREAD;
        ParticlesSystem::getInstance().createParticles(*_starLayer, starsOf(wants[i].ballType), x, 0);
        ++started;
    }
    return started;
}

void BasketBallView::destructorInstance()
{
    BaseBall::destructorInstance();
    // makePicture adds this listener again with the next picture.
    removeEventListener(pf::Event::ENTER_FRAME, this, &BasketBallView::onFrame);
    for (const pf::Ref<BasketSticker>& sticker : _stickers) {
        sticker->destroy();
    }
    _stickers.clear();
    if (_itemLayer) {
        for (const pf::Ref<pf::DisplayObject>& item : _itemLayer->children()) {
            // The juggler would otherwise go on animating vegetables of a picture that is gone.
            pf::Juggler::main().removeTweens(item.get());
        }
    }
    if (_picture) {
        _picture->removeFromParent(true);
    }
    // An empty _picture is what lets makePicture build again, and the empty layers make the other
    // methods return early until then.
    _picture.reset();
    _back.reset();
    _starLayer.reset();
    _itemLayer.reset();
    _front.reset();
    _stickerLayer.reset();
}

} // namespace hd
