/*
 * Checks how popups and dialogs share one layer, one shadow and the hooks that freeze the screens
 * and hold the level clock, and how the purchase confirmation behaves in its use and buy modes. A
 * test shows or hides a window, runs the clock past the animations, and then reads the order of
 * children on the layer and the recorded hook calls. Assertions placed before that wait are about
 * what must hold in the same call. Instances, boosters and the network name are static, so the
 * confirmation tests reset the popup when they finish.
 */
#include "SampleDialog.h"
#include "ToolkitFixture.h"

#include "data/Booster.h"
#include "data/User.h"
#include "data/UserBoosters.h"
#include "net/Connection.h"
#include "net/socialapi/ZelSocApi.h"
#include "ui/ToolkitHooks.h"
#include "ui/buttons/Button.h"
#include "ui/dialogs/CustomPopup.h"
#include "ui/popup/BasePopUp.h"
#include "ui/popup/PurchaseProofPopUp.h"
#include "utils/LangManager.h"

#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"

#include <nlohmann/json.hpp>

using namespace hd;
using hd::test::SampleDialog;
using hd::test::ToolkitTest;

namespace {

// A bare popup for exercising BasePopUp itself; it borrows the layout of CustomPopup and adds no
// behaviour.
class SamplePopup : public BasePopUp {
protected:
    std::string_view parseUIClass() const override { return CustomPopup::LAYOUT; }
};

class PopupTest : public ToolkitTest {
protected:
    void SetUp() override
    {
        ToolkitTest::SetUp();
        start();
    }

    // Outlasts the windows' coming and going: after it a shown popup is fully opaque and a hidden
    // one is off the layer.
    void settle() { advanceSeconds(0.6); }
    // A result of -1 means that the object is not on the layer; otherwise a higher index is drawn
    // later and so lies on top.
    int indexOf(const pf::DisplayObject* object) { return Dialog::layer()->getChildIndex(object); }
};

} // namespace

TEST_F(PopupTest, APopupDropsInOverADialogAndLeavesItAboveTheShadow)
{
    auto dialog = pf::make<SampleDialog>();
    dialog->show();
    settle();
    auto popup = pf::make<SamplePopup>();
    popup->show();
    EXPECT_EQ(Dialog::popup(), popup);
    // Checked before a frame has run: show itself moves the shadow above the dialog and puts the
    // popup on top of both.
    EXPECT_GT(indexOf(Dialog::shadow().get()), indexOf(dialog.get())) << "the dialog is darkened";
    EXPECT_EQ(indexOf(popup.get()), Dialog::layer()->numChildren() - 1);
    // The dialog had already brought the shadow to its full strength, so the popup takes it over
    // as it is.
    EXPECT_NEAR(Dialog::shadow()->alpha(), Dialog::SHADOW_ALPHA, 1e-9) << "no fade";
    settle();
    EXPECT_NEAR(popup->alpha(), 1, 1e-9);

    popup->hide();
    settle();
    EXPECT_EQ(indexOf(popup.get()), -1);
    // The shadow outlives the popup, because the dialog still needs it, and goes back beneath that
    // dialog.
    EXPECT_LT(indexOf(Dialog::shadow().get()), indexOf(dialog.get()));
    EXPECT_EQ(Dialog::popup(), nullptr);
    EXPECT_FALSE(popup->isParsed()) << "a popup is released when hidden";
    EXPECT_EQ(dialogUpdates, 0);
    EXPECT_TRUE(dialog->onScreen());
    // A popup is not entered in the list of created dialogs.
    EXPECT_EQ(std::count(Dialog::createdDialogs().begin(), Dialog::createdDialogs().end(), popup), 0);
}

TEST_F(PopupTest, ADialogShownWhileAPopupIsUpSendsItAway)
{
    auto popup = pf::make<SamplePopup>();
    popup->show();
    settle();
    auto dialog = pf::make<SampleDialog>();
    auto waiting = pf::make<SampleDialog>();
    dialog->show();
    waiting->show();
    // The popup is already off screen in the sense of onScreen before its leaving has been played;
    // it is gone from the layer after the wait below.
    EXPECT_FALSE(popup->onScreen());
    settle();
    EXPECT_EQ(indexOf(popup.get()), -1);
    EXPECT_TRUE(dialog->onScreen());
    // The shadow passed from the popup to the dialog and lies beneath it.
    EXPECT_LT(indexOf(Dialog::shadow().get()), indexOf(dialog.get()));

    // With dialogs queued a popup still hides.
    auto second = pf::make<SamplePopup>();
    second->show();
    settle();
    // The other dialog is still waiting in the queue here, and that must not keep the popup from
    // leaving.
    second->hide();
    settle();
    EXPECT_EQ(indexOf(second.get()), -1);
    EXPECT_EQ(dialogUpdates, 0);
}

TEST_F(PopupTest, WhoeverMakesTheShadowItHoldsATimedLevelsClock)
{
    std::vector<bool> held;
    ToolkitHooks::pauseTimeForHelper = [&held](bool pause) { held.push_back(pause); };
    auto popup = pf::make<SamplePopup>();
    popup->show();
    settle();
    popup->hide();
    settle();
    // Comparing the whole list also catches a repeated call: exactly one hold and then one
    // release, although showing and hiding take many frames.
    EXPECT_EQ(held, (std::vector<bool>{true, false}));
}

TEST_F(PopupTest, AMessagePopupWaitsItsTurnAndHidesASecondAfterShowing)
{
    auto dialog = pf::make<SampleDialog>();
    dialog->show();
    settle();
    pf::Ref<CustomPopup> message = CustomPopup::getInstance();
    message->showMessage("Готово");
    // The message joins the queue behind the dialog, unlike a plain popup, which would come up
    // over it.
    EXPECT_FALSE(message->onScreen());
    dialog->hide();
    advanceSeconds(0.3);
    // One more frame beyond the 0.3 seconds lets the queue bring up the next window after the
    // dialog has left.
    advance();
    EXPECT_TRUE(message->onScreen());
    EXPECT_EQ(message->getChild<pf::TextField>("text")->text(), "Готово");
    // Now 1.2 seconds have passed since the message was seen on screen, and it still stands. The
    // 0.2 seconds below make 1.4, which is past 0.3 for appearing plus one second of showing, 1.3
    // in total.
    advanceSeconds(0.3 + 0.9);
    EXPECT_TRUE(message->onScreen());
    advanceSeconds(0.2);
    EXPECT_FALSE(message->onScreen());
    settle();
    EXPECT_FALSE(message->isParsed());
    pf::Ref<CustomPopup> next = CustomPopup::getInstance();
    // The old message is still held by this test, so a new object cannot have taken its address
    // and the comparison is sound.
    EXPECT_NE(next, message) << "the next message builds a new one";
    EXPECT_EQ(dialogUpdates, 2);
    next->forceHide();
}

TEST_F(PopupTest, TheScreensStayFrozenAndShadedWhileADialogOrPopupStands)
{
    bool frozen = false;
    ToolkitHooks::freezeAll = [&frozen] { frozen = true; };
    ToolkitHooks::unfreezeAll = [&frozen] { frozen = false; };
    // The shadow object may exist without being on the layer, so its parent is tested too.
    auto shaded = [] { return Dialog::shadow() && Dialog::shadow()->parent() == Dialog::layer().get(); };
    struct Case {
        const char* name;
        /// Brings the dialog and the popup up and away in its order; gives the one left standing.
        std::function<pf::Ref<Dialog>(const pf::Ref<Dialog>&, const pf::Ref<Dialog>&)> play;
    };
    // Every order ends with one window standing, and the loop below makes the same checks on it. A
    // play function may return while a window is still leaving, as the loop waits before it looks.
    const Case cases[] = {
        {"the popup over the dialog goes first",
         [this](const pf::Ref<Dialog>& dialog, const pf::Ref<Dialog>& popup) {
             dialog->show();
             settle();
             popup->show();
             settle();
             popup->hide();
             return dialog;
         }},
        {"the dialog under the popup goes first",
         [this](const pf::Ref<Dialog>& dialog, const pf::Ref<Dialog>& popup) {
             dialog->show();
             settle();
             popup->show();
             settle();
             dialog->hide();
             return popup;
         }},
        {"the popup comes up while the dialog leaves",
         [this](const pf::Ref<Dialog>& dialog, const pf::Ref<Dialog>& popup) {
             dialog->show();
             settle();
             dialog->hide();
             // A tenth of a second is too short for the dialog to finish leaving, so the popup
             // arrives while the end of that leaving is still to come. That end must not remove
             // the shadow or thaw the screens under the popup.
             advanceSeconds(0.1);
             popup->show();
             return popup;
         }},
        {"a dialog comes up while the popup is rebuilt for a turn, and goes",
         [this](const pf::Ref<Dialog>& dialog, const pf::Ref<Dialog>& popup) {
             popup->show();
             settle();
             // For the two frames of its rebuild a popup is hidden, and a dialog does not send it away.
             popup->setVisible(false);
             dialog->show();
             // Dialog and popup now stand together, a state the usual sending away would have
             // prevented. When the dialog goes, shadow and freeze must pass to the popup.
             popup->setVisible(true);
             settle();
             dialog->hide();
             return popup;
         }},
        {"a dialog sends the popup away",
         [this](const pf::Ref<Dialog>& dialog, const pf::Ref<Dialog>& popup) {
             popup->show();
             settle();
             dialog->show();
             return dialog;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh windows for each case, so that none carries state over from the one before.
        pf::Ref<Dialog> standing = c.play(pf::make<SampleDialog>(), pf::make<SamplePopup>());
        settle();
        ASSERT_TRUE(standing->onScreen());
        EXPECT_TRUE(frozen) << "the screens thawed under what stands";
        EXPECT_TRUE(shaded());
        EXPECT_NEAR(Dialog::shadow()->alpha(), Dialog::SHADOW_ALPHA, 1e-9);
        // The shadow lies directly beneath the standing window, with nothing between them.
        EXPECT_EQ(indexOf(Dialog::shadow().get()) + 1, indexOf(standing.get()));
        standing->hide();
        settle();
        // With the last window gone the screens thaw and the shadow leaves the layer. The empty
        // queue and missing popup also give the next case the same starting point.
        EXPECT_FALSE(frozen);
        EXPECT_FALSE(shaded());
        EXPECT_TRUE(Dialog::queue().empty());
        EXPECT_EQ(Dialog::popup(), nullptr);
    }
}

TEST_F(PopupTest, TheUseModeSpendsOneOwnedPieceAndReportsIt)
{
    ZelSocApi::network = std::string(ZelSocApi::NO);
    Json& local = Connection::load();
    local["user_boosters"] = Json::array({Json{{"booster_id", "2"}, {"count", 3}}});
    Connection::save(local);
    // The three pieces are put both in the local save and in the list in memory, so that the two
    // agree before one is spent.
    UserBoosters::setList(local["user_boosters"]);
    auto item = std::make_shared<Booster>();
    item->setId("2");
    int used = 0;
    pf::Ref<PurchaseProofPopUp> popup = PurchaseProofPopUp::instance();
    popup->proofUse(item, [&used] { ++used; });
    settle();
    EXPECT_TRUE(popup->useMode());
    EXPECT_FALSE(popup->buyBtn()->visible());
    EXPECT_EQ(popup->getChild<pf::TextField>("boosters_count")->text(), "3");
    auto use = popup->getChild<Button>("btn_use");
    EXPECT_TRUE(use->visible());
    EXPECT_EQ(use->label(), LangManager::get("button_accept"));
    use->click();
    // The second click comes before a frame has run, while the popup is still there, so the popup
    // has to ignore it by its own state. The count goes from 3 to 2, not to 1.
    use->click();
    EXPECT_EQ(used, 1) << "one tap uses one piece";
    EXPECT_EQ(UserBoosters::getCountById("2"), 2);
    settle();
    // Existence is tested first, because a popup that has been released is also a good end.
    EXPECT_FALSE(PurchaseProofPopUp::exists() && popup->onScreen());
    // The popup and the booster list are static and would otherwise reach into the next test.
    PurchaseProofPopUp::resetForTests();
    UserBoosters::clear();
}

TEST_F(PopupTest, TheShowCallRunsOnceWhenTheConfirmationHasAppearedAndTheGoldCounterShowsThePlayersGold)
{
    ZelSocApi::network = std::string(ZelSocApi::NO);
    auto item = std::make_shared<Booster>();
    item->setId("2");
    User::player().setCoins(37);
    int calls = 0;
    pf::Ref<PurchaseProofPopUp> popup = PurchaseProofPopUp::instance();
    // Registered before the popup is shown, since the call is due once its appearance has ended.
    popup->setOnShowCall([&calls] { ++calls; });
    popup->proof(item);
    EXPECT_EQ(calls, 0) << "not before the popup has appeared";
    settle();
    EXPECT_EQ(calls, 1);
    User::player().setCoins(52);
    // The player's gold changed from 37 to 52 while the popup stood; the counter has to read it
    // again and not repeat the sum from when it was shown.
    popup->updateCoinsCounter();
    EXPECT_EQ(popup->getChild<Container>("coinsBalance")->getChild<pf::TextField>("tfCoinsAvailable")->text(), "52");
    popup->hide();
    settle();
    // Asks for the instance again instead of using the old reference, as a hidden popup may have
    // been replaced.
    PurchaseProofPopUp::instance()->proof(item);
    settle();
    // The call was used up by the first showing, so the count stays at 1 though nobody removed it.
    EXPECT_EQ(calls, 1) << "a later showing runs none";
    PurchaseProofPopUp::instance()->hide();
    settle();
    PurchaseProofPopUp::resetForTests();
}
