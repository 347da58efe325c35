/*
 * Checks how display objects behave once they are joined in a tree: bounds and hit tests through
 * nested transforms, child order, event routes and frame ticks, and lastly the sizes and disposal
 * of textures. The tests build small trees with make and compare the results with numbers worked
 * out by hand. A parent holds counted references to its children, so the lifetime test watches its
 * object through a WeakRef. Time passes only when a test calls advanceTime.
 */
#include "platform/display/Bitmap.h"
#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/display/Texture.h"

#include <gtest/gtest.h>

#include <numbers>
#include <string>
#include <vector>

namespace pf {
namespace {

constexpr double PI = std::numbers::pi;

// Compares field by field with a small tolerance, since rotation by PI goes through sines and
// cosines that don't come out as exact zeros or ones.
void expectRect(const Rectangle& actual, const Rectangle& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-9);
    EXPECT_NEAR(actual.y, expected.y, 1e-9);
    EXPECT_NEAR(actual.width, expected.width, 1e-9);
    EXPECT_NEAR(actual.height, expected.height, 1e-9);
}

// One row of the table below. The first group of numbers is applied to the quad in its parent's
// space, while the rectangle and both points are in global space.
struct Placement {
    const char* what;
    double x, y, pivotX, pivotY, scaleX, scaleY, rotation;
    Rectangle globalBounds; // of a 40 x 20 quad inside a parent at (100, 50) scaled 2
    Point inside;           // a global point on the quad
    Point outside;          // a global point in its bounding box but off the quad, or beside it
};

TEST(SceneGraph, BoundsAndHitsAcrossSpaces)
{
    // The quad is 40 x 20; its parent stands at (100, 50) with scale 2, so global = 100 + 2 * local.
    const Placement cases[] = {
        {"plain", 10, 5, 0, 0, 1, 1, 0, {120, 60, 80, 40}, {121, 61}, {119, 61}},
        {"pivot", 10, 5, 20, 10, 1, 1, 0, {80, 40, 80, 40}, {81, 41}, {161, 41}},
        {"negative x scale", 10, 5, 0, 0, -1, 1, 0, {40, 60, 80, 40}, {119, 61}, {121, 61}},
        {"negative both with pivot", 0, 0, 40, 20, -0.5, -0.5, 0, {100, 50, 40, 20}, {139, 69}, {99, 51}},
        {"quarter turn", 0, 0, 0, 0, 1, 1, PI / 2, {60, 50, 40, 80}, {99, 51}, {101, 51}},
        {"half turn about pivot", 10, 5, 20, 10, 1, 1, PI, {80, 40, 80, 40}, {81, 41}, {161, 41}},
    };
    for (const Placement& c : cases) {
        SCOPED_TRACE(c.what);
        auto stage = make<Stage>(400, 400);
        auto parent = make<Sprite>();
        parent->setPosition(100, 50);
        parent->setScale(2);
        stage->addChild(parent);
        auto quad = make<Quad>(40, 20, 0xff0000);
        quad->setPosition(c.x, c.y);
        quad->setPivotX(c.pivotX);
        quad->setPivotY(c.pivotY);
        quad->setScaleX(c.scaleX);
        quad->setScaleY(c.scaleY);
        quad->setRotation(c.rotation);
        parent->addChild(quad);

        // The stage itself has no transform here, so global space and stage space must agree. In
        // its own space the quad stays 40 x 20 however it is turned or mirrored.
        expectRect(quad->getBounds(nullptr), c.globalBounds);
        expectRect(quad->getBounds(stage.get()), c.globalBounds);
        expectRect(quad->getBounds(quad.get()), {0, 0, 40, 20});
        Rectangle inParent = quad->getBounds(parent.get());
        EXPECT_NEAR(inParent.width, c.globalBounds.width / 2, 1e-9);
        // width() is measured in the parent's space, so it includes the quad's own scale and
        // rotation but not the parent's scale of 2. After the quarter turn it is 20, the old
        // height.
        EXPECT_NEAR(quad->width(), c.globalBounds.width / 2, 1e-9);

        // The two conversions must undo each other, also where a negative scale or a pivot is
        // involved.
        Point local = quad->globalToLocal(c.inside);
        Point back = quad->localToGlobal(local);
        EXPECT_NEAR(back.x, c.inside.x, 1e-9);
        EXPECT_NEAR(back.y, c.inside.y, 1e-9);
        EXPECT_EQ(stage->hitTest(c.inside), quad);
        EXPECT_NE(stage->hitTest(c.outside), quad);
    }
}

TEST(SceneGraph, InvisibleChildrenCountInBoundsButAreNotHit)
{
    auto stage = make<Stage>(400, 400);
    auto box = make<Sprite>();
    stage->addChild(box);
    auto seen = make<Quad>(10, 10);
    auto hidden = make<Quad>(10, 10);
    hidden->setPosition(50, 50);
    hidden->setVisible(false);
    auto deaf = make<Quad>(10, 10);
    deaf->setPosition(100, 0);
    deaf->setTouchable(false);
    box->addChild(seen);
    box->addChild(hidden);
    box->addChild(deaf);

    // The union of the three quads: deaf reaches x = 110 and hidden reaches y = 60. Neither the
    // invisible nor the untouchable one is left out.
    expectRect(box->getBounds(nullptr), {0, 0, 110, 60});
    EXPECT_EQ(stage->hitTest({5, 5}), seen);
    // With the quad passed over, the hit falls through to the stage and not to box, as a sprite
    // offers no area of its own.
    EXPECT_EQ(stage->hitTest({55, 55}), stage);
    EXPECT_EQ(stage->hitTest({105, 5}), stage);
    // Switching touch off on a container shuts off its whole subtree, even a child that is
    // touchable itself.
    box->setTouchable(false);
    EXPECT_EQ(stage->hitTest({5, 5}), stage);
}

TEST(SceneGraph, WidthAndHeightSettersScaleAndKeepMirroring)
{
    auto quad = make<Quad>(40, 20);
    quad->setScaleX(-1);
    // The setter turns a size into a scale: 80 / 40 gives 2, and the sign of the earlier -1 is
    // kept, so scaleX becomes -2. The height gives 10 / 20 = 0.5.
    quad->setWidth(80);
    quad->setHeight(10);
    EXPECT_DOUBLE_EQ(quad->scaleX(), -2);
    EXPECT_DOUBLE_EQ(quad->scaleY(), 0.5);
    EXPECT_DOUBLE_EQ(quad->width(), 80);
    // Access by name goes through the same rule, so a width of 40 brings scaleX back to -1. An
    // unknown name is answered with false.
    EXPECT_TRUE(quad->setNumberProperty("width", 40));
    EXPECT_DOUBLE_EQ(*quad->numberProperty("scaleX"), -1);
    EXPECT_FALSE(quad->setNumberProperty("nonsense", 1));
}

TEST(SceneGraph, ChildOperations)
{
    auto box = make<Sprite>();
    std::vector<Ref<DisplayObject>> kids;
    for (const char* name : {"a", "b", "c", "d"}) {
        auto quad = make<Quad>(1, 1);
        quad->setName(name);
        box->addChild(quad);
        kids.push_back(quad);
    }
    // Reads the child list anew at each call, so a string such as "dbca" shows the order from back
    // index 0 upwards.
    auto names = [&] {
        std::string all;
        for (const auto& child : box->children()) {
            all += child->name();
        }
        return all;
    };
    box->swapChildren(kids[0], kids[3]);
    EXPECT_EQ(names(), "dbca");
    box->setChildIndex(kids[0], 0);
    EXPECT_EQ(names(), "adbc");
    // Adding a child that is already in the box moves it instead of listing it twice: "adbc"
    // becomes "acdb".
    box->addChildAt(kids[2], 1);
    EXPECT_EQ(names(), "acdb");
    box->sortChildren([](const DisplayObject& l, const DisplayObject& r) { return l.name() < r.name(); });
    EXPECT_EQ(names(), "abcd");
    EXPECT_EQ(box->getChildByName("c"), kids[2]);
    // A negative index counts from the end, so -1 is the last child. An index past the end gives
    // null here, while addChildAt below throws.
    EXPECT_EQ(box->getChildAt(-1), kids[3]);
    EXPECT_EQ(box->getChildAt(9), nullptr);
    EXPECT_TRUE(box->contains(kids[1].get()));
    // The end index is included: 1 to 2 takes out both b and c, and their parent is cleared.
    box->removeChildren(1, 2);
    EXPECT_EQ(names(), "ad");
    EXPECT_EQ(kids[1]->parent(), nullptr);

    auto other = make<Sprite>();
    // A child has one parent at a time, so adding it elsewhere takes it out of box without a
    // separate removal.
    other->addChild(kids[0]);
    EXPECT_EQ(names(), "d");
    EXPECT_EQ(kids[0]->parent(), other.get());
    EXPECT_THROW(box->addChildAt(make<Quad>(), 5), std::out_of_range);
}

TEST(SceneGraph, StageEventsReachTheWholeBranch)
{
    auto stage = make<Stage>(100, 100);
    auto branch = make<Sprite>();
    auto leaf = make<Quad>(1, 1);
    branch->addChild(leaf);
    std::vector<std::string> heard;
    auto listen = [&](const Ref<DisplayObject>& object, const std::string& who) {
        for (std::string_view type : {Event::ADDED, Event::ADDED_TO_STAGE, Event::REMOVED, Event::REMOVED_FROM_STAGE}) {
            // The name is captured by value because the listener outlives this call, while heard
            // lives in the test body.
            object->addEventListener(type, object.get(), [&heard, who](DisplayObject&, Event& event) {
                // Keeps only events sent to the object itself. One that bubbled up from leaf would
                // arrive at branch with another target and must not be logged as the branch's own.
                if (event.target() == event.currentTarget()) {
                    heard.push_back(who + ":" + event.type());
                }
            });
        }
    };
    listen(branch, "branch");
    listen(leaf, "leaf");
    stage->addChild(branch);
    branch->removeFromParent();
    // Only branch is added or removed, but the stage events go to its descendants too, parent
    // before child. The leaf joined branch before it was listening, so its own added event is not
    // in the list.
    EXPECT_EQ(heard, (std::vector<std::string>{"branch:added", "branch:addedToStage", "leaf:addedToStage",
                                               "branch:removed", "branch:removedFromStage", "leaf:removedFromStage"}));
}

TEST(SceneGraph, BubblingEventsClimbUntilStopped)
{
    auto top = make<Sprite>();
    auto middle = make<Sprite>();
    auto leaf = make<Quad>();
    top->addChild(middle);
    middle->addChild(leaf);
    std::vector<std::string> order;
    top->addEventListener("poke", top.get(), [&](DisplayObject&) { order.push_back("top"); });
    middle->addEventListener("poke", middle.get(), [&](DisplayObject&, Event& e) {
        order.push_back("middle");
        // An event sent without data reads as false here, so the first poke goes on to top.
        if (e.dataAs<bool>()) {
            e.stopPropagation();
        }
    });
    leaf->dispatchEventWith("poke", true);
    leaf->dispatchEventWith("poke", true, true);
    leaf->dispatchEventWith("poke", false);
    // The first poke gives middle and top, the second is stopped at middle, and the third does not
    // bubble, so it stays at leaf, where nobody listens.
    EXPECT_EQ(order, (std::vector<std::string>{"middle", "top", "middle"}));
}

/// Removes itself from the stage and drops the last reference to itself in its own frame listener.
class SelfDropper : public Quad {
public:
    // Static, so the count can still be read after the object is gone.
    static inline int frames = 0;
    // The one strong reference besides the stage's. Being static, it can be cleared from inside
    // the listener.
    static inline Ref<SelfDropper> holder;

protected:
    void construct() override
    {
        Quad::construct();
        addEventListener(Event::ENTER_FRAME, this, &SelfDropper::onFrame);
    }

private:
    void onFrame(Event& event)
    {
        ++frames;
        // The frame event carries the time handed to advanceTime.
        EXPECT_DOUBLE_EQ(event.dataAs<double>(), 1.0 / 30);
        removeFromParent(true);
        holder.reset();
        // Still alive here: the dispatcher holds the object until its listener has returned.
        setX(5);
    }
};

TEST(SceneGraph, ObjectMayRemoveAndDropItselfInItsFrameListener)
{
    auto stage = make<Stage>(100, 100);
    auto neighbour = make<Quad>();
    int neighbourFrames = 0;
    neighbour->addEventListener(Event::ENTER_FRAME, neighbour.get(), [&](Quad&) { ++neighbourFrames; });
    SelfDropper::holder = make<SelfDropper>();
    // Watches without owning; a second Ref here would keep the object alive and defeat the check.
    WeakRef<SelfDropper> watch = SelfDropper::holder;
    // Goes in before neighbour, so its removal happens in the middle of the frame dispatch. The
    // neighbour must still get its event in that same frame, hence the count of 2 after two
    // frames.
    stage->addChild(SelfDropper::holder);
    stage->addChild(neighbour);
    stage->advanceTime(1.0 / 30);
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(stage->numChildren(), 1);
    stage->advanceTime(1.0 / 30);
    EXPECT_EQ(SelfDropper::frames, 1);
    EXPECT_EQ(neighbourFrames, 2);
    // Off the stage, no frame event.
    neighbour->removeFromParent();
    stage->advanceTime(1.0 / 30);
    EXPECT_EQ(neighbourFrames, 2);
}

TEST(SceneGraph, TexturesWithoutRendererKeepOnlyWhatCannotComeBack)
{
    Bitmap pixels(8, 4);
    pixels.fill(0xffff0000);
    // The second argument is the scale, in pixels per point: 8 x 4 pixels become 4 x 2 points,
    // while nativeWidth keeps counting pixels.
    Ref<Texture> texture = Texture::fromBitmap(pixels, 2);
    EXPECT_DOUBLE_EQ(texture->width(), 4);
    EXPECT_DOUBLE_EQ(texture->height(), 2);
    EXPECT_DOUBLE_EQ(texture->nativeWidth(), 8);
    int restored = 0;
    texture->setRestoreAction([&](Texture& t) {
        ++restored;
        t.uploadBitmap(pixels);
    });
    // The region is given in points and the frame sets the reported size: width is the frame's 4,
    // but nativeWidth is the region's own 2 points times scale 2. An image made from it takes the
    // frame's size.
    Ref<Texture> region = Texture::fromTexture(texture, {1, 0, 2, 2}, Rectangle{-1, -1, 4, 4});
    EXPECT_DOUBLE_EQ(region->width(), 4);
    EXPECT_DOUBLE_EQ(region->nativeWidth(), 4);
    auto image = make<Image>(region);
    EXPECT_DOUBLE_EQ(image->width(), 4);
    // A region depends on the texture it was cut from and is disposed with it. Neither registering
    // the restore action nor disposing runs it.
    texture->dispose();
    EXPECT_TRUE(region->disposed());
    EXPECT_EQ(restored, 0);
}

} // namespace
} // namespace pf
