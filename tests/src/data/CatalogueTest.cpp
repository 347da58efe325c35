/*
 * Exercises the shop catalogue: finding items, ordering them, opening them by level, sale prices,
 * first purchase offers, free unit timers and the gift booster. Most tests call loadCatalogue
 * first and then query the shared ShopListItems instance, while single Booster objects are built
 * straight from JSON where only their parsing matters. Player level, held boosters and the
 * RecordLinks hooks are shared state that a test sets before the query that depends on it. Time
 * moves only when a test advances pf::Clock or supplies a server time.
 */
#include "RecordsFixture.h"

#include <string>
#include <vector>

using Catalogue = RecordsTest;

namespace {

// Keeps the order of the given list, so comparing the result also checks the sorting. Each
// reference must be set, as it is followed without a test.
std::vector<std::string> names(const std::vector<pf::Ref<Booster>>& items)
{
    std::vector<std::string> list;
    for (const auto& item : items) {
        list.push_back(item->name);
    }
    return list;
}

} // namespace

TEST_F(Catalogue, ItemsAreFoundByIdNameAndTheLevelThatOpensThem)
{
    loadCatalogue();
    ShopListItems& shop = ShopListItems::getInstance();

    struct LevelCase {
        int level;
        const char* id;
    };
    for (LevelCase c : {LevelCase{3, "2"}, LevelCase{5, "3"}, LevelCase{8, "4"}, LevelCase{9, "5"},
                        LevelCase{15, "106"}, LevelCase{17, "101"}, LevelCase{42, "112"}}) {
        SCOPED_TRACE(c.level);
        // Stops the test on a missing item, since the next line follows the pointer.
        ASSERT_NE(shop.getBoosterByLevel(c.level), nullptr);
        EXPECT_EQ(shop.getBoosterByLevel(c.level)->id(), c.id);
    }
    // The level must match exactly: item 2 is open from level 3, yet asking for level 4 finds
    // nothing because no item opens there.
    EXPECT_EQ(shop.getBoosterByLevel(4), nullptr);

    EXPECT_EQ(shop.getBoosterById(ShopListItems::BOOST_CAT), shop.getBoosterById("5"));
    // Ids are matched as numbers too, so "5.0" finds item "5".
    EXPECT_EQ(shop.getBoosterById("5.0"), shop.getBoosterById("5"));
    EXPECT_EQ(shop.getBoosterByName("cat")->id(), "5");
    EXPECT_EQ(shop.getBoosterById("999"), nullptr);
    EXPECT_EQ(shop.getBoosterByName("dog"), nullptr);

    pf::Ref<Booster> rain = shop.getBoosterById(ShopListItems::BOOST_PLUS_1);
    EXPECT_EQ(rain->atlasName, "AtlasBoosterPlusOne");
    EXPECT_EQ(rain->getPrice(), 79);
    EXPECT_EQ(rain->getLevelPrice(), 39);
    EXPECT_EQ(rain->getCount(), 3);
    EXPECT_EQ(rain->time, 18u);
    EXPECT_EQ(rain->iconName(), "icon_plus1");

    // The wrapped value is still positive, so code that takes a duration above 0 as a timed amulet
    // accepts it.
    EXPECT_EQ(shop.getBoosterById("101")->expires, 1560937508) << "the file's duration wraps to 32 bits";
    EXPECT_EQ(shop.getBoosterTimeById("106"), 2592000);
    // An unknown id gives 0 here and empty text for the cost below, so a caller can't tell it from
    // an item without a duration by the result alone.
    EXPECT_EQ(shop.getBoosterTimeById("999"), 0);
    EXPECT_EQ(shop.getBoosterCost("3"), "99");
    EXPECT_EQ(shop.getBoosterCost("999"), "");
    EXPECT_EQ(shop.getBoosterById("70")->getOldPrice(), 125);
    // The optional must be filled before its fields are read. The pack's contents sit in
    // pack_data, while its own count stays 0.
    ASSERT_TRUE(shop.getBoosterById("70")->pack_data.has_value());
    EXPECT_EQ(shop.getBoosterById("70")->pack_data->move, 25);
    EXPECT_EQ(shop.getBoosterById("70")->getCount(), 0);
}

TEST_F(Catalogue, ListsFollowTheLevelThatOpensEachItem)
{
    loadCatalogue();
    ShopListItems& shop = ShopListItems::getInstance();
    // The order is that of the opening levels 3, 5, 8 and 9, so cat comes last.
    EXPECT_EQ(names(shop.getListGameBooster()), (std::vector<std::string>{"pick", "locust", "plus1", "cat"}));
    EXPECT_EQ(
        names(shop.getListGameAmulet()),
        (std::vector<std::string>{"amuletOfSaintPumpkin", "amuletOfSubscription", "amuletOfNewYear", "amuletOfTime",
                                  "amuletOfLife", "amuletOfDestruction", "amuletOfMovement", "amuletFrozenHeart"}));
    const auto& all = shop.getListItems();
    EXPECT_EQ(all.size(), 21u);
    // The comparison is strict, so items that open at the same level may stand in either order.
    EXPECT_TRUE(std::is_sorted(all.begin(), all.end(), [](const auto& a, const auto& b) { return a->need < b->need; }));
}

TEST_F(Catalogue, ItemsOpenAtTheirLevel)
{
    loadCatalogue();
    ShopListItems& shop = ShopListItems::getInstance();
    User::player().setLevel(2);
    EXPECT_FALSE(shop.isBoosterUnlocked("2"));
    // The opening level itself counts as open: item 2 needs 3 and is closed at 2.
    User::player().setLevel(3);
    EXPECT_TRUE(shop.isBoosterUnlocked("2"));
    EXPECT_FALSE(shop.isBoosterUnlocked("3"));
    EXPECT_FALSE(shop.isBoosterUnlocked("999")) << "an item the catalogue lacks is not open";
}

TEST_F(Catalogue, SaleEntriesChangePriceAndCount)
{
    // One entry and what it must yield. A discount price above 0 puts the item on sale, and the
    // count is then taken from discount_count, or is -1 if that is absent. A discount of 0, none
    // at all, or text such as "abc", which reads as 0, leaves the normal price and count.
    struct SaleCase {
        const char* entry;
        bool onSale;
        int price;
        int count;
    };
    const SaleCase cases[] = {
        {R"({"id": 3, "price": "99", "count": "3", "discount_price": "59", "discount_count": "5"})", true, 59, 5},
        {R"({"id": 3, "price": "99", "count": "3", "discount_price": "59"})", true, 59, -1},
        {R"({"id": 3, "price": "99", "count": "3", "discount_price": 0})", false, 99, 3},
        {R"({"id": 3, "price": "99", "count": "3"})", false, 99, 3},
        {R"({"id": 3, "price": "99", "count": "3", "discount_price": "abc"})", false, 99, 3},
    };
    for (const SaleCase& c : cases) {
        SCOPED_TRACE(c.entry);
        Booster item(Json::parse(c.entry));
        EXPECT_EQ(item.id(), "3");
        EXPECT_EQ(item.isAction(), c.onSale);
        EXPECT_EQ(item.getPrice(), c.price);
        EXPECT_EQ(item.getCount(), c.count);
    }

    // The two flags treat the text "0" differently: outOfDate reads it as false, but is_new is
    // true for text that isn't empty. A missing discount becomes -1.
    Booster flagged(Json::parse(R"({"id": "7", "outOfDate": "0", "is_new": "0", "stock_id": "4"})"));
    EXPECT_FALSE(flagged.outOfDate());
    EXPECT_TRUE(flagged.is_new) << "\"0\" is set text";
    EXPECT_EQ(flagged.stock_id, 4);
    EXPECT_EQ(flagged.discount, -1);
}

TEST_F(Catalogue, FirstPurchaseLastsItsDurationFromWhenTheItemWasBuilt)
{
    // The offer is bounded by duration, in seconds, and not by the expires value inside first_buy:
    // it ends after 3600 seconds although expires is 604800.
    Booster offer(Json::parse(R"({"id": "110", "duration": 3600, "first_buy": {"price": "49", "expires": 604800}})"));
    ASSERT_TRUE(offer.firstBuy.has_value());
    EXPECT_EQ(offer.firstBuy->price, 49);
    EXPECT_TRUE(offer.useFirst());
    // The clock counts milliseconds, so this stops one short of 3600000. The next step reaches the
    // limit exactly, and the offer is already over there.
    pf::Clock::instance().advance(3600 * 1000 - 1);
    EXPECT_TRUE(offer.useFirst());
    pf::Clock::instance().advance(1);
    EXPECT_FALSE(offer.useFirst());

    loadCatalogue();
    pf::Ref<Booster> subscription = ShopListItems::getInstance().getBoosterById(ShopListItems::VIP_SUBSCRIPTION);
    EXPECT_TRUE(subscription->firstBuy.has_value());
    EXPECT_FALSE(subscription->useFirst()) << "without a duration the first purchase is never offered";
    EXPECT_EQ(subscription->shopDepartment, "super");
}

TEST_F(Catalogue, IdListsAcceptNumbersAndText)
{
    // These checks are static and need no catalogue. Being an amulet and having a time are
    // separate: 101 is an amulet but not a timed one.
    EXPECT_TRUE(ShopListItems::isBoosterIsAmulet(101));
    EXPECT_TRUE(ShopListItems::isBoosterIsAmulet("112"));
    EXPECT_FALSE(ShopListItems::isBoosterIsAmulet(110));
    EXPECT_TRUE(ShopListItems::isBoosterIsAmuletWithTime("111"));
    EXPECT_FALSE(ShopListItems::isBoosterIsAmuletWithTime(101));
    EXPECT_TRUE(ShopListItems::isBoosterToAdd("4"));
    EXPECT_FALSE(ShopListItems::isBoosterToAdd(1));
    EXPECT_TRUE(ShopListItems::isValidShopItem(106));
    EXPECT_FALSE(ShopListItems::isValidShopItem("109"));
    EXPECT_FALSE(ShopListItems::isValidShopItem("pick"));
}

TEST_F(Catalogue, BoostersNeverHeldGetAFreeUnitTimer)
{
    RecordLinks::serverTime = [] { return 5000u; };
    EXPECT_TRUE(UserBoosters::emptyTimersBoosters().empty()) << "before the catalogue exists nothing is due";

    loadCatalogue();
    // Item 2 has an entry with count 0 and still gets no timer: an entry in the list is enough to
    // rule it out, whatever its count. That leaves 3 and 5, each with the item's own time and the
    // server time as its start.
    UserBoosters::setList(Json::parse(R"([{"booster_id": "2", "count": 0}, {"booster_id": 4, "count": 1}])"));
    std::vector<BoosterTimer> timers = UserBoosters::emptyTimersBoosters();
    ASSERT_EQ(timers.size(), 2u);
    EXPECT_EQ(timers[0].id, "3");
    EXPECT_EQ(timers[0].time, 12u);
    EXPECT_EQ(timers[0].start, 5000u);
    EXPECT_EQ(timers[1].id, "5");
    EXPECT_EQ(timers[1].time, 24u);
}

TEST_F(Catalogue, TheSaintPumpkinIsAGiftOncePerHoldingAndAnItemsDurationHasItsUnitWord)
{
    loadCatalogue();
    ShopListItems& shop = ShopListItems::getInstance();
    EXPECT_EQ(shop.getGiftBooster(), nullptr) << "without a settings store no gift";
    std::map<std::string, std::string> store;
    // A key that was not written reads as empty text, because the map creates it on access. Both
    // hooks refer to the local store, so they must not be called after this test ends.
    RecordLinks::readSetting = [&store](const std::string& key) { return store[key]; };
    RecordLinks::writeSetting = [&store](const std::string& key, const std::string& value) { store[key] = value; };

    EXPECT_EQ(shop.getGiftBooster(), nullptr) << "not held, no gift";
    UserBoosters::setList(Json::parse(R"([{"booster_id": "109", "count": 1, "days": 600}])"));
    pf::Ref<Booster> gift = shop.getGiftBooster();
    ASSERT_TRUE(gift);
    EXPECT_EQ(gift->id(), "109");
    EXPECT_EQ(store["giftBooster_109"], "1");
    EXPECT_EQ(shop.getGiftBooster(), nullptr) << "once per holding";
    UserBoosters::setList(Json::array());
    // Asking while the item isn't held matters: afterwards the stored mark is empty, and so the
    // next holding earns a gift again.
    EXPECT_EQ(shop.getGiftBooster(), nullptr);
    EXPECT_EQ(store["giftBooster_109"], "");
    UserBoosters::setList(Json::parse(R"([{"booster_id": "109", "count": 1, "days": 600}])"));
    EXPECT_TRUE(shop.getGiftBooster()) << "held again, a gift again";

    RecordLinks::unitWord = [](TimeUnit unit, int n) {
        return std::to_string(n) + (unit == TimeUnit::Minutes ? "m" : unit == TimeUnit::Hours ? "h" : "d");
    };
    // 90 seconds are 1.5 minutes and give 2, but 3601 seconds give 1 hour, so a small excess does
    // not round the hours up. 2592000 divided by 86400 is 30 days.
    for (const auto& [expires, word] :
         std::vector<std::pair<int, std::string>>{{90, "2m"}, {3601, "1h"}, {2592000, "30d"}}) {
        Booster item;
        item.expires = expires;
        EXPECT_EQ(item.expires_dimensions(), word) << expires;
    }
    EXPECT_FALSE(ShopListItems::getImageByName("no_such_picture").has_value());
    // The item's own texture stands in as an empty 8 by 8 square, whatever the name.
    pf::Ref<pf::Texture> texture = ShopListItems::getTextureByName("amuletOfSaintPumpkin");
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->pixelWidth(), 8);
    EXPECT_EQ(texture->pixelHeight(), 8);
}
