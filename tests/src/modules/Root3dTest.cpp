/*
 * Checks that the root passes its child operations on to one game container, so that callers see
 * the container's children as the root's own. Going through the base class shows what the root
 * really holds: the container alone. The root also registers itself as the single instance until
 * it is destroyed.
 */
#include "modules/Root3d.h"

#include "platform/display/Quad.h"

#include <gtest/gtest.h>

namespace {

TEST(Root3dTest, ChildrenGoIntoTheGameContainerWhichAloneSitsInTheRoot)
{
    auto root = pf::make<hd::Root3d>();
    EXPECT_EQ(&hd::Root3d::instance(), root.get());
    auto screen = pf::make<pf::Quad>(10, 10);
    auto overlay = pf::make<pf::Quad>(10, 10);
    root->addChild(screen);
    root->addChildAt(overlay, 0);
    const pf::Ref<pf::Sprite>& layer = root->gameContainer();
    EXPECT_EQ(screen->parent(), layer.get());
    EXPECT_EQ(layer->getChildAt(0), overlay);
    EXPECT_EQ(root->numChildren(), 2);
    EXPECT_TRUE(root->contains(screen.get()));
    // The root proper holds the container only.
    EXPECT_EQ(static_cast<pf::Sprite&>(*root).numChildren(), 1);
    // Adding the container itself is the exception: it must stay in the root and not be put inside
    // itself.
    root->addChildAt(layer, 0);
    EXPECT_EQ(static_cast<pf::Sprite&>(*root).numChildren(), 1);
    EXPECT_EQ(layer->parent(), root.get());

    root->removeChild(screen);
    EXPECT_EQ(root->numChildren(), 1);
    root->addChild(screen);
    EXPECT_EQ(root->removeChildAt(1), screen);
    EXPECT_FALSE(screen->parent());
    EXPECT_EQ(layer->getChildAt(0), overlay);
    root->removeChildren();
    EXPECT_EQ(root->numChildren(), 0);
    EXPECT_TRUE(root->canTouch());
    root->setCanTouch(false);
    EXPECT_TRUE(root->canTouch());
    // This drops the test's reference to the root, and with it the registered instance goes.
    root.reset();
    EXPECT_FALSE(hd::Root3d::exists());
}

} // namespace
