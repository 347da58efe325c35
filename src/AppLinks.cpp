/*
 * Connects areas of the game by storing lambdas in the static function slots of one class that
 * call the singletons of another. install() fills these slots group by group; the lambdas look up
 * the session, map or dialog when they run, so these need not exist at install time.
 * installLayouts() gives Res its lookup of layout classes, and setLimits() hands the records their
 * top level and location. forgetGame() resets the statics of a run, link slots among them, so
 * install() has to be called again before the next game. The state kept here is the notice that
 * saving has failed.
 */
#include "AppLinks.h"
#include "games/bubble/BubbleField.h"
#include "platform/display/Image.h"
#include "ui/map/MapAnimatorQX.h"
#include "ui/tutorial/HelperLinks.h"

#include "Display.h"
#include "HarrowdellLauncherMobile.h"
#include "Main.h"
#include "Res.h"
#include "data/Game.h"
#include "data/LocationList.h"
#include "data/RecordLinks.h"
#include "data/SeedPacksList.h"
#include "data/ShopListItems.h"
#include "data/Userlevels.h"
#include "games/bubble/BubbleMain.h"
#include "games/bubble/LevelLinks.h"
#include "games/bubble/SessionBoardLink.h"
#include "games/bubble/SessionLinks.h"
#include "games/bubble/balls/BallImage.h"
#include "games/bubble/balls/ExtraValueCounter.h"
#include "games/bubble/cells/BubbleCellBackground.h"
#include "games/bubble/mechanics/SandWorm.h"
#include "games/bubble/mechanics/megaHarvest/MegaHarvest.h"
#include "managers/PackManager.h"
#include "managers/StartWindowsManager.h"
#include "modules/Root3d.h"
#include "modules/Root3dAsset.h"
#include "net/Connection.h"
#include "net/ConnectionLinks.h"
#include "net/mobile/APN.h"
#include "net/mobile/MobileNetworkingManager.h"
#include "net/mobile/RateBoxApp.h"
#include "net/socialapi/ZelSocApi.h"
#include "net/socialapi/connect/SocialNetworks.h"
#include "platform/core/Timer.h"
#include "platform/desktop/Runtime.h"
#include "platform/storage/Files.h"
#include "platform/storage/NamedStore.h"
#include "platform/vector/VectorLibrary.h"
#include "platform/vector/VectorSymbol.h"
#include "statistics/AnalyticsLinks.h"
#include "statistics/VexiloApiWrapperMobile.h"
#include "statistics/ZelStatistics.h"
#include "ui/Map.h"
#include "ui/MobileAvaLoader.h"
#include "ui/ToolkitHooks.h"
#include "ui/UIParser.h"
#include "ui/dialogs/ActionDialog.h"
#include "ui/dialogs/Dialog.h"
#include "ui/dialogs/PackLevelFailedLastChanceDialog.h"
#include "ui/dialogs/PromotionLinks.h"
#include "ui/dialogs/SeeYouDialog.h"
#include "ui/dialogs/SeedsSaleDialog.h"
#include "ui/dialogs/SyncDialog.h"
#include "ui/dialogs/UrgentUpdateDialog.h"
#include "ui/dialogs/error/ErrorDialog.h"
#include "ui/dialogs/level/LevelCompletedResultsDialog.h"
#include "ui/dialogs/level/LevelFailedLastChanceDialog.h"
#include "ui/dialogs/level/LevelInfoDialog.h"
#include "ui/dialogs/level/NoMoreLivesDialog.h"
#include "ui/dialogs/level/RetryLevelDialog.h"
#include "ui/dialogs/mail/MailLinks.h"
#include "ui/dialogs/requests/FriendPickers.h"
#include "ui/dialogs/requests/SendAskLifeRequestDialog.h"
#include "ui/dialogs/roadblock/RoadBlockDialog.h"
#include "ui/dialogs/shop/ShopDialog.h"
#include "ui/dialogs/shop/ShopGoldBalanceView.h"
#include "ui/dialogs/shop/ShopItem.h"
#include "ui/dialogs/shop/ShopItemKinds.h"
#include "ui/event/GuiEvent.h"
#include "ui/map/MapLevel.h"
#include "ui/panels/GamePanel.h"
#include "ui/panels/GamePanelLinks.h"
#include "ui/panels/LevelLoadingPanel.h"
#include "ui/panels/MainPanel.h"
#include "ui/panels/MainPanelMobile.h"
#include "ui/panels/MapPanelLinks.h"
#include "ui/panels/NotificationToaster.h"
#include "ui/popup/PurchaseProofPopUp.h"
#include "ui/popup/SubscriptionPopUp.h"
#include "ui/popup/seeds/BuySeedsPopup.h"
#include "ui/social/SocNetworkButtonMobile.h"
#include "ui/social/SocNetworkPanelMobile.h"
#include "ui/tutorial/HelperQX.h"
#include "utils/Dim.h"
#include "utils/DimensionManager.h"
#include "utils/LangManager.h"
#include "utils/Log.h"
#include "utils/ReportLinks.h"
#include "utils/SharedManager.h"
#include "utils/TextOf.h"
#include "utils/TimeoutUtil.h"
#include "utils/Timestamp.h"

#include <nlohmann/json.hpp>

#include <cstdio>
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
    // A switch that is off becomes the same empty text that readSetting gives for a missing
    // setting, so the records cannot tell the two apart.
    if (const auto* flag = std::get_if<bool>(&setting)) {
        return *flag ? "1" : "";
    }
    if (const auto* whole = std::get_if<std::int64_t>(&setting)) {
        return textOf(*whole);
    }
    // std::get throws when the variant holds something else, so a new kind of setting needs its
    // own branch above this line.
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
    // Reached only by a value outside the three units; the switch has no default case.
    return {};
}

// The result says whether the store could be opened; the flag itself comes back through value. On
// failure value is left as the caller set it, while a missing key or one that holds no boolean
// reads as false.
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

// True only once the change has been flushed, so a caller can tell a flag that was kept from one
// that was merely set in memory.
bool writeStoreFlag(const std::string& store, const std::string& key, bool value)
{
    pf::Ref<pf::NamedStore> opened = pf::NamedStore::open(store);
    if (!opened) {
        return false;
    }
    opened->set(key, value);
    return opened->flush();
}

/// Whether the player has been told this run that progress is not being kept, and the check that waits for a moment
/// when the toast can say so.
struct SaveFailureNotice {
    // Set by the first failure, whether or not the toast could show yet; later failures then
    // return early, which keeps stderr to one line a run.
    bool failed = false;
    bool told = false;
    // Holds the timer between ticks and lets forgetGame() stop it. Stays null when the toast
    // showed at the first try.
    pf::Ref<pf::Timer> wait;
};

// One notice, made on first use and shared by the failure watcher, its timer and forgetGame().
SaveFailureNotice& saveFailureNotice()
{
    static SaveFailureNotice notice;
    return notice;
}

// The key under which LangManager looks up the toast's words, not the words themselves.
constexpr std::string_view SAVE_FAILED_TEXT = "save_failed_label";
constexpr double SAVE_FAILED_RETRY_MS = 500;

/// Shows the toast once the title is up, the launch screen has faded, no curtain covers the screen and no other
/// toast is on it; true once it showed.
bool tellSaveFailure()
{
    SaveFailureNotice& notice = saveFailureNotice();
    // Already told counts as success, so that a timer still ticking is stopped.
    if (notice.told) {
        return true;
    }
    // The order matters: Main is tested for null before its title is asked about, and the toaster
    // is reached only when the tests before it have passed.
    if (Main::instance() == nullptr || !Main::instance()->titleBuilt() || !Dim::autoOrient() || !Root3d::exists() ||
        LevelLoadingPanel::onScreen || NotificationToaster::getInstance().isShown) {
        return false;
    }
    // Set before the toast is shown, so that a call made while it opens does not show a second
    // one.
    notice.told = true;
    NotificationToaster::getInstance().show(LangManager::get(SAVE_FAILED_TEXT), NotificationToaster::CROSS_MARK);
    return true;
}

/// A store of the device that cannot be written (a full or read-only disk) means that progress is not being kept:
/// the player is told once a run, by the toast, and on stderr, since the log may lie on the same disk. Play goes on.
void installSaveFailureNotice()
{
    pf::NamedStore::watchFailures([](const pf::NamedStore& store, const std::string& error) {
        SaveFailureNotice& notice = saveFailureNotice();
        if (notice.failed) {
            return;
        }
        notice.failed = true;
        std::fprintf(stderr, "harrowdell: progress is not being kept: store %s cannot be written: %s\n",
                     store.name().c_str(), error.c_str());
        // A failure during launch usually comes before the toast can show, so the attempt is
        // repeated every 500 ms. If the way is clear 1.2 s after the failure, the tick at 1.5 s
        // shows it and stops the timer.
        if (!tellSaveFailure()) {
            notice.wait = pf::Timer::every(SAVE_FAILED_RETRY_MS, [] {
                if (tellSaveFailure() && saveFailureNotice().wait) {
                    saveFailureNotice().wait->stop();
                }
            });
        }
    });
}

// Gives the dialog framework and the shared widgets their way to the display, the level session,
// the tutorial and the social-network controls. The flags are wrapped in lambdas so that each call
// reads their present value, not the one at install time.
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
    // The shared social-network widgets: layouts with a place for the chooser receive the one chooser, every dialog's
    // hide takes the connect button back, and a login change refreshes the chooser on screen. The sound manager, the
    // loading curtain and the in-level panel fill their own hooks as they start.
    ToolkitHooks::socNetworkPanel = []() -> pf::Ref<pf::DisplayObject> {
        const pf::Ref<SocNetworkPanelMobile>& chooser = Main::socNetworkPanelInstance;
        // The chooser may exist before its contents do, so it is built before a layout receives
        // it. Without a chooser the caller gets null.
        if (chooser) {
            chooser->ensureBuilt();
        }
        return chooser;
    };
    ToolkitHooks::removeSocNetworkButton = [] {
        if (const pf::Ref<SocNetworkButtonMobile>& connect = Main::socNetworkButtonInstance) {
            // Takes the button off the dialog only; Main keeps the instance, so the next dialog
            // can use the same one.
            connect->removeFromParent();
        }
    };
    ToolkitHooks::updateBtnsFrames = [] { Main::refreshNetworkChooser(); };
    ToolkitHooks::coverWithSocNetworkButton = [](Dialog& parent, std::string_view target, bool open) {
        const pf::Ref<SocNetworkButtonMobile>& connect = Main::socNetworkButtonInstance;
        // Nothing is placed when there is no button or when a network is already chosen, as there
        // is nothing left to connect.
        if (!connect || ZelSocApi::network != ZelSocApi::NO) {
            return;
        }
        // The button is set up on the dialog's child of that name. With open false it is prepared
        // but not shown by this call.
        connect->init({&parent, parent.child(std::string(target)), nullptr});
        if (open) {
            connect->show();
        }
    };
    // The road block passes the object to cover instead of its name. Unlike the hook above, this
    // one neither asks which network is chosen nor calls show().
    RoadBlockDialog::coverWithConnectButton = [](Dialog& parent, const pf::Ref<pf::DisplayObject>& target) {
        if (const pf::Ref<SocNetworkButtonMobile>& connect = Main::socNetworkButtonInstance) {
            connect->init({&parent, target, nullptr});
        }
    };
    NoMoreLivesDialog::links().showAskForLives = [] { SendAskLifeRequestDialog::getInstance()->show(); };
    // A road-block point of the map opens the road block with the friends who helped unlock.
    Map::openRoadBlock = [](int) {
        // The point's number is ignored: the friends come from the location list's present state.
        RoadBlockDialog::getInstance()->initAndShow(LocationList::getInstance().getUnlockersFriend());
    };
}

/// The system dialogs and the start-window scheduler answer the server link and the dialog framework.
void installDialogLinks()
{
    ToolkitHooks::setDialogActive = [](bool active) { StartWindowsManager::instance().isDialogActive = active; };
    // The scheduler knows windows by name, so the dialog is translated to its name before it is
    // reported closed.
    ToolkitHooks::closeWindow = [](Dialog& dialog) {
        StartWindowsManager::instance().close_window(StartWindowsManager::windowName(dialog));
    };
    ToolkitHooks::clearQueueWindows = [] { StartWindowsManager::instance().clearQueueWindows(); };
    ConnectionLinks::showErrorOverlay = [](const Json& errorData) {
        // showError() takes no arguments, so the parsed reply has to be in the static before the
        // call.
        ErrorDialog::errorData = ErrorDialog::Reply::parse(errorData);
        ErrorDialog::showError();
    };
    ConnectionLinks::showForcedUpdate = [] { UrgentUpdateDialog::getInstance()->showDialog(); };
    ConnectionLinks::isSync = [] { return SyncDialog::isSync; };
    ConnectionLinks::showSyncDialog = [](const Json& device1, const Json& device2, std::function<void()> onDevice1,
                                         std::function<void()> onDevice2) {
        const pf::Ref<SyncDialog>& dialog = SyncDialog::getInstance();
        dialog->show();
        // isSync tells whether the dialog is really up after show(). If it is not, no device data
        // is filled in and both callbacks are dropped without being called.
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
        // The session hears its bonuses on its own dispatcher, not on its display object.
        BubbleMain* session = BubbleMain::getInstance();
        // A borrowed pointer that the session owns, or null between levels; the caller must not
        // keep it beyond the session.
        return session ? session->dispatcher().get() : nullptr;
    };
    StartWindowsManager::Links::tutorialOnScreen = [] {
        // Calling an empty std::function throws, so the slot is tested first and an unset one
        // counts as no tutorial.
        return ToolkitHooks::tutorialOnScreen && ToolkitHooks::tutorialOnScreen();
    };
    // The key has to match the name handed to add_to_show() below, as the scheduler finds the
    // function by that name.
    StartWindowsManager::Links::showers["ActionDialog"] = [] {
        StartWindowsManager& manager = StartWindowsManager::instance();
        // A sale queued through RecordLinks has already made its dialog, which is then only shown.
        // Otherwise it is made here from the manager's stored data.
        if (!ActionDialog::instance()) {
            if (manager.IsActionSeeds) {
                // The pointer form of any_cast gives null for another type instead of throwing. In
                // that case no dialog is made, and the check at the end finds nothing to show.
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
    ActionDialog::Links::shopItem = [](const Booster& item, bool free) -> pf::Ref<Container> {
        // The item is a reference that may end with the call, so the tile gets a shared copy of
        // its own.
        const auto record = std::make_shared<Booster>(item);
        return free ? ShopItem::freeFactory(record) : ShopItem::factory(record);
    };
    ActionDialog::Links::goldPackTile = [](const SeedPack& pack) -> pf::Ref<Container> {
        auto tile = pf::make<ShopSeedsItem>();
        tile->setData(pack, pack.discount);
        return tile;
    };
    ShopDialogMobile::onClosed = [] { MainPanelMobile::isShowingPopup = false; };
    StartWindowsManager::Links::showers["SeedsSaleDialog"] = [] { SeedsSaleDialog::getInstance()->show(); };
    // The dialog is created at once, with this sale's data, and only its showing is queued; the
    // shower above then finds the instance and does not build another.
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

// Gives the game records access to time, dialogs, display events, settings and stores through
// slots, so that they need not include any of the user interface.
void installRecordLinks()
{
    RecordLinks::serverTime = [] { return Timestamp::time(); };
    RecordLinks::hideAllDialogs = [] { Dialog::hideAll(); };
    RecordLinks::friendLocksChanged = [] { Display::dispEvent(GuiEvent::UI_UPDATE_FRIENDS); };
    RecordLinks::unitWord = unitWord;
    RecordLinks::readSetting = [](const std::string& key) {
        // Settings of every kind reach the records as text: a whole number 5 as "5", a switch as
        // "1" or "".
        std::optional<SharedManager::Setting> setting = SharedManager::getSetting(key);
        return setting ? settingText(*setting) : std::string();
    };
    RecordLinks::writeSetting = [](const std::string& key, const std::string& value) {
        // Goes in as text whatever it stands for, so a later read takes the text branch of
        // settingText() and returns it unchanged.
        SharedManager::setSetting(key, value);
    };
    RecordLinks::readStoreFlag = readStoreFlag;
    RecordLinks::writeStoreFlag = writeStoreFlag;
    RecordLinks::newYearHintChanged = [] { MainPanel::updateHintNewYearAmulet(); };
    RecordLinks::viralActionChanged = [] {
        // The phone's panel has no bonus button to check; a new viral task must not fail on it.
        if (pf::Ref<MainPanel> panel = MainPanel::instance(); panel && panel->hasChild("bonusButton")) {
            panel->checkViralAction();
        }
    };
}

// Connects the server link, the social networks and the support report to screens and dialogs.
// Slots that may be called before the map, the root or a session exists test for it first.
void installNetworkLinks()
{
    ZelSocApi::installLinks();
    MobileNetworkingManager::installLinks();
    MobileNetworkingManager::Links::updateGameState = [] { Main::updateGameState(); };
    ConnectionLinks::currentScreen = [] { return Display::getInstance().screen(); };
    // exists() comes first so that the question alone does not call getInstance() while there is
    // no map.
    ConnectionLinks::mapIsInited = [] { return Map::exists() && Map::getInstance()->isInited(); };
    ConnectionLinks::refreshAfterSync = [] {
        Display::dispEvent(GuiEvent::UI_UPDATE_DIALOG, std::map<std::string, bool>{{"updateMap", true}});
        Display::dispEvent(GuiEvent::UI_UPDATE_USER);
    };
    ConnectionLinks::hideLoadingCurtain = [] { LevelLoadingPanel::getInstance().hide(); };
    // The support report waits under the overlay and says a failure with the toast.
    ReportLinks::current().showWait = [] { LevelLoadingPanel::getInstance().showWithoutCook(); };
    ReportLinks::current().hideWait = [] { LevelLoadingPanel::getInstance().hideWithoutCook(); };
    ReportLinks::current().showCrossToast = [](const std::string& text) {
        NotificationToaster::getInstance().show(text, NotificationToaster::CROSS_MARK);
    };
    ConnectionLinks::setRootTouchable = [](bool touchable) {
        if (Root3d::exists()) {
            Root3d::instance().setTouchable(touchable);
        }
    };
    ConnectionLinks::levelOnScreen = [] {
        BubbleMain* session = BubbleMain::getInstance();
        // The level is read only when the game screen is up and the session has its data. On the
        // map the answer is 0, even if a session object is still around.
        const bool level = Display::getInstance().screen() == Display::GAME_SCREEN && session && session->gdata();
        return level ? session->gdata()->level : 0;
    };
    ConnectionLinks::setCosts = [](int lifeCost, int locationCost) {
        // A negative cost means "leave it as it is", while 0 is a real price: setCosts(-1, 5)
        // changes the location cost alone.
        if (lifeCost >= 0) {
            Game::life_cost = lifeCost;
        }
        if (locationCost >= 0) {
            Game::location_cost = locationCost;
        }
    };
    ConnectionLinks::showToast = [](const std::string& text, bool cross) {
        NotificationToaster::getInstance().show(text, cross ? NotificationToaster::CROSS_MARK
                                                            : NotificationToaster::CHECK_MARK);
    };
    ConnectionLinks::showGoldBank = [] { BuySeedsPopup::instance()->show(); };
    ConnectionLinks::buySeedsCallBack = [] { BuySeedsPopup::buySeedsCallBack(); };
    ConnectionLinks::setLastOrder = [](const std::string& itemId, std::function<void()> callback) {
        // The item is looked up by its id now, and the callback moves along with it, so the
        // purchase can be finished later from the stored order.
        ShopItem::setLastOrder(ShopListItems::getInstance().getBoosterById(itemId), std::move(callback));
    };
    ConnectionLinks::showRefundPopup = [] { ReturnGoldPopup::instance()->show(); };
    ConnectionLinks::showShop = [] { ShopDialog::getInstance()->show(); };
    ConnectionLinks::hideShop = [] {
        // Uses instance(), not getInstance() as showShop does, so that a request to hide acts only
        // on a shop that is already there.
        if (pf::Ref<ShopDialog> shop = ShopDialog::instance()) {
            shop->hide();
        }
    };
}

/// What the server link asks of the map, the level's dialogs and the wait overlay.
void installMapLinks()
{
    MapPanelLinks::showShop = [] { ShopDialog::getInstance()->show(); };
    MapPanelLinks::showBank = [] { BuySeedsPopup::instance()->show(); };
    MapPanelLinks::showSeedsSale = [] { SeedsSaleDialog::getInstance()->show(); };
    MapPanelLinks::showNoLives = [] { NoMoreLivesDialog::getInstance()->show(); };
    // The unnamed second text is not passed on to the server. Connection takes two callbacks after
    // the one for success, and onFailure serves for both.
    MapPanelLinks::sendRequestsToFriends = [](std::vector<std::string> ids, std::string, int requestId, int value,
                                              std::function<void()> onSuccess, std::function<void()> onFailure) {
        Connection::sendRequestsToFriends(
            ids, requestId, value,
            [onSuccess](const std::vector<std::string>&) {
                // Callers may leave onSuccess empty, and calling an empty std::function would
                // throw. The list of ids that comes with the answer is not handed on.
                if (onSuccess) {
                    onSuccess();
                }
            },
            onFailure, onFailure);
    };
    ConnectionLinks::unfreezeMap = [] {
        Map::getInstance()->unfreezeMap();
        // Cleared together with the unfreezing, so that a map in use again does not still count a
        // level dialog as shown.
        Map::IS_LEVEL_INFO_SHOWN = false;
    };
    ConnectionLinks::refreshMapLevel = [](int level) {
        // A level without a button on the map gives null and is passed over.
        if (MapLevel* button = Map::getInstance()->getMapLevelByID(level)) {
            button->update();
        }
    };
    ConnectionLinks::prepareLevelDialog = [](bool boss) { LevelInfoDialog::prepare(boss); };
    ConnectionLinks::showLevelDialog = [](bool boss, const LevelAnswer& levelData) {
        LevelInfoDialog::createAndShow(boss, levelData);
    };
    ConnectionLinks::showWaitOverlay = [] { LevelLoadingPanel::getInstance().showWithoutCook(); };
    ConnectionLinks::hideWaitOverlay = [] { LevelLoadingPanel::getInstance().hideWithoutCook(); };
}

} // namespace

// Registers the layout files as the source of classes for Res. It is not part of install(), so the
// program has to call it as a step of its own.
void AppLinks::installLayouts()
{
    std::optional<std::filesystem::path> folder = pf::Files::assetPath(LAYOUTS_FOLDER);
    auto library = std::make_shared<pf::VectorLibrary>();
    std::error_code error;
    // The overload with an error code reports an unreadable path as "not a directory" instead of
    // throwing. The game then starts with an empty library and a warning in the log.
    if (folder && std::filesystem::is_directory(*folder, error)) {
        library->addFolder(*folder);
    } else {
        Log::w("no layouts in the install folder");
    }
    // The lambda holds the library by shared pointer, which keeps it alive for as long as Res
    // keeps the lookup.
    Res::setClassLibrary([library](std::string_view name) -> std::optional<AssetClass> {
        // A symbol is created just to learn its document and class name. It is dropped on return,
        // while the shared document lives on in the result.
        std::shared_ptr<pf::VectorSymbol> symbol = library->create(name);
        if (!symbol) {
            return std::nullopt;
        }
        return AssetClass{symbol->document(), symbol->className()};
    });
}

namespace {

/// What the tutorial overlay asks of the level session, the in-level panel and the map.
void installTutorialLinks()
{
    SessionLinks::sessionHelperOnScreen = [] { return HelperQX::onScreenSessionHelper; };
    SessionLinks::absenceHelper = [] {
        BubbleMain* session = BubbleMain::getInstance();
        // Without a session or its data the answer is true, the same as when no helper is due. The
        // null tests have to stay in front, since the last term dereferences both.
        return session == nullptr || !session->gdata() || HelperQX::getInstance().absenceHelper(*session->gdata());
    };
    SessionLinks::learnGame = [](BubbleField& field, Game& record) {
        HelperQX::getInstance().learnGame(&field, record);
    };
    SessionLinks::seeHelper = [] { return HelperQX::seeHelper(); };
    // Translates the tutorial's names into pieces of the in-level panel. A name not listed gives
    // null, so a new tutorial target needs a line here.
    HelperLinks::panelItem = [](const std::string& name) -> pf::Ref<pf::DisplayObject> {
        if (name == "panel_moves") {
            return GamePanel::returnMovePanel();
        }
        if (name == "vegetable_bg") {
            return GamePanel::returnVegetablesBg();
        }
        if (name == "vegetable_first") {
            return GamePanel::returnVegetableFirst();
        }
        if (name == "vegetable_two") {
            return GamePanel::returnVegetableTwo();
        }
        return nullptr;
    };
    HelperLinks::boosterButton = [](const std::string& name) { return GamePanel::returnBooster(name); };
    HelperLinks::acceptBoosterButton = [] { return GamePanel::returnAcceptBoosterBtn(); };
    HelperLinks::mapLevelButton = [](int level) -> pf::Ref<pf::DisplayObject> {
        MapLevel* button = Map::exists() ? Map::getInstance()->getMapLevelByID(level) : nullptr;
        // The map hands out a plain pointer; self() turns it into a counted reference, so the
        // tutorial can hold the button.
        return button != nullptr ? button->self<pf::DisplayObject>() : nullptr;
    };
    HelperLinks::showLevelInfo = [](const std::string& level) {
        // Without a map the request is dropped, as in the two slots below.
        if (Map::exists()) {
            Map::getInstance()->showLevelInfo(level);
        }
    };
    HelperLinks::mapGoToCurrentLevel = [] {
        if (Map::exists()) {
            Map::getInstance()->mapGoToCurrentLevel();
        }
    };
    HelperLinks::mapGoToCurrentBoss = [](bool jump) {
        if (Map::exists()) {
            Map::getInstance()->mapGoToCurrentBoss(jump);
        }
    };
    HelperLinks::currentBossImage = []() -> pf::Ref<pf::DisplayObject> { return MapAnimatorQX::currentBossImage(); };
}

// Sends errors and booster use to the statistics classes and supplies the screen, language and
// device details that reports carry.
void installAnalyticsLinks()
{
    AnalyticsLinks::currentScreen = [] { return Display::getInstance().screen(); };
    AnalyticsLinks::deviceLanguage = [] { return pf::Runtime::instance().language(); };
    ConnectionLinks::trackError = [](const std::string& kind, const std::string& detail) {
        VexiloApiWrapperMobile::instance().trackError(kind, detail);
    };
    ConnectionLinks::trackUseBooster = [](int boosterId, int level) {
        ZelStatistics::trackUseBooster(boosterId, level);
    };
    ReportLinks::current().trackError = [](const std::string& kind, const std::string& name) {
        VexiloApiWrapperMobile::instance().trackError(kind, name);
    };
    // The support mail names the device and the build as the app-start report gave them.
    ReportLinks::current().model = [] { return VexiloApiWrapperMobile::instance().param("device_model"); };
    ReportLinks::current().build = [] { return VexiloApiWrapperMobile::instance().param("build"); };
    // The name arrives as a view, so it is copied into a string of its own before being reported.
    BuySeedsPopupMobile::trackInstallEvent = [](std::string_view name) { Main::reportAppEvent(std::string(name)); };
}

} // namespace

// Fills the slots once per run, before the code that uses them starts. Filling a slot replaces
// what it held, so where two steps write the same one the later wins; keep that in mind when
// moving a line.
void AppLinks::install()
{
    installToolkitHooks();
    GamePanelLinks::installDefaults();
    installDialogLinks();
    installRecordLinks();
    SandWorm::installFactory();
    SessionBoardLink::installBoardMechanics();
    LevelLinks::install();
    installTutorialLinks();
    installNetworkLinks();
    APN::install();
    SocialNetworks::install();
    // Placed after installNetworkLinks(), which runs this manager's own installLinks(), so that
    // this assignment is the last word on the slot.
    MobileNetworkingManager::Links::initRatingPrompt = [] { RateBoxApp::init(); };
    installMapLinks();
    FriendPickers::install();
    PromotionLinks::install();
    MailLinks::install();
    installAnalyticsLinks();
    installSaveFailureNotice();
}

// The records keep the limits as int, so both values have to fit into one.
void AppLinks::setLimits(unsigned maxLevel, unsigned maxLocation)
{
    RecordLinks::maxLevelAvailable = static_cast<int>(maxLevel);
    RecordLinks::maxLocationAvailable = static_cast<int>(maxLocation);
}

// Brings the process back to the state before a game so that another can start in it. Link slots
// are reset along with dialogs, session, map and caches, which is why install() must follow before
// the next run.
void AppLinks::forgetGame()
{
    // A dialog left on screen by the last run would refuse to show again.
    Dialog::destroyAll();
    Dialog::resetForTests();
    ShopDialog::resetForTests();
    ShopItem::clearLastOrder();
    PurchaseProofPopUp::resetForTests();
    SubscriptionPopUp::resetForTests();
    BuySeedsPopup::resetForTests();
    SeeYouDialog::resetForTests();
    ActionDialog::resetForTests();
    PromotionLinks::forget();
    // Drops the functions that installDialogLinks() stored for the scheduler; the scheduler itself
    // is reset further down.
    StartWindowsManager::Links::reset();
    SeedsSaleDialog::resetForTests();
    PackLevelFailedLastChanceDialog::resetForTests();
    SyncDialog::resetForTests();
    UrgentUpdateDialog::resetForTests();
    ErrorDialog::resetForTests();
    StartWindowsManager::resetForTests();
    PackManager::resetForTests();
    Display::resetForTests();
    BubbleMain::resetForTests();
    // Stopped while its links are still in place; the next line then replaces them with empty
    // ones.
    MegaHarvest::getInstance().stop();
    MegaHarvest::links() = {};
    SessionLinks::reset();
    Map::resetForTests();
    NoMoreLivesDialog::resetForTests();
    LevelCompletedResultsDialog::resetForTests();
    LevelFailedLastChanceDialog::resetForTests();
    RetryLevelDialog::resetForTests();
    FriendPickers::resetForTests();
    MailLinks::forget();
    LocationList::getInstance().clear();
    // The gold packs are read once a run; the next game reads its own.
    SeedPacksList::clear();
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
    // A curtain, wait overlay or toast of the last run would hold the next one's back.
    LevelLoadingPanel::resetForTests();
    NotificationToaster::resetForTests();
    // Stopped before the notice is replaced, as the reference to the timer goes with it. A tick
    // after the reset would find told false again and could show the toast in a run where no store
    // has failed.
    if (saveFailureNotice().wait) {
        saveFailureNotice().wait->stop();
    }
    // Clears both flags, so the next run reports a failing store afresh.
    saveFailureNotice() = {};
    MapPanelLinks::reset();
    LangManager::reset();
    VexiloApiWrapperMobile::resetForTests();
    AnalyticsLinks::reset();
    Log::resetForTests();
    // The pieces' and the panel's pictures of the last run belong to its display, which is gone.
    BallImage::destructor();
    ExtraValueCounter::destructor();
    BubbleCellBackground::destructor();
    // These statics belong to no object that a reset above would replace, so they are put back by
    // hand.
    GamePanel::top.clear();
    GamePanel::stopGame = false;
    HarrowdellLauncherMobile::maxMobileLevels = 0;
    HarrowdellLauncherMobile::maxMobileLocations = 0;
}

} // namespace hd
