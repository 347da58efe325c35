/*
 * Draws each named particle preset in its own cell of a grid and counts the pixels that no longer
 * show the plain background. A single run of 24 frames serves all presets: bursts are started
 * before each frame is advanced, pictures are saved at three of the frames, and the count is taken
 * at frame 4. Starting and counting walk the list of names in the same order and compute the same
 * cell centres, so the two must be changed together. Log, assets and particle manager are static,
 * so they are set up first and the manager is reset at the end.
 */
#include "modules/Root3d.h"
#include "modules/Root3dAsset.h"
#include "particle/ParticleManager.h"
#include "particle/ParticlesPreset.h"
#include "particle/ParticlesSystem.h"
#include "utils/Dim.h"
#include "utils/Log.h"

#include "tests/support/ScenarioDriver.h"

#include "platform/desktop/Runtime.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/storage/Files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

constexpr int CELL = 160;
constexpr int COLUMNS = 4;
constexpr std::uint32_t BOARD_BROWN = 0x5a3d2b;

/// How many pixels of the cell around (cx, cy) differ from the plain background.
int changedPixels(const pf::Bitmap& shot, int cx, int cy)
{
    // The colour splits into red 90, green 61 and blue 43.
    const std::uint8_t r = (BOARD_BROWN >> 16) & 0xff;
    const std::uint8_t g = (BOARD_BROWN >> 8) & 0xff;
    const std::uint8_t b = BOARD_BROWN & 0xff;
    int changed = 0;
    // The range is clamped to the picture and leaves out its far end, so a full cell is 160 by 160
    // pixels and neighbouring cells share none.
    for (int y = std::max(cy - CELL / 2, 0); y < std::min(cy + CELL / 2, shot.height()); ++y) {
        const std::uint8_t* row = shot.row(y);
        for (int x = std::max(cx - CELL / 2, 0); x < std::min(cx + CELL / 2, shot.width()); ++x) {
            const std::uint8_t* p = row + x * 4;
            // Four bytes a pixel, the fourth ignored. The three differences are summed: (98, 69,
            // 51) is 24 away from the background and does not count, (99, 69, 51) is 25 away and
            // does.
            if (std::abs(p[0] - r) + std::abs(p[1] - g) + std::abs(p[2] - b) > 24) {
                ++changed;
            }
        }
    }
    return changed;
}

// Every preset drawn by the real renderer from the baked atlas, one to a cell; each must put something on screen. A few
// frames are saved among the build's screenshots to be looked at.
TEST(ParticlesLookTest, EveryPresetDrawsVisibleParticles)
{
    hd::Log::resetForTests();
    hd::Root3dAsset::reset();
    hd::Dim::HD = true;
    hd::Root3dAsset::postfixDir = "HD";
    pf::Files::setAssetsRoot(HD_TEST_INSTALL_FOLDER);
    // Rounds up so that a partly filled last row still gets its height: 13 names in 4 columns
    // would need (13 + 3) / 4 = 4 rows.
    const int rows = (static_cast<int>(std::size(hd::ParticlesPreset::NAMES)) + COLUMNS - 1) / COLUMNS;
    hd::test::ScenarioDriver::Options options;
    options.width = CELL * COLUMNS;
    options.height = CELL * rows;
    options.drawing = true;
    hd::test::ScenarioDriver driver(options);
    // This must be the colour changedPixels compares with, or the whole cell would count as
    // changed.
    driver.stage().setColor(BOARD_BROWN);
    auto root = pf::make<hd::Root3d>();
    driver.stage().addChild(root);
    auto layer = pf::make<pf::Sprite>();
    root->addChild(layer);

    // The snowball's tail is a burst a frame along its flight; the others are single bursts.
    auto start = [&](int frame) {
        int index = 0;
        for (std::string_view name : hd::ParticlesPreset::NAMES) {
            const int cx = (index % COLUMNS) * CELL + CELL / 2;
            const int cy = (index / COLUMNS) * CELL + CELL / 2;
            const bool trail =
                name == hd::ParticlesPreset::SNOWBALL_TAIL || name == hd::ParticlesPreset::GREEN_MISTY_TRAIN;
            // A trail gets one burst in each of frames 0 to 11, moving from 40 points left of the
            // centre to 37 right of it, which stays inside the cell's 80 points on either side.
            if (frame == 0 || (trail && frame < 12)) {
                hd::ParticlesSystem::getInstance().createParticles(*layer, name, cx - 40 + frame * 7, cy);
            }
            ++index;
        }
    };
    const std::string folder = std::string(HD_SCREENSHOT_FOLDER) + "/particles";
    std::filesystem::create_directories(folder);
    for (int frame = 0; frame < 24; ++frame) {
        start(frame);
        driver.advance(1);
        if (frame == 4 || frame == 12 || frame == 23) {
            driver.saveScreenshot(folder + "/frame_" + std::to_string(frame) + ".png");
        }
        // By now five frames have been advanced and a trail has had five bursts.
        if (frame == 4) {
            pf::Bitmap shot = driver.screenshot();
            int index = 0;
            for (std::string_view name : hd::ParticlesPreset::NAMES) {
                const int cx = (index % COLUMNS) * CELL + CELL / 2;
                const int cy = (index / COLUMNS) * CELL + CELL / 2;
                // More than 20 of a cell's 25600 pixels must differ, a low bar that asks only for
                // something visible.
                EXPECT_GT(changedPixels(shot, cx, cy), 20) << name;
                ++index;
            }
        }
    }
    hd::ParticleManager::resetForTests();
}

} // namespace
