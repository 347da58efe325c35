// A boss level opened from the map as a player opens it: the intro, the choice of the extra damage with its free,
// bought and subscribed options, the retry after a boss level was given up, and the booster row of the start dialogs.
#include "AppLinks.h"
#include "Display.h"
#include "Main.h"
#include "data/Booster.h"
#include "data/Game.h"
#include "data/LocationList.h"
#include "data/RecordLinks.h"
#include "data/ShopListItems.h"
#include "data/User.h"
#include "data/UserBoosters.h"
#include "games/bubble/BubbleMain.h"
#include "games/bubble/EndGameDialogManager.h"
#include "net/Connection.h"
#include "net/NetworkEvent.h"
#include "platform/core/EventDispatcher.h"
#include "platform/device/DeviceServices.h"
#include "platform/display/Image.h"
#include "platform/display/TextField.h"
#include "tests/support/ScenarioDriver.h"
#include "ui/Map.h"
#include "ui/buttons/Button.h"
#include "ui/buttons/DialogHeader.h"
#include "ui/dialogs/Dialog.h"
#include "ui/dialogs/level/BoosterListItem.h"
#include "ui/dialogs/level/BoostersList.h"
#include "ui/dialogs/level/BossIntroDialog.h"
#include "ui/dialogs/level/BossLooseDialog.h"
#include "ui/dialogs/level/LevelInfoDialog.h"
#include "ui/dialogs/level/NoMoreLivesDialog.h"
#include "ui/dialogs/level/QuitLevelDialog.h"
#include "ui/dialogs/level/SelectBossDamage.h"
#include "ui/dialogs/level/StartLevelOnTime.h"
#include "ui/dialogs/lists/TopFriendsPanel.h"
#include "ui/panels/GamePanel.h"
#include "ui/panels/LevelLoadingPanel.h"
#include "ui/popup/PurchaseProofPopUp.h"
#include "ui/tutorial/HelperQX.h"
#include "utils/Dim.h"
#include "utils/LangManager.h"
#include "utils/Log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace hd {
namespace {

// Level 10 gives extra damage free on its first two starts, while level 40 has no such gift. Tests
// of free choices therefore use the first and tests of prices the second.
constexpr int FIRST_BOSS = 10;
constexpr int LATER_BOSS = 40;

// Tells whether the purchase confirmation is on screen with its entry finished, so that a tap or
// the back key can follow. exists() is asked first, which keeps instance() from being reached
// without a popup. It is passed as the condition to advanceUntil().
bool popupStands()
{
    return PurchaseProofPopUp::exists() && PurchaseProofPopUp::instance()->onScreen() &&
           !PurchaseProofPopUp::instance()->showing();
}

// One recorded call of EndGameDialogManager::sendEndGame: the level that ended and the code it
// ended with.
struct Report {
    int level;
    int code;
};

// Runs the real game on a portrait screen with no server. SetUp() brings it to the title,
// enterMap() to the map with chosen figures, openChoiceFromTheMap() through the intro to the
// damage choice, and levelRuns() waits for the level itself. Level-end reports go into a list
// instead of being sent.
class BossStart : public testing::Test {
protected:
    void SetUp() override
    {
        // The game keeps much of its state in statics that outlive a test, so they are cleared
        // before the start as well as after the end.
        forget();
        test::ScenarioDriver::Options options;
        options.width = 720;
        options.height = 1280;
        driver = std::make_unique<test::ScenarioDriver>(options);
        Main::start(driver->runtime());
        ASSERT_TRUE(driver->advanceUntil(
            [] { return Main::instance() && Main::instance()->titleBuilt() && Dim::autoOrient(); }, 400));
        driver->advance(30);
        const int last = LocationList::getInstance().maxlevel();
        // The limit is kept twice, unsigned in Main and signed in RecordLinks, and both get the
        // same figure. A maxlevel() of 0 is replaced by 90, which still lies above the highest
        // level used here, 40.
        Main::MAX_LVL_AVAILABLE = static_cast<unsigned>(last == 0 ? 90 : last);
        RecordLinks::maxLevelAvailable = static_cast<int>(Main::MAX_LVL_AVAILABLE);
        // Replaces the sender with one that records the level and code and finishes at once. It
        // clears startLevelBeenCalled itself, which the checks after a surrender rely on, and it
        // must call done, since the caller may continue from there. An empty done is skipped
        // because calling an empty std::function throws.
        EndGameDialogManager::sendEndGame = [this](int level, int, int code, std::function<void()> done) {
            reports.push_back({level, code});
            Connection::startLevelBeenCalled = false;
            if (done) {
                done();
            }
        };
    }

    void TearDown() override
    {
        // The game is taken down before the statics are cleared, so nothing it does on its way out
        // can set them again.
        driver.reset();
        forget();
        UserBoosters::clear();
    }

    // Puts back the static state the tests read or change. For example, a helperWasShow left true
    // by one test would keep the level 15 hint from showing in the next, and shown has to count
    // from 0.
    static void forget()
    {
        pf::DeviceServices::reset();
        AppLinks::forgetGame();
        LevelLoadingPanel::resetForTests();
        PurchaseProofPopUp::resetForTests();
        NoMoreLivesDialog::resetForTests();
        Game::extraDamageToBoss = 0;
        Connection::startLevelBeenCalled = false;
        LevelInfoDialog::helperWasShow = false;
        LevelInfoDialog::shown = 0;
    }

    // Gives the player a level, lives and gold, builds the layers and waits until the map is ready
    // and the loading curtain is gone. Whatever depends on the state at map entry, such as a
    // subscription, is set before this call. A failed ASSERT in here leaves only this helper, not
    // the calling test.
    void enterMap(int level, int lives = 5, int gold = 100)
    {
        // Without a network every command is answered from the local save, so it holds the same figures.
        Json& local = Connection::load();
        local["user"]["level"] = level;
        local["user"]["life"] = lives;
        local["user"]["coins"] = gold;
        Connection::save(local);
        Main::player().setLevel(level);
        Main::player().setLife(lives);
        Main::player().setCoins(gold);
        Display::initLayers();
        ASSERT_TRUE(driver->advanceUntil(
            [] { return Map::exists() && Map::getInstance()->isInited() && !LevelLoadingPanel::onScreen; }, 200));
        driver->advance(5);
    }

    /// Waits until the dialog heads the queue and its drop-in has ended.
    bool standsShown(std::string_view name, int frames = 150)
    {
        return driver->advanceUntil(
            [name] {
                // The dialog has to be the current one; a dialog of that name waiting behind
                // another does not count. Callers that come from a running level or a screen
                // switch pass a higher frame limit than the default 150.
                pf::Ref<Dialog> shown = Dialog::current();
                return shown && shown->name() == name && shown->onScreen() && !shown->showing() && shown->touchable();
            },
            frames);
    }

    /// Taps the boss level on the map and goes through the intro to the choice.
    void openChoiceFromTheMap(int level)
    {
        // Needs the map from enterMap() and a boss level, since an ordinary level opens
        // LevelInfoDialog instead of the intro. The node is named after its number, as in
        // lvlBacks/40.
        driver->tap("lvlBacks/" + std::to_string(level));
        ASSERT_TRUE(standsShown("BossIntroDialog"));
        driver->tap("BossIntroDialog/btnPlay");
        ASSERT_TRUE(standsShown("SelectBossDamage"));
    }

    // Waits until the game screen runs a session of the given level that accepts moves. On a retry
    // the old session has the same level and would satisfy the wait at once, so its address is
    // passed as before and a different session is required. The pointer is only compared, not
    // followed.
    bool levelRuns(int level, const BubbleMain* before = nullptr)
    {
        return driver->advanceUntil(
            [level, before] {
                BubbleMain* session = Display::getInstance().game().get();
                // The order matters: session and gdata() are tested for null before they are read,
                // as both can be missing while the level loads.
                return Display::getInstance().screen() == Display::GAME_SCREEN && session && session != before &&
                       session->gdata() && session->gdata()->level == level && session->openToMoves();
            },
            400);
    }

    // Reads the text shown by a named part of a dialog, whether that part is a DialogHeader or a
    // plain text field. A part that is neither yields "<missing>", so the comparison fails with a
    // readable message instead of following a null pointer.
    static std::string text(const Container& owner, std::string_view part)
    {
        if (auto header = owner.child<DialogHeader>(part)) {
            return header->label();
        }
        auto field = owner.child<pf::TextField>(part);
        return field ? field->text() : std::string("<missing>");
    }

    std::unique_ptr<test::ScenarioDriver> driver;
    // Filled by the sender set in SetUp(), in the order the levels end, so its size tells how
    // often a level was reported.
    std::vector<Report> reports;
};

// Tests isFree() alone, without starting the game; the argument is the extra damage, 0, 1 or 2.
TEST(BossDamageRule, FreeOnTheFirstTwoStartsOfLevel10AndPlusOneWithTheSubscription)
{
    struct Case {
        int level;
        int played;
        bool subscription;
        bool plusOneFree;
        bool plusTwoFree;
    };
    // The third start of level 10 (played 2) is no longer free, and the subscription then frees +1
    // but not +2. Level 11 with no plays gets nothing, so the gift belongs to level 10 and not to
    // an unplayed level as such.
    const Case cases[] = {
        {10, 0, false, true, true},   {10, 1, false, true, true},   {10, 2, false, false, false},
        {10, 2, true, true, false},   {40, 0, false, false, false}, {40, 0, true, true, false},
        {11, 0, false, false, false},
    };
    for (const Case& c : cases) {
        User& player = User::player();
        player.setLevel(c.level);
        // Eleven entries make index 10, the one for level 10, valid for the write that follows.
        player.level_played.assign(11, 0);
        player.level_played[10] = c.played;
        // An entry with id 110 and a count of 1 is what makes the rule see a subscription; an
        // empty list takes it away before the next case.
        UserBoosters::setList(c.subscription ? std::vector<UserBooster>{{"110", "", 1, 86400}}
                                             : std::vector<UserBooster>{});
        EXPECT_TRUE(SelectBossDamage::isFree(0));
        EXPECT_EQ(SelectBossDamage::isFree(1), c.plusOneFree) << "level " << c.level << " played " << c.played;
        EXPECT_EQ(SelectBossDamage::isFree(2), c.plusTwoFree) << "level " << c.level << " played " << c.played;
    }
    // This test has no fixture to clean up after it, and both the boosters and the player are
    // shared with the tests that follow.
    UserBoosters::clear();
    User::player().level_played.clear();
}

TEST_F(BossStart, ABossLevelOpensThroughTheIntroAndAFreeChoiceStartsItWithThatDamage)
{
    enterMap(FIRST_BOSS);
    driver->tap("lvlBacks/10");
    ASSERT_TRUE(standsShown("BossIntroDialog"));
    // A boss level must not pass through the ordinary start dialog, whose counter therefore stays
    // at 0.
    EXPECT_EQ(LevelInfoDialog::shown, 0);
    pf::Ref<BossIntroDialog> intro = BossIntroDialog::instance();
    EXPECT_EQ(text(*intro, "header"), LangManager::get("game_level") + " 10");
    EXPECT_EQ(text(*intro, "title_text"), LangManager::get("title_text_boss_level_info"));
    EXPECT_TRUE(intro->topPlayers());
    // Two quick taps on Play lead to one choice.
    driver->tap("BossIntroDialog/btnPlay");
    // The second press is made directly on the held intro, because by now the dialog is leaving
    // and a tap might not reach its button.
    intro->onPlayTriggeredHandler();
    ASSERT_TRUE(standsShown("SelectBossDamage"));
    EXPECT_FALSE(Map::IS_LEVEL_INFO_SHOWN);
    // The whole queue is counted, since a second choice would wait behind the first and stay
    // unseen by standsShown().
    EXPECT_EQ(std::count_if(Dialog::queue().begin(), Dialog::queue().end(),
                            [](const pf::Ref<Dialog>& d) { return d->name() == "SelectBossDamage"; }),
              1);
    EXPECT_FALSE(BossIntroDialog::exists());

    pf::Ref<SelectBossDamage> choice = SelectBossDamage::instance();
    EXPECT_EQ(text(*choice, "header"), LangManager::get("boss_damage"));
    EXPECT_EQ(text(*choice, "damag_text_1"), "+1");
    // The prices stand as the catalogue has them even where the option is free.
    EXPECT_EQ(text(*choice, "count_seed_1"), "9");
    EXPECT_EQ(text(*choice, "count_seed_2"), "19");
    // The friends' scores of the answer reach the in-level panel.
    Connection::levelData.top = {TopScore{"31", 120}};
    driver->tap("SelectBossDamage/damag2");
    // A free option goes straight to the level with no confirmation, and the gold below stays at
    // 100.
    EXPECT_FALSE(PurchaseProofPopUp::exists() && PurchaseProofPopUp::instance()->onScreen());
    ASSERT_TRUE(levelRuns(FIRST_BOSS));
    EXPECT_EQ(Game::extraDamageToBoss, 2);
    ASSERT_EQ(GamePanel::top.size(), 1u);
    EXPECT_EQ(GamePanel::top[0]->user_id, "31");
    EXPECT_EQ(Main::player().coins(), 100);
    EXPECT_TRUE(Connection::startLevelBeenCalled);
}

// Covers the ways into the level besides Play: restartGame() on an intro that had already closed,
// and startLevelNow() with no intro standing. Both depend on the level number outliving the dialog
// that was opened for it.
TEST_F(BossStart, TheIntroShowsAgainOrStartsItsLevelAtOnceAndHandsOnTheTopOfItsOwnAnswer)
{
    enterMap(FIRST_BOSS);
    driver->tap("lvlBacks/10");
    ASSERT_TRUE(standsShown("BossIntroDialog"));
    BossIntroDialog::instance()->hide();
    ASSERT_TRUE(driver->advanceUntil([] { return !BossIntroDialog::exists(); }, 100));
    // Once gone, the intro can be shown again for the level it held.
    BossIntroDialog::instance()->restartGame();
    ASSERT_TRUE(standsShown("BossIntroDialog"));
    EXPECT_EQ(text(*BossIntroDialog::instance(), "header"), LangManager::get("game_level") + " 10");
    BossIntroDialog::instance()->hide();
    ASSERT_TRUE(driver->advanceUntil([] { return !BossIntroDialog::exists(); }, 100));
    // Stores a one-entry answer for the start that follows. The entry, user 44 with 90 points, has
    // to arrive unchanged in GamePanel::top.
    BossIntroDialog::paramTop() = LevelAnswer::parse(Json{{"top", Json::array({{{"user_id", "44"}, {"score", 90}}})}});
    BossIntroDialog::startLevelNow();
    // Checked before a frame has run: the curtain has to be up as soon as startLevelNow() returns.
    EXPECT_TRUE(LevelLoadingPanel::onScreen);
    ASSERT_TRUE(levelRuns(FIRST_BOSS));
    EXPECT_TRUE(Connection::startLevelBeenCalled);
    ASSERT_EQ(GamePanel::top.size(), 1u);
    EXPECT_EQ(GamePanel::top[0]->user_id, "44");
    EXPECT_EQ(GamePanel::top[0]->score, 90);
    // The stored answer is static and is not tied to a dialog, so the test empties it for whatever
    // starts next.
    BossIntroDialog::paramTop() = std::nullopt;
}

TEST_F(BossStart, ABoughtHitIsPaidOnceAndAnOrderUnderWayHoldsTheOptionsTheCloseAndTheBackKey)
{
    enterMap(LATER_BOSS);
    openChoiceFromTheMap(LATER_BOSS);
    pf::Ref<SelectBossDamage> choice = SelectBossDamage::instance();
    driver->tap("SelectBossDamage/damag1");
    ASSERT_TRUE(driver->advanceUntil(popupStands, 60));
    // Cancelled: the choice stays and works again.
    driver->pressBack();
    // The back key closes the confirmation on top and must not reach the choice below, which is
    // checked next.
    ASSERT_TRUE(driver->advanceUntil([] { return !PurchaseProofPopUp::exists(); }, 60));
    EXPECT_EQ(Dialog::current(), choice);
    EXPECT_EQ(Main::player().coins(), 100);

    driver->tap("SelectBossDamage/damag1");
    ASSERT_TRUE(driver->advanceUntil(popupStands, 60));
    PurchaseProofPopUp::instance()->buyBtn()->click();
    // Until the order's outcome nothing leaves the choice or orders again.
    ASSERT_TRUE(PurchaseProofPopUp::purchasePending());
    // Another option, the back key and the close button are tried in turn while the order is
    // pending. If the option got through, a second purchase at 19 could follow the first at 9.
    choice->choose(2);
    driver->pressBack();
    choice->child<Button>("close_button")->click();
    EXPECT_TRUE(choice->onScreen());
    EXPECT_FALSE(choice->hiding());
    ASSERT_TRUE(levelRuns(LATER_BOSS));
    EXPECT_EQ(Game::extraDamageToBoss, 1);
    // 100 less the price of 9 is 91, so the hit was paid for exactly once; the damage of 1 above
    // shows that the attempted +2 left no trace.
    EXPECT_EQ(Main::player().coins(), 91);
}

TEST_F(BossStart, AHitThatTheCatalogueLacksIsNeitherOfferedNorStartedAndTheChoiceStays)
{
    enterMap(LATER_BOSS);
    openChoiceFromTheMap(LATER_BOSS);
    pf::Ref<SelectBossDamage> choice = SelectBossDamage::instance();
    // The catalogue is emptied after the choice was built, so the option is still there to tap and
    // the lookup fails only at that moment.
    ShopListItems::getInstance().initList(Json::array());
    driver->tap("SelectBossDamage/damag2");
    driver->advance(30);
    EXPECT_FALSE(PurchaseProofPopUp::exists() && PurchaseProofPopUp::instance()->onScreen());
    // The log line names item 104, the catalogue id looked up for +2.
    EXPECT_NE(Log::getInstance().getLog().find("E the boss damage item is missing from the catalogue: 104\n"),
              std::string::npos);
    EXPECT_EQ(Dialog::current(), choice);
    EXPECT_EQ(Main::player().coins(), 100);
    EXPECT_FALSE(Connection::startLevelBeenCalled);
    Connection::initFromJSONs(); // the catalogue back for the free choice
    // The option without extra damage costs nothing and proves that the failed attempt did not
    // leave the choice locked.
    driver->tap("SelectBossDamage/damag0");
    EXPECT_TRUE(levelRuns(LATER_BOSS));
    EXPECT_EQ(Game::extraDamageToBoss, 0);
}

TEST_F(BossStart, TheSubscriptionMakesPlusOneFreeAndDimsTheOptionWithoutDamage)
{
    // Set before the choice is built, because its prices and the dimmed option are read from the
    // dialog as it first appears.
    UserBoosters::setList(std::vector<UserBooster>{{"110", "", 1, 86400}});
    enterMap(LATER_BOSS);
    openChoiceFromTheMap(LATER_BOSS);
    pf::Ref<SelectBossDamage> choice = SelectBossDamage::instance();
    // Here the subscription changes the price shown to 0, whereas a free start of level 10 leaves
    // the 9 standing.
    EXPECT_EQ(text(*choice, "count_seed_1"), "0");
    EXPECT_EQ(text(*choice, "count_seed_2"), "19");
    pf::Ref<pf::DisplayObject> none = choice->child("damag0");
    ASSERT_TRUE(none);
    EXPECT_DOUBLE_EQ(none->alpha(), SelectBossDamage::VIP_DIM_ALPHA);
    // With +1 free, the weaker option is not just dimmed but takes no touches either.
    EXPECT_FALSE(none->touchable());
    // +2 still costs its price.
    driver->tap("SelectBossDamage/damag2");
    ASSERT_TRUE(driver->advanceUntil(popupStands, 60));
    driver->pressBack();
    ASSERT_TRUE(driver->advanceUntil([] { return !PurchaseProofPopUp::exists(); }, 60));
    driver->tap("SelectBossDamage/damag1");
    ASSERT_TRUE(levelRuns(LATER_BOSS));
    EXPECT_EQ(Game::extraDamageToBoss, 1);
    // The cancelled +2 and the free +1 together cost nothing.
    EXPECT_EQ(Main::player().coins(), 100);
}

TEST_F(BossStart, WithoutALifeNothingIsBoughtAndTheNoLivesDialogOpensWithoutTheCurtain)
{
    enterMap(LATER_BOSS);
    openChoiceFromTheMap(LATER_BOSS);
    // The life is taken away while the choice already stands, so the check has to happen on the
    // tap and not only when the dialog opens.
    Main::player().setLife(0);
    driver->tap("SelectBossDamage/damag2");
    driver->advance(60);
    // Lives are checked before the price: asking for the purchase first would let the player pay
    // for a level that cannot start.
    EXPECT_FALSE(PurchaseProofPopUp::exists() && PurchaseProofPopUp::instance()->onScreen());
    EXPECT_EQ(Main::player().coins(), 100);
    // The queue is searched instead of the current dialog, so the test does not depend on how far
    // the no-lives dialog has come.
    const auto& queued = Dialog::queue();
    EXPECT_TRUE(std::any_of(queued.begin(), queued.end(), [](const pf::Ref<Dialog>& dialog) {
        return dialog->name() == "NoMoreLivesDialog";
    })) << "the no-lives dialog is asked for";
    EXPECT_FALSE(SelectBossDamage::exists());
    EXPECT_FALSE(LevelLoadingPanel::onScreen);
    EXPECT_FALSE(Connection::startLevelBeenCalled);
    EXPECT_EQ(Display::getInstance().screen(), Display::MAP_SCREEN);
}

TEST_F(BossStart, ClosingTheChoiceOnTheMapSendsNothing)
{
    enterMap(LATER_BOSS);
    openChoiceFromTheMap(LATER_BOSS);
    driver->pressBack();
    driver->advance(40);
    EXPECT_FALSE(SelectBossDamage::exists());
    EXPECT_FALSE(Connection::startLevelBeenCalled);
    // No level was started from this choice, so there is none to report. The choice opened for a
    // retry behaves differently and leads home from the game screen.
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(Display::getInstance().screen(), Display::MAP_SCREEN);
    EXPECT_FALSE(Map::IS_LEVEL_INFO_SHOWN);
}

TEST_F(BossStart, TurningTheScreenRebuildsTheChoiceInTheOtherFormAndItsOptionsStillWork)
{
    enterMap(LATER_BOSS);
    openChoiceFromTheMap(LATER_BOSS);
    driver->resize(1280, 720);
    // Portrait or landscape follows from the new size, and the dialogs are laid out again after
    // that; the extra frames leave time for it.
    ASSERT_TRUE(driver->advanceUntil([] { return !Dim::isPortrait(); }, 60));
    driver->advance(10);
    pf::Ref<SelectBossDamage> choice = SelectBossDamage::instance();
    // This background is looked for by name as the sign of the landscape form.
    EXPECT_TRUE(choice->child("bossBackPaperLands"));
    EXPECT_EQ(text(*choice, "count_seed_2"), "19");
    EXPECT_EQ(text(*choice, "extra_damage_text_0"), LangManager::get("strengthening"));
    // The tap uses the same path as in portrait, so the rebuilt options have to keep both their
    // names and their handlers.
    driver->tap("SelectBossDamage/damag0");
    ASSERT_TRUE(levelRuns(LATER_BOSS));
    EXPECT_EQ(Game::extraDamageToBoss, 0);
}

TEST_F(BossStart, ABossGivenUpAndRetriedIsReportedOnceBeforeItStartsAgainAndClosingTheRetryChoiceGoesHome)
{
    enterMap(FIRST_BOSS);
    openChoiceFromTheMap(FIRST_BOSS);
    driver->tap("SelectBossDamage/damag0");
    ASSERT_TRUE(levelRuns(FIRST_BOSS));
    // Kept for comparison with the session of the retry, which has the same level.
    BubbleMain* first = Display::getInstance().game().get();

    // Given up from the pause, then retried through the choice.
    first->pause(true);
    ASSERT_TRUE(standsShown("QuitLevelDialog"));
    driver->tap("QuitLevelDialog/btnCancel");
    ASSERT_TRUE(standsShown("BossLooseDialog", 200));
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].code, BubbleMain::END_GAME_SURRENDER);
    // The report has cleared the flag, so its being true after the retry can only come from the
    // new start.
    EXPECT_FALSE(Connection::startLevelBeenCalled);
    // Read after the surrender, so the difference below covers the new start alone and not what
    // the first run cost.
    const int lives = Main::player().life();
    driver->tap("BossLooseDialog/ok_button");
    ASSERT_TRUE(standsShown("SelectBossDamage", 200));
    driver->tap("SelectBossDamage/damag2");
    // Passing the first session makes the wait hold out for the new one.
    ASSERT_TRUE(levelRuns(FIRST_BOSS, first));
    EXPECT_TRUE(Connection::startLevelBeenCalled);
    // The new start costs a life like any other.
    EXPECT_EQ(Main::player().life(), lives - 1);
    EXPECT_EQ(Game::extraDamageToBoss, 2);
    // The surrender was reported when it happened; starting again must not report the same run a
    // second time.
    EXPECT_EQ(reports.size(), 1u);

    // Given up again; this time the choice is closed: home, and the level reported only once more.
    BubbleMain* second = Display::getInstance().game().get();
    second->pause(true);
    ASSERT_TRUE(standsShown("QuitLevelDialog"));
    driver->tap("QuitLevelDialog/btnCancel");
    ASSERT_TRUE(standsShown("BossLooseDialog", 200));
    driver->tap("BossLooseDialog/ok_button");
    ASSERT_TRUE(standsShown("SelectBossDamage", 200));
    driver->pressBack();
    ASSERT_TRUE(driver->advanceUntil(
        [] { return Display::getInstance().screen() == Display::MAP_SCREEN && !LevelLoadingPanel::onScreen; }, 400));
    // Two runs were given up and there are two reports, so closing the choice and going home adds
    // none.
    EXPECT_EQ(reports.size(), 2u);
    EXPECT_FALSE(Connection::startLevelBeenCalled);
}

TEST_F(BossStart, TheIntroSwapsItsListOnATurnAndIgnoresAHideOnceItsOwnHasBegun)
{
    enterMap(LATER_BOSS);
    driver->tap("lvlBacks/40");
    ASSERT_TRUE(standsShown("BossIntroDialog"));
    pf::Ref<BossIntroDialog> intro = BossIntroDialog::instance();
    // In portrait the friends' list is the TopFriendsPanelMobilePort kind. After the turn another
    // kind must stand in its place, inside the same intro object.
    ASSERT_TRUE(std::dynamic_pointer_cast<TopFriendsPanelMobilePort>(intro->topPlayers()));
    const double portraitWidth = intro->dialogBounds().width;
    driver->resize(1280, 720);
    ASSERT_TRUE(driver->advanceUntil([] { return !Dim::isPortrait(); }, 60));
    driver->advance(10);
    ASSERT_TRUE(intro->topPlayers());
    EXPECT_FALSE(std::dynamic_pointer_cast<TopFriendsPanelMobilePort>(intro->topPlayers()));
    // In landscape the list stands within the dialog's bounds, which grow by exactly the room
    // reserved for it.
    EXPECT_DOUBLE_EQ(intro->dialogBounds().width, portraitWidth + TopListSlot::ROOM_LANDSCAPE);

    // Closed: the list slides out, the dialog leaves 0.5 s later; a second request on the way changes nothing.
    driver->tap("BossIntroDialog/close_button");
    // hiding() turns true only when the dialog itself starts to leave, after the list has slid
    // out, hence the wait before the second request.
    ASSERT_TRUE(driver->advanceUntil([&intro] { return intro->hiding(); }, 40));
    intro->hide();
    // Play on an intro that is already leaving must not open the choice or start the level.
    intro->onPlayTriggeredHandler();
    ASSERT_TRUE(driver->advanceUntil([] { return !BossIntroDialog::exists(); }, 60));
    // These frames give a late effect of the repeated requests time to show before the queue is
    // found empty.
    driver->advance(20);
    EXPECT_TRUE(Dialog::queue().empty());
    EXPECT_FALSE(SelectBossDamage::exists());
    EXPECT_FALSE(Map::IS_LEVEL_INFO_SHOWN);
    EXPECT_FALSE(Connection::startLevelBeenCalled);
}

TEST_F(BossStart, TheLevel15HintPointsAtTheDialogOnTheFirstOpeningOfARunOnly)
{
    enterMap(15);
    driver->tap("lvlBacks/15");
    // Both are awaited together: the hint appears on the start dialog, so the dialog's counter has
    // to have moved too.
    ASSERT_TRUE(driver->advanceUntil([] { return LevelInfoDialog::shown == 1 && HelperQX::onScreen; }, 150));
    // This static is what keeps the hint from coming back, and it lasts across dialogs until
    // forget() clears it.
    EXPECT_TRUE(LevelInfoDialog::helperWasShow);
    Dialog::hideAll();
    ASSERT_TRUE(driver->advanceUntil([] { return Dialog::queue().empty() && !HelperQX::onScreen; }, 150));
    driver->advance(20);
    driver->tap("lvlBacks/15");
    ASSERT_TRUE(standsShown("LevelInfoDialog"));
    // The hint gets time to appear; checked at once, its absence would prove nothing.
    driver->advance(30);
    EXPECT_FALSE(HelperQX::onScreen);
}

TEST_F(BossStart, TheTimedStartShowsTheClockOfTheBoughtSeconds)
{
    enterMap(21);
    // Goes to the game screen directly, without the map or a start dialog, and names level 21 in
    // the parameters.
    Display::switchScreen(Display::GAME_SCREEN, Display::Params{60, 21, {}});
    ASSERT_TRUE(standsShown("StartLevelOnTime", 400));
    pf::Ref<StartLevelOnTime> start = StartLevelOnTime::getInstance();
    EXPECT_TRUE(std::dynamic_pointer_cast<StartLevelOnTimeMobile>(start));
    auto holder = start->child<pf::DisplayObjectContainer>("booster_image");
    ASSERT_TRUE(holder);
    ASSERT_GT(holder->numChildren(), 0);
    // The last child is the one drawn on top, and it has to be a picture. The count was checked
    // above, so the index cannot fall below 0.
    EXPECT_TRUE(std::dynamic_pointer_cast<pf::Image>(holder->getChildAt(holder->numChildren() - 1)));
    // The level's own limit from the levels file, with no amulet to add to it.
    const int seconds = (*Game::getLevelById(21))["timeLimit"].get<int>();
    // The expected text is put together from the levels file, so a changed limit there needs no
    // change here.
    EXPECT_EQ(text(*start, "time"), std::to_string(seconds) + " " + LangManager::get("seconds"));
}

TEST_F(BossStart, TheBoosterRowShowsWhatIsOpenHeldOrToBuyAndATapOnlyOnATileToBuyOpensTheConfirmation)
{
    enterMap(4);
    // A count of 0 for booster 2 leaves the open tile without stock, which puts it in the state
    // where it can be bought.
    UserBoosters::setList(std::vector<UserBooster>{{"2", "", 0, -1}});
    auto holder = pf::make<pf::Sprite>();
    // The row is placed on the dialog layer without a dialog around it, so its tiles can be tapped
    // by their own names, such as booster_2.
    Dialog::layer()->addChild(holder);
    // The form that takes options builds the same row.
    pf::Ref<BoostersList> row = BoostersList::factory(*holder, Json::object());
    ASSERT_EQ(row->items().size(), 4u);
    pf::Ref<BoosterListItem> pick = row->getBoosterListItem(ShopListItems::BOOST_PICK);
    ASSERT_TRUE(pick);
    // An id that has no tile gives an empty reference, so callers have to test the result.
    EXPECT_FALSE(row->getBoosterListItem(99));
    EXPECT_EQ(pick->currentState(), BoosterListItem::NEED_TO_BUY);
    // The background frame follows the state: 1 for a tile to buy, 2 for a usable one and 3 for a
    // locked one.
    EXPECT_EQ(pick->booster_bg()->frame(), "1");
    EXPECT_FALSE(pick->child("count")->visible());
    for (int locked : {ShopListItems::BOOST_LOCUST, ShopListItems::BOOST_PLUS_1, ShopListItems::BOOST_CAT}) {
        pf::Ref<BoosterListItem> tile = row->getBoosterListItem(locked);
        ASSERT_TRUE(tile);
        EXPECT_EQ(tile->currentState(), BoosterListItem::DISABLED) << locked;
        EXPECT_EQ(tile->booster_bg()->frame(), "3");
        // The hint of a locked tile names the level it needs, taken from the tile's own catalogue
        // entry.
        EXPECT_EQ(tile->hint, LangManager::getText("tip_lockboost", tile->boosterInfo()->need));
    }
    EXPECT_GT(row->items()[1]->x(), pick->x());

    // A drag over the tile opens nothing; a tap opens the confirmation, and again after a cancel.
    driver->swipe("booster_2", 120, 0);
    driver->advance(5);
    EXPECT_FALSE(PurchaseProofPopUp::exists() && PurchaseProofPopUp::instance()->onScreen());
    // Run twice, since the tile has to open the confirmation again after the first one was
    // cancelled.
    for (int attempt = 0; attempt < 2; ++attempt) {
        driver->tap("booster_2");
        ASSERT_TRUE(driver->advanceUntil(popupStands, 60));
        EXPECT_EQ(PurchaseProofPopUp::instance()->item()->id(), "2");
        driver->pressBack();
        ASSERT_TRUE(driver->advanceUntil([] { return !PurchaseProofPopUp::exists(); }, 60));
    }

    // Stock arrives: the tile becomes usable with its count; a locked tile ignores the stock.
    UserBoosters::setList(std::vector<UserBooster>{{"2", "", 2, -1}, {"5", "", 3, -1}});
    // setList() replaces the stock and this event announces it. No frame runs before the checks,
    // so the tiles have to react during the dispatch itself.
    Connection::GLOBAL_DISPATCHER().dispatchEventWith(std::string(NetworkEvent::UPDATE_USER_BOOSTERS));
    EXPECT_EQ(pick->currentState(), BoosterListItem::CAN_USE);
    EXPECT_EQ(pick->booster_bg()->frame(), "2");
    EXPECT_TRUE(pick->child("count")->visible());
    EXPECT_EQ(pick->child<Container>("count")->child<pf::TextField>("txt")->text(), "2");
    // Booster 5 has 3 in stock, but the player's level has not opened it, and the lock outweighs
    // the stock.
    EXPECT_EQ(row->getBoosterListItem(ShopListItems::BOOST_CAT)->currentState(), BoosterListItem::DISABLED);
    // Neither a usable nor a locked tile sells anything.
    driver->tap("booster_2");
    driver->tap("booster_5");
    driver->advance(20);
    EXPECT_FALSE(PurchaseProofPopUp::exists() && PurchaseProofPopUp::instance()->onScreen());
    // A tile switched off and on again shows its stock once more.
    pick->disable();
    EXPECT_EQ(pick->currentState(), BoosterListItem::DISABLED);
    // enable() works the state out from the stock again: with 2 held the tile becomes usable and
    // does not fall back to the buying state.
    pick->enable();
    EXPECT_EQ(pick->currentState(), BoosterListItem::CAN_USE);

    // Under the pick's purchase lesson the confirmation's buy button takes the lesson's second stage, and buying
    // ends the lesson.
    UserBoosters::setList(std::vector<UserBooster>{{"2", "", 0, -1}});
    Connection::GLOBAL_DISPATCHER().dispatchEventWith(std::string(NetworkEvent::UPDATE_USER_BOOSTERS));
    ASSERT_EQ(pick->currentState(), BoosterListItem::NEED_TO_BUY);
    // Gold is set in the save as well as on the player, because without a server the purchase is
    // answered from the save.
    Json& local = Connection::load();
    local["user"]["coins"] = 100;
    Connection::save(local);
    User::player().setCoins(100);
    // The lesson is started directly on this tile instead of through the start dialog that would
    // normally contain it.
    HelperQX::getInstance().onStartLevelInfoBoosterPick(pick, 20);
    ASSERT_TRUE(HelperQX::onScreen);
    driver->tap("booster_2");
    ASSERT_TRUE(driver->advanceUntil(popupStands, 60));
    driver->advance(20);
    pf::Ref<PurchaseProofPopUp> popup = PurchaseProofPopUp::instance();
    ASSERT_TRUE(HelperQX::exists());
    EXPECT_EQ(HelperQX::getInstance().currentHint(), "helper_buy");
    const auto& hot = HelperQX::getInstance().hotItems();
    // The lesson has to follow the player from the tile to the confirmation, so the buy button of
    // the new popup must be among its hot items.
    EXPECT_NE(std::find(hot.begin(), hot.end(), popup->buyBtn()), hot.end());
    popup->buyBtn()->click();
    // The purchase is finished once the stock counts it; only then is the lesson expected to end.
    ASSERT_TRUE(driver->advanceUntil([] { return UserBoosters::getCountById("2") > 0; }, 120));
    driver->advance(30);
    EXPECT_FALSE(HelperQX::onScreen);

    // destroy() has to take the row's content off its parent, leaving the holder empty.
    row->destroy();
    EXPECT_EQ(holder->numChildren(), 0);
}

TEST(BoosterRowLists, TheOpenBoostersFollowThePlayersLevel)
{
    // A small catalogue with its own levels, 3, 5, 8 and 9 for the boosters and 15 for the amulet,
    // keeps the result independent of the game's data.
    ShopListItems::getInstance().initList(Json::array({
        {{"id", "2"}, {"name", "pick"}, {"type", "booster"}, {"need", "3"}},
        {{"id", "3"}, {"name", "locust"}, {"type", "booster"}, {"need", "5"}},
        {{"id", "4"}, {"name", "plus1"}, {"type", "booster"}, {"need", "8"}},
        {{"id", "5"}, {"name", "cat"}, {"type", "booster"}, {"need", "9"}},
        {{"id", "106"}, {"name", "amuletOfTime"}, {"type", "amulet"}, {"need", "15"}},
    }));
    // The needed level itself counts as open: at level 8 the booster that needs 8 is listed, and
    // the one that needs 9 is not.
    User::player().setLevel(8);
    EXPECT_EQ(BoostersList::getAvailableBoosters(), (std::vector<std::string>{"2", "3", "4"}));
    EXPECT_TRUE(BoostersList::getAvailableAmulets().empty());
    // Level 2 lies below the lowest need, 3, so the list is empty.
    User::player().setLevel(2);
    EXPECT_TRUE(BoostersList::getAvailableBoosters().empty());
    User::player().setLevel(15);
    EXPECT_EQ(BoostersList::getAvailableAmulets(), (std::vector<std::string>{"106"}));
    // The catalogue is one shared object, so the made-up items are removed again at the end.
    ShopListItems::getInstance().initList(Json::array());
}

} // namespace
} // namespace hd
