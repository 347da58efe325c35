/*
 * Covers the two kinds of offer: seed packs in the bank and sales of boosters sent by the server.
 * Seed pack tests load a list, read the bank, and follow how a purchase or the server time changes
 * what is offered. Sale tests pass the sales to Actions and ask which goods are on offer, which
 * depends on the catalogue, the player's level, the held boosters and the clock. Hooks in
 * RecordLinks supply the time and count the dialogs that would be queued.
 */
#include "RecordsFixture.h"

#include <string>
#include <vector>

using Offers = RecordsTest;

namespace {

// Builds a bank file with one pack for each flag. Three flags give the ids 10, 20 and 30 with
// counts to match, and a period of "0" keeps them all out of the periodic sale.
Json packs(const std::vector<std::string>& actionFlags)
{
    // Starts as an object so that an empty list of flags gives {} and not null.
    Json file = Json::object();
    for (std::size_t i = 0; i < actionFlags.size(); ++i) {
        file[std::to_string(i)] = {{"id", std::to_string(10 * (i + 1))},
                                   {"price", "0.99"},
                                   {"count", std::to_string(10 * (i + 1))},
                                   {"action", actionFlags[i]},
                                   {"period", "0"}};
    }
    return file;
}

std::vector<std::string> ids(const std::vector<SeedPack>& list)
{
    std::vector<std::string> read;
    for (const SeedPack& pack : list) {
        read.push_back(pack.id);
    }
    return read;
}

} // namespace

TEST_F(Offers, OneFirstPurchasePackIsOfferedButDoesNotReplaceTheBank)
{
    SeedPacksList::initList(packs({"0", "1", "0"}));
    EXPECT_TRUE(SeedPacksList::needActionPack());
    EXPECT_FALSE(SeedPacksList::needActionFirstPurchase());
    // One flagged pack leaves the bank as it is, with the largest count first.
    EXPECT_EQ(ids(SeedPacksList::getList()), (std::vector<std::string>{"30", "20", "10"}));

    // The purchase is recorded on the player, and that record ends the offer, not a change to the
    // packs.
    SeedPacksList::makingPurchase();
    EXPECT_EQ(User::player().action_seeds(), 1);
    EXPECT_FALSE(SeedPacksList::needActionPack());
}

TEST_F(Offers, SeveralFirstPurchasePacksReplaceTheBankUntilOneIsBought)
{
    SeedPacksList::initList(packs({"1", "0", "1"}));
    EXPECT_TRUE(SeedPacksList::needActionFirstPurchase());
    // Two flagged packs are enough to replace the bank. They stand in the order of the file, not
    // largest first, and the lookup by id below sees only them, so "20" is not found.
    EXPECT_EQ(ids(SeedPacksList::getList()), (std::vector<std::string>{"10", "30"}));
    EXPECT_EQ(SeedPacksList::getSeedPackById("20"), nullptr);
    EXPECT_NE(SeedPacksList::getSeedPackById("30"), nullptr);

    SeedPacksList::makingPurchase();
    EXPECT_FALSE(SeedPacksList::needActionPack());
    EXPECT_FALSE(SeedPacksList::needActionFirstPurchase());
    EXPECT_EQ(ids(SeedPacksList::getList()), (std::vector<std::string>{"30", "20", "10"}));

    // A second load is ignored while packs are held, so the three from before remain.
    SeedPacksList::initList(packs({"0"}));
    EXPECT_EQ(SeedPacksList::getList().size(), 3u) << "the packs are read once";
}

TEST_F(Offers, APeriodicPackGoesOnSaleUntilItsEndDate)
{
    RecordLinks::serverTime = [] { return 1'400'000'000u; };
    std::vector<std::string> queued;
    RecordLinks::queueSeedPackSale = [&queued](const SeedPack& pack) { queued.push_back(pack.id); };
    // Only pack 100 meets every condition. The date text of 200 reads as 0 and has passed, 300 has
    // no booster, 400 has period 0, and 500 ended before the server time.
    SeedPacksList::initList(Json::parse(R"({
        "0": {"id": "100", "count": "100", "period": "1", "booster": {"id": "3", "count": "2"}, "end_date": "1400000100"},
        "1": {"id": "200", "count": "200", "period": 1, "booster": {"id": "3"}, "end_date": "2013-12-31 00:00:00"},
        "2": {"id": "300", "count": "300", "period": "1", "end_date": "1400000100"},
        "3": {"id": "400", "count": "400", "period": "0", "booster": {"id": "3"}, "end_date": "1400000100"},
        "4": {"id": "500", "count": "500", "period": "1", "booster": {"id": "2"}, "end_date": 1300000000}})"));
    SeedPacksList::checkAction();
    EXPECT_EQ(queued, (std::vector<std::string>{"100"}));
    EXPECT_EQ(SeedPacksList::getSeedPackById("100")->booster->getCount(), 2);
}

TEST_F(Offers, ASaleRunsWhileItOffersSomethingTheClockHasNotPassed)
{
    loadCatalogue();
    std::uint32_t now = 1'400'000'000u;
    // Captured by reference, so that changing now later in the test moves the server time.
    RecordLinks::serverTime = [&now] { return now; };
    User::player().setLevel(20);
    EXPECT_TRUE(Actions::getActionsGoods().empty()) << "no sale before the server sends one";

    Actions::setActions(Json::parse(R"([
        {"end_date": "1400000600", "boosters": [{"id": "106", "type": "amulet", "discount_price": "199"}]},
        {"end_date": 1400000600, "boosters": [{"id": "112", "type": "amulet", "discount_price": "19"}]},
        {"end_date": 1400000600, "boosters": [{"id": "3", "type": "booster", "discount_price": "59",
                                               "discount_count": "5"},
                                              {"id": "999", "type": "booster", "discount_price": "1"}]}])"));
    // Set after the sales arrived, so the check for held amulets has to look at the list when it
    // is asked. The number 106 matches the sale's text id.
    UserBoosters::setList(Json::parse(R"([{"booster_id": 106, "count": 1}])"));

    ASSERT_EQ(Actions::actions().size(), 3u);
    EXPECT_FALSE(Actions::isRunning(Actions::actions()[0])) << "an amulet the player holds";
    EXPECT_FALSE(Actions::isRunning(Actions::actions()[1])) << "an amulet above the player's level";
    EXPECT_TRUE(Actions::isRunning(Actions::actions()[2]));

    std::vector<Booster> goods = Actions::getActionsGoods();
    // The third sale names items 3 and 999, and only the one the catalogue knows remains.
    ASSERT_EQ(goods.size(), 1u) << "an item the catalogue lacks is not offered";
    EXPECT_EQ(goods[0].id(), "3");
    // Price and count come from the sale entry, not from the catalogue, where item 3 costs 99.
    EXPECT_EQ(goods[0].getPrice(), 59);
    EXPECT_EQ(goods[0].getCount(), 5);

    int dialogs = 0;
    RecordLinks::queueSaleAction = [&dialogs](const SaleAction&) { ++dialogs; };
    Actions::checkActions();
    EXPECT_EQ(dialogs, 1);

    // The end time itself is already too late, since the sale runs only while the clock is below
    // it.
    now = 1'400'000'600u;
    EXPECT_TRUE(Actions::getActionsGoods().empty());
    // A null reply clears the sales that were held.
    Actions::setActions(Json::parse("null"));
    EXPECT_TRUE(Actions::actions().empty());
}

TEST_F(Offers, ASaleItemsFirstPurchaseCountsFromItsArrival)
{
    loadCatalogue();
    User::player().setLevel(20);
    // The end date is beyond the signed 32-bit range but fits an unsigned one, and lies far enough
    // ahead that the sale is still running at both queries.
    Actions::setActions(Json::parse(R"([{"end_date": 4000000000, "boosters": [
        {"id": "3", "type": "booster", "discount_price": "59", "duration": 60, "first_buy": {"price": 9}}]}])"));
    EXPECT_TRUE(Actions::getActionsGoods()[0].useFirst());
    // The 60 seconds count from setActions. If each query built the item anew with a fresh start
    // time, the offer would never end.
    pf::Clock::instance().advance(60 * 1000);
    EXPECT_FALSE(Actions::getActionsGoods()[0].useFirst()) << "asking again does not renew the offer";
}
