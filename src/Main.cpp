/*
 * Boots the game and then acts as its central controller. The static start sets the folders and
 * puts the first screen on the stage; once a controller is constructed, init runs once and sets
 * off a chain in which each step waits for an event: social service, language texts, network
 * check, authorisation, then the title. From then on the controller reacts to runtime events: new
 * user records, leaving and returning, resizes, touches and keys. The handlers share the current
 * screen of Display, the static map and _titleBuilt, which keeps the back and menu keys idle until
 * the title exists.
 */
#include "Main.h"

#include "AppLinks.h"
#include "Display.h"
#include "PrePreloaderMobile.h"
#include "data/LocationList.h"
#include "data/RecordLinks.h"
#include "data/User.h"
#include "games/bubble/BubbleAnimator.h"
#include "games/bubble/BubbleField.h"
#include "games/bubble/BubbleMain.h"
#include "managers/StartWindowsManager.h"
#include "modules/BrennickCoreMobile.h"
#include "modules/Root3d.h"
#include "modules/Root3dAsset.h"
#include "net/Connection.h"
#include "net/IpManager.h"
#include "net/NetworkEvent.h"
#include "net/mobile/MobileNetworkingManager.h"
#include "net/mobile/NetworkChecker.h"
#include "net/socialapi/SocApiUser.h"
#include "net/socialapi/ZelSocApi.h"
#include "particle/ParticleManager.h"
#include "particle/ParticlesSystem.h"
#include "platform/core/Bind.h"
#include "platform/core/Clock.h"
#include "platform/core/Event.h"
#include "platform/core/Timer.h"
#include "platform/desktop/DeploymentSettings.h"
#include "platform/desktop/Runtime.h"
#include "platform/device/DeviceServices.h"
#include "platform/device/ITracker.h"
#include "platform/display/Stage.h"
#include "platform/display/TouchEvent.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/Files.h"
#include "platform/storage/NamedStore.h"
#include "statistics/AnalyticsEvents.h"
#include "statistics/VexiloApiWrapperMobile.h"
#include "ui/Map.h"
#include "ui/ToolkitHooks.h"
#include "ui/UIParser.h"
#include "ui/WebBrowser.h"
#include "ui/dialogs/Dialog.h"
#include "ui/dialogs/SeeYouDialog.h"
#include "ui/dialogs/SyncDialog.h"
#include "ui/dialogs/UrgentUpdateDialog.h"
#include "ui/dialogs/level/EpisodeCompletedDialog.h"
#include "ui/dialogs/level/LevelCompletedPopup.h"
#include "ui/dialogs/level/LevelInfoDialog.h"
#include "ui/dialogs/level/QuitLevelDialog.h"
#include "ui/dialogs/level/SelectBossDamage.h"
#include "ui/dialogs/level/StartLevelOnTime.h"
#include "ui/dialogs/requests/SendAskLifeRequestDialog.h"
#include "ui/dialogs/requests/SendOpenLocationRequestDialog.h"
#include "ui/dialogs/roadblock/RoadBlockDialog.h"
#include "ui/dialogs/shop/ShopDialog.h"
#include "ui/event/GuiEvent.h"
#include "ui/panels/GamePanel.h"
#include "ui/panels/LevelLoadingPanel.h"
#include "ui/panels/MainPanel.h"
#include "ui/panels/MainPanelMobile.h"
#include "ui/panels/MegaHarvesterPanel.h"
#include "ui/panels/MenuPanel.h"
#include "ui/panels/NotificationToaster.h"
#include "ui/panels/SettingsPanelMobile.h"
#include "ui/popup/PurchaseProofPopUp.h"
#include "ui/popup/SubscriptionPopUp.h"
#include "ui/popup/seeds/BuySeedsPopup.h"
#include "ui/social/SocNetworkButtonMobile.h"
#include "ui/social/SocNetworkPanelMobile.h"
#include "ui/tutorial/HelperQX.h"
#include "utils/Base64.h"
#include "utils/Dim.h"
#include "utils/DimensionManager.h"
#include "utils/JsonRead.h"
#include "utils/LangManager.h"
#include "utils/Log.h"
#include "utils/MSound.h"
#include "utils/SoundManager.h"
#include "utils/TimeoutUtil.h"
#include "utils/VersionGame.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <map>
#include <nlohmann/json.hpp>

namespace hd {

// Null until init stores the runtime here.
pf::Runtime* Main::stg = nullptr;
// Empty until loadRes_MENU_Loaded fills it, so handlers that can run earlier, such as onActivate,
// test it first.
pf::Ref<Map> Main::map;

namespace {

constexpr std::uint32_t STAGE_COLOUR = 0xfdf3dc;
constexpr std::string_view DEFAULT_TEST_GROUP = "0";
constexpr std::array<std::string_view, 20> TEST_GROUPS = {"a", "b", "c", "d", "e", "f", "g", "j", "k", "l",
                                                          "m", "n", "o", "p", "q", "s", "t", "u", "x", "y"};
constexpr int DUMP_RULE_LENGTH = 58;
constexpr int MAP_REFRESH_FRAMES = 90;
/// The tutorial overlay is laid out again this many frames after a resize.
constexpr int HELPER_ROTATION_FRAMES = 3;
// Twice the first delay, so updateGameState refreshes the map once at 90 frames and again at 180.
constexpr int MAP_REFRESH_AGAIN_FRAMES = 180;
// Relative to the data folder; the name is fixed, so every save goes to the same file.
constexpr std::string_view SAVED_LOG = "saved/log.txt";
constexpr std::string_view TRACKER_TUTOR_START = "TutorStart";
/// The deployment's setting that holds the install tracker's client id.
constexpr std::string_view TRACKER_CLIENT_SETTING = "tracker_client_id";

// Returns a reference to the pointer, so that construct and the destructor can assign through it
// as well as read it.
Main*& current()
{
    static Main* controller = nullptr;
    return controller;
}

/// The dialog of that kind in the dialog queue or the popup slot, without making one; null when there is none.
template <class Kind>
pf::Ref<Kind> dialogOfKind()
{
    // The queue is searched first, so a queued dialog wins over one of the same kind in the popup
    // slot.
    for (const pf::Ref<Dialog>& queued : Dialog::queue()) {
        if (auto found = std::dynamic_pointer_cast<Kind>(queued)) {
            return found;
        }
    }
    return std::dynamic_pointer_cast<Kind>(Dialog::popup());
}

// An absent parameter gives nullopt while one given as empty text gives an empty string, so
// callers can tell the two apart.
std::optional<std::string> startParameter(const std::string& name)
{
    const auto& parameters = pf::Runtime::instance().startParameters();
    auto found = parameters.find(name);
    return found == parameters.end() ? std::nullopt : std::optional<std::string>(found->second);
}

/// A whole number of a start parameter; 0 for one that is not.
long long wholeOf(const std::string& text)
{
    // stoll reads a leading number and ignores what follows, so "1x" gives 1. Text with no leading
    // number and a value out of range both throw, and both end as 0.
    try {
        return std::stoll(text);
    } catch (const std::exception&) {
        return 0;
    }
}

// Runs from delayed calls, so it asks again which screen is up: the player may have left the map
// since the call was queued.
void refreshMapIfShown()
{
    if (Display::getInstance().screen() != Display::MAP_SCREEN || !Map::exists()) {
        return;
    }
    const pf::Ref<Map>& shown = Map::getInstance();
    shown->mapOpen();
    shown->updateMapElements();
    shown->setNewStatusLevels();
}

} // namespace

void Main::start(pf::Runtime& runtime)
{
    // Both roots are set before the first screen is added, since that screen may already read
    // files. An empty folder name leaves the root as it was.
    if (!runtime.installFolder().empty()) {
        pf::Files::setAssetsRoot(runtime.installFolder());
    }
    if (!runtime.dataFolder().empty()) {
        pf::DataFolder::setRoot(runtime.dataFolder());
    }
    runtime.stage()->setColor(STAGE_COLOUR);
    Connection::installRecordLinks();
    VersionGame::setDeviceFacts(runtime.appVersion(), runtime.osDescription());
    runtime.stage()->addChild(pf::make<PrePreloaderMobile>());
}

Main::Main()
{
    setName("Main");
}

// Clears the pointer only if it still names this object; a controller constructed later has
// already taken the place and must keep it.
Main::~Main()
{
    if (current() == this) {
        current() = nullptr;
    }
}

Main* Main::instance()
{
    return current();
}

void Main::construct()
{
    pf::Sprite::construct();
    // Set before init, so that code called during start-up already finds the controller through
    // instance().
    current() = this;
    AppLinks::install();
    // A controller already on the stage starts at once; otherwise init waits for the event that
    // says it was added.
    if (stage() != nullptr) {
        init();
    } else {
        addEventListener(pf::Event::ADDED_TO_STAGE, this, &Main::init);
    }
    auto hook = pf::make<TimeoutUtil>();
    hook->init(pf::Runtime::instance());
    _timeoutUtil = hook;
}

void Main::init()
{
    // init can be reached directly or through the stage event. The flag lets the body run once, so
    // listeners are not added twice and the start-up chain does not begin again.
    if (_initDone) {
        return;
    }
    _initDone = true;
    removeEventListener(pf::Event::ADDED_TO_STAGE, this, &Main::init);
    pf::Runtime& runtime = pf::Runtime::instance();
    Log::processCrashLog();
    Log::add(runtime.osDescription() + "," + runtime.appVersion() + "," + textOf(Dim::W) + "x" + textOf(Dim::H) + "@" +
             textOf(Dim::DPI));
    stg = &runtime;
    if (const pf::Ref<pf::Stage>& stage = runtime.stage()) {
        stage->addChild(Log::getInstance().layer());
    }
    // Read before anything reports to the tracker, because reportAppEvent passes this id with each
    // event.
    ADX_CLIENTID = pf::DeploymentSettings::current().get(std::string(TRACKER_CLIENT_SETTING));
    runtime.addEventListener(pf::Runtime::KEY_DOWN, this, &Main::onKeys);
    if (const pf::Ref<pf::Stage>& stage = runtime.stage()) {
        stage->addEventListener(pf::TouchEvent::TOUCH, this, &Main::onGlobalClick);
    }
    // The oldest phone systems cannot schedule reminders.
    const std::string os = runtime.osDescription();
    if (os.find("OS 4") == std::string::npos && os.find("OS 5") == std::string::npos) {
        BrennickCoreMobile::instance().init();
    }
    runtime.addEventListener(pf::Runtime::DEACTIVATE, this, &Main::onDeactivate);
    runtime.addEventListener(pf::Runtime::ACTIVATE, this, &Main::onActivate);
    // Announces an activation by hand, so the onActivate just registered also runs at start-up.
    // The map and the networking manager are not set up by this controller yet, which is why
    // onActivate checks for both.
    runtime.dispatchEventWith(std::string(pf::Runtime::ACTIVATE));

    if (auto domain = startParameter("game_domain")) {
        IpManager::setDomain(*domain);
    }
    if (auto secure = startParameter("secure")) {
        // Any whole number but 0 switches it on; "0" and text that is not a number switch it off.
        // Without the parameter the setting keeps its value.
        IpManager::secure = wholeOf(*secure) != 0;
    }
    if (auto group = startParameter("ab_test")) {
        test_group_from_flashvars = *group;
        Log::i("test_group_from_flashvars: " + *group);
    }
    // An id already set is kept. Otherwise the device's UDID is tried, then its MAC, and the id
    // stays empty when neither is known.
    if (VexiloApiWrapperMobile::udid.empty()) {
        VexiloApiWrapperMobile::udid = MobileDevicePropertiesUtil::getUDID();
        if (VexiloApiWrapperMobile::udid.empty()) {
            VexiloApiWrapperMobile::udid = MobileDevicePropertiesUtil::getMac().value_or("");
        }
    }
    if (pf::Ref<pf::NamedStore> uinfo = pf::NamedStore::open(UINFO_STORE)) {
        // A store without a "uid" marks a fresh install. This has to be settled before
        // trackAppStart below, and loadRes_MENU_Loaded relies on it again to choose what to
        // report.
        isInstall = !uinfo->has("uid");
        // Written only when absent, so later runs keep the time of the first one.
        if (!uinfo->has("install_at")) {
            uinfo->set("install_at", pf::Clock::instance().wallMilliseconds());
            static_cast<void>(uinfo->flush());
        }
    }
    VexiloApiWrapperMobile::instance().trackAppStart(isInstall, "");
    if (pf::ITracker* adx = tracker()) {
        adx->appOpen();
    }
    Log::add("HTPPS " + textOf(IpManager::secure));
    // The first strip is placed by no screen; each screen makes its own current.
    settingsPanelInstance = pf::make<SettingsPanelMobile>();
    socNetworkPanelInstance = pf::make<SocNetworkPanelMobile>();
    socNetworkButtonInstance = pf::make<SocNetworkButtonMobile>();
    socNetworkTopInstance = pf::make<SocNetworkButtonMobile>();
    // The chain starts last, when the panels and listeners above are in place for whatever it
    // triggers.
    start();
}

void Main::start()
{
    // Unlike the one-step listeners further down, this one is not removed when it fires: a user
    // record can arrive at any time in the session.
    Connection::GLOBAL_DISPATCHER().addEventListener(NetworkEvent::UPDATE_USER, this, &Main::update_user);
    Log::n("Progress: 93% ");
    sendPreloader(PRELODER);
    // The listener goes on before init is called, so the announcement is caught even if it comes
    // during the call.
    ZelSocApi::GLOBAL_DISPATCHER().addEventListener(NetworkEvent::INIT_OK, this, &Main::onApiInitOk);
    ZelSocApi::init(pf::Runtime::instance().startParameters());
}

void Main::onApiInitOk()
{
    // Each step of the chain takes off its own listener first, so a repeated announcement cannot
    // run the rest of start-up a second time.
    ZelSocApi::GLOBAL_DISPATCHER().removeEventListener(NetworkEvent::INIT_OK, this, &Main::onApiInitOk);
    sendPreloader(PRELODER);
    Connection::GLOBAL_DISPATCHER().addEventListener(NetworkEvent::LANG_READY, this, &Main::getLangText);
    LangManager::load();
}

void Main::getLangText()
{
    Connection::GLOBAL_DISPATCHER().removeEventListener(NetworkEvent::LANG_READY, this, &Main::getLangText);
    SoundManager::loadAll();
    // The result of the check is ignored: authorisation follows whether the callback brings true
    // or false.
    NetworkChecker::getInstance().checkNetwork(pf::weak(this, [](Main& self, bool) { self.connectionAuth(); }));
    Log::add("");
}

void Main::connectionAuth()
{
    Connection::GLOBAL_DISPATCHER().addEventListener(NetworkEvent::AUTH_OK, this, &Main::auth_ok);
    Connection::auth();
}

void Main::auth_ok()
{
    // updateGameState authorises again later. With this listener gone, that second AUTH_OK does
    // not rebuild the title.
    Connection::GLOBAL_DISPATCHER().removeEventListener(NetworkEvent::AUTH_OK, this, &Main::auth_ok);
    sendPreloader(PRELODER);
    Log::add("Main::initGui");
    loadRes_MENU_Loaded();
}

void Main::loadRes_MENU_Loaded()
{
    if (Log::getInstance().visible()) {
        Log::getInstance().hide();
    }
    // The title screen is made before the onResize call below, which lays it out through
    // mainSplash.
    Display::initSplash();
    DimensionManager::addEventListener(DimensionManager::RESIZE, this, &Main::onResize);
    // Called by hand for the first layout, as no resize event need come at start-up. It also works
    // out the screen metrics.
    onResize();
    // From here on the back key, the menu key and the shortcuts that open dialogs are let through.
    _titleBuilt = true;
    sendPreloader(PRELODER_END);
    map = Map::getInstance();
    MainPanel::installLivesClock();
    MobileNetworkingManager::init();
    if (isInstall) {
        reportAppEvent(std::string(TRACKER_TUTOR_START));
    } else {
        VexiloApiWrapperMobile::instance().api().trackPageRequest(
            ZelSocApi::VX_network_user_id(MobileDevicePropertiesUtil::getUDID()));
    }
}

// Start-up progress travels as events on the runtime, so the sender needs no reference to the
// launch screen. start, onApiInitOk and auth_ok each send PRELODER, and loadRes_MENU_Loaded closes
// with PRELODER_END.
void Main::sendPreloader(std::string_view type)
{
    pf::Runtime::instance().dispatchEventWith(std::string(type));
}

void Main::fadeInFromScreen(pf::Ref<pf::Texture> picture)
{
    Root3dAsset::fadeInFromScreen(std::move(picture));
}

// The match is exact and case matters: "a" stays "a", while "A", "h" and an empty group all become
// "0".
std::string Main::normalizedTestGroup(std::string_view group)
{
    const bool known = std::find(TEST_GROUPS.begin(), TEST_GROUPS.end(), group) != TEST_GROUPS.end();
    return known ? std::string(group) : std::string(DEFAULT_TEST_GROUP);
}

User& Main::player()
{
    return User::player();
}

void Main::update_user(pf::Event& event)
{
    User& record = player();
    // Taken before the record changes; it decides below whether this is the first fill or an
    // update.
    const int oldLevel = record.level();
    const auto* given = std::any_cast<nlohmann::ordered_json>(&event.data());
    // Data of another type, or JSON that is not an object, leaves the record's fields alone, but
    // the group check and the interface events below still run.
    if (given != nullptr && given->is_object()) {
        nlohmann::ordered_json source = *given;
        // The level is capped in a copy, so other listeners of the same event see the data
        // unchanged. With 300 levels available, a level of 450 is stored as 300.
        if (source.contains("level") && JsonRead::numberAt(source, "level") > MAX_LVL_AVAILABLE) {
            source["level"] = MAX_LVL_AVAILABLE;
        }
        record.updateFromObject(source);
    }
    // Done after every update, because the new data may have brought a group outside the list.
    record.ab_test = normalizedTestGroup(record.ab_test);
    Log::i("player.action_seeds: " + textOf(record.action_seeds()));
    if (const pf::Ref<SocApiUser>& profile = ZelSocApi::socApiUser()) {
        profile->level = record.level();
    }
    Log::add("update user: " + std::to_string(oldLevel) + "->" + std::to_string(record.level()));
    // An old level of 0 means no record was filled in before, so there is nothing on the map to
    // bring up to date.
    if (oldLevel != 0) {
        Log::add("update_user:: update map");
        if (Map::exists() && Map::getInstance()->isInited()) {
            Display::dispEvent(GuiEvent::UI_UPDATE_DIALOG, std::map<std::string, bool>{{"updateMap", true}});
        }
    }
    Display::dispEvent(GuiEvent::UI_UPDATE_USER);
    if (pf::Ref<ShopDialog> shop = ShopDialog::instance(); shop && shop->onScreen()) {
        shop->updateCoinsCounter();
    }
}

// Brings the running game in line after the account or network behind it changed: dialogs close,
// the map reloads, the player is authorised again and the network buttons are redrawn.
void Main::updateGameState()
{
    Dialog::hideAll();
    if (Map::exists() && Map::getInstance()->isInited()) {
        Map::getInstance()->loadMe(ZelSocApi::network == ZelSocApi::NO);
    }
    Connection::auth();
    refreshNetworkChooser();
    if (Display::getInstance().screen() == Display::MAP_SCREEN) {
        const pf::Ref<Map>& shown = Map::getInstance();
        // The calls are queued under the map, so the clearQueue in onBackKey can drop them
        // together. The screen is asked again when each one runs, since it can change within 90
        // frames.
        TimeoutUtil::timeout(MAP_REFRESH_FRAMES, shown.get(), [](Map& target) {
            if (Display::getInstance().screen() == Display::MAP_SCREEN) {
                target.onFriendsLoaded();
            }
        });
        TimeoutUtil::timeout(MAP_REFRESH_FRAMES, shown.get(), [] { refreshMapIfShown(); });
        TimeoutUtil::timeout(MAP_REFRESH_AGAIN_FRAMES, shown.get(), [] { refreshMapIfShown(); });
    }
    if (ZelSocApi::network != ZelSocApi::NO && Display::getInstance().screen() != Display::MENU_SCREEN &&
        socNetworkPanelInstance) {
        socNetworkPanelInstance->setVisible(false);
    }
}

// The title's chooser comes first. While the title exists the main panel is not touched, even if
// the title has no chooser.
void Main::refreshNetworkChooser()
{
    if (const pf::Ref<MenuPanel>& title = Display::getInstance().mainSplash()) {
        if (pf::Ref<SocNetworkPanelMobile> chooser = title->socNetworkPanel()) {
            chooser->updateBtnsFrames();
        }
        return;
    }
    if (auto panel = std::dynamic_pointer_cast<MainPanelMobile>(MainPanel::instance())) {
        if (pf::Ref<SocNetworkPanelMobile> chooser = panel->socNetworkPanel()) {
            chooser->updateBtnsFrames();
        }
    }
}

void Main::close()
{
    try {
        BrennickCoreMobile::instance().initAFKLocalPushes();
    } catch (const std::exception&) {
        // Quitting goes on whatever failed on the way.
    }
    try {
        pf::Runtime::instance().exit(0);
    } catch (const std::exception&) {
        // Quitting goes on whatever failed on the way.
    }
}

void Main::startTimer()
{
    // Stopping the pending timer keeps a single one running, however often this is called.
    if (_randomWindowTimer) {
        _randomWindowTimer->stop();
    }
    _randomWindowTimer =
        pf::Timer::after(TIMER_MILISECOND, pf::weak(this, [](Main& main) { main.onRandomWindowTurn(); }));
}

void Main::onRandomWindowTurn()
{
    // The timer fires once per start, so it is set again before the checks. A turn on which no
    // window may open therefore does not end the series.
    startTimer();
    // exists is asked before instance, so that the check does not touch a popup that was not made.
    const bool bankUp = BuySeedsPopup::exists() && BuySeedsPopup::instance()->onScreen();
    if (!bankUp && Display::getInstance().screen() == Display::MAP_SCREEN && !HelperQX::onScreen &&
        Dialog::queue().empty()) {
        StartWindowsManager::instance().show_random_window();
    }
}

std::string Main::getApplicationDump() const
{
    const std::string rule(DUMP_RULE_LENGTH, '*');
    BubbleMain* session = BubbleMain::getInstance();
    BubbleField* field = BubbleField::getInstance();
    // The parts are joined by line breaks, and a part that is itself a line break leaves two blank
    // lines between the sections.
    const std::vector<std::string> parts = {rule, " DUMP",
                                            rule, session != nullptr ? session->getDump() : "BubbleMain is NULL",
                                            "\n", field != nullptr ? field->getDump() : "BubbleField is NULL",
                                            "\n", BubbleAnimator::getDump()};
    std::string dump;
    for (std::size_t index = 0; index < parts.size(); ++index) {
        // The first part gets no break in front, so the dump begins with the rule.
        dump += (index == 0 ? "" : "\n") + parts[index];
    }
    return dump;
}

void Main::creditTimeAway(double awayMs)
{
    User& record = player();
    // creditLives works on plain variables in place, so the values are copied out of the record
    // here and written back afterwards.
    int life = record.life();
    int timeLeft = record.timeLeftForNewLife();
    const bool wrapped = creditLives(life, record.max_life, timeLeft, awayMs);
    record.setLife(life);
    record.setTimeLeftForNewLife(timeLeft);
    // Stored only when the countdown ran out at least once; a shorter absence merely moves the
    // counter.
    if (wrapped) {
        MainPanel::storeLives();
    }
}

// Takes the absence off the countdown and starts it anew for each time it ran out. With a refill
// of 1800 s, 300 s left and 4000 s away, the counter goes to -3700, -1900, -100 and 1700: three
// rounds, so up to three lives. Returns whether it ran out.
bool Main::creditLives(int& life, int maxLife, int& timeLeftForNewLife, double awayMs)
{
    // Milliseconds become seconds and the fraction is cut towards zero: 10 s less 2500 ms leaves
    // 7.
    timeLeftForNewLife = static_cast<int>(std::trunc(timeLeftForNewLife - awayMs / 1000));
    // Exactly 0 does not count as run out: no life is credited and the result is false.
    if (timeLeftForNewLife >= 0) {
        return false;
    }
    // The loop ends only because each round adds the refill time, which must therefore be above 0.
    while (timeLeftForNewLife < 0) {
        // With lives full nothing is added, but the counter is still wound on until it is no
        // longer negative.
        if (life < maxLife) {
            // Lives below 0 are no lives, so the first life credited is the first the player has.
            life = std::max(life, 0) + 1;
        }
        timeLeftForNewLife = DEFAULT_LIFE_REFILL_TIME - std::abs(timeLeftForNewLife);
    }
    return true;
}

void Main::onDeactivate()
{
    Log::add("Main::onDeactivate");
    // onActivate measures the absence from this mark.
    _timeDeactivate = pf::Clock::instance().milliseconds();
    const Display& display = Display::getInstance();
    // Only a visible game on a timed level is paused; onActivate applies the same test before it
    // resumes.
    if (display.screen() == Display::GAME_SCREEN && display.game() && display.game()->visible() &&
        display.game()->isTimeLevel()) {
        display.game()->pause(true);
    }
    BrennickCoreMobile::instance().initAFKLocalPushes();
    SoundManager::pause(true);
    // The runtime itself stops drawing and the animation clock while it is away.
    Log::n("Main::onDeactivate");
}

void Main::onActivate()
{
    BrennickCoreMobile::instance().cancelAFKLocalPushes();
    Log::add("Main::onActivate");
    // The mark is used once and set back to 0, so a second activation without a deactivation
    // between credits nothing. The one sent by init finds no mark either.
    if (_timeDeactivate > 0) {
        creditTimeAway(pf::Clock::instance().milliseconds() - _timeDeactivate);
        _timeDeactivate = 0;
    }
    AnalyticsEvents::fpsSample();
    const Display& display = Display::getInstance();
    if (display.screen() == Display::GAME_SCREEN && display.game() && display.game()->visible() &&
        display.game()->isTimeLevel()) {
        display.game()->pause(false);
    }
    ParticlesSystem::pause = false;
    ParticleManager::pause = false;
    SoundManager::pause(false);
    if (pf::ITracker* adx = tracker()) {
        adx->appResume();
    }
    Connection::getSocialMail();
    if (display.screen() == Display::MAP_SCREEN && map) {
        map->updateMap(true);
        map->mapOpen(true);
        map->setNewStatusLevels(true);
    }
    // The first activation comes from init, before loadRes_MENU_Loaded has called the manager's
    // init.
    if (MobileNetworkingManager::inited()) {
        MobileNetworkingManager::checkMoneyBack();
    }
}

void Main::onResize()
{
    // The metrics come first, because the layouts below are worked out from them.
    DimensionManager::recalculate();
    // The flag stays up for three frames; then it drops and the tutorial overlay is laid out. A
    // second pass follows after RESIZE_FOLLOW_UP_MS.
    HelperQX::isRotating = true;
    TimeoutUtil::timeout(HELPER_ROTATION_FRAMES, [] {
        HelperQX::isRotating = false;
        HelperQX::onResize();
    });
    pf::Timer::after(RESIZE_FOLLOW_UP_MS, [] { HelperQX::onResize(); });
    Display& display = Display::getInstance();
    if (display.screen() == Display::MAP_SCREEN && Map::exists() && Map::getInstance()->isInited()) {
        Map::getInstance()->onResize(false);
    }
    // The main panel is skipped while the title is the current screen.
    if (display.screen() != Display::MENU_SCREEN) {
        if (pf::Ref<MainPanel> panel = MainPanel::instance()) {
            panel->onResize();
        }
    }
    if (display.screen() == Display::GAME_SCREEN) {
        display.onResize();
    }
    if (display.mainSplash()) {
        display.mainSplash()->onResize();
    }
    Dialog::resizeLayer();
    // Sent after the screens and dialogs above have been laid out, so listeners find the new sizes
    // in place.
    dispatchEventWith(std::string(RESIZE_RECALCULATION_COMPLETE));
    // The toolkit hears the same announcement on its own source, so that it needs nothing of the controller.
    ToolkitHooks::resizeSource().dispatchEventWith(std::string(ToolkitHooks::RESIZE_RECALCULATION_COMPLETE));
}

// Climbs from the touched object through its parents and returns the nearest sprite in button
// mode. A touch on a label inside a button thus finds the button; null comes back when the climb
// passes the root.
const pf::Sprite* Main::clickedButton(const pf::DisplayObject* clicked)
{
    for (const pf::DisplayObject* object = clicked; object != nullptr; object = object->parent()) {
        if (const auto* sprite = dynamic_cast<const pf::Sprite*>(object); sprite != nullptr && sprite->buttonMode()) {
            return sprite;
        }
    }
    return nullptr;
}

void Main::onGlobalClick(pf::Event& event)
{
    auto& touches = static_cast<pf::TouchEvent&>(event);
    for (const pf::Touch& touch : touches.touches()) {
        if (touch.phase != pf::TouchPhase::Ended) {
            continue;
        }
        // A click is a touch that ends over the object it began on.
        pf::Ref<pf::DisplayObject> began = touch.targetObject();
        const pf::Ref<pf::Stage>& stage = pf::Runtime::instance().stage();
        if (!began || !stage) {
            continue;
        }
        pf::Ref<pf::DisplayObject> under = stage->hitTest({touch.globalX, touch.globalY});
        const auto* container = dynamic_cast<const pf::DisplayObjectContainer*>(began.get());
        // The release counts when it is over the very object the touch began on or over something
        // inside it, so a finger that slid off makes no click sound.
        const bool over = under == began || (container != nullptr && container->contains(under.get()));
        if (over && clickedButton(began.get()) != nullptr) {
            SoundManager::playSound(MSound::CLICK);
        }
    }
}

void Main::onKeys(pf::Event& event)
{
    // The event must carry a KeyPress; with anything else it is left alone and not stopped.
    const auto* press = std::any_cast<pf::Runtime::KeyPress>(&event.data());
    if (press == nullptr) {
        return;
    }
    event.stopPropagation();
    // Until the title is up, the metrics are not set and there is no screen to act on.
    if (press->key == pf::Key::Back) {
        if (_titleBuilt) {
            onBackKey();
        }
        return;
    }
    if (press->key == pf::Key::Menu) {
        if (_titleBuilt) {
            onMenuKey();
        }
        return;
    }
    if (press->shift) {
        // tolower is undefined for negative values, so the letter passes through unsigned char
        // first. onShortcut then compares lower-case letters only.
        onShortcut(static_cast<char>(std::tolower(static_cast<unsigned char>(press->letter))));
    }
}

// Works as a list of priorities: the first matching state decides and the later ones are not
// reached, so moving a check changes what a press does. True means the key was used, false that it
// was held back or nothing matched. onKeys ignores the result.
bool Main::onBackKey()
{
    // An order waits for its outcome: nothing may close or leave what it was bought for.
    if (PurchaseProofPopUp::purchasePending()) {
        return false;
    }
    // An open shop is closed by itself, before the general hideAll further down could take other
    // dialogs with it.
    if (ShopDialog::ShopDialogMobileShow) {
        if (pf::Ref<ShopDialog> shop = ShopDialog::instance()) {
            shop->hide();
        }
        return true;
    }
    if (UrgentUpdateDialog::needUpdate) {
        return false;
    }
    // A level's info on its way (asked for, not yet shown) and the level-completed popup hold the key back.
    if (Map::IS_LEVEL_INFO_SHOWN) {
        const pf::Ref<LevelInfoDialog> info = dialogOfKind<LevelInfoDialog>();
        if (!info || !info->onScreen()) {
            return false;
        }
    }
    if (const pf::Ref<LevelCompletedPopup> popup = dialogOfKind<LevelCompletedPopup>(); popup && popup->onScreen()) {
        return false;
    }
    if (SyncDialog::isSync) {
        return false;
    }
    if (HelperQX::onScreen || HelperQX::onScreenSessionHelper || StartLevelOnTime::onScreenLvOnTime) {
        return false;
    }
    if (BubbleMain::megaHarvester || MegaHarvesterPanel::PanelOnScreen) {
        return false;
    }
    if (WebBrowser::onScreen) {
        WebBrowser::close(nullptr, true, true);
        return true;
    }
    if (LevelLoadingPanel::shownWithoutCook || LevelLoadingPanel::onScreen) {
        return false;
    }
    Display& display = Display::getInstance();
    if (display.screen() == Display::MAP_SCREEN && map) {
        // Only the map's own pending calls go: a resize's follow-up, a dialog's hide and the server link's
        // repeats stay queued.
        TimeoutUtil::clearQueue(map.get());
    }
    // While the 3D root takes no touches the key is held back too, so it cannot act on a screen
    // that is locked.
    if (Root3d::exists() && !Root3d::instance().touchable()) {
        return false;
    }
    if (GamePanel* panel = GamePanel::instance(); panel && panel->boosterIslelected) {
        panel->deactivateManualBooster(true);
        return true;
    }
    // These popups are checked one by one ahead of the dialogs, so one press closes one of them
    // and leaves the rest for the next.
    if (SubscriptionPopUp::exists() && SubscriptionPopUp::instance()->onScreen()) {
        SubscriptionPopUp::instance()->hide();
        return true;
    }
    if (PurchaseProofPopUp::exists() && PurchaseProofPopUp::instance()->onScreen()) {
        PurchaseProofPopUp::instance()->hide();
        return true;
    }
    if (BuySeedsPopup::exists() && BuySeedsPopup::instance()->onScreen()) {
        BuySeedsPopup::instance()->hide();
        return true;
    }
    if (!Dialog::queue().empty() || Dialog::popup()) {
        Dialog::hideAll();
        return true;
    }
    if (display.screen() == Display::GAME_SCREEN) {
        const pf::Ref<QuitLevelDialog> quit = dialogOfKind<QuitLevelDialog>();
        // While the quit dialog is moving in or out the press is used up, so the game is not told
        // to pause again halfway.
        if (quit && (quit->showing() || quit->hiding())) {
            return true;
        }
        if (display.game()) {
            display.game()->pause(true);
        }
        return true;
    }
    if (display.screen() == Display::MAP_SCREEN) {
        Display::initSplash();
        if (map) {
            map->unfreezeMap();
        }
        Display::unfreezeAll();
        // Reset on leaving the map: left at true with no level info on screen, it would make the
        // check near the top hold back every later press.
        Map::IS_LEVEL_INFO_SHOWN = false;
        return true;
    }
    if (display.screen() == Display::MENU_SCREEN) {
        const pf::Ref<SeeYouDialog>& quit = SeeYouDialog::getInstance();
        // Asked in all three states, so repeated presses on the title do not start the dialog
        // again while it is moving or already up.
        if (!quit->showing() && !quit->hiding() && !quit->onScreen()) {
            quit->show();
        }
        return true;
    }
    return false;
}

void Main::onMenuKey()
{
    // A press while the panel is busy is dropped, not queued, so the choice between hide and show
    // rests on a settled state.
    if (!settingsPanelInstance || settingsPanelInstance->busy() || LevelLoadingPanel::onScreen) {
        return;
    }
    if (settingsPanelInstance->panelShown()) {
        settingsPanelInstance->hide();
    } else {
        settingsPanelInstance->show();
    }
}

void Main::onShortcut(char letter)
{
    // The letters d, p and f work before the title is up; the others wait for it. The tests are
    // separate ifs, so in a debug build w both toggles the clouds and opens its dialog.
    const bool screensReady = _titleBuilt;
    if (letter == 'd' && VersionGame::DEBUG) {
        Log& log = Log::getInstance();
        if (log.visible()) {
            log.hide();
        } else {
            log.show(getApplicationDump());
        }
    }
    if (letter == 'w' && VersionGame::DEBUG && screensReady && Map::exists()) {
        const pf::Ref<Map>& shown = Map::getInstance();
        shown->setCloudsVisible(!shown->cloudsVisible());
    }
    if (letter == 'q' && screensReady) {
        RoadBlockDialog::getInstance()->initAndShow(LocationList::getInstance().getUnlockersFriend());
    }
    // These open their dialogs and panels once the title is up, as the back key waits for it.
    if (letter == 'w' && screensReady) {
        SelectBossDamage::instance()->show();
    }
    if (letter == 'r' && screensReady) {
        EpisodeCompletedDialog::getInstance()->show();
    }
    if (letter == 'u' && screensReady) {
        QuitLevelDialog::getInstance()->show();
    }
    if (letter == 'i' && screensReady) {
        MegaHarvesterPanel::getInstance()->show();
    }
    if (letter == 't' && screensReady) {
        SendOpenLocationRequestDialog::getInstance()->show();
    }
    if (letter == 'y' && screensReady) {
        SendAskLifeRequestDialog::getInstance()->show();
    }
    if (letter == 'p') {
        UIParser::traceAll();
    }
    if (letter == 'l' && screensReady) {
        NotificationToaster::getInstance().show("FFFUUUUU");
    }
    if (letter == 'f') {
        saveLog();
    }
}

void Main::saveLog()
{
    // The desktop has no save-file dialog: the file goes into the data folder, under a folder of its own so that it
    // never replaces the running log.
    const std::string dump = getApplicationDump();
    // The log itself is written as plain text. The dump is readable in a debug build and Base64
    // text otherwise.
    const std::string text = Log::getInstance().getLog() + "\n" + (VersionGame::DEBUG ? dump : Base64::Encode(dump));
    // If the path does not resolve or the write fails, nothing is logged, so the message below
    // appears only for a file that was written.
    if (std::optional<std::filesystem::path> path = pf::DataFolder::resolve(SAVED_LOG)) {
        if (pf::AtomicFile::write(*path, text, {})) {
            Log::add("log saved to " + path->string());
        }
    }
}

// Gives a plain pointer the caller does not own, or null when there is no tracker or it is
// unavailable. Callers test it on each use instead of keeping it.
pf::ITracker* Main::tracker()
{
    const pf::Ref<pf::ITracker>& adx = pf::DeviceServices::tracker();
    return adx && adx->available() ? adx.get() : nullptr;
}

void Main::reportAppEvent(const std::string& name, const std::string& value, const std::string& currency)
{
    // Without an available tracker the event is dropped, not kept for later.
    if (pf::ITracker* adx = tracker()) {
        adx->reportAppEvent(name, value, currency, ADX_CLIENTID);
    }
}

// Puts process-wide state back between tests. The pointer behind instance() is not touched here;
// the controller's destructor clears it.
void Main::resetForTests()
{
    stg = nullptr;
    map.reset();
    settingsPanelInstance.reset();
    socNetworkPanelInstance.reset();
    socNetworkButtonInstance.reset();
    socNetworkTopInstance.reset();
    MainPanel::stopRefillTimer();
    MAX_LVL_AVAILABLE = 0;
    MAX_LOC_AVAILABLE = 0;
    isInstall = false;
    test_group_from_flashvars.reset();
    ADX_CLIENTID.clear();
    User::resetPlayer();
    RecordLinks::reset();
    ToolkitHooks::reset();
}

} // namespace hd
