/*
 * Runs the real game from its first frame and checks what start-up leaves behind: the launch bar,
 * the title, screen changes, dialogs, saves and tracker calls. A test calls start(), which builds
 * a ScenarioDriver and hands its runtime to hd::Main::start, then advances frames until a
 * condition such as titleUp() holds, and then reads the display list and the game's static state.
 * Because that state belongs to the process and not to the driver, forget() clears it around every
 * test and between two starts inside one test. The order of clean-up matters: the driver goes
 * first, then the statics.
 */
#include "AppLinks.h"
#include "Display.h"
#include "HarrowdellLauncherMobile.h"
#include "Main.h"
#include "data/LocationList.h"
#include "data/RecordLinks.h"
#include "data/User.h"
#include "data/Userlevels.h"
#include "games/bubble/BubbleMain.h"
#include "modules/Root3d.h"
#include "modules/Root3dAsset.h"
#include "net/Connection.h"
#include "net/IpManager.h"
#include "net/NetworkEvent.h"
#include "net/mobile/MobileNetworkingManager.h"
#include "net/mobile/NetworkChecker.h"
#include "net/socialapi/SocApiUser.h"
#include "net/socialapi/ZelSocApi.h"
#include "platform/core/Clock.h"
#include "platform/desktop/Runtime.h"
#include "platform/device/DeviceServices.h"
#include "platform/display/Image.h"
#include "platform/display/PinchEvent.h"
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"
#include "platform/display/Texture.h"
#include "platform/display/gl/Renderer.h"
#include "platform/storage/Files.h"
#include "tests/support/FakeTracker.h"
#include "tests/support/LocalScope.h"
#include "tests/support/ScenarioDriver.h"
#include "tests/support/TempDataFolder.h"
#include "ui/Map.h"
#include "ui/dialogs/CustomPopup.h"
#include "ui/dialogs/Dialog.h"
#include "ui/dialogs/requests/SendAskLifeRequestDialog.h"
#include "ui/dialogs/requests/SendOpenLocationRequestDialog.h"
#include "ui/event/GuiEvent.h"
#include "ui/panels/GamePanel.h"
#include "ui/panels/MenuPanel.h"
#include "ui/panels/NotificationToaster.h"
#include "utils/Dim.h"
#include "utils/DimensionManager.h"
#include "utils/JsonRead.h"
#include "utils/LangManager.h"
#include "utils/Log.h"
#include "utils/MSound.h"
#include "utils/SoundManager.h"
#include "utils/TimeoutUtil.h"
#include "utils/Timestamp.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <utility>

namespace {

/// The whole start-up of the real game, from the first frame to the title, on a headless runtime.
class StartUpTest : public testing::Test {
protected:
    // Clears before the test as well as after it, so a test does not depend on what ran earlier in
    // the same process.
    void SetUp() override { forget(); }
    void TearDown() override
    {
        // The driver owns the runtime the game runs on, so it is destroyed while the game's
        // statics are still in place. The tests that start several times in a loop keep the same
        // order.
        driver.reset();
        forget();
    }

    // Static state only, no driver needed, which lets SetUp() call it before one exists. A tracker
    // given to DeviceServices must therefore be installed after SetUp(), inside the test body.
    static void forget()
    {
        pf::DeviceServices::reset();
        hd::AppLinks::forgetGame();
    }

    // Leaves the first advance to the caller, so a test can still change the data folder or the
    // assets root between start() and the first frame it runs. Drawing is off by default; the
    // tests that look at pixels or save pictures turn it on.
    void start(int width, int height, bool drawing = false, std::map<std::string, std::string> parameters = {})
    {
        hd::test::ScenarioDriver::Options options;
        options.width = width;
        options.height = height;
        options.drawing = drawing;
        options.startParameters = std::move(parameters);
        // make_unique builds the new driver before the assignment destroys an old one. A test that
        // starts again resets the driver first, so that two never exist at once.
        driver = std::make_unique<hd::test::ScenarioDriver>(options);
        hd::Main::start(driver->runtime());
    }

    // Null until the launcher is in the display list, since dynamic_cast passes a null pointer
    // through. Callers wait for a non-null result before using it, and look it up afresh each time
    // because the raw pointer owns nothing.
    hd::HarrowdellLauncherMobile* launcher() const
    {
        return dynamic_cast<hd::HarrowdellLauncherMobile*>(driver->find("HarrowdellLauncher").get());
    }

    // A built title is not enough: the launch screen's picture may still be fading above it.
    // Testing instance() first guards the calls after it, so once this is true a test may use
    // hd::Main::instance() without a check of its own.
    bool titleUp() const
    {
        return hd::Main::instance() != nullptr && hd::Main::instance()->titleBuilt() && hd::Dim::autoOrient() &&
               !driver->find("launchFade");
    }

    // Writes only when HD_SCREENSHOTS names a folder. Otherwise it does nothing, and no test's
    // outcome depends on it.
    void saveScreenshot(const std::string& name)
    {
        if (const char* folder = std::getenv("HD_SCREENSHOTS")) {
            driver->saveScreenshot(std::string(folder) + "/" + name + ".png");
        }
    }

    // Empty until start() has run. launcher(), titleUp() and saveScreenshot() use it unchecked, so
    // they belong after start().
    std::unique_ptr<hd::test::ScenarioDriver> driver;
};

TEST_F(StartUpTest, TheLogoTurnsTheBarClimbsToAHundredAndTheLaunchScreenFadesToTheTitle)
{
    start(720, 1280);
    driver->advance();
    ASSERT_TRUE(driver->isShown("PrePreloaderMobile/LoaderLogo"));
    ASSERT_TRUE(driver->isShown("progressWheel"));
    const double turned = driver->get("progressWheel")->rotation();
    driver->advance();
    // One frame turns the wheel by 8 degrees, and rotation() is in radians: 8 * pi / 180 is about
    // 0.1396.
    EXPECT_NEAR(driver->get("progressWheel")->rotation() - turned, 8 * 3.14159265 / 180, 1e-4);

    // 1500 ms later the launcher takes over.
    ASSERT_TRUE(driver->advanceUntil([&] { return launcher() != nullptr; }, 50));
    EXPECT_FALSE(driver->find("PrePreloaderMobile"));
    EXPECT_TRUE(driver->isShown("PreloaderMob/progressLoader"));
    // The data files give the first point; the frame that made the launcher may have added one more.
    EXPECT_LE(std::stoi(launcher()->percentText()), 2);
    EXPECT_FALSE(driver->isShown("persent_big"));
    EXPECT_EQ(hd::Root3dAsset::postfixDir, "HD");

    // The bar climbs one point a frame behind its ceiling.
    int shown = 1;
    bool sawHundred = false;
    // Drops to false at the first jump of more than one point and stays there: 41 followed by 43
    // gives a difference of 2 and fails. Only the rise is bounded.
    bool steady = true;
    ASSERT_TRUE(driver->advanceUntil(
        [&] {
            const std::string text = launcher()->percentText();
            // std::stoi reads "57 %" as 57 and stops at the space, but throws on an empty string,
            // so empty text counts as 100. After "100 %" that is a step of 0; text emptied while
            // the bar stood at 60 would be a step of 40 and break the steady climb.
            const int now = text.empty() ? 100 : std::stoi(text);
            steady = steady && now - shown <= 1;
            shown = now;
            // Compares the text itself, because an empty text also counts as 100 above and would
            // prove nothing about what the bar showed.
            sawHundred = sawHundred || text == "100 %";
            return launcher()->finished();
        },
        400));
    EXPECT_TRUE(steady);
    EXPECT_TRUE(sawHundred);
    EXPECT_EQ(launcher()->maxPercents(), 100);
    EXPECT_EQ(hd::Root3dAsset::XMLArray().count("menu_portrait"), 1u);
    EXPECT_TRUE(pf::TextField::getBitmapFont(hd::Root3dAsset::GRAY_FONT));
    EXPECT_EQ(hd::LangManager::language(), "ru");

    ASSERT_TRUE(driver->advanceUntil([&] { return titleUp(); }, 60));
    // The launcher is still found after the hand-over, but emptied of its children.
    EXPECT_EQ(launcher()->numChildren(), 0);
    EXPECT_EQ(hd::Display::getInstance().screen(), hd::Display::MENU_SCREEN);
    EXPECT_TRUE(driver->isShown("Root3d/MenuPanel/menu_portrait"));
    EXPECT_FALSE(driver->isShown("MenuPanel/menu_landscape"));
    EXPECT_TRUE(driver->isShown("MenuPanel/MenuTitleFirst"));
    // The game's own units, not pixels, in the window's proportions: 760 * 1280 / 720 is 1351.1,
    // held as 1351.
    EXPECT_EQ(hd::Dim::W_S, 760);
    EXPECT_EQ(hd::Dim::H_S, 1351);
}

TEST_F(StartUpTest, TheFadeStartsFromAScreenSizedPictureOfTheLaunchScreen)
{
    start(720, 1280, true);
    ASSERT_TRUE(driver->advanceUntil([&] { return launcher() != nullptr && launcher()->finished(); }, 500));
    // Taken as soon as the launcher has finished, before the fade exists, because it stands for
    // the last thing the player saw. The fade's texture is compared with it below.
    const pf::Bitmap seen = driver->screenshot();
    ASSERT_TRUE(driver->advanceUntil([&] { return driver->find("launchFade") != nullptr; }, 30));
    auto fade = std::dynamic_pointer_cast<pf::Image>(driver->get("launchFade"));
    ASSERT_TRUE(fade && fade->texture());
    EXPECT_EQ(fade->texture()->pixelWidth(), 720);
    EXPECT_EQ(fade->texture()->pixelHeight(), 1280);
    const pf::Bitmap picture = driver->runtime().renderer()->readTexture(*fade->texture());
    // Where the launch screen is opaque the picture shows what the player saw on the last frame before the fade.
    int compared = 0;
    int alike = 0;
    // Samples a grid instead of every pixel: rows 8 to 1224 and columns 8 to 712 in steps of 64
    // give 20 * 12 = 240 points at most.
    for (int y = 8; y < 1280; y += 64) {
        for (int x = 8; x < 720; x += 64) {
            const std::uint32_t p = picture.pixel(x, y);
            // The top byte is the alpha. A pixel that is not fully opaque lets what lies behind it
            // show on the screen but not in the picture, so the two need not agree there.
            if (p >> 24 != 0xff) {
                continue;
            }
            ++compared;
            const std::uint32_t q = seen.pixel(x, y);
            int difference = 0;
            // Takes the worst of the three colour bytes, so a single channel that is off by 9
            // makes the whole pixel differ. The casts to int keep the subtraction signed; on the
            // unsigned values a negative difference would wrap round.
            for (int shift : {0, 8, 16}) {
                difference = std::max(difference, std::abs(int((p >> shift) & 0xff) - int((q >> shift) & 0xff)));
            }
            alike += difference <= 8 ? 1 : 0;
        }
    }
    EXPECT_GT(compared, 100);
    // Without the lower bound on compared, a nearly transparent picture would pass here with
    // nothing to compare. With all 240 points opaque, 240 * 95 / 100 = 228 must match, which
    // leaves room for 12 that do not.
    EXPECT_GE(alike, compared * 95 / 100);
}

TEST_F(StartUpTest, AClickOnANativeButtonPlaysTheClickOnceAndOtherClicksPlayNothingMore)
{
    start(720, 1280);
    ASSERT_TRUE(driver->advanceUntil([&] { return titleUp(); }, 700));
    driver->advance(10);
    pf::Stage& stage = driver->stage();
    // A sprite has no area of its own to hit, so each one made here is given a 100 by 100 quad
    // afterwards, on itself or on a child.
    auto sprite = [&](double x, bool buttonMode, pf::DisplayObjectContainer& parent) {
        auto made = pf::make<pf::Sprite>();
        made->setButtonMode(buttonMode);
        made->setX(x);
        parent.addChild(made);
        return made;
    };
    auto button = sprite(0, true, stage);
    button->addChild(pf::make<pf::Quad>(100, 100));
    // A plain sprite inside a button belongs to the button; the button inside a plain sprite is the one that counts.
    auto inner = sprite(200, false, *sprite(0, true, stage));
    inner->addChild(pf::make<pf::Quad>(100, 100));
    auto plain = sprite(400, false, stage);
    plain->addChild(pf::make<pf::Quad>(100, 100));
    // Made as a button and then switched off, which checks that the click follows the current mode
    // and not the mode the sprite once had.
    auto off = sprite(550, true, stage);
    off->setButtonMode(false);
    off->addChild(pf::make<pf::Quad>(100, 100));

    struct Case {
        double x;
        int clicks;
    };
    // The quads span 0-100, 200-300, 400-500 and 550-650 along x, so these taps at y 50 land in
    // the middle of each. The counter is a running total, so each case compares it with its value
    // just before the tap.
    for (const Case& item : {Case{50, 1}, Case{250, 1}, Case{450, 0}, Case{600, 0}}) {
        const int before = hd::SoundManager::requestsOf(hd::MSound::CLICK);
        driver->tapAt(item.x, 50);
        driver->advance(2);
        EXPECT_EQ(hd::SoundManager::requestsOf(hd::MSound::CLICK) - before, item.clicks) << item.x;
    }
    // The game's own buttons play their click themselves: one, not two.
    stage.removeChildren(stage.numChildren() - 4, -1, true);
    const int before = hd::SoundManager::requestsOf(hd::MSound::CLICK);
    driver->tap("MenuPanel/btnSettings");
    driver->advance(15);
    EXPECT_EQ(hd::SoundManager::requestsOf(hd::MSound::CLICK) - before, 1);
}

TEST_F(StartUpTest, KeysWaitForTheTitleAndDraggingTheWindowTurnsTheScene)
{
    start(540, 960);
    driver->advanceUntil([&] { return hd::Main::instance() != nullptr; }, 200);
    // The wait above is not asserted itself; this line is what fails if the controller never came.
    // The next line makes sure the keys are really pressed in the gap between controller and
    // title.
    ASSERT_TRUE(hd::Main::instance());
    ASSERT_FALSE(hd::Main::instance()->titleBuilt());
    // Before the title the back key does nothing; the log layer still opens.
    driver->pressBack();
    driver->runtime().injectKey(pf::Key::Letter, 'd', true);
    driver->advance();
    EXPECT_TRUE(hd::Log::getInstance().visible());
    // No level is running yet, so opening the log has to cope with a missing game and writes this
    // line instead of its state.
    EXPECT_NE(hd::Log::getInstance().getLog().find("BubbleMain is NULL"), std::string::npos);
    driver->runtime().injectKey(pf::Key::Letter, 'd', true);
    driver->advance();
    EXPECT_FALSE(hd::Log::getInstance().visible());
    driver->runtime().injectKey(pf::Key::Letter, 'f', true);
    driver->advance();
    std::ifstream saved(driver->dataFolder() / "saved" / "log.txt");
    // The extra parentheses round the first iterator are needed: without them C++ reads the line
    // as the declaration of a function.
    const std::string savedText((std::istreambuf_iterator<char>(saved)), std::istreambuf_iterator<char>());
    EXPECT_NE(savedText.find(std::string(58, '*') + "\n DUMP\n" + std::string(58, '*')), std::string::npos);
    EXPECT_NE(savedText.find("BubbleField is NULL"), std::string::npos);

    ASSERT_TRUE(driver->advanceUntil([&] { return titleUp(); }, 400));
    // Shift+L, a toaster check, works once the title is up.
    driver->runtime().injectKey(pf::Key::Letter, 'l', true);
    driver->advance();
    EXPECT_TRUE(hd::NotificationToaster::getInstance().isShown);
    EXPECT_EQ(hd::NotificationToaster::getInstance().getChild<pf::TextField>("txt")->text(), "FFFUUUUU");
    int recalculated = 0;
    // The handler adds to a variable of the test through a pointer, so the waiting lambda can read
    // the count directly. addEventListener is given a raw pointer, and the local counter keeps the
    // object alive while the event is awaited.
    struct Counter : pf::Object {
        int* count;
        void onDone() { ++*count; }
    };
    auto counter = pf::make<Counter>();
    counter->count = &recalculated;
    // Registered before the resize, so the event cannot pass unheard.
    hd::Main::instance()->addEventListener(hd::Main::RESIZE_RECALCULATION_COMPLETE, counter.get(), &Counter::onDone);

    driver->resize(1280, 720);
    ASSERT_TRUE(driver->advanceUntil([&] { return recalculated > 0; }, 5));
    // The landscape counterpart of 760 by 1351, again in the window's proportions: 1266 * 720 /
    // 1280 is 712.1, held as 712.
    EXPECT_EQ(hd::Dim::W_S, 1266);
    EXPECT_EQ(hd::Dim::H_S, 712);
    EXPECT_TRUE(hd::Root3d::instance().visible());
    EXPECT_TRUE(driver->isShown("MenuPanel/menu_landscape"));
    EXPECT_FALSE(driver->isShown("MenuPanel/menu_portrait"));

    // The back key on the title leaves the frame queue alone, once the resize's own follow-ups have run.
    driver->advance(5);
    // One waiting call makes both mistakes visible: a size of 0 would mean the key dropped it, a
    // size of 2 that the key queued something. This works only if the queue is empty beforehand,
    // hence the frames run just above.
    hd::TimeoutUtil::timeout(10, [] {});
    driver->pressBack();
    EXPECT_EQ(hd::TimeoutUtil::size(), 1u);
}

TEST_F(StartUpTest, TheTitleLooksRightInBothOrientations)
{
    const std::pair<int, int> sizes[] = {{720, 1280}, {1280, 720}};
    for (const auto& [width, height] : sizes) {
        forget();
        start(width, height, true);
        driver->advance(5);
        saveScreenshot("logo_" + std::to_string(width) + "x" + std::to_string(height));
        ASSERT_TRUE(driver->advanceUntil([&] { return launcher() != nullptr; }, 60));
        driver->advance(30);
        saveScreenshot("launch_" + std::to_string(width) + "x" + std::to_string(height));
        ASSERT_TRUE(driver->advanceUntil([&] { return titleUp(); }, 400));
        driver->advance();
        const pf::Bitmap picture = driver->screenshot();
        // The assertions cover only that each size reaches the title and gives a picture of the
        // right width. How it looks is for a person to judge from the saved pictures.
        EXPECT_EQ(picture.width(), width);
        saveScreenshot("title_" + std::to_string(width) + "x" + std::to_string(height));
        driver.reset();
    }
}

TEST_F(StartUpTest, BackOnTheMapDropsOnlyTheMapsCallsAndReturnsToTheTitle)
{
    start(720, 1280);
    ASSERT_TRUE(driver->advanceUntil([&] { return titleUp(); }, 400));
    // Past level 1, whose first visit to the map is the tutorial's.
    hd::Main::player().setLevel(2);
    hd::Display::initLayers();
    // The screen's name changes at once, while the map itself is built over the following frames.
    // That is why the map is looked up only after the advance below.
    EXPECT_EQ(hd::Display::getInstance().screen(), hd::Display::MAP_SCREEN);
    EXPECT_FALSE(driver->find("MenuPanel"));
    driver->advance(32);
    ASSERT_TRUE(driver->find("Root3d/mapSprite/Map"));
    ASSERT_TRUE(hd::Map::getInstance()->isInited());

    // A pinch stops at the zoom's limits.
    pf::PinchEvent pinch(pf::PinchEvent::Phase::Changed, 100, 100, {360, 640});
    driver->get("mapSprite")->dispatchEvent(pinch);
    EXPECT_TRUE(hd::Display::getInstance().isZoom());
    EXPECT_DOUBLE_EQ(hd::Dim::mapScale, hd::Dim::maxMapScale);
    EXPECT_DOUBLE_EQ(driver->get("mapSprite")->scaleX(), hd::Dim::maxMapScale);
    // The zoom flag stays up from the Changed phase until Ended arrives, so the gesture has to be
    // finished before the back key is tried.
    pf::PinchEvent ended(pf::PinchEvent::Phase::Ended, 1, 100, {360, 640});
    driver->get("mapSprite")->dispatchEvent(ended);
    EXPECT_FALSE(hd::Display::getInstance().isZoom());

    const auto scope = pf::make<LocalScope>();
    bool othersRan = false;
    bool mapsRan = false;
    hd::TimeoutUtil::timeout(3, pf::weak(scope, [&] { othersRan = true; }));
    // Same delay as the call above but with the map as its owner, so the owner is the only thing
    // that can decide which of the two survives. The five frames run at the end are enough for
    // both to have fired.
    hd::TimeoutUtil::timeout(3, hd::Map::getInstance().get(), [&] { mapsRan = true; });
    // A level's info on its way holds the key back, before the map's calls are dropped.
    hd::Map::IS_LEVEL_INFO_SHOWN = true;
    driver->pressBack();
    EXPECT_EQ(hd::Display::getInstance().screen(), hd::Display::MAP_SCREEN);
    // The flag is static and is lowered by hand; while it is up, the back key leaves the screen on
    // the map.
    hd::Map::IS_LEVEL_INFO_SHOWN = false;
    driver->pressBack();
    EXPECT_EQ(hd::Display::getInstance().screen(), hd::Display::MENU_SCREEN);
    EXPECT_TRUE(driver->isShown("Root3d/MenuPanel/menu_portrait"));
    EXPECT_FALSE(driver->find("mapSprite"));
    driver->advance(5);
    EXPECT_TRUE(othersRan);
    EXPECT_FALSE(mapsRan);
}

TEST_F(StartUpTest, ALevelStartClearsTheMapAtHalfTheDelayAndSlidesTheBoardAndPanelIn)
{
    start(720, 1280);
    ASSERT_TRUE(driver->advanceUntil([&] { return titleUp(); }, 400));
    // Past level 1, whose first visit to the map is the tutorial's.
    hd::Main::player().setLevel(2);
    hd::Display::initLayers();
    driver->advance(32);
    // 60 is the delay in frames and 13 the level. The map is cleared at half the delay, and the
    // board is made in the second half, which is why it is looked for only after thirty more
    // frames.
    hd::Display::switchScreen(hd::Display::GAME_SCREEN, hd::Display::Params{60, 13, {}});
    EXPECT_EQ(hd::Display::getInstance().screen(), hd::Display::GAME_SCREEN);
    // Until then the map's panel stays under the curtain, but its buttons open nothing over the level.
    const pf::Point mail = driver->get("Root3d/MainPanelMobile/btnMail")->getBounds(&driver->stage()).center();
    driver->tapAt(mail.x, mail.y);
    driver->advance(10);
    EXPECT_TRUE(hd::Dialog::queue().empty());
    EXPECT_FALSE(hd::Dialog::current());
    driver->advance(16);
    EXPECT_TRUE(driver->find("MainPanelMobile"));
    EXPECT_TRUE(driver->find("mapSprite"));
    // A single frame, to pin the moment: the panel and the map are both there before it and both
    // gone after it, with no game made yet.
    driver->advance(1);
    EXPECT_FALSE(driver->find("MainPanelMobile"));
    EXPECT_FALSE(driver->find("mapSprite"));
    EXPECT_FALSE(hd::Display::getInstance().game());
    driver->advance(30);
    const auto& game = hd::Display::getInstance().game();
    ASSERT_TRUE(game);
    EXPECT_EQ(game->level(), 13);
    EXPECT_TRUE(driver->find("Root3d/GamePanel"));
    const double resting = hd::Display::getInstance().game_start_pos();
    EXPECT_NE(game->y(), resting);
    // The switcher holds the tutorial back while the board slides in and lets it go once the panel is in.
    ASSERT_TRUE(driver->advanceUntil([&] { return !game->canShowHelperNow; }, 40));
    // The fall of the flag is awaited first. Waiting for true alone could end at once, before the
    // slide had lowered it, and the resting positions below would be checked too early.
    ASSERT_TRUE(driver->advanceUntil([&] { return game->canShowHelperNow; }, 80));
    EXPECT_DOUBLE_EQ(game->y(), resting);
    EXPECT_DOUBLE_EQ(hd::Display::getInstance().gamePanel()->x(), 0);

    // Back in a level pauses it; the map comes back without a title in between.
    driver->pressBack();
    EXPECT_TRUE(game->paused());
    // The game goes at once, without a frame run. The map takes the delay of 30 frames, so it is
    // looked for after 31.
    hd::Display::switchScreen(hd::Display::MAP_SCREEN, hd::Display::Params{30, {}, {}});
    EXPECT_FALSE(hd::Display::getInstance().game());
    EXPECT_FALSE(driver->find("BubbleMain"));
    driver->advance(31);
    EXPECT_TRUE(driver->find("Root3d/mapSprite/Map"));
}

TEST_F(StartUpTest, ThePlayersRecordIsCutToTheLastLevelAndLaterUpdatesRefreshTheMap)
{
    start(720, 1280);
    ASSERT_TRUE(driver->advanceUntil([&] { return titleUp(); }, 400));
    // Keeps the types in the order heard, so comparing the whole list checks the number of events
    // and their order together.
    struct Listener : pf::Object {
        std::vector<std::string> heard;
        void onEvent(pf::Event& event) { heard.push_back(event.type()); }
    };
    auto listener = pf::make<Listener>();
    for (std::string_view type : {hd::GuiEvent::UI_UPDATE_USER, hd::GuiEvent::UI_UPDATE_DIALOG}) {
        hd::Display::GLOBAL_DISPATCHER().addEventListener(type, listener.get(), &Listener::onEvent);
    }
    // As if the levels file held ninety levels.
    hd::Main::MAX_LVL_AVAILABLE = 90;
    hd::RecordLinks::maxLevelAvailable = 90;
    hd::Map::getInstance()->init();
    // The first round cuts 120 to 90 and logs 1->90. The second brings the same record and logs
    // 90->90, which shows that an update that changes nothing still refreshes the screens.
    for (int round = 0; round < 2; ++round) {
        hd::NetworkEvent update{std::string(hd::NetworkEvent::UPDATE_USER),
                                nlohmann::ordered_json{{"level", 120}, {"ab_test", "h"}}};
        hd::Connection::GLOBAL_DISPATCHER().dispatchEvent(update);
    }
    // The login has already given the player's record (level 1), so both updates refresh the map.
    const std::vector<std::string> expected = {"UI_UPDATE_DIALOG", "UI_UPDATE_USER", "UI_UPDATE_DIALOG",
                                               "UI_UPDATE_USER"};
    EXPECT_EQ(listener->heard, expected);
    EXPECT_EQ(hd::Main::player().level(), 90);
    // The "h" sent with the update does not end up in the player's record.
    EXPECT_EQ(hd::Main::player().ab_test, "0");
    const std::string& log = hd::Log::getInstance().getLog();
    EXPECT_NE(log.find("update user: 1->90"), std::string::npos);
    EXPECT_NE(log.find("update user: 90->90"), std::string::npos);
}

TEST_F(StartUpTest, TheTitlesDialogLayerIsUnderTheRootAndFollowsATurn)
{
    start(720, 1280);
    ASSERT_TRUE(driver->advanceUntil([&] { return titleUp(); }, 400));
    const pf::Ref<pf::Sprite>& layer = hd::Dialog::layer();
    ASSERT_TRUE(driver->find("Root3d/DialogLayer"));
    const pf::Ref<pf::Sprite>& scene = hd::Root3d::instance().gameContainer();
    EXPECT_EQ(layer->parent(), scene.get());
    // A higher child index is drawn later, so dialogs appear above the splash.
    EXPECT_GT(scene->getChildIndex(layer.get()), scene->getChildIndex(hd::Display::getInstance().mainSplash().get()));
    EXPECT_DOUBLE_EQ(layer->scaleX(), hd::Dim::guiScale);

    // A dialog built from the install folder's layouts drops in on that layer, centred on the screen.
    const std::string message = hd::LangManager::get("no_conn_label");
    ASSERT_EQ(message.find('{'), std::string::npos);
    pf::Ref<hd::CustomPopup> popup = hd::CustomPopup::getInstance();
    popup->showMessage(message);
    driver->advance(12);
    ASSERT_EQ(popup->parent(), layer.get());
    // Measured in stage pixels on each call, so the layer's scale and position are included. The
    // expected centres are half the window's width: 720 / 2 = 360, and 1280 / 2 = 640 after the
    // turn.
    const auto centreX = [&] {
        const pf::Rectangle box = popup->getBounds(&driver->stage());
        return box.x + box.width / 2;
    };
    EXPECT_NEAR(centreX(), 360, 2);

    // Turned, the layer takes the landscape scale and the dialog is centred again.
    const double portraitScale = layer->scaleX();
    driver->resize(1280, 720);
    ASSERT_TRUE(driver->advanceUntil([&] { return hd::Dim::W_S == 1266; }, 5));
    driver->advance();
    EXPECT_DOUBLE_EQ(layer->scaleX(), hd::Dim::guiScale);
    EXPECT_NE(layer->scaleX(), portraitScale);
    EXPECT_NEAR(centreX(), 640, 2);

    // The back key closes the dialog on screen and leaves the title where it is; the screens hear of it.
    struct Listener : pf::Object {
        int updates = 0;
        void onUpdate() { ++updates; }
    };
    auto listener = pf::make<Listener>();
    hd::Display::GLOBAL_DISPATCHER().addEventListener(hd::GuiEvent::UI_UPDATE_DIALOG, listener.get(),
                                                      &Listener::onUpdate);
    driver->pressBack();
    driver->advance(15);
    EXPECT_TRUE(hd::Dialog::queue().empty());
    EXPECT_EQ(listener->updates, 1);
    EXPECT_EQ(popup->parent(), nullptr);
    EXPECT_EQ(hd::Display::getInstance().screen(), hd::Display::MENU_SCREEN);
}

TEST_F(StartUpTest, AResumeAfterFortyFiveMinutesCreditsTheLivesThatCameBack)
{
    start(720, 1280);
    ASSERT_TRUE(driver->advanceUntil([&] { return titleUp(); }, 400));
    hd::User& player = hd::Main::player();
    player.setLife(2);
    player.max_life = 5;
    player.setTimeLeftForNewLife(600);
    // The clock is moved between suspend and resume, since the time away is what gets credited. No
    // frame runs in between, so the lives are already settled when setSuspended(false) returns.
    driver->runtime().setSuspended(true);
    pf::Clock::instance().advance(45 * 60 * 1000);
    driver->runtime().setSuspended(false);
    // 45 minutes are 2700 s. The first 600 s complete the third life and leave 2100 s; a life
    // takes 1800 s, so the fourth comes too, with 300 s left over. 1800 - 300 = 1500 s remain
    // until the next, and the limit of 5 is not reached.
    EXPECT_EQ(player.life(), 4);
    EXPECT_EQ(player.timeLeftForNewLife(), 1500);

    // Ten minutes away with 900 s to go only shortens the wait.
    driver->runtime().setSuspended(true);
    pf::Clock::instance().advance(10 * 60 * 1000);
    driver->runtime().setSuspended(false);
    EXPECT_EQ(player.life(), 4);
    // 1500 - 600 = 900, still above zero, so no life is added.
    EXPECT_EQ(player.timeLeftForNewLife(), 900);
}

TEST_F(StartUpTest, TheRecordsReachTheGamesClockTextsSettingsAndDialogs)
{
    start(720, 1280);
    ASSERT_TRUE(driver->advanceUntil([&] { return titleUp(); }, 400));
    hd::Timestamp::setTime(2000000000);
    EXPECT_NEAR(static_cast<double>(hd::RecordLinks::now()), 2000000000.0, 1);
    // unitWord is a hook that can be empty, so it is checked before it is called.
    ASSERT_TRUE(hd::RecordLinks::unitWord);
    EXPECT_EQ(hd::RecordLinks::unitWord(hd::TimeUnit::Hours, 2), hd::LangManager::getHour(2));
    // Two empty strings would pass the comparison above, so the word must also have some text.
    EXPECT_FALSE(hd::RecordLinks::unitWord(hd::TimeUnit::Hours, 2).empty());
    hd::RecordLinks::writeSetting("probe", "1");
    EXPECT_EQ(hd::RecordLinks::readSetting("probe"), "1");
    // Starts as false, so the true expected below can only have come from the store. The return
    // value tells whether the read worked, the reference carries what was read.
    bool flag = false;
    ASSERT_TRUE(hd::RecordLinks::writeStoreFlag("probe_store", "seen", true));
    ASSERT_TRUE(hd::RecordLinks::readStoreFlag("probe_store", "seen", flag));
    EXPECT_TRUE(flag);

    // The wait at a location's end runs out: every dialog hides before the next location is asked for.
    hd::LocationList& locations = hd::LocationList::getInstance();
    // Sets the scene for the wait: one locked location over levels 1 to 15, a player standing at
    // its last level, and a record for that level. The timer's start is checked last, when all of
    // this is in place.
    locations.initList(nlohmann::ordered_json::parse(R"({"1": {"id": 1, "from": 1, "to": 15, "lock": 1}})"));
    hd::RecordLinks::maxLevelAvailable = 90;
    hd::Main::player().setLevel(15);
    hd::Userlevels::saveLevelRecord(15, 100);
    locations.setOpenLocationTimer(1);
    locations.checkStartOpenLocationTimer();
    pf::Ref<hd::CustomPopup> popup = hd::CustomPopup::getInstance();
    popup->showMessage(hd::LangManager::get("no_conn_label"));
    driver->advance(10);
    ASSERT_TRUE(popup->onScreen());
    // The popup would hide itself a second after it has shown; the lock's end comes first.
    driver->advance(25);
    EXPECT_FALSE(popup->onScreen());
    driver->advance(15);
    EXPECT_TRUE(hd::Dialog::queue().empty());
}

TEST_F(StartUpTest, TheInstallTrackerHearsTheStartInItsOrder)
{
    auto tracker = std::make_shared<hd::test::FakeTracker>();
    // Has to come before start(), or the first calls would go unheard. The test keeps its own
    // shared pointer to read them back.
    pf::DeviceServices::setTracker(tracker);
    start(720, 1280);
    // titleUp() is asked first: while it is false, launcher() may still be null, and the && keeps
    // finished() from being called on it.
    ASSERT_TRUE(driver->advanceUntil([&] { return titleUp() && launcher()->finished(); }, 400));
    // A fresh data folder is a first run: the tutorial's start is reported once the title is up.
    const std::vector<std::string> started = {"resume", "open", "event:TutorStart", "event:Launch"};
    EXPECT_EQ(tracker->calls(), started);

    driver->runtime().setSuspended(true);
    driver->runtime().setSuspended(false);
    // Set only after the start, so the first event carries an empty id and the level's event
    // carries this one.
    hd::Main::ADX_CLIENTID = "client-7";
    hd::Main::player().setLevel(12);
    // An END_GAME with 0 adds no call; the one with 4 reports LevelUp. The list below therefore
    // holds just one of them, and the suspend and resume add a second "resume" but no second
    // "open".
    hd::Display::dispEvent(hd::GuiEvent::END_GAME, 0);
    hd::Display::dispEvent(hd::GuiEvent::END_GAME, 4);
    const std::vector<std::string> later = {"resume",       "open",   "event:TutorStart",
                                            "event:Launch", "resume", "event:LevelUp"};
    EXPECT_EQ(tracker->calls(), later);
    // The level's win carries the player's level and the client id; the start's events carry none but the id.
    using AppEvent = hd::test::FakeTracker::AppEvent;
    EXPECT_EQ(tracker->events().back(), (AppEvent{"LevelUp", "12", "", "client-7"}));
    EXPECT_EQ(tracker->events().front(), (AppEvent{"TutorStart", "", "", ""}));
}

TEST_F(StartUpTest, ADescriptorThatCannotBeReadEndsTheStartAndOneThatIsNotShippedIsSkipped)
{
    enum class Fault { Damaged, Folder, Missing };
    struct Case {
        const char* what;
        Fault fault;
        const char* file;
    };
    const Case cases[] = {
        {"damaged", Fault::Damaged, "atlases/HD/AtlasParticles.xml"},
        {"a folder in its place", Fault::Folder, "atlases/HD/MegaHarvestRay.xml"},
        {"not shipped", Fault::Missing, "atlases/HD/MegaHarvestRay.xml"},
    };
    const std::filesystem::path built = HD_TEST_INSTALL_FOLDER;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        hd::test::TempDataFolder install;
        // Everything except the atlases is linked to the built install as it is. The atlas folders
        // are made for real and filled with one link per file, so that a single file can be taken
        // out or replaced without touching the install the other tests use.
        for (const auto& entry : std::filesystem::directory_iterator(built)) {
            if (entry.path().filename() != "atlases") {
                std::filesystem::create_symlink(entry.path(), install.path() / entry.path().filename());
            }
        }
        for (const char* folder : {"HD", "SD"}) {
            std::filesystem::create_directories(install.path() / "atlases" / folder);
            for (const auto& entry : std::filesystem::directory_iterator(built / "atlases" / folder)) {
                std::filesystem::create_symlink(entry.path(),
                                                install.path() / "atlases" / folder / entry.path().filename());
            }
        }
        const std::filesystem::path faulty = install.path() / c.file;
        // Removes the link and not the file it points to. It must happen before the damaged file
        // is written, because opening the link for writing would overwrite the descriptor in the
        // built install.
        std::filesystem::remove(faulty);
        if (c.fault == Fault::Damaged) {
            std::ofstream(faulty) << "<TextureAtlas><SubTexture";
        } else if (c.fault == Fault::Folder) {
            // The path exists but cannot be read as a file, which must count as unreadable and not
            // as missing.
            std::filesystem::create_directory(faulty);
        }

        start(720, 1280);
        // Comes before the first advance, so the loading done in the frames that follow reads this
        // install. At 720 by 1280 the game uses the HD atlases, which is where the faults are
        // placed.
        pf::Files::setAssetsRoot(install.path());
        if (c.fault == Fault::Missing) {
            // The start goes on past it to the controller; the atlas is read on first use, if it ever comes.
            ASSERT_TRUE(driver->advanceUntil([] { return hd::Main::instance() != nullptr; }, 200));
            EXPECT_FALSE(driver->runtime().exitRequested());
            EXPECT_NE(hd::Log::getInstance().getLog().find(std::string("no such file ") + c.file), std::string::npos);
        } else {
            EXPECT_TRUE(driver->advanceUntil([&] { return driver->runtime().exitRequested(); }, 200));
            // The start ended before the controller was made, so there is no instance to look at
            // and only the log tells which file was at fault.
            EXPECT_EQ(hd::Main::instance(), nullptr);
            EXPECT_NE(hd::Log::getInstance().getLog().find(std::string("E cannot read ") + c.file), std::string::npos);
        }
        // Done before the pass ends, because the temporary install is removed with it and the game
        // should no longer be running on those files.
        driver.reset();
        forget();
    }
}

} // namespace

TEST_F(StartUpTest, TheStartParameterSecureTakesAnyWholeNumberButZeroAsTrue)
{
    const std::pair<std::string, bool> cases[] = {{"1", true}, {"-7", true}, {"0", false}, {"yes", false}};
    for (const auto& [text, secure] : cases) {
        SCOPED_TRACE(text);
        // Set to the opposite of what is expected, so the check passes only if the start really
        // wrote the value. For "yes", which holds no number, it goes in as true and must come out
        // false.
        hd::IpManager::secure = !secure;
        start(720, 1280, false, {{"secure", text}});
        ASSERT_TRUE(driver->advanceUntil([&] { return titleUp(); }, 400));
        EXPECT_EQ(hd::IpManager::secure, secure);
        driver.reset();
        forget();
    }
}

TEST_F(StartUpTest, WithoutSettingsTheStartPlaysOfflineAtLevelOneAndKnowsNoAddress)
{
    start(720, 1280);
    ASSERT_TRUE(driver->advanceUntil([&] { return titleUp(); }, 400));
    EXPECT_TRUE(hd::MobileNetworkingManager::inited());
    // The condition never holds, so this simply runs sixty frames and its false result is ignored.
    // It gives anything still pending after the title time to happen before the state is read.
    driver->advanceUntil([] { return false; }, 60);
    EXPECT_EQ(hd::ZelSocApi::network, "no");
    ASSERT_TRUE(hd::ZelSocApi::socApiUser());
    EXPECT_EQ(hd::ZelSocApi::socApiUser()->first_name, "Player");
    const hd::User& player = hd::Main::player();
    EXPECT_EQ(player.level(), 1);
    EXPECT_EQ(player.life(), 5);
    EXPECT_EQ(player.coins(), 50);
    EXPECT_EQ(hd::MobileNetworkingManager::currLocSaveSign, hd::SignType::NONE);
    EXPECT_TRUE(hd::MobileNetworkingManager::connectionTypeChecked);
    // No address is known, so nothing can open a socket.
    EXPECT_EQ(hd::Connection::gameServerUrl(), "");
    EXPECT_EQ(hd::Connection::MOBILE_BACKEND, "");
    EXPECT_EQ(hd::NetworkChecker::url, "");
    EXPECT_EQ(hd::MobileNetworkingManager::CDN_JSONs_URL(), "");
    EXPECT_FALSE(hd::MobileNetworkingManager::gotJSONsFromCDN);
}

TEST_F(StartUpTest, ASaveThatCannotBeWrittenIsToldOnceWithTheToastAndPlayGoesOn)
{
    start(720, 1280);
    // The save's temporary file is a folder, so no write of the save goes through, as on a full or read-only disk.
    std::filesystem::create_directories(driver->dataFolder() / "as" / "no.json.tmp");
    ASSERT_TRUE(driver->advanceUntil([&] { return titleUp(); }, 400));
    hd::NotificationToaster& toaster = hd::NotificationToaster::getInstance();
    ASSERT_TRUE(driver->advanceUntil([&] { return toaster.isShown; }, 100));
    const std::string told = toaster.getChild<pf::TextField>("txt")->text();
    EXPECT_EQ(told, hd::LangManager::get("save_failed_label"));
    EXPECT_EQ(told.find('{'), std::string::npos);
    // It waited for the launch screen to fade, so the player sees it for its whole three seconds.
    int shownFrames = 0;
    // Counts frames until the toast goes; the limit of 300 ends the wait if it never does. Three
    // seconds at 30 frames a second are the 90 expected below.
    ASSERT_TRUE(driver->advanceUntil(
        [&] {
            ++shownFrames;
            return !toaster.isShown;
        },
        300));
    EXPECT_GE(shownFrames, 90);

    // Play goes on with what it holds; a later failed save says nothing more.
    hd::Json& save = hd::Connection::load();
    save["user"]["coins"] = 77;
    hd::Connection::save(save);
    driver->advanceUntil([] { return false; }, 60);
    EXPECT_FALSE(toaster.isShown);
    // The coins come back from the save held in memory, since the file could not be written.
    EXPECT_EQ(hd::JsonRead::intAt(hd::Connection::load()["user"], "coins"), 77);
    EXPECT_TRUE(hd::Main::instance()->titleBuilt());
}

TEST_F(StartUpTest, ShiftYAndShiftTOpenTheFriendPickersOnceTheTitleIsUp)
{
    start(720, 1280);
    driver->advanceUntil([&] { return hd::Main::instance() != nullptr; }, 200);
    ASSERT_FALSE(hd::Main::instance()->titleBuilt());
    driver->runtime().injectKey(pf::Key::Letter, 'y', true);
    driver->advance();
    EXPECT_FALSE(hd::SendAskLifeRequestDialog::exists()) << "keys wait for the title";

    ASSERT_TRUE(driver->advanceUntil([&] { return titleUp(); }, 400));
    // A capital letter here and a small one for the next key: with shift held, both forms are
    // understood.
    driver->runtime().injectKey(pf::Key::Letter, 'Y', true);
    ASSERT_TRUE(driver->advanceUntil(
        [] {
            // exists() is asked first, so getInstance() is reached only when there is a dialog to
            // ask.
            return hd::SendAskLifeRequestDialog::exists() && hd::SendAskLifeRequestDialog::getInstance()->onScreen();
        },
        60));
    driver->runtime().injectKey(pf::Key::Letter, 't', true);
    driver->advance();
    // The second picker is made at once although the first is still on screen, so the check
    // separates being made from being shown.
    ASSERT_TRUE(hd::SendOpenLocationRequestDialog::exists());
    EXPECT_FALSE(hd::SendOpenLocationRequestDialog::getInstance()->onScreen()) << "it waits its turn in the queue";
}
