#pragma once

#include "platform/core/Object.h"

#include <any>
#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace pf {
class DisplayObject;
class Event;
class Sprite;
class Tween;
struct Rectangle;
} // namespace pf

namespace hd {

class Container;

/// Shows a list of records as pages of a fixed grid of items and slides to the next or the previous page when the
/// owner's page buttons ask, hiding each button at its end of the list. Only the page on screen is built: a page is
/// made from its records when it comes in and destroyed, items and all, once it has slid away. Items run down the
/// first column, then down the next. A page move asked for while a page slides is dropped.
///
/// The pager is no display object: its owner adds container() to a screen and destructs the pager with it.
class Pager : public pf::Object {
public:
    /// Columns, then rows.
    using Pattern = std::array<int, 2>;
    static constexpr Pattern PATTER_3X2{3, 2};
    static constexpr Pattern PATTER_3X6{3, 6};
    static constexpr Pattern PATTER_3X5{3, 5};
    static constexpr Pattern PATTER_3X4{3, 4};
    static constexpr Pattern PATTER_6X1{6, 1};
    static constexpr Pattern PATTER_7X1{7, 1};
    static constexpr Pattern PATTER_1X6{1, 6};
    static constexpr double SLIDE_TIME = 0.5;

    using ItemFactory = std::function<pf::Ref<Container>(const std::any& record, int index)>;
    using Handlers = std::map<std::string, std::function<void(pf::Event&)>>;

    /// A pager (a vertical one when asked) on its first page.
    static pf::Ref<Pager> factory(std::vector<std::any> records, ItemFactory itemFactory, Pattern pattern = PATTER_3X5,
                                  Handlers handlers = {}, bool vertical = false);

    Pager() = default;
    ~Pager() override;

    /// Clips the root to the rectangle.
    void setRect(const pf::Rectangle& rect);
    const pf::Ref<pf::Sprite>& container() const { return _container; }
    /// Keeps the owner's forward and back buttons and shows or hides them for the page on screen; the owner wires
    /// their presses to forward() and backward().
    void setButtons(pf::Ref<pf::DisplayObject> right, pf::Ref<pf::DisplayObject> left);

    void forward();
    void backward();
    void end();
    void home();

    int pageLength() const { return _pattern[0] * _pattern[1]; }
    int currentPosition() const { return _currentPosition; }
    bool sliding() const { return static_cast<bool>(_pageTween); }
    const pf::Ref<pf::Sprite>& currentPage() const { return _curPage; }

    void destruct();

protected:
    virtual void startForward();
    virtual void startBackward();
    virtual void animatePageTo(double x, double y);
    virtual void pageTweenComplete();
    pf::Ref<pf::Sprite> fillPage(int start);
    void clearPage(pf::Ref<pf::Sprite>& page);
    void checkButtons();
    int recordCount() const { return static_cast<int>(_dataProvider.size()); }
    /// The width and height of the first item of a page, 0 for an empty one.
    static double firstItemWidth(const pf::Sprite& page);
    static double firstItemHeight(const pf::Sprite& page);

    std::vector<std::any> _dataProvider;
    ItemFactory _factory;
    Handlers _ev;
    Pattern _pattern = PATTER_3X5;
    pf::Ref<pf::Sprite> _container;
    pf::Ref<pf::Sprite> _pagesContainer;
    pf::Ref<pf::Sprite> _curPage;
    pf::Ref<pf::Sprite> _nextPage;
    pf::Ref<pf::Tween> _pageTween;
    pf::Ref<pf::DisplayObject> _btnRight;
    pf::Ref<pf::DisplayObject> _btnLeft;
    int _currentPosition = 0;

private:
    void build();
};

} // namespace hd
