/*
 * Draws small icons that are written on the spot and checks single pixels, then checks which
 * inputs are refused. The drawn part passes through three files, so a lost reference shows as a
 * wrong colour.
 */
#include "tools/bake/IconPicture.h"

#include "tests/platform/vector/TempFolder.h"
#include "tools/bake/BakeError.h"

#include <gtest/gtest.h>

#include <stdexcept>

using bake::drawIcon;

// The icon borrows a drawing from another file, whose paint comes from a third: both must arrive.
TEST(IconPictureTest, DrawsWhatTheIconBorrowsAcrossFilesScaledToTheSquare)
{
    TempFolder art;
    // Both stops have the same colour, so the gradient paints evenly and pixels can be compared
    // exactly.
    art.write("kit/palette.svg", svgFile(R"(<linearGradient id="red"><stop offset="0" stop-color="#e02020"/>
        <stop offset="1" stop-color="#e02020"/></linearGradient>)"));
    art.write("kit/shapes.svg",
              svgFile(R"svg(<rect id="dot" width="50" height="50" fill="url(palette.svg#red)"/>)svg"));
    auto icon = art.write("icon.svg", svgFile(R"(<rect width="100" height="100" fill="#ffffff"/>
        <g id="icon"><rect width="100" height="100" fill="#2020e0"/>
        <use href="kit/shapes.svg#dot" x="50" y="50"/></g>)",
                                              R"(viewBox="0 0 100 100")"));

    pf::Bitmap bitmap = drawIcon(icon, 64);
    ASSERT_EQ(bitmap.width(), 64);
    ASSERT_EQ(bitmap.height(), 64);
    EXPECT_EQ(bitmap.pixel(10, 10), 0xff2020e0u) << "the icon's own tile";
    // At 64 pixels for 100 units, pixel 50 lies at about 78 units, inside the borrowed box that
    // starts at 50. Pixel 10 lies near 16, on the tile alone.
    EXPECT_EQ(bitmap.pixel(50, 50), 0xffe02020u) << "the borrowed drawing in the borrowed paint";
    EXPECT_EQ(bitmap.pixel(63, 63), 0xffe02020u) << "the viewBox fills the square";
}

TEST(IconPictureTest, RefusesAMissingIconAViewBoxWithoutWidthOrABadSize)
{
    TempFolder art;
    // This one has a viewBox but no element with the id icon; the next has the element but no
    // viewBox.
    auto noIcon = art.write("a.svg", svgFile(R"(<rect width="10" height="10"/>)", R"(viewBox="0 0 10 10")"));
    auto noBox = art.write("b.svg", svgFile(R"(<g id="icon"><rect width="10" height="10"/></g>)"));
    // Complete in both respects, so the throws for 0 and 100000 below can come only from the size,
    // as the last check confirms.
    auto good =
        art.write("c.svg", svgFile(R"(<g id="icon"><rect width="10" height="10"/></g>)", R"(viewBox="0 0 10 10")"));

    EXPECT_THROW(drawIcon(noIcon, 32), bake::BakeError);
    EXPECT_THROW(drawIcon(noBox, 32), bake::BakeError);
    EXPECT_THROW(drawIcon(art.path() / "missing.svg", 32), std::runtime_error);
    EXPECT_THROW(drawIcon(good, 0), bake::BakeError);
    EXPECT_THROW(drawIcon(good, 100000), bake::BakeError);
    EXPECT_NO_THROW(drawIcon(good, 32));
}
