#pragma once

#include "ui/Container.h"

#include <functional>

namespace pf {
class Quad;
class Sprite;
class Touch;
class TouchEvent;
class Tween;
} // namespace pf

namespace hd {

/// A horizontal scroller: it moves the owner's list of equal items through a clipped viewport one column at a time
/// and snaps to a whole column when the finger lets go. The scroller itself is the indicator, a track (the layout's
/// background) with a draggable handle "btn"; the list lives in a viewport and a content sprite that the owner hands
/// over with setContent, once per list, and then places with scrollTo.
///
/// Positions count columns (rows for the vertical kinds) and always lie within 0 ... scrollMax(). A touch on the
/// viewport drags the list once it has gone SCROLLER_THRESHOLD pixels; its end snaps to the next whole position in
/// the direction the finger last moved.
class HScroll : public Container {
public:
    static constexpr double SCROLLER_THRESHOLD = 5;
    static constexpr double SNAP_TIME = 0.7;
    /// Where items stack when they are not centred in their rows.
    static constexpr double STACK_TOP = 20;

    explicit HScroll(LayoutConfig config);
    ~HScroll() override;

    /// Lays the items of content out in the viewport, clips the viewport to its size as it is now and listens to
    /// touches on it. A step of 0 takes the viewport's width over the columns; item sizes of 0 measure the first item.
    virtual void setContent(pf::Ref<pf::Sprite> viewport, pf::Ref<pf::Sprite> content, double step = 0,
                            int itemWidth = 0, int itemHeight = 0, bool placeContentEvenlyOnY = true);
    /// Lays the items out again, after the owner changed them.
    virtual void setContentPosition();
    /// Counts the items again after the owner took some out or put some in, so that the list scrolls no further
    /// than its items reach; the items stay where the owner put them.
    void updateCount();

    /// Clamps the position to 0 ... scrollMax and shows it; with nothing to scroll both become 0.
    void scrollTo(double position);
    double scrollPos() const { return _scrollPos; }
    void setScrollPos(double position) { scrollTo(position); }
    double scrollMax() const { return _scrollMax; }
    double step() const { return _step; }
    int cols() const { return _cols; }
    int rows() const { return _rows; }

    void destruct() override;

    /// Snap to a whole position when a drag ends.
    bool alignAtEnd = true;
    /// While false, drags move nothing (which drags depends on the kind).
    bool enabled = true;
    bool placeContentEvenlyOnY = true;
    int customW = 0;
    int customH = 0;
    /// Called with the position after every update.
    std::function<void(double)> onListScroll;

    std::optional<double> numberProperty(std::string_view name) const override;
    bool setNumberProperty(std::string_view name, double value) override;

protected:
    /// A scroller that builds itself from the layout later (the kinds without a handle).
    explicit HScroll(LayoutConfig config, bool withHandle);

    void construct() override;

    /// Finds the handle and listens to it.
    virtual void initBtn();
    virtual void setScrollMax(int count);
    virtual void onScrollContent(pf::TouchEvent& event);
    virtual void onScroll(pf::TouchEvent& event);
    /// Snaps to the whole position that the last drag step points at, or the nearest one.
    virtual void align();
    virtual void updateScroll();

    virtual bool vertical() const { return false; }
    /// The step the drag keeps, from the finger's movement in pixels along the axis.
    virtual double dragStep(double movement) const { return -movement / _step; }
    /// The last drag step, which chooses the snap's direction.
    virtual double lastStep() const { return _dx; }
    virtual void setLastStep(double value) { _dx = value; }
    /// Whether a step forward (> 0) snaps up to the next whole position.
    virtual bool forwardSnapsUp() const { return true; }
    virtual double snapTime() const { return SNAP_TIME; }
    /// Whether touches on the viewport may move the list while enabled is false.
    virtual bool contentDragWhileDisabled() const { return false; }
    /// The offset of an item whose pivot lies at its centre.
    virtual bool usesPivotOffset() const { return true; }
    virtual bool usesHitRectangle() const { return true; }
    /// The number of items that would make an empty list, read by the grid: 1 here, 0 for the dotted kind.
    virtual int emptyGrid() const { return 1; }

    /// Measures the grid for the viewport and the items.
    void measureGrid(double step, int itemWidth, int itemHeight);
    void stopSnap();
    /// The track's length and the handle's along the axis.
    double trackLength() const;
    double handleLength() const;
    double handleOffset() const;
    void showIndicator(bool shown);

    pf::Ref<pf::Sprite> _viewport;
    pf::Ref<pf::Sprite> _content;
    pf::Ref<pf::DisplayObject> _btn;
    pf::Ref<pf::Quad> _quadBack;
    pf::Ref<pf::Tween> _tw;
    std::optional<pf::Point> _scrollPoint;
    bool _scrollingContent = false;
    double _scrollMax = 1;
    double _scrollPos = 0;
    double _step = 0;
    double _dx = 0;
    int _cols = 1;
    int _rows = 1;
    double _viewWidth = 0;
    double _viewHeight = 0;
    bool _isVisible = false;
    /// The handle's size plus twice its offset, along each axis.
    double SCROLL_BTN_WIDTH = 26;
    double SCROLL_BTN_HEIGHT = 26;

private:
    void onViewportTouch(pf::Event& event);
    void onHandleTouch(pf::Event& event);
    void applyDrag(const pf::Touch& touch);

    bool _withHandle = true;
};

} // namespace hd
