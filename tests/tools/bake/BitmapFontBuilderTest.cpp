/*
 * Draws one glyph with ink and one without, builds the font, and reads back both the XML
 * descriptor and the sheet. Drawings and the pen position are in pixels, while line height,
 * baseline and advance are in design units, so just the measures taken from ink are divided by the
 * scale.
 */
#include "tools/bake/BitmapFontBuilder.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

using bake::BitmapFontBuilder;

TEST(BitmapFontBuilderTest, PlacesGlyphsOnTheSheetAndMeasuresFromTheLineTop)
{
    for (double scale : {1.0, 0.5}) {
        // Line 70 high with the baseline 50 below its top; the pen stands at (10, 60) of each drawing.
        BitmapFontBuilder font("TestFont", 48, 70, 50, scale);
        // The drawing stays the same at both scales: its ink of 10 by 40 pixels means 10 by 40
        // units at scale 1, but 20 by 80 at 0.5.
        pf::Bitmap one(80, 80);
        for (int y = 20; y < 60; ++y) {
            for (int x = 14; x < 24; ++x) {
                one.setPixel(x, y, 0xffffffff);
            }
        }
        font.addGlyph(U'1', one, 10, 60, 30);
        // No ink at all, yet the glyph must keep an entry, because its advance is what moves the
        // pen.
        font.addGlyph(U' ', pf::Bitmap(80, 80), 10, 60, 15);
        font.build();

        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_string(font.descriptor().c_str()));
        pugi::xml_node root = doc.child("font");
        EXPECT_STREQ(root.child("info").attribute("face").value(), "TestFont");
        EXPECT_EQ(root.child("common").attribute("lineHeight").as_double(), 70);
        EXPECT_EQ(root.child("common").attribute("base").as_double(), 50);
        EXPECT_EQ(root.child("chars").attribute("count").as_int(), 2);
        pugi::xml_node glyph = root.child("chars").find_child_by_attribute("char", "id", "49");
        ASSERT_TRUE(glyph);
        EXPECT_DOUBLE_EQ(glyph.attribute("width").as_double(), 10 / scale);
        EXPECT_DOUBLE_EQ(glyph.attribute("height").as_double(), 40 / scale);
        // The ink starts at 14 and the pen stands at 10, hence 4 pixels.
        EXPECT_DOUBLE_EQ(glyph.attribute("xoffset").as_double(), 4 / scale);
        // Ink begins 40 drawing pixels above the baseline, which is 50 units below the line's top.
        EXPECT_DOUBLE_EQ(glyph.attribute("yoffset").as_double(), 50 - 40 / scale);
        EXPECT_DOUBLE_EQ(glyph.attribute("xadvance").as_double(), 30);
        int x = static_cast<int>(glyph.attribute("x").as_double() * scale);
        int y = static_cast<int>(glyph.attribute("y").as_double() * scale);
        EXPECT_EQ(font.sheet().pixel(x, y), 0xffffffffu);
        // The last pixel of the 10 by 40 ink, so the whole glyph was copied and not only its
        // corner.
        EXPECT_EQ(font.sheet().pixel(x + 9, y + 39), 0xffffffffu);

        pugi::xml_node space = root.child("chars").find_child_by_attribute("char", "id", "32");
        ASSERT_TRUE(space);
        EXPECT_EQ(space.attribute("width").as_double(), 0);
        EXPECT_EQ(space.attribute("xadvance").as_double(), 15);
        // The element must be there even though no kerning pair was added.
        EXPECT_TRUE(root.child("kernings"));
    }
}
