/*
 * Checks canvas blending, picture coding and draw quality by reading pixels back from a Bitmap.
 * The canvas tests draw first and then take the result with toBitmap, while the codec test sends a
 * small picture through bytes and back. A pixel is a 32-bit number with alpha in the top byte,
 * then red, green and blue. Where blur, rounding or lossy coding enters, many results are held to
 * a range instead of one exact value.
 */
#include "platform/vector/BitmapCanvas.h"
#include "platform/vector/BitmapCodec.h"
#include "platform/vector/SvgRenderer.h"

#include <gtest/gtest.h>

using namespace pf;

namespace {

std::uint32_t alphaAt(const Bitmap& bitmap, int x, int y)
{
    return bitmap.pixel(x, y) >> 24;
}

Bitmap sample()
{
    Bitmap bitmap(7, 5);
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 7; ++x) {
            // Alpha differs from pixel to pixel and wraps past 255: at (6, 4) it is 268 & 0xff =
            // 12. The colours are fractions of alpha and so never exceed it, as premultiplied
            // pixels require: (3, 2) gets alpha 134, red 57, green 53 and blue 67.
            std::uint32_t alpha = (x * 40 + y * 7) & 0xff;
            std::uint32_t red = alpha * x / 7;
            std::uint32_t green = alpha * y / 5;
            std::uint32_t blue = alpha / 2;
            bitmap.setPixel(x, y, alpha << 24 | red << 16 | green << 8 | blue);
        }
    }
    // An opaque pixel with a different value in each byte replaces the clear one at the start, so
    // that a swapped byte order shows in the first four bytes.
    bitmap.setPixel(0, 0, 0xff123456);
    return bitmap;
}

} // namespace

TEST(BitmapCanvas, ErasedBlurredHolesAreClearInTheMiddleAndDarkAtTheCorners)
{
    BitmapCanvas canvas(200, 200);
    canvas.fill(0x000000, 0.7);
    canvas.fillRect({50, 50, 100, 100}, 0x000000, 1, BitmapCanvas::Blend::Erase, 32);
    canvas.fillCircle({170, 170}, 20, 0x000000, 1, BitmapCanvas::Blend::Erase, 8);
    Bitmap dim = canvas.toBitmap();
    EXPECT_EQ(alphaAt(dim, 100, 100), 0u);
    // The corners lie beyond the reach of both blurred holes and keep the full dimming, 0.7 * 255
    // = 178.5, hence the tolerance of 1.
    EXPECT_NEAR(double(alphaAt(dim, 2, 2)), 0.7 * 255, 1);
    EXPECT_NEAR(double(alphaAt(dim, 197, 2)), 0.7 * 255, 1);
    // x = 50 is the left border of the erased square, where the blur leaves roughly half of the
    // 178; a hard edge would give 0 or 178 and fall outside the limits.
    std::uint32_t edge = alphaAt(dim, 50, 100);
    EXPECT_GT(edge, 30u) << "the edge is soft";
    EXPECT_LT(edge, 150u);
    EXPECT_EQ(alphaAt(dim, 170, 170), 0u);
}

TEST(BitmapCanvas, BlendsOfAnotherPicture)
{
    Bitmap red(10, 10);
    red.fill(0xffff0000);
    Bitmap halfMask(10, 10);
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 5; ++x) {
            // Columns 0 to 4 are opaque and 5 to 9 stay clear, so the probes at x = 2 and x = 7
            // below see one half each.
            halfMask.setPixel(x, y, 0xff000000);
        }
    }
    Bitmap grey(10, 10);
    grey.fill(0xff808080);

    BitmapCanvas normal(20, 20);
    normal.draw(red, Matrix::scaling(2, 2).concatenated(Matrix::translation(0, 0)), BitmapCanvas::Blend::Normal, 1,
                false);
    EXPECT_EQ(normal.toBitmap().pixel(19, 19), 0xffff0000u);

    BitmapCanvas masked(red);
    masked.maskBy(halfMask, Matrix());
    EXPECT_EQ(masked.toBitmap().pixel(2, 5), 0xffff0000u);
    EXPECT_EQ(masked.toBitmap().pixel(7, 5), 0u);

    BitmapCanvas erased(red);
    erased.draw(halfMask, Matrix(), BitmapCanvas::Blend::Erase);
    EXPECT_EQ(erased.toBitmap().pixel(2, 5), 0u);
    EXPECT_EQ(erased.toBitmap().pixel(7, 5), 0xffff0000u);

    BitmapCanvas multiplied(red);
    multiplied.draw(grey, Matrix(), BitmapCanvas::Blend::Multiply);
    std::uint32_t dark = multiplied.toBitmap().pixel(5, 5);
    EXPECT_EQ(dark >> 24, 0xffu);
    // Multiplying full red by grey gives 255 * 128 / 255 = 128, while green and blue stay 0
    // because red has none of them.
    EXPECT_NEAR(double((dark >> 16) & 0xff), 128, 2);
    EXPECT_EQ(dark & 0xffff, 0u);
}

TEST(BitmapCanvas, GlowingCellsSpreadPastTheirSquares)
{
    BitmapCanvas canvas(100, 60);
    // The two cells share the border at x = 30. The probe at x = 8 is two pixels left of the first
    // cell, inside the glow, and (90, 50) is far from both cells.
    canvas.fillRectsWithGlow({{10, 10, 20, 20}, {30, 10, 20, 20}}, 0xedecda, 1, {0xedecda, 1, 8, 50});
    Bitmap cells = canvas.toBitmap();
    EXPECT_EQ(cells.pixel(20, 20), 0xffedecdau);
    EXPECT_EQ(cells.pixel(45, 25), 0xffedecdau);
    EXPECT_GT(alphaAt(cells, 8, 20), 200u) << "a strong glow is nearly solid just outside";
    EXPECT_EQ(alphaAt(cells, 90, 50), 0u);
}

TEST(BitmapCodec, ArgbAndPngRoundTripsAndJpegDecodes)
{
    Bitmap picture = sample();
    std::vector<std::uint8_t> argb = BitmapCodec::toArgb(picture);
    ASSERT_EQ(argb.size(), 7u * 5 * 4);
    EXPECT_EQ(argb[0], 0xff);
    EXPECT_EQ(argb[1], 0x12);
    EXPECT_EQ(argb[3], 0x56);
    std::optional<Bitmap> back = BitmapCodec::fromArgb(7, 5, argb);
    ASSERT_TRUE(back);
    EXPECT_TRUE(std::equal(picture.data(), picture.data() + picture.byteSize(), back->data()));
    // Ten bytes cannot fill 7 * 5 pixels of four bytes, so the result must be empty.
    EXPECT_FALSE(BitmapCodec::fromArgb(7, 5, std::span(argb).first(10)));

    std::vector<std::uint8_t> png = BitmapCodec::encodePng(picture);
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png[1], 'P');
    std::optional<Bitmap> decoded = BitmapCodec::decode(png);
    ASSERT_TRUE(decoded);
    ASSERT_EQ(decoded->width(), 7);
    ASSERT_EQ(decoded->height(), 5);
    for (std::size_t i = 0; i < picture.byteSize(); ++i) {
        // PNG stores colours that are not multiplied by alpha, so converting there and back may
        // round a channel by one.
        EXPECT_NEAR(double(decoded->data()[i]), double(picture.data()[i]), 1) << i;
    }

    Bitmap opaque(16, 16);
    opaque.fill(0xff3366cc);
    std::optional<Bitmap> jpeg = BitmapCodec::decode(BitmapCodec::encodeJpeg(opaque, 95));
    ASSERT_TRUE(jpeg);
    std::uint32_t pixel = jpeg->pixel(8, 8);
    // JPEG is lossy even on a flat colour, so the channels only have to come close.
    EXPECT_NEAR(double((pixel >> 16) & 0xff), 0x33, 4);
    EXPECT_NEAR(double(pixel & 0xff), 0xcc, 4);
    const std::uint8_t junk[] = {1, 2, 3, 4, 5};
    EXPECT_FALSE(BitmapCodec::decode(junk));
}

namespace {

/// Pixels that are neither clear nor opaque: the smoothed edge.
int softPixels(const pf::Bitmap& bitmap)
{
    int soft = 0;
    for (int y = 0; y < bitmap.height(); ++y) {
        for (int x = 0; x < bitmap.width(); ++x) {
            const std::uint32_t alpha = bitmap.pixel(x, y) >> 24;
            soft += alpha != 0 && alpha != 0xff ? 1 : 0;
        }
    }
    return soft;
}

} // namespace

TEST(DrawQuality, LowDrawsHardEdgesAndBestSmoothsShapesAndScaledPictures)
{
    const pf::SvgRenderer circle(R"(<svg xmlns="http://www.w3.org/2000/svg"><circle cx="20" cy="20" r="15"/></svg>)");
    pf::Bitmap low(40, 40);
    pf::Bitmap best(40, 40);
    circle.render(low, pf::Matrix{}, pf::DrawQuality::Low);
    circle.render(best, pf::Matrix{}, pf::DrawQuality::Best);
    EXPECT_EQ(softPixels(low), 0);
    // The outline of a circle of radius 15 is about 94 pixels long, so 20 soft pixels is a low bar
    // that still tells smoothing from hard edges.
    EXPECT_GT(softPixels(best), 20);
    EXPECT_GT(low.pixel(20, 20) >> 24, 0xf0u);

    // A picture of two pixels, one clear and one opaque, blown up eight times: smoothing makes a ramp between them.
    pf::Bitmap pair(2, 1);
    pair.setPixel(1, 0, 0xff000000);
    const pf::Matrix blowUp = pf::Matrix::scaling(8, 8);
    pf::BitmapCanvas square(16, 8);
    // The same picture and matrix are drawn twice; the boolean turns smoothing off here and on
    // below, so the soft pixels come from that choice and the quality given with it.
    square.draw(pair, blowUp, pf::BitmapCanvas::Blend::Normal, 1, false);
    pf::BitmapCanvas smooth(16, 8);
    smooth.draw(pair, blowUp, pf::BitmapCanvas::Blend::Normal, 1, true, pf::DrawQuality::Best);
    EXPECT_EQ(softPixels(square.toBitmap()), 0);
    EXPECT_GT(softPixels(smooth.toBitmap()), 0);
}
