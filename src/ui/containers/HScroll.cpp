/*
 * Scrolls a grid of items behind a clipped viewport along one axis, chosen by vertical(), and
 * keeps a handle on a track in step with it. The position counts grid lines, not pixels; _step is
 * the pixel length of one line. setContent must come first, since it measures the grid, places the
 * items and starts listening for touches. Drags on the content or the handle, the snap tween and
 * updateCount all go through scrollTo, which limits the position before updateScroll moves the
 * content and handle and calls onListScroll.
 */
#include "ui/containers/HScroll.h"

#include "platform/display/Image.h"
#include "platform/display/Juggler.h"
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "platform/display/TouchEvent.h"
#include "platform/display/Transitions.h"
#include "platform/display/Tween.h"

#include <algorithm>
#include <cmath>

namespace hd {

namespace {

constexpr std::string_view HANDLE = "btn";
// The snap tween reads and writes the position under this name, through numberProperty and
// setNumberProperty.
constexpr std::string_view SCROLL_POS = "scrollPos";

/// How many items of a size fit across a length; at least one, so that an item larger than the viewport, or one
/// without size, still makes a grid of one cell and no division by nothing.
int fitting(double length, double item)
{
    if (item <= 0) {
        return 1;
    }
    // Rounds to the nearest count, not down: items of 110 in a length of 300 give 2.73, hence 3
    // cells slightly narrower than the items.
    return std::max(1, static_cast<int>(std::lround(length / item)));
}

} // namespace

HScroll::HScroll(LayoutConfig config) : HScroll(std::move(config), true) {}

HScroll::HScroll(LayoutConfig config, bool withHandle) : Container(std::move(config)), _withHandle(withHandle) {}

HScroll::~HScroll() = default;

void HScroll::construct()
{
    Container::construct();
    initBtn();
}

void HScroll::initBtn()
{
    if (!_withHandle) {
        return;
    }
    _btn = getChild(HANDLE);
    _btn->addEventListener(pf::TouchEvent::TOUCH, this, &HScroll::onHandleTouch);
    // The gap before the handle is counted on both sides: a handle 20 wide at x = 3 takes 26 of
    // the track. handleOffset gets the 3 back from these sizes.
    SCROLL_BTN_WIDTH = _btn->width() + 2 * _btn->x();
    SCROLL_BTN_HEIGHT = _btn->height() + 2 * _btn->y();
}

// An item size of zero or less means the first child's own size is used. Both sizes are kept,
// because updateCount measures with them again and setContentPosition places by them.
void HScroll::measureGrid(double step, int itemWidth, int itemHeight)
{
    customW = itemWidth;
    customH = itemHeight;
    const int count = _content ? _content->numChildren() : 0;
    if (count == 0) {
        _cols = emptyGrid();
        _rows = emptyGrid();
    } else {
        pf::Ref<pf::DisplayObject> first = _content->getChildAt(0);
        _cols = fitting(_viewWidth, itemWidth > 0 ? itemWidth : first->width());
        _rows = fitting(_viewHeight, itemHeight > 0 ? itemHeight : first->height());
    }
    if (_cols == 0 || _rows == 0) {
        // A zero step also makes applyDrag ignore drags, which would otherwise divide by it.
        _step = 0;
    } else if (vertical()) {
        _step = _viewHeight / _rows;
    } else if (step > 0 && usesHitRectangle()) {
        // A caller's step counts only for a horizontal scroller with a hit rectangle; otherwise
        // the view is split evenly among its lines.
        _step = step;
    } else {
        _step = _viewWidth / _cols;
    }
    setScrollMax(count);
}

void HScroll::setScrollMax(int count)
{
    const int shown = _cols * _rows;
    if (count <= shown || shown == 0) {
        _scrollMax = 0;
        return;
    }
    // The maximum counts whole lines, and a part-filled last line needs a full one. Horizontally,
    // 11 items in 4 columns by 2 rows leave 3 unseen; 3 / 2 rounds up to 2 lines.
    const int across = vertical() ? _cols : _rows;
    _scrollMax = std::ceil(static_cast<double>(count - shown) / across);
}

void HScroll::setContent(pf::Ref<pf::Sprite> viewport, pf::Ref<pf::Sprite> content, double step, int itemWidth,
                         int itemHeight, bool evenlyOnY)
{
    _viewport = std::move(viewport);
    _content = std::move(content);
    placeContentEvenlyOnY = evenlyOnY;
    // The size is taken before the content is added below, so the items do not count in it.
    _viewWidth = _viewport->width();
    _viewHeight = _viewport->height();
    measureGrid(step, itemWidth, itemHeight);
    setContentPosition();
    _viewport->setClipRect(pf::Rectangle{0, 0, _viewWidth, _viewHeight});
    _viewport->addChild(_content);
    _viewport->addEventListener(pf::TouchEvent::TOUCH, this, &HScroll::onViewportTouch);
    if (usesHitRectangle()) {
        // The see-through quad lies behind the items, so a drag can also start in the gaps between
        // them.
        _quadBack = pf::make<pf::Quad>(_viewWidth, _viewHeight, 0);
        _quadBack->setAlpha(0);
        _viewport->addChildAt(_quadBack, 0);
        // The flag must change together with the real visibility, because showIndicator does
        // nothing when the flag already matches. The bar stays hidden until an updateScroll finds
        // something to scroll.
        _isVisible = false;
        setVisible(false);
        if (_btn) {
            _btn->setVisible(false);
        }
    }
}

void HScroll::setContentPosition()
{
    if (!_content || _content->numChildren() == 0 || _cols == 0 || _rows == 0) {
        return;
    }
    const int cw = static_cast<int>(_viewWidth / _cols);
    const int ch = static_cast<int>(_viewHeight / _rows);
    // The first item's bounds centre all the others in their cells, so the items are expected to
    // be alike in size.
    const pf::Rectangle b = _content->getChildAt(0)->getBounds(_content->getChildAt(0).get());
    for (int i = 0; i < _content->numChildren(); ++i) {
        pf::Ref<pf::DisplayObject> item = _content->getChildAt(i);
        // A vertical grid fills row by row, a horizontal one column by column: with 2 rows, item 5
        // goes to column 2, row 1, both counted from 0.
        const int c = vertical() ? i % _cols : i / _rows;
        const int r = vertical() ? i / _cols : i % _rows;
        double ox = 0;
        double oy = 0;
        const auto* asContainer = dynamic_cast<const Container*>(item.get());
        if (usesPivotOffset() && asContainer != nullptr && asContainer->pivotIsInCenter) {
            // An item with its pivot in the centre is placed by its middle, so half its size is
            // added to the corner position.
            ox = static_cast<int>((customW != 0 ? customW : item->width()) / 2);
            oy = static_cast<int>((customH != 0 ? customH : item->height()) / 2);
        }
        // In cells 100 wide, an item 80 wide with bounds from 0 in column 2 lands at 200 + 10 =
        // 210, before any pivot offset.
        const double x = std::floor(c * cw + (cw - b.width) / 2 - b.x) + ox;
        double y = 0;
        if (placeContentEvenlyOnY || !usesPivotOffset()) {
            y = std::floor(r * ch + (ch - b.height) / 2 - b.y) + oy;
        } else {
            const double itemHeight = customH != 0 ? customH : item->height();
            // Stacking goes by the item's index, not its row, so it suits a single column: item 2
            // of height 50 starts at 100 + STACK_TOP.
            y = std::floor(i * itemHeight + STACK_TOP) + oy;
        }
        item->setPosition(x, y);
    }
}

// For use after items were added or removed. It measures again and pulls the position back inside
// the new range, but does not place the items; that is setContentPosition's work.
void HScroll::updateCount()
{
    if (!_content) {
        return;
    }
    measureGrid(vertical() ? 0 : _step, customW, customH);
    scrollTo(_scrollPos);
}

void HScroll::scrollTo(double position)
{
    if (_scrollMax <= 0) {
        _scrollMax = 0;
        _scrollPos = 0;
    } else {
        _scrollPos = std::clamp(position, 0.0, _scrollMax);
    }
    // Runs even when nothing can scroll, so the content returns to its start and the bar hides.
    updateScroll();
}

double HScroll::trackLength() const
{
    if (!_bg) {
        return 0;
    }
    return vertical() ? _bg->height() : _bg->width();
}

double HScroll::handleLength() const
{
    return vertical() ? SCROLL_BTN_HEIGHT : SCROLL_BTN_WIDTH;
}

double HScroll::handleOffset() const
{
    if (!_btn) {
        return 0;
    }
    return (handleLength() - (vertical() ? _btn->height() : _btn->width())) / 2;
}

void HScroll::showIndicator(bool shown)
{
    if (_isVisible == shown) {
        return;
    }
    _isVisible = shown;
    setVisible(shown);
    if (_btn) {
        _btn->setVisible(shown);
    }
}

void HScroll::updateScroll()
{
    if (_scrollMax <= 0) {
        showIndicator(false);
    } else {
        showIndicator(true);
        if (_btn) {
            // The handle travels the track less its own length: with a track of 200, a handle
            // length of 26 and an offset of 3, position 2 of 4 gives 3 + 174 / 2 = 90.
            const double place = handleOffset() + (trackLength() - handleLength()) * _scrollPos / _scrollMax;
            if (vertical()) {
                _btn->setY(place);
            } else {
                _btn->setX(place);
            }
        }
    }
    if (_content) {
        if (vertical()) {
            _content->setY(-_step * _scrollPos);
        } else {
            _content->setX(-_step * _scrollPos);
        }
    }
    if (onListScroll) {
        onListScroll(_scrollPos);
    }
}

void HScroll::stopSnap()
{
    if (_tw) {
        pf::Juggler::main().remove(_tw.get());
        _tw.reset();
    }
}

void HScroll::onViewportTouch(pf::Event& event)
{
    onScrollContent(static_cast<pf::TouchEvent&>(event));
}

void HScroll::onHandleTouch(pf::Event& event)
{
    onScroll(static_cast<pf::TouchEvent&>(event));
}

void HScroll::applyDrag(const pf::Touch& touch)
{
    if (_step <= 0) {
        return;
    }
    const pf::Point movement = touch.getMovement(*_viewport);
    const double along = vertical() ? movement.y : movement.x;
    setLastStep(dragStep(along));
    // Content follows the finger, so the position runs against it: with a step of 100, a move of
    // -30 adds 0.3 of a line.
    scrollTo(_scrollPos - along / _step);
}

void HScroll::onScrollContent(pf::TouchEvent& event)
{
    const pf::Touch* touch = event.getTouch(_viewport.get());
    if (touch == nullptr) {
        _scrollingContent = false;
        return;
    }
    if (!enabled && !contentDragWhileDisabled()) {
        return;
    }
    switch (touch->phase) {
    case pf::TouchPhase::Began:
        stopSnap();
        _scrollPoint = pf::Point{touch->globalX, touch->globalY};
        _scrollingContent = false;
        break;
    case pf::TouchPhase::Moved:
        if (_scrollingContent || _tw) {
            applyDrag(*touch);
        } else if (_scrollPoint) {
            const double travelled = vertical() ? touch->globalY - _scrollPoint->y : touch->globalX - _scrollPoint->x;
            // Until the finger has gone this far along the scroll axis nothing moves, so a
            // slightly unsteady tap does not scroll the list.
            if (std::abs(travelled) > SCROLLER_THRESHOLD) {
                _scrollingContent = true;
                stopSnap();
                applyDrag(*touch);
            }
        }
        break;
    case pf::TouchPhase::Ended:
        _scrollPoint.reset();
        _scrollingContent = false;
        if (alignAtEnd) {
            align();
        }
        break;
    default:
        break;
    }
}

void HScroll::onScroll(pf::TouchEvent& event)
{
    if (!enabled || !_btn) {
        return;
    }
    const pf::Touch* touch = event.getTouch(_btn.get());
    if (touch == nullptr || touch->phase == pf::TouchPhase::Hover) {
        return;
    }
    if (touch->phase == pf::TouchPhase::Moved) {
        const pf::Point movement = touch->getMovement(*this);
        const double free = trackLength() - handleLength();
        const double offset = handleOffset();
        double place = (vertical() ? _btn->y() : _btn->x()) - offset + (vertical() ? movement.y : movement.x);
        // The inner max keeps the clamp's upper bound from falling below zero when the handle is
        // longer than the track.
        place = std::clamp(std::trunc(place), 0.0, std::max(0.0, free));
        // The reverse of the sum in updateScroll: a place of 87 on 174 free pixels with a maximum
        // of 4 gives position 2.
        scrollTo(free > 0 ? place * _scrollMax / free : 0);
        // A handle drag leaves no direction behind, so align goes to the nearest line.
        setLastStep(0);
    } else if (touch->phase == pf::TouchPhase::Ended && alignAtEnd) {
        align();
    }
}

void HScroll::align()
{
    // Without a direction 2.3 snaps to 2. With a positive last step it goes to 3 if
    // forwardSnapsUp() holds and to 2 if not; a negative one reverses this. The maximum is whole,
    // so rounding up cannot pass it.
    double target = std::round(_scrollPos);
    if (lastStep() > 0) {
        target = forwardSnapsUp() ? std::ceil(_scrollPos) : std::floor(_scrollPos);
    } else if (lastStep() < 0) {
        target = forwardSnapsUp() ? std::floor(_scrollPos) : std::ceil(_scrollPos);
    }
    stopSnap();
    _tw = pf::Juggler::main().tween(self<HScroll>(), snapTime(), {{SCROLL_POS, target}}, pf::Transitions::EASE_OUT, 0,
                                    pf::weak(this, [](HScroll& scroll) { scroll._tw.reset(); }));
}

std::optional<double> HScroll::numberProperty(std::string_view name) const
{
    if (name == SCROLL_POS) {
        return _scrollPos;
    }
    return Container::numberProperty(name);
}

bool HScroll::setNumberProperty(std::string_view name, double value)
{
    if (name == SCROLL_POS) {
        scrollTo(value);
        return true;
    }
    return Container::setNumberProperty(name, value);
}

void HScroll::destruct()
{
    // Comes first, so that the tween no longer writes positions while the parts are taken away.
    stopSnap();
    if (_viewport) {
        if (_content) {
            // The content is taken out before removeChildren clears the viewport, so that call's
            // true flag does not apply to it.
            _viewport->removeChild(_content);
        }
        if (_quadBack) {
            _viewport->removeChild(_quadBack, true);
        }
        _viewport->removeEventListener(pf::TouchEvent::TOUCH, this, &HScroll::onViewportTouch);
        _viewport->removeChildren(0, -1, true);
    }
    if (_btn) {
        _btn->removeEventListener(pf::TouchEvent::TOUCH, this, &HScroll::onHandleTouch);
    }
    // The references go only after the listeners are removed, since removing them needs the
    // viewport and the handle.
    _quadBack.reset();
    _content.reset();
    _viewport.reset();
    _btn.reset();
    Container::destruct();
}

} // namespace hd
