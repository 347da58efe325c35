/*
 * Puts each booster or mechanic on a fresh boss board, stops it part of the way through its play
 * and saves a picture of that instant. A table pairs an action on the field with the number of
 * frames to run after it, and one loop serves the whole table: new driver, art, root and game,
 * then the field, the action, the wait and the screenshot. The automatic check is only that the
 * file has a plausible size; whether the picture is right is left to the eye. Everything is torn
 * down before the next entry, so no moment shows up in another's picture.
 */
#include "ShownBoard.h"

#include "GlContext.h"
#include "data/Game.h"
#include "games/bubble/BubbleField.h"
#include "games/bubble/animations/mushroom/MushroomInfectionAnimation.h"
#include "games/bubble/balls/BallImage.h"
#include "games/bubble/boosters/BoosterCat.h"
#include "games/bubble/boosters/BoosterLocust.h"
#include "games/bubble/boosters/BoosterPlusOne.h"
#include "games/bubble/boosters/BoosterWand.h"
#include "games/bubble/cells/BubbleCell.h"
#include "games/bubble/mechanics/BossHitManager.h"
#include "games/bubble/mechanics/MechanicsBoard.h"
#include "games/bubble/mechanics/SandWorm.h"
#include "modules/Root3d.h"
#include "modules/Root3dAsset.h"
#include "platform/display/Stage.h"
#include "tests/support/ScenarioDriver.h"
#include "utils/TimeoutUtil.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>

namespace hd::test {

namespace {

// Builds an 8 by 8 board with the same value in each tile. The quest asks for types 1 and 4, which
// the test's services repeat as goals, so the two lists have to change together. Five types share
// equal chances of 20.
Game::Json bossLevel()
{
    Game::Json map = Game::Json::array();
    for (int r = 0; r < 8; ++r) {
        map.push_back(Game::Json::array({1, 1, 1, 1, 1, 1, 1, 1}));
    }
    return Game::Json{{"type", "boss"},
                      {"id", 150},
                      {"moveLimit", 30},
                      {"tileMap", map},
                      {"sandWorm", 1},
                      {"ingredientsForCompleteQuest", {{"1", 40}, {"4", 40}}},
                      {"elementsChances", {{"1", 20}, {"2", 20}, {"3", 20}, {"4", 20}, {"5", 20}}}};
}

struct Moment {
    const char* name;
    std::function<void(BubbleField&)> start;
    // Frames to run between the action and the screenshot. This picks the instant shown: the two
    // cat entries start in exactly the same way and differ only in waiting 30 or 62 frames.
    int frames;
};

// The boosters and the mechanics caught in the middle of their play, on a board under the display root as the game
// holds it, for people to look at.
TEST(EffectsPicture, BoostersAndMechanicsInTheMiddleOfTheirPlay)
{
    const std::filesystem::path folder = std::filesystem::path(HD_TEST_OUTPUT_FOLDER) / "screenshots";
    std::filesystem::create_directories(folder);
    {
        GlContext loaded(8, 8);
    }
    const Moment moments[] = {
        {"pick", [](BubbleField& f) { pf::make<BoosterWand>()->applyToCell(f.cellAt(3, 4)); }, 27},
        {"locust", [](BubbleField& f) { pf::make<BoosterLocust>()->applyToCell(f.cellAt(0, 2)); }, 38},
        {"cat_hang", [](BubbleField& f) { pf::make<BoosterCat>()->applyToCell(f.cellAt(4, 3)); }, 30},
        {"cat_drop", [](BubbleField& f) { pf::make<BoosterCat>()->applyToCell(f.cellAt(4, 3)); }, 62},
        {"rain",
         [](BubbleField& f) {
             // The booster takes a list of pieces rather than one cell, so every piece of type 1
             // on the board is gathered first. Cells without a ball are passed over.
             std::vector<BallRef> list;
             for (IBubbleCell* cell : f.getFieldCells()) {
                 if (cell->ball() && cell->ball()->type() == 1) {
                     list.push_back(cell->ball());
                 }
             }
             pf::make<BoosterPlusOne>()->applyBooster(list);
         },
         60},
        {"worm",
         [](BubbleField& f) {
             SandWorm::installFactory();
             f.getGameData().initSandWorm();
             auto worm = std::dynamic_pointer_cast<SandWorm>(f.getGameData().getSandWorm());
             // A failed assertion returns from this lambda only; the loop below still runs its
             // frames and takes the screenshot.
             ASSERT_TRUE(worm);
             worm->act();
             worm->act();
             worm->act();
         },
         12},
        {"mushroom",
         [](BubbleField& f) {
             f.cellAt(2, 2).changeType(IBubbleCell::BLOCKED_MUSHROOM_5X);
             MushroomInfectionAnimation::play(f.cellAt(2, 2),
                                              {BubblePosition(6, 6), BubblePosition(1, 7), BubblePosition(7, 0)});
         },
         9},
        {"boss",
         [](BubbleField&) {
             // The four actions come one after another with no frame between them, so the picture
             // shows them all at the same age.
             for (int n = 0; n < 4; ++n) {
                 BossHitManager::doBossActions();
             }
         },
         10},
    };
    for (const Moment& moment : moments) {
        // The driver is made anew for each moment, and the static art state is set up again after
        // it rather than once before the loop.
        ScenarioDriver::Options options;
        options.width = 720;
        options.height = 1280;
        options.drawing = true;
        ScenarioDriver driver(options);
        useBuiltArt();
        Root3dAsset::reset();
        BallImage::destructor();
        driver.stage().setColor(0x7BB661);
        auto root = pf::make<Root3d>();
        driver.stage().addChild(root);
        root->gameContainer()->setScale(720.0 / 760);
        auto game = std::make_shared<Game>(Game::Params{std::make_shared<Game::Json>(bossLevel()), {}});
        // Declared outside the field's block, so the services outlive the field that is played and
        // destroyed inside it.
        TestServices services;
        services.goals = {1, 4};
        {
            auto field = pf::make<BubbleField>(game);
            field->setPosition(96, 360);
            root->addChild(field);
            // Two frames pass on the new board before the action starts; they are not part of the
            // moment's own count.
            driver.advance(2);
            moment.start(*field);
            driver.advance(moment.frames);
            const std::string path = (folder / (std::string("effects_") + moment.name + ".png")).string();
            driver.saveScreenshot(path);
            // A nearly empty picture compresses to a small file, so the size stands in for
            // "something was drawn". file_size throws if the file does not exist, so a screenshot
            // that was not written cannot pass.
            EXPECT_TRUE(std::filesystem::file_size(path) > 10000) << path;
            // The field is destroyed while it still hangs under the root, and only then taken out
            // of the tree.
            field->destroy();
            field->removeFromParent(true);
        }
        root->removeFromParent(true);
        // The queue is static and outlives the field, so callbacks still waiting from this moment
        // are dropped before the next one.
        TimeoutUtil::clearQueue();
    }
}

} // namespace

} // namespace hd::test
