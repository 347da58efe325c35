#include "platform/core/Diagnostics.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    // An exception that leaves a callback fails the test instead of being logged away.
    pf::setStrictCallbacks(true);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
