/*
 * Checks the packer's layouts by geometry instead of by fixed positions, so a different packing
 * order still passes as long as the rules hold. Spots come back in the order of the sizes given,
 * and the checks pair the two by index. The tests ask for padding between pictures, a page within
 * the limit, little waste for a small set, and an empty result when one page is not enough.
 */
#include "tools/bake/AtlasPacker.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

using bake::AtlasPacker;

namespace {

// The fixed seed repeats the same sizes on each run with a given standard library. Sides run from
// 1 to largest, both included.
std::vector<AtlasPacker::Size> randomSizes(unsigned seed, int count, int largest)
{
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> side(1, largest);
    std::vector<AtlasPacker::Size> sizes;
    for (int i = 0; i < count; ++i) {
        sizes.push_back({side(random), side(random)});
    }
    return sizes;
}

} // namespace

TEST(AtlasPackerTest, KeepsPaddingBetweenPicturesAndStaysOnThePage)
{
    struct Case {
        const char* what;
        std::vector<AtlasPacker::Size> sizes;
    };
    // The full page case leaves no room for a border, so padding may be required only between
    // pictures and not at the page's edge.
    std::vector<Case> cases = {
        {"one", {{142, 142}}},
        {"equal squares", std::vector<AtlasPacker::Size>(40, {71, 71})},
        {"mixed", randomSizes(7, 300, 200)},
        {"thin strips", {{4000, 3}, {3, 4000}, {500, 500}, {1, 1}}},
        {"a full page", {{4096, 4096}}},
    };
    for (const Case& c : cases) {
        auto layout = AtlasPacker::pack(c.sizes);
        ASSERT_TRUE(layout) << c.what;
        ASSERT_EQ(layout->spots.size(), c.sizes.size());
        EXPECT_LE(layout->pageWidth, AtlasPacker::MAX_SIDE) << c.what;
        EXPECT_LE(layout->pageHeight, AtlasPacker::MAX_SIDE) << c.what;
        for (std::size_t i = 0; i < c.sizes.size(); ++i) {
            const auto& a = layout->spots[i];
            EXPECT_GE(a.x, 0);
            EXPECT_GE(a.y, 0);
            EXPECT_LE(a.x + c.sizes[i].width, layout->pageWidth) << c.what << " #" << i;
            EXPECT_LE(a.y + c.sizes[i].height, layout->pageHeight) << c.what << " #" << i;
            // Starting at i + 1 visits each pair once; the test of being apart is symmetric, so
            // the reverse order would add nothing.
            for (std::size_t j = i + 1; j < c.sizes.size(); ++j) {
                const auto& b = layout->spots[j];
                // Grown by the padding, two pictures still must not overlap.
                bool apart = a.x + c.sizes[i].width + AtlasPacker::PADDING <= b.x ||
                             b.x + c.sizes[j].width + AtlasPacker::PADDING <= a.x ||
                             a.y + c.sizes[i].height + AtlasPacker::PADDING <= b.y ||
                             b.y + c.sizes[j].height + AtlasPacker::PADDING <= a.y;
                ASSERT_TRUE(apart) << c.what << ": #" << i << " and #" << j;
            }
        }
    }
}

TEST(AtlasPackerTest, PicksASmallPageForFewPictures)
{
    auto layout = AtlasPacker::pack(std::vector<AtlasPacker::Size>(16, {60, 60}));
    ASSERT_TRUE(layout);
    // Sixteen pictures of 62 x 62 with their padding cover 61504 pixels; a quarter more is a fair packing.
    EXPECT_LE(layout->pageWidth * layout->pageHeight, 61504 * 5 / 4);
}

TEST(AtlasPackerTest, RefusesWhatDoesNotFitOnePage)
{
    // Tiny in area but one pixel too wide, so the sides must be checked and not just the sum of
    // areas.
    EXPECT_FALSE(AtlasPacker::pack({{4097, 10}}));
    EXPECT_FALSE(AtlasPacker::pack(std::vector<AtlasPacker::Size>(5, {2048, 2048})));
    // The first picture fills the page alone, so even a single further pixel must be refused.
    EXPECT_FALSE(AtlasPacker::pack({{4096, 4096}, {1, 1}}));
}
