/*
 * Builds one page of items at a time and slides between pages by moving the sprite that holds
 * them. A move first sets _currentPosition, then builds the incoming page from it, places it
 * beside the old one and starts the tween. When the tween ends, the old page is destroyed and the
 * new one takes its place at the origin. _pageTween doubles as the lock: while it is set, page
 * moves return early. The start and tween steps are virtual, so a subclass can replace them and
 * keep the position arithmetic.
 */
#include "ui/dialogs/lists/Pager.h"

#include "ui/Container.h"
#include "ui/dialogs/lists/VPager.h"

#include "platform/display/Juggler.h"
#include "platform/display/Sprite.h"
#include "platform/display/Transitions.h"
#include "platform/display/Tween.h"

#include <algorithm>

namespace hd {

pf::Ref<Pager> Pager::factory(std::vector<std::any> records, ItemFactory itemFactory, Pattern pattern,
                              Handlers handlers, bool vertical)
{
    pf::Ref<Pager> pager = vertical ? pf::Ref<Pager>(pf::make<VPager>()) : pf::make<Pager>();
    pager->_dataProvider = std::move(records);
    pager->_factory = std::move(itemFactory);
    pager->_pattern = pattern;
    pager->_ev = std::move(handlers);
    // build() comes last because it fills the first page, which needs the records, the item
    // factory, the grid and the handlers.
    pager->build();
    return pager;
}

Pager::~Pager() = default;

void Pager::build()
{
    _container = pf::make<pf::Sprite>();
    _pagesContainer = pf::make<pf::Sprite>();
    _container->addChild(_pagesContainer);
    _curPage = fillPage(0);
    _pagesContainer->addChild(_curPage);
}

void Pager::setRect(const pf::Rectangle& rect)
{
    _container->setClipRect(rect);
}

void Pager::setButtons(pf::Ref<pf::DisplayObject> right, pf::Ref<pf::DisplayObject> left)
{
    _btnRight = std::move(right);
    _btnLeft = std::move(left);
    checkButtons();
}

pf::Ref<pf::Sprite> Pager::fillPage(int start)
{
    auto page = pf::make<pf::Sprite>();
    int index = start;
    for (int c = 0; c < _pattern[0]; ++c) {
        // The index runs down a column before moving right: in a 3 by 2 grid, record 3 lands in
        // column 1, row 1.
        for (int r = 0; r < _pattern[1] && index < recordCount(); ++r, ++index) {
            pf::Ref<Container> item = _factory(_dataProvider[index], index);
            if (!item) {
                continue;
            }
            for (const auto& [type, handler] : _ev) {
                // Registered under this pager, which lets clearPage() drop the listeners with
                // removeListenersOf(this).
                item->addEventListener(type, this, [handler = handler](Pager&, pf::Event& event) { handler(event); });
            }
            item->setPosition(c * item->width(), r * item->height());
            page->addChild(item);
        }
    }
    return page;
}

void Pager::clearPage(pf::Ref<pf::Sprite>& page)
{
    if (!page) {
        return;
    }
    for (const pf::Ref<pf::DisplayObject>& child : page->children()) {
        child->removeListenersOf(this);
        if (auto item = std::dynamic_pointer_cast<Container>(child)) {
            item->destruct();
        }
    }
    page->removeFromParent(true);
    page.reset();
}

void Pager::forward()
{
    // With 14 records and 6 to a page the position goes 0, 6, 12 and stops, because 12 + 6 is past
    // the end.
    if (sliding() || _currentPosition + pageLength() >= recordCount()) {
        return;
    }
    _currentPosition += pageLength();
    startForward();
}

void Pager::backward()
{
    if (sliding() || _currentPosition <= 0) {
        return;
    }
    _currentPosition = std::max(0, _currentPosition - pageLength());
    startBackward();
}

void Pager::end()
{
    if (sliding() || _currentPosition + pageLength() >= recordCount()) {
        return;
    }
    const int count = recordCount();
    // An exact multiple needs one less: 12 records by 6 give page 1, position 6, while 14 give
    // page 2, position 12.
    const int lastPage = count % pageLength() == 0 ? count / pageLength() - 1 : count / pageLength();
    _currentPosition = pageLength() * lastPage;
    startForward();
}

void Pager::home()
{
    if (sliding() || _currentPosition <= 0) {
        return;
    }
    _currentPosition = 0;
    startBackward();
}

double Pager::firstItemWidth(const pf::Sprite& page)
{
    return page.numChildren() > 0 ? page.getChildAt(0)->width() : 0;
}

double Pager::firstItemHeight(const pf::Sprite& page)
{
    return page.numChildren() > 0 ? page.getChildAt(0)->height() : 0;
}

void Pager::startForward()
{
    _nextPage = fillPage(_currentPosition);
    _nextPage->setX(_pagesContainer->width());
    _pagesContainer->addChild(_nextPage);
    animatePageTo(-static_cast<int>(firstItemWidth(*_nextPage) * _pattern[0]), 0);
    checkButtons();
}

void Pager::startBackward()
{
    _nextPage = fillPage(_currentPosition);
    // The page starts one width to the left and the container moves right by as much: at 300 wide,
    // -300 + 300 brings it to 0.
    _nextPage->setX(-_nextPage->width());
    _pagesContainer->addChild(_nextPage);
    animatePageTo(_nextPage->width(), 0);
    checkButtons();
}

void Pager::animatePageTo(double x, double y)
{
    _pageTween = pf::Juggler::main().tween(_pagesContainer, SLIDE_TIME, {{"x", x}, {"y", y}}, pf::Transitions::EASE_OUT,
                                           0, pf::weak(this, [](Pager& pager) { pager.pageTweenComplete(); }));
}

void Pager::pageTweenComplete()
{
    _pageTween.reset();
    clearPage(_curPage);
    _curPage = std::move(_nextPage);
    if (_curPage) {
        // Page and container return to 0 together, so the next slide starts from a known origin.
        _curPage->setPosition(0, 0);
    }
    _pagesContainer->setPosition(0, 0);
}

void Pager::checkButtons()
{
    if (!_btnRight || !_btnLeft) {
        return;
    }
    _btnRight->setVisible(_currentPosition + pageLength() < recordCount());
    _btnLeft->setVisible(_currentPosition > 0);
}

void Pager::destruct()
{
    // The tween goes first, so its completion cannot run on cleared pages. In mid-slide both pages
    // exist, hence two clearPage() calls.
    if (_pageTween) {
        pf::Juggler::main().remove(_pageTween.get());
        _pageTween.reset();
    }
    clearPage(_curPage);
    clearPage(_nextPage);
    if (_pagesContainer) {
        _pagesContainer->removeFromParent();
    }
    if (_container) {
        _container->removeFromParent();
    }
    _dataProvider.clear();
    _factory = nullptr;
    _ev.clear();
}

} // namespace hd
