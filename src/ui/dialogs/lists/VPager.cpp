/*
 * Places the incoming page just outside the current ones and animates the move, down the list or
 * back up.
 */
#include "ui/dialogs/lists/VPager.h"

#include "platform/display/Sprite.h"

namespace hd {

void VPager::startForward()
{
    _nextPage = fillPage(_currentPosition);
    // Read before addChild, since the new page would add to the container's height.
    _nextPage->setY(_pagesContainer->height());
    _pagesContainer->addChild(_nextPage);
    // An item height of 120.5 with _pattern[1] at 3 gives 361.5, cut to a move of -361.
    animatePageTo(0, -static_cast<int>(firstItemHeight(*_nextPage) * _pattern[1]));
    checkButtons();
}

void VPager::startBackward()
{
    _nextPage = fillPage(_currentPosition);
    _nextPage->setY(-_nextPage->height());
    _pagesContainer->addChild(_nextPage);
    animatePageTo(0, _nextPage->height());
    checkButtons();
}

} // namespace hd
