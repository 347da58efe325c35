/*
 * Draws outline-font text through a real GL context into bitmaps and judges the result by counting
 * dark pixels, as the exact glyph shapes do not matter here. The same text must give the same
 * count after the context is lost and restored.
 */
#include "GlContext.h"

#include "platform/display/Bitmap.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"
#include "platform/display/gl/Renderer.h"

#include <gtest/gtest.h>

#include <memory>

namespace pf {
namespace {

int inkPixels(const Bitmap& shot)
{
    int dark = 0;
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            // One channel is enough for black text on white; half covered edge pixels fall on
            // either side of the threshold.
            if ((shot.pixel(x, y) & 0xff) < 128) {
                ++dark;
            }
        }
    }
    return dark;
}

TEST(OutlineText, DrawsCyrillicAndComesBackAfterALostContext)
{
    hd::test::GlContext context(64, 64);
    ASSERT_TRUE(context.ok()) << context.error();
    auto renderer = std::make_unique<Renderer>();
    auto stage = make<Stage>(160, 40, 0xffffff);
    auto text = make<TextField>(160, 40, "Привет", "PT Sans Narrow", 24, 0x000000);
    stage->addChild(text);

    Bitmap first = stage->drawToBitmap(*renderer);
    int ink = inkPixels(first);
    EXPECT_GT(ink, 20);
    EXPECT_FALSE(text->textBounds().isEmpty());

    renderer->simulateContextLoss();
    renderer->contextRestored();
    Bitmap again = stage->drawToBitmap(*renderer);
    EXPECT_EQ(inkPixels(again), ink);

    text->setText("Привет, мир и все, кто в нём");
    // Without wrapping, the longer text has to shrink to fit on one line; the check below allows
    // half a unit of slack.
    text->setAutoScale(true);
    text->setWordWrap(false);
    Bitmap longer = stage->drawToBitmap(*renderer);
    EXPECT_NE(inkPixels(longer), ink);
    EXPECT_LE(text->textBounds().right(), 160.5);

    // Display objects go before the renderer, and the renderer before the context, which lives
    // until the end of the scope.
    stage.reset();
    text.reset();
    renderer.reset();
}

} // namespace
} // namespace pf
