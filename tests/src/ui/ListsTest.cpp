/*
 * Drives the scrolling lists, the pager, the friend record and the id selector, checking
 * positions, visibility and callbacks. ScrollerTest builds a viewport and a content sprite, hands
 * both to a scroller through setContent, then moves it with scrollTo or simulated touches.
 * PagerTest feeds numbered records to the pager's factory and pages through them. Scroll positions
 * count columns or rows, not pixels. Snaps and slides take time, so a test has to advance the
 * clock before it reads a resting position.
 */
#include "OverlayFixture.h"

#include "ui/UIParser.h"
#include "ui/containers/HScroll.h"
#include "ui/containers/MobileScroll.h"
#include "ui/containers/VScroll.h"
#include "ui/dialogs/lists/FriendData.h"
#include "ui/dialogs/lists/Pager.h"
#include "ui/dialogs/lists/UserIdSelector.h"

#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"

#include <nlohmann/json.hpp>

using namespace hd;
using hd::test::OverlayTest;

namespace {

// Side of an item in pixels. It ties touches to positions: a drag of 20 px changes the position by
// 0.2, and a position of 1 shifts the content by -100.
constexpr double ITEM = 100;

class ScrollerTest : public OverlayTest {
protected:
    void SetUp() override
    {
        OverlayTest::SetUp();
        start();
    }

    /// A viewport of the size given, at the stage's origin, and a list of square items.
    template <class Scroll>
    pf::Ref<Scroll> list(std::string_view layout, double width, double height, int items)
    {
        // Every call replaces the viewport and content members, so after a second list() in one
        // test they refer to the newer pair.
        auto scroll = pf::make<Scroll>(UIParser::parse(layout));
        viewport = pf::make<pf::Sprite>();
        auto box = pf::make<pf::Quad>(width, height);
        // Until setContent runs, this hidden quad is the viewport's one child, so the viewport
        // gets its size from it while drawing nothing.
        box->setVisible(false);
        viewport->addChild(box);
        content = pf::make<pf::Sprite>();
        for (int i = 0; i < items; ++i) {
            content->addChild(pf::make<pf::Quad>(ITEM, ITEM, 0x33aa33));
        }
        // content stays without a parent here. The test passes it to setContent itself, after any
        // setup the scroller needs first.
        driver().stage().addChild(viewport);
        driver().stage().addChild(scroll);
        return scroll;
    }

    /// Drags on the viewport from (x, y) through the places given and holds the finger there.
    void press(double x, double y, std::initializer_list<double> moves, bool vertical = false)
    {
        touch(Kind::Down, x, y);
        for (double to : moves) {
            // Remembered so that lift() releases the finger exactly where it stopped; a release
            // elsewhere would add a further step to the gesture.
            _last = vertical ? pf::Point{x, to} : pf::Point{to, y};
            touch(Kind::Move, _last.x, _last.y);
        }
    }
    // Call it after a press() with at least one move: _last is set by the moves, not by the touch
    // down.
    void lift() { touch(Kind::Up, _last.x, _last.y); }
    void drag(double x, double y, std::initializer_list<double> moves, bool vertical = false)
    {
        press(x, y, moves, vertical);
        lift();
    }

    pf::Ref<pf::Sprite> viewport;
    pf::Ref<pf::Sprite> content;

private:
    pf::Point _last;
};

TEST_F(ScrollerTest, TheGridGivesTheLargestPosition)
{
    struct Case {
        double width, height;
        int items;
        bool vertical;
        double scrollMax;
    };
    // The largest position is the number of columns (rows when vertical) minus those that fit. 7
    // items in one row make 7 columns, 3 fit, so 4. Two by two, 7 items need 4 rows, 2 fit, so 2.
    // In the last case one cell fits out of 4, so 3.
    const Case cases[] = {
        {300, 100, 7, false, 4}, // three columns, one row
        {200, 200, 7, true, 2},  // two by two, rows further
        {300, 100, 3, false, 0}, // fits
        {300, 100, 0, false, 0}, // empty
        {50, 40, 4, false, 3},   // an item larger than the viewport still counts as one cell
    };
    for (const Case& c : cases) {
        // Both branches are brought to Ref<HScroll>, so one set of checks serves the vertical
        // scroller as well.
        pf::Ref<HScroll> scroll = c.vertical ? pf::Ref<HScroll>(list<VScroll>("VScroll", c.width, c.height, c.items))
                                             : list<HScroll>("HScroll", c.width, c.height, c.items);
        scroll->setContent(viewport, content);
        // 9 lies beyond the limit of each case and -1 below zero, so the two calls show the
        // position being clamped at both ends.
        scroll->scrollTo(9);
        EXPECT_DOUBLE_EQ(scroll->scrollMax(), c.scrollMax) << c.width << "x" << c.height << " " << c.items;
        EXPECT_DOUBLE_EQ(scroll->scrollPos(), c.scrollMax);
        EXPECT_EQ(scroll->visible(), c.scrollMax > 0) << "the track shows only with something to scroll";
        scroll->scrollTo(-1);
        EXPECT_DOUBLE_EQ(scroll->scrollPos(), 0);
        EXPECT_DOUBLE_EQ(content->x(), 0);
        EXPECT_DOUBLE_EQ(content->y(), 0);
        scroll->destruct();
    }
}

TEST_F(ScrollerTest, ItemsFillColumnsAndTheHandleFollowsThePosition)
{
    auto scroll = list<HScroll>("HScroll", 300, 200, 7);
    scroll->setContent(viewport, content);
    // With two rows, 7 items take 4 columns, of which 3 fit, hence the largest position of 1
    // checked below.
    ASSERT_EQ(scroll->cols(), 3);
    ASSERT_EQ(scroll->rows(), 2);
    // Down the first column, then the next.
    EXPECT_DOUBLE_EQ(content->getChildAt(1)->x(), 0);
    EXPECT_DOUBLE_EQ(content->getChildAt(1)->y(), 100);
    EXPECT_DOUBLE_EQ(content->getChildAt(2)->x(), 100);
    EXPECT_DOUBLE_EQ(scroll->scrollMax(), 1);
    scroll->scrollTo(1);
    EXPECT_DOUBLE_EQ(content->x(), -100);
    pf::Ref<pf::DisplayObject> handle = scroll->getChild("btn");
    EXPECT_NEAR(handle->x() + handle->width(), scroll->bg()->width() - 4, 1)
        << "the handle reaches the far end of the track, less its offset";
    double seen = -1;
    scroll->onListScroll = [&seen](double position) { seen = position; };
    // scrollTo keeps a fractional position as it is; snapping to a whole column belongs to the end
    // of a drag.
    scroll->scrollTo(0.5);
    EXPECT_DOUBLE_EQ(seen, 0.5);
}

TEST_F(ScrollerTest, TheListFollowsTheFingerPastFivePixelsAndSnapsForward)
{
    auto scroll = list<HScroll>("HScroll", 300, 100, 7);
    scroll->setContent(viewport, content);
    scroll->scrollTo(1);
    drag(150, 50, {146});
    advanceSeconds(1);
    EXPECT_DOUBLE_EQ(scroll->scrollPos(), 1) << "4 px move nothing";

    press(150, 50, {144});
    // Once past the threshold the whole 6 px count, giving 1 + 0.06. If the first five pixels were
    // dropped it would be 1.01.
    EXPECT_NEAR(scroll->scrollPos(), 1.06, 1e-9) << "6 px and the list follows";
    lift();
    advanceSeconds(1);
    EXPECT_DOUBLE_EQ(scroll->scrollPos(), 2) << "a forward drag lands on the next column";
    EXPECT_DOUBLE_EQ(content->x(), -200);

    // To 2.2 with the last move backwards: back to 2.
    press(150, 50, {140, 120, 110, 130});
    // Net travel from 150 to 130 is 20 px forward, hence 2 + 0.2. The snap goes by the last step,
    // 110 to 130, which is backward; judged by net travel the list would land on 3.
    EXPECT_NEAR(scroll->scrollPos(), 2.2, 1e-9);
    lift();
    advanceSeconds(1);
    EXPECT_DOUBLE_EQ(scroll->scrollPos(), 2);
}

TEST_F(ScrollerTest, AVerticalListSnapsTheOtherWayAndItsHandleToTheNearest)
{
    auto scroll = list<VScroll>("VScroll", 100, 300, 7);
    scroll->setContent(viewport, content);
    ASSERT_DOUBLE_EQ(scroll->scrollMax(), 4);
    press(50, 150, {144, 130}, true);
    EXPECT_NEAR(scroll->scrollPos(), 0.2, 1e-9);
    lift();
    advanceSeconds(1);
    EXPECT_DOUBLE_EQ(scroll->scrollPos(), 1);
    EXPECT_DOUBLE_EQ(content->y(), -100);

    // The handle: dragged to 1.4 of the list, it lands on 1.
    pf::Ref<pf::DisplayObject> handle = scroll->getChild("btn");
    // Moves the track clear of the 100 px wide viewport, so that the touch lands on the handle and
    // not on the list. It has to come before the grip point is measured.
    scroll->setX(400);
    // The distance the handle can travel: the track less the handle itself and an offset of 4 px
    // at either end.
    const double free = scroll->bg()->height() - (handle->height() + 2 * 4);
    const pf::Point grip = handle->getBounds(&driver().stage()).center();
    // Where the handle should be for 1.4 out of 4, less how far it has already come. The list
    // rests at 1, a quarter of the way, so the drag covers the remaining tenth of the free length.
    const double wanted = 1.4 * free / 4 - (handle->y() - 4);
    touch(Kind::Down, grip.x, grip.y);
    touch(Kind::Move, grip.x, grip.y + wanted);
    // One pixel of handle travel is worth 4 / free positions, so the tolerance is a single pixel.
    EXPECT_NEAR(scroll->scrollPos(), 1.4, 4.0 / free);
    touch(Kind::Up, grip.x, grip.y + wanted);
    advanceSeconds(1);
    // The handle rounds to the nearest position. A forward drag on the content from 1 to 1.4 would
    // have gone on to 2.
    EXPECT_DOUBLE_EQ(scroll->scrollPos(), 1);
}

TEST_F(ScrollerTest, ADisabledHorizontalListIgnoresTheFinger)
{
    auto scroll = list<HScroll>("HScroll", 300, 100, 7);
    scroll->setContent(viewport, content);
    // For HScroll the flag stops dragging by the content. The vertical and dotted scrollers behave
    // differently, as the test at the end of the file shows.
    scroll->enabled = false;
    drag(150, 50, {130, 100});
    advanceSeconds(1);
    EXPECT_DOUBLE_EQ(scroll->scrollPos(), 0);
}

TEST_F(ScrollerTest, TheDottedScrollerLightsTheMarkAtThePosition)
{
    auto scroll = list<MobileScroll>("MobileScroll", 300, 100, 7);
    scroll->setContent(viewport, content);
    scroll->scrollTo(2);
    const auto& marks = scroll->elements();
    // Positions 0 to 4 call for five marks. The assertion ends the test here if the fifth is
    // missing, before the marks are dereferenced.
    ASSERT_TRUE(marks[4]);
    EXPECT_DOUBLE_EQ(marks[2]->scaleX(), 1.0);
    EXPECT_EQ(marks[2]->frame(), "1");
    EXPECT_DOUBLE_EQ(marks[1]->scaleX(), 0.925);
    EXPECT_EQ(marks[1]->frame(), "2");
    EXPECT_DOUBLE_EQ(marks[3]->scaleX(), 0.925);
    EXPECT_DOUBLE_EQ(content->x(), -200);

    // list() has replaced viewport and content, so the offset checked below belongs to the empty
    // list and not to the one left at -200.
    auto empty = list<MobileScroll>("MobileScroll", 300, 100, 0);
    empty->setContent(viewport, content);
    empty->scrollTo(1);
    EXPECT_DOUBLE_EQ(empty->scrollPos(), 0);
    EXPECT_FALSE(empty->elements()[0]->visible());
    EXPECT_DOUBLE_EQ(content->x(), 0) << "an empty list has no offset";
}

TEST_F(ScrollerTest, ALayoutBuildsItsScrollersAndOneWithoutAHandleIsRefused)
{
    auto panel = pf::make<Container>(UIParser::parse("tests::ListPanel"));
    EXPECT_TRUE(panel->child<VScroll>("v_scroll"));
    EXPECT_TRUE(panel->child<MobileScroll>("dots"));
    // The missing handle is noticed during construction, so make throws and the caller never
    // receives a scroller without one.
    EXPECT_THROW(pf::make<HScroll>(UIParser::parse("tests::ScrollWithoutHandle")), MissingChildError);
}

TEST_F(ScrollerTest, AListMayEndItsScrollerFromItsOwnScrollCall)
{
    auto scroll = list<HScroll>("HScroll", 300, 100, 7);
    scroll->setContent(viewport, content);
    pf::WeakRef<HScroll> watched = scroll;
    int calls = 0;
    scroll->onListScroll = [&scroll, &calls](double position) {
        ++calls;
        if (position > 0.5 && scroll) {
            // Keeps the scroller alive between leaving the stage, which gives up its reference,
            // and destruct(). Since scroll is reset first, the condition above is false on any
            // later call and the teardown runs once.
            pf::Ref<HScroll> ending = scroll;
            scroll.reset();
            ending->removeFromParent();
            ending->destruct();
        }
    };
    // The first move reaches 0.1 and the second 0.9, so the scroller is ended in the middle of a
    // gesture, and the finger lifts after it has gone.
    drag(150, 50, {140, 60});
    advanceSeconds(1);
    EXPECT_FALSE(scroll);
    EXPECT_TRUE(watched.expired());
    EXPECT_EQ(content->parent(), nullptr) << "the owner's list is handed back";
    const int seen = calls;
    // The viewport is still on the stage, so this drag shows that the ended scroller left no
    // working touch handler on it.
    drag(150, 50, {140, 60});
    EXPECT_EQ(calls, seen);
}

class PagerTest : public OverlayTest {
protected:
    void SetUp() override
    {
        OverlayTest::SetUp();
        start();
        // Plain quads will do as buttons: the tests read their visibility and call forward() and
        // backward() directly.
        right = pf::make<pf::Quad>(10, 10);
        left = pf::make<pf::Quad>(10, 10);
    }

    pf::Ref<Pager> pager(int count, bool vertical = false)
    {
        std::vector<std::any> records;
        for (int i = 0; i < count; ++i) {
            // Each record is its own index, which lets the item builder verify that the pager
            // passes matching pairs.
            records.emplace_back(i);
        }
        // A 3X5 page holds 15 records and a 1X6 page 6. currentPosition() is the index of the
        // first record on the page, not a page number: the second page of 16 records reports 15.
        auto made = Pager::factory(
            records,
            [this](const std::any& record, int index) {
                EXPECT_EQ(std::any_cast<int>(record), index);
                ++built;
                return pf::make<Container>(UIParser::parse("ui.test::FriendListItem"));
            },
            vertical ? Pager::PATTER_1X6 : Pager::PATTER_3X5,
            {{std::string(pf::Event::TRIGGERED), [this](pf::Event&) { ++triggered; }}}, vertical);
        made->setButtons(right, left);
        return made;
    }

    pf::Ref<pf::Quad> right;
    pf::Ref<pf::Quad> left;
    int built = 0;
    int triggered = 0;
};

TEST_F(PagerTest, OnePageHidesBothButtons)
{
    // The two limits of a single page: no records at all, and a page filled exactly. In both,
    // forward() and end() must leave the position at 0.
    for (int count : {0, 15}) {
        auto one = pager(count);
        EXPECT_FALSE(right->visible());
        EXPECT_FALSE(left->visible());
        one->forward();
        one->end();
        EXPECT_EQ(one->currentPosition(), 0);
        EXPECT_EQ(one->currentPage()->numChildren(), count);
        one->destruct();
    }
}

TEST_F(PagerTest, PagesSlideOneAtATimeAndOnlyThePageOnScreenExists)
{
    auto paged = pager(16);
    EXPECT_TRUE(right->visible());
    EXPECT_FALSE(left->visible());
    // Down the first column first: record 4 ends the column, 5 begins the next.
    const auto& page = *paged->currentPage();
    EXPECT_DOUBLE_EQ(page.getChildAt(4)->x(), 0);
    EXPECT_DOUBLE_EQ(page.getChildAt(5)->y(), 0);
    EXPECT_GT(page.getChildAt(5)->x(), 0);
    // The handlers given to the factory are attached to the items, so an event sent from one item
    // is enough to reach the counter. page is a plain reference to the first page and must not be
    // used after the slide below replaces it.
    page.getChildAt(3)->dispatchEventWith(std::string(pf::Event::TRIGGERED));
    EXPECT_EQ(triggered, 1);

    paged->forward();
    paged->forward();
    // 0.6 seconds outlasts one slide.
    advanceSeconds(0.6);
    EXPECT_EQ(paged->currentPosition(), 15) << "the second press fell inside the slide";
    EXPECT_EQ(paged->currentPage()->numChildren(), 1);
    EXPECT_DOUBLE_EQ(paged->currentPage()->getChildAt(0)->x(), 0);
    EXPECT_FALSE(right->visible());
    EXPECT_TRUE(left->visible());
    EXPECT_EQ(built, 16);

    paged->backward();
    advanceSeconds(0.6);
    EXPECT_EQ(paged->currentPosition(), 0);
    // Already on the first page, so home() must not start a slide.
    paged->home();
    EXPECT_FALSE(paged->sliding());
    paged->destruct();
}

TEST_F(PagerTest, APagerMayBeEndedFromAnItemsHandler)
{
    // Declared ahead of the factory call so that the handler can capture it by reference and find
    // the finished pager in it when it runs.
    pf::Ref<Pager> paged;
    std::vector<std::any> records{1, 2, 3};
    paged = Pager::factory(
        records, [](const std::any&, int) { return pf::make<Container>(UIParser::parse("ui.test::FriendListItem")); },
        Pager::PATTER_3X5, {{std::string(pf::Event::TRIGGERED), [&paged](pf::Event&) {
                                 paged->destruct();
                                 paged.reset();
                             }}});
    pf::WeakRef<Pager> watched = paged;
    // This reference keeps the item alive while its own handler tears down the pager around it,
    // and allows its parent to be checked afterwards.
    pf::Ref<pf::DisplayObject> item = paged->currentPage()->getChildAt(0);
    item->dispatchEventWith(std::string(pf::Event::TRIGGERED));
    EXPECT_TRUE(watched.expired());
    EXPECT_EQ(item->parent(), nullptr);
}

TEST_F(PagerTest, EndGoesToTheLastPage)
{
    // 30 records fill two pages exactly, so the last one starts at 15 and no empty page follows at
    // 30. One more record opens a third page, starting at 30.
    for (auto [count, last] : {std::pair{30, 15}, std::pair{31, 30}}) {
        auto paged = pager(count);
        paged->end();
        advanceSeconds(0.6);
        EXPECT_EQ(paged->currentPosition(), last) << count;
        paged->destruct();
    }
}

TEST_F(PagerTest, AVerticalPagerSlidesDown)
{
    auto paged = pager(8, true);
    paged->forward();
    advance();
    // During the slide child 0 is the page on its way out, moving up. Once the slide is over,
    // child 0 is the new page, at rest at 0.
    EXPECT_LT(paged->container()->getChildAt(0)->y(), 0);
    advanceSeconds(0.6);
    EXPECT_EQ(paged->currentPosition(), 6);
    EXPECT_EQ(paged->currentPage()->numChildren(), 2);
    EXPECT_DOUBLE_EQ(paged->container()->getChildAt(0)->y(), 0);
    paged->destruct();
}

TEST(FriendDataTest, BlankFilledAndCopied)
{
    FriendData blank;
    EXPECT_EQ(blank.firstName, "John");
    EXPECT_EQ(blank.secondName, "Doe");
    EXPECT_EQ(blank.network_id, "-1");
    EXPECT_EQ(blank.level, -1);
    EXPECT_EQ(blank.score, -1);
    EXPECT_EQ(blank.currentLevelScore, 0);
    blank.setVip(true);
    EXPECT_FALSE(blank.vip());

    // The value types are mixed on purpose for the checks: a numeric id is read as text, a text
    // score as a number and 1 as true. Of the missing fields, secondName becomes empty rather than
    // "Doe", while level keeps the blank value of -1.
    Json profile = Json::parse(R"({"first_name": "Olga", "network_id": 77, "score": "120", "online": 1})");
    FriendData olga(&profile);
    EXPECT_EQ(olga.firstName, "Olga");
    EXPECT_EQ(olga.secondName, "");
    EXPECT_EQ(olga.network_id, "77");
    EXPECT_EQ(olga.photoUrl, "");
    EXPECT_EQ(olga.score, 120);
    EXPECT_TRUE(olga.online);
    EXPECT_EQ(olga.level, -1);

    olga.currentLevelScore = 5;
    olga.me = true;
    FriendData copied = FriendData::copy(olga);
    // The source was online, so the copy resets this field while it carries over the score, the me
    // flag and the id.
    EXPECT_FALSE(copied.online);
    EXPECT_EQ(copied.currentLevelScore, 5);
    EXPECT_TRUE(copied.me);
    EXPECT_EQ(copied.network_id, "77");
}

TEST(UserIdSelectorTest, TogglesAndAnnouncesEachChange)
{
    UserIdSelector& selector = UserIdSelector::instance();
    // The selector is a shared instance, so ids selected elsewhere in the process would upset the
    // counts below.
    selector.clear();
    int changes = 0;
    auto counter = pf::make<pf::EventDispatcher>();
    selector.addEventListener(pf::Event::CHANGE, counter.get(), [&changes](pf::EventDispatcher&) { ++changes; });

    // select() toggles and returns the new state: the first call adds the id, the second removes
    // it, and both announce a change.
    EXPECT_TRUE(selector.select("1"));
    EXPECT_FALSE(selector.select("1"));
    EXPECT_TRUE(selector.getSelected().empty());
    EXPECT_EQ(changes, 2);

    // selectOnly() adds an id without toggling it or dropping the others. The repeated "a" is
    // ignored, so four calls add three changes to the earlier 2, and the ids stay in the order
    // they were added.
    selector.selectOnly("a");
    selector.selectOnly("b");
    selector.selectOnly("a");
    selector.selectOnly("c");
    EXPECT_EQ(changes, 5);
    EXPECT_EQ(selector.getSelected(), (std::vector<std::string>{"a", "b", "c"}));
    selector.unSelectOnly("zz");
    EXPECT_EQ(changes, 5);
    selector.clear();
    // clear() announces one change per id removed, 5 + 3 = 8, and none when nothing is selected.
    EXPECT_EQ(changes, 8);
    EXPECT_TRUE(selector.getSelected().empty());
    selector.clear();
    EXPECT_EQ(changes, 8);
}

} // namespace

TEST_F(ScrollerTest, ADisabledVerticalOrDottedListStillFollowsTheFingerAndSnapsForward)
{
    struct Case {
        const char* name;
        bool dotted;
        bool vertical;
    };
    for (const Case& c :
         {Case{"vertical", false, true}, Case{"dotted across", true, false}, Case{"dotted down", true, true}}) {
        SCOPED_TRACE(c.name);
        const double width = c.vertical ? 100 : 300;
        const double height = c.vertical ? 300 : 100;
        pf::Ref<HScroll> scroll;
        if (c.dotted) {
            auto dots = list<MobileScroll>("MobileScroll", width, height, 7);
            if (c.vertical) {
                // The orientation is set before setContent, so that the content is laid out along
                // the right axis from the start.
                dots->setOrientation(MobileScroll::VERTICAL);
            }
            scroll = dots;
        } else {
            scroll = list<VScroll>("VScroll", width, height, 7);
        }
        scroll->setContent(viewport, content);
        scroll->enabled = false;
        press(50, 50, {44, 30}, c.vertical);
        EXPECT_NEAR(scroll->scrollPos(), 0.2, 1e-9) << "the content drags while the list is disabled";
        lift();
        // The dotted list snaps in its own, shorter time.
        advanceSeconds(c.dotted ? MobileScroll::SNAP_TIME + 0.05 : HScroll::SNAP_TIME + 0.05);
        EXPECT_DOUBLE_EQ(scroll->scrollPos(), 1) << "a forward drag lands on the next item";
        EXPECT_DOUBLE_EQ(c.vertical ? content->y() : content->x(), -100);
        // 20 px backward from 1 gives 0.8, and the backward direction takes it down to 0, although
        // 1 is nearer.
        press(50, 50, {56, 70}, c.vertical);
        EXPECT_NEAR(scroll->scrollPos(), 0.8, 1e-9);
        lift();
        advanceSeconds(1);
        EXPECT_DOUBLE_EQ(scroll->scrollPos(), 0) << "a backward drag lands on the item before";
        scroll->destruct();
        // Each viewport sits at the stage's origin, so one left behind would share that spot with
        // the viewport of the next case.
        viewport->removeFromParent();
        scroll->removeFromParent();
    }
}
