/*
 * Renders one sample board through the scenario driver twice, in a 720 by 1280 and a 1280 by 720
 * window, and saves a screenshot of each. The board is built from text codes, then showBoard
 * rebuilds the scene around its ball layer, with tiles and blocker pictures below and above it.
 * Before the shot, the test puts some pieces into states that it sets through calls on the balls.
 * The checks are coarse: the file must have a plausible size and the ordinary pieces must have a
 * picture; judging the looks is left to whoever opens the images.
 */
#include "ShownBoard.h"

#include "GlContext.h"
#include "games/bubble/animations/BubbleBallSelector.h"
#include "games/bubble/balls/BallCreator.h"
#include "games/bubble/balls/BallImage.h"
#include "games/bubble/balls/BaseBall.h"
#include "games/bubble/balls/basket/BasketBall.h"
#include "games/bubble/balls/cherryBomb/CherryBombBall.h"
#include "games/bubble/cells/BubbleCell.h"
#include "games/bubble/cells/BubbleCellBackground.h"
#include "modules/Root3dAsset.h"
#include "platform/display/Image.h"
#include "platform/display/Juggler.h"
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/display/TextureAtlas.h"
#include "tests/support/ScenarioDriver.h"
#include "utils/TimeoutUtil.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

namespace hd::test {

namespace {

// Every kind of piece and blocker the board shows, on one board: vegetables, the super, L and T bombs, a bomb,
// stopwatch bombs, cherry bombs, the pepperbox, the caterpillar's stages, a basket, flowers, grass, leaves,
// mushrooms, swamp and snow.
const std::vector<std::string> SAMPLE = {
    "1 2 3 4 5 6 61 8",     "2/41 3/41 1304 25 46 1 ./31 3", "3 4 5 6 204 2 ./32 4",      "4 5/51 6/52 1/53 2 3 ./33 5",
    "5* 6 1 2 84 4 5 ./61", "6 601 602 3 4 81 6 ./63",       "700 . 3 304 5 6 1/71 ./65", ". . 4 5 6 1 2 3",
};

// Works in board units of 71 per cell and lets the scale of the field fit them to the window. The
// ball layer must have no other parent by then, as it is added here between the backdrops and the
// foreground.
void showBoard(pf::DisplayObjectContainer& root, double width, double height, ShownBoard& board)
{
    const double side = 8 * 71.0;
    // The extra 40 units leave a margin of 20 on each side of the shorter dimension. For 720 by
    // 1280 the scale is 720 / 608, about 1.18, so the board is about 673 wide with some 24 pixels
    // left and right.
    const double scale = std::min(width, height) / (side + 40);
    auto field = pf::make<pf::Sprite>();
    field->setScale(scale);
    field->setPosition((width - side * scale) / 2, (height - side * scale) / 2);
    root.addChild(field);
    auto ground = pf::make<pf::Sprite>();
    auto backdrops = pf::make<pf::Sprite>();
    auto foreground = pf::make<pf::Sprite>();
    // Later children draw over earlier ones, so this order puts the balls above tiles and
    // backdrops but below leaves, swamp and snow.
    field->addChild(ground);
    field->addChild(backdrops);
    field->addChild(board.layer().self<pf::Sprite>());
    field->addChild(foreground);
    pf::Ref<pf::TextureAtlas> atlas = Root3dAsset::getAtlas(Root3dAsset::ATLAS_CRYSTALS_MAIN);
    for (int x = 0; x < 8; ++x) {
        for (int y = 0; y < 8; ++y) {
            BubbleCell& cell = board.cell(x, y);
            // A closed cell gets no tile, so the stage colour shows through there.
            if (cell.isClosed()) {
                continue;
            }
            auto tile = pf::make<pf::Quad>(71, 71, (x + y) % 2 ? 0xF3E0B5 : 0xE9CF98);
            tile->setPosition(x * 71.0, y * 71.0);
            ground->addChild(tile);
            if (cell.getType() != IBubbleCell::OPEN) {
                auto backdrop = pf::make<BubbleCellBackground>(cell.getType());
                backdrop->setPosition(x * 71.0, y * 71.0);
                (cell.isLeaves() || cell.isSwamp() ? foreground : backdrops)->addChild(backdrop);
            }
            if (cell.isSnowCovered() && atlas) {
                auto snow = pf::make<pf::Image>(atlas->getTexture("snowdrift/front_" + std::to_string(cell.snow())));
                // The pivot is set from the width before the image is halved, which centres the
                // snow on the column.
                snow->setPivotX(snow->width() / 2);
                snow->setScale(0.5);
                snow->setPosition((x + 0.5) * 71, y * 71.0);
                foreground->addChild(snow);
            }
        }
    }
}

TEST(BoardPicture, EveryPieceAndBlockerReadsInPortraitAndLandscape)
{
    const std::filesystem::path folder = std::filesystem::path(HD_TEST_OUTPUT_FOLDER) / "screenshots";
    std::filesystem::create_directories(folder);
    {
        // Keeps the drawing library loaded for the run, so that the leak checker can read the driver's own stacks.
        GlContext loaded(8, 8);
    }
    for (auto [width, height, name] :
         {std::tuple{720, 1280, "board_portrait.png"}, std::tuple{1280, 720, "board_landscape.png"}}) {
        ScenarioDriver::Options options;
        options.width = width;
        options.height = height;
        options.drawing = true;
        ScenarioDriver driver(options);
        useBuiltArt();
        // Each driver brings its own drawing context: the atlases are read again for it.
        Root3dAsset::reset();
        BallImage::destructor();
        driver.stage().setColor(0x7BB661);
        {
            // Rows of the sample run along y and entries along x, so ball(0, 6) is the 700 that
            // starts the seventh row. The inner scope destroys the board while the driver still
            // exists.
            ShownBoard board(SAMPLE);
            board.layer().removeFromParent();
            showBoard(driver.stage(), width, height, board);
            BaseBall::of(board.ball(0, 0))->doTransform(BallModel::SUPERBOMB, false);
            BaseBall::of(board.ball(1, 3))->doTransform(BallModel::L_BOMB, false);
            BaseBall::of(board.ball(2, 2))->setExtraValuePermanent(2);
            BaseBall::of(board.ball(3, 0))->addContusion();
            // A basket of three wants, one met and two on their way.
            auto basket = std::static_pointer_cast<BasketBall>(board.ball(0, 6));
            basket->linkSelf();
            basket->init("06", {{1, 3}, {4, 0}, {6, 2}});
            // Item 1 is collected twice against 3 and item 6 once against 2, so neither want is
            // used up, while item 4 starts at 0.
            basket->collectItem(1);
            basket->collectItem(6);
            basket->collectItem(1);
            std::static_pointer_cast<CherryBombBall>(board.ball(5, 5))->setCountdownTime(7);
            std::static_pointer_cast<CherryBombBall>(board.ball(4, 4))->setCountdownTime(12);
            auto selector = pf::make<BubbleBallSelector>();
            board.layer().addChild(selector);
            selector->select(BaseBall::of(board.ball(4, 3)).get());
            driver.advance(24);
            const std::string path = (folder / name).string();
            driver.saveScreenshot(path);
            // file_size throws when the file is missing, which also fails the test.
            EXPECT_TRUE(std::filesystem::file_size(path) > 10000) << path;
            for (int x = 0; x < 8; ++x) {
                for (int y = 0; y < 8; ++y) {
                    // Empty cells and types outside 1 to 8 are skipped. A failed expectation does
                    // not stop the loop, so each bad cell is reported with its column and row.
                    if (BallRef piece = board.ball(x, y); piece && piece->type() >= 1 && piece->type() <= 8) {
                        EXPECT_FALSE(BaseBall::of(piece)->currentImage()->isEmpty()) << x << "," << y;
                    }
                }
            }
        }
        // Runs after the board is gone and before the driver is, so no queued callback carries
        // over into the next orientation.
        TimeoutUtil::clearQueue();
    }
}

} // namespace

} // namespace hd::test
