// The tutorial overlay on the real game: its board tutorial through the levels file's level 1, the gating of the
// board's moves, the ends of a tutorial that must tell the level session, and the first-map tutorial. The board, the
// panel and the map are stood in for by their links.

#include "AppLinks.h"
#include "Display.h"
#include "Main.h"
#include "data/Game.h"
#include "data/ShopListItems.h"
#include "data/User.h"
#include "data/UserBoosters.h"
#include "games/bubble/BubbleEvent.h"
#include "modules/Root3d.h"
#include "net/Connection.h"
#include "platform/core/EventDispatcher.h"
#include "platform/desktop/Runtime.h"
#include "platform/device/DeviceServices.h"
#include "platform/display/Quad.h"
#include "platform/display/Stage.h"
#include "platform/display/gl/Renderer.h"
#include "tests/src/ui/GameFixture.h"
#include "tests/support/ScenarioDriver.h"
#include "ui/Container.h"
#include "ui/dialogs/Dialog.h"
#include "ui/event/GuiEvent.h"
#include "ui/panels/LevelLoadingPanel.h"
#include "ui/popup/seeds/BuySeedsPopup.h"
#include "ui/tutorial/HelperLinks.h"
#include "ui/tutorial/HelperQX.h"
#include "utils/Dim.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

namespace {

constexpr int SECOND = 30;
constexpr int FAR_AWAY = 1000000;

class TutorialTest : public hd::test::GameTest {
protected:
    void forget() override
    {
        GameTest::forget();
        hd::HelperLinks::reset();
        hd::BuySeedsPopup::resetForTests();
    }

    void startToTitle()
    {
        startTitle();
        awaitLaunchEnd();
    }

    /// A stand-in for the map's level button, which the first map lesson points at.
    static pf::Ref<pf::Quad> standInMapLevelButton()
    {
        auto levelButton = pf::make<pf::Quad>(120, 120);
        levelButton->setPosition(300, 600);
        hd::Root3d::instance().addChildAt(levelButton, 0);
        hd::HelperLinks::mapLevelButton = [levelButton](int) -> pf::Ref<pf::DisplayObject> { return levelButton; };
        return levelButton;
    }

    /// A stand-in board: a piece picture for every cell, on the root, and the board's bus.
    void standInBoard()
    {
        // The level screen, whose building never comes within the test.
        hd::Display::switchScreen(hd::Display::GAME_SCREEN, hd::Display::Params{FAR_AWAY, {}, {}});
        board = pf::make<pf::Sprite>();
        board->setName("standInBoard");
        hd::Root3d::instance().addChildAt(board, 0);
        for (int index = 0; index < 64; ++index) {
            auto piece = pf::make<pf::Quad>(71, 71, 0xff0000);
            piece->setPosition((index % 8) * 71, 100 + (index / 8) * 71);
            board->addChild(piece);
            pieces.push_back(piece);
        }
        hd::HelperLinks::piecePicture = [this](int index) -> pf::Ref<pf::DisplayObject> {
            return pieces[static_cast<std::size_t>(index)];
        };
        hd::HelperLinks::boardDispatcher = [this] { return bus.get(); };
        hd::HelperLinks::forceSuggest = [this](const std::vector<int>& cells) { hinted = cells; };
    }

    std::shared_ptr<hd::Game> levelRecord(int id)
    {
        hd::Game::Params params;
        params.level = hd::Game::getLevelById(id);
        auto record = std::make_shared<hd::Game>(params);
        record->level = id;
        return record;
    }

    void listenForCompletion()
    {
        completions = 0;
        struct Counter : pf::Object {
            int* count = nullptr;
            void onDone() { ++*count; }
        };
        counter = pf::make<Counter>();
        static_cast<Counter&>(*counter).count = &completions;
        hd::Display::GLOBAL_DISPATCHER().addEventListener(hd::GuiEvent::TUTORIAL_COMPLETE,
                                                          static_cast<Counter*>(counter.get()), &Counter::onDone);
    }

    void boardSends(std::string_view type) { bus->dispatchEventWith(std::string(type)); }

    pf::Ref<pf::Sprite> board;
    std::vector<pf::Ref<pf::Quad>> pieces;
    pf::Ref<pf::EventDispatcher> bus = pf::make<pf::EventDispatcher>();
    std::vector<int> hinted;
    pf::Ref<pf::Object> counter;
    int completions = 0;
};

TEST_F(TutorialTest, ANewPlayerIsTaughtLevelOnesThreeSwapsAndTheSessionHearsTheEnd)
{
    startToTitle();
    standInBoard();
    listenForCompletion();
    hd::User::player().setLevel(1);
    auto record = levelRecord(1);
    hd::HelperQX& overlay = hd::HelperQX::getInstance();
    ASSERT_FALSE(overlay.absenceHelper(*record));
    overlay.learnGame(nullptr, *record);
    EXPECT_TRUE(hd::HelperQX::onScreen);
    EXPECT_TRUE(hd::HelperQX::onScreenSessionHelper);
    EXPECT_EQ(overlay.numSteps(), 3);
    EXPECT_EQ(overlay.currentHint(), "helper_l_1_s_1");
    // Codes 3 and 4 show the board's hint: row 2 columns 3 and 4, and row 1 column 5.
    EXPECT_EQ(hinted, (std::vector<int>{13, 19, 20}));

    // Only the step's active cells move, and for 100 ms nothing does.
    EXPECT_TRUE(hd::HelperQX::refusesTouch(5, 1, std::nullopt));
    driver->advance(4);
    struct Case {
        int x;
        int y;
        std::optional<pf::Point> swipe;
        bool refused;
    };
    for (const Case& c :
         {Case{5, 1, std::nullopt, false}, Case{5, 2, std::nullopt, false}, Case{3, 1, std::nullopt, true},
          Case{4, 2, std::nullopt, true}, Case{5, 1, pf::Point{5, 2}, false}, Case{5, 1, pf::Point{4, 1}, true},
          Case{0, 0, std::nullopt, true}}) {
        EXPECT_EQ(hd::HelperQX::refusesTouch(c.x, c.y, c.swipe), c.refused) << c.x << "," << c.y;
    }
    // A press on an uncovered active piece reaches it through the dark layer; one on a covered piece does not.
    driver->advance(SECOND / 2);
    const pf::Point active = pieces[13]->localToGlobal({35, 35});
    EXPECT_EQ(driver->stage().hitTest(active).get(), pieces[13].get());
    const pf::Point covered = pieces[0]->localToGlobal({35, 35});
    EXPECT_NE(driver->stage().hitTest(covered).get(), pieces[0].get());

    for (int step = 1; step <= 3; ++step) {
        ASSERT_EQ(overlay.currentStep(), step);
        boardSends(hd::BubbleEvent::DO_MOVE);
        EXPECT_FALSE(hd::HelperQX::onScreen);
        EXPECT_TRUE(hd::HelperQX::onScreenSessionHelper) << "the pause stays refused between steps";
        driver->advance(SECOND / 2);
        if (step < 3) {
            EXPECT_TRUE(hd::HelperQX::noNoGodPleasesNoNoooooClick) << "taps wait for the next step";
            boardSends(hd::BubbleEvent::FIN_DO_STEP);
            EXPECT_TRUE(hd::HelperQX::onScreen);
            driver->advance(SECOND);
        }
    }
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(hd::HelperQX::onScreenSessionHelper);
    EXPECT_FALSE(hd::HelperQX::noNoGodPleasesNoNoooooClick);
    EXPECT_FALSE(hd::HelperQX::exists());
    EXPECT_FALSE(driver->find("HelperQX"));

    // Once started, the level's tutorial does not come again on this device.
    hd::HelperQX& again = hd::HelperQX::getInstance();
    EXPECT_FALSE(again.absenceHelper(*record));
    again.learnGame(nullptr, *record);
    EXPECT_FALSE(hd::HelperQX::onScreen);
    EXPECT_EQ(completions, 2) << "a session waiting for the end hears it even when nothing shows";
}

// A step's move that ended while the overlay still faded left every tap refused and no next step to come.
TEST_F(TutorialTest, AStepsMoveThatEndsUnderTheFadeStillBringsTheNextStep)
{
    startToTitle();
    standInBoard();
    hd::User::player().setLevel(1);
    auto record = levelRecord(1);
    hd::HelperQX& overlay = hd::HelperQX::getInstance();
    ASSERT_FALSE(overlay.absenceHelper(*record));
    overlay.learnGame(nullptr, *record);
    driver->advance(SECOND);
    boardSends(hd::BubbleEvent::DO_MOVE);
    boardSends(hd::BubbleEvent::FIN_DO_STEP);
    ASSERT_FALSE(hd::HelperQX::onScreen);
    driver->advance(SECOND);
    ASSERT_TRUE(hd::HelperQX::exists());
    EXPECT_TRUE(hd::HelperQX::onScreen);
    EXPECT_EQ(overlay.currentStep(), 2);
    EXPECT_FALSE(hd::HelperQX::noNoGodPleasesNoNoooooClick);
}

// Turning the window during a lesson froze the game: the overlay's redraw, waiting for the turn to be laid out,
// queued itself again for the same frame, and the frame never ended.
TEST_F(TutorialTest, TurningTheWindowDuringALessonRedrawsTheOverlayOnceTheTurnIsLaidOut)
{
    startToTitle();
    standInBoard();
    hd::User::player().setLevel(1);
    auto record = levelRecord(1);
    hd::HelperQX& overlay = hd::HelperQX::getInstance();
    overlay.learnGame(nullptr, *record);
    ASSERT_TRUE(hd::HelperQX::onScreen);
    driver->advance(SECOND);
    ASSERT_TRUE(overlay.visible());
    driver->resize(1280, 720);
    driver->advance(2);
    EXPECT_TRUE(hd::HelperQX::isRotating);
    EXPECT_FALSE(overlay.visible()) << "the overlay waits while the turn is laid out";
    driver->advance(SECOND);
    EXPECT_FALSE(hd::HelperQX::isRotating);
    EXPECT_TRUE(hd::HelperQX::onScreen);
    EXPECT_TRUE(overlay.visible());
    EXPECT_EQ(overlay.currentStep(), 1);
}

TEST_F(TutorialTest, ATutorialEndsWhollyWhenItsLevelEndsOrItsNextStepCannotBePlayed)
{
    startToTitle();
    standInBoard();
    listenForCompletion();
    hd::User::player().setLevel(1);
    auto record = levelRecord(1);
    hd::HelperQX::seeHelperNow = true;

    // A cascade wins the level under the first step.
    hd::HelperQX::getInstance().absenceHelper(*record);
    hd::HelperQX::getInstance().learnGame(nullptr, *record);
    ASSERT_TRUE(hd::HelperQX::onScreen);
    hd::Display::dispEvent(hd::GuiEvent::END_GAME);
    EXPECT_FALSE(hd::HelperQX::onScreen);
    EXPECT_FALSE(hd::HelperQX::onScreenSessionHelper);
    EXPECT_FALSE(hd::HelperQX::exists());
    EXPECT_EQ(completions, 1);

    // A cascade spoils the second step's swap.
    hd::HelperLinks::hasValidSwapAmong = [](const std::vector<int>&) { return false; };
    hd::HelperQX::getInstance().absenceHelper(*record);
    hd::HelperQX::getInstance().learnGame(nullptr, *record);
    driver->advance(SECOND);
    boardSends(hd::BubbleEvent::DO_MOVE);
    driver->advance(SECOND / 2);
    boardSends(hd::BubbleEvent::FIN_DO_STEP);
    EXPECT_FALSE(hd::HelperQX::onScreen);
    EXPECT_FALSE(hd::HelperQX::onScreenSessionHelper);
    EXPECT_FALSE(hd::HelperQX::noNoGodPleasesNoNoooooClick);
    EXPECT_FALSE(hd::HelperQX::exists());
    EXPECT_EQ(completions, 2);
}

TEST_F(TutorialTest, AStoredBoosterHintStillLetsTheSessionGoOn)
{
    startToTitle();
    listenForCompletion();
    hd::User::player().setLevel(3);
    auto record = levelRecord(3);
    // The pick's button is uncovered and owned; the lesson is prepared.
    auto button = pf::make<pf::Quad>(100, 100);
    hd::Root3d::instance().addChild(button);
    hd::HelperLinks::boosterButton = [button](const std::string& name) -> pf::Ref<pf::DisplayObject> {
        return name == "pick" ? button : nullptr;
    };
    auto piece = pf::make<pf::Quad>(71, 71);
    hd::Root3d::instance().addChild(piece);
    hd::HelperLinks::piecePicture = [piece](int index) -> pf::Ref<pf::DisplayObject> {
        return index == 27 ? piece : nullptr;
    };
    std::ifstream catalogue(HD_TEST_INSTALL_FOLDER "/data/boosters.json");
    hd::ShopListItems::getInstance().initList(nlohmann::ordered_json::parse(catalogue));
    hd::UserBoosters::setList(std::vector<hd::UserBooster>{{"2", "", 3, 0}});
    // The hint was shown on an earlier start: the new instance reads it from the store.
    hd::HelperQX::savePropertyToSO("pickInGameHintWasShown", true);
    hd::HelperQX& overlay = hd::HelperQX::getInstance();
    ASSERT_FALSE(overlay.absenceHelper(*record));
    overlay.learnGame(nullptr, *record);
    EXPECT_FALSE(hd::HelperQX::onScreen);
    EXPECT_FALSE(hd::HelperQX::exists());
    EXPECT_EQ(completions, 1);
}

TEST_F(TutorialTest, LevelThreesPickLessonRunsOnceWithAPickInStock)
{
    startToTitle();
    standInBoard();
    listenForCompletion();
    std::ifstream catalogue(HD_TEST_INSTALL_FOLDER "/data/boosters.json");
    hd::ShopListItems::getInstance().initList(nlohmann::ordered_json::parse(catalogue));
    hd::User::player().setLevel(3);
    auto record = levelRecord(3);
    auto pickButton = pf::make<pf::Quad>(100, 100);
    pickButton->setPosition(300, 1000);
    auto accept = pf::make<pf::Quad>(120, 80);
    accept->setPosition(500, 1000);
    hd::Root3d::instance().addChild(pickButton);
    hd::Root3d::instance().addChild(accept);
    hd::HelperLinks::boosterButton = [pickButton](const std::string& name) -> pf::Ref<pf::DisplayObject> {
        return name == "pick" ? pickButton : nullptr;
    };
    hd::HelperLinks::acceptBoosterButton = [accept]() -> pf::Ref<pf::DisplayObject> { return accept; };

    // Without a pick the lesson is not shown at all.
    hd::UserBoosters::setList(std::vector<hd::UserBooster>{{"2", "", 0, 0}});
    EXPECT_TRUE(hd::HelperQX::getInstance().absenceHelper(*record));
    EXPECT_FALSE(hd::HelperQX::exists());

    hd::UserBoosters::setList(std::vector<hd::UserBooster>{{"2", "", 2, 0}});
    hd::HelperQX& overlay = hd::HelperQX::getInstance();
    ASSERT_FALSE(overlay.absenceHelper(*record));
    overlay.learnGame(nullptr, *record);
    ASSERT_TRUE(hd::HelperQX::onScreen);
    EXPECT_EQ(overlay.currentHint(), "helper_kirka_1");
    // The pick's button is uncovered and may be touched; the board's cell 3, 3 too.
    EXPECT_NE(std::find(overlay.activeHotItems().begin(), overlay.activeHotItems().end(), pickButton),
              overlay.activeHotItems().end());
    driver->advance(5);
    EXPECT_FALSE(hd::HelperQX::refusesTouch(3, 3, std::nullopt));
    // The bar's hot spot is an invisible placeholder: a pointer over it still opens the dark layer for the press.
    pickButton->setVisible(false);
    driver->advance(16);
    const pf::Point spot = pickButton->getBounds(&driver->stage()).center();
    driver->runtime().injectTouch(0, pf::IInputSink::TouchKind::Hover, spot.x, spot.y);
    driver->advance();
    ASSERT_TRUE(overlay.shadowMask());
    EXPECT_FALSE(overlay.shadowMask()->touchable());
    driver->runtime().injectTouch(0, pf::IInputSink::TouchKind::Hover, 50, 50);
    driver->advance();
    EXPECT_TRUE(overlay.shadowMask()->touchable());
    pickButton->setVisible(true);
    EXPECT_TRUE(hd::HelperQX::refusesTouch(2, 3, std::nullopt));

    // Every piece of the board can be uncovered at once.
    const std::size_t before = overlay.hotItems().size();
    overlay.addAllElementsOnField();
    ASSERT_EQ(overlay.hotItems().size(), before + 64);
    EXPECT_EQ(overlay.hotItems()[before], pieces[0]);
    EXPECT_EQ(overlay.hotItems().back(), pieces[63]);

    // The pick chosen: the target cell is uncovered; the cursor on it: the accept button is the only way on.
    overlay.addHintToVegForBoosterTut();
    ASSERT_EQ(overlay.hotItems().size(), 1u);
    EXPECT_EQ(overlay.hotItems()[0], pieces[27]);
    hd::HelperQX::pickIsInRightPosition = true;
    overlay.addHintToAcceptBoosterBtn();
    EXPECT_EQ(overlay.activeHotItems(), (std::vector<pf::Ref<pf::DisplayObject>>{accept}));
    EXPECT_EQ(overlay.hotItems().back(), accept);

    // Accepting applies the pick, and the board ends the step.
    overlay.animateHide();
    driver->advance(SECOND);
    EXPECT_FALSE(hd::HelperQX::exists());
    EXPECT_FALSE(hd::HelperQX::onScreenSessionHelper);
    EXPECT_EQ(completions, 1);

    // The next start of the level shows the lesson no more.
    hd::HelperQX& later = hd::HelperQX::getInstance();
    if (!later.absenceHelper(*record)) {
        later.learnGame(nullptr, *record);
    }
    EXPECT_FALSE(hd::HelperQX::onScreen);
}

TEST_F(TutorialTest, TheFirstMapTutorialEndsOnATapAndOpensLevelOneUnlessTheCurtainIsUp)
{
    startToTitle();
    const pf::Ref<pf::Quad> levelButton = standInMapLevelButton();
    std::vector<std::string> opened;
    hd::HelperLinks::showLevelInfo = [&opened](const std::string& level) { opened.push_back(level); };
    for (bool curtain : {false, true}) {
        opened.clear();
        hd::HelperQX::getInstance().onMapShowHelper();
        EXPECT_TRUE(hd::HelperQX::onScreen);
        driver->advance(5);
        // The tap that ends it is caught by the dark layer, even over the level's button.
        EXPECT_NE(driver->stage().hitTest(levelButton->localToGlobal({60, 60})).get(), levelButton.get());
        driver->tapAt(50, 50);
        EXPECT_FALSE(hd::HelperQX::onScreen);
        hd::LevelLoadingPanel::onScreen = curtain;
        driver->advance(SECOND / 2);
        EXPECT_EQ(opened, curtain ? std::vector<std::string>{} : std::vector<std::string>{"1"});
        hd::LevelLoadingPanel::onScreen = false;
        EXPECT_FALSE(hd::HelperQX::exists());
    }
}

TEST_F(TutorialTest, TheGoldBankNeverStandsUnderALessonWhereNothingCouldCloseIt)
{
    startToTitle();
    standInMapLevelButton();
    hd::HelperLinks::showLevelInfo = [](const std::string&) {};
    const auto bankUp = [] { return hd::BuySeedsPopup::exists() && hd::BuySeedsPopup::instance()->onScreen(); };

    // A lesson that comes up over an open bank closes it.
    hd::BuySeedsPopup::instance()->show();
    driver->advance(SECOND);
    ASSERT_TRUE(bankUp());
    hd::HelperQX::getInstance().onMapShowHelper();
    driver->advance(SECOND);
    EXPECT_TRUE(hd::HelperQX::onScreen);
    EXPECT_FALSE(bankUp());

    // A bank asked for during the lesson opens once the lesson has gone, and the back key then closes it.
    hd::BuySeedsPopup::instance()->show();
    driver->advance(SECOND);
    EXPECT_FALSE(bankUp());
    driver->tapAt(50, 50);
    driver->advance(SECOND);
    EXPECT_FALSE(hd::HelperQX::onScreen);
    EXPECT_TRUE(bankUp());
    driver->pressBack();
    driver->advance(SECOND);
    EXPECT_FALSE(bankUp());
}

TEST_F(TutorialTest, ReturnedGoldNeverStandsUnderALessonWhereItsButtonCouldNotBeReached)
{
    startToTitle();
    standInMapLevelButton();
    hd::HelperLinks::showLevelInfo = [](const std::string&) {};
    const auto announced = [] {
        const pf::Ref<hd::Dialog> popup = hd::Dialog::popup();
        return popup && popup->onScreen() && dynamic_cast<hd::ReturnGoldPopup*>(popup.get()) != nullptr;
    };
    const auto accept = [this] {
        auto use = hd::Dialog::popup()->child<pf::DisplayObject>("btn_use");
        driver->tapAt(use->getBounds(&driver->stage()).center().x, use->getBounds(&driver->stage()).center().y);
        driver->advance(SECOND);
    };
    // The returned gold is added to the stored gold.
    hd::Json& stored = hd::Connection::load();
    stored["user"]["coins"] = 10;
    hd::Connection::save(stored);
    hd::Connection::refundMoneyAmount = 40;

    // Returned gold that the backend announces during a lesson waits for the lesson's end, and is then accepted.
    hd::HelperQX::getInstance().onMapShowHelper();
    driver->advance(SECOND);
    ASSERT_TRUE(hd::HelperQX::onScreen);
    hd::ReturnGoldPopup::instance()->show();
    driver->advance(SECOND);
    EXPECT_FALSE(announced());
    driver->tapAt(50, 50);
    driver->advance(SECOND);
    EXPECT_FALSE(hd::HelperQX::onScreen);
    ASSERT_TRUE(announced());
    accept();
    EXPECT_FALSE(announced());
    EXPECT_EQ(hd::User::player().coins(), 50);

    // A lesson that comes up over the announcement sends it back until the lesson has gone; the gold stays owed.
    hd::Connection::refundMoneyAmount = 30;
    hd::ReturnGoldPopup::instance()->show();
    driver->advance(SECOND);
    ASSERT_TRUE(announced());
    hd::HelperQX::getInstance().onMapShowHelper();
    driver->advance(SECOND);
    ASSERT_TRUE(hd::HelperQX::onScreen);
    EXPECT_FALSE(announced());
    driver->tapAt(50, 50);
    driver->advance(SECOND);
    ASSERT_TRUE(announced());
    accept();
    EXPECT_EQ(hd::User::player().coins(), 80);
}

TEST_F(TutorialTest, WithoutItemsTheDarkPictureIsAPlainQuadOverTheScreen)
{
    startToTitle();
    pf::Ref<pf::DisplayObject> picture = hd::HelperQX::createBGforObject({});
    auto* quad = dynamic_cast<pf::Quad*>(picture.get());
    ASSERT_NE(quad, nullptr);
    EXPECT_DOUBLE_EQ(quad->width(), hd::Dim::W_S + 2);
    EXPECT_DOUBLE_EQ(quad->height(), hd::Dim::H_S + 2);
    EXPECT_DOUBLE_EQ(quad->alpha(), 0.6);
    // A fresh instance cleared at once is dropped, and a hide of one never built tears it down without a fade.
    hd::HelperQX::getInstance().destroyHelper();
    EXPECT_FALSE(hd::HelperQX::exists());
    hd::HelperQX::getInstance().animateHide();
    EXPECT_FALSE(hd::HelperQX::exists());
}

TEST_F(TutorialTest, TheDarkPictureAroundItsItemsIsDrawnTheSameAgainAfterALostContext)
{
    startTitle(720, 1280, true);
    awaitLaunchEnd();
    // A still backdrop over the title, whose own pictures move from frame to frame.
    auto backdrop = pf::make<pf::Quad>(hd::Dim::W_S + 2, hd::Dim::H_S + 2, 0x208020);
    hd::Root3d::instance().addChild(backdrop);
    auto item = pf::make<pf::Quad>(160, 160, 0x3080ff);
    item->setPosition(200, 400);
    hd::Root3d::instance().addChild(item);
    driver->advance(2);
    auto differing = [](const pf::Bitmap& one, const pf::Bitmap& other) {
        EXPECT_EQ(one.byteSize(), other.byteSize());
        std::size_t count = 0;
        for (std::size_t at = 0; at < std::min(one.byteSize(), other.byteSize()); at += 4) {
            for (std::size_t channel = 0; channel < 4; ++channel) {
                if (std::abs(one.data()[at + channel] - other.data()[at + channel]) > 8) {
                    ++count;
                    break;
                }
            }
        }
        return count;
    };
    const pf::Bitmap bare = driver->screenshot();
    pf::Ref<pf::DisplayObject> picture = hd::HelperQX::createBGforObject({item});
    hd::Root3d::instance().addChild(picture);
    driver->advance(2);
    const pf::Bitmap dimmed = driver->screenshot();
    ASSERT_GT(differing(bare, dimmed), 0u) << "the dark picture shows";
    pf::Renderer& renderer = *driver->runtime().renderer();
    renderer.simulateContextLoss();
    renderer.contextRestored();
    driver->advance(2);
    EXPECT_EQ(differing(dimmed, driver->screenshot()), 0u);
    picture->removeFromParent();
    item->removeFromParent();
    backdrop->removeFromParent();
}

TEST_F(TutorialTest, TheBossHintScrollsToTheBossThenUncoversHimAndScrollsBackWhenTapped)
{
    startToTitle();
    auto boss = pf::make<pf::Quad>(120, 140);
    boss->setPosition(400, 500);
    hd::Root3d::instance().addChildAt(boss, 0);
    hd::HelperLinks::currentBossImage = [boss]() -> pf::Ref<pf::DisplayObject> { return boss; };
    std::vector<bool> scrolls;
    hd::HelperLinks::mapGoToCurrentBoss = [&scrolls](bool jump) { scrolls.push_back(jump); };
    int returns = 0;
    hd::HelperLinks::mapGoToCurrentLevel = [&returns] { ++returns; };

    hd::HelperQX::getInstance().onMapAfter_2_Level_ShowHelper();
    EXPECT_TRUE(hd::HelperQX::onScreen);
    EXPECT_EQ(hd::HelperQX::getInstance().currentHint(), "helper_map_1");
    EXPECT_TRUE(scrolls.empty());
    driver->advance(4);
    // First the eased scroll; a second later the jump, with the dark picture holed over the boss.
    EXPECT_EQ(scrolls, std::vector<bool>{false});
    ASSERT_TRUE(hd::HelperQX::getInstance().shadowMask());
    EXPECT_EQ(hd::HelperQX::getInstance().shadowMask()->numChildren(), 0);
    driver->advance(SECOND + 2);
    EXPECT_EQ(scrolls, (std::vector<bool>{false, true}));
    EXPECT_EQ(hd::HelperQX::getInstance().shadowMask()->numChildren(), 1);
    EXPECT_NE(driver->stage().hitTest(boss->localToGlobal({60, 70})).get(), boss.get());
    driver->advance(SECOND);
    driver->tapAt(50, 50);
    driver->advance(SECOND);
    EXPECT_FALSE(hd::HelperQX::exists());
    EXPECT_EQ(returns, 1);
}

TEST_F(TutorialTest, TheOneStepHintsThatNoFlowStartsUncoverTheirPartSayTheirWordAndShowOnce)
{
    startToTitle();
    const auto part = [](double x, double y) {
        auto quad = pf::make<pf::Quad>(100, 60);
        quad->setPosition(x, y);
        hd::Root3d::instance().addChildAt(quad, 0);
        return quad;
    };
    const pf::Ref<pf::Quad> panel = part(200, 300);
    const pf::Ref<pf::Quad> other = part(200, 700);
    const auto shows = [](std::string_view hint) {
        return hd::HelperQX::exists() && hd::HelperQX::getInstance().currentHint() == hint;
    };
    const auto holds = [](const pf::Ref<pf::Quad>& item) {
        const auto& hot = hd::HelperQX::getInstance().hotItems();
        return std::find(hot.begin(), hot.end(), item) != hot.end();
    };
    const auto end = [this] {
        if (hd::HelperQX::exists()) {
            hd::HelperQX::getInstance().destroyHelper(true);
        }
        driver->advance(SECOND);
        EXPECT_FALSE(hd::HelperQX::exists());
        EXPECT_FALSE(hd::HelperQX::onScreen);
    };

    // The level-info button hint: its panel is the one item, hot and active; shown once.
    hd::HelperQX::getInstance().onStartLevelInfo(panel);
    ASSERT_TRUE(shows("helper_button"));
    EXPECT_TRUE(hd::HelperQX::onScreen);
    hd::HelperQX& hint = hd::HelperQX::getInstance();
    EXPECT_TRUE(hint.inHotItems(panel.get()));
    EXPECT_TRUE(hint.onTouchHotItems(panel.get()));
    EXPECT_FALSE(hint.inHotItems(other.get()));
    EXPECT_FALSE(hint.onTouchHotItems(other.get()));
    EXPECT_EQ(hint.shadowMask()->numChildren(), 1);
    // Emptying the dim layer takes its hole away and the arrow with it; the figure can go too, and touches pass.
    driver->advance(SECOND);
    hint.clearShadowMask();
    EXPECT_EQ(hint.shadowMask()->numChildren(), 0);
    hint.hideCat();
    driver->advance(SECOND / 2);
    EXPECT_EQ(hint.layout()->getChild("arrow_big")->alpha(), 0);
    EXPECT_EQ(hint.layout()->getChild("helper")->alpha(), 0);
    EXPECT_FALSE(hint.touchable());
    hint.upInParent();
    end();
    hd::HelperQX::getInstance().onStartLevelInfo(panel);
    EXPECT_FALSE(hd::HelperQX::exists()) << "shown once";

    // The pick purchase hint: only when the gold pays a pick the player lacks; its second stage ends on the buy.
    hd::User::player().setCoins(10);
    hd::HelperQX::getInstance().onStartLevelInfoBoosterPick(panel, 20);
    EXPECT_FALSE(hd::HelperQX::exists()) << "too dear";
    hd::User::player().setCoins(100);
    hd::HelperQX::getInstance().onStartLevelInfoBoosterPick(panel, 20);
    ASSERT_TRUE(shows("helper_buy"));
    EXPECT_TRUE(holds(panel));
    hd::HelperQX::getInstance().onStartLevelInfoBoosterPick_Step_2(other);
    ASSERT_TRUE(shows("helper_buy"));
    EXPECT_TRUE(holds(other));
    EXPECT_FALSE(holds(panel));
    other->dispatchEventWith(std::string(pf::Event::TRIGGERED));
    EXPECT_FALSE(hd::HelperQX::exists()) << "the buy ends it";
    driver->advance(SECOND);

    // The +5 moves hint.
    hd::HelperQX::wasShowPlus_5_Helper = false;
    hd::HelperQX::getInstance().onPlus_5_ShowHelper(panel);
    ASSERT_TRUE(shows("helper_buy_move"));
    EXPECT_TRUE(hd::HelperQX::wasShowPlus_5_Helper);
    EXPECT_TRUE(holds(panel));
    end();

    // The boss damage hint leaves the dialog below usable and ends with the dialog's change.
    hd::HelperQX::getInstance().onSelectBossDamage();
    ASSERT_TRUE(shows("helper_damage_1"));
    EXPECT_FALSE(hd::HelperQX::getInstance().touchable());
    EXPECT_FALSE(hd::HelperQX::getInstance().shadowMask()->touchable());
    hd::Display::dispEvent(hd::GuiEvent::UI_UPDATE_DIALOG);
    driver->advance(SECOND);
    EXPECT_FALSE(hd::HelperQX::exists());

    // The loss hint builds no dim picture; shown once.
    hd::HelperQX::getInstance().onPlayerLoose(panel);
    ASSERT_TRUE(shows("helper_buy_move"));
    EXPECT_TRUE(holds(panel));
    EXPECT_EQ(hd::HelperQX::getInstance().shadowMask()->numChildren(), 0);
    end();
    hd::HelperQX::getInstance().onPlayerLoose(panel);
    EXPECT_FALSE(hd::HelperQX::exists()) << "shown once";

    // The end-of-level bonus goes on at once.
    bool called = false;
    EXPECT_FALSE(hd::HelperQX::getInstance().onHarvestMode([&called] { called = true; }));
    EXPECT_TRUE(called);
    end();

    // The full-screen hint only on the map; the second map step points at level 3.
    hd::HelperQX::getInstance().tutorFullScreen(panel);
    EXPECT_FALSE(hd::HelperQX::exists()) << "not on the title";
    enterMap(5);
    const pf::Ref<pf::Quad> levelButton = standInMapLevelButton();
    hd::HelperQX::getInstance().tutorFullScreen(panel);
    ASSERT_TRUE(shows("helper_fullscreen"));
    EXPECT_TRUE(hd::HelperQX::onScreenFullScreen);
    EXPECT_TRUE(holds(panel));
    end();
    hd::HelperQX::getInstance().initSingleStep(true);
    const int step = hd::HelperQX::getInstance().currentStep();
    hd::HelperQX::getInstance().showNextStepOnMap();
    ASSERT_TRUE(shows("helper_use_seeds"));
    EXPECT_EQ(hd::HelperQX::getInstance().currentStep(), step + 1);
    EXPECT_TRUE(hd::HelperQX::getInstance().hotItems().empty());
    EXPECT_TRUE(hd::HelperQX::getInstance().layout()->getChild("arrow_big")->visible());
    end();
}

} // namespace
