/*
 * Builds game records from small JSON levels written in the tests and checks what the record reads
 * from them, how it counts goals, time and score, and how it looks up levels by id. A level goes
 * in through Game::Params as a shared JSON object, and the tests then read the fields or call the
 * methods of the resulting Game. The factories, the time callback, the level texts and the parsed
 * tables are static, so a test that sets one puts it back before it ends. The last test turns to
 * the keyed number store of EncodedVars.
 */
#include "Res.h"
#include "data/Game.h"
#include "tests/support/LogCapture.h"
#include "utils/EncodedVars.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

namespace hd {

namespace {

using Json = nlohmann::ordered_json;

// The level is copied into a shared object of its own, so a test can go on changing its JSON
// without touching the record.
Game make(const Json& level, std::map<int, bool> amulets = {})
{
    return Game(Game::Params{std::make_shared<Json>(level), std::move(amulets)});
}

// Gives the 8 by 8 map as rows of columns, with 0 in each listed row or column and 1 elsewhere. A
// cell is empty if either list names its line, so map8({0}, {7}) has 8 + 7 = 15 zeros.
Json map8(std::initializer_list<int> emptyRows, std::initializer_list<int> emptyColumns = {})
{
    Json rows = Json::array();
    for (int row = 0; row < 8; ++row) {
        Json line = Json::array();
        for (int column = 0; column < 8; ++column) {
            bool empty = std::find(emptyRows.begin(), emptyRows.end(), row) != emptyRows.end() ||
                         std::find(emptyColumns.begin(), emptyColumns.end(), column) != emptyColumns.end();
            line.push_back(empty ? 0 : 1);
        }
        rows.push_back(line);
    }
    return rows;
}

TEST(LevelRecord, MembersAreReadLooselyWithTheirDefaults)
{
    struct Case {
        const char* member;
        Json value;
        std::function<int(const Game&)> field;
        int expected;
    };
    // The numbers show three rules: a readable text or fraction becomes a whole number (25.7 gives
    // 25), a value of the wrong kind gives 0, and a missing member gives its default, which is 99
    // for cherryBombTime but 0 for moveLimit. The bombGen flag is on for 1 and off for 2, and
    // hardcore begins above id 10000.
    const std::vector<Case> cases = {
        {"moveLimit", 25, [](const Game& g) { return g.maxMoves; }, 25},
        {"moveLimit", "25", [](const Game& g) { return g.maxMoves; }, 25},
        {"moveLimit", 25.7, [](const Game& g) { return g.maxMoves; }, 25},
        {"moveLimit", nullptr, [](const Game& g) { return g.maxMoves; }, 0},
        {"moveLimit", Json::array(), [](const Game& g) { return g.maxMoves; }, 0},
        {"cherryBombTime", nullptr, [](const Game& g) { return g.cherryBombTime; }, 99},
        {"cherryBombTime", "x", [](const Game& g) { return g.cherryBombTime; }, 0},
        {"cherryBombTime", 7, [](const Game& g) { return g.cherryBombTime; }, 7},
        {"cherryBombsMax", nullptr, [](const Game& g) { return g.cherryBombsMax; }, 0},
        {"bombGen", 1, [](const Game& g) { return int(g.bombGen); }, 1},
        {"bombGen", 2, [](const Game& g) { return int(g.bombGen); }, 0},
        {"id", 10001, [](const Game& g) { return int(g.hardcore); }, 1},
        {"id", 10000, [](const Game& g) { return int(g.hardcore); }, 0},
    };
    for (const Case& each : cases) {
        Json level = {{"type", "move"}, {"tileMap", map8({})}};
        // A null in the table means the member is left out of the level; it is not written as a
        // JSON null. An empty array is not null, so that case does reach the reader.
        if (!each.value.is_null()) {
            level[each.member] = each.value;
        }
        EXPECT_EQ(each.field(make(level)), each.expected) << each.member << " = " << each.value.dump();
    }
    Game bare = make({{"tileMap", map8({})}});
    EXPECT_TRUE(bare.type.empty());
    EXPECT_FALSE(bare.scoreTargets);
    EXPECT_FALSE(bare.elementsChances);
    EXPECT_FALSE(bare.keyMap);
    EXPECT_FALSE(bare.hasAmulet(Game::BOOSTER_ID_FREEZE));
    // The chances keep the order of the JSON object, 3 before 1, because the result is compared as
    // a list of pairs. The text "5" is read as 5, and the entry whose key is no number is dropped.
    Game chances = make({{"elementsChances", {{"3", 10}, {"1", "5"}, {"x", 1}}}, {"scoreTargets", {100, "200", 300}}});
    EXPECT_EQ(*chances.elementsChances, (std::vector<std::pair<int, double>>{{3, 10}, {1, 5}}));
    EXPECT_EQ(*chances.scoreTargets, (std::array<int, 3>{100, 200, 300}));
}

TEST(LevelRecord, EmptyEdgesOfTheTileMap)
{
    // The value is not a count of empty rows: rows 0 and 7 give 0, while rows 0 and 1 give 2. An
    // empty last column alone gives -1, and a map with nothing in it gives 0 for both edges.
    EXPECT_EQ(make({{"tileMap", map8({0, 7})}}).empty_row, 0);
    EXPECT_EQ(make({{"tileMap", map8({}, {7})}}).empty_col, -1);
    EXPECT_EQ(make({{"tileMap", map8({0, 1})}}).empty_row, 2);
    const Game allEmpty = make({{"tileMap", map8({0, 1, 2, 3, 4, 5, 6, 7})}});
    EXPECT_EQ(allEmpty.empty_row, 0);
    EXPECT_EQ(allEmpty.empty_col, 0);
    Json shaped = map8({});
    shaped[5][2] = 51;
    EXPECT_EQ(make({{"tileMap", shaped}}).tileMap[5][2], 51) << "indexed [row][column]";
}

TEST(LevelRecord, IngredientBookkeeping)
{
    Game game = make({{"ingredientsForDown", {5}}});
    ASSERT_EQ(game.ingredients.size(), 1u);
    // The first number of ingredientsForDown belongs to ingredient id 8. With a single entry held,
    // 8 can only be a key and not a position.
    EXPECT_EQ(game.ingredients[8].need, 5);
    // Asking for an id uses up one of the five needed pieces, so the sixth call returns 0. Handing
    // ids out is not delivery: the goal stays open until addIngredient has been called five times.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(game.getNeededIngredientId(), 8);
    }
    EXPECT_EQ(game.getNeededIngredientId(), 0);
    EXPECT_FALSE(game.ingredientComplete());
    for (int i = 0; i < 5; ++i) {
        game.addIngredient(8);
    }
    // An id the level does not ask for must not disturb the goal that is already met.
    game.addIngredient(9);
    EXPECT_TRUE(game.ingredientComplete());
    EXPECT_TRUE(make({}).ingredientComplete());
}

TEST(LevelRecord, TimeScoreGoalsAndPortals)
{
    int announced = 0;
    Game::onUpdateTime = [&announced] { ++announced; };
    Game game = make({{"portals", {{{1, 2}, {3, 4}}, {{5, 6}, {7, 0}}}}, {"scoreTargets", {10, 20, 30}}});
    game.setTimeLeft(30);
    // Setting the same time again is silent, so two calls announce once.
    game.setTimeLeft(30);
    EXPECT_EQ(announced, 1);
    // The callback is static and holds a reference to the local counter, so it has to go before
    // this test returns.
    Game::onUpdateTime = nullptr;

    game.setScore(12);
    EXPECT_EQ(game.score(), 12);
    // Reaching the first of the three targets is enough: 12 is past 10 but short of 20.
    EXPECT_TRUE(game.scoreComplete());
    EXPECT_EQ(make({}).score(), 0) << "a new record starts from 0";

    EXPECT_EQ(game.getLvlCompletePercentForStat(), 0);
    game.updateElement({1, 15, 10});
    game.updateElement({2, 15, 20});
    // A surplus over a goal does not count: the two goals bring 10 and 15, which is 25 of 30, and
    // 83.3 is cut to 83. With no goals at all the result above is 0.
    EXPECT_EQ(game.getLvlCompletePercentForStat(), 83);
    game.updateElement({2, 15, 0});
    // A second update for id 2 replaces its entry, so there are still two goals.
    EXPECT_EQ(game.goalElements().size(), 2u);

    // Either end may be left open. Here the portal is found by its second end, and its first end,
    // read as x then y, starts with 5.
    auto portal = game.getPortal(std::nullopt, pf::Point{7, 0});
    ASSERT_TRUE(portal);
    EXPECT_DOUBLE_EQ(portal->first.x, 5);
    EXPECT_FALSE(game.getPortal(pf::Point{9, 9}, std::nullopt));
}

TEST(LevelRecord, SnowballMachineOnlyWithAPeriodAndBalls)
{
    int made = 0;
    Game::snowballMachineFactory = [&made](int, double) {
        ++made;
        struct Idle : Game::SnowballMachine {
            void act(std::function<void()> callback) override { callback(); }
            bool anySnowdriftMeltdown() const override { return false; }
        };
        return std::make_shared<Idle>();
    };
    // Only the first of these three levels has both a period above 0 and balls, so the factory
    // runs once.
    make({{"throwSnowPeriod", 3}, {"throwSnowBalls", 0.5}}).initSnowballMachine();
    make({{"throwSnowPeriod", 0}, {"throwSnowBalls", 0.5}}).initSnowballMachine();
    make({{"throwSnowPeriod", 3}}).initSnowballMachine();
    Game::snowballMachineFactory = nullptr;
    EXPECT_EQ(made, 1);
}

TEST(LevelRecord, ThePickKillsTheWormOnlyWhereTheLevelHasOne)
{
    struct Worm : Game::SandWorm {
        int kills = 0;
        void kill() override { ++kills; }
        void destroy() override {}
        void act() override {}
        bool anyHoleClosed() const override { return false; }
    };
    Game::sandWormFactory = [](Game&) { return std::make_shared<Worm>(); };
    Game without = make({{"sandWorm", 0}});
    without.initSandWorm();
    // Killing where there is no worm must simply do nothing.
    without.killSandWorm();
    EXPECT_FALSE(without.getSandWorm());
    Game with = make({{"sandWorm", 1}});
    with.initSandWorm();
    with.killSandWorm();
    // Cleared before the assertion, because a failed ASSERT leaves the test at once and would
    // leave the factory set for the tests that follow.
    Game::sandWormFactory = nullptr;
    ASSERT_TRUE(with.getSandWorm());
    EXPECT_EQ(std::dynamic_pointer_cast<Worm>(with.getSandWorm())->kills, 1);
}

TEST(LevelRecord, AWormOrASnowMachineThatNothingMakesIsLeftOutAndNamed)
{
    // The messages appear only while no factory is set, so this test relies on the others having
    // cleared theirs.
    ASSERT_FALSE(Game::sandWormFactory);
    ASSERT_FALSE(Game::snowballMachineFactory);
    hd::test::LogCapture log;
    Game worm = make({{"sandWorm", 1}});
    worm.initSandWorm();
    worm.killSandWorm();
    EXPECT_FALSE(worm.getSandWorm());
    Game snow = make({{"throwSnowPeriod", 3}, {"throwSnowBalls", 0.5}});
    snow.initSnowballMachine();
    EXPECT_FALSE(snow.getSnowballMachine());
    EXPECT_TRUE(log.contains("Game::initSandWorm: the level has a sand worm and nothing makes one"));
    EXPECT_TRUE(log.contains("Game::initSnowballMachine: the level throws snowballs and nothing makes the machine"));
    // Exactly two lines, so killSandWorm on the absent worm logs nothing of its own.
    EXPECT_EQ(log.lines().size(), 2u);
}

TEST(LevelRecord, HardLevelsAreReadFromTheirScrambledTable)
{
    Res::setHardcoreLevels(Res::scrambleHardcoreLevels(R"({"10001":{"type":"score"},"10002":{"type":"time"}})"));
    // Parsed levels are kept, as the equal pointers below show, so the tables are dropped after
    // the text changes and once more after Res is restored.
    Game::resetTables();
    std::shared_ptr<Json> second = Game::getHardcoreLevelById(10002);
    ASSERT_TRUE(second);
    EXPECT_EQ((*second)["type"], "time");
    EXPECT_EQ(Game::getHardcoreLevelById(10002).get(), second.get());
    EXPECT_FALSE(Game::getHardcoreLevelById(10003));
    EXPECT_FALSE(Game::getHardcoreLevelById(1));
    Res::reset();
    Game::resetTables();
}

TEST(LevelRecord, LevelsFileHoldsPlayableLevels)
{
    std::ifstream file(std::string(HD_SOURCE_ROOT) + "/assets/data/levels.json");
    ASSERT_TRUE(file);
    std::stringstream text;
    text << file.rdbuf();
    Res::setLevels(text.str());
    Game::resetTables();
    std::shared_ptr<Json> first = Game::getLevelById(1);
    ASSERT_TRUE(first);
    EXPECT_EQ(Game::getLevelById(1).get(), first.get()) << "the same object every time";
    EXPECT_EQ((*first)["id"], 1);
    EXPECT_FALSE(Game::getLevelById(9999));
    // Walks the ids upwards from 1 and stops at the first one without a level, so the ids are
    // expected to run without gaps.
    for (int id = 1; Game::getLevelById(id); ++id) {
        Game game(Game::Params{Game::getLevelById(id), {}});
        EXPECT_FALSE(game.type.empty()) << id;
        EXPECT_TRUE(game.scoreTargets) << id;
        EXPECT_TRUE(game.elementsChances && !game.elementsChances->empty()) << id;
        // A level needs at least one limit, moves or time; either will do.
        EXPECT_TRUE(game.maxMoves > 0 || game.timeLimit > 0) << id;
    }
    Res::reset();
    Game::resetTables();
}

TEST(ScoreStore, KeepsScaledValues)
{
    EXPECT_EQ(EncodedVars::getValue("never"), 0);
    EXPECT_FALSE(EncodedVars::hasValue("never"));
    EncodedVars::setValue("v", -42);
    EXPECT_EQ(EncodedVars::getValue("v"), -42);
    // Writing the number already held must leave its stored form unchanged.
    const auto held = EncodedVars::storedValue("v");
    EncodedVars::setValue("v", -42);
    EXPECT_EQ(EncodedVars::storedValue("v"), held);
    EncodedVars::setValue("v", 0);
    EXPECT_EQ(EncodedVars::getValue("v"), 0);
    EncodedVars::clearValue("v");
    EXPECT_EQ(EncodedVars::getValue("v"), 0);
    // Clearing keeps the key: the value reads as 0, yet the name still counts as present, unlike
    // one that was never set.
    EXPECT_TRUE(EncodedVars::hasValue("v"));
}

} // namespace

} // namespace hd
