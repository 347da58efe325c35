#include "ui/containers/MobileScroll.h"

#include "utils/PivotPoint.h"

#include <cmath>
#include <string>

namespace hd {

namespace {

/// Half the spacing of the marks, as a share of the list: within it a mark counts as standing at the position.
constexpr double LIT_DISTANCE = 0.125;

} // namespace

void MobileScroll::initBtn()
{
    for (int k = 0; k < ELEMENTS_NUMBER; ++k) {
        _elements[k] = child<Container>("shape_" + std::to_string(k + 1));
        // The marks grow and shrink about their centres.
        if (_elements[k]) {
            PivotPoint::center(*_elements[k]);
        }
    }
}

void MobileScroll::updateScroll()
{
    const bool nothingToScroll = _scrollMax <= 0;
    const double p = nothingToScroll ? 0 : _scrollPos / _scrollMax;
    for (int k = 0; k < ELEMENTS_NUMBER; ++k) {
        Container& mark = *getChild<Container>("shape_" + std::to_string(k + 1));
        mark.setVisible(!nothingToScroll);
        if (nothingToScroll) {
            continue;
        }
        const double d = std::abs(k / 4.0 - p);
        mark.setScale(MIN_SCALE + (1 - MIN_SCALE) * (1 - d));
        mark.setFrame(std::string(d < LIT_DISTANCE ? LIT_FRAME : DIM_FRAME));
    }
    if (_content) {
        if (isVertical()) {
            _content->setY(-_step * _scrollPos);
        } else {
            _content->setX(-_step * _scrollPos);
        }
    }
    if (onListScroll) {
        onListScroll(_scrollPos);
    }
}

} // namespace hd
