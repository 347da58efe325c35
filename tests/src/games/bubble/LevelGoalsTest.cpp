/*
 * Checks how a level's goals are picked, counted and passed on to the game record. A test makes a
 * small level that asks for some kinds, starts LevelGoals with room for four, counts pieces in and
 * reads the score, the share and whether the goals are met. Ordinary levels need each goal filled,
 * while boss levels go by the sum.
 */
#include "games/bubble/LevelGoals.h"
#include "data/Game.h"
#include "games/bubble/balls/BallModel.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>

namespace hd::test {
namespace {

// Holds just the type and the goals.
std::shared_ptr<Game> levelAsking(const Game::Json& goals, const std::string& type = "move")
{
    auto level = std::make_shared<Game::Json>(Game::Json{{"type", type}, {"ingredientsForCompleteQuest", goals}});
    return std::make_shared<Game>(Game::Params{level, {}});
}

class LevelGoalsCount : public testing::Test {
protected:
    // The extra damage is static, so a value left behind would change the counts of later tests.
    void TearDown() override { Game::extraDamageToBoss = 0; }
};

// The goals follow the kinds' order, not the level's, and only as many as there is room for; the record hears of
// every goal at the start and at every count, so the level's share of its goals reads from it.
TEST_F(LevelGoalsCount, TheGoalsTakeTheKindsOrderAndTheRecordFollowsEveryCount)
{
    auto game = levelAsking({{"700", 2}, {"8", 1}, {"2", 4}, {"1", 2}, {"20", 1}});
    LevelGoals goals;
    goals.start(game, 4);
    EXPECT_EQ(goals.values(), (std::vector<LevelGoals::Value>{{1, 0}, {2, 0}, {8, 0}, {20, 0}}))
        << "the basket is the fifth of the kinds asked for";
    EXPECT_FALSE(goals.isRequired(LevelGoals::BASKET));
    // Only the four goals taken count: 2 + 4 + 1 + 1. The basket's 2 are left out.
    EXPECT_EQ(goals.totalRequired(), 8);
    EXPECT_EQ(game->getLvlCompletePercentForStat(), 0);

    EXPECT_EQ(goals.count(LevelGoals::BASKET, 1), nullptr) << "a kind the level does not count";
    EXPECT_EQ(goals.count(LevelGoals::TOMATO, 1), nullptr);
    EXPECT_EQ(goals.score(), 0);

    const LevelGoals::Goal* peppers = goals.count(LevelGoals::PEPPER, 3);
    ASSERT_NE(peppers, nullptr);
    EXPECT_EQ(peppers->count, 3);
    EXPECT_TRUE(goals.isComplete(LevelGoals::PEPPER));
    // 3 of 8 pieces is 37.5 percent; the record keeps the whole number 37. The share counts at
    // most the 2 peppers asked for, 2 of 8, which is 25.
    EXPECT_EQ(goals.score(), 37.5) << "an overshoot counts in the score";
    EXPECT_EQ(game->score(), 37);
    EXPECT_EQ(game->getLvlCompletePercentForStat(), 25) << "but not in the share of the goals";
    EXPECT_TRUE(goals.hasAnyVegetableIncomplete());
    goals.count(LevelGoals::WATERMELON, 4);
    EXPECT_FALSE(goals.hasAnyVegetableIncomplete()) << "the box and the flower are no vegetables";
    EXPECT_FALSE(goals.met());
    goals.count(LevelGoals::PEPPERBOX, 1);
    goals.count(LevelGoals::FLOWER, 1);
    EXPECT_TRUE(goals.met());
    goals.addBonus(5);
    // 9 pieces counted against 8 give 112.5, the bonus makes it 117.5, and the record cuts that to
    // 117.
    EXPECT_EQ(game->score(), 117);
    EXPECT_EQ(game->getLvlCompletePercentForStat(), 100);
}

TEST_F(LevelGoalsCount, ABossCountsTheExtraDamageAndIsBeatenByTheSumOfItsGoals)
{
    Game::extraDamageToBoss = 1;
    auto game = levelAsking({{"1", 3}, {"2", 3}}, "boss");
    LevelGoals goals;
    goals.start(game, 4);
    ASSERT_TRUE(goals.isBossMode());
    goals.count(LevelGoals::PEPPER, 1);
    goals.count(LevelGoals::PEPPER, 1);
    // Each count of 1 gains the extra damage of 1, so two hits make 4, already past the 3 asked
    // for.
    EXPECT_EQ(goals.countOf(LevelGoals::PEPPER), 4);
    EXPECT_FALSE(goals.met());
    // The third hit brings the sum to 6, which is 3 + 3.
    goals.count(LevelGoals::PEPPER, 1);
    EXPECT_TRUE(goals.met()) << "six of six, though no watermelon came";
    EXPECT_FALSE(goals.isComplete(LevelGoals::WATERMELON));

    goals.clear();
    EXPECT_FALSE(goals.isBossMode());
    EXPECT_TRUE(goals.met()) << "no goals are met";
    EXPECT_EQ(goals.score(), 0);
}

TEST_F(LevelGoalsCount, WhatGainsItsExtraValueTowardsAGoal)
{
    auto game = levelAsking({{"3", 1}, {"8", 1}, {"10", 1}, {"700", 1}});
    LevelGoals goals;
    goals.start(game, 4);
    BallModel pumpkin;
    pumpkin.setType(LevelGoals::PUMPKIN);
    EXPECT_TRUE(goals.countsForExtraValue(pumpkin));
    // The type stays pumpkin, a goal of this level; the subtype alone rules the piece out.
    pumpkin.setSubType(BallModel::CHERRY_BOMB);
    EXPECT_FALSE(goals.countsForExtraValue(pumpkin)) << "a cherry bomb";
    // Being a goal is not enough: the basket is asked for here and is still refused, while the
    // pepper is no goal at all.
    for (int kind : {LevelGoals::PEPPERBOX, LevelGoals::WORM, LevelGoals::BASKET, LevelGoals::PEPPER}) {
        EXPECT_FALSE(goals.countsForExtraValue(kind)) << kind;
    }
}

} // namespace
} // namespace hd::test
