/*
 * Shows a number on a plate and animates its changes. setValue stores the number at once but
 * leaves the digits alone until the swell has ended, when showValue writes whatever is stored by
 * then and a chained tween shrinks the badge to scale 1. show writes the digits without tweens.
 */
#include "games/bubble/balls/cherryBomb/CherryBombTimer.h"

#include "modules/Root3dAsset.h"
#include "platform/core/Bind.h"
#include "platform/display/Image.h"
#include "platform/display/Juggler.h"
#include "platform/display/TextField.h"
#include "platform/display/TextureAtlas.h"
#include "platform/display/Transitions.h"
#include "platform/display/Tween.h"
#include "utils/PivotPoint.h"

#include <string>

namespace hd {

namespace {

constexpr std::string_view PLATE = "CherryBomb_timer";
constexpr std::string_view FONT = "Dom BoldC BT";

} // namespace

CherryBombTimer::~CherryBombTimer() = default;

void CherryBombTimer::construct()
{
    pf::Ref<pf::TextureAtlas> atlas = Root3dAsset::getAtlas(Root3dAsset::ATLAS_CRYSTALS_MAIN);
    _plate = pf::make<pf::Image>(atlas ? atlas->getTexture(PLATE) : nullptr);
    _plate->setScale(PICTURE_SCALE);
    addChild(_plate);
    _text = pf::make<pf::TextField>(TEXT_BOX, TEXT_BOX, "", std::string(FONT), FONT_SIZE, TEXT_COLOR, true);
    _text->setAutoScale(false);
    _text->setAutoSize(pf::TextFieldAutoSize::Horizontal);
    _text->setGlow(pf::TextStyle::Glow{GLOW_COLOR, 1, GLOW_BLUR, GLOW_WIDTH});
    _text->setPosition(TEXT_X, TEXT_Y);
    addChild(_text);
    PivotPoint::center(*this);
}

const std::string& CherryBombTimer::text() const
{
    // The method returns a reference, so the empty result needs a string that outlives the call.
    static const std::string none;
    return _text ? _text->text() : none;
}

void CherryBombTimer::setValue(int value)
{
    if (value == _value) {
        return;
    }
    _value = value;
    // A change during a running swell replaces it, so two tweens never pull at the scale together
    // and the digits go straight to the newest value.
    pf::Juggler::main().removeTweens(self<CherryBombTimer>());
    auto shrink = pf::make<pf::Tween>(self<CherryBombTimer>(), SWELL_TIME, pf::Transitions::LINEAR);
    shrink->scaleTo(1);
    auto swell = pf::Juggler::main().tween(self<CherryBombTimer>(), SWELL_TIME,
                                           {{"scaleX", SWELL_SCALE}, {"scaleY", SWELL_SCALE}}, pf::Transitions::LINEAR,
                                           0, pf::weak(this, &CherryBombTimer::showValue));
    // The shrink is not handed to the juggler here; it starts when the swell completes, so a full
    // change takes 0.2 + 0.2 seconds.
    swell->setNextTween(shrink);
}

void CherryBombTimer::show(int value)
{
    _value = value;
    // A badge made at 0 stays blank, as 0 is also the value before any countdown is set.
    if (value != 0) {
        showValue();
    }
}

void CherryBombTimer::showValue()
{
    if (_text) {
        // Pads to two digits: 7 shows as "07", 12 as "12".
        _text->setText((_value < 10 ? "0" : "") + std::to_string(_value));
    }
}

void CherryBombTimer::destroy()
{
    pf::Juggler::main().removeTweens(this);
    if (_plate) {
        _plate->removeFromParent(true);
        _plate.reset();
    }
    if (_text) {
        _text->removeFromParent(true);
        _text.reset();
    }
}

} // namespace hd
