/*
 * Sets up a real board on a 900 by 900 stage and moves its time on by hand. SetUp makes the stage,
 * root and services that build then hangs a board on, so build can't come first. The timeout
 * queue, the timers, the juggler and the mechanics' links are shared by the whole program, which
 * is why TearDown empties them between tests.
 */
#include "MechanicsFixture.h"

#include "games/bubble/BubbleAnimator.h"
#include "games/bubble/boosters/ManualBooster.h"
#include "games/bubble/mechanics/BossHitManager.h"
#include "games/bubble/mechanics/MechanicsLinks.h"
#include "platform/core/Random.h"
#include "platform/core/Timer.h"
#include "platform/display/Juggler.h"
#include "utils/SoundManager.h"
#include "utils/TimeoutUtil.h"

#include <cmath>

namespace hd::test {

void MechanicsFixture::SetUp()
{
    useBuiltArt();
    // Fixed seeds make the random choices repeat from run to run.
    pf::Random::rules().setSeed(11);
    pf::Random::decor().setSeed(5);
    MechanicsLinks::clear();
    stage = pf::make<pf::Stage>(900, 900);
    root = pf::make<Root3d>();
    stage->addChild(root);
    root->gameContainer();
    services = std::make_unique<TestServices>();
}

void MechanicsFixture::TearDown()
{
    // A test that never called build has no board. Where there is one it goes before the queues
    // are emptied, so that work it leaves there is dropped as well.
    if (field) {
        field->destroy();
        field->removeFromParent(true);
    }
    field.reset();
    services.reset();
    MechanicsLinks::clear();
    TimeoutUtil::clearQueue();
    pf::Juggler::main().purge();
    pf::Timer::stopAll();
    root->removeFromParent(true);
    root.reset();
    ManualBooster::boosterPlay = false;
}

Game::Json MechanicsFixture::level(std::string_view type, int number, std::initializer_list<std::pair<int, int>> goals)
{
    Game::Json map = Game::Json::array();
    for (int r = 0; r < 8; ++r) {
        map.push_back(Game::Json::array({1, 1, 1, 1, 1, 1, 1, 1}));
    }
    Game::Json quest = Game::Json::object();
    for (const auto& [piece, count] : goals) {
        // JSON object keys are strings, so the goal {4, 10} is stored as "4": 10.
        quest[std::to_string(piece)] = count;
    }
    return Game::Json{{"type", type},
                      {"id", number},
                      {"moveLimit", 30},
                      {"tileMap", map},
                      {"ingredientsForCompleteQuest", quest},
                      {"elementsChances", {{"1", 20}, {"2", 20}, {"3", 20}, {"4", 20}, {"5", 20}}}};
}

void MechanicsFixture::build(const Game::Json& json)
{
    // The level is copied, so a caller can build again from the same JSON.
    game = std::make_shared<Game>(Game::Params{std::make_shared<Game::Json>(json), {}});
    field = pf::make<BubbleField>(game);
    field->setPosition(BOARD_AT.x, BOARD_AT.y);
    root->addChild(field);
    // Cleared first, so a second build doesn't add to the first one's goals.
    services->goals.clear();
    for (const auto& [piece, count] : game->ingredientsForCompleteQuest) {
        services->goals.push_back(piece);
    }
}

void MechanicsFixture::frames(int count)
{
    for (int i = 0; i < count; ++i) {
        // Timers count in milliseconds, while the juggler and the stage take seconds.
        TimeoutUtil::pass();
        pf::Timer::advanceAll(FRAME_MS);
        pf::Juggler::main().advanceTime(FRAME_MS / 1000);
        stage->advanceTime(FRAME_MS / 1000);
    }
}

void MechanicsFixture::advanceMs(double ms)
{
    // The small subtraction keeps a rounding error from adding a frame: 100 ms is 3 frames, 101 ms
    // is 4.
    frames(static_cast<int>(std::ceil(ms / FRAME_MS - 1e-9)));
}

void MechanicsFixture::fillWithout(std::initializer_list<int> codes)
{
    const std::vector<int> list(codes);
    for (int x = 0; x < 8; ++x) {
        for (int y = 0; y < 8; ++y) {
            // With three codes a row runs 1, 2, 3 and a column 1, 3, 2; with four a column
            // alternates 1, 3, 1, 3. The list must not be empty, since its size is the divisor.
            put(x, y, list[static_cast<std::size_t>((x + 2 * y) % static_cast<int>(list.size()))]);
        }
    }
}

int MechanicsFixture::countType(int type) const
{
    int count = 0;
    for (IBubbleCell* each : field->getFieldCells()) {
        if (each->ball() && each->ball()->type() == type) {
            ++count;
        }
    }
    return count;
}

} // namespace hd::test
