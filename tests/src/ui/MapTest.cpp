#include "ui/Map.h"
#include "AppLinks.h"
#include "Display.h"
#include "Main.h"
#include "Res.h"
#include "data/Booster.h"
#include "data/Game.h"
#include "data/LocationList.h"
#include "data/RecordLinks.h"
#include "data/ShopListItems.h"
#include "data/User.h"
#include "data/UserBoosters.h"
#include "data/Userlevels.h"
#include "modules/Root3d.h"
#include "modules/Root3dAsset.h"
#include "net/Connection.h"
#include "net/HelpStatus.h"
#include "net/ImageLoader.h"
#include "net/NetworkEvent.h"
#include "net/mobile/NetworkChecker.h"
#include "net/socialapi/FriendsAllList.h"
#include "net/socialapi/FriendsAppList.h"
#include "net/socialapi/Networks/SocApiNetwork.h"
#include "net/socialapi/SocApiUser.h"
#include "net/socialapi/ZelSocApi.h"
#include "platform/core/Clock.h"
#include "platform/core/Timer.h"
#include "platform/desktop/DeploymentSettings.h"
#include "platform/desktop/Runtime.h"
#include "platform/device/DeviceServices.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Image.h"
#include "platform/display/Juggler.h"
#include "platform/display/MovieClip.h"
#include "platform/display/PinchGesture.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"
#include "platform/display/TextureAtlas.h"
#include "platform/display/gl/Renderer.h"
#include "platform/http/HttpClient.h"
#include "platform/vector/SvgDocument.h"
#include "platform/vector/VectorSymbol.h"
#include "tests/src/ui/GameFixture.h"
#include "tests/support/FakeSocialNetwork.h"
#include "tests/support/GameServerPeer.h"
#include "tests/support/ScenarioDriver.h"
#include "ui/Container.h"
#include "ui/buttons/Button.h"
#include "ui/buttons/ButtonWithPrice.h"
#include "ui/dialogs/CustomPopup.h"
#include "ui/dialogs/Dialog.h"
#include "ui/dialogs/level/LevelInfoDialog.h"
#include "ui/dialogs/level/NoMoreLivesDialog.h"
#include "ui/dialogs/level/QuestConditions.h"
#include "ui/dialogs/lists/TopFriendsPanel.h"
#include "ui/dialogs/shop/ShopItemKinds.h"
#include "ui/map/Chip3d.h"
#include "ui/map/MapAnimatorQX.h"
#include "ui/map/MapLevel.h"
#include "ui/panels/LevelLoadingPanel.h"
#include "ui/panels/MainPanelMobile.h"
#include "ui/panels/MapPanelLinks.h"
#include "ui/popup/PurchaseProofPopUp.h"
#include "ui/popup/SubscriptionPopUp.h"
#include "ui/popup/seeds/BuySeedsPopup.h"
#include "ui/social/SocNetworkPanelMobile.h"
#include "ui/tutorial/HelperLinks.h"
#include "utils/Dim.h"
#include "utils/JsonRead.h"
#include "utils/LangManager.h"
#include "utils/Log.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <numbers>

namespace {

/// Half a second and two seconds at 30 frames a second.
constexpr int WALK_DELAY_FRAMES = 15;
constexpr int WALK_FRAMES = 60;

/// The real game taken from the title to the map, with every level of the locations file open to the player's record.
class MapTest : public hd::test::GameTest {
protected:
    void forget() override
    {
        GameTest::forget();
        hd::LevelInfoDialog::shown = 0;
        hd::LevelInfoDialog::started = 0;
    }

    void openTitle(int width, int height)
    {
        startTitle(width, height);
        driver->advance(30);
        openAllLevels();
    }

    void startMap(int level, int width = 720, int height = 1280)
    {
        openTitle(width, height);
        enterMap(level);
    }

    static hd::Map& map() { return *hd::Map::getInstance(); }
    static hd::MapLevel& button(int level) { return *map().getMapLevelByID(level); }
};

TEST(MapStarRule, CountsStrictlyAboveTheSecondAndThirdTargets)
{
    const std::array<int, 3> targets{100, 150, 180};
    const std::pair<int, int> cases[] = {{0, 0}, {50, 1}, {100, 1}, {150, 1}, {151, 2}, {180, 2}, {181, 3}, {-7, 1}};
    for (const auto& [score, stars] : cases) {
        EXPECT_EQ(hd::Map::getStar(score, targets), stars) << "score " << score;
    }
}

TEST_F(MapTest, NinetyButtonsStandOnTheirLocationsClearingsAndTheStripsJoinWithoutAGap)
{
    startMap(1);
    hd::Map& m = map();
    ASSERT_EQ(m.levels().size(), 90u);
    EXPECT_FALSE(hd::Map::need_unlocer);
    EXPECT_EQ(hd::Map::LVLNUM, 90);
    for (int level = 1; level <= 90; ++level) {
        const hd::MapLevel& b = button(level);
        EXPECT_EQ(b.name(), std::to_string(level));
        const int location = (level - 1) / 15 + 1;
        // Each plate lies inside its own location's strip and inside the level layer's width.
        EXPECT_LE(b.y() + b.drawnHeight(), -760.0 * (location - 1)) << level;
        EXPECT_GE(b.y(), -760.0 * location) << level;
        EXPECT_GE(b.x(), 0) << level;
        EXPECT_LE(b.x() + b.drawnWidth(), 760) << level;
    }
    // Location 3 takes its points from "levels_mob": level 31 is its first.
    const hd::AssetClass found = hd::Res::get("Location_3");
    pf::VectorSymbol layout(found.document, found.document->findClass(found.name));
    const pf::VectorPart* point = layout.part("levels_mob")->symbol()->part("l1");
    EXPECT_EQ(button(31).x(), std::round(point->x()));
    EXPECT_EQ(button(31).y(), std::round(point->y() - 2 * 760));
    EXPECT_EQ(button(16).y(), std::round(button(16).y()));

    // The strips of the window stand one above the other, each a unit taller so that they overlap.
    const auto& strips = m.mapBG()->children();
    ASSERT_GE(strips.size(), 3u);
    EXPECT_EQ(strips.front()->name(), "ground");
    for (const auto& holder : strips) {
        auto* sprite = dynamic_cast<pf::Sprite*>(holder.get());
        if (!sprite) {
            continue;
        }
        const double n = -holder->y() / 760;
        EXPECT_DOUBLE_EQ(n, std::round(n));
        EXPECT_NEAR(sprite->getChildAt(0)->height(), 761, 0.5);
        EXPECT_NEAR(sprite->getChildAt(0)->width(), 1500 * 760.0 / 900, 0.5);
    }
}

TEST_F(MapTest, AButtonShowsItsKindStateNumberFontAndStars)
{
    openTitle(720, 1280);
    // Scores just above level 1's second target, then its third, whatever the levels file sets them to.
    const std::shared_ptr<hd::Json> levelOne = hd::Game::getLevelById(1);
    ASSERT_TRUE(levelOne);
    const int second = hd::JsonRead::toInt((*levelOne)["scoreTargets"][1]);
    const int third = hd::JsonRead::toInt((*levelOne)["scoreTargets"][2]);
    hd::Userlevels::saveLevelRecord(1, second + 1);
    hd::Userlevels::saveLevelRecord(2, 0);
    enterMap(12);
    struct Case {
        int level;
        const char* icon;
        bool enabled;
        const char* font;
        int stars;
    };
    const Case cases[] = {
        {1, "normal_select", true, "fontMap", 2}, // passed, above the second target
        {2, "normal_select", true, "fontMap", 0}, // a score of 0 earns nothing
        {12, "timel_unlock", true, "fontMap", 0}, // the current timed level
        {13, "normal_lock", false, "fontMapWite", 0}, {16, "ingred_lock", false, "fontMapWite", 0},
    };
    for (const Case& c : cases) {
        const hd::MapLevel& b = button(c.level);
        EXPECT_EQ(b.iconName(), c.icon) << c.level;
        EXPECT_EQ(b.enabled(), c.enabled) << c.level;
        ASSERT_TRUE(b.getTextField()) << c.level;
        EXPECT_EQ(b.getTextField()->text(), std::to_string(c.level));
        EXPECT_EQ(b.getTextField()->fontName(), c.font) << c.level;
        EXPECT_DOUBLE_EQ(b.alpha(), c.enabled ? 1 : 0.6) << c.level;
        EXPECT_EQ(b.stars()->numChildren(), c.stars) << c.level;
        EXPECT_EQ(hd::Map::starsOnLevel[static_cast<std::size_t>(c.level - 1)], c.stars);
        EXPECT_EQ(b.stars()->parent() != nullptr, c.stars > 0) << c.level;
    }
    // Two stars sit 10 units right of where three would.
    EXPECT_DOUBLE_EQ(button(1).stars()->x(), std::round(button(1).x() + (button(1).drawnWidth() - 54) / 2 + 6 + 10));

    // A third star pops in 1.5 s after the redraw; a cleaned button pops in every star again.
    hd::Userlevels::saveLevelRecord(1, third + 1);
    button(1).update(false);
    ASSERT_EQ(button(1).stars()->numChildren(), 3);
    EXPECT_DOUBLE_EQ(button(1).stars()->getChildAt(2)->alpha(), 0);
    EXPECT_DOUBLE_EQ(button(1).stars()->getChildAt(0)->alpha(), 1);
    driver->advance(44);
    EXPECT_DOUBLE_EQ(button(1).stars()->getChildAt(2)->alpha(), 0);
    driver->advance(40);
    EXPECT_GT(button(1).stars()->getChildAt(2)->alpha(), 0.9);
    button(1).clean();
    EXPECT_TRUE(button(1).cleaned());
    EXPECT_FALSE(button(1).parent());
    EXPECT_EQ(button(1).stars()->numChildren(), 0);
    button(1).clean();
    button(1).update(false);
    EXPECT_DOUBLE_EQ(button(1).stars()->getChildAt(0)->alpha(), 0);
}

TEST_F(MapTest, TheFeaturesThatNothingStartsStillWorkWhenCalled)
{
    startMap(8);
    // The winner's gold plate and two sparkles, replaced on a second call and gone with the drawings.
    hd::MapLevel& passed = button(3);
    passed.setLevelGolg();
    passed.setLevelGolg();
    EXPECT_TRUE(passed.winner());
    ASSERT_TRUE(passed.containerBlink());
    EXPECT_EQ(passed.containerBlink()->numChildren(), 2);
    EXPECT_EQ(map().lvlShines()->getChildIndex(passed.containerBlink().get()), map().lvlShines()->numChildren() - 1);
    passed.clean();
    EXPECT_FALSE(passed.containerBlink());

    // A closed hard level brings the level that opens it into view, then blinks.
    auto hard = pf::make<hd::MapLevel>("10001", true);
    EXPECT_EQ(hard->openingLevel(), 6);
    EXPECT_FALSE(hard->stars());
    hard->addHintToOpen();
    EXPECT_FALSE(hard->addTexture());
    driver->advance(16);
    ASSERT_TRUE(hard->addTexture());
    const double lit = hard->addTexture()->alpha();
    driver->advance(10);
    EXPECT_LT(hard->addTexture()->alpha(), lit);
}

TEST_F(MapTest, TheMapsMembersThatOnlyTheTutorialOrNothingCallsMoveStopAndShowTheMap)
{
    startMap(30);
    hd::Map& m = map();
    // The tutorial's view of a button is the button itself.
    EXPECT_EQ(m.returnImageLevels(3), m.levelRef(3));
    EXPECT_FALSE(m.returnImageLevels(91));

    // The tutorial's scroll to the boss's level and back to the player's.
    const auto boss = m.getLevelPosition("7");
    const int before = m.mapTY();
    hd::HelperLinks::mapGoToCurrentBoss(true);
    EXPECT_EQ(m.y(), m.mapTY());
    EXPECT_LT(std::abs(m.mapTY() - boss.first), std::abs(before - boss.first));
    hd::HelperLinks::mapGoToCurrentLevel();
    EXPECT_EQ(m.mapTY(), before);
    ASSERT_TRUE(driver->advanceUntil([&] { return m.y() == m.mapTY(); }, 120));

    // The tutorial's level info is a tap on the button.
    hd::HelperLinks::showLevelInfo("5");
    EXPECT_TRUE(hd::Map::IS_LEVEL_INFO_SHOWN);
    ASSERT_TRUE(driver->advanceUntil([] { return hd::LevelInfoDialog::shown > 0; }, 60));
    EXPECT_EQ(hd::LevelInfoDialog::levelData().id, 5);

    // The clouds go and come back.
    ASSERT_TRUE(m.cloudsVisible());
    m.setCloudsVisible(false);
    EXPECT_FALSE(m.clouds()->visible());
    m.setCloudsVisible(true);
    EXPECT_TRUE(m.clouds()->visible());

    // Stopping the map's clock takes the shines away; playing it starts the clock again.
    ASSERT_TRUE(hd::Map::juggler());
    m.addlvlShineToCurrentLevel(&button(30));
    ASSERT_TRUE(m.currentShine() || m.selectedLevelShine());
    m.fullAnimationStop();
    EXPECT_FALSE(pf::Juggler::main().contains(hd::Map::juggler().get()));
    EXPECT_FALSE(m.currentShine());
    EXPECT_FALSE(m.selectedLevelShine());
    m.fullAnimationPlay();
    m.fullAnimationPlay();
    EXPECT_TRUE(pf::Juggler::main().contains(hd::Map::juggler().get()));

    // A burst of sparks goes into the star layer.
    hd::MapLevel& five = button(5);
    const int stars = m.lvlStars()->numChildren();
    five.showParticles();
    EXPECT_GT(m.lvlStars()->numChildren(), stars);

    // A disposed button takes its gold plate's sparkles with it.
    auto gold = pf::make<hd::MapLevel>("12", false);
    gold->setLevelGolg();
    ASSERT_TRUE(gold->containerBlink());
    pf::Ref<pf::Sprite> blink = gold->containerBlink();
    gold->dispose();
    EXPECT_FALSE(gold->containerBlink());
    EXPECT_FALSE(blink->parent());
}

TEST_F(MapTest, AHardLevelOpensOnceThePlayerReachesItsOpeningLevelAndATapOnAClosedOneHints)
{
    startMap(40);
    auto open = pf::make<hd::MapLevel>("10001", true);
    auto closed = pf::make<hd::MapLevel>("10004", true);
    ASSERT_EQ(open->openingLevel(), 6);
    ASSERT_EQ(closed->openingLevel(), 53);
    EXPECT_FALSE(open->isOpenLevel());
    for (const pf::Ref<hd::MapLevel>& hard : {open, closed}) {
        hard->checkOpenLevel();
    }
    EXPECT_TRUE(open->isOpenLevel());
    EXPECT_TRUE(open->isOpen());
    EXPECT_FALSE(closed->isOpenLevel());
    EXPECT_FALSE(closed->isOpen());
    // Drawn again, the open one wears its own shine in the shine layer; drawn once more, a new shine replaces it.
    EXPECT_FALSE(open->ownShine());
    open->update(true);
    pf::Ref<pf::MovieClip> shine = open->ownShine();
    ASSERT_TRUE(shine);
    EXPECT_EQ(shine->parent(), map().lvlShines().get());
    open->update(true);
    EXPECT_NE(open->ownShine(), shine);
    EXPECT_FALSE(shine->parent());
    closed->update(true);
    EXPECT_FALSE(closed->ownShine());

    // The map's own hard buttons stay closed: a tap hints at the level that opens them and asks for nothing.
    map().buildHardcorePoints();
    hd::MapLevel* three = map().getMapLevelHardcoreFromID(3);
    ASSERT_TRUE(three);
    three->checkOpenLevel();
    EXPECT_FALSE(three->isOpen());
    three->dispatchEventWith(std::string(pf::Event::TRIGGERED));
    EXPECT_FALSE(hd::Map::IS_LEVEL_INFO_SHOWN);
}

TEST_F(MapTest, TheRoadBlocksAndHardLevelsThatTheMapLeavesOutAreBuiltWhenAsked)
{
    startMap(50);
    EXPECT_FALSE(hd::Map::need_unlocer);
    EXPECT_TRUE(map().unlockers().empty());
    EXPECT_TRUE(map().hardcoreLevels().empty());

    // One road block after each locked location but the last, each over the road of its own location.
    std::vector<int> opened;
    hd::Map::openRoadBlock = [&opened](int k) { opened.push_back(k); };
    map().buildUnlockerPoints();
    ASSERT_EQ(map().unlockers().size(), 3u);
    struct Block {
        int number;
        int location;
        std::string_view frame;
        bool text;
    };
    const Block blocks[] = {{46, 3, "2", false}, {61, 4, "1", true}, {76, 5, "1", true}};
    for (std::size_t k = 0; k < 3; ++k) {
        const hd::MapLevel& block = *map().unlockers()[k];
        const Block& want = blocks[k];
        EXPECT_EQ(block.id(), "u" + std::to_string(k + 1));
        EXPECT_EQ(block.numberLevel(), want.number);
        EXPECT_FALSE(block.stars());
        EXPECT_LT(block.y(), -hd::Map::STRIP * (want.location - 1) - hd::Map::STRIP / 2) << k;
        EXPECT_GT(block.y(), -hd::Map::STRIP * want.location - hd::Map::STRIP / 2) << k;
        EXPECT_EQ(block.iconName(), "unlocer");
        ASSERT_TRUE(block.containerAvatar()) << k;
        EXPECT_EQ(block.containerAvatar()->frame(), want.frame);
        EXPECT_DOUBLE_EQ(block.containerAvatar()->scaleX(), 0.43);
        EXPECT_EQ(block.containerAvatar()->parent(), map().lvlIcons().get());
        auto text = block.containerAvatar()->child<pf::TextField>("text");
        ASSERT_TRUE(text);
        EXPECT_EQ(text->text(), want.text ? hd::LangManager::get("closed_roadblock") : "") << k;
    }
    // A road block behind the player opens nothing; one ahead opens its dialog.
    for (const pf::Ref<hd::MapLevel>& block : map().unlockers()) {
        block->dispatchEventWith(std::string(pf::Event::TRIGGERED));
    }
    EXPECT_EQ(opened, (std::vector<int>{2, 3}));
    hd::Map::openRoadBlock = nullptr;
    map().unlockers()[1]->clean();
    EXPECT_FALSE(map().unlockers()[1]->containerAvatar());

    // A hard level in every location from the second on; without layouts of their own they stand on the stand-in's
    // point of their location.
    map().buildHardcorePoints();
    ASSERT_EQ(map().hardcoreLevels().size(), 5u);
    ASSERT_TRUE(map().hardcoreLevel());
    EXPECT_EQ(map().hardcoreLevel()->parent(), map().mapLvls().get());
    hd::MapLevel* three = map().getMapLevelHardcoreFromID(3);
    ASSERT_TRUE(three);
    EXPECT_TRUE(three->hardcore());
    EXPECT_DOUBLE_EQ(three->y() - map().getMapLevelHardcoreFromID(2)->y(), -hd::Map::STRIP);
    EXPECT_FALSE(map().getMapLevelHardcoreFromID(1));

    // Without lives a hard level asks for the no-lives dialog; with them only the curtain comes.
    hd::Main::player().setLife(0);
    auto noLivesAsked = [] {
        const auto& queued = hd::Dialog::queue();
        return std::count_if(queued.begin(), queued.end(),
                             [](const auto& dialog) { return dialog->name() == "NoMoreLivesDialog"; });
    };
    map().showHardcoreLevelInfo("10003");
    EXPECT_EQ(noLivesAsked(), 1);
    EXPECT_EQ(hd::NoMoreLivesDialog::getInstance()->showLevel(), "10003");
    EXPECT_FALSE(hd::LevelLoadingPanel::onScreen);
    hd::Main::player().setLife(5);
    map().showHardcoreLevelInfo("10003");
    EXPECT_EQ(noLivesAsked(), 1);
    EXPECT_TRUE(hd::LevelLoadingPanel::onScreen);
}

TEST_F(MapTest, ATournamentWinnerTurnsTheLevelsBeforeTheLastGoldAndTheTipTellsTheState)
{
    startMap(8);
    button(3).update(true);
    EXPECT_EQ(button(3).tournamentHint(), hd::LangManager::get("tournament_open"));
    button(20).setEnabled(false);
    EXPECT_EQ(button(20).tournamentHint(), hd::LangManager::getText("tournament_close", "20"));
    auto winner = std::make_shared<hd::SocApiUser>();
    winner->first_name = "Olga";
    winner->last_name = "Petrova";
    button(5).setWinnerUser(winner, 1200);
    EXPECT_EQ(button(5).tournamentHint(),
              hd::LangManager::getText("tournament_name_winner", "Olga", "Petrova", "1200"));
    EXPECT_FALSE(button(4).winner());

    // The player's own win: every level but the map's last wears the gold plate.
    button(3).setLevelGolg();
    EXPECT_EQ(button(3).tournamentHint(), hd::LangManager::get("tournament_user_winner"));
    button(3).setWinnerUser(winner, 1500);
    for (int level : {1, 2, 45, 89}) {
        EXPECT_TRUE(button(level).winner()) << level;
    }
    EXPECT_FALSE(button(90).winner());
    button(3).update(true);
    EXPECT_EQ(button(3).plate()->texture(),
              hd::Root3dAsset::getAtlas(hd::Root3dAsset::ATLAS_MAP)->getTexture("bg_level"));
}

TEST_F(MapTest, TheDecorationLoopsThatNoLocationBuildsTakeTurnsAndPauseBetweenRuns)
{
    startMap(8);
    // Clips of 40 frames that run for one second.
    std::vector<pf::Ref<pf::Texture>> frames =
        hd::Root3dAsset::getAtlas(hd::Root3dAsset::ATLAS_MAP)->getTextures("location_shine");
    ASSERT_FALSE(frames.empty());
    while (frames.size() < 40) {
        frames.push_back(frames[frames.size() % 20]);
    }
    auto clip = [&frames] {
        auto made = pf::make<pf::MovieClip>(frames, 40);
        pf::Juggler::main().add(made);
        return made;
    };
    auto first = clip();
    auto second = clip();
    hd::MapAnimatorQX::startCrocodiles(first, second);
    EXPECT_TRUE(first->visible());
    EXPECT_FALSE(second->visible());
    EXPECT_FALSE(second->isPlaying());
    EXPECT_EQ(first->currentFrame(), hd::MapAnimatorQX::CROCODILE_START);
    ASSERT_TRUE(driver->advanceUntil([&] { return !first->isPlaying(); }, 40));
    EXPECT_FALSE(first->visible());
    EXPECT_EQ(first->currentFrame(), hd::MapAnimatorQX::CROCODILE1_REST);
    // Within three seconds the second takes its turn, and at its end it rests in view.
    ASSERT_TRUE(driver->advanceUntil([&] { return second->visible() && second->isPlaying(); }, 92));
    EXPECT_FALSE(first->visible());
    // What the second shows the moment its run ends, before the pause that may be over in the same frame.
    bool restsInView = false;
    int restFrame = -1;
    auto watcher = pf::make<pf::Sprite>();
    second->addEventListener(pf::Event::COMPLETE, watcher.get(), [&](pf::Sprite&) {
        restsInView = second->visible() && !second->isPlaying();
        restFrame = second->currentFrame();
    });
    ASSERT_TRUE(driver->advanceUntil([&] { return restFrame >= 0; }, 40));
    EXPECT_TRUE(restsInView);
    EXPECT_EQ(restFrame, hd::MapAnimatorQX::CROCODILE2_REST);
    ASSERT_TRUE(driver->advanceUntil([&] { return first->isPlaying(); }, 92));
    EXPECT_TRUE(first->visible());
    EXPECT_FALSE(second->visible());

    // The pig rests one to five seconds between its runs.
    auto pig = clip();
    hd::MapAnimatorQX::startPig(pig);
    ASSERT_TRUE(driver->advanceUntil([&] { return !pig->isPlaying(); }, 40));
    driver->advance(28);
    EXPECT_FALSE(pig->isPlaying());
    EXPECT_TRUE(driver->advanceUntil([&] { return pig->isPlaying(); }, 125));
    // The animated boss rests two to seven seconds between its runs once its loop is armed.
    hd::MapAnimatorQX::updateListeners();
    auto boss = clip();
    hd::MapAnimatorQX::currentBossImage_web() = boss;
    boss->stop();
    hd::MapAnimatorQX::updateListeners();
    EXPECT_TRUE(boss->isPlaying());
    ASSERT_TRUE(driver->advanceUntil([&] { return !boss->isPlaying(); }, 40));
    driver->advance(58);
    EXPECT_FALSE(boss->isPlaying());
    EXPECT_TRUE(driver->advanceUntil([&] { return boss->isPlaying(); }, 160));
    hd::MapAnimatorQX::currentBossImage_web().reset();
    for (const auto& made : {first, second, pig, boss}) {
        pf::Juggler::main().remove(made.get());
    }

    // A footprint points along the cat's way.
    EXPECT_NEAR(hd::MapAnimatorQX::footprintAngle({0, 10}, {0, 0}), 0, 1e-9);
    EXPECT_NEAR(hd::MapAnimatorQX::footprintAngle({10, 0}, {0, 0}), -std::numbers::pi / 2, 1e-9);
    pf::Ref<pf::Image> paw = hd::MapAnimatorQX::makeFootprint();
    EXPECT_DOUBLE_EQ(paw->scaleX(), hd::MapAnimatorQX::FOOTPRINT_SCALE);
    EXPECT_FALSE(paw->touchable());
    EXPECT_DOUBLE_EQ(paw->pivotX(), paw->texture()->width() / 2);
    // Nothing is laid along a walk: no footprint joins the scene.
    std::function<int(const pf::DisplayObject&)> objects = [&objects](const pf::DisplayObject& object) {
        int count = 1;
        if (const auto* holder = dynamic_cast<const pf::DisplayObjectContainer*>(&object)) {
            for (int i = 0; i < holder->numChildren(); ++i) {
                count += objects(*holder->getChildAt(i));
            }
        }
        return count;
    };
    const int scene = objects(driver->stage());
    hd::MapAnimatorQX::drawPaws({100, 700}, {300, 500});
    driver->advance(2);
    EXPECT_EQ(objects(driver->stage()), scene);

    // A tween stopped by the chips' handler leaves its target where it was.
    auto target = pf::make<pf::Sprite>();
    pf::Juggler::main().tween(target, 1, {{"x", 100.0}});
    driver->advance(5);
    const double stopped = target->x();
    hd::Chip3d::TweenDisableHandler(target.get());
    driver->advance(20);
    EXPECT_DOUBLE_EQ(target->x(), stopped);
    EXPECT_FALSE(pf::Juggler::main().containsTweens(target.get()));
}

TEST_F(MapTest, BoundsHoldTheViewInsideTheStripsAndBelowThePlayersLocation)
{
    startMap(40);
    hd::Map& m = map();
    const double z = hd::Dim::mapScale;
    const pf::Rectangle& bounds = m.mapBounds();
    EXPECT_NEAR(bounds.top(), hd::Dim::H_S / z - m.bottomLift(), 1e-9);
    EXPECT_NEAR(bounds.bottom(), 3 * 760 + 200 * 760.0 / 900, 1e-6);
    EXPECT_NEAR(bounds.right(), 253, 1e-9);
    EXPECT_NEAR(bounds.left(), -1266 + 253 + hd::Dim::W_S / z, 1e-9);
    // The cloud's top edge lies 150 art units above the highest view's top.
    EXPECT_NEAR(m.clouds()->y(), -3 * 760 - 350 * 760.0 / 900, 1e-6);

    // A target beyond the bounds is cut to them; the ease lands on it exactly.
    m.mapGo(100000, -100000);
    EXPECT_EQ(m.mapTY(), static_cast<int>(bounds.bottom()));
    EXPECT_EQ(m.mapTX(), static_cast<int>(bounds.left()));
    ASSERT_TRUE(driver->advanceUntil([&] { return !m.easing(); }, 120));
    EXPECT_EQ(m.y(), m.mapTY());
    EXPECT_EQ(m.x(), m.mapTX());

    // A pinch step widens the bottom to 280 above the location; the next cloud placement brings it back.
    m.updateMapBounds();
    EXPECT_NEAR(m.mapBounds().bottom(), 3 * 760 + 280, 1e-9);
    m.updateMap();
    EXPECT_NEAR(m.mapBounds().bottom(), 3 * 760 + 200 * 760.0 / 900, 1e-6);
}

TEST_F(MapTest, NumbersTooSmallToReadAreHiddenAndComeBack)
{
    startMap(10);
    hd::Map& m = map();
    ASSERT_TRUE(m.lvlNums()->visible());
    // On a screen this dense the numbers' 25-unit boxes are under 3 mm; the test runs on a change of the zoom only.
    hd::Dim::DPI = 2000;
    m.updateMapBounds();
    EXPECT_TRUE(m.lvlNums()->visible());
    hd::Dim::mapScale += 0.1;
    m.updateMapBounds();
    EXPECT_FALSE(m.lvlNums()->visible());
    hd::Dim::DPI = 160;
    hd::Dim::mapScale -= 0.1;
    m.updateMapBounds();
    EXPECT_TRUE(m.lvlNums()->visible());
}

TEST_F(MapTest, OnATallScreenInLocationOneTheMapCannotScrollAndTheCloudRises)
{
    startMap(1);
    hd::Map& m = map();
    const double top = hd::Dim::H_S / hd::Dim::mapScale - m.bottomLift();
    ASSERT_GT(top, 760 + 200 * 760.0 / 900);
    EXPECT_DOUBLE_EQ(m.mapBounds().bottom(), m.mapBounds().top());
    EXPECT_NEAR(m.cloudsYDelta(), 760 + 200 * 760.0 / 900 - top, 1e-6);
    EXPECT_NEAR(m.clouds()->y(), -760 - 350 * 760.0 / 900 + m.cloudsYDelta(), 1e-6);
    m.mapGo(5000, static_cast<int>(m.x()), true);
    EXPECT_EQ(m.y(), std::trunc(top));
}

// The panel's bottom bar grows with the screen's long side: on a tall phone it used to cover level 1's button,
// where the first lesson points. The lowest view now rises over a strip of lawn until the button stands clear.
TEST_F(MapTest, AtTheLowestViewLevelOnesButtonStandsClearOfThePanelsBottomBar)
{
    for (const auto& [width, height] : {std::pair{720, 1280}, std::pair{1080, 2400}, std::pair{540, 960}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        startMap(1, width, height);
        hd::Map& m = map();
        m.mapGo(-100000, static_cast<int>(m.x()), true);
        auto panel = std::dynamic_pointer_cast<hd::MainPanelMobile>(hd::MainPanel::instance());
        ASSERT_TRUE(panel);
        const pf::Rectangle level = button(1).getBounds(nullptr);
        const double barTop =
            std::min({panel->btnShop()->getBounds(nullptr).top(), panel->btnSettings()->getBounds(nullptr).top()});
        EXPECT_LE(level.bottom(), barTop);
        EXPECT_GT(level.top(), 0);
        // The lawn fills what opens under the first location.
        ASSERT_GT(m.bottomLift(), 0);
        EXPECT_NEAR(m.getChildByName("lawnBelow")->height(), m.bottomLift(), 1e-9);
        EXPECT_TRUE(m.getChildByName("lawnBelow")->visible());
        EXPECT_TRUE(m.getChildByName("footBelow")->visible());
        TearDown();
        SetUp();
    }
}

// Turned, the view is short and the bar's buttons stand in the corners: the lowest view ends with the first location,
// level 1 stands between the buttons, and the first location's top levels stand below the lives and gold counters.
TEST_F(MapTest, TurnedTheLowestViewShowsTheWholeFirstLocationBetweenThePanelsParts)
{
    for (const auto& [width, height] : {std::pair{1920, 1080}, std::pair{1024, 768}, std::pair{1280, 720}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        startMap(1, width, height);
        hd::Map& m = map();
        m.mapGoToCurrentLevel(true);
        m.mapGo(-100000, static_cast<int>(m.x()), true);
        EXPECT_EQ(m.bottomLift(), 0);
        EXPECT_FALSE(m.getChildByName("lawnBelow")->visible());
        EXPECT_FALSE(m.getChildByName("footBelow")->visible());
        auto panel = std::dynamic_pointer_cast<hd::MainPanelMobile>(hd::MainPanel::instance());
        ASSERT_TRUE(panel);
        const pf::Rectangle first = button(1).getBounds(nullptr);
        EXPECT_GT(first.top(), 0);
        EXPECT_LE(first.bottom(), height);
        for (const pf::Rectangle& part :
             {panel->btnShop()->getBounds(nullptr), panel->btnSettings()->getBounds(nullptr),
              panel->socNetworkPanel()->getBounds(nullptr)}) {
            EXPECT_FALSE(first.intersects(part));
        }
        const pf::Rectangle counters =
            panel->panelLife()->getBounds(nullptr).united(panel->panelSeeds()->getBounds(nullptr));
        for (int level = 2; level <= 10; ++level) {
            const pf::Rectangle shown = button(level).getBounds(nullptr);
            EXPECT_FALSE(shown.intersects(counters)) << "level " << level;
        }
        TearDown();
        SetUp();
    }
}

TEST_F(MapTest, TheWindowKeepsOnlyTheStripsAndAtlasesNearTheViewAndDrawsTheLocationsOnScreen)
{
    startMap(75);
    hd::Dim::HD = false;
    hd::Map& m = map();
    ASSERT_EQ(m.maxLocInScreen(), 3);
    m.mapGo(5 * 760 - 100, static_cast<int>(m.x()), true);
    EXPECT_EQ(m.visLoc(), 5);
    EXPECT_EQ(m.topLocInScreen(), 5);
    EXPECT_EQ(m.bottomLocInScreen(), 2);
    EXPECT_EQ(m.mapBG()->numChildren(), 1 + 3);
    EXPECT_DOUBLE_EQ(m.mapBG()->getChildAt(0)->y(), -5 * 760);
    EXPECT_NEAR(m.mapBG()->getChildAt(0)->height(), 3 * 760, 1e-9);
    EXPECT_FALSE(hd::Root3dAsset::isAtlasLoaded("map_loc1"));
    EXPECT_FALSE(hd::Root3dAsset::isAtlasLoaded("map_loc6"));
    EXPECT_TRUE(hd::Root3dAsset::isAtlasLoaded("map_loc5"));
    // The active window begins with the location above the lowest one.
    EXPECT_EQ(m.minActiveLevel(), 31);
    EXPECT_EQ(m.maxActiveLevel(), 75);
    EXPECT_TRUE(button(31).updated());
    EXPECT_TRUE(button(30).cleaned());
    EXPECT_FALSE(button(30).parent());

    // From the last location the view reaches the sky garden's foot, drawn under the clouds.
    hd::Main::player().setLevel(90);
    m.updateMap(true);
    m.mapGo(100000, static_cast<int>(m.x()), true);
    EXPECT_EQ(m.visLoc(), 7);
    EXPECT_DOUBLE_EQ(m.mapBG()->getChildAt(0)->y(), -7 * 760);
}

TEST_F(MapTest, ADragMovesTheTargetAndATapSoonAfterOpensNothing)
{
    startMap(40);
    hd::Map& m = map();
    const int before = m.mapTY();
    const pf::Sprite& root = *hd::Root3d::instance().gameContainer();
    const double rootUnits = root.globalToLocal({0, 100}).y - root.globalToLocal({0, 0}).y;
    // A drag of 100 pixels up the screen moves the target by 100 root units, so the view shows lower levels.
    driver->swipe("lvlBacks/38", 0, -100);
    EXPECT_NEAR(m.mapTY(), before - rootUnits, 4);
    EXPECT_TRUE(m.dragBack());
    EXPECT_FALSE(hd::Map::IS_LEVEL_INFO_SHOWN);
    ASSERT_TRUE(driver->advanceUntil([&] { return !m.easing(); }, 120));
    // 100 ms after the drag the buttons take taps again.
    driver->advance(4);
    EXPECT_FALSE(m.dragBack());
    driver->tap("lvlBacks/38");
    EXPECT_TRUE(hd::Map::IS_LEVEL_INFO_SHOWN);
}

TEST_F(MapTest, AZoomStepOnTheGroundEndsAndTheMapStillDrags)
{
    startMap(40);
    hd::Map& m = map();
    // The wheel's zoom step: the whole gesture at once on what lies under the pointer, which the step's jump rebuilds.
    const double before = hd::Dim::mapScale;
    pf::Ref<pf::DisplayObject> under = driver->stage().hitTest({360, 640});
    ASSERT_TRUE(under);
    pf::PinchGesture::sendWhole(*under, {360, 640}, 1.1);
    EXPECT_GT(hd::Dim::mapScale, before);
    EXPECT_FALSE(hd::Display::getInstance().isZoom());
    driver->advance(30);
    const int target = m.mapTY();
    driver->swipe("lvlBacks/40", 0, -60);
    EXPECT_LT(m.mapTY(), target);
}

TEST_F(MapTest, ATapAsksOnceForTheLevelAndItsInfoStartsTheLevel)
{
    startMap(3);
    driver->tap("lvlBacks/2");
    EXPECT_TRUE(hd::Map::IS_LEVEL_INFO_SHOWN);
    map().showLevelInfo("2");
    map().showLevelInfo("3");
    ASSERT_TRUE(driver->advanceUntil([] { return hd::LevelInfoDialog::shown > 0; }, 60));
    driver->advance(30);
    EXPECT_EQ(hd::LevelInfoDialog::shown, 1);
    EXPECT_EQ(hd::LevelInfoDialog::levelData().id, 2);
    // The friends' top list of the level stands beside the dialog once it has dropped in.
    pf::Ref<hd::TopFriendsPanel> list = hd::LevelInfoDialog::getInstanceInfo()->topList().panel();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->levelId(), 2);
    // The dialog waits for Play; the map keeps refusing taps meanwhile.
    EXPECT_TRUE(hd::Map::IS_LEVEL_INFO_SHOWN);
    EXPECT_EQ(hd::Display::getInstance().screen(), hd::Display::MAP_SCREEN);
    EXPECT_TRUE(map().isFlattened()) << "frozen under the dialog";
    // Two quick taps on Play start the level once.
    driver->tap("LevelInfoDialog/btnPlay");
    hd::LevelInfoDialog::getInstanceInfo()->onPlayTriggeredHandler();
    EXPECT_FALSE(hd::Map::IS_LEVEL_INFO_SHOWN);
    ASSERT_TRUE(
        driver->advanceUntil([] { return hd::Display::getInstance().screen() == hd::Display::GAME_SCREEN; }, 60));
    EXPECT_EQ(hd::LevelInfoDialog::started, 1);
    EXPECT_TRUE(list->destroyed()) << "the list slid out before the dialog left";
    EXPECT_FALSE(hd::LevelLoadingPanel::shownWithoutCook);
    // The map is cleared for the level, its buttons kept, and its frozen picture let go.
    driver->advance(40);
    EXPECT_TRUE(button(2).cleaned());
    EXPECT_EQ(map().levels().size(), 90u);
    EXPECT_FALSE(map().isFlattened());
}

TEST_F(MapTest, TheMapFrozenUnderTheLevelInfoComesBackTheSameAfterALostContext)
{
    startTitle(720, 1280, true);
    driver->advance(30);
    openAllLevels();
    enterMap(3);
    driver->advance(60);
    driver->tap("lvlBacks/3");
    ASSERT_TRUE(driver->advanceUntil([] { return hd::LevelInfoDialog::shown > 0; }, 60));
    driver->advance(30);
    ASSERT_TRUE(hd::Map::freeze);
    pf::Renderer& renderer = *driver->runtime().renderer();
    auto differingAfterALoss = [&] {
        const pf::Bitmap before = driver->screenshot();
        renderer.simulateContextLoss();
        renderer.contextRestored();
        const pf::Bitmap after = driver->screenshot();
        EXPECT_EQ(before.byteSize(), after.byteSize());
        std::size_t differing = 0;
        for (std::size_t at = 0; at < std::min(before.byteSize(), after.byteSize()); at += 4) {
            for (std::size_t channel = 0; channel < 4; ++channel) {
                if (std::abs(before.data()[at + channel] - after.data()[at + channel]) > 8) {
                    ++differing;
                    break;
                }
            }
        }
        return differing;
    };
    // Unchanged under the dialog, the map is drawn again into its picture.
    EXPECT_EQ(differingAfterALoss(), 0u);
    // A refresh under the dialog (a reply, a return from the background) lays the current level's rays out again,
    // faded out until the map moves again; the frozen picture still shows them.
    map().setNewStatusLevels();
    driver->advance(2);
    EXPECT_EQ(differingAfterALoss(), 0u);
}

TEST_F(MapTest, ClosingTheLevelInfoSendsNothingAndPlayAfterItIsIgnored)
{
    startMap(3);
    driver->tap("lvlBacks/2");
    ASSERT_TRUE(driver->advanceUntil([] { return hd::LevelInfoDialog::shown > 0; }, 60));
    driver->advance(30);
    pf::Ref<hd::LevelInfoDialog> dialog = hd::LevelInfoDialog::getInstanceInfo();
    driver->pressBack();
    dialog->onPlayTriggeredHandler();
    driver->advance(60);
    EXPECT_EQ(hd::LevelInfoDialog::started, 0);
    EXPECT_FALSE(hd::Map::IS_LEVEL_INFO_SHOWN);
    EXPECT_EQ(hd::Display::getInstance().screen(), hd::Display::MAP_SCREEN);
    EXPECT_TRUE(hd::Dialog::queue().empty());
}

TEST_F(MapTest, AnAnswerWithNoInfoMadeShowsOneShortlyAndAHardLevelsInfoHidesItsStarsAndPlay)
{
    startMap(8);
    hd::Userlevels::setLevels(hd::Json::array({{{"level_id", 3}, {"score", 10000}}}));
    auto starsShown = [](const hd::LevelInfoDialog& dialog) {
        int count = 0;
        for (const char* star : {"star1", "star2", "star3"}) {
            count += dialog.getChild(star)->visible() ? 1 : 0;
        }
        return count;
    };
    auto closed = [this](const pf::Ref<hd::LevelInfoDialog>& dialog) {
        dialog->hide();
        return driver->advanceUntil([&dialog] { return !dialog->onScreen() && !dialog->hiding(); }, 60);
    };

    // No dialog was made before the answer: one is made and shown a moment later with the passed level's stars.
    hd::LevelAnswer answer = hd::LevelAnswer::parse(hd::Json{{"id", 3}});
    hd::LevelInfoDialog::createAndShow(false, answer);
    EXPECT_EQ(hd::LevelInfoDialog::shown, 0);
    ASSERT_TRUE(driver->advanceUntil([] { return hd::LevelInfoDialog::shown > 0; }, 10));
    pf::Ref<hd::LevelInfoDialog> dialog = hd::LevelInfoDialog::getInstanceInfo();
    ASSERT_TRUE(driver->advanceUntil([&dialog] { return dialog->onScreen() && !dialog->showing(); }, 60));
    EXPECT_EQ(hd::LevelInfoDialog::fullLevelData().id, 3);
    EXPECT_FALSE(dialog->hardcoreLevel());
    EXPECT_EQ(starsShown(*dialog), 3);
    ASSERT_TRUE(closed(dialog));

    // A hard level's info shows no stars, and Play does nothing while its button on the map is closed.
    map().buildHardcorePoints();
    hd::MapLevel* hard = map().getMapLevelHardcoreFromID(3);
    ASSERT_TRUE(hard);
    ASSERT_FALSE(hard->isOpen());
    dialog = hd::LevelInfoDialog::getInstanceInfo();
    dialog->showHardcoreLevelInfo(answer);
    ASSERT_TRUE(driver->advanceUntil([&dialog] { return dialog->onScreen() && !dialog->showing(); }, 60));
    EXPECT_TRUE(dialog->hardcoreLevel());
    EXPECT_FALSE(dialog->hardcoreLevelOpen());
    EXPECT_EQ(hd::LevelInfoDialog::fullLevelData().id, 3);
    EXPECT_EQ(starsShown(*dialog), 0);
    dialog->getChild<hd::Button>("btnPlay")->click();
    driver->advance(30);
    EXPECT_TRUE(dialog->onScreen());
    EXPECT_EQ(hd::LevelInfoDialog::started, 0);
    ASSERT_TRUE(closed(dialog));
}

TEST_F(MapTest, TheLevelInfoShowsStarsOnlyOnPassedLevels)
{
    startMap(12);
    hd::Userlevels::setLevels(
        hd::Json::array({{{"level_id", 11}, {"score", 10000}}, {{"level_id", 12}, {"score", 10000}}}));
    const std::array<int, 3> targets{100, 200, 300};
    const std::pair<int, int> cases[] = {{11, 3}, {12, 0}, {10, 0}};
    for (const auto& [level, stars] : cases) {
        EXPECT_EQ(hd::LevelInfoDialog::starsFor(level, targets), stars) << level;
    }
    hd::Userlevels::setLevels(hd::Json::array({{{"level_id", 11}, {"score", 150}}}));
    EXPECT_EQ(hd::LevelInfoDialog::starsFor(11, targets), 1);
}

TEST(LevelRecords, TheLevelAnswerAndTheLevelsFileRecordReadLoosely)
{
    using Score = hd::TopScore;
    struct AnswerCase {
        const char* text;
        int id;
        bool hasTop;
        hd::LevelAnswer::TopList top;
    };
    const AnswerCase answers[] = {
        {R"({"id": 7, "top": [{"user_id": "44", "score": 90}, 5, {"user_id": 12}]})",
         7,
         true,
         {Score{"44", 90}, std::nullopt, Score{"12", 0}}},
        {R"({"id": "8", "top": false})", 8, false, {}},
        {R"({"id": 3, "top": []})", 3, true, {}},
        {R"({"top": {"user_id": "44"}})", 0, false, {}},
        {R"({"id": [1], "top": null})", 0, false, {}},
        {R"([1, 2])", 0, false, {}},
    };
    for (const AnswerCase& c : answers) {
        const hd::LevelAnswer answer = hd::LevelAnswer::parse(hd::Json::parse(c.text));
        EXPECT_EQ(answer.id, c.id) << c.text;
        EXPECT_EQ(answer.hasTop, c.hasTop) << c.text;
        ASSERT_EQ(answer.top.size(), c.top.size()) << c.text;
        for (std::size_t i = 0; i < c.top.size(); ++i) {
            ASSERT_EQ(answer.top[i].has_value(), c.top[i].has_value()) << c.text << " " << i;
            if (c.top[i]) {
                EXPECT_EQ(answer.top[i]->user_id, c.top[i]->user_id) << c.text;
                EXPECT_EQ(answer.top[i]->score, c.top[i]->score) << c.text;
            }
        }
    }

    struct RecordCase {
        const char* text;
        std::string type;
        std::array<int, 3> targets;
    };
    // A target that is no number once threw out of the dialog's show.
    const RecordCase records[] = {
        {R"({"type": "quest", "scoreTargets": [100, 200, 300, 400]})", "quest", {100, 200, 300}},
        {R"({"scoreTargets": [100, "x", null]})", "", {100, 0, 0}},
        {R"({"type": 3, "scoreTargets": [50]})", "", {50, 0, 0}},
        {R"({"type": "time", "scoreTargets": "100,200"})", "time", {0, 0, 0}},
    };
    for (const RecordCase& c : records) {
        const auto shown = hd::ShownLevel::of(9, std::make_shared<const hd::Json>(hd::Json::parse(c.text)));
        EXPECT_EQ(shown.id, 9) << c.text;
        EXPECT_EQ(shown.type, c.type) << c.text;
        EXPECT_EQ(shown.scoreTargets, c.targets) << c.text;
    }
    const auto missing = hd::ShownLevel::of(4, nullptr);
    EXPECT_EQ(missing.scoreTargets, (std::array<int, 3>{}));
    EXPECT_TRUE(missing.type.empty());
}

TEST_F(MapTest, TheGoalRowShowsTheKnownKindsOfTheLevelInItsOrder)
{
    const hd::Json level = {{"ingredientsForCompleteQuest", {{"1", 3}, {"7", 9}, {"2", 5}, {"700", 4}}}};
    auto records = hd::QuestConditionsStat::getConditionsDataList(
        level, hd::Json::array({{{"id", 1}, {"count", 4}}, {{"id", 1}, {"count", 2}}}));
    ASSERT_EQ(records.size(), 3u);
    const std::tuple<int, int, int, std::string> expected[] = {
        {1, 3, 2, "BlueBall"}, {2, 5, -1, "GreenBall"}, {700, 4, -1, "basket"}};
    for (size_t i = 0; i < records.size(); ++i) {
        const auto& [id, target, current, name] = expected[i];
        EXPECT_EQ(records[i]->id, id);
        EXPECT_EQ(records[i]->questTargetValue, target);
        EXPECT_EQ(records[i]->questCurrentValue, current);
        EXPECT_EQ(records[i]->name, name);
    }
    EXPECT_TRUE(hd::QuestConditionsStat::getConditionsDataList(hd::Json::object()).empty());
    // The dialog of level 2 carries one icon per goal of the levels file, the number asked for on each.
    startMap(3);
    driver->tap("lvlBacks/2");
    ASSERT_TRUE(driver->advanceUntil([] { return hd::LevelInfoDialog::shown > 0; }, 60));
    pf::Ref<hd::LevelInfoDialog> dialog = hd::LevelInfoDialog::getInstanceInfo();
    auto goals = hd::QuestConditionsStat::getConditionsDataList(*hd::Game::getLevelById(2));
    ASSERT_TRUE(dialog->conditions());
    const auto& icons = dialog->conditions()->icons();
    ASSERT_EQ(icons.size(), goals.size());
    for (size_t i = 0; i < icons.size(); ++i) {
        EXPECT_EQ(icons[i]->x(), 220.0 * static_cast<double>(i));
        EXPECT_EQ(icons[i]->getChild<pf::TextField>("count")->text(), std::to_string(goals[i]->questTargetValue));
    }
    // The results form shows a met goal as ready and another as collected of asked, without the number asked.
    auto results = hd::QuestConditionsStat::getConditionsDataList(
        hd::Json{{"ingredientsForCompleteQuest", {{"1", 15}, {"2", 15}}}},
        hd::Json::array({{{"id", 1}, {"count", 15}}, {{"id", 2}, {"count", 9}}}));
    auto holder = pf::make<pf::Sprite>();
    auto row = hd::QuestConditions::makeResultsConditions(results, *holder);
    ASSERT_EQ(row->icons().size(), 2u);
    const std::tuple<std::string, std::string, std::string> shown[] = {{"", "", hd::LangManager::get("ready_text")},
                                                                       {"", "9/15", ""}};
    for (size_t i = 0; i < 2; ++i) {
        const auto& [count, current, ready] = shown[i];
        EXPECT_EQ(row->icons()[i]->getChild<pf::TextField>("count")->text(), count);
        EXPECT_EQ(row->icons()[i]->getChild<pf::TextField>("curr_count")->text(), current);
        EXPECT_EQ(row->icons()[i]->getChild<pf::TextField>("ready")->text(), ready);
    }
    EXPECT_TRUE(std::dynamic_pointer_cast<hd::QuestConditionCollectedMobile>(row->icons()[0]));
    EXPECT_FALSE(row->icons()[0]->shadow()) << "the phone's layout carries its own shadow";
    row->destroy();
    EXPECT_TRUE(results.empty());

    // The plain icon lays a soft shadow behind its picture: 0.8 of the box wide, 0.2 high, at 0.8 of its height.
    struct PlainRow : hd::QuestConditions {
        IconClass iconClass() const override
        {
            return []() -> pf::Ref<hd::QuestCondition> { return pf::make<hd::QuestCondition>(); };
        }
    };
    auto plainGoals =
        hd::QuestConditionsStat::getConditionsDataList(hd::Json{{"ingredientsForCompleteQuest", {{"3", 4}}}});
    PlainRow plain;
    plain.build(plainGoals, *holder, plain.iconClass());
    ASSERT_EQ(plain.icons().size(), 1u);
    const auto& icon = plain.icons()[0];
    auto box = icon->getChild<pf::DisplayObjectContainer>("icon");
    ASSERT_TRUE(icon->shadow());
    EXPECT_EQ(box->getChildAt(0), icon->shadow());
    EXPECT_EQ(icon->shadow()->width(), static_cast<int>(0.8 * box->width()));
    EXPECT_EQ(icon->shadow()->height(), static_cast<int>(0.2 * box->height()));
    EXPECT_DOUBLE_EQ(icon->shadow()->y(), 0.8 * box->height());
    EXPECT_EQ(icon->getChild<pf::TextField>("count")->text(), "4");
    plain.destroy();

    // The kind table is all static.
    try {
        hd::QuestConditionsStat table;
        ADD_FAILURE() << "made an instance of the kind table";
    } catch (const std::logic_error& error) {
        EXPECT_EQ(std::string(error.what()), "QuestConditionsStat - это статический класс.");
    }
}

TEST_F(MapTest, WithoutLivesATapSendsNothingAndAsksForTheNoLivesDialog)
{
    startMap(3);
    // Lives below 0, as a broken server reply gives them, are no lives either.
    for (int lives : {0, -3}) {
        SCOPED_TRACE(lives);
        hd::Main::player().setLife(lives);
        driver->tap("lvlBacks/2");
        ASSERT_TRUE(hd::NoMoreLivesDialog::exists());
        const auto& queue = hd::Dialog::queue();
        EXPECT_EQ(std::count(queue.begin(), queue.end(), hd::NoMoreLivesDialog::getInstance()), 1);
        EXPECT_EQ(hd::NoMoreLivesDialog::getInstance()->showLevel(), "2");
        EXPECT_FALSE(hd::Map::IS_LEVEL_INFO_SHOWN);
        EXPECT_FALSE(hd::LevelLoadingPanel::shownWithoutCook);
        driver->advance(20);
        EXPECT_EQ(hd::LevelInfoDialog::shown, 0);
        // The lives test comes before the guard's.
        hd::Map::IS_LEVEL_INFO_SHOWN = true;
        map().showLevelInfo("3");
        EXPECT_EQ(hd::NoMoreLivesDialog::getInstance()->showLevel(), "3");
        hd::Map::IS_LEVEL_INFO_SHOWN = false;
        hd::Dialog::hideAll();
        driver->advance(20);
    }
}

TEST_F(MapTest, TheAmuletBoughtWithoutLivesOpensTheTappedLevelsInfo)
{
    startMap(17);
    hd::Json& local = hd::Connection::load();
    local["user"]["coins"] = 400;
    hd::Connection::save(local);
    hd::Main::player().setCoins(400);
    hd::Main::player().setLife(0);
    driver->tap("lvlBacks/17");
    ASSERT_TRUE(driver->advanceUntil(
        [] {
            return hd::NoMoreLivesDialog::exists() && hd::NoMoreLivesDialog::getInstance()->onScreen() &&
                   hd::NoMoreLivesDialog::getInstance()->touchable();
        },
        120));
    pf::Ref<hd::NoMoreLivesDialog> dialog = hd::NoMoreLivesDialog::getInstance();
    ASSERT_TRUE(dialog->bestOfferShown());
    dialog->getChild<hd::Container>("bestOffer")->getChild<hd::Button>("best_offer_buy_button")->click();
    ASSERT_TRUE(driver->advanceUntil(
        [] { return hd::PurchaseProofPopUp::exists() && hd::PurchaseProofPopUp::instance()->onScreen(); }, 60));
    driver->advance(10);
    hd::PurchaseProofPopUp::instance()->buyBtn()->click();
    ASSERT_TRUE(driver->advanceUntil([] { return hd::LevelInfoDialog::shown > 0; }, 400));
    EXPECT_EQ(hd::LevelInfoDialog::levelData().id, 17);
    EXPECT_TRUE(driver->advanceUntil([] { return !hd::NoMoreLivesDialog::exists(); }, 30));
    EXPECT_EQ(hd::Main::player().coins(), 101);
    EXPECT_EQ(hd::Main::player().max_life, 8);
}

TEST_F(MapTest, TheSubscriptionTileOpensItsPopupWhoseBuyPaysOnceUntilTheOutcome)
{
    startMap(20);
    hd::Json& local = hd::Connection::load();
    local["user"]["coins"] = 700;
    hd::Connection::save(local);
    hd::Main::player().setCoins(700);
    pf::Ref<hd::Booster> vip = hd::ShopListItems::getInstance().getBoosterById(hd::ShopListItems::VIP_SUBSCRIPTION);
    ASSERT_TRUE(vip);
    pf::Ref<hd::ShopItem> tile = hd::ShopItem::factory(vip);
    ASSERT_TRUE(std::dynamic_pointer_cast<hd::ShopItemSubscription>(tile));
    // Too little gold: the order ends without the item, and the next popup may order again.
    hd::Main::player().setCoins(0);
    tile->getChild<hd::Button>("btnGet")->click();
    ASSERT_TRUE(driver->advanceUntil(
        [] { return hd::SubscriptionPopUp::exists() && hd::SubscriptionPopUp::instance()->onScreen(); }, 60));
    driver->advance(15);
    hd::SubscriptionPopUp::instance()->getChild<hd::Button>("btnBuySeeds")->click();
    EXPECT_TRUE(hd::SubscriptionPopUp::purchasePending());
    ASSERT_TRUE(driver->advanceUntil([] { return !hd::SubscriptionPopUp::purchasePending(); }, 400));
    EXPECT_FALSE(hd::UserBoosters::hasAmulet("110"));
    driver->advance(30);
    hd::Main::player().setCoins(700);
    tile->getChild<hd::Button>("btnGet")->click();
    ASSERT_TRUE(driver->advanceUntil(
        [] { return hd::SubscriptionPopUp::exists() && hd::SubscriptionPopUp::instance()->onScreen(); }, 60));
    driver->advance(15);
    pf::Ref<hd::SubscriptionPopUp> popup = hd::SubscriptionPopUp::instance();
    auto buy = popup->getChild<hd::Button>("btnBuySeeds");
    buy->click();
    buy->click();
    EXPECT_TRUE(hd::SubscriptionPopUp::purchasePending());
    // A second popup opened before the outcome orders nothing either.
    driver->advance(15);
    hd::SubscriptionPopUp::instance()->proof(vip);
    driver->advance(15);
    if (hd::SubscriptionPopUp::exists() && hd::SubscriptionPopUp::instance()->onScreen()) {
        hd::SubscriptionPopUp::instance()->getChild<hd::Button>("btnBuySeeds")->click();
    }
    ASSERT_TRUE(driver->advanceUntil([] { return !hd::SubscriptionPopUp::purchasePending(); }, 400));
    driver->advance(30);
    EXPECT_EQ(hd::Main::player().coins(), 700 - vip->getPrice());
    EXPECT_TRUE(hd::UserBoosters::hasAmulet("110"));

    tile->destruct();
}

TEST_F(MapTest, ARequestThatEndsWithoutADialogFreesTheMap)
{
    startMap(3);
    hd::test::GameServerPeer& peer = useServer();
    const hd::Json replies[] = {{{"new_game", "no_life"}}, hd::Json::object()};
    for (const hd::Json& reply : replies) {
        peer.onCommand("level_top", [reply](const nlohmann::json&) { return reply; });
        map().showLevelInfo("2");
        EXPECT_TRUE(hd::Map::IS_LEVEL_INFO_SHOWN);
        ASSERT_TRUE(runUntil([] { return !hd::Map::IS_LEVEL_INFO_SHOWN; })) << reply.dump();
        EXPECT_FALSE(hd::LevelLoadingPanel::shownWithoutCook);
        EXPECT_EQ(hd::LevelInfoDialog::shown, 0);
    }
    // A level bought through the no-lives dialog: the curtain comes down again when no dialog follows.
    map().startLevelInfo("2");
    EXPECT_TRUE(hd::LevelLoadingPanel::onScreen);
    ASSERT_TRUE(runUntil([] { return !hd::LevelLoadingPanel::onScreen; }));
}

TEST_F(MapTest, AfterAWinTheAvatarWaitsWalksAndTheNextLevelIsAskedForOnce)
{
    startMap(14);
    hd::Map& m = map();
    const hd::MapLevel& from = button(14);
    EXPECT_NEAR(m.mapMyChip()->x(), std::round(from.x() + from.drawnWidth() / 2 + 1), 1e-9);
    EXPECT_NEAR(m.mapMyChip()->y(), std::round(from.y() - 35), 1e-9);

    hd::Main::player().setLevel(15);
    m.mapOpen();
    EXPECT_TRUE(m.mapLocked());
    // A tap before the walk opens nothing.
    m.showLevelInfo("14");
    EXPECT_FALSE(hd::Map::IS_LEVEL_INFO_SHOWN);
    driver->advance(WALK_DELAY_FRAMES - 2);
    EXPECT_FALSE(hd::Map::playerAvaIsMoving);
    driver->advance(3);
    EXPECT_TRUE(hd::Map::playerAvaIsMoving);
    EXPECT_FALSE(hd::Dim::autoOrient());
    // A second order during the walk replaces it: still one arrival, one request.
    m.updateMap();
    driver->advance(WALK_DELAY_FRAMES + WALK_FRAMES + 2);
    EXPECT_FALSE(hd::Map::playerAvaIsMoving);
    EXPECT_FALSE(m.mapLocked());
    const hd::MapLevel& to = button(15);
    EXPECT_EQ(m.mapMyChip()->x(), std::trunc(to.x() + to.drawnWidth() / 2 + 1));
    EXPECT_EQ(m.mapMyChip()->y(), std::trunc(to.y() - 35));
    ASSERT_TRUE(driver->advanceUntil([] { return hd::LevelInfoDialog::shown > 0; }, 30));
    driver->advance(10);
    EXPECT_EQ(hd::LevelInfoDialog::shown, 1);
    EXPECT_EQ(hd::LevelInfoDialog::levelData().id, 15);
}

TEST_F(MapTest, PastALockedLocationsLastLevelTheAvatarGoesOnToItsRoadBlockWhichItsArrivalAndATapOpen)
{
    startMap(44);
    hd::Map& m = map();
    std::vector<int> opened;
    hd::Map::openRoadBlock = [&opened](int k) { opened.push_back(k); };
    m.buildUnlockerPoints();
    ASSERT_FALSE(m.unlockers().empty());
    // Level 45 closes the first locked location; not yet played, the avatar stands on its button.
    hd::Main::player().setLevel(45);
    EXPECT_FALSE(m.roadBlockAfter(45));
    m.mapOpen(true);
    EXPECT_EQ(m.mePosLevel(), &button(45));
    // Played, it is passed: the avatar walks on to the road block, whose dialog its arrival opens.
    hd::Userlevels::saveLevelRecord(45, 1200);
    EXPECT_EQ(m.roadBlockAfter(45), m.unlockers()[0].get());
    EXPECT_FALSE(m.roadBlockAfter(44));
    m.mapOpen();
    driver->advance(WALK_DELAY_FRAMES + WALK_FRAMES + 5);
    const hd::MapLevel& block = *m.unlockers()[0];
    EXPECT_EQ(m.mePosLevel(), &block);
    EXPECT_EQ(m.mapMyChip()->x(), std::trunc(block.x() + block.drawnWidth() / 2 + 1));
    EXPECT_EQ(m.mapMyChip()->y(), std::trunc(block.y() - 35));
    EXPECT_EQ(opened, std::vector<int>{1});
    EXPECT_FALSE(hd::Map::IS_LEVEL_INFO_SHOWN) << "the road block opens instead of the level";
    // A tap on the avatar there opens the road block again.
    driver->advance(30);
    driver->tap("mapMyChip");
    EXPECT_EQ(opened, (std::vector<int>{1, 1}));
    EXPECT_FALSE(hd::Map::IS_LEVEL_INFO_SHOWN);
    hd::Map::openRoadBlock = nullptr;
}

TEST_F(MapTest, AHardLevelsStartAsksForTheHardLevelsTopAndAnOrdinaryOneForTheLevels)
{
    startMap(20);
    hd::test::GameServerPeer& peer = useServer();
    map().buildHardcorePoints();
    auto sent = [&](std::string_view act) {
        const auto commands = peer.commands();
        return std::count_if(commands.begin(), commands.end(),
                             [&](const hd::test::ReceivedCommand& command) { return command.act == act; });
    };
    struct Case {
        std::string id;
        bool hardcore;
        std::string_view act;
    };
    for (const Case& start :
         std::vector<Case>{{"3", true, "hardcore_level_top"}, {"3", false, "level_top"}, {"1", true, "level_top"}}) {
        const auto before = sent(start.act);
        map().startLevelInfo(start.id, start.hardcore);
        EXPECT_TRUE(hd::LevelLoadingPanel::onScreen);
        ASSERT_TRUE(runUntil([&] { return sent(start.act) == before + 1; })) << start.id << " " << start.act;
        ASSERT_TRUE(runUntil([] { return !hd::LevelLoadingPanel::onScreen; }));
        hd::Dialog::destroyAll();
        driver->advance(5);
    }
}

TEST_F(MapTest, TheLevelInfosInviteGoesAndTheInvitationToFriendsComes)
{
    startMap(3);
    int invitations = 0;
    int pickers = 0;
    hd::MapPanelLinks::showInviteFriends = [&invitations] { ++invitations; };
    hd::MapPanelLinks::showSendInvites = [&pickers] { ++pickers; };
    map().showLevelInfo("3");
    ASSERT_TRUE(driver->advanceUntil([] { return hd::LevelInfoDialog::getInstanceInfo()->onScreen(); }, 60));
    driver->advance(20);
    hd::LevelInfoDialog::getInstanceInfo()->onInviteTriggeredHandler();
    EXPECT_EQ(invitations, 1);
    EXPECT_EQ(pickers, 0);
    ASSERT_TRUE(driver->advanceUntil([] { return !hd::LevelInfoDialog::getInstanceInfo()->onScreen(); }, 60));
    EXPECT_EQ(hd::LevelInfoDialog::started, 0) << "the invitation starts no level";
    hd::MapPanelLinks::showInviteFriends = {};
    hd::MapPanelLinks::showSendInvites = {};
}

TEST_F(MapTest, AJumpDuringAWalkGivesTheMapBack)
{
    startMap(6);
    hd::Map& m = map();
    hd::Main::player().setLevel(7);
    m.mapOpen();
    driver->advance(WALK_DELAY_FRAMES + 10);
    ASSERT_TRUE(hd::Map::playerAvaIsMoving);
    // As on the return from the background: the avatar is put on the level at once.
    m.mapOpen(true);
    EXPECT_FALSE(hd::Map::playerAvaIsMoving);
    EXPECT_FALSE(m.mapLocked());
    EXPECT_TRUE(m.touchable());
    EXPECT_TRUE(hd::Dim::autoOrient());
    driver->advance(WALK_FRAMES);
    EXPECT_EQ(m.mapMyChip()->x(), std::round(button(7).x() + button(7).drawnWidth() / 2 + 1));
    m.showLevelInfo("7");
    EXPECT_TRUE(hd::Map::IS_LEVEL_INFO_SHOWN);
}

TEST_F(MapTest, AnArrivalUnderADialogOpensNothingAndTheMapUpdateWalksAgainAfterIt)
{
    startMap(4);
    hd::Map& m = map();
    // The player's record rises while the map is shown: the map update orders the walk.
    hd::Main::player().setLevel(5);
    m.updateMap();
    EXPECT_EQ(hd::Map::oldl, 5);
    driver->advance(WALK_DELAY_FRAMES + WALK_FRAMES - 15);
    EXPECT_TRUE(hd::Map::playerAvaIsMoving);
    hd::CustomPopup::getInstance()->showMessage("...");
    driver->advance(20);
    EXPECT_FALSE(hd::Map::playerAvaIsMoving);
    EXPECT_FALSE(hd::Dialog::queue().empty());
    EXPECT_FALSE(hd::Map::IS_LEVEL_INFO_SHOWN);
    // When the message has gone, the dialogs' end runs the map update: a fresh walk, then the level's info.
    ASSERT_TRUE(driver->advanceUntil([] { return hd::Dialog::queue().empty(); }, 120));
    ASSERT_TRUE(driver->advanceUntil([] { return hd::LevelInfoDialog::shown > 0; }, 150));
    EXPECT_EQ(hd::LevelInfoDialog::levelData().id, 5);
}

TEST_F(MapTest, TheBossFigureStandsOnlyInTheLocationWhoseWindowHoldsThePlayersLevel)
{
    startMap(1);
    struct Case {
        int level;
        int location;
        bool boss;
    };
    const Case cases[] = {{10, 1, true}, {11, 1, false}, {25, 2, false}, {25, 3, false},
                          {26, 3, true}, {40, 3, true},  {41, 3, false}, {41, 4, true}};
    for (const Case& c : cases) {
        hd::Main::player().setLevel(c.level);
        hd::MapAnimatorQX::deleteAllAnimation();
        pf::Ref<pf::Sprite> decorations = hd::MapAnimatorQX::returnAnimationToLocation(c.location);
        ASSERT_TRUE(decorations);
        EXPECT_EQ(decorations->numChildren(), c.boss ? 2 : 0) << c.level << " " << c.location;
        EXPECT_EQ(hd::MapAnimatorQX::currentBossImage() != nullptr, c.boss) << c.level;
    }
    // A built location keeps what it was built with; after removal it is built anew.
    hd::Main::player().setLevel(41);
    pf::Ref<pf::Sprite> four = hd::MapAnimatorQX::returnAnimationToLocation(4);
    hd::Main::player().setLevel(60);
    EXPECT_EQ(hd::MapAnimatorQX::returnAnimationToLocation(4), four);
    EXPECT_EQ(four->numChildren(), 2);
    hd::MapAnimatorQX::returnAnimationToLocation(1);
    hd::MapAnimatorQX::removeAnimationExceptLocation(2, 4);
    EXPECT_FALSE(hd::MapAnimatorQX::map().at("location_1").created);
    EXPECT_TRUE(hd::MapAnimatorQX::map().at("location_4").created);
    hd::MapAnimatorQX::removeAnimationExceptLocation(5, 5);
    EXPECT_FALSE(hd::MapAnimatorQX::currentBossImage());
    EXPECT_NE(hd::MapAnimatorQX::returnAnimationToLocation(4), four);
    EXPECT_EQ(hd::MapAnimatorQX::returnAnimationToLocation(15), hd::MapAnimatorQX::returnAnimationToLocation(20));
    EXPECT_FALSE(hd::MapAnimatorQX::returnAnimationToLocation(0));
}

TEST_F(MapTest, FriendsStandBesideTheirLevelsAndOneWithoutAPhotoDoesNotStopTheOthers)
{
    struct Friend {
        const char* id;
        int level;
        const char* photo;
    };
    const Friend friends[] = {
        {"1", 5, ""},                                       // no photo: passed over
        {"2", 7, "https://example.invalid/stub_50x50.gif"}, // the networks' stand-in, answered at once
        {"3", 5, "https://example.invalid/stub_50x50.gif"},
        {"4", 0, "https://example.invalid/stub_50x50.gif"},  // no level yet
        {"5", 91, "https://example.invalid/stub_50x50.gif"}, // beyond the map
        {"6", 5, "not an address"},                          // a fetch the queue gives up
        {"7", 5, "https://example.invalid/stub_50x50.gif"},
    };
    std::vector<pf::Ref<hd::SocApiUser>> all;
    std::vector<std::string> ids;
    for (const Friend& f : friends) {
        auto user = std::make_shared<hd::SocApiUser>();
        user->network_id = f.id;
        user->level = f.level;
        user->setPhoto(f.photo);
        all.push_back(user);
        ids.push_back(f.id);
    }
    startMap(8);
    // The offline network's start chain has run by now, with no friends; these come as from a login.
    hd::FriendsAllList::setAllFriends(all);
    hd::FriendsAppList::setAppFriends(ids);
    hd::Map& m = map();
    m.initAvatars(false);
    driver->advance(5);
    ASSERT_EQ(m.friendsIcon().size(), 2u);
    const hd::Chip3d& five = *m.friendsIcon()[0];
    const hd::Chip3d& seven = *m.friendsIcon()[1];
    EXPECT_EQ(five.number, 5);
    EXPECT_EQ(five.game_type, hd::JsonRead::textAt(*hd::Game::getLevelById(5), "type"));
    EXPECT_EQ(seven.number, 7);
    EXPECT_EQ(five.x(), button(5).x());
    EXPECT_EQ(five.y(), button(5).y());
    EXPECT_EQ(five.friends().size(), 4u);
    // The friends without a photo, or whose photo never comes, are passed over: 3 and 7 show, 3 on top.
    ASSERT_TRUE(driver->advanceUntil([&] { return five.fid == 2; }, 30));
    ASSERT_EQ(five.mcFriends()->numChildren(), 2);
    EXPECT_EQ(five.mcFriends()->getChildAt(1)->name(), "3");
    EXPECT_EQ(five.mcFriends()->getChildAt(0)->name(), "7");
    EXPECT_DOUBLE_EQ(five.mcFriends()->getChildAt(1)->x(), 28);
    EXPECT_DOUBLE_EQ(five.mcFriends()->getChildAt(0)->x(), 8);
    EXPECT_DOUBLE_EQ(five.mcFriends()->getChildAt(0)->alpha(), 0.7);
    // The player's avatar stands above every chip.
    EXPECT_EQ(m.mapChips()->getChildAt(m.mapChips()->numChildren() - 1), m.mapMyChip());
    EXPECT_TRUE(five.visible());

    // Hidden and shown again, the pictures grow back to thirty units wide, the first on top and to the left.
    hd::Chip3d& chip = *m.friendsIcon()[0];
    chip.showFriends(false);
    EXPECT_FALSE(chip.mcFriends()->visible());
    chip.showFriends(true);
    EXPECT_TRUE(chip.mcFriends()->visible());
    EXPECT_LT(chip.mcFriends()->getChildAt(1)->width(), 5);
    driver->advance(15);
    EXPECT_NEAR(chip.mcFriends()->getChildAt(1)->width(), 30, 0.5);
    EXPECT_DOUBLE_EQ(chip.mcFriends()->getChildAt(1)->x(), -26);
    EXPECT_DOUBLE_EQ(chip.mcFriends()->getChildAt(0)->x(), -36);
    EXPECT_DOUBLE_EQ(chip.mcFriends()->getChildAt(0)->y(), -10);
    chip.clean();
    EXPECT_FALSE(chip.visible());
    chip.update();
    EXPECT_TRUE(chip.visible());
}

TEST_F(MapTest, NewFriendsAndAChangeOfNetworkBringTheFriendsChipsAndTheViewBackToThePlayer)
{
    startMap(40);
    useServer();
    hd::Map& m = map();
    ASSERT_TRUE(m.friendsIcon().empty());
    auto befriend = [](const std::string& id, int level) {
        auto user = std::make_shared<hd::SocApiUser>();
        user->network_id = id;
        user->level = level;
        user->setPhoto("https://example.invalid/stub_50x50.gif");
        return user;
    };
    // Friends that come after the map was built stand on the map once the list says it has loaded.
    hd::FriendsAllList::setAllFriends({befriend("1", 35)});
    hd::FriendsAppList::setAppFriends({"1"});
    hd::ZelSocApi::GLOBAL_DISPATCHER().dispatchEventWith(std::string(hd::NetworkEvent::FRIENDS_LIST_LOADED));
    ASSERT_TRUE(runUntil([&] { return m.friendsIcon().size() == 1; }, 120));
    EXPECT_EQ(m.friendsIcon()[0]->number, 35);

    // After a change of network the map builds the chips anew and comes back to the player's level three seconds on,
    // and again three seconds later.
    hd::FriendsAllList::setAllFriends({befriend("1", 35), befriend("2", 37)});
    hd::FriendsAppList::setAppFriends({"1", "2"});
    const int own = m.mapTY();
    m.mapGo(own - 2 * hd::Map::STRIP, m.mapTX(), true);
    hd::Main::updateGameState();
    driver->advance(85);
    EXPECT_EQ(m.friendsIcon().size(), 1u);
    EXPECT_NE(m.mapTY(), own);
    ASSERT_TRUE(runUntil([&] { return m.friendsIcon().size() == 2; }, 40));
    EXPECT_EQ(m.mapTY(), own);
    m.mapGo(own - 2 * hd::Map::STRIP, m.mapTX(), true);
    driver->advance(85);
    EXPECT_NE(m.mapTY(), own);
    driver->advance(10);
    EXPECT_EQ(m.mapTY(), own);
}

TEST_F(MapTest, AChipsHelpForAStuckFriendAnswersTheServerShowsThePhotoAgainAndTurnsTheBubble)
{
    startMap(8);
    auto user = std::make_shared<hd::SocApiUser>();
    user->network_id = "3";
    user->level = 5;
    user->setPhoto("https://example.invalid/stub_50x50.gif");
    auto chip = pf::make<hd::Chip3d>();
    chip->number = 5;
    chip->game_type = "time";
    chip->addFriend(user);
    chip->onFriend();
    ASSERT_TRUE(driver->advanceUntil([&] { return chip->fid == 1; }, 30));
    auto picture = std::dynamic_pointer_cast<hd::Container>(chip->mcFriends()->getChildAt(0));
    ASSERT_TRUE(picture);

    // Every chip shares one tip, made hidden and placed nowhere; each has a timer of its own that waits.
    auto other = pf::make<hd::Chip3d>();
    ASSERT_TRUE(hd::Chip3d::tip());
    EXPECT_FALSE(hd::Chip3d::tip()->visible());
    EXPECT_FALSE(hd::Chip3d::tip()->parent());
    for (const pf::Ref<hd::Chip3d>& each : {chip, other}) {
        ASSERT_TRUE(each->timer());
        EXPECT_DOUBLE_EQ(each->timer()->delay(), hd::Chip3d::TOGGLE_MS);
        EXPECT_FALSE(each->timer()->running());
    }
    EXPECT_NE(chip->timer(), other->timer());

    // The server's answers to a help: the request with the words of the level's kind, or the message.
    struct Sent {
        std::vector<std::string> ids;
        std::string key;
        int request;
        int value;
        bool operator==(const Sent&) const = default;
    };
    std::vector<Sent> sent;
    // The first request goes through, the second does not; either way the chip stays as it was.
    hd::MapPanelLinks::sendRequestsToFriends = [&sent](std::vector<std::string> ids, std::string key, int request,
                                                       int value, std::function<void()> ok,
                                                       std::function<void()> failed) {
        sent.push_back({std::move(ids), std::move(key), request, value});
        std::function<void()>& outcome = sent.size() == 1 ? ok : failed;
        ASSERT_TRUE(outcome);
        outcome();
    };
    const int parts = chip->numChildren();
    chip->onHelpReply(hd::HelpStatus::parse(hd::Json(R"({"ok":"3"})")));
    chip->game_type = "move";
    chip->onHelpReply(hd::HelpStatus::parse(hd::Json{{"ok", 3}}));
    EXPECT_EQ(sent, (std::vector<Sent>{{{"3"}, "jammed_time", 7, 1}, {{"3"}, "jammed_moves", 7, 0}}));
    EXPECT_EQ(chip->numChildren(), parts);
    EXPECT_EQ(chip->mcFriends()->numChildren(), 1);
    EXPECT_FALSE(picture->getChild("web")->visible());
    chip->onHelpReply(hd::HelpStatus::parse(hd::Json{{"error_help_jammed_level", "3"}}));
    EXPECT_EQ(sent.size(), 2u);
    ASSERT_TRUE(driver->advanceUntil([] { return hd::CustomPopup::getInstance()->onScreen(); }, 30));
    EXPECT_EQ(hd::CustomPopup::getInstance()->getChild<pf::TextField>("text")->text(),
              hd::LangManager::get("jammed_oooops"));
    hd::MapPanelLinks::sendRequestsToFriends = {};

    // A cobweb on a picture dusts; the friend's help takes it, the bubble and the words away for the photo.
    picture->getChild("web")->setVisible(true);
    const int before = chip->numChildren();
    chip->onWebDust();
    EXPECT_EQ(chip->numChildren(), before + 1);
    picture->getChild("bubble")->setVisible(true);
    picture->getChild("tf_help")->setVisible(true);
    picture->getChild("image_holder")->setAlpha(0.2);
    pf::Event someoneElse(std::string(hd::NetworkEvent::UNJAMMED_FRIEND), false, hd::UnjammedFriend{"4"});
    chip->onUnjammed(someoneElse);
    EXPECT_TRUE(picture->getChild("web")->visible());
    pf::Event helped(std::string(hd::NetworkEvent::UNJAMMED_FRIEND), false, hd::UnjammedFriend{"3"});
    chip->onUnjammed(helped);
    for (std::string_view part : {"web", "bubble", "tf_help"}) {
        EXPECT_FALSE(picture->getChild(part)->visible()) << part;
    }
    EXPECT_DOUBLE_EQ(picture->getChild("image_holder")->alpha(), 1);

    // The bubble with its words comes and goes every five seconds.
    chip->startBubbleToggle();
    driver->advance(148);
    EXPECT_FALSE(picture->getChild("bubble")->visible());
    driver->advance(4);
    EXPECT_TRUE(picture->getChild("bubble")->visible());
    EXPECT_TRUE(picture->getChild("tf_help")->visible());
    driver->advance(150);
    EXPECT_FALSE(picture->getChild("bubble")->visible());
}

TEST_F(MapTest, FreezingStopsTheMapsClockAndTouchesOnlyOnTheMapScreen)
{
    openTitle(720, 1280);
    hd::Map::getInstance()->freezeMap();
    EXPECT_FALSE(hd::Map::freeze);
    hd::Main::player().setLevel(3);
    hd::Display::initLayers();
    ASSERT_TRUE(driver->advanceUntil([] { return map().isInited() && !hd::LevelLoadingPanel::onScreen; }, 200));
    map().freezeMap();
    map().freezeMap();
    EXPECT_TRUE(hd::Map::freeze);
    EXPECT_FALSE(map().touchable());
    EXPECT_TRUE(map().isFlattened());
    const double x = map().clouds()->x();
    driver->advance(30);
    EXPECT_DOUBLE_EQ(map().clouds()->x(), x);
    map().unfreezeMap();
    EXPECT_FALSE(hd::Map::freeze);
    EXPECT_TRUE(map().touchable());
    driver->advance(30);
    EXPECT_NE(map().clouds()->x(), x);
}

// A dialog that opens while the player's new picture is still growing freezes the map into its flattened copy;
// the copy is taken again once the picture has grown, so the dialog's backdrop shows the picture and not its frame.
TEST_F(MapTest, AMapFrozenWhileThePlayersPictureGrowsShowsThePictureGrown)
{
    startTitle(720, 1280, true);
    driver->advance(30);
    openAllLevels();
    enterMap(3);
    hd::Map& m = map();
    driver->advance(60);
    m.loadMe(true);
    m.freezeMap();
    ASSERT_TRUE(hd::Map::freeze);
    driver->advance(30);
    const pf::Bitmap frozen = driver->screenshot();
    m.unfreezeMap();
    driver->advance(2);
    const pf::Bitmap live = driver->screenshot();
    // The middle of the picture's square, inside its border.
    const pf::Rectangle chip = m.mapMyChip()->getBounds(nullptr);
    const double side = chip.width * 0.3;
    int compared = 0;
    int differ = 0;
    for (double y = chip.y + chip.height / 2 - side / 2; y < chip.y + chip.height / 2 + side / 2; y += 2) {
        for (double x = chip.x + chip.width / 2 - side / 2; x < chip.x + chip.width / 2 + side / 2; x += 2) {
            // The copy is drawn through a texture, so its pixels may stray a little from the live ones.
            const std::uint32_t a = frozen.pixel(static_cast<int>(x), static_cast<int>(y));
            const std::uint32_t b = live.pixel(static_cast<int>(x), static_cast<int>(y));
            int distance = 0;
            for (int shift = 0; shift < 24; shift += 8) {
                distance += std::abs(static_cast<int>((a >> shift) & 0xff) - static_cast<int>((b >> shift) & 0xff));
            }
            ++compared;
            differ += distance > 60;
        }
    }
    // Taken while the picture was a twentieth of its size, the copy shows the ground there instead.
    ASSERT_GT(compared, 50);
    EXPECT_LT(differ, compared / 4);
}

TEST_F(MapTest, RotatingBringsTheCurrentLevelBackToTheCentreOfTheView)
{
    startMap(40);
    hd::Map& m = map();
    m.mapGo(1000, 0, true);
    driver->resize(1280, 720);
    ASSERT_TRUE(driver->advanceUntil([] { return hd::Dim::W_S > 1000; }, 30));
    driver->advance(3);
    const hd::MapLevel& b = button(40);
    const pf::Point corner = b.localToGlobal({b.width() / b.scaleX(), b.height() / b.scaleY()});
    const pf::Point centre{1280 / 2.0, 720 / 2.0};
    EXPECT_NEAR(corner.x, centre.x, 3);
    EXPECT_NEAR(corner.y, centre.y, 3);
}

} // namespace

TEST_F(MapTest, ReturnedGoldAnnouncedJustBeforeATurnCanStillBeTakenAndTheMapTakesTapsAfter)
{
    // The announcement comes over the level's info or over the bare map; the screen turns while it slides in, a
    // suspension follows, and the back key closes the info beneath it.
    struct Case {
        bool overInfo;
        int framesBeforeTurn;
    };
    for (const Case& c : {Case{true, 0}, Case{true, 3}, Case{false, 1}}) {
        SCOPED_TRACE(std::string(c.overInfo ? "over the level info" : "over the map") + ", turned after " +
                     std::to_string(c.framesBeforeTurn) + " frames");
        startMap(3);
        driver->advance(30);
        if (c.overInfo) {
            driver->tap("lvlBacks/3");
            ASSERT_TRUE(driver->advanceUntil([] { return hd::LevelInfoDialog::shown > 0; }, 60));
            driver->advance(30);
        }
        const int coins = hd::Main::player().coins();
        hd::Connection::refundMoneyAmount = 40;
        hd::ReturnGoldPopup::instance()->show();
        const pf::Ref<hd::Dialog> popup = hd::Dialog::popup();
        ASSERT_TRUE(popup);
        driver->advance(c.framesBeforeTurn);
        driver->resize(1280, 720);
        driver->advance(3);
        driver->runtime().setSuspended(true);
        driver->advance(20);
        driver->runtime().setSuspended(false);
        driver->advance(30);
        if (c.overInfo) {
            driver->pressBack();
            ASSERT_TRUE(driver->advanceUntil([] { return hd::Dialog::queue().empty(); }, 60));
            driver->advance(10);
        }
        ASSERT_EQ(hd::Dialog::popup(), popup);
        ASSERT_TRUE(popup->onScreen());
        // The announcement stands whole on the turned screen, and its button is what a tap there reaches.
        const pf::Rectangle onStage = popup->getBounds(&driver->stage());
        EXPECT_GE(onStage.y, 0);
        EXPECT_LE(onStage.y + onStage.height, 720);
        auto use = popup->child<pf::DisplayObject>("btn_use");
        ASSERT_TRUE(use);
        const pf::Point centre = use->getBounds(&driver->stage()).center();
        const pf::Ref<pf::DisplayObject> hit = driver->stage().hitTest(centre);
        ASSERT_TRUE(hit);
        bool reached = false;
        for (const pf::DisplayObject* at = hit.get(); at != nullptr && !reached; at = at->parent()) {
            reached = at == use.get();
        }
        EXPECT_TRUE(reached) << "the tap reaches " << hit->name();
        driver->tapAt(centre.x, centre.y);
        ASSERT_TRUE(driver->advanceUntil([] { return !hd::Dialog::popup(); }, 30));
        EXPECT_EQ(hd::Main::player().coins(), coins + 40);
        // The map is live again: a tap on the player's level asks for its info.
        driver->advance(30);
        driver->tap("lvlBacks/3");
        EXPECT_TRUE(driver->advanceUntil([] { return hd::LevelInfoDialog::getInstanceInfo()->onScreen(); }, 60));
        TearDown();
        SetUp();
    }
}

TEST_F(MapTest, APopupOverADialogThatClosesKeepsItsShadeAndTheMapStill)
{
    // The dialog beneath goes by the back key (under the returned gold, which the back key does not close) or as a
    // change of network closes every dialog; the popup keeps its shade until it is answered, the map takes no tap
    // meanwhile, and then it is live.
    struct Case {
        const char* name;
        std::function<void()> show;
        bool backKeyClosesPopup;
    };
    auto booster = [](int id) { return hd::ShopListItems::getInstance().getBoosterById(id); };
    const Case cases[] = {
        {"returned gold",
         [] {
             hd::Connection::refundMoneyAmount = 40;
             hd::ReturnGoldPopup::instance()->show();
         },
         false},
        {"bank", [] { hd::BuySeedsPopup::instance()->show(); }, true},
        {"purchase confirmation",
         [&booster] { hd::PurchaseProofPopUp::instance()->proof(booster(hd::ShopListItems::AMULET_OF_LIFE)); }, true},
        {"subscription",
         [&booster] { hd::SubscriptionPopUp::instance()->proof(booster(hd::ShopListItems::VIP_SUBSCRIPTION)); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startMap(3);
        driver->advance(30);
        driver->tap("lvlBacks/3");
        ASSERT_TRUE(driver->advanceUntil([] { return hd::LevelInfoDialog::shown > 0; }, 60));
        driver->advance(30);
        const int coins = hd::Main::player().coins();
        c.show();
        const pf::Ref<hd::Dialog> popup = hd::Dialog::popup();
        ASSERT_TRUE(popup);
        driver->advance(20);
        if (c.backKeyClosesPopup) {
            hd::Dialog::hideAll();
        } else {
            driver->pressBack();
        }
        ASSERT_TRUE(driver->advanceUntil([] { return hd::Dialog::queue().empty(); }, 60));
        driver->advance(30);
        ASSERT_TRUE(popup->onScreen());
        const pf::Ref<pf::Sprite>& layer = hd::Dialog::layer();
        ASSERT_TRUE(hd::Dialog::shadow());
        EXPECT_EQ(hd::Dialog::shadow()->parent(), layer.get()) << "the popup lost its shade";
        EXPECT_EQ(layer->getChildIndex(hd::Dialog::shadow().get()) + 1, layer->getChildIndex(popup.get()));
        EXPECT_NEAR(hd::Dialog::shadow()->alpha(), hd::Dialog::SHADOW_ALPHA, 1e-9);
        EXPECT_TRUE(hd::Map::freeze) << "the map thawed under the popup";
        // A tap on the level's button reaches the shade, not the map.
        const pf::Point level = button(3).getBounds(&driver->stage()).center();
        driver->tapAt(level.x, level.y);
        driver->advance(30);
        EXPECT_FALSE(hd::LevelInfoDialog::getInstanceInfo()->onScreen());
        ASSERT_TRUE(popup->onScreen()) << "a dialog sent the popup away";
        if (c.backKeyClosesPopup) {
            driver->pressBack();
            ASSERT_TRUE(driver->advanceUntil([] { return !hd::Dialog::popup(); }, 30));
        } else {
            auto use = popup->child<pf::DisplayObject>("btn_use");
            ASSERT_TRUE(use);
            const pf::Point centre = use->getBounds(&driver->stage()).center();
            driver->tapAt(centre.x, centre.y);
            ASSERT_TRUE(driver->advanceUntil([] { return !hd::Dialog::popup(); }, 30));
            EXPECT_EQ(hd::Main::player().coins(), coins + 40);
        }
        driver->advance(20);
        EXPECT_EQ(hd::Dialog::shadow()->parent(), nullptr);
        EXPECT_FALSE(hd::Map::freeze);
        driver->tap("lvlBacks/3");
        EXPECT_TRUE(driver->advanceUntil([] { return hd::LevelInfoDialog::getInstanceInfo()->onScreen(); }, 60));
        TearDown();
        SetUp();
    }
}

TEST_F(MapTest, ADialogThatSendsAPopupAwayKeepsTheMapFrozenBeneathIt)
{
    startMap(3);
    driver->advance(30);
    const int coins = hd::Main::player().coins();
    hd::Connection::refundMoneyAmount = 40;
    hd::ReturnGoldPopup::instance()->show();
    driver->advance(20);
    ASSERT_TRUE(hd::Map::freeze);
    map().startLevelInfo("3");
    ASSERT_TRUE(driver->advanceUntil(
        [] { return !hd::Dialog::popup() && hd::LevelInfoDialog::getInstanceInfo()->touchable(); }, 90));
    driver->advance(20);
    EXPECT_TRUE(hd::Map::freeze) << "the popup's going thawed the map under the dialog";
    const pf::Ref<pf::Sprite>& layer = hd::Dialog::layer();
    EXPECT_EQ(layer->getChildIndex(hd::Dialog::shadow().get()) + 1,
              layer->getChildIndex(hd::LevelInfoDialog::getInstanceInfo().get()));
    // Sent away unanswered, the announcement credits nothing and the gold stays owed.
    EXPECT_EQ(hd::Main::player().coins(), coins);
    EXPECT_EQ(hd::Connection::refundMoneyAmount, 40);
    driver->pressBack();
    ASSERT_TRUE(driver->advanceUntil([] { return hd::Dialog::queue().empty(); }, 60));
    driver->advance(20);
    EXPECT_FALSE(hd::Map::freeze);
    EXPECT_EQ(hd::Dialog::shadow()->parent(), nullptr);
}

TEST_F(MapTest, TheVipOfferStarCountsDownPulsesAndClosesThePopupWhenTheOfferEnds)
{
    startMap(20);
    auto vip = std::make_shared<hd::Booster>(
        *hd::ShopListItems::getInstance().getBoosterById(hd::ShopListItems::VIP_SUBSCRIPTION));
    vip->firstBuy = hd::Booster::FirstBuy{50, 3600};
    vip->endFirstBuy = static_cast<double>(pf::Clock::instance().wallMilliseconds()) + 62000;
    const pf::Ref<hd::SubscriptionPopUp>& popup = hd::SubscriptionPopUp::instance();
    popup->proof(vip);
    driver->advance(15);
    ASSERT_TRUE(popup->onScreen());
    auto star = popup->getChild<hd::Container>("actionStar");
    auto left = [&star] { return star->getChild<pf::TextField>("endDateText")->text(); };
    EXPECT_TRUE(star->visible());
    EXPECT_EQ(popup->getChild<hd::ButtonWithPrice>("btnBuySeeds")->price(), "50") << "the offer's price";
    EXPECT_EQ(left(), hd::LangManager::getDate(61));
    driver->advance(65);
    EXPECT_EQ(left(), hd::LangManager::getDate(59)) << "the star counts down each second";
    double smallest = star->scaleX();
    for (int frame = 0; frame < 150; ++frame) {
        driver->advance();
        smallest = std::min(smallest, star->scaleX());
    }
    EXPECT_LT(smallest, 0.9) << "the star pulses with its ghost";
    driver->advance(1500);
    EXPECT_TRUE(popup->onScreen()) << "the offer runs on";
    ASSERT_TRUE(driver->advanceUntil([] { return !hd::SubscriptionPopUp::exists(); }, 2000))
        << "the popup closes as the offer ends";
    EXPECT_FALSE(hd::UserBoosters::hasAmulet(vip->id())) << "nothing was bought";
}

TEST_F(MapTest, LevelsAndRoadBlocksBeyondTheirArtsPointsAreNamedAndStillBuilt)
{
    openTitle(720, 1280);
    // A seventh location drawn by the stand-in, which has points for fifteen levels; this one has sixteen.
    hd::Json list = hd::Json::array();
    for (int id = 1; id <= 6; ++id) {
        list.push_back({{"id", id}, {"from", id * 15 - 14}, {"to", id * 15}, {"lock", id >= 3 ? 1 : 0}});
    }
    list.push_back({{"id", 7}, {"from", 91}, {"to", 106}, {"lock", 0}});
    const int maxLevel = hd::RecordLinks::maxLevelAvailable;
    const int maxLocation = hd::RecordLinks::maxLocationAvailable;
    hd::RecordLinks::maxLevelAvailable = 106;
    hd::RecordLinks::maxLocationAvailable = 7;
    hd::LocationList::getInstance().clear();
    hd::LocationList::getInstance().initList(list);
    enterMap(50);
    ASSERT_EQ(map().levels().size(), 106u);
    const hd::MapLevel& stray = button(106);
    for (int level = 91; level <= 105; ++level) {
        EXPECT_FALSE(stray.x() == button(level).x() && stray.y() == button(level).y()) << "on top of " << level;
    }
    const std::string& log = hd::Log::getInstance().getLog();
    EXPECT_NE(log.find("E not_found:  levels_ 16 _mob, use default config level  105\n"), std::string::npos);
    EXPECT_NE(log.find("E not_found:  levels.l 16  of location  7\n"), std::string::npos);
    EXPECT_EQ(log.find("levels.l 15 "), std::string::npos);

    // A road block more than the art has points for is left out.
    map().buildUnlockerPoints();
    ASSERT_EQ(map().unlockers().size(), 3u);
    hd::Map::unlockersList.push_back(106);
    map().buildUnlockerPoints();
    EXPECT_EQ(map().unlockers().size(), 3u);
    EXPECT_NE(hd::Log::getInstance().getLog().find("E not_found:  level_unlockers . u4\n"), std::string::npos);
    hd::Map::unlockersList.pop_back();
    hd::RecordLinks::maxLevelAvailable = maxLevel;
    hd::RecordLinks::maxLocationAvailable = maxLocation;
}
