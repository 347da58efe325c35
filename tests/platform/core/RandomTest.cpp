/*
 * Draws from two generators of one seed in step, and from a third of another seed.
 */
#include "platform/core/Random.h"

#include <gtest/gtest.h>

using namespace pf;

TEST(Random, SameSeedSameNumbersWithinRange)
{
    Random a(42);
    Random b(42);
    Random c(43);
    bool differs = false;
    for (int i = 0; i < 1000; ++i) {
        double value = a.next();
        EXPECT_EQ(value, b.next());
        EXPECT_GE(value, 0.0);
        EXPECT_LT(value, 1.0);
        differs = differs || value != c.next();
        int die = a.between(1, 6);
        // The result is unused: b must draw too, or it would fall out of step with a.
        b.between(1, 6);
        EXPECT_GE(die, 1);
        EXPECT_LE(die, 6);
    }
    EXPECT_TRUE(differs);
    EXPECT_EQ(a.nextInt(0), 0);
}
