/*
 * Shows the toolkit's layouts through a real renderer, saves PNG pictures for people and checks
 * chosen pixels itself. Each test first calls open, which starts the driver and paints the stage
 * in one flat colour, then adds its objects, lets the clock run and takes a picture. The pixel
 * checks read the frame back from the driver, so the clock must have moved past any animation
 * before they run. The first test follows one dialog through a lost context and a turn of the
 * screen; the second compares buttons set to three frames.
 */
#include "SampleDialog.h"
#include "ToolkitFixture.h"

#include "modules/Root3dAsset.h"
#include "ui/Container.h"
#include "ui/UIParser.h"
#include "ui/buttons/ButtonAnim.h"

#include "platform/desktop/Runtime.h"
#include "platform/display/Image.h"
#include "platform/display/Stage.h"
#include "platform/display/TextureAtlas.h"
#include "platform/display/gl/Renderer.h"

#include <filesystem>

using namespace hd;
using hd::test::SampleDialog;
using hd::test::ToolkitTest;

namespace {

// Doubles as the mark for "nothing drawn here": a pixel of this value is taken as bare stage by
// the checks below.
constexpr std::uint32_t STAGE_COLOUR = 0xfdf3dc;

/// Draws what the player sees into PNG files of the build, for people to look at beside the style picture.
class ScreenshotTest : public ToolkitTest {
protected:
    // Comes first in a test, since the other helpers use the stage that start creates. A
    // screenshot folder that already exists is left as it is.
    void open(int width, int height)
    {
        start(width, height, true);
        driver().stage().setColor(STAGE_COLOUR);
        std::filesystem::create_directories(HD_SCREENSHOT_FOLDER);
    }

    /// The menu's picture of the orientation behind everything, so that the shadow shows.
    void backdrop(std::string_view atlasName)
    {
        pf::Ref<pf::TextureAtlas> atlas = Root3dAsset::getAtlas(atlasName);
        ASSERT_TRUE(atlas);
        auto picture = pf::make<pf::Image>(atlas->getTexture(atlasName));
        pf::Stage& stage = driver().stage();
        // The larger ratio makes the picture cover the stage, with the excess cut off. A 1000 by
        // 1000 picture on a 720 by 1280 stage gets max(0.72, 1.28) = 1.28, and x becomes (720 -
        // 1280) / 2 = -280.
        double scale = std::max(stage.stageWidth() / picture->width(), stage.stageHeight() / picture->height());
        picture->setScale(scale);
        picture->setX((stage.stageWidth() - picture->width()) / 2);
        // Index 0 keeps the picture behind a dialog that is already on the stage, as it is when
        // the screen has been turned.
        stage.addChildAt(picture, 0);
    }

    std::string save(const std::string& name)
    {
        std::string path = std::string(HD_SCREENSHOT_FOLDER) + "/" + name + ".png";
        driver().saveScreenshot(path);
        return path;
    }

    /// The colour at a stage point of the last frame drawn, 0xRRGGBB.
    std::uint32_t colourAt(pf::Point at)
    {
        // Takes a whole new screenshot per call. The mask drops the top byte, so the result
        // compares directly with STAGE_COLOUR.
        pf::Bitmap shot = driver().screenshot();
        return shot.pixel(static_cast<int>(at.x), static_cast<int>(at.y)) & 0xffffff;
    }
};

} // namespace

TEST_F(ScreenshotTest, TheSampleDialogInBothOrientations)
{
    open(720, 1280);
    backdrop(Root3dAsset::MENU_PORTRAIT);
    auto dialog = pf::make<SampleDialog>();
    dialog->show();
    advanceSeconds(1);
    save("dialog_portrait");
    // Both points are measured once and used again after the context loss, so the dialog has to
    // have come to rest by now.
    pf::Point header = dialog->getChildByName("header")->getBounds(&driver().stage()).center();
    pf::Point plate = dialog->getChildByName("goals")->getBounds(&driver().stage()).center();
    std::uint32_t headerColour = colourAt(header);
    std::uint32_t plateColour = colourAt(plate);
    EXPECT_NE(headerColour, STAGE_COLOUR);

    // After a lost context the layouts draw themselves again.
    pf::Renderer& renderer = *driver().runtime().renderer();
    // The order matters: lose the context, restore it, mark everything for redrawing, then advance
    // so that a new frame exists to be read.
    renderer.simulateContextLoss();
    renderer.contextRestored();
    pf::Stage::invalidateAll();
    advance();
    EXPECT_EQ(colourAt(header), headerColour);
    EXPECT_EQ(colourAt(plate), plateColour);

    driver().resize(1280, 720);
    advanceSeconds(0.5);
    // The portrait picture is child 0 because backdrop put it there. It has to go before the next
    // backdrop call, which puts the landscape picture at that same index.
    pf::Ref<pf::DisplayObject> back = driver().stage().getChildAt(0);
    driver().stage().removeChild(back);
    backdrop(Root3dAsset::MENU_LANDSCAPE);
    advance();
    save("dialog_landscape");
    EXPECT_EQ(dialog->config()->cls, "tests::SampleDialogLandscape");
}

TEST_F(ScreenshotTest, TheSharedButtonsInTheirThreeLooks)
{
    open(720, 1280);
    const char* frames[] = {"1", "2", "3"};
    const char* names[] = {"ok_button", "buy_button", "close_button", "check"};
    std::vector<pf::Ref<Container>> rows;
    for (int look = 0; look < 3; ++look) {
        auto row = pf::make<Container>(UIParser::parse("tests::ButtonRow"));
        row->setY(40 + look * 300);
        row->getChild("big_button")->setVisible(false);
        driver().stage().addChild(row);
        for (const char* name : names) {
            auto button = row->getChild<Button>(name);
            // A button that idles in motion would differ from row to row by its pose, and the
            // comparison of looks would pass without the frames being different.
            if (auto idling = std::dynamic_pointer_cast<ButtonAnim>(button)) {
                idling->tweenIsAllowed = false;
                idling->tweenStop();
            }
            button->setFrame(frames[look]);
        }
        row->getChild<Button>("ok_button")->setLabel(LangManager::get("btn_play"));
        row->getChild<ButtonWithPrice>("buy_button")->setLabel(LangManager::get("btn_buy"));
        row->getChild<ButtonWithPrice>("buy_button")->setPrice("25");
        rows.push_back(row);
    }
    advanceSeconds(0.6);
    save("buttons_frames_1_2_3");

    // Every button draws something in each look, and no two looks of a button draw the same pixels.
    pf::Bitmap shot = driver().screenshot();
    for (const char* name : names) {
        SCOPED_TRACE(name);
        std::vector<std::vector<std::uint32_t>> looks;
        for (const auto& row : rows) {
            pf::Rectangle box = row->getChild(name)->getBounds(&driver().stage());
            std::vector<std::uint32_t> pixels;
            bool drawn = false;
            for (int y = static_cast<int>(box.y); y < static_cast<int>(box.bottom()); ++y) {
                for (int x = static_cast<int>(box.x); x < static_cast<int>(box.right()); ++x) {
                    pixels.push_back(shot.pixel(x, y) & 0xffffff);
                    drawn = drawn || pixels.back() != STAGE_COLOUR;
                }
            }
            // The look is pushed after this check, so size() + 1 is its number counted from one.
            EXPECT_TRUE(drawn) << "look " << looks.size() + 1 << " shows only the stage";
            looks.push_back(std::move(pixels));
        }
        EXPECT_NE(looks[0], looks[1]);
        EXPECT_NE(looks[1], looks[2]);
        EXPECT_NE(looks[0], looks[2]);
    }
}
