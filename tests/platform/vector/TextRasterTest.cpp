/*
 * Tests text measuring and rasterizing by their results alone: sizes, bounds and the pixels drawn.
 * Most tests fill a TextStyle, pass it to rasterizeText with a box, and compare the returned
 * fontSize, textBounds, origin or bitmap. Bounds and origin are in box units, while bitmap
 * positions are pixels, so scale and origin join the two. The shrinking test brings its own
 * reference, a bisection built on measureText, to check the chosen size against.
 */
#include "platform/vector/TextRaster.h"

#include <gtest/gtest.h>

using namespace pf;

namespace {

/// The box of the pixels that are not fully transparent, in pixels; empty for none.
Rectangle inkOf(const Bitmap& bitmap)
{
    // The edges start crossed over, so the first inked pixel sets all four; a right still at -1
    // means that none was found.
    int left = bitmap.width(), top = bitmap.height(), right = -1, bottom = -1;
    for (int y = 0; y < bitmap.height(); ++y) {
        for (int x = 0; x < bitmap.width(); ++x) {
            if (bitmap.pixel(x, y) >> 24) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    // The last column and row belong to the box, hence the 1: a single pixel at (3, 4) gives {3,
    // 4, 1, 1}.
    return right < 0 ? Rectangle{}
                     : Rectangle{double(left), double(top), double(right - left + 1), double(bottom - top + 1)};
}

} // namespace

TEST(TextRaster, FontNamesMapOntoOurFaces)
{
    // A name may also carry a weight, as Dom BoldC BT does; an unknown one such as Times Old Roman
    // falls back to PT Sans Narrow.
    struct Case {
        const char* name;
        const char* family;
        bool bold;
    } cases[] = {
        {"Dom BoldC BT", "Comfortaa", true},          {"Myriad Pro Cond", "PT Sans Narrow", false},
        {"Myriad Pro", "PT Sans Narrow", false},      {"Comfortaa", "Comfortaa", false},
        {"PT Sans Narrow", "PT Sans Narrow", false},  {"_sans", "Sans", false},
        {"Times Old Roman", "PT Sans Narrow", false},
    };
    for (const Case& c : cases) {
        bool bold = false;
        EXPECT_EQ(resolveFontFamily(c.name, &bold), c.family) << c.name;
        EXPECT_EQ(bold, c.bold) << c.name;
    }
}

TEST(TextRaster, LongRussianSentenceWrapsAndShrinksIntoTheBox)
{
    TextStyle style;
    style.size = 40;
    style.color = 0x6b3410;
    style.align = TextStyle::Align::Center;
    const char* sentence = "Соберите все овощи на грядке, пока не закончились ходы, и получите три звезды!";
    // A width of 0 measures the sentence on one line, the yardstick for the wrapped measurement
    // below.
    Rectangle single = measureText(sentence, style, 0);
    Rectangle wrapped = measureText(sentence, style, 300);
    EXPECT_GT(single.width, 300);
    EXPECT_LE(wrapped.width, 300.5);
    EXPECT_GT(wrapped.height, 2 * single.height) << "three lines or more";

    RasterizedText text = rasterizeText(sentence, style, 300, 100, 2);
    EXPECT_LT(text.fontSize, 40);
    EXPECT_GT(text.fontSize, 10);
    const double slack = 1;
    EXPECT_GE(text.textBounds.x, -slack);
    EXPECT_GE(text.textBounds.y, -slack);
    EXPECT_LE(text.textBounds.right(), 300 + slack);
    EXPECT_LE(text.textBounds.bottom(), 100 + slack);
    Rectangle pixels = inkOf(text.bitmap);
    ASSERT_FALSE(pixels.isEmpty());
    // Dividing by the scale turns pixels into box units; the origin then moves them to where the
    // bitmap lies in the box.
    EXPECT_GE(text.origin.x + pixels.x / text.scale, -slack) << "the drawn pixels lie in the box too";
    EXPECT_LE(text.origin.y + pixels.bottom() / text.scale, 100 + slack);

    // Cyrillic comes from a face that has it: a capital stands taller than a small letter, which no box glyph does.
    TextStyle big;
    big.size = 50;
    big.autoScale = false;
    double capital = rasterizeText("ШШШ", big, 0, 80).textBounds.height;
    double small = rasterizeText("шшш", big, 0, 80).textBounds.height;
    EXPECT_GT(capital, small * 1.2);
}

/// The size a plain bisection between 4 and the asked size settles on in twelve halvings.
double bisectedSize(const char* text, TextStyle style, double boxWidth, double boxHeight)
{
    // Saved first, because fits overwrites the size in this function's own copy of the style.
    const double asked = style.size;
    auto fits = [&](double size) {
        style.size = size;
        // A box width of 0 or less sets no limit across; text that does not wrap is measured on
        // one line and must still fit the width.
        Rectangle measured = measureText(text, style, style.wrap ? boxWidth : 0);
        return (boxWidth <= 0 || measured.width <= boxWidth + 0.01) && measured.height <= boxHeight + 0.01;
    };
    if (fits(asked)) {
        return asked;
    }
    // An asked size below 4 is its own lower end: for 3 both ends are 3, and 3 comes back even if
    // it does not fit.
    double low = std::min(4.0, asked);
    double high = asked;
    for (int step = 0; step < 12; ++step) {
        // For 40 the first middle is 22: if it fits, the search goes on in 22 to 40, else in 4 to
        // 22.
        double middle = (low + high) / 2;
        (fits(middle) ? low : high) = middle;
    }
    // The lower end is the last size that fitted, or the start if none did; from 40 the range has
    // shrunk to 36 / 4096, under 0.01.
    return low;
}

TEST(TextRaster, ShrinkingSettlesOnTheSizeABisectionFinds)
{
    struct Case {
        const char* text;
        double size;
        bool wrap;
        double leading;
        double width;
        double height;
    };
    const Case cases[] = {
        {"Монеты с подарком", 56, true, 0, 510, 106},
        {"До конца акции: 5 ч 20 мин", 40, false, 0, 300, 60},
        {"Соберите все овощи на грядке, пока не закончились ходы!", 40, true, 6, 300, 100},
        {"Купить", 30, true, 0, 400, 200},
        {"WWWWWWWWWWWWWWWWWWWW", 30, false, 0, 20, 5},
        {"Широкое", 3, true, 0, 5, 2},
    };
    for (const Case& one : cases) {
        TextStyle style;
        style.size = one.size;
        style.wrap = one.wrap;
        style.leading = one.leading;
        style.bold = true;
        const double fitted = rasterizeText(one.text, style, one.width, one.height).fontSize;
        // Compared without tolerance, so the rasterizer has to arrive at the very same double, not
        // merely near it.
        EXPECT_EQ(fitted, bisectedSize(one.text, style, one.width, one.height)) << one.text;
    }
}

TEST(TextRaster, AlignmentsPlaceTheInk)
{
    TextStyle style;
    style.size = 20;
    style.autoScale = false;
    struct Case {
        TextStyle::Align align;
        TextStyle::VAlign valign;
        // Read for the centred case only; the -1 of the two corner cases is a filler.
        double expectedCenterX;
        double expectedCenterY;
    } cases[] = {
        {TextStyle::Align::Left, TextStyle::VAlign::Top, -1, -1},
        {TextStyle::Align::Center, TextStyle::VAlign::Center, 200, 100},
        {TextStyle::Align::Right, TextStyle::VAlign::Bottom, -1, -1},
    };
    for (const Case& c : cases) {
        style.align = c.align;
        style.valign = c.valign;
        Rectangle ink = rasterizeText("Vegetables", style, 400, 200).textBounds;
        if (c.align == TextStyle::Align::Left) {
            EXPECT_LT(ink.x, 5);
            EXPECT_LT(ink.y, 10);
        } else if (c.align == TextStyle::Align::Right) {
            EXPECT_GT(ink.right(), 395);
            EXPECT_GT(ink.bottom(), 185);
        } else {
            EXPECT_NEAR(ink.center().x, c.expectedCenterX, 3);
            EXPECT_NEAR(ink.center().y, c.expectedCenterY, 6);
        }
    }
}

TEST(TextRaster, GlowShadowAndOutlineReachPastTheLetters)
{
    TextStyle plain;
    plain.size = 30;
    plain.color = 0xf5cd22;
    RasterizedText bare = rasterizeText("Ура!", plain, 200, 60);

    TextStyle glowing = plain;
    glowing.glow = TextStyle::Glow{0xffffff, 1, 16, 2};
    RasterizedText glow = rasterizeText("Ура!", glowing, 200, 60);
    EXPECT_GT(glow.bitmap.width(), bare.bitmap.width());
    EXPECT_LT(glow.origin.x, bare.origin.x);
    Rectangle bareInk = inkOf(bare.bitmap);
    Rectangle glowInk = inkOf(glow.bitmap);
    EXPECT_GT(glowInk.width, bareInk.width + 4) << "the glow shows beyond the letters";

    TextStyle shadowed = plain;
    shadowed.shadow = TextStyle::Shadow{0x2b1204, 1, 4, 10};
    RasterizedText shadow = rasterizeText("Ура!", shadowed, 200, 60);
    Rectangle shadowInk = inkOf(shadow.bitmap);
    // The two bitmaps begin at different origins, so each is added before the lower edges are
    // compared.
    EXPECT_GT(shadow.origin.y + shadowInk.bottom(), bare.origin.y + bareInk.bottom() + 8) << "the shadow falls down";

    TextStyle outlined = plain;
    outlined.strokeColor = 0x5c2c0c;
    outlined.strokeWidth = 6;
    RasterizedText outline = rasterizeText("O", outlined, 0, 60);
    // Just outside the letter's ink the outline shows, behind the letter; inside its stroke the fill.
    Rectangle letter = outline.textBounds;
    // Box units become pixels by taking off the origin and multiplying by the scale. A stroke 6
    // wide reaches 3 to each side of the contour, so 1.5 outside and 1 inside both lie within its
    // reach.
    int edgeX = static_cast<int>((letter.x - 1.5 - outline.origin.x) * outline.scale);
    int innerX = static_cast<int>((letter.x + 1 - outline.origin.x) * outline.scale);
    int edgeY = static_cast<int>((letter.center().y - outline.origin.y) * outline.scale);
    std::uint32_t edge = outline.bitmap.pixel(edgeX, edgeY);
    EXPECT_EQ(edge >> 24, 0xffu);
    EXPECT_EQ(edge & 0xffffff, 0x5c2c0cu);
    EXPECT_EQ(outline.bitmap.pixel(innerX, edgeY), 0xfff5cd22u);
}
