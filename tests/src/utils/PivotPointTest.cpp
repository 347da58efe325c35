/*
 * Checks that centring the pivot of an unscaled picture shifts its position to match, that a reset
 * undoes this, and that the angle helpers convert both ways.
 */
#include "utils/PivotPoint.h"

#include "platform/display/Quad.h"
#include "utils/TweenHelper.h"

#include <gtest/gtest.h>

#include <numbers>

namespace {

TEST(PivotPointTest, MovingThePivotLeavesThePictureWhereItWas)
{
    auto picture = pf::make<pf::Quad>(40, 20);
    picture->setPosition(100, 100);
    const pf::Point before = picture->localToGlobal({0, 0});
    hd::PivotPoint::center(*picture);
    EXPECT_DOUBLE_EQ(picture->pivotX(), 20);
    EXPECT_DOUBLE_EQ(picture->pivotY(), 10);
    EXPECT_DOUBLE_EQ(picture->x(), 120);
    EXPECT_DOUBLE_EQ(picture->y(), 110);
    // The corner lies 20 left of the pivot and 10 above it: 120 - 20 = 100 and 110 - 10 = 100.
    EXPECT_DOUBLE_EQ(picture->localToGlobal({0, 0}).x, before.x);
    EXPECT_DOUBLE_EQ(picture->localToGlobal({0, 0}).y, before.y);

    picture->setScale(2);
    // The pivot counts in unscaled local units, so it is half of 40 even at scale 2.
    hd::PivotPoint::center(*picture);
    EXPECT_DOUBLE_EQ(picture->pivotX(), 20);

    hd::PivotPoint::reset(*picture);
    EXPECT_DOUBLE_EQ(picture->x(), 100);
    EXPECT_DOUBLE_EQ(picture->y(), 100);
    EXPECT_DOUBLE_EQ(picture->pivotX(), 0);

    EXPECT_DOUBLE_EQ(hd::TweenHelper::deg2rad(180), std::numbers::pi);
    EXPECT_DOUBLE_EQ(hd::TweenHelper::rad2deg(std::numbers::pi / 2), 90);
}

} // namespace
