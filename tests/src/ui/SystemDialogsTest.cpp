/*
 * Drives the game's system and offer dialogs through their named parts: the save choice, forced
 * update, quit question, error panel, gold sale, viral tasks and timed offers. Dialogs, player,
 * shop lists, network code and link hooks are shared static state, so the fixture clears most of
 * it after each test, and tests clear the rest themselves. Data, network and tile factories go in
 * before a dialog is made or shown, because it reads them then. Showing and hiding take time, so a
 * test settles before it asks what is on screen. Several tests also watch the common queue, where
 * a dialog waits behind the one shown.
 */
#include "SampleDialog.h"
#include "ToolkitFixture.h"

#include "data/Booster.h"
#include "data/SeedPacksList.h"
#include "data/ShopListItems.h"
#include "data/User.h"
#include "data/ViralAction.h"
#include "managers/StartWindowsManager.h"
#include "net/Connection.h"
#include "net/NetworkEvent.h"
#include "net/socialapi/ZelSocApi.h"
#include "ui/ToolkitHooks.h"
#include "ui/buttons/Button.h"
#include "ui/buttons/ButtonWithPrice.h"
#include "ui/buttons/DialogHeader.h"
#include "ui/dialogs/ActionDialog.h"
#include "ui/dialogs/SeeYouDialog.h"
#include "ui/dialogs/SeedsSaleDialog.h"
#include "ui/dialogs/SyncDialog.h"
#include "ui/dialogs/UrgentUpdateDialog.h"
#include "ui/dialogs/error/ErrorDialog.h"
#include "ui/dialogs/promo/ViralityDialog.h"
#include "ui/dialogs/shop/ShopGoldBalanceView.h"
#include "ui/dialogs/shop/ShopItem.h"
#include "utils/Dim.h"
#include "utils/LangManager.h"

#include "tests/support/FakeSocialNetwork.h"

#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <functional>
#include <variant>

using namespace hd;
using hd::test::SampleDialog;
using hd::test::ToolkitTest;

namespace {

/// A stand-in for an item view of the shop.
class Tile : public Container {
protected:
    // A tile needs some layout to be built from. The tests that use it count tiles and never look
    // at their parts.
    std::string_view parseUIClass() const override { return "ui.flash::CustomPopup"; }
};

// Each dialog here is reached through a static accessor and lives on between tests unless it is
// reset, which is why TearDown has a line for nearly each of them.
class SystemDialogs : public ToolkitTest {
protected:
    void SetUp() override
    {
        ToolkitTest::SetUp();
        start();
        // Some tests raise the shared player to level 20; the level kept here is put back in
        // TearDown.
        _level = User::player().level();
    }

    void TearDown() override
    {
        SyncDialog::resetForTests();
        SeeYouDialog::resetForTests();
        // The quit and shop hooks are lambdas that refer to local variables of the test just
        // ended, so they must go before anything could call them again.
        SeeYouDialog::quit = nullptr;
        UrgentUpdateDialog::resetForTests();
        ErrorDialog::resetForTests();
        SeedsSaleDialog::resetForTests();
        ActionDialog::resetForTests();
        ActionDialog::Links::shopItem = nullptr;
        StartWindowsManager::resetForTests();
        SeedPacksList::clear();
        User::player().setLevel(_level);
        ZelSocApi::network.clear();
        ToolkitTest::TearDown();
    }

    // Lets a dialog's showing or hiding run to its end. onScreen() and the queue are read after
    // it.
    void settle() { advanceSeconds(0.8); }
    int _level = 0;

    /// Queues `waiting` behind a shown dialog, takes away what it would show before its turn, and checks that it
    /// neither shows nor keeps the head of the queue from the next dialog.
    void expectRefusedTurnLeavesTheQueue(const pf::Ref<Dialog>& waiting, const std::function<void()>& takeAway,
                                         const char* why)
    {
        auto first = pf::make<SampleDialog>();
        first->show();
        settle();
        waiting->show();
        // The first dialog holds the head of the queue and the other waits second. A failed ASSERT
        // leaves only this helper, not the test that called it.
        ASSERT_EQ(Dialog::queue().size(), 2u);
        // This has to come after show() and before the first dialog hides. Earlier, the dialog
        // could be refused on being queued; later, it would already have had its turn.
        takeAway();
        first->hide();
        settle();
        EXPECT_FALSE(waiting->onScreen());
        // A third dialog is the real proof: were the refused one still at the head of the queue,
        // this one would wait behind it and never come on screen.
        auto next = pf::make<SampleDialog>();
        next->show();
        settle();
        EXPECT_TRUE(next->onScreen()) << why;
    }

    // Shows the conflict with level 12 on this device and level 30 on the other. The last argument
    // picks the device picture: "0" gives "nontablet" and "1" gives "tablet". The callbacks are
    // set after show(), so they must be in place before a click on the select button.
    static pf::Ref<SyncDialog> openSync(std::function<void()> one, std::function<void()> two)
    {
        pf::Ref<SyncDialog> dialog = SyncDialog::getInstance();
        dialog->show();
        dialog->initDeviceInfo1(12, 3, 450, "0");
        dialog->initDeviceInfo2(30, 7, 90, "1");
        dialog->onDevice1Callback = std::move(one);
        dialog->onDevice2Callback = std::move(two);
        return dialog;
    }
};

} // namespace

TEST_F(SystemDialogs, TheSaveChoiceKeepsThisDeviceUnlessTheOtherCardIsPicked)
{
    int kept = 0;
    int taken = 0;
    pf::Ref<SyncDialog> dialog = openSync([&] { ++kept; }, [&] { ++taken; });
    EXPECT_TRUE(SyncDialog::isSync);
    settle();
    auto card2 = dialog->getChild<Container>("deviceInfo2");
    EXPECT_EQ(card2->getChild<pf::TextField>("lvlTxt")->text(), "30");
    EXPECT_EQ(card2->getChild<Container>("devicePicture")->frame(), "tablet");
    EXPECT_EQ(dialog->getChild<Container>("deviceInfo1")->getChild<Container>("devicePicture")->frame(), "nontablet");
    // The close button is in the layout but hidden, so the player has to settle the conflict by
    // choosing a save.
    EXPECT_FALSE(dialog->getChild("close_button")->visible());
    EXPECT_NEAR(card2->alpha(), SyncDialog::UNSELECTED_ALPHA, 1e-9);
    EXPECT_FALSE(card2->getChild("selectedSign")->visible());

    // No card has been touched, so the click confirms the card selected from the start, the one of
    // this device.
    dialog->getChild<Button>("selectBtn")->click();
    EXPECT_EQ(kept, 1);
    EXPECT_EQ(taken, 0);
    settle();
    EXPECT_FALSE(SyncDialog::isSync);
    EXPECT_FALSE(SyncDialog::exists()) << "rebuilt for each conflict";

    // The first dialog was let go when it hid, so a new one has to be fetched, with its cards and
    // callbacks filled in again.
    dialog = openSync([&] { ++kept; }, [&] { ++taken; });
    settle();
    dialog->selectDevice2();
    EXPECT_TRUE(dialog->getChild<Container>("deviceInfo2")->getChild("selectedSign")->visible());
    dialog->getChild<Button>("selectBtn")->click();
    // The second click comes while the dialog is on its way out and must not choose again, so
    // taken stays at 1.
    dialog->getChild<Button>("selectBtn")->click();
    EXPECT_EQ(taken, 1) << "the button is let go as the dialog hides";
    EXPECT_EQ(kept, 1);
}

// Other dialogs wait in the queue for their turn; this one gives up when the queue is not empty.
// isSync stays false, and the single entry left in the queue is the other dialog.
TEST_F(SystemDialogs, AConflictWhileAnotherDialogIsQueuedIsNotOffered)
{
    auto other = pf::make<SampleDialog>();
    other->show();
    pf::Ref<SyncDialog> dialog = SyncDialog::getInstance();
    dialog->show();
    EXPECT_FALSE(SyncDialog::isSync);
    EXPECT_EQ(Dialog::queue().size(), 1u) << "neither shown nor queued";
}

TEST_F(SystemDialogs, TheForcedUpdateHasNoWayOut)
{
    UrgentUpdateDialog::getInstance()->showDialog();
    settle();
    EXPECT_TRUE(UrgentUpdateDialog::needUpdate);
    EXPECT_TRUE(UrgentUpdateDialog::getInstance()->onScreen());
    // The save choice hides its close button, while this dialog has none at all. child() is used
    // because it gives an empty result for a part that does not exist.
    EXPECT_FALSE(UrgentUpdateDialog::getInstance()->child("close_button"));
    UrgentUpdateDialog::getInstance()->getChild<Button>("btnPlay")->click();
    settle();
    EXPECT_TRUE(UrgentUpdateDialog::getInstance()->onScreen()) << "the store's page opens and the dialog stays";
}

TEST_F(SystemDialogs, TheQuitConfirmationLeavesOnlyByItsButton)
{
    int quits = 0;
    // The link counts the request to quit instead of ending the program.
    SeeYouDialog::quit = [&quits] { ++quits; };
    const pf::Ref<SeeYouDialog>& dialog = SeeYouDialog::getInstance();
    dialog->show();
    settle();
    EXPECT_EQ(dialog->getChild<pf::TextField>("tfText")->text(), LangManager::get("closetitle"));
    // Closing by any general means, as hideAll() does, must not count as a yes. The same dialog is
    // then shown again and confirmed by its button.
    Dialog::hideAll();
    settle();
    EXPECT_EQ(quits, 0);
    EXPECT_FALSE(dialog->onScreen());
    dialog->show();
    settle();
    dialog->getChild<Button>("btnShare")->click();
    EXPECT_EQ(quits, 1);
}

TEST_F(SystemDialogs, TheErrorPanelShrinksByTheSmallerRatioOnlyWhenItDoesNotFit)
{
    // A case holds the panel's drawn bounds, the screen's width and height, and the scale expected
    // for them.
    struct Case {
        pf::Rectangle bounds;
        double width;
        double height;
        double scale;
    };
    // The scale is the smaller of width / (panel width + 60) and height / (panel height + 60), and
    // never more than 1. In the last case 1266 / 1360 is about 0.93 and 760 / 960 about 0.79, so
    // the height decides. The first panel needs 660 by 460, fits into 760 by 1266 and keeps scale
    // 1.
    const Case cases[] = {
        {{0, 0, 600, 400}, 760, 1266, 1},
        {{0, 0, 1000, 400}, 760, 1266, 760.0 / 1060},
        {{0, 10, 600, 1400}, 760, 1266, 1266.0 / 1460},
        {{0, 0, 1300, 900}, 1266, 760, 760.0 / 960},
    };
    for (const Case& c : cases) {
        ErrorDialog::Fit fit = ErrorDialog::fit(c.bounds, c.width, c.height);
        EXPECT_NEAR(fit.scale, c.scale, 1e-9);
        EXPECT_NEAR(fit.x, (c.width - c.bounds.width * fit.scale) / 2, 1e-9);
        // The scaled panel is centred, then moved up by the offset at which its drawing starts. In
        // the third case the height becomes about 1214, half of the rest is 26, and less the
        // offset of 10 the panel stands at about 16.
        EXPECT_NEAR(fit.y, (c.height - c.bounds.height * fit.scale) / 2 - c.bounds.y, 1e-9);
    }

    auto root = pf::make<pf::Sprite>();
    // showError() is given only the parent, so the reply has to be stored first. This one carries
    // no message.
    ErrorDialog::errorData = ErrorDialog::Reply::parse(Json{{"error_code", 7}});
    ErrorDialog::showError(root.get());
    ASSERT_TRUE(ErrorDialog::onScreen());
    EXPECT_EQ(ErrorDialog::panel()->getChild<pf::TextField>("desc_text")->text(), "") << "no message, no text";
    // Index 0 is the back of the display list, so the backdrop lies beneath the panel.
    EXPECT_EQ(root->getChildIndex(ErrorDialog::backdrop().get()), 0);
    EXPECT_NEAR(ErrorDialog::backdrop()->alpha(), ErrorDialog::BACKDROP_ALPHA, 1e-9);
    EXPECT_FALSE(ErrorDialog::panel()->child(Dialog::GIZMO));
}

TEST_F(SystemDialogs, TheGoldSaleNeedsAFirstPurchasePackAndShowsTheNetworksButton)
{
    // With no pack in the list, show() is refused at once: there is no pack and nothing enters the
    // queue.
    SeedsSaleDialog::getInstance()->show();
    EXPECT_FALSE(SeedsSaleDialog::getInstance()->actionPack());
    EXPECT_TRUE(Dialog::queue().empty());

    SeedPacksList::initList(
        Json{{"0", {{"id", "300"}, {"price", "1.99"}, {"old_price", "5.49"}, {"count", "300"}, {"action", "1"}}}});
    // The network is set before show(), since it decides which of the buy buttons is visible.
    ZelSocApi::network = "okm";
    const pf::Ref<SeedsSaleDialog>& sale = SeedsSaleDialog::getInstance();
    sale->show();
    settle();
    EXPECT_TRUE(sale->onScreen());
    EXPECT_EQ(sale->getChild<Container>("sale")->frame(), "2");
    EXPECT_TRUE(sale->getChild("button_buy_ok")->visible());
    EXPECT_FALSE(sale->getChild("button_buy_vk")->visible());
    // This field takes only the whole part of the old price, so "5.49" reads as "5".
    EXPECT_EQ(sale->getChild<pf::TextField>("price_old")->text(), "5");
    EXPECT_EQ(sale->getChild<pf::TextField>("count_new")->text(), "300");
}

TEST_F(SystemDialogs, ASaleWhosePackWentWhileItWaitedLeavesTheQueueToTheNextDialog)
{
    // The pack has to be there when the sale is queued. Without it show() would be refused at
    // once, as in the test before, and the helper would not find two dialogs in the queue.
    SeedPacksList::initList(
        Json{{"0", {{"id", "300"}, {"price", "1.99"}, {"old_price", "5.49"}, {"count", "300"}, {"action", "1"}}}});
    // A reply takes the sale's pack away before its turn comes.
    expectRefusedTurnLeavesTheQueue(
        SeedsSaleDialog::getInstance(), [] { SeedPacksList::clear(); },
        "a sale that did not show holds no place at the head of the queue");
}

TEST_F(SystemDialogs, TheViralTasksWhoseActionWentWhileTheyWaitedLeaveTheQueueToTheNextDialog)
{
    // One task that is not yet ready gives the dialog something to show at the time it is queued.
    ViralAction::instance().setAction(
        Json{{"conditions", {{"group", {{"ready", false}}}}}, {"order", {"group"}}, {"reward", 300}});
    // The action is withdrawn before the dialog's turn comes.
    expectRefusedTurnLeavesTheQueue(
        ViralityDialog::getInstance(), [] { ViralAction::instance().clear(); },
        "viral tasks that did not show hold no place at the head of the queue");
    // The shared TearDown does not reset this dialog, so the test does it itself.
    ViralityDialog::resetForTests();
}

TEST_F(SystemDialogs, TheOfferCountsHoursAndMinutesAndHidesWhenNoItemIsLeft)
{
    // Whole hours and minutes are cut off, never rounded up. 2 * 3600 + 59 * 60 + 59 is 10799
    // seconds, one short of three hours, and reads as 2 h 59 min; 59 seconds read as 0 h 0 min.
    EXPECT_EQ(ActionDialog::timeLeftText(10000 + 2 * 3600 + 59 * 60 + 59, 10000), "До конца акции: 2 ч 59 мин");
    EXPECT_EQ(ActionDialog::timeLeftText(10000 + 59, 10000), "До конца акции: 0 ч 0 мин");

    // The factory gives a tile for the first two calls and nothing afterwards. Creating the offer
    // uses up both, so when the goods are built again there is none left.
    int offerable = 2;
    ActionDialog::Links::shopItem = [&offerable](const Booster&, bool) -> pf::Ref<Container> {
        if (offerable-- <= 0) {
            return nullptr;
        }
        return pf::make<Tile>();
    };
    std::ifstream file(std::string(HD_SOURCE_ROOT) + "/assets/data/boosters.json");
    // The list is filled before getBoosterById(), whose result is dereferenced here without a
    // check, so the data file must contain id "2".
    ShopListItems::getInstance().initList(Json::parse(file));
    User::player().setLevel(20);
    SaleAction sale;
    sale.end_date = 20000;
    const Booster pick = *ShopListItems::getInstance().getBoosterById("2");
    sale.boosters = {pick, pick};
    pf::Ref<ActionDialog> offer = ActionDialog::create(sale);
    EXPECT_EQ(ActionDialog::instance(), offer);
    EXPECT_EQ(offer->itemCount(), 2u);
    ASSERT_TRUE(std::holds_alternative<SaleAction>(offer->currAction()));
    EXPECT_EQ(std::get<SaleAction>(offer->currAction()).end_date, 20000);
    // The pointer form of any_cast gives null for another type instead of throwing, so this checks
    // that the start windows were handed a SaleAction.
    EXPECT_TRUE(std::any_cast<SaleAction>(&StartWindowsManager::instance().ActionDialogData));
    offer->show();
    settle();
    // The event makes the offer build its goods anew. The count drops to 0 within the dispatch,
    // while the hiding that follows needs time to settle.
    Connection::GLOBAL_DISPATCHER().dispatchEventWith(std::string(NetworkEvent::UPDATE_USER_BOOSTERS));
    EXPECT_EQ(offer->itemCount(), 0u);
    settle();
    EXPECT_FALSE(offer->onScreen()) << "no item left, the offer hides";
    EXPECT_FALSE(ActionDialog::instance());
}

TEST_F(SystemDialogs, TheGoldPackOfferShowsThePackWithItsFreeItemAndTheNetworksButton)
{
    // Records the free flag of each item the offer asks for, so a single true means one item, and
    // a free one.
    std::vector<bool> made;
    ActionDialog::Links::shopItem = [&made](const Booster&, bool free) -> pf::Ref<Container> {
        made.push_back(free);
        return pf::make<Tile>();
    };
    std::ifstream file(std::string(HD_SOURCE_ROOT) + "/assets/data/boosters.json");
    ShopListItems::getInstance().initList(Json::parse(file));
    SeedPack pack;
    pack.id = "240";
    pack.price = "5.99";
    pack.count = 240;
    pack.period = true;
    pack.booster = *ShopListItems::getInstance().getBoosterById("2");
    pack.end_date = 50000;
    struct Case {
        const char* network;
        const char* button;
    };
    // The null button stands for a network without a store, where all three buy buttons must stay
    // hidden.
    for (const Case& c : {Case{"okm", "btn_buy_ok"}, Case{"vkm", "btn_buy_vk"}, Case{"no", nullptr}}) {
        SCOPED_TRACE(c.network);
        made.clear();
        // This has to precede the creation: the buttons are checked without the offer ever being
        // shown.
        ZelSocApi::network = c.network;
        pf::Ref<ActionDialog> offer = ActionDialog::createActionSeeds(pack);
        ASSERT_TRUE(std::holds_alternative<SeedPack>(offer->currAction()));
        EXPECT_EQ(std::get<SeedPack>(offer->currAction()).id, "240");
        EXPECT_TRUE(offer->actionSeeds());
        EXPECT_TRUE(StartWindowsManager::instance().IsActionSeeds);
        EXPECT_EQ(offer->getChild<DialogHeader>("header")->label(), LangManager::get("action_seeds"));
        EXPECT_EQ(made, std::vector<bool>{true}) << "the pack's item comes free";
        for (const char* name : {"btn_buy_vk", "btn_buy_ok", "btn_buy_mm"}) {
            // The null test comes first because a string_view must not be compared with a null
            // pointer. For "no" the expected value is simply false.
            EXPECT_EQ(offer->getChild(name)->visible(), c.button && std::string_view(name) == c.button) << name;
        }
        if (c.button) {
            auto buy = offer->getChild<ButtonWithPrice>(c.button);
            EXPECT_EQ(buy->price(), "5.99");
            EXPECT_EQ(buy->label(), LangManager::get("button_buy"));
        }
        // The offer is kept as a static instance, so each network needs it reset before the next
        // one is built.
        ActionDialog::resetForTests();
    }
}

TEST_F(SystemDialogs, TheOffersGoodsStandWholeOnTheCounter)
{
    std::ifstream file(std::string(HD_SOURCE_ROOT) + "/assets/data/boosters.json");
    ShopListItems::getInstance().initList(Json::parse(file));
    User::player().setLevel(20);
    pf::Ref<Container> giftTile;
    ActionDialog::Links::shopItem = [&giftTile](const Booster& item, bool free) -> pf::Ref<Container> {
        const auto record = std::make_shared<Booster>(item);
        if (!free) {
            return ShopItem::factory(record);
        }
        giftTile = ShopItem::freeFactory(record);
        return giftTile;
    };
    // The counter's size, as the layout draws it before anything stands on it.
    pf::Ref<pf::Sprite> empty = ActionDialog::create(SaleAction{})->getChild<pf::Sprite>("items_holder");
    const pf::Rectangle counter{0, 0, empty->width(), empty->height()};
    // The measuring offer has done its work; the one with goods is created after it has been
    // cleared away.
    ActionDialog::resetForTests();
    // Tests a box against the counter in the counter's own coordinates, with one unit of tolerance
    // on each side for rounding.
    auto inside = [&counter](const pf::Rectangle& r) {
        return r.x >= counter.x - 1 && r.y >= counter.y - 1 && r.x + r.width <= counter.width + 1 &&
               r.y + r.height <= counter.height + 1;
    };

    SaleAction sale;
    sale.end_date = 20000;
    for (const char* id : {"2", "3", "5"}) {
        sale.boosters.push_back(*ShopListItems::getInstance().getBoosterById(id));
    }
    pf::Ref<ActionDialog> offer = ActionDialog::create(sale);
    ASSERT_EQ(offer->itemCount(), 3u);
    auto holder = offer->getChild<pf::Sprite>("items_holder");
    // The goods lie together in one sprite that is added last, on top of what the layout drew, so
    // it is the holder's last child.
    pf::Ref<pf::Sprite> content = std::dynamic_pointer_cast<pf::Sprite>(holder->getChildAt(holder->numChildren() - 1));
    ASSERT_TRUE(content);
    // Carries the right edge of the good before. The children run from left to right, so each must
    // start no more than one unit before that edge.
    double right = 0;
    for (int i = 0; i < content->numChildren(); ++i) {
        // Measured in the holder's space, so that any scaling of the goods as a group is taken
        // into account.
        const pf::Rectangle r = content->getChildAt(i)->getBounds(holder.get());
        EXPECT_TRUE(inside(r)) << "good " << i << " at " << r.x << "," << r.y << " " << r.width << "x" << r.height;
        EXPECT_GE(r.x, right - 1) << "the goods do not overlap";
        right = r.x + r.width;
    }
    ActionDialog::resetForTests();

    // Read from JSON in which even the numbers are strings, so the parsing is exercised too: the
    // discount "30" ends up as "-30%" on the badge.
    const SeedPack pack = SeedPack::read(Json{{"id", "240"},
                                              {"price", "5.99"},
                                              {"count", "240"},
                                              {"title", "burse_of_coins"},
                                              {"icon_name", "burse_of_coins"},
                                              {"period", "1"},
                                              {"discount", "30"},
                                              {"booster", {{"id", "3"}, {"type", "booster"}}},
                                              {"end_date", 20000}});
    pf::Ref<ShopSeedsItem> packTile;
    // The pack's own card comes from a second hook, while its free booster still comes from
    // shopItem. Together they make the two items counted below.
    ActionDialog::Links::goldPackTile = [&packTile](const SeedPack& shown) -> pf::Ref<Container> {
        packTile = pf::make<ShopSeedsItem>();
        packTile->setData(shown, shown.discount);
        return packTile;
    };
    pf::Ref<ActionDialog> gold = ActionDialog::createActionSeeds(pack);
    ASSERT_EQ(gold->itemCount(), 2u);
    holder = gold->getChild<pf::Sprite>("items_holder");
    content = std::dynamic_pointer_cast<pf::Sprite>(holder->getChildAt(holder->numChildren() - 1));
    ASSERT_TRUE(content);
    const pf::Rectangle r = content->getBounds(holder.get());
    EXPECT_TRUE(inside(r)) << "the pack and its gift at " << r.x << "," << r.y << " " << r.width << "x" << r.height;
    EXPECT_NEAR(r.x + r.width / 2, counter.width / 2, 1) << "centred";
    ASSERT_TRUE(packTile);
    // The free booster's card is as high as the pack's and its content fills it: no empty half kept for a button.
    ASSERT_TRUE(giftTile);
    EXPECT_NEAR(giftTile->height(), packTile->height(), 1);
    const pf::Rectangle freeText = giftTile->getChild("free_text")->getBounds(giftTile.get());
    EXPECT_TRUE(giftTile->getChild("free_text")->visible());
    // The gap under the word must stay below 15 percent of the card: on a card 200 high, less than
    // 30.
    EXPECT_LT(giftTile->height() - freeText.bottom(), giftTile->height() * 0.15)
        << "the free word stands low on the card";
    EXPECT_FALSE(giftTile->child("buy_button")) << "the free card has no button";
    auto badge = packTile->getChild<Container>("discount");
    EXPECT_TRUE(badge->visible());
    EXPECT_EQ(badge->getChild<pf::TextField>("percent")->text(), "-30%");
    // The hook refers to the local packTile, and the shared TearDown clears only shopItem, so it
    // is dropped here.
    ActionDialog::Links::goldPackTile = nullptr;
}

TEST_F(SystemDialogs, TheSaveChoiceFollowsATouchOnEitherCard)
{
    int kept = 0;
    int taken = 0;
    pf::Ref<SyncDialog> dialog = openSync([&] { ++kept; }, [&] { ++taken; });
    settle();
    // The tap goes through the driver at the card's centre on the screen, so hit testing is
    // covered, unlike with a direct selectDevice2().
    auto touch = [this, &dialog](const char* card) {
        pf::Rectangle box = dialog->getChild(card)->getBounds(nullptr);
        driver().tapAt(box.x + box.width / 2, box.y + box.height / 2);
    };
    auto selected = [&dialog](const char* card) {
        return dialog->getChild<Container>(card)->getChild("selectedSign")->visible();
    };
    touch("deviceInfo2");
    EXPECT_TRUE(selected("deviceInfo2"));
    EXPECT_FALSE(selected("deviceInfo1"));
    EXPECT_NEAR(dialog->getChild("deviceInfo1")->alpha(), SyncDialog::UNSELECTED_ALPHA, 1e-9);
    touch("deviceInfo1");
    EXPECT_TRUE(selected("deviceInfo1"));
    EXPECT_FALSE(selected("deviceInfo2"));
    // The same change made by calls: the last choice wins, and the card given up fades again to
    // UNSELECTED_ALPHA.
    dialog->selectDevice2();
    dialog->selectDevice1();
    EXPECT_TRUE(selected("deviceInfo1"));
    EXPECT_NEAR(dialog->getChild("deviceInfo2")->alpha(), SyncDialog::UNSELECTED_ALPHA, 1e-9);
    // After several changes of mind the click runs only the callback of the card selected last.
    dialog->getChild<Button>("selectBtn")->click();
    EXPECT_EQ(kept, 1);
    EXPECT_EQ(taken, 0);
}

TEST_F(SystemDialogs, TheErrorBackdropCoversTheScreenAgainAfterATurn)
{
    auto root = pf::make<pf::Sprite>();
    ErrorDialog::errorData = ErrorDialog::Reply::parse(Json{{"error_code", 7}, {"message", "x"}});
    ErrorDialog::showError(root.get());
    ASSERT_TRUE(ErrorDialog::onScreen());
    applyMetrics(1280, 720);
    // The metrics change first and the event follows, because its listeners place the backdrop and
    // the panel by the new Dim values.
    ToolkitHooks::resizeSource().dispatchEventWith(std::string(ToolkitHooks::RESIZE_RECALCULATION_COMPLETE));
    // The backdrop is a square built on the longer side of the screen and centred on it, so its
    // size serves upright and turned alike. The expected side is worked out after the turn, from
    // the new dimensions.
    const double side = ErrorDialog::BACKDROP_COVER * std::max(Dim::W_S, Dim::H_S);
    const pf::Rectangle box = ErrorDialog::backdrop()->getBounds(root.get());
    EXPECT_NEAR(box.width, side, 1e-6);
    EXPECT_NEAR(box.x, (Dim::W_S - side) / 2, 1e-6);
    EXPECT_NEAR(box.y, (Dim::H_S - side) / 2, 1e-6);
    const pf::Rectangle panel = ErrorDialog::panel()->getBounds(root.get());
    EXPECT_LE(panel.x + panel.width, Dim::W_S + 1e-6) << "the panel is placed again within the turned screen";
    EXPECT_LE(panel.y + panel.height, Dim::H_S + 1e-6);
    // The screen size is shared by the tests, so it is turned back to upright.
    applyMetrics(720, 1280);
}

TEST_F(SystemDialogs, TheGoldSaleOrdersItsPackOnceAndClosesWhenTheStoreHasSold)
{
    SeedPacksList::initList(
        Json{{"0", {{"id", "300"}, {"price", "1.99"}, {"old_price", "5.49"}, {"count", "300"}, {"action", "1"}}}});
    ZelSocApi::network = "okm";
    auto network = pf::make<hd::test::FakeSocialNetwork>("77", 1e9);
    ZelSocApi::setApi(network);
    // Zero means that the one-time pack is still unspent. It is set before the sale and put back
    // at the end, as the player outlives the test.
    User::player().setActionSeeds(0);
    // A reference of its own, not the accessor's, so that the dialog can still be asked after the
    // static instance has been let go.
    pf::Ref<SeedsSaleDialog> sale = SeedsSaleDialog::getInstance();
    sale->show();
    settle();
    auto buy = sale->getChild<ButtonWithPrice>("button_buy_ok");
    buy->click();
    buy->click();
    ASSERT_EQ(network->orders.size(), 1u) << "a second tap while the store has the order orders nothing";
    // The item ordered is "coins_pack_" followed by the pack's id, here 300.
    EXPECT_EQ(network->orders[0].item, "coins_pack_300");
    // The fake network only records orders, so the store's answer is given by hand. It names the
    // same item that was ordered.
    Connection::onOrderSeedsComplete(PaymentOrder{"coins_pack_300", "item", {}, {}}, true);
    EXPECT_EQ(User::player().action_seeds(), 1) << "the one-time pack is spent";
    settle();
    EXPECT_FALSE(sale->onScreen());
    EXPECT_FALSE(SeedsSaleDialog::exists()) << "the sale is let go once hidden";
    // The fake network is set in static state that the shared TearDown does not clear.
    ZelSocApi::setApi(nullptr);
    User::player().setActionSeeds(0);
}

TEST_F(SystemDialogs, TheOffersButtonsCloseItOrOrderThePackAndTheLastRefusedItem)
{
    ActionDialog::Links::shopItem = [](const Booster&, bool) -> pf::Ref<Container> { return pf::make<Tile>(); };
    std::ifstream file(std::string(HD_SOURCE_ROOT) + "/assets/data/boosters.json");
    ShopListItems::getInstance().initList(Json::parse(file));
    User::player().setLevel(20);
    SaleAction action;
    action.end_date = 20000;
    action.boosters = {*ShopListItems::getInstance().getBoosterById("2")};
    pf::Ref<ActionDialog> offer = ActionDialog::create(action);
    offer->show();
    settle();
    offer->getChild<Button>("ok_button")->click();
    settle();
    EXPECT_FALSE(offer->onScreen()) << "OK closes the sale";
    ActionDialog::resetForTests();

    // The pack must be in the list both for the lookup that makes the offer and for the order that
    // is completed later.
    SeedPacksList::initList(Json{{"0", {{"id", "240"}, {"price", "5.99"}, {"count", "240"}, {"period", "1"}}}});
    ZelSocApi::network = "vkm";
    auto network = pf::make<hd::test::FakeSocialNetwork>("77", 1e9);
    ZelSocApi::setApi(network);
    User::player().setActionSeeds(0);
    const int coins = User::player().coins();
    // A copy, so that the high price does not reach the shop's own list. At a million the item
    // stays out of reach even with the 240 new coins.
    auto dear = std::make_shared<Booster>(*ShopListItems::getInstance().getBoosterById("2"));
    dear->discount_price = 1000000;
    // Stands for an item the player could not pay for. Once gold arrives, this order is tried
    // again.
    ShopItem::setLastOrder(dear, {});
    pf::Ref<ActionDialog> gold = ActionDialog::createActionSeeds(*SeedPacksList::getSeedPackById("240"));
    gold->show();
    settle();
    gold->getChild<ButtonWithPrice>("btn_buy_vk")->click();
    gold->getChild<ButtonWithPrice>("btn_buy_vk")->click();
    ASSERT_EQ(network->orders.size(), 1u) << "one order for the offer";
    EXPECT_EQ(network->orders[0].item, "coins_pack_240");
    settle();
    // This offer goes as soon as the order is placed, before any answer from the store.
    EXPECT_FALSE(gold->onScreen()) << "the offer hides as the store opens";
    Connection::onOrderSeedsComplete(PaymentOrder{"coins_pack_240", "item", {}, {}}, true);
    // Exactly 240 more coins: the pack was credited once and the second try at the refused item
    // took nothing.
    EXPECT_EQ(User::player().coins(), coins + 240);
    EXPECT_EQ(User::player().action_seeds(), 1);
    EXPECT_FALSE(ShopItem::lastOrder()) << "the item refused for lack of gold is tried and forgotten";
    ZelSocApi::setApi(nullptr);
    User::player().setActionSeeds(0);
}
