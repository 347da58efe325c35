/*
 * Draws a basket's want as a label picture with a number over its disc, and swaps the number for a
 * check mark once nothing is wanted. construct lays out both and centres the pivot, and setCount
 * then drives the rest: positive counts rewrite the text, while the first zero goes to showCheck.
 * That step is one way, because the text is released before the mark is made. destroy stops tweens
 * on the parts as well as dropping them.
 */
#include "games/bubble/balls/basket/BasketSticker.h"

#include "modules/Root3dAsset.h"
#include "platform/display/Image.h"
#include "platform/display/Juggler.h"
#include "platform/display/TextField.h"
#include "platform/display/TextureAtlas.h"
#include "platform/display/Transitions.h"
#include "utils/PivotPoint.h"

#include <array>
#include <string>

namespace hd {

namespace {

constexpr std::string_view FONT = "Dom BoldC BT";
constexpr std::string_view CHECK = "check";
/// The middle of the label's disc, as a share of the picture: the vegetable's icon overhangs it at the top left.
constexpr double DISC_X = 36.0 / 72;
constexpr double DISC_Y = 46.0 / 82;
constexpr std::array<std::uint32_t, 6> GLOW_COLORS = {0x3B82FF, 0x158B01, 0xE16B01, 0xFF2000, 0x5E3383, 0xCC9900};

pf::Ref<pf::Texture> picture(std::string_view atlasName, const std::string& name)
{
    pf::Ref<pf::TextureAtlas> atlas = Root3dAsset::getAtlas(atlasName);
    return atlas ? atlas->getTexture(name) : nullptr;
}

} // namespace

// Types count from 1 and the table from 0, so type 1 reads entry 0 and type 6 reads entry 5. A
// type outside 1 to 6, such as 0 or 7, gets white.
std::uint32_t BasketSticker::glowColor(int type)
{
    return type >= 1 && type <= static_cast<int>(GLOW_COLORS.size()) ? GLOW_COLORS[static_cast<std::size_t>(type - 1)]
                                                                     : 0xFFFFFF;
}

BasketSticker::~BasketSticker() = default;

void BasketSticker::construct()
{
    setName("sticker" + std::to_string(_type));
    _label = pf::make<pf::Image>(picture(Root3dAsset::ATLAS_CRYSTALS_MAIN, "sticker_" + std::to_string(_type)));
    _label->setScale(_size * PICTURE_SCALE);
    addChild(_label);
    const double box = _size * TEXT_BOX;
    _text = pf::make<pf::TextField>(box, box, "", std::string(FONT), _size * FONT_SIZE, 0xFFFFFF, true);
    _text->setAutoScale(true);
    _text->setGlow(pf::TextStyle::Glow{glowColor(_type), 1, GLOW_BLUR, GLOW_WIDTH});
    // Centres the text box on the disc. At size 1, a label 36 wide has its disc's middle at x 18,
    // so the 28 wide box starts at 18 - 14 = 4.
    _text->setPosition(_label->width() * DISC_X - box / 2, _label->height() * DISC_Y - box / 2);
    addChild(_text);
    PivotPoint::center(*this);
}

void BasketSticker::setCount(int count)
{
    if (count > 0) {
        if (_text) {
            _text->setText(std::to_string(count));
        }
        return;
    }
    // A negative count changes nothing, and a repeated 0 does not start a second mark.
    if (count == 0 && !_check) {
        showCheck();
    }
}

std::string BasketSticker::text() const
{
    return _text ? _text->text() : std::string();
}

void BasketSticker::showCheck()
{
    pf::Point place{_label->width() * DISC_X, _label->height() * DISC_Y};
    if (_text) {
        _text->removeFromParent(true);
        _text.reset();
    }
    _check = pf::make<pf::Image>(picture(Root3dAsset::ATLAS_ICONS, std::string(CHECK)));
    PivotPoint::center(*_check);
    // The mark starts 100 units above its resting place, five times enlarged and transparent, and
    // the tween brings all of these to their final values together.
    _check->setPosition(place.x, place.y - CHECK_DROP);
    _check->setScale(CHECK_START_SCALE);
    _check->setAlpha(0);
    addChild(_check);
    pf::Juggler::main().tween(
        _check, CHECK_TIME,
        {{"alpha", 1}, {"scaleX", _size * PICTURE_SCALE}, {"scaleY", _size * PICTURE_SCALE}, {"y", place.y}},
        pf::Transitions::EASE_OUT_BACK);
}

void BasketSticker::destroy()
{
    for (pf::Ref<pf::DisplayObject> part :
         {pf::Ref<pf::DisplayObject>(_label), pf::Ref<pf::DisplayObject>(_text), pf::Ref<pf::DisplayObject>(_check)}) {
        if (part) {
            pf::Juggler::main().removeTweens(part.get());
            part->removeFromParent(true);
        }
    }
    _label.reset();
    _text.reset();
    _check.reset();
}

} // namespace hd
