/*
 * Boots the game on a scenario driver and steps it frame by frame until a wanted state holds, so
 * that a test can begin at the title or on the map. startTitle makes the driver that the waiting
 * steps use, so it comes before them; these steps give up after a fixed number of frames and fail
 * the test. useServer puts a loopback server and a fake social network behind the game's requests.
 * TearDown lets the game settle, cancels what is still out and drops these objects before the
 * statics are cleared.
 */
#include "tests/src/ui/GameFixture.h"

#include "AppLinks.h"
#include "Display.h"
#include "Main.h"
#include "data/LocationList.h"
#include "data/RecordLinks.h"
#include "data/User.h"
#include "net/Connection.h"
#include "net/ImageLoader.h"
#include "net/mobile/NetworkChecker.h"
#include "net/socialapi/FriendsAllList.h"
#include "net/socialapi/FriendsAppList.h"
#include "net/socialapi/ZelSocApi.h"
#include "platform/desktop/DeploymentSettings.h"
#include "platform/device/DeviceServices.h"
#include "platform/http/HttpClient.h"
#include "ui/Map.h"
#include "ui/panels/LevelLoadingPanel.h"
#include "ui/panels/MainPanel.h"
#include "utils/Dim.h"

namespace hd::test {

namespace {

constexpr int TITLE_FRAMES = 600;
constexpr int LAUNCH_END_FRAMES = 300;
constexpr int MAP_FRAMES = 200;
constexpr int PANEL_FRAMES = 120;

} // namespace

void GameTest::TearDown()
{
    // A test that did not call startTitle has no driver to advance.
    if (driver) {
        driver->advance(PROBE_SETTLE_FRAMES);
    }
    pf::HttpClient::instance().cancelAll();
    NetworkChecker::resetForTests();
    server.reset();
    network.reset();
    driver.reset();
    pf::DeploymentSettings::setCurrent({});
    forget();
}

void GameTest::forget()
{
    pf::DeviceServices::reset();
    AppLinks::forgetGame();
    FriendsAllList::clear();
    FriendsAppList::clear();
    ImageLoader::resetForTests();
    LevelLoadingPanel::resetForTests();
}

void GameTest::startTitle(int width, int height, bool drawing)
{
    ScenarioDriver::Options options;
    options.width = width;
    options.height = height;
    options.drawing = drawing;
    driver = std::make_unique<ScenarioDriver>(options);
    Main::start(driver->runtime());
    // A fatal assertion here returns from this helper alone, so the calling test runs on unless it
    // checks for the failure.
    ASSERT_TRUE(driver->advanceUntil(
        [] { return Main::instance() != nullptr && Main::instance()->titleBuilt() && Dim::autoOrient(); },
        TITLE_FRAMES));
}

void GameTest::awaitLaunchEnd()
{
    ASSERT_TRUE(driver->advanceUntil([this] { return !driver->find("launchFade") && !driver->find("PreloaderMob"); },
                                     LAUNCH_END_FRAMES));
}

void GameTest::openAllLevels()
{
    const int last = LocationList::getInstance().maxlevel();
    // A last level of 0 gives 90 instead; the record's copy below takes the same number.
    Main::MAX_LVL_AVAILABLE = static_cast<unsigned>(last == 0 ? 90 : last);
    RecordLinks::maxLevelAvailable = static_cast<int>(Main::MAX_LVL_AVAILABLE);
}

void GameTest::enterMap(int level)
{
    Main::player().setLevel(level);
    Main::player().setLife(5);
    Display::initLayers();
    ASSERT_TRUE(driver->advanceUntil(
        [] { return Map::exists() && Map::getInstance()->isInited() && !LevelLoadingPanel::onScreen; }, MAP_FRAMES));
    driver->advance(5);
}

void GameTest::playToMap(int level)
{
    Main::player().setLevel(level);
    driver->tap("MenuPanel/btnPlay");
    ASSERT_TRUE(driver->advanceUntil([] { return static_cast<bool>(MainPanel::instance()); }, PANEL_FRAMES));
}

GameServerPeer& GameTest::useServer()
{
    pf::DeploymentSettings settings;
    settings.set("signing_suffix", "k3y");
    pf::DeploymentSettings::setCurrent(settings);
    // Server and settings must hold the same suffix.
    server = std::make_unique<GameServerPeer>("k3y");
    Connection::getUrlsFromJson(server->configuration());
    ZelSocApi::network = std::string(ZelSocApi::OKMOBILE);
    network = pf::make<FakeSocialNetwork>("77", 1e9);
    ZelSocApi::setApi(network);
    return *server;
}

bool GameTest::runUntil(const std::function<bool()>& done, int maxFrames)
{
    // The condition is tested before a frame is spent, and once more on return, so it should have
    // no side effects. The sockets are waited on just while requests are out.
    for (int frame = 0; frame < maxFrames && !done(); ++frame) {
        driver->advance();
        if (pf::HttpClient::instance().pending() > 0) {
            pf::HttpClient::instance().poll(socketWaitMs);
        }
    }
    return done();
}

std::vector<ReceivedCommand> GameTest::sent(const std::string& act) const
{
    std::vector<ReceivedCommand> found;
    for (const ReceivedCommand& command : server->commands()) {
        if (command.act == act) {
            found.push_back(command);
        }
    }
    return found;
}

} // namespace hd::test
