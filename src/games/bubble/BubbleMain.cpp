#include "games/bubble/BubbleMain.h"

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

BubbleMain* BubbleMain::getInstance()
{
    return current();
}

} // namespace hd
