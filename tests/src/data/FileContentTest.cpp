/*
 * Checks the JSON data files themselves, so that an edit to the data which breaks a rule of the
 * game fails here. Files are read through shippedData and examined either as raw JSON or after the
 * real loaders have taken them in. The second way also shows that the loaders accept the files and
 * keep the expected order.
 */
#include "RecordsFixture.h"

#include <functional>
#include <string>
#include <vector>

using EmbeddedFiles = RecordsTest;

TEST_F(EmbeddedFiles, EveryFileIsAJsonObject)
{
    for (const char* name : {"boosters.json", "gold_packs.json", "locations.json", "server_addresses.json"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(hd::test::shippedData(name).is_object());
    }
}

TEST_F(EmbeddedFiles, TheBoostersFileHoldsEveryItemOfTheGame)
{
    Json file = hd::test::shippedData("boosters.json");
    EXPECT_EQ(file.size(), 21u);
    for (const auto& [key, item] : file.items()) {
        SCOPED_TRACE(key);
        // The object key and the id inside the entry must agree. textAt turns a numeric id into
        // text, so either form passes.
        EXPECT_EQ(JsonRead::textAt(item, "id"), key);
        EXPECT_GT(JsonRead::intAt(item, "price"), 0);
    }
    loadCatalogue();
    ShopListItems& shop = ShopListItems::getInstance();
    for (int id : {1, 2, 3, 4, 5, 100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112}) {
        SCOPED_TRACE(id);
        EXPECT_NE(shop.getBoosterById(id), nullptr);
    }
    for (int id : ShopListItems::AMULETS) {
        // The pointer is followed without a test, so every id in AMULETS must exist in the file.
        EXPECT_EQ(shop.getBoosterById(id)->type, Booster::TYPE_AMULET);
        EXPECT_GT(shop.getBoosterById(id)->expires, 0);
    }
    // A booster bought inside a level costs less than in the shop.
    for (const auto& booster : shop.getListGameBooster()) {
        EXPECT_LT(booster->getLevelPrice(), booster->getPrice());
    }
}

TEST_F(EmbeddedFiles, TheGoldBankListsTheLargestPackFirst)
{
    SeedPacksList::initList(hd::test::shippedData("gold_packs.json"));
    std::vector<std::string> ids;
    for (const SeedPack& pack : SeedPacksList::getList()) {
        ids.push_back(pack.id);
        // The id doubles as the seed count. std::stoi throws on an id that doesn't start with a
        // number, so ids here must stay numeric.
        EXPECT_EQ(pack.count, std::stoi(pack.id));
    }
    // The order is numeric, largest first. Sorted as text, "650" would come before "1400".
    EXPECT_EQ(ids, (std::vector<std::string>{"1400", "650", "240", "100", "30"}));
    EXPECT_FALSE(SeedPacksList::needActionPack());
    EXPECT_FALSE(SeedPacksList::needActionFirstPurchase());
    int queued = 0;
    RecordLinks::queueSeedPackSale = [&queued](const SeedPack&) { ++queued; };
    // With no periodic sale due in the file, the check must queue nothing.
    SeedPacksList::checkAction();
    EXPECT_EQ(queued, 0);
    EXPECT_EQ(SeedPacksList::getSeedPackById("240")->price, "5.99");
    EXPECT_EQ(SeedPacksList::getSeedPackById("31"), nullptr);
}

TEST_F(EmbeddedFiles, SixLocationsOfFifteenLevelsCoverTheMap)
{
    LocationList& map = LocationList::getInstance();
    map.initList(hd::test::shippedData("locations.json"));
    ASSERT_EQ(map.locations().size(), 6u);
    int next = 1;
    for (const Location& location : map.locations()) {
        // Each location has to start right after the one before: 1 to 15, 16 to 30, and so on up
        // to 90. A gap or an overlap fails here.
        EXPECT_EQ(location.from, next);
        EXPECT_EQ(location.to - location.from + 1, 15);
        next = location.to + 1;
    }
    EXPECT_EQ(map.maxlevel(), 90);
    EXPECT_EQ(map.maxLocation(), 6);
}

TEST_F(EmbeddedFiles, TheServerAddressFileHoldsPathsWithoutHosts)
{
    Json file = hd::test::shippedData("server_addresses.json");
    for (const char* key :
         {"soc", "soc_connections", "base_url", "log", "mobile", "verifyPurchase", "token", "internet", "posts",
          "okMobileShare", "support_maillist_ios", "support_maillist_android", "store_links"}) {
        EXPECT_TRUE(file.contains(key)) << key;
    }
    for (const char* group : {"soc", "soc_connections", "store_links"}) {
        // The file is not const, so a missing group would be inserted as null and fail this test
        // instead of throwing.
        EXPECT_TRUE(file[group].is_object()) << group;
    }
    for (const char* network : {"ok", "mm", "vk"}) {
        EXPECT_FALSE(file["soc"][network].get<std::string>().empty()) << network;
    }

    // Walks the tree to its leaves and builds a path such as /soc/ok to name the failing value.
    // The std::function type lets the lambda call itself. Arrays are walked too, with the index as
    // key.
    std::function<void(const Json&, const std::string&)> noHost = [&](const Json& value, const std::string& where) {
        if (value.is_structured()) {
            for (const auto& [key, inner] : value.items()) {
                noHost(inner, where + "/" + key);
            }
            return;
        }
        // Throws if a leaf is not text, so numbers, booleans and nulls have no place in the file.
        std::string text = value.get<std::string>();
        EXPECT_EQ(text.find("://"), std::string::npos) << where;
        EXPECT_EQ(text.find('@'), std::string::npos) << where;
        // A path must not begin with a slash; empty text is allowed.
        EXPECT_FALSE(!text.empty() && text.front() == '/') << where;
    };
    noHost(file, "");
}
