/*
 * Checks the search for a possible move, the hint timer, the reshuffle and the sale offer on
 * boards written as text. Small fixed boards pin down single rules, while seeded random boards
 * compare the search with a plain trial of neighbouring swaps. The random tests share
 * randomRestingRows, which hands out boards without a standing line, because a hint is compared
 * only on a board at rest. Timers and random generators are static, so tests seed the generators
 * they depend on and move the clock by hand.
 */
#include "TextBoard.h"

#include "games/bubble/BallPhysics.h"
#include "games/bubble/BoardReshuffle.h"
#include "games/bubble/BubbleMatch.h"
#include "games/bubble/BubbleSuggest.h"
#include "platform/core/Random.h"
#include "platform/core/Timer.h"

#include <gtest/gtest.h>

#include <set>

namespace hd::test {
namespace {

std::vector<std::string> rowsWith(std::vector<std::string> rows)
{
    // Lets a test write just the rows it cares about; the missing ones are added below as empty
    // rows.
    rows.resize(8, ". . . . . . . .");
    return rows;
}

std::vector<std::string> positions(const CellList& cells)
{
    std::vector<std::string> result;
    for (const IBubbleCell* cell : cells) {
        result.push_back(BubblePosition(cell->x(), cell->y()).toString());
    }
    // The order in which the search lists its cells is no part of the expectation, so both sides
    // are compared sorted.
    std::sort(result.begin(), result.end());
    return result;
}

TEST(HintSearch, FindsAMoveMadeOnlyByThePieceMovingLeft)
{
    // Swapping x 3 with x 2 turns 1 1 2 1 into 1 1 1 2. The hint names x 3, where the third piece
    // stands now, and not x 2, where it would land.
    TextBoard board(rowsWith({"1 1 2 1 . . . ."}));
    auto suggest = pf::make<BubbleSuggest>(board);
    const auto found = suggest->getSuggestedComboCells();
    ASSERT_TRUE(found);
    // The hint shows the pieces that would form the line where they stand now, the one to move included.
    EXPECT_EQ(positions(*found), (std::vector<std::string>{"{x:0,y:0}", "{x:1,y:0}", "{x:3,y:0}"}));
    EXPECT_TRUE(BubbleMatch::canSwap(board, {3, 0}, {2, 0}, board.cells()));
}

TEST(HintSearch, PairsThatCannotMoveAreNeverTried)
{
    // The same row without the mark has a hint, as the test above shows, so the missing answer
    // comes from the fourth cell alone: snow first, then two cell types.
    for (const char* blocked : {"1*", "1/51", "1/71"}) {
        TextBoard board(rowsWith({std::string("1 1 2 ") + blocked + " . . . ."}));
        auto suggest = pf::make<BubbleSuggest>(board);
        EXPECT_FALSE(suggest->getSuggestedComboCells()) << blocked;
    }
    TextBoard board(rowsWith({"1 1 2 1 . . . ."}));
    // Here the cell is plain and the piece itself is held back, which must block the pair just as
    // well.
    board.ball(3, 0)->setReserved(true);
    auto suggest = pf::make<BubbleSuggest>(board);
    EXPECT_FALSE(suggest->getSuggestedComboCells());
}

TEST(HintSearch, CachedWhileTheBoardIsUnchanged)
{
    TextBoard board(rowsWith({"1 1 2 1 . . . .", ". . . . 5 6 5 5"}));
    auto suggest = pf::make<BubbleSuggest>(board);
    // The tutorial's cells stay the answer while nothing changes.
    suggest->setCache({&board.cell(4, 1), &board.cell(5, 1)});
    // Two cells can never form a line, so getting exactly these back shows that the cache answered
    // and no search ran. The second call shows that reading does not use the cache up.
    EXPECT_EQ(positions(*suggest->getSuggestedComboCells()), (std::vector<std::string>{"{x:4,y:1}", "{x:5,y:1}"}));
    EXPECT_EQ(positions(*suggest->getSuggestedComboCells()), (std::vector<std::string>{"{x:4,y:1}", "{x:5,y:1}"}));
    // A new subtype alone counts as a change of the board, though no piece moved and no type
    // differs. The fresh search then gives the three cells of a real line.
    board.ball(6, 1)->setSubType(BallModel::STRIPE_HORIZONTAL);
    const auto fresh = suggest->getSuggestedComboCells();
    ASSERT_TRUE(fresh);
    EXPECT_EQ(fresh->size(), 3u);
}

TEST(HintSearch, ImmediateMatch)
{
    // A line that one swap would make is not a combination yet; only the three 3s already standing
    // in column 6 of the second board are.
    TextBoard rest(rowsWith({"1 1 2 1 . . . ."}));
    EXPECT_FALSE(pf::make<BubbleSuggest>(rest)->hasCombinations());
    TextBoard ready(rowsWith({". . . . . . . .", ". . . . . . 3 .", ". . . . . . 3 .", ". . . . . . 3 ."}));
    EXPECT_TRUE(pf::make<BubbleSuggest>(ready)->hasCombinations());
}

TEST(HintSearch, HintShowsAfterItsDelayAndHidesOnStop)
{
    // Timers left running by an earlier test would also advance below and could disturb the
    // counts.
    pf::Timer::stopAll();
    TextBoard board(rowsWith({"1 1 2 1 . . . ."}));
    auto suggest = pf::make<BubbleSuggest>(board);
    suggest->setCache({&board.cell(0, 0), &board.cell(1, 0), &board.cell(3, 0)});
    suggest->startTimer(10);
    // The hint must stay hidden at 9 ms and show at 10, which fixes the delay to the millisecond.
    pf::Timer::advanceAll(9);
    EXPECT_TRUE(board.hinted.empty());
    pf::Timer::advanceAll(1);
    EXPECT_EQ(board.hinted.size(), 3u);
    suggest->stopTimer();
    EXPECT_TRUE(board.hinted.empty());

    suggest->startTimer();
    // Still inside the default delay, so the timer is pending when the object is destroyed below.
    pf::Timer::advanceAll(4999);
    EXPECT_TRUE(board.hinted.empty());
    suggest.reset(); // a board that goes takes its pending hint with it
    pf::Timer::advanceAll(10);
    EXPECT_TRUE(board.hinted.empty());
    pf::Timer::stopAll();
}

/// A random board at rest: no free line stands. Every kind of cell and a few special pieces.
std::vector<std::string> randomRestingRows(pf::Random& random)
{
    // Picked by index further down: 2 to 4 are added to a piece, 5 and 6 are cells without one,
    // and 7 is added to a piece under a roll of its own. Reordering the list changes what the
    // rolls produce.
    const char* cells[] = {"#", ".", "/51", "/71", "*", "./31", "./61", "/41"};
    // Specials, cherry bombs, springs, caterpillars, question pieces, bombs and stripes by their level codes.
    const int specials[] = {21, 42, 63, 1303, 1304, 1305, 1306, 1301, 1302, 84, 12, 601, 602, 403, 201, 152};
    std::vector<std::vector<std::string>> grid(8, std::vector<std::string>(8));
    for (std::size_t y = 0; y < 8; ++y) {
        for (std::size_t x = 0; x < 8; ++x) {
            std::string& token = grid[y][x];
            if (!token.empty()) {
                continue; // a basket's part
            }
            const int roll = random.nextInt(100);
            // Drawn whatever the roll turns out to be. Adding or dropping a draw shifts all later
            // ones and so gives other boards for the same seed.
            const std::string piece = std::to_string(1 + random.nextInt(6));
            // The limits are running totals in percent: 8 closed, 12 empty, 12 a piece with one of
            // three marks, 4 a cell without a piece, 4 a piece with the last mark, 3 specials, 2
            // the 8, 1 a basket and the rest plain pieces.
            if (roll < 8) {
                token = cells[0];
            } else if (roll < 20) {
                token = cells[1];
            } else if (roll < 32) {
                token = piece + cells[2 + random.nextInt(3)];
            } else if (roll < 36) {
                token = cells[5 + random.nextInt(2)];
            } else if (roll < 40) {
                token = piece + cells[7];
            } else if (roll < 43) {
                // The bound must equal the length of specials, which has 16 entries.
                token = std::to_string(specials[random.nextInt(16)]);
            } else if (roll < 45) {
                // A basket takes two by two cells. The right neighbour can already belong to a
                // basket begun one row up, hence the test. The row below cannot be taken there,
                // since only baskets of this row, further left, have written to it. A basket that
                // does not fit becomes a plain piece.
                token = "8";
            } else if (roll < 46 && x < 7 && y < 7 && grid[y][x + 1].empty()) {
                token = "700";
                grid[y][x + 1] = grid[y + 1][x] = grid[y + 1][x + 1] = ".";
            } else {
                token = piece;
            }
        }
    }
    // Captures the grid by reference, so each call gives the text of the grid as it stands then.
    auto rows = [&grid] {
        std::vector<std::string> result;
        for (const auto& row : grid) {
            std::string line;
            for (std::size_t x = 0; x < 8; ++x) {
                line += (x ? " " : "") + row[x];
            }
            result.push_back(line);
        }
        return result;
    };
    // Break every standing line by emptying one of its cells.
    for (int attempt = 0; attempt < 64; ++attempt) {
        // Built anew from the text on every attempt, since the previous one changed a token. One
        // line is broken per attempt, and the search then starts over.
        TextBoard board(rows());
        bool changed = false;
        for (int y = 0; y < 8 && !changed; ++y) {
            for (int x = 0; x < 8 && !changed; ++x) {
                auto combination = BubbleCombination::searchForCombination(board.cells(), x, y);
                if (combination) {
                    const BubblePosition& p = combination->cellCoordinates[static_cast<std::size_t>(
                        random.nextInt(static_cast<int>(combination->cellCoordinates.size())))];
                    std::string& token = grid[p.y()][p.x()];
                    // Only the piece goes and the cell keeps its kind: "3/51" becomes "./51", "3*"
                    // becomes ".*" and "3" becomes ".".
                    const std::size_t rest = token.find_first_of("/*@");
                    token = "." + (rest == std::string::npos ? std::string() : token.substr(rest));
                    changed = true;
                }
            }
        }
        if (!changed) {
            return rows();
        }
    }
    // Reached when lines still stood after 64 attempts; an empty result tells the caller that no
    // board was made.
    return {};
}

/// Every swap of two neighbouring movable pieces that the swap test accepts.
std::vector<std::pair<BubblePosition, BubblePosition>> validSwaps(TextBoard& board)
{
    std::vector<std::pair<BubblePosition, BubblePosition>> swaps;
    for (std::uint32_t x = 0; x < 8; ++x) {
        for (std::uint32_t y = 0; y < 8; ++y) {
            // Looking only right and down meets each neighbouring pair once, 112 pairs in all.
            for (auto [dx, dy] : {std::pair{1u, 0u}, {0u, 1u}}) {
                if (x + dx > 7 || y + dy > 7) {
                    continue;
                }
                IBubbleCell& a = board.cell(int(x), int(y));
                IBubbleCell& b = board.cell(int(x + dx), int(y + dy));
                // The pieces are passed in the order they would have after the swap: b's piece for
                // the first position, a's for the second.
                if (a.isEnabledForMove() && b.isEnabledForMove() &&
                    BubbleMatch::canSwap(board, {x, y}, {x + dx, y + dy}, board.cells(), {b.ball(), a.ball()})) {
                    swaps.emplace_back(BubblePosition(x, y), BubblePosition(x + dx, y + dy));
                }
            }
        }
    }
    return swaps;
}

TEST(HintSearch, RandomPlayKeepsTheBoardSound)
{
    // Random moves on random boards with every kind of cell: whenever the board rests, no line stands, a further
    // fall moves nothing, no timer watermelon is left and the hint agrees with trying every swap.
    pf::Random random(99);
    pf::Random::rules().setSeed(99); // the rules' own draws, so that earlier tests do not change this game
    int moves = 0;
    for (int round = 0; round < 15; ++round) {
        TextBoard board(randomRestingRows(random));
        // One draw in ten is from 1 to 6 and the others from 1 to 5, so a 6 comes about once in 60
        // refills.
        board.refillSource = [&random] { return 1 + random.nextInt(random.nextInt(10) == 0 ? 6 : 5); };
        auto suggest = pf::make<BubbleSuggest>(board);
        for (int move = 0; move < 25; ++move) {
            const auto swaps = validSwaps(board);
            // Checked in both directions: a hint without a valid swap fails just as a valid swap
            // without a hint does.
            ASSERT_EQ(suggest->getSuggestedComboCells().has_value(), !swaps.empty()) << round << "/" << move;
            if (swaps.empty()) {
                break;
            }
            const auto& [a, b] = swaps[static_cast<std::size_t>(random.nextInt(static_cast<int>(swaps.size())))];
            // Collected before the swap, in the same order as for canSwap: the piece that lands on
            // a, then the one that lands on b.
            std::vector<BallRef> triggers = {board.ball(b.x(), b.y()), board.ball(a.x(), a.y())};
            // Kept aside because the next line overwrites cell a, and its piece would otherwise be
            // lost to the swap.
            BallRef first = board.ball(a.x(), a.y());
            board.cell(a.x(), a.y()).setBall(board.ball(b.x(), b.y()));
            board.cell(b.x(), b.y()).setBall(first);
            // A static counter that would otherwise carry over from the previous move or round.
            BubbleMatch::nCascade = 1;
            ASSERT_GE(board.settle(triggers), 1) << "the board did not come to rest";
            ++moves;
            ASSERT_FALSE(suggest->hasCombinations());
            ASSERT_TRUE(BallPhysics::fallDown(board, board.cells()).empty());
            for (const IBubbleCell* cell : board.cells()) {
                ASSERT_FALSE(cell->ball() && cell->ball()->getSubType() == BallModel::TIMER_BOMB_WATERMELON);
            }
        }
    }
    // At most 15 * 25 = 375 moves are possible. The lower limit catches boards that run out of
    // swaps so early that the checks above hardly run.
    EXPECT_GT(moves, 100);
}

TEST(HintSearch, AgreesWithTryingEverySwapOnRandomBoards)
{
    pf::Random random(4242);
    pf::Random::rules().setSeed(4242);
    int withMove = 0;
    int without = 0;
    for (int round = 0; round < 250; ++round) {
        const std::vector<std::string> rows = randomRestingRows(random);
        // Stops the test if no resting board could be made, before the rows are used.
        ASSERT_EQ(rows.size(), 8u);
        TextBoard board(rows);
        auto suggest = pf::make<BubbleSuggest>(board);
        ASSERT_FALSE(suggest->hasCombinations());

        // One valid swap is enough, so the outer loops end at the first. The innermost may still
        // try its second neighbour, which cannot turn the flag back.
        bool anySwap = false;
        for (int x = 0; x < 8 && !anySwap; ++x) {
            for (int y = 0; y < 8 && !anySwap; ++y) {
                for (auto [dx, dy] : {std::pair{1, 0}, {0, 1}}) {
                    if (x + dx > 7 || y + dy > 7) {
                        continue;
                    }
                    IBubbleCell& a = board.cell(x, y);
                    IBubbleCell& b = board.cell(x + dx, y + dy);
                    if (!a.isEnabledForMove() || !b.isEnabledForMove()) {
                        continue;
                    }
                    if (BubbleMatch::canSwap(board, {std::uint32_t(x), std::uint32_t(y)},
                                             {std::uint32_t(x + dx), std::uint32_t(y + dy)}, board.cells(),
                                             {b.ball(), a.ball()})) {
                        anySwap = true;
                    }
                }
            }
        }
        const auto hint = suggest->getSuggestedComboCells();
        // A disagreement does not end the test, so one run names every round that fails.
        EXPECT_EQ(hint.has_value(), anySwap) << "round " << round;
        (anySwap ? withMove : without) += 1;
    }
    // Both outcomes occur, so the agreement says something.
    EXPECT_GT(withMove, 20);
    EXPECT_GT(without, 20);
}

TEST(Reshuffle, DealsTheFreePiecesIntoAnArrangementWithAMoveAndNoLine)
{
    pf::Random::rules().setSeed(17);
    // No swap makes a line here; the snowed piece and the ingredient must stay where they are.
    TextBoard board(rowsWith({"1 2 1 2 1 . . .", "2* 8 . . . . . ."}));
    auto suggest = pf::make<BubbleSuggest>(board);
    ASSERT_FALSE(suggest->getSuggestedComboCells());
    const BallRef snowed = board.ball(0, 1);
    const BallRef ingredient = board.ball(1, 1);
    // A multiset keeps duplicates, here three 1s and two 2s, so a lost or doubled piece shows up
    // in the comparison.
    std::multiset<int> before;
    for (int x = 0; x < 5; ++x) {
        before.insert(board.ball(x, 0)->type());
    }

    const std::optional<std::vector<BallRef>> dealt = BoardReshuffle::deal(board.cells(), *suggest);
    ASSERT_TRUE(dealt);
    // Five of the seven pieces are dealt; the snowed one and the ingredient are not among them.
    ASSERT_EQ(dealt->size(), 5u);
    std::multiset<int> after;
    for (int x = 0; x < 5; ++x) {
        // All free cells lie in row 0, so the index in the dealt list is also the column.
        EXPECT_EQ(board.ball(x, 0), (*dealt)[static_cast<std::size_t>(x)]) << "the cells hold the dealt order";
        EXPECT_EQ(board.ball(x, 0)->pos().x(), x) << "a dealt piece knows its new cell";
        after.insert(board.ball(x, 0)->type());
    }
    EXPECT_EQ(after, before);
    // Compares the very pieces and not their types, so an equal piece put in their place would
    // fail too.
    EXPECT_EQ(board.ball(0, 1), snowed);
    EXPECT_EQ(board.ball(1, 1), ingredient);
    // The new arrangement must offer a move, yet hold no line that would clear by itself.
    EXPECT_FALSE(suggest->hasCombinations());
    EXPECT_TRUE(suggest->getSuggestedComboCells());
}

TEST(Reshuffle, GivesUpWithTheOldPiecesWhenNoArrangementHasAMove)
{
    pf::Random::rules().setSeed(17);
    // Two of each kind never make a line; a single piece has nothing to change places with.
    for (const char* row : {"1 2 3 1 2 . . .", "1 . . . . . . ."}) {
        TextBoard board(rowsWith({row}));
        auto suggest = pf::make<BubbleSuggest>(board);
        std::vector<BallRef> before;
        for (int x = 0; x < 8; ++x) {
            // The empty cells are recorded as well, so a piece that turned up in one of them would
            // be noticed.
            before.push_back(board.ball(x, 0));
        }
        EXPECT_FALSE(BoardReshuffle::deal(board.cells(), *suggest)) << row;
        for (int x = 0; x < 8; ++x) {
            EXPECT_EQ(board.ball(x, 0), before[static_cast<std::size_t>(x)]) << row << " at " << x;
        }
    }
}

TEST(SaleOffer, OffersTheSaleOrABoosterNotHeldAndComesBackEveryFiveMinutes)
{
    TextBoard board(rowsWith({}));
    auto suggest = pf::make<BubbleSuggest>(board);
    bool may = true;
    bool pack = true;
    std::vector<std::string> lacking = {"2", "3"};
    int sales = 0;
    std::vector<std::string> offered;
    // The callbacks refer to the locals above, so changing may, pack or lacking later changes the
    // answers without setting them again. The member is static, which is why the test empties it
    // before those locals go.
    BubbleSuggest::seedsOffer = {[&] { return may; }, [&] { return pack; }, [&] { ++sales; }, [&] { return lacking; },
                                 [&](const std::string& id) { offered.push_back(id); }};
    auto offer = [&](int times) {
        sales = 0;
        offered.clear();
        for (int i = 0; i < times; ++i) {
            suggest->showSeedsOffer();
        }
    };
    pf::Random::decor().setSeed(11);
    offer(400);
    // Seven tenths of 400 is 280; the margin of 40 leaves room for chance.
    EXPECT_NEAR(sales, 280, 40) << "seven in ten are the sale while a pack is on offer";
    // With both kinds available, each call makes exactly one offer, never none and never two.
    EXPECT_EQ(sales + static_cast<int>(offered.size()), 400);
    EXPECT_TRUE(
        std::all_of(offered.begin(), offered.end(), [](const std::string& id) { return id == "2" || id == "3"; }));
    EXPECT_TRUE(std::count(offered.begin(), offered.end(), "2") > 0 &&
                std::count(offered.begin(), offered.end(), "3") > 0);

    struct Case {
        bool may;
        bool pack;
        bool lacking;
        int sales;
        int boosters;
    };
    // With only one kind to offer, all 20 calls go to it and the seven in ten no longer counts.
    // With neither, or with may false, nothing is offered, even if a pack and a booster are there.
    for (const Case& each : {Case{true, false, true, 0, 20}, Case{true, true, false, 20, 0},
                             Case{true, false, false, 0, 0}, Case{false, true, true, 0, 0}}) {
        may = each.may;
        pack = each.pack;
        lacking = each.lacking ? std::vector<std::string>{"2"} : std::vector<std::string>{};
        offer(20);
        EXPECT_EQ(sales, each.sales) << each.may << each.pack << each.lacking;
        EXPECT_EQ(static_cast<int>(offered.size()), each.boosters) << each.may << each.pack << each.lacking;
    }

    // Every offer, shown or not, comes back after five minutes, until the timer is stopped.
    may = true;
    pack = true;
    lacking.clear();
    sales = 0;
    // The last case offered nothing, yet its calls leave the timer running.
    EXPECT_TRUE(suggest->offerTimerPending());
    pf::Timer::advanceAll(BubbleSuggest::SEEDS_OFFER_TIMEOUT - 1);
    EXPECT_EQ(sales, 0);
    pf::Timer::advanceAll(1);
    // Just one sale after the 480 calls above shows that they share one timer instead of each
    // starting their own. With nothing lacking and a pack there, each firing must be a sale, so
    // sales counts the firings.
    EXPECT_EQ(sales, 1);
    pf::Timer::advanceAll(BubbleSuggest::SEEDS_OFFER_TIMEOUT);
    // The offer made by the timer sets it again, so a second full period brings a second sale.
    EXPECT_EQ(sales, 2);
    suggest->stopOfferTimer();
    // Two whole periods, in which a timer still running would have fired again.
    pf::Timer::advanceAll(2 * BubbleSuggest::SEEDS_OFFER_TIMEOUT);
    EXPECT_EQ(sales, 2);
    BubbleSuggest::seedsOffer = {};
}

} // namespace
} // namespace hd::test
