/*
 * Draws the board's effects and motions in a real graphics context and saves pictures of chosen
 * moments, with a joined strip for each run. A scenario driver supplies the stage and moves time
 * on frame by frame; the board's own layer is taken over onto that stage, above a ground of tiles.
 * The order matters: first the driver, then the art read for its context, then the board and its
 * pieces. Pictures are checked by file size alone, while completion counts, child counts and the
 * state of the board show that a run came to its end. Random seeds are fixed so that runs can be
 * compared.
 */
#include "BoardFixture.h"
#include "ShownBoard.h"

#include "GlContext.h"
#include "games/bubble/BallPhysics.h"
#include "games/bubble/BubbleMatch.h"
#include "games/bubble/animations/LBombAnimation.h"
#include "games/bubble/animations/SuperPowerAnimation.h"
#include "games/bubble/balls/BallImage.h"
#include "games/bubble/balls/BaseBall.h"
#include "games/bubble/cells/BubbleCellBackground.h"
#include "modules/Root3dAsset.h"
#include "platform/core/Random.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/vector/BitmapCodec.h"
#include "tests/support/ScenarioDriver.h"
#include "utils/TimeoutUtil.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace hd::test {

namespace {

const std::vector<std::string> BOARD = {
    "1 2 3 4 5 6 1 2", "2 3 4 5 6 1 2 3", "3 4 5 6 1 2 3 4", "4 5 6 1 2 3 4 5",
    "5 6 1 2 3 4 5 6", "6 1 2 3 4 5 6 1", "1 2 3 4 5 6 1 2", "2 3 4 5 6 1 2 3",
};

/// The moments side by side at half their size, in one picture.
void joinMoments(const std::vector<std::string>& paths, const std::string& target)
{
    std::vector<pf::Bitmap> moments;
    for (const std::string& path : paths) {
        std::ifstream in(path, std::ios::binary);
        std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // A picture that is missing or cannot be decoded is skipped, and the strip closes up
        // around it. If none is left, no strip is written.
        if (auto bitmap = pf::BitmapCodec::decode(bytes)) {
            moments.push_back(std::move(*bitmap));
        }
    }
    if (moments.empty()) {
        return;
    }
    // The first moment sets the size for all. A larger one is cut off, and a smaller one leaves
    // white below or beside it, thanks to the bounds in the loops.
    const int w = moments.front().width() / 2;
    const int h = moments.front().height() / 2;
    const int gap = 6;
    // There is a gap between pictures but none after the last: four shots of 640 by 640 give 4 *
    // (320 + 6) - 6 = 1298 by 320.
    pf::Bitmap strip(static_cast<int>(moments.size()) * (w + gap) - gap, h);
    strip.fill(0xFFFFFFFF);
    for (std::size_t i = 0; i < moments.size(); ++i) {
        const int left = static_cast<int>(i) * (w + gap);
        for (int y = 0; y < h && 2 * y < moments[i].height(); ++y) {
            for (int x = 0; x < w && 2 * x < moments[i].width(); ++x) {
                // Every second pixel of every second row is taken as it is, without blending, so
                // thin lines may drop out of the strip.
                strip.setPixel(left + x, y, moments[i].pixel(2 * x, 2 * y));
            }
        }
    }
    const std::vector<std::uint8_t> png = pf::BitmapCodec::encodePng(strip);
    // The stream is a temporary, so the file is flushed and closed at the end of this statement.
    std::ofstream(target, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
}

// The place and kind of one effect and the moments to draw. The moments have to rise, because time
// is moved on by the difference from one to the next. The name goes into the file names and has to
// be unique.
struct Strip {
    const char* name;
    int x, y;
    std::uint32_t subtype;
    std::vector<int> atMs;
};

// Each effect drawn at a few moments of its run, into build/screenshots/effects, one picture per moment.
TEST(EffectStrip, EveryEffectDrawsItsMoments)
{
    const std::filesystem::path folder = std::filesystem::path(HD_TEST_OUTPUT_FOLDER) / "screenshots" / "effects";
    std::filesystem::create_directories(folder);
    {
        GlContext loaded(8, 8);
    }
    const Strip strips[] = {
        {"t_bomb", 3, 3, BallModel::T_BOMB, {60, 200, 400, 600}},
        {"l_bomb", 3, 4, BallModel::L_BOMB, {60, 150, 300, 450}},
        {"watermelon_absorb", 4, 3, BallModel::SUPERBOMB_WATERMELON, {150, 500, 900, 1200, 1800}},
        {"watermelon_explode", 4, 3, BallModel::TIMER_BOMB_WATERMELON, {50, 150, 400, 800}},
        {"melon", 2, 3, BallModel::SUPERBOMB_MELON, {560, 1100, 1620, 2150, 2700}},
        {"pumpkin", 3, 5, BallModel::SUPERBOMB_PUMPKIN, {300, 700, 1250, 1500, 1900}},
        {"pepper", 1, 5, BallModel::SUPERBOMB_PEPPER, {600, 900, 1200, 1450}},
        {"tomato", 4, 5, BallModel::SUPERBOMB_TOMATO, {150, 400, 800, 1500, 2500}},
        {"aubergine", 2, 2, BallModel::SUPERBOMB_AUBERGINE, {100, 250, 450, 700, 900}},
    };
    ScenarioDriver::Options options;
    options.width = 640;
    options.height = 640;
    options.drawing = true;
    ScenarioDriver driver(options);
    // The art is read again after the driver exists. What the static caches hold from an earlier
    // context would not belong to this one.
    useBuiltArt();
    Root3dAsset::reset();
    BallImage::destructor();
    driver.stage().setColor(0x7BB661);
    for (const Strip& strip : strips) {
        // Seeded again for each strip, so that its pictures do not depend on how many random
        // numbers the strips before it drew.
        pf::Random::rules().setSeed(5);
        pf::Random::decor().setSeed(5);
        TestServices services;
        services.goals = {1, 3, 5};
        ShownBoard board(BOARD);
        board.layer().removeFromParent();
        auto ground = pf::make<pf::Sprite>();
        // The offset centres the board in the window: (640 - 8 * 71) / 2 = 36.
        ground->setPosition(36, 36);
        driver.stage().addChild(ground);
        auto tiles = pf::make<pf::Sprite>();
        ground->addChild(tiles);
        for (int x = 0; x < 8; ++x) {
            for (int y = 0; y < 8; ++y) {
                auto tile = pf::make<pf::Quad>(71, 71, (x + y) % 2 ? 0xF3E0B5 : 0xE9CF98);
                tile->setPosition(x * 71.0, y * 71.0);
                tiles->addChild(tile);
            }
        }
        // Added after the tiles, since later children are drawn over earlier ones.
        ground->addChild(board.layer().self<pf::Sprite>());
        BaseBall::of(board.ball(strip.x, strip.y))
            ->doTransform(strip.subtype == BallModel::TIMER_BOMB_WATERMELON ? BallModel::SUPERBOMB_WATERMELON
                                                                            : strip.subtype,
                          false);
        driver.advance(2);
        const auto area = BubbleMatch::getCellsAffectedBySuperPower(board.getFieldCells(), strip.subtype,
                                                                    BubblePosition(strip.x, strip.y));
        int completions = 0;
        // A false result would mean that no effect was started for the subtype, and the pictures
        // would show a still board. The callback refers to a local counter, so the effect has to
        // be over before this turn of the loop ends.
        ASSERT_TRUE(SuperPowerAnimation::startFor({board.layer().self<pf::Sprite>(), board.getFieldCells(), ground},
                                                  board.cell(strip.x, strip.y), strip.subtype, area,
                                                  [&completions] { ++completions; }));
        int elapsed = 0;
        std::vector<std::string> shots;
        for (int at : strip.atMs) {
            // Time moves in whole frames of 30 a second, and elapsed adds up what was really
            // played, so rounding does not pile up. For 60 and 200: 60 * 30 / 1000 = 1 frame, 33
            // ms; then 167 * 30 / 1000 = 5 frames, which brings elapsed to 199.
            const int frames = (at - elapsed) * 30 / 1000;
            driver.advance(frames);
            elapsed += frames * 1000 / 30;
            const std::string path = (folder / (std::string(strip.name) + "_" + std::to_string(at) + ".png")).string();
            driver.saveScreenshot(path);
            // A blank or nearly blank picture compresses to far less, so the size tells whether
            // something was drawn.
            EXPECT_GT(std::filesystem::file_size(path), 10000U) << path;
            shots.push_back(path);
        }
        joinMoments(shots, (folder / (std::string("strip_") + strip.name + ".png")).string());
        // Another four seconds let the effect run out. The count must then be exactly 1: neither a
        // lost completion nor a second one passes.
        driver.advance(120);
        EXPECT_EQ(completions, 1) << strip.name;
        SuperPowerAnimation::destroyAll();
        // Takes the board and its tiles off the shared stage, so the next strip does not draw over
        // them.
        ground->removeFromParent(true);
    }

    // The vine's throw of leaves along its cells, which no flow of the game starts.
    {
        TestServices services;
        ShownBoard board(BOARD);
        board.layer().removeFromParent();
        auto ground = pf::make<pf::Sprite>();
        ground->setPosition(36, 36);
        driver.stage().addChild(ground);
        ground->addChild(board.layer().self<pf::Sprite>());
        // The cells run to the right from the one beside (3, 3), where the vine itself is placed.
        auto vine = pf::make<Vine>(std::vector<BubblePosition>{{4, 3}, {5, 3}, {6, 3}, {7, 3}});
        const pf::Point centre = SuperPowerAnimation::centreOf({3, 3});
        vine->setPosition(centre.x, centre.y);
        board.layer().addChild(vine);
        vine->spread();
        vine->throwLeaves();
        ASSERT_EQ(vine->numChildren(), 5) << "the vine and a leaf clip on each of its four cells";
        std::vector<std::string> shots;
        int elapsed = 0;
        for (int at : {40, 160, 280, 400}) {
            driver.advance((at - elapsed) * 30 / 1000);
            elapsed = at;
            const std::string path = (folder / ("vine_leaves_" + std::to_string(at) + ".png")).string();
            driver.saveScreenshot(path);
            shots.push_back(path);
        }
        joinMoments(shots, (folder / "strip_vine_leaves.png").string());
        driver.advance(30);
        EXPECT_EQ(vine->numChildren(), 0) << "each leaf clip goes when it has played, and the vine when withered";
        ground->removeFromParent(true);
    }
    // The queue of timeouts is static. Clearing it keeps a call that is still waiting from running
    // in a later test, when the board it refers to is gone.
    TimeoutUtil::clearQueue();
}

/// A driver that draws, with the board's art read for its drawing context.
ScenarioDriver::Options drawingOptions(int width, int height)
{
    ScenarioDriver::Options options;
    options.width = width;
    options.height = height;
    options.drawing = true;
    return options;
}

// Call it once the driver is made and before a board is built, because pieces take their pictures
// from these caches. Each block that makes its own driver needs its own call.
void readArtFor(ScenarioDriver& driver)
{
    useBuiltArt();
    Root3dAsset::reset();
    BallImage::destructor();
    driver.stage().setColor(0x7BB661);
}

/// The board's tiles and blocker backdrops at (x, y) on the stage, with the board's pieces over them.
pf::Ref<pf::Sprite> groundFor(ScenarioDriver& driver, ShownBoard& board, double x, double y)
{
    // The layer comes with a parent of its own, which has to be left before it can stand on the
    // driver's stage. The caller takes the returned ground off the stage when done.
    board.layer().removeFromParent();
    auto ground = pf::make<pf::Sprite>();
    ground->setPosition(x, y);
    driver.stage().addChild(ground);
    for (int column = 0; column < 8; ++column) {
        for (int row = 0; row < 8; ++row) {
            auto tile = pf::make<pf::Quad>(71, 71, (column + row) % 2 ? 0xF3E0B5 : 0xE9CF98);
            tile->setPosition(column * 71.0, row * 71.0);
            ground->addChild(tile);
            // Backdrops follow the cell types at the time of this call; a type changed later does
            // not alter them.
            if (board.cell(column, row).getType() != IBubbleCell::OPEN) {
                auto backdrop = pf::make<BubbleCellBackground>(board.cell(column, row).getType());
                backdrop->setPosition(column * 71.0, row * 71.0);
                ground->addChild(backdrop);
            }
        }
    }
    ground->addChild(board.layer().self<pf::Sprite>());
    return ground;
}

/// Screenshots at the moments, in milliseconds from now, and the strip that joins them.
void shootMoments(ScenarioDriver& driver, const std::string& name, const std::vector<int>& atMs)
{
    const std::filesystem::path folder = std::filesystem::path(HD_TEST_OUTPUT_FOLDER) / "screenshots" / "motions";
    std::filesystem::create_directories(folder);
    // The same carried rounding as in the effect strips. The moments must rise, and a first moment
    // of 0 plays no frame and shows the starting state.
    int elapsed = 0;
    std::vector<std::string> shots;
    for (int at : atMs) {
        const int frames = (at - elapsed) * 30 / 1000;
        driver.advance(frames);
        elapsed += frames * 1000 / 30;
        const std::string path = (folder / (name + "_" + std::to_string(at) + ".png")).string();
        driver.saveScreenshot(path);
        // The pieces gathered in the middle leave little but the ground.
        EXPECT_GT(std::filesystem::file_size(path), 4000U) << path;
        shots.push_back(path);
    }
    joinMoments(shots, (folder / ("strip_" + name + ".png")).string());
}

// The motions of the board that no effect plays: the ingredient's arc exit, the older diagonal slide and the
// reshuffle through the middle, each at a few moments, into build/screenshots/motions.
TEST(MotionStrip, ArcExitDiagonalSlideAndReshuffleDrawTheirMoments)
{
    {
        GlContext loaded(8, 8);
    }
    {
        // The window is 200 wider than the board needs, and the ground starts at 236 instead of
        // 36, so the spare width lies to the left of the board.
        ScenarioDriver driver(drawingOptions(840, 640));
        readArtFor(driver);
        std::vector<std::string> rows = BOARD;
        rows[7] = "2 3 4 8 6 1 2 3";
        ShownBoard board(rows);
        pf::Ref<pf::Sprite> ground = groundFor(driver, board, 236, 36);
        auto ingredient = std::dynamic_pointer_cast<IngridientBallView>(BaseBall::of(board.ball(3, 7)));
        ASSERT_TRUE(ingredient);
        driver.advance(2);
        // The tween runs for one second. The moments up to 900 play 27 frames and the ten after
        // them make 37, about 1.23 s, so the value must have reached exactly 1.
        pf::Juggler::main().tween(ingredient, 1, {{std::string(IngridientBallView::ARC_MOVE), 1}});
        shootMoments(driver, "arc_exit", {0, 250, 500, 750, 900});
        driver.advance(10);
        EXPECT_DOUBLE_EQ(ingredient->arcMove(), 1);
        ground->removeFromParent(true);
    }
    {
        ScenarioDriver driver(drawingOptions(640, 640));
        readArtFor(driver);
        std::vector<std::string> rows = BOARD;
        // The flower without a piece closes column 2 from above, so the empty cell under it can be
        // filled only from the side.
        rows[3] = "4 5 ./31 1 2 3 4 5";
        rows[4] = "5 6 . 2 3 4 5 6";
        rows[5] = "6 1 . 3 4 5 6 1";
        ShownBoard board(rows);
        pf::Ref<pf::Sprite> ground = groundFor(driver, board, 36, 36);
        driver.advance(2);
        BallPhysics::CellTable table{};
        for (int column = 0; column < 8; ++column) {
            for (int row = 0; row < 8; ++row) {
                // The physics table has the column first, table[x][y], the other way round from
                // the rows of text.
                table[static_cast<std::size_t>(column)][static_cast<std::size_t>(row)] = &board.cell(column, row);
            }
        }
        // Fixed right before the step, so that whatever the rules draw at random here comes out
        // the same in each run.
        pf::Random::rules().setSeed(3);
        BubbleActionPack slide = BallPhysics::diagonalFallStep(table);
        // One step moves one piece into (2, 4). The empty cell below it is left for a later step,
        // hence a single action. The size is checked before the pack is moved away.
        ASSERT_EQ(slide.size(), 1U);
        board.addActionsPack(std::move(slide));
        // The moments 34, 67 and 100 come out as one frame each, so the slide is seen in
        // consecutive frames.
        shootMoments(driver, "diagonal_slide", {0, 34, 67, 100, 200});
        EXPECT_TRUE(board.ball(2, 4));
        ground->removeFromParent(true);
    }
    {
        ScenarioDriver driver(drawingOptions(640, 640));
        readArtFor(driver);
        pf::Random::rules().setSeed(11);
        Json level = openLevel();
        std::vector<std::string> rows;
        for (int r = 0; r < 8; ++r) {
            // Equal pieces stand two apart in every row and column. A swap can bring two of them
            // together but not three, so the board has no possible move.
            rows.push_back(r % 2 ? "3 4 3 4 3 4 3 4" : "1 2 1 2 1 2 1 2");
        }
        level["crysMap"] = mapOf(rows);
        auto game = std::make_shared<Game>(Game::Params{std::make_shared<Json>(level), {}});
        auto field = pf::make<BubbleField>(game);
        field->setPosition(36, 36);
        driver.stage().addChild(field);
        driver.advance(2);
        // The field reports the missing move by itself, but the reshuffle starts with the explicit
        // check that follows. Both are asserted first, since otherwise the pictures would show a
        // board at rest.
        ASSERT_TRUE(field->startFailed());
        field->checkForPossibleMoves();
        ASSERT_TRUE(field->isRemixing());
        shootMoments(driver, "reshuffle", {0, 300, 600, 767, 867, 1000});
        // By the last moment, about a second in, the reshuffle has to be finished and must have
        // left a board with at least one move.
        EXPECT_FALSE(field->isRemixing());
        EXPECT_TRUE(field->weCanMove());
        field->destroy();
        driver.stage().removeChild(field, true);
    }
    TimeoutUtil::clearQueue();
}

} // namespace

} // namespace hd::test
