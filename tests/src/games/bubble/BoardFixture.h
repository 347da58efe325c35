#pragma once

#include "ShownBoard.h"
#include "data/Game.h"
#include "games/bubble/BoardSounds.h"
#include "games/bubble/BubbleAnimator.h"
#include "games/bubble/BubbleEvent.h"
#include "games/bubble/BubbleField.h"
#include "games/bubble/BubbleMatch.h"
#include "games/bubble/SoloSession.h"
#include "games/bubble/balls/BaseBall.h"
#include "games/bubble/cells/BubbleCell.h"
#include "platform/core/EventDispatcher.h"
#include "platform/core/Random.h"
#include "platform/core/Timer.h"
#include "platform/display/Juggler.h"
#include "platform/display/Stage.h"
#include "utils/TimeoutUtil.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace hd::test {

using Json = Game::Json;

/// An 8 × 8 map of a level file from 8 rows of 8 numbers.
inline Json mapOf(const std::vector<std::string>& rows)
{
    Json map = Json::array();
    for (const std::string& row : rows) {
        std::istringstream in(row);
        Json line = Json::array();
        int value = 0;
        while (in >> value) {
            line.push_back(value);
        }
        map.push_back(line);
    }
    return map;
}

/// An open move level whose refill draws four kinds.
inline Json openLevel()
{
    return Json{{"type", "move"},
                {"tileMap", mapOf(std::vector<std::string>(8, "1 1 1 1 1 1 1 1"))},
                {"elementsChances", {{"1", 20}, {"2", 20}, {"3", 20}, {"4", 20}}}};
}

/// A goal counter that asks for the listed kinds; only their plain vegetables take extra value.
class GoalServices : public TestServices {
public:
    bool checkElementForExtraValue(const BallModel& piece) const override
    {
        return std::find(goals.begin(), goals.end(), piece.type()) != goals.end() && !piece.isCherryBomb() &&
               !piece.isIngridient() && !piece.isBasket();
    }
};

/// A board of a level on a stage, driven frame by frame as the runtime drives it, with the board's own session.
class BoardFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        useBuiltArt();
        pf::Random::rules().setSeed(11);
        BoardSounds::clearPlayed();
        stage = pf::make<pf::Stage>(800, 800);
    }

    void TearDown() override
    {
        drop();
        TimeoutUtil::clearQueue();
        pf::Juggler::main().purge();
        pf::Timer::stopAll();
    }

    void drop()
    {
        if (field) {
            field->destroy();
            stage->removeChild(field, true);
        }
        field.reset();
    }

    void build(const Json& level, bool withMechanics = true)
    {
        drop();
        game = std::make_shared<Game>(Game::Params{std::make_shared<Json>(level), {}});
        field = pf::make<BubbleField>(game);
        stage->addChild(field);
        if (withMechanics) {
            game->initSnowballMachine();
            game->initSandWorm();
        }
    }

    void frames(int count)
    {
        constexpr double FRAME_MS = 1000.0 / 30;
        for (int i = 0; i < count; ++i) {
            TimeoutUtil::pass();
            pf::Timer::advanceAll(FRAME_MS);
            pf::Juggler::main().advanceTime(FRAME_MS / 1000);
            stage->advanceTime(FRAME_MS / 1000);
        }
    }

    /// The board has settled for the player: nothing plays or waits, and it is unlocked or the level is over.
    bool settled() const
    {
        return field->isAtRest() && !field->isChainRunning() && !field->isRemixing() &&
               (field->weCanMove() || field->isGameFinished());
    }

    /// Frames until the board has settled; the frames taken, or -1 when it did not within the limit.
    int runToRest(int limit = 1500)
    {
        for (int i = 1; i <= limit; ++i) {
            frames(1);
            if (settled()) {
                return i;
            }
        }
        return -1;
    }

    BaseBall& view(int x, int y) { return *BaseBall::of(field->cellAt(x, y).ball()); }
    BubbleCell& cell(int x, int y) { return field->cellAt(x, y); }

    /// A tap on one piece and then on its neighbour, as the pieces report them.
    void swap(const BubblePosition& a, const BubblePosition& b)
    {
        ++field->downCounter;
        field->click(view(a.x(), a.y()));
        ++field->downCounter;
        field->click(view(b.x(), b.y()));
    }

    /// Every swap of right or lower neighbours that the board accepts (or refuses), in grid order.
    std::vector<std::pair<BubblePosition, BubblePosition>> swaps(bool valid)
    {
        std::vector<std::pair<BubblePosition, BubblePosition>> found;
        for (int x = 0; x < 8; ++x) {
            for (int y = 0; y < 8; ++y) {
                for (auto [dx, dy] : {std::pair{1, 0}, std::pair{0, 1}}) {
                    if (x + dx > 7 || y + dy > 7 || !cell(x, y).isEnabledForMove() ||
                        !cell(x + dx, y + dy).isEnabledForMove()) {
                        continue;
                    }
                    const BubblePosition a(x, y);
                    const BubblePosition b(x + dx, y + dy);
                    if (BubbleMatch::canSwap(*field, a, b, field->getFieldCells()) == valid) {
                        found.emplace_back(a, b);
                    }
                }
            }
        }
        return found;
    }

    /// Plays the first valid swap to rest; false when there was none or the board did not settle.
    bool playAMove()
    {
        auto valid = swaps(true);
        if (valid.empty()) {
            return false;
        }
        swap(valid.front().first, valid.front().second);
        return runToRest() > 0;
    }

    /// Records the type of every event of the listed types on the dispatcher.
    void record(pf::EventDispatcher& dispatcher, const std::vector<std::string_view>& types)
    {
        if (!listener) {
            listener = pf::make<pf::Object>();
        }
        for (std::string_view type : types) {
            dispatcher.addEventListener(type, listener.get(),
                                        [this](pf::Object&, pf::Event& e) { events.push_back(e.type()); });
        }
    }

    pf::Ref<pf::Stage> stage;
    std::shared_ptr<Game> game;
    pf::Ref<BubbleField> field;
    pf::Ref<pf::Object> listener;
    std::vector<std::string> events;
};

} // namespace hd::test
