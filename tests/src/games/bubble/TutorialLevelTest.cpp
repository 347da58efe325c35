// Level 1 of the levels file is the three-move tutorial: on the real board its three taught swaps are accepted in
// turn, whatever the refills bring, and the tutorial overlay keeps every other cell still.

#include "ShownBoard.h"

#include "Res.h"
#include "data/Game.h"
#include "games/bubble/BoardSounds.h"
#include "games/bubble/BubbleEvent.h"
#include "games/bubble/BubbleField.h"
#include "games/bubble/BubbleMatch.h"
#include "games/bubble/LevelLinks.h"
#include "games/bubble/balls/BaseBall.h"
#include "games/bubble/cells/BubbleCell.h"
#include "platform/core/Random.h"
#include "platform/core/Timer.h"
#include "platform/display/Juggler.h"
#include "platform/display/Stage.h"
#include "ui/panels/GamePanelLinks.h"
#include "ui/tutorial/HelperQX.h"
#include "utils/TimeoutUtil.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <map>

namespace hd {
namespace {

using Json = Game::Json;
constexpr double FRAME_MS = 1000.0 / 30;

struct Swap {
    int x1, y1, x2, y2;
};
/// The three swaps that the level's tutorial steps act out, as (column, row) pairs.
constexpr Swap TAUGHT[] = {{5, 1, 5, 2}, {0, 3, 0, 4}, {4, 6, 5, 6}};

class TutorialLevelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::useBuiltArt();
        BoardSounds::clearPlayed();
        stage = pf::make<pf::Stage>(800, 800);
        ASSERT_TRUE(test::useInstalledLevels());
    }

    void TearDown() override
    {
        drop();
        TimeoutUtil::clearQueue();
        pf::Juggler::main().purge();
        pf::Timer::stopAll();
        HelperQX::resetForTests();
    }

    void drop()
    {
        if (field) {
            field->destroy();
            stage->removeChild(field, true);
        }
        field.reset();
    }

    void build()
    {
        game = std::make_shared<Game>(Game::Params{Game::getLevelById(1), {}});
        field = pf::make<BubbleField>(game);
        stage->addChild(field);
    }

    bool runToRest()
    {
        for (int i = 0; i < 900; ++i) {
            TimeoutUtil::pass();
            pf::Timer::advanceAll(FRAME_MS);
            pf::Juggler::main().advanceTime(FRAME_MS / 1000);
            stage->advanceTime(FRAME_MS / 1000);
            if (!BubbleAnimator::hasActionQueue() && BubbleAnimator::queuedPacks() == 0 &&
                field->stepQueueSize() == 0 && i > 10) {
                return true;
            }
        }
        return false;
    }

    int typeAt(int x, int y) { return field->cellAt(x, y).ball() ? field->cellAt(x, y).ball()->type() : 0; }

    std::map<int, int> onBoard()
    {
        std::map<int, int> counts;
        for (int x = 0; x < 8; ++x) {
            for (int y = 0; y < 8; ++y) {
                ++counts[typeAt(x, y)];
            }
        }
        return counts;
    }

    void play(const Swap& swap)
    {
        ++field->downCounter;
        field->click(*BaseBall::of(field->cellAt(swap.x1, swap.y1).ball()));
        ++field->downCounter;
        field->click(*BaseBall::of(field->cellAt(swap.x2, swap.y2).ball()));
    }

    pf::Ref<pf::Stage> stage;
    std::shared_ptr<Game> game;
    pf::Ref<BubbleField> field;
};

TEST_F(TutorialLevelTest, TheThreeTaughtSwapsAreValidInTurnWhateverTheRefills)
{
    const std::map<int, int> goals = {{4, 6}, {3, 3}};
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        pf::Random::rules().setSeed(seed);
        drop();
        build();
        ASSERT_FALSE(field->startFailed());
        // The goals are placed, never spawned: only these cascades' kinds come in.
        const std::map<int, int> start = onBoard();
        for (const Swap& swap : TAUGHT) {
            ASSERT_TRUE(BubbleMatch::canSwap(*field, BubblePosition(swap.x1, swap.y1), BubblePosition(swap.x2, swap.y2),
                                             field->getFieldCells()));
            play(swap);
            EXPECT_TRUE(field->lastSwapSuccessful);
            ASSERT_TRUE(runToRest());
            // The level session's after-move chain gives the board back.
            field->unlockField();
        }
        const std::map<int, int> end = onBoard();
        for (const auto& [type, count] : goals) {
            EXPECT_GE(start.at(type) - (end.contains(type) ? end.at(type) : 0), count) << "type " << type;
        }
    }
}

// The in-level panel asks whether a lesson is up before it lets a booster's use end the lesson (the +1 of level 8
// has no cell to aim at, so its use alone ends it), drops a lesson's chosen booster, pauses or mutes.
TEST_F(TutorialLevelTest, ThePanelSeesTheLessonThatIsUp)
{
    LevelLinks::install();
    ASSERT_TRUE(GamePanelLinks::tutorialOnScreen);
    HelperQX::onScreen = true;
    EXPECT_TRUE(GamePanelLinks::tutorialOnScreen());
    HelperQX::onScreen = false;
    EXPECT_FALSE(GamePanelLinks::tutorialOnScreen());
    GamePanelLinks::reset();
}

} // namespace
} // namespace hd
