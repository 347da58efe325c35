#include "AppLinks.h"

#include "Display.h"
#include "HarrowdellLauncherMobile.h"
#include "Main.h"
#include "Res.h"
#include "data/LocationList.h"
#include "data/RecordLinks.h"
#include "data/Userlevels.h"
#include "games/bubble/BubbleMain.h"
#include "games/bubble/mechanics/SandWorm.h"
#include "managers/PackManager.h"
#include "managers/StartWindowsManager.h"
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
#include "ui/dialogs/ActionDialog.h"
#include "ui/dialogs/Dialog.h"
#include "ui/dialogs/PackLevelFailedLastChanceDialog.h"
#include "ui/dialogs/SeeYouDialog.h"
#include "ui/dialogs/SeedsSaleDialog.h"
#include "ui/dialogs/SyncDialog.h"
#include "ui/dialogs/UrgentUpdateDialog.h"
#include "ui/dialogs/error/ErrorDialog.h"
#include "ui/event/GuiEvent.h"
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
    // TODO: the sound manager, the loading curtain, the tutorial overlay, the start-window scheduler, the level
    // session's clock, the in-level panel's booster and the social-network widgets fill their hooks once they exist.
}

/// The system dialogs and the start-window scheduler answer the server link and the dialog framework.
void installDialogLinks()
{
    ToolkitHooks::setDialogActive = [](bool active) { StartWindowsManager::instance().isDialogActive = active; };
    ToolkitHooks::closeWindow = [](Dialog& dialog) {
        StartWindowsManager::instance().close_window(StartWindowsManager::windowName(dialog));
    };
    ToolkitHooks::clearQueueWindows = [] { StartWindowsManager::instance().clearQueueWindows(); };
    ConnectionLinks::showErrorOverlay = [](const Json& errorData) {
        ErrorDialog::errorData = errorData;
        ErrorDialog::showError();
    };
    ConnectionLinks::showForcedUpdate = [] { UrgentUpdateDialog::getInstance()->showDialog(); };
    ConnectionLinks::isSync = [] { return SyncDialog::isSync; };
    ConnectionLinks::showSyncDialog = [](const Json& device1, const Json& device2, std::function<void()> onDevice1,
                                         std::function<void()> onDevice2) {
        const pf::Ref<SyncDialog>& dialog = SyncDialog::getInstance();
        dialog->show();
        if (!SyncDialog::isSync) {
            return;
        }
        dialog->initDeviceInfo1(JsonRead::intAt(device1, "level"), JsonRead::intAt(device1, "boosters"),
                                JsonRead::intAt(device1, "gold"), JsonRead::textAt(device1, "tablet"));
        dialog->initDeviceInfo2(JsonRead::intAt(device2, "level"), JsonRead::intAt(device2, "boosters"),
                                JsonRead::intAt(device2, "gold"), JsonRead::textAt(device2, "tablet"));
        dialog->onDevice1Callback = std::move(onDevice1);
        dialog->onDevice2Callback = std::move(onDevice2);
    };
    PackLevelFailedLastChanceDialog::Links::session = []() -> pf::EventDispatcher* {
        return BubbleMain::getInstance();
    };
    StartWindowsManager::Links::tutorialOnScreen = [] {
        return ToolkitHooks::tutorialOnScreen && ToolkitHooks::tutorialOnScreen();
    };
    StartWindowsManager::Links::showers["ActionDialog"] = [] {
        StartWindowsManager& manager = StartWindowsManager::instance();
        if (!ActionDialog::instance()) {
            if (manager.IsActionSeeds) {
                if (const auto* pack = std::any_cast<SeedPack>(&manager.ActionDialogData)) {
                    ActionDialog::createActionSeeds(*pack);
                }
            } else if (const auto* action = std::any_cast<SaleAction>(&manager.ActionDialogData)) {
                ActionDialog::create(*action);
            }
        }
        if (const pf::Ref<ActionDialog>& offer = ActionDialog::instance()) {
            offer->show();
        }
    };
    StartWindowsManager::Links::showers["SeedsSaleDialog"] = [] { SeedsSaleDialog::getInstance()->show(); };
    RecordLinks::queueSaleAction = [](const SaleAction& action) {
        ActionDialog::create(action);
        StartWindowsManager::instance().add_to_show("ActionDialog");
    };
    RecordLinks::queueSeedPackSale = [](const SeedPack& pack) {
        ActionDialog::createActionSeeds(pack);
        StartWindowsManager::instance().add_to_show("ActionDialog");
    };
    ConnectionLinks::setPackData = [](const Json& packs) { PackManager::instance().setData(packs); };
    SeeYouDialog::quit = [] {
        if (Main* main = Main::instance()) {
            main->close();
        }
    };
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
    installDialogLinks();
    installRecordLinks();
    SandWorm::installFactory();
    installNetworkLinks();
    APN::install();
    SocialNetworks::install();
    MobileNetworkingManager::Links::initRatingPrompt = [] { RateBoxApp::init(); };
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
    SeeYouDialog::resetForTests();
    ActionDialog::resetForTests();
    StartWindowsManager::Links::reset();
    SeedsSaleDialog::resetForTests();
    PackLevelFailedLastChanceDialog::resetForTests();
    SyncDialog::resetForTests();
    UrgentUpdateDialog::resetForTests();
    ErrorDialog::resetForTests();
    StartWindowsManager::resetForTests();
    PackManager::resetForTests();
    Display::resetForTests();
    Map::resetForTests();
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
    LangManager::reset();
    Log::resetForTests();
    HarrowdellLauncherMobile::maxMobileLevels = 0;
    HarrowdellLauncherMobile::maxMobileLocations = 0;
}

} // namespace hd
