/*
 * Checks which levels count as pack levels, when repeated failures bring a discount, and how its
 * size follows the score and the packs already bought. The tests call PackManager directly and
 * then read the "packs" commands that reached the game server peer. PackManager keeps its state
 * between calls, so the fixture resets it before and after each test.
 */
#include "../net/NetFixture.h"

#include "managers/PackManager.h"

#include <algorithm>
#include <set>

using hd::test::GameServerPeer;

/// The pack rules on failed levels, with the game server recording the "packs" commands.
class Packs : public NetTest {
protected:
    void SetUp() override
    {
        NetTest::SetUp();
        ZelSocApi::installLinks();
        PackManager::resetForTests();
        server = &useServer();
    }

    void TearDown() override
    {
        PackManager::resetForTests();
        NetTest::TearDown();
    }

    // Waits for at least this many commands and returns all that have arrived. On a timeout the
    // expectation fails but the list still comes back short, so callers assert its size before
    // using it.
    std::vector<nlohmann::json> packCommands(std::size_t count)
    {
        EXPECT_TRUE(runUntil([&] { return sent().size() >= count; }));
        return sent();
    }

    std::vector<nlohmann::json> sent() const
    {
        std::vector<nlohmann::json> found;
        for (const auto& command : server->commands()) {
            if (command.act == "packs") {
                // The field pack_data holds JSON written as text, so it is parsed a second time.
                found.push_back(nlohmann::json::parse(command.request["pack_data"].get<std::string>()));
            }
        }
        return found;
    }

    GameServerPeer* server = nullptr;
};

// The blocks line up with level 41: levels 41 to 55 give places 3, 5 and so on to 15, which are 43
// to 55. The next block starts at 56, so the step from 55 to 58 is three. No level below 43
// qualifies.
TEST_F(Packs, PackLevelsAreTheOddPlacesFromThreeInEachBlockOfFifteen)
{
    std::vector<int> found;
    for (int level = 1; level <= 90; ++level) {
        if (PackManager::instance().checkIsPackLevel(level)) {
            found.push_back(level);
        }
    }
    EXPECT_EQ(found, (std::vector<int>{43, 45, 47, 49, 51, 53, 55, 58, 60, 62, 64, 66,
                                       68, 70, 73, 75, 77, 79, 81, 83, 85, 88, 90}));
}

TEST_F(Packs, TheThirdFailureBringsTheOfferAndEachCountIsSent)
{
    PackManager& packs = PackManager::instance();
    // Level 42 is no pack level: it gets no offer and, as the two commands below show, sends no
    // count.
    EXPECT_EQ(packs.getPackDiscount(42, 60), 0);
    EXPECT_EQ(packs.getPackDiscount(43, 60), 0);
    EXPECT_EQ(PackManager::packRecord(43), (Json{{"FailsCount", 1}}));
    EXPECT_EQ(packs.getPackDiscount(43, 60), 0);
    EXPECT_EQ(packs.getPackDiscount(43, 60), 40);
    EXPECT_EQ(PackManager::packRecord(43), (Json{{"FailsCount", 2}})) << "no longer counted from the third failure";
    // The commands travel on their own connections, so they may arrive in any order.
    auto commands = packCommands(2);
    ASSERT_EQ(commands.size(), 2u);
    std::set<std::string> counts;
    for (const auto& command : commands) {
        EXPECT_EQ(command["level"], 43);
        counts.insert(command["data"].get<std::string>());
    }
    EXPECT_EQ(counts, (std::set<std::string>{"{\"FailsCount\":1}", "{\"FailsCount\":2}"}))
        << "the record goes as text inside the text";

    // Closing the offer sets the count to 1: the next failure brings none, the one after brings it again.
    packs.update_pack_status(PackManager::FAILS_COUNT, 43, 1);
    // This failure raises the count from 1 to 2 without an offer; the next one finds 2 and brings
    // it. A score of 95 gets none even then.
    EXPECT_EQ(packs.getPackDiscount(43, 60), 0);
    EXPECT_EQ(packs.getPackDiscount(43, 60), 40);
    EXPECT_EQ(packs.getPackDiscount(43, 95), 0);
}

TEST_F(Packs, DiscountsFollowThePacksBought)
{
    PackManager& packs = PackManager::instance();
    // Level 44 is no pack level, so its record has to be stored by hand. A count of 2 makes the
    // very next call bring an offer.
    packs.update_pack_status(PackManager::FAILS_COUNT, 44, 2);
    EXPECT_EQ(packs.getPackDiscount(44, 30), 0) << "a stored record counts whatever the level";
    EXPECT_EQ(packs.getPackDiscount(44, 50), 40);
    EXPECT_EQ(packs.getPackDiscount(44, 90), 40);
    packs.setData(Json{{"pack_40", true}, {"pack_50", false}});
    // With only the 40 pack bought, scores 51 and 60 get 50, while 50 and below, and 76 and 80,
    // stay at 40. The pairs 50/51 and 60/76 pin the middle band from both sides.
    const std::pair<int, int> bought40[] = {{80, 40}, {60, 50}, {30, 40}, {95, 0}, {76, 40}, {51, 50}, {50, 40}};
    for (auto [score, discount] : bought40) {
        EXPECT_EQ(packs.getPackDiscount(44, score), discount) << score;
    }
    PackManager::saveUserActions(PackManager::PACK_50);
    PackManager::saveUserActions(PackManager::PACK_50);
    PackManager::saveUserActions(PackManager::PACK_40);
    // With both packs bought, the same score of 30 that gave 40 above now gives 70.
    EXPECT_EQ(packs.getPackDiscount(44, 30), 70);
    auto commands = packCommands(2);
    ASSERT_EQ(commands.size(), 2u) << "the update, then one purchase; the repeat and the known pack send nothing";
    // Counted anywhere in the list, since the order of arrival is not fixed.
    EXPECT_EQ(std::count(commands.begin(), commands.end(), nlohmann::json{{"action", "pack_50"}}), 1);
}
