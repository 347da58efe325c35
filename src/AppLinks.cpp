#include "AppLinks.h"

#include "Display.h"
#include "HarrowdellLauncherMobile.h"
#include "Main.h"
#include "Res.h"
#include "data/Game.h"
#include "data/LocationList.h"
#include "data/RecordLinks.h"
#include "data/Userlevels.h"
#include "games/bubble/BubbleMain.h"
#include "games/bubble/SessionBoardLink.h"
#include "games/bubble/SessionLinks.h"
#include "games/bubble/balls/BallImage.h"
#include "games/bubble/balls/ExtraValueCounter.h"
#include "games/bubble/cells/BubbleCellBackground.h"
#include "games/bubble/mechanics/SandWorm.h"
#include "games/bubble/mechanics/megaHarvest/MegaHarvest.h"
#include "modules/Root3dAsset.h"
#include "net/ConnectionLinks.h"
#include "net/mobile/APN.h"
#include "net/mobile/MobileNetworkingManager.h"
#include "net/mobile/RateBoxApp.h"
#include "net/socialapi/ZelSocApi.h"
#include "net/socialapi/connect/SocialNetworks.h"
#include "platform/storage/Files.h"
#include "platform/storage/NamedStore.h"
#include "platform/vector/VectorLibrary.h"
#include "platform/vector/VectorSymbol.h"
#include "ui/Map.h"
#include "ui/MobileAvaLoader.h"
#include "ui/ToolkitHooks.h"
#include "ui/UIParser.h"
#include "ui/dialogs/Dialog.h"
#include "ui/dialogs/level/LevelCompletedResultsDialog.h"
#include "ui/dialogs/level/LevelFailedLastChanceDialog.h"
#include "ui/dialogs/level/LevelInfoDialog.h"
#include "ui/dialogs/level/NoMoreLivesDialog.h"
#include "ui/dialogs/level/RetryLevelDialog.h"
#include "ui/event/GuiEvent.h"
#include "ui/map/MapLevel.h"
#include "ui/panels/GamePanel.h"
#include "ui/panels/GamePanelLinks.h"
#include "ui/panels/LevelLoadingPanel.h"
#include "ui/panels/MapPanelLinks.h"
#include "ui/tutorial/HelperQX.h"
#include "utils/Dim.h"
#include "utils/DimensionManager.h"
#include "utils/LangManager.h"
#include "utils/Log.h"
#include "utils/SharedManager.h"
#include "utils/TextOf.h"
#include "utils/TimeoutUtil.h"
#include "utils/Timestamp.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>
#include <variant>

namespace hd {

namespace {

constexpr std::string_view LAYOUTS_FOLDER = "layouts";

/// A setting as the records read it: its text, "1" or "" for a switch.
std::string settingText(const SharedManager::Setting& setting)
{
    if (const auto* text = std::get_if<std::string>(&setting)) {
        return *text;
    }
    if (const auto* flag = std::get_if<bool>(&setting)) {
        return *flag ? "1" : "";
    }
    if (const auto* whole = std::get_if<std::int64_t>(&setting)) {
        return textOf(*whole);
    }
    return textOf(std::get<double>(setting));
}

std::string unitWord(TimeUnit unit, int n)
{
    switch (unit) {
    case TimeUnit::Minutes:
        return LangManager::getMinutes(n);
    case TimeUnit::Hours:
        return LangManager::getHour(n);
    case TimeUnit::Days:
        return LangManager::getDays(n);
    }
    return {};
}

bool readStoreFlag(const std::string& store, const std::string& key, bool& value)
{
    pf::Ref<pf::NamedStore> opened = pf::NamedStore::open(store);
    if (!opened) {
        return false;
    }
    const nlohmann::ordered_json stored = opened->get(key);
    value = stored.is_boolean() ? stored.get<bool>() : false;
    return true;
}

bool writeStoreFlag(const std::string& store, const std::string& key, bool value)
{
    pf::Ref<pf::NamedStore> opened = pf::NamedStore::open(store);
    if (!opened) {
        return false;
    }
    opened->set(key, value);
    return opened->flush();
}

void installToolkitHooks()
{
    ToolkitHooks::freezeAll = [] { Display::freezeAll(); };
    ToolkitHooks::unfreezeAll = [] { Display::unfreezeAll(); };
    ToolkitHooks::dispEvent = [](const std::string& type, std::any param) {
        Display::dispEvent(type, std::move(param));
    };
    // Every dialog's shadow holds a timed level's clock.
    ToolkitHooks::pauseTimeForHelper = [](bool pause) {
        if (BubbleMain* session = BubbleMain::getInstance()) {
            session->pauseTimeForHelper(pause);
        }
    };
    Game::onUpdateTime = [] { Display::dispEvent(GuiEvent::UPDATE_TIME); };
    ToolkitHooks::tutorialOnScreen = [] { return HelperQX::onScreen; };
    ToolkitHooks::tutorialFullScreenStep = [] { return HelperQX::onScreenFullScreen; };
    HelperQX::installBoardLinks();
    // TODO: the sound manager, the loading curtain, the start-window scheduler, the level session's clock, the
    // in-level panel's booster and the social-network widgets fill their hooks once they exist.
}

void installRecordLinks()
{
    RecordLinks::serverTime = [] { return Timestamp::time(); };
    RecordLinks::hideAllDialogs = [] { Dialog::hideAll(); };
    RecordLinks::friendLocksChanged = [] { Display::dispEvent(GuiEvent::UI_UPDATE_FRIENDS); };
    RecordLinks::unitWord = unitWord;
    RecordLinks::readSetting = [](const std::string& key) {
        std::optional<SharedManager::Setting> setting = SharedManager::getSetting(key);
        return setting ? settingText(*setting) : std::string();
    };
    RecordLinks::writeSetting = [](const std::string& key, const std::string& value) {
        SharedManager::setSetting(key, value);
    };
    RecordLinks::readStoreFlag = readStoreFlag;
    RecordLinks::writeStoreFlag = writeStoreFlag;
    // TODO: the game-server commands, the server link's inventory event, the map panel's refreshes, the network
    // registry's friends and posts, and the local save install their links once they exist.
}

void installNetworkLinks()
{
    ZelSocApi::installLinks();
    MobileNetworkingManager::installLinks();
    MobileNetworkingManager::Links::updateGameState = [] { Main::updateGameState(); };
    ConnectionLinks::currentScreen = [] { return Display::getInstance().screen(); };
    ConnectionLinks::mapIsInited = [] { return Map::exists() && Map::getInstance()->isInited(); };
    ConnectionLinks::refreshAfterSync = [] {
        Display::dispEvent(GuiEvent::UI_UPDATE_DIALOG, std::map<std::string, bool>{{"updateMap", true}});
        Display::dispEvent(GuiEvent::UI_UPDATE_USER);
    };
}

/// What the server link asks of the map, the level's dialogs and the wait overlay.
void installMapLinks()
{
    ConnectionLinks::unfreezeMap = [] {
        Map::getInstance()->unfreezeMap();
        Map::IS_LEVEL_INFO_SHOWN = false;
    };
    ConnectionLinks::refreshMapLevel = [](int level) {
        if (MapLevel* button = Map::getInstance()->getMapLevelByID(level)) {
            button->update();
        }
    };
    ConnectionLinks::prepareLevelDialog = [](bool boss) { LevelInfoDialog::prepare(boss); };
    ConnectionLinks::showLevelDialog = [](bool boss, const Json& levelData) {
        LevelInfoDialog::createAndShow(boss, levelData);
    };
    ConnectionLinks::showWaitOverlay = [] { LevelLoadingPanel::getInstance().showWithoutCook(); };
    ConnectionLinks::hideWaitOverlay = [] { LevelLoadingPanel::getInstance().hideWithoutCook(); };
}

} // namespace

void AppLinks::installLayouts()
{
    std::optional<std::filesystem::path> folder = pf::Files::assetPath(LAYOUTS_FOLDER);
    auto library = std::make_shared<pf::VectorLibrary>();
    std::error_code error;
    if (folder && std::filesystem::is_directory(*folder, error)) {
        library->addFolder(*folder);
    } else {
        Log::w("no layouts in the install folder");
    }
    Res::setClassLibrary([library](std::string_view name) -> std::optional<AssetClass> {
        std::shared_ptr<pf::VectorSymbol> symbol = library->create(name);
        if (!symbol) {
            return std::nullopt;
        }
        return AssetClass{symbol->document(), symbol->className()};
    });
}

void AppLinks::install()
{
    installToolkitHooks();
    GamePanelLinks::installDefaults();
    installRecordLinks();
    SandWorm::installFactory();
    SessionBoardLink::installBoardMechanics();
    installNetworkLinks();
    APN::install();
    SocialNetworks::install();
    MobileNetworkingManager::Links::initRatingPrompt = [] { RateBoxApp::init(); };
    installMapLinks();
}

void AppLinks::setLimits(unsigned maxLevel, unsigned maxLocation)
{
    RecordLinks::maxLevelAvailable = static_cast<int>(maxLevel);
    RecordLinks::maxLocationAvailable = static_cast<int>(maxLocation);
}

void AppLinks::forgetGame()
{
    // A dialog left on screen by the last run would refuse to show again.
    Dialog::destroyAll();
    Dialog::resetForTests();
    Display::resetForTests();
    BubbleMain::resetForTests();
    MegaHarvest::getInstance().stop();
    MegaHarvest::links() = {};
    SessionLinks::reset();
    Map::resetForTests();
    NoMoreLivesDialog::resetForTests();
    LevelCompletedResultsDialog::resetForTests();
    LevelFailedLastChanceDialog::resetForTests();
    RetryLevelDialog::resetForTests();
    LocationList::getInstance().clear();
    Userlevels::list.clear();
    Timestamp::reset();
    DimensionManager::reset();
    Dim::reset();
    UIParser::clean();
    Root3dAsset::reset();
    TimeoutUtil::clearQueue();
    Main::resetForTests();
    MobileNetworkingManager::reset();
    ZelSocApi::reset();
    APN::reset();
    RateBoxApp::reset();
    SocialNetworks::reset();
    MobileAvaLoader::reset();
    HelperQX::resetForTests();
    MapPanelLinks::reset();
    LangManager::reset();
    Log::resetForTests();
    // The pieces' and the panel's pictures of the last run belong to its display, which is gone.
    BallImage::destructor();
    ExtraValueCounter::destructor();
    BubbleCellBackground::destructor();
    GamePanel::top.clear();
    GamePanel::stopGame = false;
    HarrowdellLauncherMobile::maxMobileLevels = 0;
    HarrowdellLauncherMobile::maxMobileLocations = 0;
}

} // namespace hd
