/*
 * Drives the no-lives dialog from the player's state to the outcome of a click. A test first puts
 * its player into the save and the in-memory record, then opens the dialog, finds buttons by name,
 * clicks them and advances time until the order or the hide is through. Purchase results come back
 * as UPDATE_USER events, which a listener copies into User::player(), where the tests read coins
 * and lives. Calls that would leave the dialog, to the gold bank or the friends picker, end in
 * hooks that only count or record. These hooks and the singletons are shared state, so set-up and
 * tear-down bracket every test.
 */
#include "ToolkitFixture.h"

#include "data/ShopListItems.h"
#include "data/User.h"
#include "data/UserBoosters.h"
#include "net/Connection.h"
#include "net/ConnectionLinks.h"
#include "net/NetworkEvent.h"
#include "net/mobile/NetworkChecker.h"
#include "net/socialapi/ZelSocApi.h"
#include "ui/ToolkitHooks.h"
#include "ui/UIParser.h"
#include "ui/buttons/Button.h"
#include "ui/buttons/ButtonWithPrice.h"
#include "ui/dialogs/level/NoMoreLivesDialog.h"
#include "ui/popup/PurchaseProofPopUp.h"
#include "ui/popup/seeds/BuySeedsPopup.h"
#include "utils/JsonRead.h"

#include "platform/display/TextField.h"
#include "tests/support/ShippedData.h"

#include <nlohmann/json.hpp>

#include <algorithm>

using namespace hd;
using hd::test::ToolkitTest;

namespace {

/// The no-lives dialog on its real layouts with the shipped catalogue, playing without a network: purchases are
/// carried out on the local save.
class NoLivesTest : public ToolkitTest {
protected:
    void SetUp() override
    {
        ToolkitTest::SetUp();
        start();
        ConnectionLinks::reset();
        // Assigned before every test, so the "vkm" that the asking test sets does not carry over
        // into the next one.
        ZelSocApi::network = std::string(ZelSocApi::NO);
        ShopListItems::getInstance().initList(hd::test::shippedData("boosters.json"));
        // The hook captures this and is therefore usable only while this fixture object lives;
        // gtest builds a new one for each test. It has to follow ConnectionLinks::reset() above.
        ConnectionLinks::showGoldBank = [this] { ++banks; };
        // A static function rather than a lambda, so that TearDown can name the same listener
        // again to remove it.
        Connection::GLOBAL_DISPATCHER().addEventListener(std::string(NetworkEvent::UPDATE_USER), &copyToPlayer);
        NoMoreLivesDialog::links().showAskForLives = [this] { ++asked; };
        ToolkitHooks::coverWithSocNetworkButton = [this](Dialog&, std::string_view part, bool) { covered = part; };
    }

    void TearDown() override
    {
        Connection::GLOBAL_DISPATCHER().removeEventListener(std::string(NetworkEvent::UPDATE_USER), &copyToPlayer);
        NoMoreLivesDialog::resetForTests();
        PurchaseProofPopUp::resetForTests();
        BuySeedsPopup::resetForTests();
        ConnectionLinks::reset();
        UserBoosters::clear();
        User::resetPlayer();
        Connection::resetForTests();
        NetworkChecker::resetForTests();
        ToolkitTest::TearDown();
    }

    static void copyToPlayer(pf::Event& event) { User::player().updateFromObject(event.dataAs<Json>()); }

    /// A player of that level with no life left, the maximum and the gold given, in the record and the save.
    static void player(int level, int gold, int maxLife = 5, int life = 0)
    {
        // Both sides must agree: orders are charged against the save, while the expectations read
        // User::player(). Loading first and overwriting four keys keeps whatever else the save
        // holds.
        Json& local = Connection::load();
        local["user"]["coins"] = gold;
        local["user"]["life"] = life;
        local["user"]["max_life"] = maxLife;
        local["user"]["level"] = level;
        Connection::save(local);
        User::player().setLevel(level);
        User::player().setCoins(gold);
        User::player().max_life = maxLife;
        User::player().setLife(life);
    }

    // Call player() first, as the dialog is shown at once. A given level goes through
    // showAndStart() and can be read back with showLevel(); without one it is a plain show().
    pf::Ref<NoMoreLivesDialog> open(const std::string& level = "")
    {
        pf::Ref<NoMoreLivesDialog> dialog = NoMoreLivesDialog::getInstance();
        if (level.empty()) {
            dialog->show();
        } else {
            dialog->showAndStart(level);
        }
        advanceSeconds(0.6);
        return dialog;
    }

    // Asks the owner first and the "bestOffer" container second, so tests need not know where a
    // button sits. Returns null if neither has it.
    static pf::Ref<Button> button(const Container& owner, std::string_view name)
    {
        if (auto found = owner.child<Button>(name)) {
            return found;
        }
        auto offer = owner.child<Container>("bestOffer");
        return offer ? offer->child<Button>(name) : nullptr;
    }

    int banks = 0;
    int asked = 0;
    // The part name last passed to the cover hook; it stays empty as long as the hook is not
    // called.
    std::string covered;
};

} // namespace

TEST_F(NoLivesTest, TheBestOfferShowsFromLevel17UntilTheAmuletIsHeldAndWidensTheBounds)
{
    struct Case {
        int level;
        int maxLife;
        bool offer;
        std::string desc;
    };
    // Level 16 is one short of the offer and 17 just reaches it. At level 30 the level would do,
    // but a maximum of 8 lives instead of 5 marks the amulet as held, so no offer is shown.
    for (const Case& c : std::vector<Case>{{16, 5, false, "5 "}, {17, 5, true, "5 "}, {30, 8, false, "8 "}}) {
        SCOPED_TRACE(c.level);
        player(c.level, 500, c.maxLife);
        pf::Ref<NoMoreLivesDialog> dialog = open();
        EXPECT_EQ(dialog->bestOfferShown(), c.offer);
        // rfind() from position 0 can match only at the start, so this is a prefix test. The space
        // in "5 " keeps a text such as "50" from passing.
        EXPECT_EQ(dialog->getChild<pf::TextField>("desc_text")->text().rfind(c.desc, 0), 0u);
        EXPECT_EQ(dialog->child("bestOffer")->visible(), c.offer);
        auto priced = std::dynamic_pointer_cast<ButtonWithPrice>(button(*dialog, "buy_button"));
        ASSERT_TRUE(priced);
        EXPECT_EQ(priced->price(), "29");
        const pf::Rectangle bounds = dialog->dialogBounds();
        // The qualified call runs the base class's version, giving the bounds without the offer as
        // the yardstick for the comparison.
        const pf::Rectangle own = dialog->Dialog::dialogBounds();
        if (c.offer) {
            auto amulet = std::dynamic_pointer_cast<ButtonWithPrice>(button(*dialog, "best_offer_buy_button"));
            ASSERT_TRUE(amulet);
            EXPECT_EQ(amulet->price(), "299");
            EXPECT_GT(bounds.height, own.height) << "portrait: the offer lies under the dialog";
            auto holder = dialog->getChild<Container>("bestOffer")->getChild<pf::DisplayObjectContainer>("amulet");
            const auto& pictures = holder->children();
            // Exactly one, so a picture added twice fails as well as a missing one.
            EXPECT_EQ(std::count_if(pictures.begin(), pictures.end(),
                                    [](const auto& picture) { return picture->name() == "icon_amuletOfLife"; }),
                      1)
                << "the amulet's picture";
        } else {
            EXPECT_EQ(bounds.height, own.height);
            EXPECT_EQ(bounds.width, own.width);
        }
        // The dialog is a single instance, so it must be gone before the next case opens its own.
        dialog->hide();
        advanceSeconds(0.6);
        EXPECT_FALSE(NoMoreLivesDialog::exists());
    }
}

TEST_F(NoLivesTest, WithFullLivesTheButtonsAreGreyAndDoNothing)
{
    player(10, 500, 5, 5);
    pf::Ref<NoMoreLivesDialog> dialog = open();
    pf::Ref<Button> buy = button(*dialog, "buy_button");
    pf::Ref<Button> ask = button(*dialog, "ask_button");
    EXPECT_DOUBLE_EQ(buy->alpha(), NoMoreLivesDialog::FULL_ALPHA);
    EXPECT_DOUBLE_EQ(ask->alpha(), NoMoreLivesDialog::FULL_ALPHA);
    buy->click();
    ask->click();
    // Leaves time for a wrongly accepted click to take effect; a refill would bring the 500 coins
    // down to 471.
    advanceSeconds(1);
    EXPECT_TRUE(dialog->onScreen());
    EXPECT_EQ(User::player().coins(), 500);
    EXPECT_EQ(asked, 0);
}

TEST_F(NoLivesTest, TheRefillIsBoughtOnceHidesTheDialogAndWaitsForGoldWhenShort)
{
    player(5, 100);
    pf::Ref<NoMoreLivesDialog> dialog = open("5");
    pf::Ref<Button> buy = button(*dialog, "buy_button");
    EXPECT_DOUBLE_EQ(buy->alpha(), 1.0);
    buy->click();
    // The second click falls while the first order is pending and must not place another: 100 - 29
    // = 71 coins, where two orders would leave 42.
    buy->click();
    // Until the order's outcome the dialog cannot be closed.
    EXPECT_TRUE(dialog->pending());
    dialog->getChild<Button>("close_button")->click();
    // The reference held here keeps the dialog object alive after it hides, so pending() can still
    // be asked.
    ASSERT_TRUE(driver().advanceUntil([&dialog] { return !dialog->pending(); }, 600));
    advanceSeconds(0.6);
    EXPECT_EQ(User::player().coins(), 71);
    EXPECT_EQ(User::player().life(), 5);
    EXPECT_FALSE(NoMoreLivesDialog::exists()) << "a completed purchase hides the dialog";

    // 20 coins do not cover the price of 29, so the gold bank opens once and the coins stay
    // untouched.
    player(5, 20);
    dialog = open();
    button(*dialog, "buy_button")->click();
    ASSERT_TRUE(driver().advanceUntil([&dialog] { return !dialog->pending(); }, 600));
    advanceSeconds(0.6);
    EXPECT_EQ(banks, 1);
    EXPECT_TRUE(dialog->onScreen()) << "the dialog stays for a second try";
    EXPECT_EQ(User::player().coins(), 20);
}

TEST_F(NoLivesTest, TheAmuletIsBoughtThroughTheConfirmationWhichHidesTheDialog)
{
    player(17, 400);
    pf::Ref<NoMoreLivesDialog> dialog = open("17");
    ASSERT_TRUE(dialog->bestOfferShown());
    // This click charges nothing yet; it only brings up the confirmation, whose own button places
    // the order.
    button(*dialog, "best_offer_buy_button")->click();
    advanceSeconds(0.6);
    ASSERT_TRUE(PurchaseProofPopUp::exists());
    pf::Ref<PurchaseProofPopUp> popup = PurchaseProofPopUp::instance();
    EXPECT_EQ(popup->item()->id(), "101");
    EXPECT_EQ(popup->buyBtn()->label(), "299");
    popup->buyBtn()->click();
    // The pending flag is static, so it can be polled even when the popup itself has gone.
    ASSERT_TRUE(driver().advanceUntil([] { return !PurchaseProofPopUp::purchasePending(); }, 600));
    advanceSeconds(0.6);
    EXPECT_FALSE(NoMoreLivesDialog::exists());
    // 400 - 299 = 101.
    EXPECT_EQ(User::player().coins(), 101);
    EXPECT_TRUE(UserBoosters::hasAmulet("101"));
}

TEST_F(NoLivesTest, AskingFriendsNeedsANetworkAndHandsOnToThePicker)
{
    player(5, 0);
    pf::Ref<NoMoreLivesDialog> dialog = open();
    EXPECT_EQ(covered, "ask_button") << "without a network the connect button covers ask";
    dialog->hide();
    advanceSeconds(0.6);

    // Emptied so that the check below proves the hook was not called on the second opening.
    covered.clear();
    ZelSocApi::network = "vkm";
    dialog = open();
    EXPECT_EQ(covered, "");
    pf::Ref<Button> ask = button(*dialog, "ask_button");
    ask->click();
    // A double click must hand on only once. The player has no coins, so asking does not depend on
    // gold.
    ask->click();
    advanceSeconds(0.6);
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(NoMoreLivesDialog::exists());
}

TEST_F(NoLivesTest, ATurnRebuildsTheDialogInTheOtherLayoutWithItsView)
{
    player(20, 500);
    pf::Ref<NoMoreLivesDialog> dialog = open("20");
    EXPECT_EQ(dialog->config()->cls, UIParser::qualifiedName(NoMoreLivesDialog::LAYOUT_PORT));
    // Swapping the sides turns portrait into landscape. The same dialog reference is used
    // afterwards, so the rebuild has to happen inside the object and keep its offer and level.
    resize(1280, 720);
    advanceSeconds(0.3);
    EXPECT_EQ(dialog->config()->cls, UIParser::qualifiedName(NoMoreLivesDialog::LAYOUT));
    EXPECT_TRUE(dialog->bestOfferShown());
    EXPECT_GT(dialog->dialogBounds().width, dialog->Dialog::dialogBounds().width)
        << "landscape: the offer lies beside the dialog";
    EXPECT_EQ(dialog->showLevel(), "20");
}
