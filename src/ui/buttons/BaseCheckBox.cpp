/*
 * Turns a finished press into a flip of the selection and, if the pointer is still over the box, a
 * click. The frame follows the selection alone, so hovering and pressing change just the
 * animation. fix() pins a frame and disables the box, after which onTouch and setSelected return
 * at once.
 */
#include "ui/buttons/BaseCheckBox.h"

#include "platform/display/TouchEvent.h"

namespace hd {

namespace {

constexpr std::string_view CROSSED = "3";

} // namespace

BaseCheckBox::BaseCheckBox(LayoutConfig config) : Button(std::move(config))
{
    _isToggle = true;
}

void BaseCheckBox::showSelection()
{
    setFrame(std::string(_isSelected ? OVER : UP));
}

void BaseCheckBox::onTouch(pf::TouchEvent& event)
{
    if (!_enabled) {
        return;
    }
    const pf::Touch* touch = event.getTouch(this);
    if (touch == nullptr) {
        _isDown = false;
        _isOver = false;
        if (animated) {
            aniOut();
        }
        showSelection();
        return;
    }
    switch (touch->phase) {
    case pf::TouchPhase::Hover:
        if (!_isOver) {
            _isOver = true;
            if (animated) {
                aniOver();
            }
        }
        break;
    case pf::TouchPhase::Began:
        if (!_isDown) {
            if (animated) {
                aniDown();
            }
            _isDown = true;
            _p0 = pf::Point{touch->globalX, touch->globalY};
        }
        break;
    case pf::TouchPhase::Moved:
        // Travel beyond the threshold drops the press even while the pointer is still over the
        // box, so a scroll that starts here flips nothing: the release finds _isDown false.
        if (_isDown && _p0 &&
            pf::Point::distance(*_p0, {touch->globalX, touch->globalY}) > Container::SCROLL_THRESHOLD) {
            if (animated) {
                aniOut();
            }
            _isDown = false;
            _isOver = false;
        }
        break;
    case pf::TouchPhase::Ended:
        if (_isDown) {
            if (animated) {
                // No click is asked of the animation, because click() is called directly below.
                aniUp(false);
            }
            _isDown = false;
            _isOver = true;
            // Flipped before click(), so a listener already reads the new state.
            _isSelected = !_isSelected;
            showSelection();
            if (isOverButton(touch->globalX, touch->globalY)) {
                click();
            }
        }
        break;
    case pf::TouchPhase::Stationary:
        break;
    }
}

void BaseCheckBox::setSelected(bool selected)
{
    if (!_enabled) {
        return;
    }
    _isSelected = selected;
    showSelection();
}

void BaseCheckBox::fix(std::string_view frame)
{
    // Sets the frame directly, since setSelected ignores a disabled box; setGreen() after setRed()
    // therefore still works. _isSelected is left as it was.
    setFrame(std::string(frame));
    _enabled = false;
}

void BaseCheckBox::setNone()
{
    fix(UP);
}

void BaseCheckBox::setGreen()
{
    fix(OVER);
}

void BaseCheckBox::setRed()
{
    fix(CROSSED);
}

} // namespace hd
