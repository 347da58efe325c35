/*
 * Plays a long run of random turns on an 8 by 8 board crowded with blockers and checks the board's
 * rules whenever it has come to rest. The turns mix swaps that must be refused, boosters on random
 * cells and valid swaps, and a finished board is replaced by a new one. Two random sources stay
 * apart: one picks the turns, the other feeds the game's rules and is reseeded for each board. A
 * turn may start only after the last one has come to rest, so a timeout or a broken rule stops the
 * run.
 */
#include "BoardFixture.h"
#include "BoardInvariants.h"

#include "games/bubble/BubbleSuggest.h"

#include <cstdlib>
#include <random>

namespace hd::test {
namespace {

/// A level with every blocker and mechanic the board plays by itself: closed corners, flowers, herbal fields,
/// leaves, a swamp, a mushroom, a basket, cherry bombs, caterpillars, ingredients and snowballs.
Json everyBlockerLevel()
{
    Json level = openLevel();
    level["type"] = "ingrid";
    level["tileMap"] = mapOf({
        "0 1 1 1 1 1 1 0",
        "1 31 1 41 41 1 33 1",
        "1 1 51 1 1 53 1 1",
        "1 1 1 71 1 1 1 1",
        "1 61 1 1 1 1 52 1",
        "1 1 1 1 32 1 1 1",
        "1 41 1 1 1 1 1 1",
        "1 1 1 1 1 1 1 1",
    });
    Json pieces = mapOf(std::vector<std::string>(8, "0 0 0 0 0 0 0 0"));
    // Indexed by row first, then column: [6][4] is the fifth place of the seventh row, and [3][0]
    // and [3][7] are the two ends of the fourth.
    pieces[6][4] = 700;
    pieces[3][0] = 81;
    pieces[3][7] = 601;
    pieces[7][1] = 602;
    level["crysMap"] = pieces;
    level["baskets"] = {{"46", {{"1", 3}, {"2", 3}}}};
    level["elementsChances"] = {{"1", 20}, {"2", 20}, {"3", 20}, {"4", 20}, {"5", 10}, {"81", 3}};
    level["cherryBombsMax"] = 2;
    level["cherryBombTime"] = 15;
    level["ingredientsForCompleteQuest"] = {{"8", 6}, {"1", 30}};
    level["ingredientsForDown"] = Json::array({6});
    level["numIngredientsOnScreen"] = 2;
    level["ingredientSpawnDensity"] = 3;
    level["throwSnowPeriod"] = 2;
    level["throwSnowBalls"] = 1.5;
    return level;
}

int movesToPlay()
{
    constexpr int CI_MOVES = 300;
    if (const char* text = std::getenv("HD_RANDOM_PLAY_MOVES")) {
        // atoi gives 0 for text that is no number, so "abc" and "-5" both come out as one move,
        // while "5000" gives 5000.
        return std::max(1, std::atoi(text));
    }
    return CI_MOVES;
}

class RandomPlayTest : public BoardFixture {};

TEST_F(RandomPlayTest, BoardsWithEveryBlockerKeepTheirRulesAtEveryRest)
{
    constexpr int FRAME_BUDGET = 3000;
    const int moves = movesToPlay();
    std::mt19937 chooser(2027);
    std::uint64_t seed = 1;
    GoalServices services;
    services.goals = {1, 8};
    // An ASSERT inside a lambda leaves only the lambda, so the loop below also tests HasFailure()
    // before it plays a move.
    auto start = [&] {
        pf::Random::rules().setSeed(seed++);
        build(everyBlockerLevel());
        field->checkForPossibleMoves();
        ASSERT_GT(runToRest(FRAME_BUDGET), 0);
    };
    start();
    int boards = 1;
    int swapsPlayed = 0;
    int refused = 0;
    int boosters = 0;
    int longest = 0;
    for (int move = 0; move < moves && !HasFailure(); ++move) {
        if (field->isGameFinished()) {
            start();
            ++boards;
        }
        // The roll splits the turns 8, 8 and 84 percent: of 300 moves about 24 are swaps to
        // refuse, 24 are boosters and 252 are valid swaps.
        const double roll = std::uniform_real_distribution<double>(0, 1)(chooser);
        if (roll < 0.08) {
            auto wrong = swaps(false);
            if (!wrong.empty()) {
                const auto& [a, b] = wrong[chooser() % wrong.size()];
                swap(a, b);
                ++refused;
            }
        } else if (roll < 0.16) {
            const int ids[] = {BubbleField::BOOST_PICK, BubbleField::BOOST_LOCUST, BubbleField::BOOST_CAT};
            field->currentBoosterId = ids[chooser() % 3];
            boosters +=
                field->tryUseBooster(cell(static_cast<int>(chooser() % 8), static_cast<int>(chooser() % 8))) ? 1 : 0;
            // The choice is cleared whether or not the booster was accepted, so the next turn
            // starts with none selected.
            field->currentBoosterId = 0;
        } else {
            // A board at rest must still offer a move; the check also keeps the modulo below from
            // dividing by zero.
            auto valid = swaps(true);
            ASSERT_FALSE(valid.empty()) << "an unlocked board without a move, move " << move;
            const auto& [a, b] = valid[chooser() % valid.size()];
            swap(a, b);
            ++swapsPlayed;
        }
        const int took = runToRest(FRAME_BUDGET);
        ASSERT_GT(took, 0) << "the board did not come to rest, move " << move << "\n"
                           << field->getDump() << "\n"
                           << BubbleAnimator::getDump();
        longest = std::max(longest, took);
        const std::vector<std::string> broken = BoardInvariants::check(*field);
        ASSERT_TRUE(broken.empty()) << "move " << move << ": " << broken.front() << "\n" << field->getDump();
    }
    std::cout << "random play: " << moves << " moves on " << boards << " boards, " << swapsPlayed << " swaps, "
              << refused << " refused, " << boosters << " boosters, longest rest " << longest << " frames\n";
}

} // namespace
} // namespace hd::test
