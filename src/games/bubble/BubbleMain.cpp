#include "games/bubble/BubbleMain.h"

#include "games/bubble/BubbleFieldMask.h"
#include "platform/display/Image.h"

namespace hd {

namespace {

BubbleMain*& current()
{
    static BubbleMain* session = nullptr;
    return session;
}

} // namespace

BubbleMain::BubbleMain(std::any level, std::any)
{
    setName("BubbleMain");
    if (const int* number = std::any_cast<int>(&level)) {
        _level = *number;
    }
    current() = this;
}

BubbleMain::~BubbleMain()
{
    if (current() == this) {
        current() = nullptr;
    }
}

// The screen switcher scales the session by the cell mask's picture, once the session has one.
double BubbleMain::fieldBackdropWidth() const
{
    return BubbleFieldMask::_fieldBG ? BubbleFieldMask::_fieldBG->width() : FIELD_BACKDROP;
}

double BubbleMain::fieldBackdropHeight() const
{
    return BubbleFieldMask::_fieldBG ? BubbleFieldMask::_fieldBG->height() : FIELD_BACKDROP;
}

BubbleMain* BubbleMain::getInstance()
{
    return current();
}

} // namespace hd
