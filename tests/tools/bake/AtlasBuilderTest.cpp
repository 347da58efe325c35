/*
 * Feeds pictures to an atlas, builds it, then reads back the descriptor's XML and the page's
 * pixels and compares the two. The first test runs at full and half scale: drawings are sized in
 * page pixels, while the descriptor must give design units, which are pixels divided by scale. It
 * also shows that trimmed and shared pictures keep an entry per name. The second test covers a
 * page that overflows and a name used twice.
 */
#include "tools/bake/AtlasBuilder.h"

#include "tools/bake/BakeError.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <map>
#include <string>

using bake::AtlasBuilder;

namespace {

/// A clear bitmap with an opaque box of one colour.
pf::Bitmap boxPicture(int width, int height, int left, int top, int right, int bottom, std::uint32_t argb)
{
    pf::Bitmap bitmap(width, height);
    // Right and bottom are exclusive: a box from 3 to 35 is 32 pixels wide.
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            bitmap.setPixel(x, y, argb);
        }
    }
    return bitmap;
}

std::map<std::string, pugi::xml_node> subTextures(const pugi::xml_document& doc)
{
    // The nodes are handles into doc, so doc must outlive the map. A repeated name would collapse
    // into one entry and show up in the caller's size check.
    std::map<std::string, pugi::xml_node> byName;
    for (pugi::xml_node sub : doc.child("TextureAtlas").children("SubTexture")) {
        byName[sub.attribute("name").value()] = sub;
    }
    return byName;
}

} // namespace

TEST(AtlasBuilderTest, TrimsBordersSharesEqualPicturesAndWritesDesignUnits)
{
    for (double scale : {1.0, 0.5}) {
        int side = static_cast<int>(40 * scale);
        AtlasBuilder atlas("Things", scale);
        atlas.add("full", boxPicture(side, side, 0, 0, side, side, 0xff00ff00), 40, 40);
        // At scale 0.5 side is 20, so the box spans 3 to 15 and 2 to 16: 12 by 14 pixels, or 24 by
        // 28 units.
        atlas.add("dot0001", boxPicture(side, side, 3, 2, side - 5, side - 4, 0xffff0000), 40, 40);
        // One pixel further right but equal in size and colour, so once trimmed it is the same
        // picture as dot0001.
        atlas.add("dot0002", boxPicture(side, side, 4, 2, side - 4, side - 4, 0xffff0000), 40, 40);
        atlas.add("again", boxPicture(side, side, 3, 2, side - 5, side - 4, 0xffff0000), 40, 40);
        atlas.add("empty", pf::Bitmap(side, side), 40, 40);
        atlas.build();
        EXPECT_EQ(atlas.imageCount(), 3u) << "the red boxes are one picture, the empty frame another";

        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_string(atlas.descriptor().c_str()));
        EXPECT_STREQ(doc.child("TextureAtlas").attribute("imagePath").value(), "Things.atf");
        auto subs = subTextures(doc);
        ASSERT_EQ(subs.size(), 5u);
        auto units = [scale](int pixels) { return pixels / scale; };

        EXPECT_FALSE(subs["full"].attribute("frameX")) << "nothing trimmed, no frame";
        EXPECT_DOUBLE_EQ(subs["full"].attribute("width").as_double(), 40);

        pugi::xml_node dot = subs["dot0001"];
        EXPECT_DOUBLE_EQ(dot.attribute("frameX").as_double(), -units(3)) << scale;
        EXPECT_DOUBLE_EQ(dot.attribute("frameY").as_double(), -units(2));
        EXPECT_DOUBLE_EQ(dot.attribute("width").as_double(), units(side - 8));
        EXPECT_DOUBLE_EQ(dot.attribute("height").as_double(), units(side - 6));
        EXPECT_DOUBLE_EQ(dot.attribute("frameWidth").as_double(), 40);
        EXPECT_DOUBLE_EQ(dot.attribute("frameHeight").as_double(), 40);

        pugi::xml_node again = subs["again"];
        EXPECT_EQ(std::string(again.attribute("x").value()), dot.attribute("x").value());
        EXPECT_EQ(std::string(again.attribute("y").value()), dot.attribute("y").value());
        EXPECT_DOUBLE_EQ(subs["dot0002"].attribute("frameX").as_double(), -units(4)) << "shares, keeps its offset";

        // The page holds the pixels where the descriptor says.
        int x = static_cast<int>(dot.attribute("x").as_double() * scale);
        int y = static_cast<int>(dot.attribute("y").as_double() * scale);
        EXPECT_EQ(atlas.page().pixel(x, y), 0xffff0000u);
        // The trimmed box is side - 8 by side - 6 pixels, which puts its last pixel side - 9 and
        // side - 7 past its first.
        EXPECT_EQ(atlas.page().pixel(x + side - 9, y + side - 7), 0xffff0000u);
    }
}

TEST(AtlasBuilderTest, NamesTheAtlasWhenItOverflowsOrANameRepeats)
{
    AtlasBuilder atlas("AtlasHuge", 1);
    for (int i = 0; i < 5; ++i) {
        // Each colour differs by i, because equal pictures would share one place and the page
        // would not overflow.
        atlas.add("big" + std::to_string(i), boxPicture(2048, 2048, 0, 0, 2048, 2048, 0xff000000u + i), 2048, 2048);
    }
    try {
        atlas.build();
        FAIL() << "five quarters of a page fitted";
    } catch (const bake::BakeError& error) {
        EXPECT_NE(std::string(error.what()).find("AtlasHuge"), std::string::npos) << error.what();
    }
    // The loop above has already used big0, and the name stays taken although build failed.
    EXPECT_THROW(atlas.add("big0", pf::Bitmap(1, 1), 1, 1), bake::BakeError);
}
