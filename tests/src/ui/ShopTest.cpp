/*
 * Drives the shop, the purchase confirmation, the gold bank and their tiles through taps, clicks
 * and clock steps, and checks what they show and what they store. The fixture starts the toolkit,
 * fills the catalogue and the pack list, and installs the hooks through which a purchase reaches
 * the bank. A purchase goes from a tile to the confirmation and on to the local save, whose update
 * event is copied into the player. Gold thus lives both in the save and in the player, and the
 * tests compare the two. Much of the state is global, so the teardown resets it, and a test that
 * installs further hooks or fakes usually removes them itself.
 */
#include "ToolkitFixture.h"

#include "data/Actions.h"
#include "data/Booster.h"
#include "data/GiftManager.h"
#include "data/SeedPacksList.h"
#include "data/ShopListItems.h"
#include "data/User.h"
#include "data/UserBoosters.h"
#include "net/Connection.h"
#include "net/ConnectionLinks.h"
#include "net/NetworkEvent.h"
#include "net/mobile/NetworkChecker.h"
#include "net/socialapi/ZelSocApi.h"
#include "ui/UIParser.h"
#include "ui/buttons/Button.h"
#include "ui/containers/HScroll.h"
#include "ui/dialogs/lists/Pager.h"
#include "ui/dialogs/shop/ShopDialog.h"
#include "ui/dialogs/shop/ShopGoldBalanceView.h"
#include "ui/dialogs/shop/ShopItem.h"
#include "ui/dialogs/shop/ShopItemKinds.h"
#include "ui/panels/LevelLoadingPanel.h"
#include "ui/popup/PurchaseProofPopUp.h"
#include "ui/popup/seeds/BuySeedsPopup.h"
#include "utils/Dim.h"
#include "utils/DimensionManager.h"
#include "utils/JsonRead.h"
#include "utils/LangManager.h"
#include "utils/Log.h"
#include "utils/TimeoutUtil.h"

#include "platform/core/Clock.h"
#include "platform/device/DeviceServices.h"
#include "platform/display/Image.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"
#include "platform/http/HttpClient.h"
#include "tests/support/FakeSocialNetwork.h"
#include "tests/support/FakeStore.h"
#include "tests/support/LoopbackPeer.h"
#include "tests/support/ShippedData.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <typeinfo>

using namespace hd;
using hd::test::ToolkitTest;

namespace {

std::string textOf(const Container& owner, std::string_view part)
{
    auto field = owner.child<pf::TextField>(part);
    return field ? field->text() : "<none>";
}

// False for a part that is absent as well as for one that is hidden. It reads the part's own flag,
// so a hidden parent makes no difference.
bool shown(const Container& owner, std::string_view part)
{
    auto object = owner.child(part);
    return object && object->visible();
}

/// The shop, the purchase confirmation and the gold bank on the real layouts, with the shipped catalogue and packs,
/// playing without a network: purchases for gold are carried out on the local save.
class ShopTest : public ToolkitTest {
protected:
    // ConnectionLinks::reset comes before the hooks are assigned, because it would otherwise wipe
    // them. The lists are filled before a test builds a dialog from them.
    void SetUp() override
    {
        ToolkitTest::SetUp();
        start();
        ConnectionLinks::reset();
        ZelSocApi::network = std::string(ZelSocApi::NO);
        ShopListItems::getInstance().initList(hd::test::shippedData("boosters.json"));
        SeedPacksList::initList(hd::test::shippedData("gold_packs.json"));
        // Counts the request as well as opening the bank, so that a test can also prove the bank
        // was not asked for.
        ConnectionLinks::showGoldBank = [this] {
            ++banks;
            BuySeedsPopup::instance()->show();
        };
        // The link passes an id, while ShopItem keeps the booster itself, so the id is looked up
        // in the catalogue here.
        ConnectionLinks::setLastOrder = [](const std::string& id, std::function<void()> callback) {
            ShopItem::setLastOrder(ShopListItems::getInstance().getBoosterById(id), std::move(callback));
        };
        Connection::GLOBAL_DISPATCHER().addEventListener(std::string(NetworkEvent::UPDATE_USER), &copyToPlayer);
        User::player().setLevel(1);
    }

    // The dialogs are reset while the toolkit still runs, and the base teardown comes last. The
    // listener is removed with the same name and function pointer it was added with; a lambda made
    // anew here would not match.
    void TearDown() override
    {
        Connection::GLOBAL_DISPATCHER().removeEventListener(std::string(NetworkEvent::UPDATE_USER), &copyToPlayer);
        ShopDialog::resetForTests();
        PurchaseProofPopUp::resetForTests();
        BuySeedsPopup::resetForTests();
        ShopItem::clearLastOrder();
        ConnectionLinks::reset();
        UserBoosters::clear();
        User::resetPlayer();
        SeedPacksList::clear();
        Connection::resetForTests();
        NetworkChecker::resetForTests();
        ToolkitTest::TearDown();
    }

    // The event carries the user as Json. Without this copy a purchase would change the save but
    // leave the player's coins at their old amount.
    static void copyToPlayer(pf::Event& event) { User::player().updateFromObject(event.dataAs<Json>()); }

    // Writes the same amount to the save and to the player, so that a purchase and the views start
    // from one figure.
    static void giveGold(int coins)
    {
        Json& local = Connection::load();
        local["user"]["coins"] = coins;
        Connection::save(local);
        User::player().setCoins(coins);
    }

    // Hands out the catalogue's own shared object, so a flag that the confirmation sets on it can
    // be read back through a second call.
    static pf::Ref<Booster> item(int id) { return ShopListItems::getInstance().getBoosterById(id); }

    // Expects getInstance to give the phone's shop. The wait lets the dialog finish opening before
    // tiles are pressed.
    pf::Ref<ShopDialogMobile> openShop()
    {
        auto shop = std::dynamic_pointer_cast<ShopDialogMobile>(ShopDialog::getInstance());
        shop->show();
        advanceSeconds(0.6);
        return shop;
    }

    // Lets a show or hide run to its end. After a hide this matters, since the tests expect the
    // old instance to be gone before they ask for a new one.
    void settle() { advanceSeconds(0.6); }

    // How often showGoldBank was called in this test.
    int banks = 0;
};

} // namespace

// Runs the same shop at three levels. Level 1 leaves all eight items locked, level 9 opens the
// first four and level 22 opens the rest.
TEST_F(ShopTest, TheShopListsItsEightItemsInOrderAndLocksThoseAboveThePlayersLevel)
{
    struct Case {
        int level;
        std::vector<bool> unlocked;
    };
    // The ids in tile order. Other tests rely on it when they index tiles: 0 is item 2, 2 is item
    // 4, 4 is item 106.
    const std::vector<std::string> order = {"2", "3", "4", "5", "106", "101", "107", "108"};
    for (const Case& c : std::vector<Case>{{1, {false, false, false, false, false, false, false, false}},
                                           {9, {true, true, true, true, false, false, false, false}},
                                           {22, {true, true, true, true, true, true, true, true}}}) {
        SCOPED_TRACE(c.level);
        User::player().setLevel(c.level);
        pf::Ref<ShopDialogMobile> shop = openShop();
        ASSERT_EQ(shop->tiles().size(), order.size());
        for (std::size_t i = 0; i < order.size(); ++i) {
            const ShopItemAmuletMobile& tile = *shop->tiles()[i];
            EXPECT_EQ(tile.booster()->id(), order[i]);
            // The two expectations are opposites, so a tile with both buttons, or with neither,
            // fails.
            EXPECT_EQ(shown(tile, "buy_button"), c.unlocked[i]) << order[i];
            EXPECT_EQ(shown(tile, "disabled_button"), !c.unlocked[i]) << order[i];
        }
        // A locked item names the level to complete; an open one carries its price.
        const ShopItemAmuletMobile& cat = *shop->tiles()[3];
        // Tile 3 is item 5, which opens at player level 9. The locked label says 8, since
        // completing level 8 is what brings the player to 9.
        EXPECT_EQ(cat.activeButton()->label(),
                  c.level < 9 ? LangManager::getText("disabled_need_level", 8) : std::string("119"));
        // The shop has to close fully here, so that the next pass builds its tiles anew for the
        // next level.
        shop->hide();
        settle();
        EXPECT_FALSE(ShopDialog::ShopDialogMobileShow);
        EXPECT_EQ(ShopDialog::instance(), nullptr);
    }
}

// Compares held and unheld items side by side in one shop: boosters 2 and 3, then amulets 106, 101
// and 107.
TEST_F(ShopTest, ATileShowsPackSizeStockAndTheAmuletsTime)
{
    // At level 22 nothing is locked, so a hidden buy button below can only come from the item
    // being held.
    User::player().setLevel(22);
    UserBoosters::setList(Json::array(
        {Json{{"booster_id", "2"}, {"count", "2"}}, Json{{"booster_id", "107"}, {"count", "1"}, {"days", "3600"}}}));
    pf::Ref<ShopDialogMobile> shop = openShop();
    const ShopItemAmuletMobile& pick = *shop->tiles()[0];
    const ShopItemAmuletMobile& locust = *shop->tiles()[1];
    const ShopItemAmuletMobile& time = *shop->tiles()[4];
    const ShopItemAmuletMobile& life = *shop->tiles()[5];
    const ShopItemAmuletMobile& destruction = *shop->tiles()[6];

    // x3 is the size of the pack on sale; the two pieces the player holds appear in player_count
    // instead.
    EXPECT_EQ(textOf(pick, "buy_count"), "x3");
    EXPECT_TRUE(shown(pick, "player_count"));
    EXPECT_TRUE(shown(pick, "check"));
    EXPECT_TRUE(shown(pick, "buy_button")) << "a held booster stays for sale";
    EXPECT_FALSE(shown(locust, "player_count"));
    EXPECT_FALSE(shown(time, "buy_count"));
    EXPECT_EQ(textOf(time, "time"), LangManager::getDate(2592000));
    EXPECT_EQ(textOf(life, "time"), LangManager::get("forever"));
    EXPECT_TRUE(shown(destruction, "check"));
    EXPECT_FALSE(shown(destruction, "buy_button")) << "a held amulet is not sold again";
    // Holding the amulet swaps the two fields: timeLeft takes the place of the term shown on an
    // amulet for sale.
    EXPECT_TRUE(shown(destruction, "timeLeft"));
    EXPECT_FALSE(shown(destruction, "time"));
}

// Each case opens the confirmation for one item and reads its unit count and price.
TEST_F(ShopTest, ThePopupSellsAPieceInALevelOnlyWhereTheItemHasALevelPrice)
{
    struct Case {
        int id;
        bool inLevel;
        bool levelPurchase;
        std::string units;
        std::string price;
    };
    // Item 2 changes with the place: outside a level it is x3 for 59, inside it is one piece for
    // 29 with no count. The other four are opened inside a level too, but stay ordinary purchases,
    // so 105 still shows x30.
    for (const Case& c : std::vector<Case>{{2, false, false, "x3", "59"},
                                           {2, true, true, "", "29"},
                                           {1, true, false, "", "29"},
                                           {105, true, false, "x30", "29"},
                                           {103, true, false, "", "9"},
                                           {101, true, false, "", "299"}}) {
        SCOPED_TRACE(c.id);
        // The hook refers to the case of this pass, and it must be set before proof, which decides
        // between the pack and the single piece.
        PurchaseProofPopUp::links().onLevelScreen = [&c] { return c.inLevel; };
        pf::Ref<PurchaseProofPopUp> popup = PurchaseProofPopUp::instance();
        popup->proof(item(c.id));
        EXPECT_EQ(item(c.id)->isLevelBooster, c.levelPurchase);
        EXPECT_EQ(textOf(*popup, "boosters_count"), c.units);
        EXPECT_EQ(popup->buyBtn()->label(), c.price);
        popup->hide();
        settle();
        // The next pass needs a fresh popup, so the old one must be gone after the hide.
        EXPECT_FALSE(PurchaseProofPopUp::exists());
    }
}

// Follows a purchase from the tile to the save, the player, the stock and the labels of the shop
// still open behind the confirmation.
TEST_F(ShopTest, APickPackAt59Leaves41Of100GoldAndASecondTapPaysNothing)
{
    User::player().setLevel(9);
    giveGold(100);
    pf::Ref<ShopDialogMobile> shop = openShop();
    shop->tiles()[0]->buyButton()->click();
    settle();
    ASSERT_TRUE(PurchaseProofPopUp::exists());
    pf::Ref<PurchaseProofPopUp> popup = PurchaseProofPopUp::instance();
    ASSERT_EQ(popup->item()->id(), "2");
    pf::Ref<Button> buy = popup->buyBtn();
    // Both clicks come in the same frame, before the first purchase can finish, which is when a
    // second order could slip through.
    buy->click();
    buy->click();
    EXPECT_TRUE(PurchaseProofPopUp::purchasePending());
    ASSERT_TRUE(driver().advanceUntil([] { return !PurchaseProofPopUp::purchasePending(); }, 600));
    settle();
    // 100 - 59 = 41, checked in the save and in the player, as the two are updated by different
    // steps.
    EXPECT_EQ(JsonRead::intAt(Connection::load()["user"], "coins"), 41);
    EXPECT_EQ(User::player().coins(), 41);
    EXPECT_EQ(UserBoosters::getCountById("2"), 3);
    EXPECT_EQ(textOf(*shop->child<Container>("coinsBalance"), "tfCoinsAvailable"), "41");
    // One pack adds three pieces, and the open tile shows them without the shop being reopened.
    EXPECT_EQ(textOf(*shop->tiles()[0]->child<Container>("player_count"), "txt"), "3");
    // A second order would have found 41 gold for a price of 59 and asked for the bank, so zero
    // shows that it was not made.
    EXPECT_EQ(banks, 0);
}

// The confirmation takes two callbacks, one for a purchase and one for closing. A refusal must run
// the second and leave the first alone.
TEST_F(ShopTest, WithTooLittleGoldTheBankOpensAndClosingItDropsThePendingOrder)
{
    User::player().setLevel(9);
    // One coin short of the 59 that item 2 costs, so the comparison is tested at its edge.
    giveGold(58);
    int bought = 0;
    int closed = 0;
    PurchaseProofPopUp::instance()->proof(
        item(2), [&bought] { ++bought; }, [&closed] { ++closed; });
    settle();
    PurchaseProofPopUp::instance()->buyBtn()->click();
    ASSERT_TRUE(driver().advanceUntil([] { return !PurchaseProofPopUp::purchasePending(); }, 600));
    settle();
    EXPECT_EQ(banks, 1);
    EXPECT_TRUE(BuySeedsPopup::exists() && BuySeedsPopup::instance()->onScreen());
    EXPECT_EQ(bought, 0);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(User::player().coins(), 58) << "nothing is charged";

    // The order the server link remembers for the bank is dropped when the bank closes.
    ShopItem::setLastOrder(item(2), [&bought] { ++bought; });
    // Hiding the bank without buying a pack counts as giving up the purchase that led to it.
    BuySeedsPopup::instance()->hide();
    settle();
    EXPECT_FALSE(ShopItem::hasLastOrder());
    EXPECT_FALSE(BuySeedsPopup::exists());
}

// There is room for one pending order. A newer one takes its place, and a retry uses it up whether
// or not the gold suffices.
TEST_F(ShopTest, ThePendingOrderIsReplacedAndRetriedOnlyWithEnoughGold)
{
    int first = 0;
    int second = 0;
    ShopItem::setLastOrder(item(2), [&first] { ++first; });
    ShopItem::setLastOrder(item(3), [&second] { ++second; });
    EXPECT_EQ(ShopItem::lastOrder(), item(3));
    // 98 is one short of item 3 at 99 but enough for item 2 at 59. Had the first order survived,
    // it would be bought here and leave 39.
    giveGold(98);
    ShopItem::tryMakeLastOrder();
    advance(60);
    // The order is gone although nothing was bought, so a failed retry is not repeated later.
    EXPECT_FALSE(ShopItem::hasLastOrder());
    EXPECT_EQ(User::player().coins(), 98) << "99 is too dear";
    EXPECT_EQ(first + second, 0);

    ShopItem::setLastOrder(item(2), [&first] { ++first; });
    pf::Ref<ShopDialogMobile> shop = openShop();
    shop->hide();
    EXPECT_FALSE(ShopItem::hasLastOrder()) << "closing the shop drops it";
}

// Checks the rows in both orientations, then builds the bank once more with a pack taken out of
// the list.
TEST_F(ShopTest, TheBankListsItsPacksLargestFirstWithoutGaps)
{
    for (bool portrait : {true, false}) {
        SCOPED_TRACE(portrait);
        resize(portrait ? 720 : 1280, portrait ? 1280 : 720);
        pf::Ref<BuySeedsPopup> bank = BuySeedsPopup::instance();
        // The distance between row tops. The fifth row therefore starts at 4 * 288 = 1152 in
        // portrait and at 4 * 198 = 792 in landscape.
        const double pitch = portrait ? 288 : 198;
        ASSERT_EQ(bank->rows().size(), 5u);
        const std::vector<std::string> counts = {"1400", "650", "240", "100", "30"};
        for (std::size_t i = 0; i < counts.size(); ++i) {
            EXPECT_EQ(textOf(*bank->rows()[i], "count"), counts[i]);
            EXPECT_DOUBLE_EQ(bank->rows()[i]->y(), pitch * static_cast<double>(i));
            EXPECT_EQ(bank->rows()[i]->child<Button>("button_buy")->label(), LangManager::get("button_buy"))
                << "no store price here";
        }
        // The last row keeps a margin above the dialog's bottom frame, which is about 40 units thick.
        const pf::Rectangle last = bank->rows().back()->getBounds(bank.get());
        // Checks that the last row ends at least 60 units above the bottom of the dialog's
        // background.
        EXPECT_LE(last.y + last.height, bank->getChild("backPlaceHolder")->height() - 60);
        // Shown and hidden so that the instance goes away; otherwise the second orientation would
        // be checked on the first one's bank.
        bank->show();
        settle();
        bank->hide();
        settle();
    }

    // A bank that still lived would keep its five rows, and the shorter list would not be seen.
    ASSERT_FALSE(BuySeedsPopup::exists());
    Json packs = hd::test::shippedData("gold_packs.json");
    // An action of "1" keeps the pack out of the ordinary list, which leaves four rows.
    packs["1"]["action"] = "1";
    SeedPacksList::clear();
    SeedPacksList::initList(packs);
    pf::Ref<BuySeedsPopup> bank = BuySeedsPopup::instance();
    ASSERT_EQ(bank->rows().size(), 4u);
    // The screen is still landscape from the loop's last pass, hence 198. Rows are placed by their
    // index among the listed packs, so the missing one leaves no hole.
    EXPECT_DOUBLE_EQ(bank->rows()[1]->y(), 198);
}

// The order left pending costs 59 and would be affordable after the pack, which is what makes the
// check on it worthwhile.
TEST_F(ShopTest, ABoughtPackClosesTheBankAndStoresTheGold)
{
    std::vector<std::string> toasts;
    ConnectionLinks::showToast = [&toasts](const std::string& text, bool) { toasts.push_back(text); };
    giveGold(10);
    ShopItem::setLastOrder(item(2), [] {});
    pf::Ref<BuySeedsPopup> bank = BuySeedsPopup::instance();
    bank->show();
    settle();
    // Only the player gets the coins here. The save still holds 10 until buySeedsCallBack writes
    // the new total.
    User::player().addCoins(100);
    BuySeedsPopup::buySeedsCallBack();
    settle();
    EXPECT_FALSE(BuySeedsPopup::exists());
    EXPECT_FALSE(ShopItem::hasLastOrder()) << "the refused item is not bought afterwards";
    // 10 + 100 = 110. If the pending order had gone through as well, 51 would be left.
    EXPECT_EQ(JsonRead::intAt(Connection::load()["user"], "coins"), 110);
    EXPECT_EQ(toasts, std::vector<std::string>{LangManager::get("purch_made")});
}

// Presses the same button twice over: first with no store, then with a fake store, a fake social
// network and a local peer that answers the connection check.
TEST_F(ShopTest, WithoutAStoreTheBanksBuyButtonSaysThatPurchasesAreNotAvailableHere)
{
    std::vector<std::string> toasts;
    ConnectionLinks::showToast = [&toasts](const std::string& text, bool) { toasts.push_back(text); };
    pf::Ref<BuySeedsPopup> bank = BuySeedsPopup::instance();
    bank->show();
    settle();
    bank->rows()[0]->child<Button>("button_buy")->click();
    settle();
    // Comparing the whole list also proves that no second toast about the connection came along.
    EXPECT_EQ(toasts, std::vector<std::string>{LangManager::get("purchases_unavailable")})
        << "the reason is the missing store, not the connection";

    toasts.clear();
    auto store = std::make_shared<hd::test::FakeStore>();
    pf::DeviceServices::setStore(store);
    // The connection check makes an HTTP request, so a peer on this machine answers it and the
    // result doesn't depend on an outside network.
    hd::test::LoopbackPeer peer;
    peer.reply("GET", "/probe", hd::test::PeerReply::text("1"));
    NetworkChecker::url = peer.url("/probe");
    auto network = pf::make<hd::test::FakeSocialNetwork>();
    ZelSocApi::setApi(network);
    giveGold(10);
    bank->rows()[0]->child<Button>("button_buy")->click();
    EXPECT_TRUE(std::find(toasts.begin(), toasts.end(), LangManager::get("purchases_unavailable")) == toasts.end())
        << "with a store the purchase goes on to the connection check";
    EXPECT_TRUE(LevelLoadingPanel::shownWithoutCook);
    // Online, the order goes out a moment later; once it is paid the bank closes, and the wait overlay goes two
    // seconds on.
    for (int frame = 0; frame < 300 && network->orders.empty(); ++frame) {
        advance();
        pf::HttpClient::instance().poll(10);
    }
    ASSERT_EQ(network->orders.size(), 1u);
    // The store knows a pack by this prefix and its id, so the pack with id 240 is
    // "coins_pack_240".
    EXPECT_EQ(network->orders[0].item, "coins_pack_" + bank->rows()[0]->pack().id);
    // The device's store reports the pack bought.
    Connection::onOrderSeedsComplete(PaymentOrder{network->orders[0].item, network->orders[0].type, {}, {}}, false);
    settle();
    EXPECT_FALSE(BuySeedsPopup::exists());
    // The bank is already gone while the overlay remains, so the two are closed by separate steps.
    EXPECT_TRUE(LevelLoadingPanel::shownWithoutCook);
    advanceSeconds(2);
    EXPECT_FALSE(LevelLoadingPanel::shownWithoutCook);
    EXPECT_GT(JsonRead::intAt(Connection::load()["user"], "coins"), 10);
    // The API and the store are set globally, so the fakes are taken out again before the test
    // ends.
    ZelSocApi::setApi(nullptr);
    pf::DeviceServices::reset();
}

// The amount waits in a static of Connection until the player accepts it, and is then moved into
// the save.
TEST_F(ShopTest, ReturnedGoldIsCreditedOnceWhenAccepted)
{
    giveGold(10);
    // Set before the popup is built, because the popup shows the amount as soon as it exists.
    Connection::refundMoneyAmount = 240;
    pf::Ref<ReturnGoldPopup> popup = ReturnGoldPopup::instance();
    EXPECT_EQ(textOf(*popup, "gold_count"), "240");
    popup->show();
    settle();
    pf::Ref<Button> use = popup->child<Button>("btn_use");
    // The second click must not add the gold again: 10 + 240 = 250 is expected, where a double
    // credit would give 490.
    use->click();
    use->click();
    settle();
    EXPECT_EQ(JsonRead::intAt(Connection::load()["user"], "coins"), 250);
    EXPECT_EQ(Connection::refundMoneyAmount, 0);
    EXPECT_FALSE(popup->onScreen());
}

// Compares against a measured place instead of fixed coordinates: a bank opened on the wide screen
// and left to settle shows where the turned one must end.
TEST_F(ShopTest, ABankTurnedWhileItSlidesInEndsRebuiltWhereItWouldStandOnTheTurnedScreen)
{
    resize(1280, 720);
    advance(10);
    pf::Ref<BuySeedsPopup> opened = BuySeedsPopup::instance();
    opened->show();
    settle();
    // Read after the slide-in is over; earlier the position would be a point on the way.
    const pf::Point place{opened->x(), opened->y()};
    opened->hide();
    settle();
    // The bank has a layout for each orientation; turned one frame or five into its slide-in, it ends where one
    // opened on the turned screen stands, not at the centre of the screen it was shown on.
    for (int frames : {1, 5}) {
        SCOPED_TRACE(std::to_string(frames) + " frames into the slide-in");
        resize(720, 1280);
        advance(10);
        pf::Ref<BuySeedsPopup> bank = BuySeedsPopup::instance();
        bank->show();
        advance(frames);
        // Turns the screen while the slide still runs. A slide that kept its old target would end
        // at the portrait place.
        resize(1280, 720);
        settle();
        ASSERT_TRUE(bank->onScreen());
        // The class name proves that the bank was rebuilt from the landscape layout and not just
        // moved.
        EXPECT_EQ(bank->config()->cls, UIParser::qualifiedName(BuySeedsPopup::LAYOUT));
        EXPECT_DOUBLE_EQ(bank->x(), place.x);
        EXPECT_DOUBLE_EQ(bank->y(), place.y);
        bank->hide();
        settle();
    }
}

// The shop object stays the same through the turn, while its tiles and its scroller are made
// again.
TEST_F(ShopTest, TurningTheDeviceRebuildsTheTilesFromTheOtherLayout)
{
    User::player().setLevel(9);
    pf::Ref<ShopDialogMobile> shop = openShop();
    ASSERT_TRUE(shop->child("v_scroll")) << "the portrait shop scrolls by rows";
    // Moves away from the start, so that the 0 expected after the turn is a reset and not a value
    // that was there all along.
    shop->scroller()->scrollTo(1);
    resize(1280, 720);
    advance(10);
    // Holders of the shop pointer must be able to go on using it after a turn.
    ASSERT_EQ(ShopDialog::instance(), shop);
    EXPECT_TRUE(shop->child("h_scroll"));
    ASSERT_EQ(shop->tiles().size(), 8u);
    // In portrait these are the phone's own amulet tiles; the wide shop uses the layout of the
    // plain amulet tile instead.
    EXPECT_EQ(shop->tiles()[0]->config()->cls, UIParser::qualifiedName(ShopItemAmulet::LAYOUT));
    EXPECT_EQ(shop->scroller()->scrollPos(), 0);
    EXPECT_TRUE(ShopDialog::ShopDialogMobileShow);
    shop->hide();
    settle();
    EXPECT_FALSE(ShopDialog::ShopDialogMobileShow);
}

// The factory is asked for items 110, 106, 2 and 1, and the type of tile that comes back is
// checked by casts.
TEST_F(ShopTest, TheFactoryPicksTheTileByKindAndTheFreeMarkHidesTheCounts)
{
    EXPECT_TRUE(std::dynamic_pointer_cast<ShopItemSubscription>(ShopItem::factory(item(110))));
    EXPECT_TRUE(std::dynamic_pointer_cast<ShopItemAmulet>(ShopItem::factory(item(106))));
    // A plain booster must not get an amulet tile, which would show a term where a stock belongs.
    EXPECT_FALSE(std::dynamic_pointer_cast<ShopItemAmulet>(ShopItem::factory(item(2))));
    EXPECT_TRUE(std::dynamic_pointer_cast<ShopItemBooster>(ShopItem::factory(item(1))));

    User::player().setLevel(9);
    // Four held against a pack of three, so that the two counts on the tile can't be mistaken for
    // each other.
    UserBoosters::setList(Json::array({Json{{"booster_id", "3"}, {"count", "4"}}}));
    pf::Ref<ShopItem> locust = ShopItem::factory(item(3));
    EXPECT_EQ(textOf(*locust, "buyCount"), "x3");
    EXPECT_EQ(textOf(*locust->child<Container>("count"), "txt"), "4");
    EXPECT_TRUE(shown(*locust, "count"));
    EXPECT_EQ(locust->activeButton()->label(), "99");
    // A free item has nothing to sell: the button goes, the free text and -100% appear, and both
    // counts are hidden.
    locust->hideButton();
    locust->showFreeText();
    EXPECT_FALSE(shown(*locust, "buy_button"));
    EXPECT_EQ(textOf(*locust, "free_text"), LangManager::get("free_text_booster"));
    EXPECT_EQ(textOf(*locust->child<Container>("discount"), "percent"), "-100%");
    EXPECT_FALSE(shown(*locust, "count"));
    EXPECT_FALSE(shown(*locust, "buyCount"));

    // This tile has no booster behind it, so code that handles tiles has to allow for a null
    // booster().
    pf::Ref<ShopItem> empty = ShopItem::createFreeBooster("pick", 3);
    EXPECT_EQ(empty->booster(), nullptr);
    EXPECT_EQ(textOf(*empty, "itemName"), "");
}

// A gift isn't paid for on the spot: the tile stores it in GiftManager, closes the shop and calls
// the picker.
TEST_F(ShopTest, AGiftTileChoosesTheGiftAndClosesTheShop)
{
    pf::Ref<ShopDialogMobile> shop = openShop();
    int pickers = 0;
    ShopItemGift::showGiftPicker = [&pickers] { ++pickers; };
    // The title is a language key and the price a string; the tile shows the translated title and
    // the price as its button's label.
    pf::Ref<ShopItem> tile =
        ShopItem::gift_factory(Json{{"id", "7"}, {"title", "shop_title"}, {"photo", "icon2_cat"}, {"price", "15"}});
    EXPECT_EQ(textOf(*tile, "itemName"), LangManager::get("shop_title"));
    EXPECT_EQ(tile->buyButton()->label(), "15");
    EXPECT_FALSE(shown(*tile, "disabled_button"));
    tile->buyButton()->click();
    settle();
    ASSERT_TRUE(GiftManager::instance().gift_to_buy);
    EXPECT_EQ(GiftManager::instance().gift_to_buy->id, "7");
    EXPECT_EQ(pickers, 1);
    EXPECT_FALSE(ShopDialog::ShopDialogMobileShow);
    // The hook refers to a local counter, so it is cleared before the counter goes out of scope.
    // The chosen gift is dropped too, since GiftManager is shared.
    ShopItemGift::showGiftPicker = {};
    GiftManager::instance().gift_to_buy.reset();
}

// The view is used on its own, without a shop around it, and learns of new amounts through the
// update event.
TEST_F(ShopTest, TheGoldBalanceFollowsThePlayerAndItsPlusOpensTheBank)
{
    giveGold(30);
    auto view = pf::make<ShopGoldBalanceView>();
    EXPECT_EQ(textOf(*view, "tfTime"), "30");
    EXPECT_EQ(textOf(*view, "txt"), LangManager::get("available_text"));
    // The player is changed first and the event follows, carrying the same amount, because the
    // event is what makes the view refresh.
    User::player().setCoins(130);
    Connection::GLOBAL_DISPATCHER().dispatchEventWith(std::string(NetworkEvent::UPDATE_USER), false,
                                                      Json{{"coins", 130}});
    EXPECT_EQ(textOf(*view, "tfTime"), "130");
    view->child<Button>("btnAdd")->click();
    settle();
    EXPECT_TRUE(BuySeedsPopup::exists() && BuySeedsPopup::instance()->onScreen());
    // Must take the view's listener off the global dispatcher, which outlives the view. The label
    // then stays at 130 while the player has 5.
    view->destruct();
    User::player().setCoins(5);
    Connection::GLOBAL_DISPATCHER().dispatchEventWith(std::string(NetworkEvent::UPDATE_USER), false,
                                                      Json{{"coins", 5}});
    EXPECT_EQ(textOf(*view, "tfTime"), "130") << "a destroyed view no longer listens";
}

// The description takes the icon's place on the tile and gives it back on a touch that comes after
// a delay.
TEST_F(ShopTest, TheLockedButtonOpensTheDescriptionUntilALaterTouch)
{
    // At level 7 item 4, the third tile, is still locked, so it shows the disabled button that the
    // test presses.
    User::player().setLevel(7);
    pf::Ref<ShopDialogMobile> shop = openShop();
    ShopItemAmuletMobile& rain = *shop->tiles()[2];
    rain.disabledButton()->click();
    EXPECT_TRUE(rain.infoShown());
    EXPECT_TRUE(shown(rain, "infoText"));
    EXPECT_FALSE(shown(rain, "icon_holder"));
    EXPECT_EQ(textOf(rain, "infoText"), LangManager::get("booster_description_4"));
    // Waits one frame more than the delay, so that the tap below counts as a later touch and not
    // as part of the press that opened the description.
    advance(ShopItemAmuletMobile::INFO_TOUCH_DELAY_FRAMES + 1);
    driver().tapAt(rain.getBounds(nullptr).x + 40, rain.getBounds(nullptr).y + 300);
    advance(2);
    EXPECT_FALSE(rain.infoShown());
    EXPECT_TRUE(shown(rain, "icon_holder"));
    EXPECT_TRUE(shown(rain, "disabled_button"));
}

// Feeds the same packs to the older row and the phone's row, which take their prices from
// different places.
TEST_F(ShopTest, BankRowsPriceTheirButtonsFromTheFileOrTheStoreAndShowThePacksBooster)
{
    auto store = std::make_shared<hd::test::FakeStore>();
    // A single pack gets a store price. The other four show what the phone's row does when the
    // store has none.
    store->setPrice("coins_pack_240", "449 ₽");
    pf::DeviceServices::setStore(store);
    const std::vector<SeedPack> packs = SeedPacksList::getList();
    const std::vector<std::string> filePrices = {"27.99", "13.99", "5.99", "2.99", "0.99"};
    ASSERT_EQ(packs.size(), filePrices.size());
    for (std::size_t i = 0; i < packs.size(); ++i) {
        SCOPED_TRACE(packs[i].id);
        auto older = pf::make<BuySeedsPopupItem>();
        older->setData(packs[i]);
        EXPECT_EQ(older->child<Button>("button_buy")->label(), filePrices[i]) << "the older row shows the file's price";
        auto phone = pf::make<BuySeedsPopupItemMobile>();
        phone->setData(packs[i]);
        EXPECT_EQ(phone->child<Button>("button_buy")->label(),
                  packs[i].id == "240" ? "449 ₽" : LangManager::get("button_buy"))
            << "the phone row shows the store's price, or Buy where the store has none";
    }

    // The list's entries carry no booster of their own here, so one is put into a copy and the
    // shared list stays as it was.
    SeedPack withBooster = packs.front();
    withBooster.booster = *ShopListItems::getInstance().getBoosterById("2");
    auto bare = pf::make<BuySeedsPopupItemMobile>();
    bare->setData(packs.front());
    auto row = pf::make<BuySeedsPopupItemMobile>();
    row->setData(withBooster);
    auto box = row->child<pf::DisplayObjectContainer>("booster_icon");
    ASSERT_TRUE(box);
    // The box may hold children from the layout itself, so a row without a booster gives the
    // number to compare with.
    const int empty = bare->getChild<pf::DisplayObjectContainer>("booster_icon")->numChildren();
    EXPECT_EQ(box->numChildren(), empty + 1) << "the booster's icon is fitted into its box";
    // The box is still held by a pointer, so its children can be counted after the row is
    // destroyed.
    row->destruct();
    EXPECT_EQ(box->numChildren(), empty) << "and freed with the row";
    pf::DeviceServices::reset();
}

// An unknown icon name must not break a row: the name is logged and the last good picture stays.
TEST_F(ShopTest, APackWhoseIconTheRowLacksIsNamedAndTheRowKeepsItsPicture)
{
    SeedPack pack = SeedPacksList::getList().front();
    pack.icon_name = "sack_of_nothing";
    // The two row classes have their own setData, so each case brings a function to build its row
    // and one to fill it.
    struct Case {
        const char* name;
        std::function<pf::Ref<Container>()> make;
        std::function<void(Container&, const SeedPack&)> fill;
    };
    const std::vector<Case> cases = {
        {"the bank's row", [] { return pf::Ref<Container>(pf::make<BuySeedsPopupItem>()); },
         [](Container& row, const SeedPack& shown) { dynamic_cast<BuySeedsPopupItem&>(row).setData(shown); }},
        {"the shop's tile", [] { return pf::Ref<Container>(pf::make<ShopSeedsItem>()); },
         [](Container& row, const SeedPack& shown) { dynamic_cast<ShopSeedsItem&>(row).setData(shown); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pf::Ref<Container> row = c.make();
        auto icons = row->child<Container>("packIcons");
        ASSERT_TRUE(icons);
        // The log grows over the whole run. Searching from this length on ignores what earlier
        // rows wrote.
        const std::size_t before = Log::getInstance().getLog().size();
        // A known pack comes first, so that the row has a definite picture that the unknown one
        // could wrongly replace.
        c.fill(*row, SeedPacksList::getList().front());
        ASSERT_TRUE(icons->hasFrame(SeedPacksList::getList().front().icon_name));
        ASSERT_FALSE(icons->hasFrame(pack.icon_name));
        const pf::Ref<pf::Texture> shown = icons->bg()->texture();
        // A second mark, taken after the known pack, so the message found below must come from the
        // unknown icon.
        const std::size_t logged = Log::getInstance().getLog().size();
        EXPECT_EQ(Log::getInstance().getLog().find("No icon for icon_name", before), std::string::npos) << "known";
        c.fill(*row, pack);
        EXPECT_EQ(icons->bg()->texture(), shown) << "the row keeps its picture";
        EXPECT_NE(Log::getInstance().getLog().find("E No icon for icon_name: sack_of_nothing\n", logged),
                  std::string::npos);
        row->destruct();
    }
}

// The same pack with a bonus of 50 goes into both kinds of row, and the badge must appear on just
// one.
TEST_F(ShopTest, ABankBonusAddsItsBadgeOnlyOnTheOlderRow)
{
    SeedPack pack = SeedPacksList::getList().front();
    pack.bonus = 50;
    auto phone = pf::make<BuySeedsPopupItemMobile>();
    phone->setData(pack);
    EXPECT_FALSE(phone->child("BonusMoney"));
    auto older = pf::make<BuySeedsPopupItem>();
    older->setData(pack);
    pf::Ref<MoneyBonus> badge;
    // The badge is added by code, so it is looked for by its type among the row's children instead
    // of by a name.
    for (int i = 0; i < older->numChildren(); ++i) {
        if (auto found = std::dynamic_pointer_cast<MoneyBonus>(older->getChildAt(i))) {
            badge = found;
        }
    }
    ASSERT_TRUE(badge);
    EXPECT_EQ(badge->x(), MoneyBonus::X);
    EXPECT_EQ(textOf(*badge, "count"), "50");
}

// Checks the static lists first, which need no dialog, and then the tabbed shop that shows them.
TEST_F(ShopTest, TheTabbedShopListsEachDepartmentDearestFirst)
{
    auto ids = [](const std::vector<pf::Ref<Booster>>& items) {
        std::vector<std::string> out;
        out.reserve(items.size());
        for (const pf::Ref<Booster>& item : items) {
            out.push_back(item->id());
        }
        return out;
    };
    // Item 5 costs 119, item 3 costs 99 and item 2 costs 59, with item 4 placed between the last
    // two.
    EXPECT_EQ(ids(ShopDialog::tabList(ShopDialog::Tab::Boosters)), (std::vector<std::string>{"5", "3", "4", "2"}));
    const std::vector<std::string> amulets = ids(ShopDialog::tabList(ShopDialog::Tab::Amulets));
    ASSERT_FALSE(amulets.empty());
    // Compares neighbours with >=, so two amulets of the same price may stand in either order.
    for (std::size_t i = 1; i < amulets.size(); ++i) {
        EXPECT_GE(item(std::stoi(amulets[i - 1]))->getPrice(), item(std::stoi(amulets[i]))->getPrice());
    }
    const std::vector<std::string> scrolled = ids(ShopDialog::scrolledList());
    // Differs from the tab's order on purpose: the scrolled list keeps this fixed sequence and
    // does not sort boosters by price.
    const std::vector<std::string> tail = {"3", "4", "2", "5"};
    EXPECT_TRUE(std::search(scrolled.begin(), scrolled.end(), tail.begin(), tail.end()) != scrolled.end())
        << "the boosters close the scrolled list in their fixed order";

    // Built directly and not through getInstance, so the test has to destroy it itself.
    auto shop = pf::make<ShopDialog>();
    ASSERT_TRUE(shop->pager());
    ASSERT_TRUE(shop->balanceView());
    const pf::Ref<pf::DisplayObject> place = shop->child("balance_placer");
    // The layout may name a place for the balance; without one the view falls back to the
    // constant.
    EXPECT_EQ(shop->balanceView()->x(), place ? place->x() : ShopDialog::BALANCE_X);
    EXPECT_TRUE(shop->child("btnAllActive")->visible());
    EXPECT_FALSE(shop->child("btnBoosterActive")->visible());
    shop->showTab(ShopDialog::Tab::Boosters);
    EXPECT_TRUE(shop->child("btnBoosterActive")->visible());
    EXPECT_EQ(shop->currentTab(), ShopDialog::Tab::Boosters);
    shop->destruct();
}

// On a tall screen the wide tabbed shop shrank to the width and left its tiles too small to read. Its tall layout
// gives the tiles the whole width, well over half as large again as on a wide screen, with the gold above them.
TEST_F(ShopTest, OnATallScreenTheTabbedShopsTilesTakeTheWholeWidth)
{
    // The orientation is global, so it is kept here and put back at the end for the tests that
    // follow.
    const std::string was = Dim::orientation;
    double wideScale = 0;
    // Landscape has to come first, because its scale is the measure for the portrait pass.
    for (std::string_view orientation : {DimensionManager::LANDSCAPE, DimensionManager::PORTRAIT}) {
        SCOPED_TRACE(std::string(orientation));
        Dim::orientation = std::string(orientation);
        auto shop = pf::make<ShopDialog>();
        ASSERT_TRUE(shop->pager());
        const pf::Ref<pf::DisplayObject> frame = shop->child("pager_placer");
        ASSERT_TRUE(frame);
        const double scale = shop->pager()->container()->scaleX();
        if (orientation == DimensionManager::LANDSCAPE) {
            wideScale = scale;
        } else {
            // With a wide scale of 0.5, for example, the tall one has to be above 0.8.
            EXPECT_GT(scale, 1.6 * wideScale);
            EXPECT_LT(shop->balanceView()->y(), frame->y());
            EXPECT_LE(frame->x() + frame->width(), shop->width());
        }
        shop->destruct();
    }
    Dim::orientation = was;
}

// While the bank is open over a timed level the clock stands still, and closing the bank asks
// whether the level can go on.
TEST_F(ShopTest, TheBankHoldsATimedLevelsClockAndRestartsOnlyARunningLevel)
{
    int stops = 0;
    int starts = 0;
    bool running = true;
    // A reference to the bank's own hooks, so the assignments below reach the bank; a copy would
    // change nothing.
    BuySeedsPopupMobile::LevelClock& clock = BuySeedsPopupMobile::levelClock();
    clock.timedLevelOnScreen = [] { return true; };
    clock.canResume = [&running] { return running; };
    clock.stop = [&stops] { ++stops; };
    clock.start = [&starts] { ++starts; };
    for (bool levelRuns : {true, false}) {
        SCOPED_TRACE(levelRuns);
        running = levelRuns;
        BuySeedsPopup::instance()->show();
        settle();
        BuySeedsPopup::instance()->hide();
        settle();
    }
    // Both passes stop the clock on opening. The first also starts it on closing; in the second
    // canResume is false, which leaves one start in all.
    EXPECT_EQ(stops, 2);
    EXPECT_EQ(starts, 1) << "a level that has ended keeps its clock standing";
}

// Puts amulet 106 on sale at 199, checks three lists, then turns the tabbed shop and the phone's
// shop by their buttons.
TEST_F(ShopTest, ASaleVersionLeadsTheListsInPlaceOfItsItemAndTheTabsAndPageButtonsTurnTheShop)
{
    User::player().setLevel(20);
    Actions::setActions(Json::parse(
        R"([{"end_date": 4000000000, "boosters": [{"id": "106", "type": "amulet", "discount_price": "199"}]}])"));
    ASSERT_EQ(Actions::getActionsGoods().size(), 1u);
    struct Listing {
        const char* name;
        std::vector<pf::Ref<Booster>> items;
    };
    for (const Listing& listing :
         {Listing{"amulets", ShopDialog::tabList(ShopDialog::Tab::Amulets)},
          Listing{"all", ShopDialog::tabList(ShopDialog::Tab::All)}, Listing{"scrolled", ShopDialog::scrolledList()}}) {
        SCOPED_TRACE(listing.name);
        ASSERT_FALSE(listing.items.empty());
        EXPECT_EQ(listing.items[0]->id(), "106");
        EXPECT_EQ(listing.items[0]->getPrice(), 199);
        // A count of one shows that the sale version replaces the ordinary item. Were it added
        // beside it, the id would appear twice.
        EXPECT_EQ(
            std::ranges::count_if(listing.items, [](const pf::Ref<Booster>& item) { return item->id() == "106"; }), 1);
    }

    // A touch that ends on a tab shows that department; the page buttons move its pager.
    auto shop = pf::make<ShopDialog>();
    driver().stage().addChild(shop);
    advance();
    // Taps a point on the stage, so the touch takes the player's way through the display list. The
    // shop must be on the stage and drawn first.
    auto tapOn = [this, &shop](std::string_view part) {
        const pf::Point at = shop->child(part)->getBounds(&driver().stage()).center();
        driver().tapAt(at.x, at.y);
        advance();
    };
    tapOn("btnAmulets");
    EXPECT_EQ(shop->currentTab(), ShopDialog::Tab::Amulets);
    EXPECT_TRUE(shop->child("btnAmuletsActive")->visible());
    tapOn("btnAll");
    ASSERT_EQ(shop->currentTab(), ShopDialog::Tab::All);
    // The page button moves the pager by six places, so there must be more than six items for it
    // to have a second page.
    ASSERT_GT(ShopDialog::tabList(ShopDialog::Tab::All).size(), 6u);
    shop->child<Button>("right_page_button")->click();
    settle();
    EXPECT_EQ(shop->pager()->currentPosition(), 6);
    shop->child<Button>("left_page_button")->click();
    settle();
    EXPECT_EQ(shop->pager()->currentPosition(), 0);
    shop->removeFromParent();
    shop->destruct();
    // Takes the sale away again, so that it doesn't reach the lists and prices of later tests.
    Actions::setActions(Json::parse("null"));

    // The phone's wide shop pages its scroller by one step a press.
    resize(1280, 720);
    advance(2);
    pf::Ref<ShopDialogMobile> phone = openShop();
    ASSERT_TRUE(phone->scroller());
    ASSERT_TRUE(phone->child("right_page_button"));
    phone->child<Button>("right_page_button")->click();
    // The tabbed shop went from 0 to 6 on one press; the phone's scroller goes from 0 to 1.
    EXPECT_EQ(phone->scroller()->scrollPos(), 1);
    phone->child<Button>("left_page_button")->click();
    EXPECT_EQ(phone->scroller()->scrollPos(), 0);
}

namespace {

/// A tile whose purchase callback the test calls, as the confirmation would.
template <class Tile>
class ProofProbe : public Tile {
public:
    using Tile::buyProofCallback;
    using Tile::Tile;
};

} // namespace

// Follows a badge's pulse through time, then calls the purchase callback of three tile kinds
// directly, without a confirmation.
TEST_F(ShopTest, ADiscountBadgePulsesEveryFourAndAHalfSecondsAndEachTileRefreshesOnItsPurchase)
{
    pf::Ref<ShopItem> tile = ShopItem::factory(item(3));
    auto badge = tile->child<Container>("discount");
    ASSERT_TRUE(badge);
    // The pulse adds its helpers as children of the tile, so the number before it starts is needed
    // for comparison.
    const int parts = tile->numChildren();
    tile->setJumpTimer();
    EXPECT_EQ(tile->numChildren(), parts + 2) << "the rays below the badge and its glowing copy above it";
    EXPECT_TRUE(tile->jumping());
    const double scale = badge->scaleX();
    advanceSeconds(ShopItem::JUMP_TIME + 0.5);
    EXPECT_NE(badge->scaleX(), scale) << "the badge follows its copy";
    // The two waits add up to twice JUMP_TIME plus 0.2 seconds, by when the pulse has ended and
    // the badge is back at its own scale. Half a second later the next one is running.
    advanceSeconds(ShopItem::JUMP_TIME - 0.3);
    EXPECT_FALSE(tile->jumping());
    EXPECT_NEAR(badge->scaleX(), scale, 1e-6);
    advanceSeconds(0.5);
    EXPECT_TRUE(tile->jumping()) << "the next pulse";
    // Destroyed in mid-pulse, which shows that the tile stops its own animation and leaves nothing
    // running on it.
    tile->destruct();
    EXPECT_FALSE(tile->jumping());

    // After a purchase a booster's tile shows the new stock, an amulet's its held mark, a gift's a clean face.
    auto booster = pf::make<ProofProbe<ShopItemBooster>>();
    booster->setData(item(3));
    EXPECT_FALSE(shown(*booster, "count"));
    // The stock is changed before the callback runs, because the callback is where the tile picks
    // up the new count.
    UserBoosters::setList(Json::array({Json{{"booster_id", "3"}, {"count", "4"}}}));
    booster->buyProofCallback();
    EXPECT_TRUE(shown(*booster, "count"));
    EXPECT_EQ(textOf(*booster->child<Container>("count"), "txt"), "4");

    User::player().setLevel(20);
    auto amulet = pf::make<ProofProbe<ShopItemAmulet>>();
    amulet->setData(item(106));
    EXPECT_FALSE(shown(*amulet, "check"));
    UserBoosters::setList(Json::array({Json{{"booster_id", "106"}, {"count", "1"}, {"time", "3600"}}}));
    amulet->buyProofCallback();
    EXPECT_TRUE(shown(*amulet, "check"));

    auto gift = pf::make<ProofProbe<ShopItemGift>>();
    gift->setGift(Gift{"7", "icon2_cat", 15, "shop_title"});
    // Switched on by hand, so that its disappearance is the callback's doing.
    gift->child("is_new")->setVisible(true);
    gift->buyProofCallback();
    EXPECT_FALSE(shown(*gift, "is_new"));
    // A destroyed gift tile no longer answers its button.
    int pickers = 0;
    ShopItemGift::showGiftPicker = [&pickers] { ++pickers; };
    // The pointer keeps the button alive past its tile. The click below would still reach the gift
    // code if destruct left the listener in place.
    pf::Ref<Button> buy = gift->buyButton();
    gift->destruct();
    buy->click();
    EXPECT_EQ(pickers, 0);
    ShopItemGift::showGiftPicker = {};
}

// The tile stands outside the shop, so its timer closes the shop through the shared instance and
// not through a parent.
TEST_F(ShopTest, WhileTheFirstPurchaseOfferRunsTheShopClosesWhenItRunsOut)
{
    pf::Ref<ShopDialogMobile> shop = openShop();
    ASSERT_TRUE(ShopDialog::ShopDialogMobileShow);
    // A copy, so that the offer's end is not written into the catalogue's shared item.
    auto vip = std::make_shared<Booster>(*item(ShopListItems::VIP_SUBSCRIPTION));
    // The end is given in milliseconds of wall time, 2500 from now. After one second the shop is
    // still open; after 1 + 1.5 = 2.5 seconds the offer is over, and settle gives the shop time to
    // close.
    vip->endFirstBuy = static_cast<double>(pf::Clock::instance().wallMilliseconds()) + 2500;
    ASSERT_TRUE(vip->useFirst());
    pf::Ref<ShopItem> tile = ShopItem::factory(vip);
    auto subscription = std::dynamic_pointer_cast<ShopItemSubscription>(tile);
    ASSERT_TRUE(subscription && subscription->offerTimerRunning());
    advanceSeconds(1);
    EXPECT_TRUE(ShopDialog::ShopDialogMobileShow);
    advanceSeconds(1.5);
    settle();
    EXPECT_FALSE(ShopDialog::ShopDialogMobileShow);
    tile->destruct();
}

// Builds the base bank directly, where the other tests get the phone's version from instance().
TEST_F(ShopTest, TheWideBankStacksItsPlainRowsAtItsOwnPitch)
{
    auto bank = pf::make<BuySeedsPopup>();
    EXPECT_EQ(bank->config()->cls, UIParser::qualifiedName(BuySeedsPopup::LAYOUT));
    ASSERT_GE(bank->rows().size(), 2u);
    // typeid asks for exactly this class. A dynamic cast would also accept a row derived from it.
    EXPECT_EQ(typeid(*bank->rows()[0]), typeid(BuySeedsPopupItem));
    // 91 + 7 = 98 units from one row to the next, about half of the 198 that the phone's landscape
    // bank uses.
    EXPECT_DOUBLE_EQ(bank->rows()[1]->y() - bank->rows()[0]->y(), 91 + 7);
    std::static_pointer_cast<Container>(bank)->destruct();
}
