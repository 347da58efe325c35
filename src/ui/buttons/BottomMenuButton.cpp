/*
 * Replaces the press animation of the whole face with one of the icon alone. setIcon centres the
 * icon in its holder and records its resting height, which the hover and release animations then
 * use as their base. They all go through moveIcon, which does nothing until an icon is set.
 */
#include "ui/buttons/BottomMenuButton.h"

#include "platform/core/Bind.h"
#include "platform/core/Timer.h"
#include "platform/display/Juggler.h"
#include "platform/display/TextField.h"
#include "platform/display/Transitions.h"

#include <cmath>

namespace hd {

pf::Ref<pf::DisplayObjectContainer> BottomMenuButton::iconHolder() const
{
    return child<pf::DisplayObjectContainer>("iconHolder");
}

pf::Ref<pf::TextField> BottomMenuButton::tfTitle() const
{
    return child<pf::TextField>("tfTitle");
}

void BottomMenuButton::setIcon(const pf::Ref<Container>& icon, const std::string& title, const std::string& hintText,
                               int offset)
{
    _icon = icon;
    pf::Ref<pf::DisplayObjectContainer> holder = iconHolder();
    if (holder) {
        pf::Rectangle own = icon->getBounds(icon.get());
        // The pivot goes to the middle of the icon's own bounds, so it scales about its centre.
        // Bounds from x = -10 with width 60 give a pivot of 20.
        icon->setPivotX(own.x + own.width / 2);
        icon->setPivotY(own.y + own.height / 2);
        // The resting y of the centre, cut to a whole number: height 81 and offset 3 give 43.5,
        // stored as 43.
        _iconY = static_cast<int>(std::trunc(icon->height() / 2 + offset));
        icon->setX(holder->width() / 2);
        icon->setY(_iconY);
        if (auto sprite = std::dynamic_pointer_cast<pf::Sprite>(holder)) {
            // Measured before the icon is added, so the icon cannot widen the clip. The clip
            // starts ICON_HEADROOM above the holder and still ends at its bottom: for a bottom of
            // 90 it runs from -40 to 90, a height of 130.
            pf::Rectangle box = sprite->getBounds(sprite.get());
            sprite->setClipRect(pf::Rectangle{box.x, -ICON_HEADROOM, box.width, box.bottom() + ICON_HEADROOM});
        }
        holder->addChild(icon);
    }
    if (pf::Ref<pf::TextField> titleText = tfTitle()) {
        titleText->setText(title);
    }
    hint = hintText;
}

void BottomMenuButton::moveIcon(std::initializer_list<std::pair<std::string_view, double>> properties,
                                std::string_view curve)
{
    if (!_icon) {
        return;
    }
    // A new move replaces the running one, so two tweens never pull the icon at once.
    pf::Juggler::main().removeTweens(_icon.get());
    tw = pf::Juggler::main().tween(_icon, PRESS_TIME, properties, curve);
}

void BottomMenuButton::aniOver()
{
    moveIcon({{"y", _iconY - ICON_RISE}}, pf::Transitions::EASE_OUT);
    if (pf::Ref<pf::TextField> titleText = tfTitle()) {
        titleText->setColor(HOVER_TITLE_COLOUR);
        titleText->setBlendMode(pf::BlendMode::Add);
    }
}

void BottomMenuButton::aniOut()
{
    moveIcon({{"y", static_cast<double>(_iconY)}, {"scaleX", 1}, {"scaleY", 1}}, pf::Transitions::EASE_OUT_ELASTIC);
    if (pf::Ref<pf::TextField> titleText = tfTitle()) {
        titleText->setColor(TITLE_COLOUR);
        titleText->setBlendMode(pf::BlendMode::Normal);
    }
}

void BottomMenuButton::aniDown()
{
    moveIcon({{"scaleX", PRESSED_SCALE}, {"scaleY", PRESSED_SCALE}}, pf::Transitions::EASE_OUT_ELASTIC);
}

void BottomMenuButton::aniUp(bool withClick)
{
    // Restores the scale only; y is left to aniOut, as the pointer may still be over the button.
    moveIcon({{"scaleX", 1}, {"scaleY", 1}}, pf::Transitions::EASE_OUT_ELASTIC);
    if (withClick) {
        pf::Timer::after(CLICK_DELAY_MS, pf::weak(this, &BottomMenuButton::click));
    }
}

} // namespace hd
