/*
 * Checks the easing curves that Transitions hands out by name, as functions from progress to eased
 * value. Fixed end points, hand-worked values and symmetry are tested in turn, so a slip in one
 * half of a combined curve shows up even where the table has no point for it. The last test adds a
 * curve to the shared registry.
 */
#include "platform/display/Transitions.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

using namespace pf;

namespace {

// One sample of a curve. The expected value may lie outside 0 to 1, since the back and elastic
// curves overshoot.
struct CurvePoint {
    std::string_view name;
    double progress;
    double expected;
};

// The end point test below sees just the names in this list, so a new built-in curve has to be
// added here to be covered.
const std::vector<std::string_view> ALL_CURVES{
    Transitions::LINEAR,
    Transitions::EASE_IN,
    Transitions::EASE_OUT,
    Transitions::EASE_IN_OUT,
    Transitions::EASE_OUT_IN,
    Transitions::EASE_IN_BACK,
    Transitions::EASE_OUT_BACK,
    Transitions::EASE_IN_OUT_BACK,
    Transitions::EASE_OUT_IN_BACK,
    Transitions::EASE_IN_ELASTIC,
    Transitions::EASE_OUT_ELASTIC,
    Transitions::EASE_IN_OUT_ELASTIC,
    Transitions::EASE_OUT_IN_ELASTIC,
    Transitions::EASE_IN_BOUNCE,
    Transitions::EASE_OUT_BOUNCE,
    Transitions::EASE_IN_OUT_BOUNCE,
    Transitions::EASE_OUT_IN_BOUNCE,
};

} // namespace

TEST(TransitionsTest, EveryCurveRunsFromZeroToOne)
{
    for (std::string_view name : ALL_CURVES) {
        Transition curve = Transitions::find(name);
        // An unknown name gives an empty function. Stopping here keeps the next lines from calling
        // it.
        ASSERT_TRUE(curve) << name;
        EXPECT_NEAR(curve(0), 0, 1e-12) << name;
        EXPECT_NEAR(curve(1), 1, 1e-12) << name;
    }
}

TEST(TransitionsTest, CurvesAtKnownPoints)
{
    // The combined curves run two half-size curves one after the other. EASE_IN at 0.5 is 0.5
    // cubed, 0.125; EASE_IN_OUT at 0.25 is half way through its first half, so 0.125 / 2 = 0.0625.
    // In the second half 0.5 is added: EASE_OUT_IN_BOUNCE at 0.75 is 0.5 + 0.234375 / 2 =
    // 0.6171875.
    const CurvePoint points[] = {
        {Transitions::LINEAR, 0.5, 0.5},
        {Transitions::EASE_IN, 0.5, 0.125},
        {Transitions::EASE_OUT, 0.5, 0.875},
        {Transitions::EASE_IN_OUT, 0.25, 0.0625},
        {Transitions::EASE_IN_OUT, 0.5, 0.5},
        {Transitions::EASE_OUT_IN, 0.25, 0.4375},
        {Transitions::EASE_IN_BACK, 0.5, -0.0876975},
        {Transitions::EASE_OUT_BACK, 0.5, 1.0876975},
        {Transitions::EASE_IN_OUT_BACK, 0.25, -0.04384875},
        {Transitions::EASE_OUT_IN_BACK, 0.25, 0.54384875},
        {Transitions::EASE_IN_ELASTIC, 0.5, -0.015625},
        {Transitions::EASE_OUT_ELASTIC, 0.5, 1.015625},
        {Transitions::EASE_IN_OUT_ELASTIC, 0.75, 1.0078125},
        {Transitions::EASE_OUT_IN_ELASTIC, 0.25, 0.5078125},
        {Transitions::EASE_OUT_BOUNCE, 0.25, 0.47265625},
        {Transitions::EASE_OUT_BOUNCE, 0.5, 0.765625},
        {Transitions::EASE_IN_BOUNCE, 0.5, 0.234375},
        {Transitions::EASE_IN_OUT_BOUNCE, 0.25, 0.1171875},
        {Transitions::EASE_OUT_IN_BOUNCE, 0.75, 0.6171875},
    };
    for (const CurvePoint& point : points) {
        EXPECT_NEAR(Transitions::find(point.name)(point.progress), point.expected, 1e-9)
            << point.name << " at " << point.progress;
    }
}

// Each family's out curve is its in curve turned about the centre, and the in-out and out-in forms are symmetric.
TEST(TransitionsTest, OutCurvesMirrorInCurves)
{
    // The column order matters, because the loop below picks the curves by index: in, out, in-out,
    // out-in.
    const std::string_view families[][4] = {
        {Transitions::EASE_IN, Transitions::EASE_OUT, Transitions::EASE_IN_OUT, Transitions::EASE_OUT_IN},
        {Transitions::EASE_IN_BACK, Transitions::EASE_OUT_BACK, Transitions::EASE_IN_OUT_BACK,
         Transitions::EASE_OUT_IN_BACK},
        {Transitions::EASE_IN_ELASTIC, Transitions::EASE_OUT_ELASTIC, Transitions::EASE_IN_OUT_ELASTIC,
         Transitions::EASE_OUT_IN_ELASTIC},
        {Transitions::EASE_IN_BOUNCE, Transitions::EASE_OUT_BOUNCE, Transitions::EASE_IN_OUT_BOUNCE,
         Transitions::EASE_OUT_IN_BOUNCE},
    };
    for (const auto& family : families) {
        Transition in = Transitions::find(family[0]);
        Transition out = Transitions::find(family[1]);
        for (double p : {0.1, 0.3, 0.45, 0.7, 0.9}) {
            // For the cubic family at 0.3, out gives 1 - 0.7 cubed = 0.657.
            EXPECT_NEAR(out(p), 1 - in(1 - p), 1e-9) << family[1] << " at " << p;
            for (int both = 2; both < 4; ++both) {
                Transition curve = Transitions::find(family[both]);
                // Values at equal distances from the centre must add up to 1: EASE_IN_OUT gives
                // 0.004 at 0.1 and 0.996 at 0.9.
                EXPECT_NEAR(curve(p), 1 - curve(1 - p), 1e-9) << family[both] << " at " << p;
            }
        }
    }
}

TEST(TransitionsTest, CustomCurvesAreFoundByName)
{
    // Has to come before the registration, as nothing here takes the name out again.
    EXPECT_FALSE(Transitions::find("wobble"));
    Transitions::registerTransition("wobble", [](double p) { return p * p; });
    ASSERT_TRUE(Transitions::find("wobble"));
    EXPECT_DOUBLE_EQ(Transitions::find("wobble")(0.5), 0.25);
}
