/*
 * Loads a layout from a temporary folder, draws each of its frames with the outlines added, and
 * probes single pixels. The probes use the symbol's own coordinates, shifted by the origin that
 * drawFrame returns. Afterwards the sheet is written to a file, once for a known class and once
 * for an unknown one.
 */
#include "tools/bake/LayoutSheet.h"

#include "platform/vector/VectorLibrary.h"
#include "platform/vector/VectorSymbol.h"
#include "tests/platform/vector/TempFolder.h"
#include "tools/bake/BakeError.h"

#include <gtest/gtest.h>

using bake::LayoutSheet;

TEST(LayoutSheetTest, OutlinesPlaceholdersAndTextBoxesOnEveryFrame)
{
    TempFolder layouts;
    layouts.write("dialogs/Prompt.svg", svgFile(R"(
        <rect x="-20" y="-10" width="60" height="30" fill="#e02020"/>
        <rect data-name="gizmo" x="100" y="80" width="300" height="200" fill="none"/>
        <circle data-frame="2" cx="500" cy="200" r="40" fill="#20a020"/>
        <text data-name="message" data-box="100 320 800 160" font-family="PT Sans Narrow" font-size="40"/>)",
                                                R"(data-class="assets.GUI_mob::PromptMobile")"));
    pf::VectorLibrary library;
    library.addFolder(layouts.path());
    // The library finds the class by the part after the colons, without its package.
    std::shared_ptr<pf::VectorSymbol> symbol = library.create("PromptMobile");
    ASSERT_TRUE(symbol);
    ASSERT_EQ(symbol->frameCount(), 2);

    for (int frame = 1; frame <= 2; ++frame) {
        // Frames count from 1. Art without data-frame shows on both, while the green circle
        // belongs to frame 2 alone.
        symbol->gotoFrame(frame);
        LayoutSheet::DrawnFrame drawn = LayoutSheet::drawFrame(*symbol);
        auto at = [&drawn](double x, double y) {
            // Art may lie at negative coordinates, so a point must be moved by the origin before
            // it can index the bitmap.
            return drawn.pixels.pixel(static_cast<int>(drawn.origin.x + x), static_cast<int>(drawn.origin.y + y));
        };
        EXPECT_EQ(at(-10, 0), 0xffe02020u) << "the art, also left of the symbol's origin";
        EXPECT_EQ(at(102, 80), LayoutSheet::PLACEHOLDER_COLOR) << frame;
        // The box spans 100 to 900 across and starts at 320, so this point is on its top edge.
        EXPECT_EQ(at(500, 320), LayoutSheet::TEXT_BOX_COLOR) << frame;
        EXPECT_EQ(at(250, 180), 0u) << "a placeholder is never filled";
        EXPECT_EQ(at(500, 200), frame == 2 ? 0xff20a020u : 0u);
        // From the red box at -20 to the text box's right edge at 900 makes 920.
        EXPECT_GE(drawn.pixels.width(), 920) << "wide enough for the text box";
    }

    std::filesystem::create_directories(layouts.path() / "out");
    EXPECT_NO_THROW(LayoutSheet::write(library, "PromptMobile", layouts.path() / "out/prompt.png"));
    EXPECT_TRUE(std::filesystem::exists(layouts.path() / "out/prompt.png"));
    EXPECT_THROW(LayoutSheet::write(library, "NoSuchClass", layouts.path() / "out/none.png"), bake::BakeError);
}
