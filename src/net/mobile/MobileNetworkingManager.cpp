/*
 * Brings the phone's networking up and moves the game between social networks and offline play.
 * init reads the stored state and probes the network; when online, the remote configuration is
 * fetched first, then the game services are tried, and checkConnectionType finally either restores
 * the last network or uploads the local save. A switch runs from connectTo through
 * continueConnection, the network's login and onNetworkSwitchDone to onUpgradeChecked, which
 * refreshes the game and unlocks the screen. The steps are joined by callbacks and share static
 * state, so flags such as connectionTypeChecked and _gsWaiting keep a step from running twice.
 */
#include "net/mobile/MobileNetworkingManager.h"

#include "net/mobile/gameServices/GP.h"

#include "Main.h"
#include "data/SeedPacksList.h"
#include "data/User.h"
#include "data/UserBoosters.h"
#include "data/Userlevels.h"
#include "net/Connection.h"
#include "net/ConnectionLinks.h"
#include "net/NetworkEvent.h"
#include "net/mobile/NetworkChecker.h"
#include "net/socialapi/ZelSocApi.h"
#include "statistics/AnalyticsLinks.h"
#include "statistics/VexiloApiWrapperMobile.h"
#include "utils/Digest.h"
#include "utils/Dim.h"
#include "utils/Log.h"
#include "utils/ReportLinks.h"
#include "utils/TimeoutUtil.h"

#include "platform/core/Clock.h"
#include "platform/desktop/DeploymentSettings.h"
#include "platform/desktop/Runtime.h"
#include "platform/device/DeviceServices.h"
#include "platform/device/IDeviceIds.h"
#include "platform/device/IDeviceInfo.h"
#include "platform/device/IGameServices.h"
#include "platform/http/HttpClient.h"
#include "platform/storage/NamedStore.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <utility>

namespace hd {

using namespace JsonRead;

namespace {

// The save that holds the last network and the sign level, whichever network is being played.
constexpr const char* NO_STORE = "no";
constexpr const char* DEVICE_STORE = "as/uinfo";
constexpr const char* NETWORK_KEY = "network";
constexpr const char* SIGN_KEY = "currLocSaveSign";

std::string lower(std::string text)
{
    // The character goes through unsigned char because std::tolower is undefined for negative
    // values, which a plain char can hold for non-ASCII bytes.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

void writeNoStore(const char* key, const Json& value)
{
    Json& save = Connection::load(NO_STORE);
    save[key] = value;
    Connection::save(save, NO_STORE);
}

} // namespace

// Device properties.

std::string MobileDevicePropertiesUtil::getUDID()
{
    std::string id;
    const std::string salt = pf::DeploymentSettings::current().get(SALT_SETTING);
    pf::Ref<pf::IDeviceIds> ids = pf::DeviceServices::deviceIds();
    // With a salt set, the salted id is the only source: if it comes back empty, the hardware
    // address is not tried and the result is "".
    if (ids && !salt.empty()) {
        id = ids->appSaltedId(salt);
    } else if (ids) {
        const auto interfaces = ids->hardwareAddresses();
        if (!interfaces.empty()) {
            id = interfaces.front().address;
        }
    }
    // An empty id is not hashed, since MD5 turns empty text into an ordinary-looking digest that
    // devices without an id would share.
    return id.empty() ? std::string() : Digest::md5Hex(id);
}

std::optional<std::string> MobileDevicePropertiesUtil::getMac()
{
    pf::Ref<pf::IDeviceIds> ids = pf::DeviceServices::deviceIds();
    if (!ids) {
        return std::nullopt;
    }
    for (const pf::NetworkInterface& entry : ids->hardwareAddresses()) {
        const std::string name = lower(entry.name);
        if (!entry.address.empty() && (name == "wifi" || name == "en0")) {
            return entry.address;
        }
    }
    return std::nullopt;
}

std::string MobileDevicePropertiesUtil::deviceNameFor(const std::string& osDescription)
{
    // The first matching row wins, so the catch-all "ip" has to stay last: it is part of the other
    // patterns. The comma ends the model number: "ipad1,1" gives "ipad1", while "ipad11,3" does
    // not contain "ipad1," and falls through to "unknown". A text without "ip" gives "android".
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 9> NAMES = {{
        {"ipad4,", "ipad3"},
        {"ipad3,", "ipad3"},
        {"ipad2,", "ipad2"},
        {"ipad1,", "ipad1"},
        {"iphone3,", "iphone3"},
        {"iphone4,", "iphone4"},
        {"ipod4,", "ipod4"},
        {"ipod5,", "ipod5"},
        {"ip", "unknown"},
    }};
    const std::string text = lower(osDescription);
    for (const auto& [part, name] : NAMES) {
        if (text.find(part) != std::string::npos) {
            return std::string(name);
        }
    }
    return "android";
}

std::string MobileDevicePropertiesUtil::getDeviceName()
{
    return deviceNameFor(getDeviceOS());
}

std::string MobileDevicePropertiesUtil::getDeviceType()
{
    return Dim::tablet ? "1" : "0";
}

std::string MobileDevicePropertiesUtil::getDeviceOS()
{
    // Without a runtime the description is empty, and getDeviceName then answers "android".
    return pf::Runtime::exists() ? lower(pf::Runtime::instance().osDescription()) : std::string();
}

std::string MobileDevicePropertiesUtil::getOUDID()
{
    pf::Ref<pf::IDeviceIds> ids = pf::DeviceServices::deviceIds();
    if (!ids) {
        return {};
    }
    return ids->openDeviceId().value_or(std::string());
}

std::string MobileDevicePropertiesUtil::model()
{
    pf::Ref<pf::IDeviceInfo> info = pf::DeviceServices::deviceInfo();
    return info ? info->model() : std::string();
}

// The manager.

std::string MobileNetworkingManager::udid;
std::string MobileNetworkingManager::device_is_tablet = "0";
std::string MobileNetworkingManager::device_name;
pf::Ref<IGameService> MobileNetworkingManager::gameService;
std::string MobileNetworkingManager::gs_uid;
std::string MobileNetworkingManager::gsName = GS_LOCAL;
// Decides at start-up whether a last session is restored (UID) or the local save is simply
// uploaded. saveSignType never lowers it; only init's read of the stored value and reset can.
unsigned MobileNetworkingManager::currLocSaveSign = SignType::NONE;
// True only after a configuration was fetched and read; while false, initAPIs fetches again.
bool MobileNetworkingManager::gotJSONsFromCDN = false;
bool MobileNetworkingManager::connectionTypeChecked = false;

void MobileNetworkingManager::Links::reset()
{
    updateGameState = {};
    prepareLoadingCurtain = {};
    closeWebView = {};
    pushInited = {};
    subscribePush = {};
    sendPushToken = {};
    initRatingPrompt = {};
}

std::map<std::string, MobileNetworkingManager::Login, std::less<>>& MobileNetworkingManager::logins()
{
    // Built on first use, so a login can be registered before this file's other statics are
    // initialised.
    static std::map<std::string, Login, std::less<>> registered;
    return registered;
}

void MobileNetworkingManager::setLogin(std::string_view code, Login login)
{
    if (login) {
        logins()[std::string(code)] = std::move(login);
    } else {
        logins().erase(std::string(code));
    }
}

void MobileNetworkingManager::init()
{
    _inited = true;
    // The embedded configuration comes first, so that addresses are in force before a request is
    // made and remain there if the remote fetch fails.
    Connection::initFromJSONs();
    const Json& noSave = Connection::load(NO_STORE);
    if (!find(noSave, SIGN_KEY)) {
        saveSignType(SignType::NONE);
    } else {
        currLocSaveSign = getSaveSignType();
    }
    udid = MobileDevicePropertiesUtil::getUDID();
    device_is_tablet = MobileDevicePropertiesUtil::getDeviceType();
    device_name = MobileDevicePropertiesUtil::getDeviceName();
    NetworkChecker& checker = NetworkChecker::getInstance();
    // Removing first keeps a repeated init from leaving the listener attached twice.
    checker.removeEventListener(NetworkEvent::NET_CHECKED, &MobileNetworkingManager::netCheckedListener);
    checker.addEventListener(NetworkEvent::NET_CHECKED, &MobileNetworkingManager::netCheckedListener);
    checker.checkNetwork([](bool online) {
        if (online) {
            initAPIs([] { trackInitialStatistics(); });
        } else {
            // Offline, the configuration and the game services are skipped, and start-up goes
            // straight to the choice between restoring and uploading.
            checkConnectionType();
        }
    });
}

std::string MobileNetworkingManager::CDN_JSONs_URL()
{
    std::string given = pf::DeploymentSettings::current().get(CONFIG_URL_SETTING);
    if (!given.empty()) {
        return given;
    }
    std::string host = pf::DeploymentSettings::current().get("content_host");
    if (host.empty()) {
        return {};
    }
    // The path starts with a slash, so trailing ones are cut from the host: "host//" becomes
    // "host" before the two are joined.
    while (!host.empty() && host.back() == '/') {
        host.pop_back();
    }
    return host + CDN_JSONs_PATH;
}

void MobileNetworkingManager::initAPIs(pf::BoundCall<void()> followUp)
{
    // Runs after the fetch whether it succeeded or not, so a failed configuration does not hold up
    // the game services. The follow-up waits a further 30 frames and does not wait for the
    // sign-in.
    auto goOn = [followUp] {
        initGS();
        ConnectionLinks::call(Links::initRatingPrompt);
        if (followUp) {
            TimeoutUtil::timeout(FOLLOW_UP_FRAMES, followUp);
        }
    };
    if (!gotJSONsFromCDN) {
        tryToGetURLs(goOn);
    } else {
        goOn();
    }
}

void MobileNetworkingManager::tryToGetURLs(Callback then)
{
    const std::string file = CDN_JSONs_URL();
    const std::int64_t now = pf::Clock::instance().wallMilliseconds();
    // The wall clock in hours, rounded to the nearest: 5,399,999 ms is just under 1.5 and gives 1,
    // while 5,400,000 ms gives 2. The address therefore stays the same for an hour and then
    // changes, which makes a cache that goes by the full address fetch the file anew.
    const auto hours = static_cast<std::int64_t>(std::floor(static_cast<double>(now) / 3600000.0 + 0.5));
    if (file.empty()) {
        // No content host is configured: nothing to fetch, and the embedded addresses stay.
        gotJSONsFromCDN = false;
        if (then) {
            then();
        }
        return;
    }
    const std::string url = file + "?v=" + std::to_string(hours);
    pf::HttpClient::instance().get(url, [then](const pf::HttpResponse& response) {
        if (!response.ok()) {
            gotJSONsFromCDN = false;
            Log::add("tryToGetURLs:: onLoadError ", std::string(pf::toString(response.error)));
        } else {
            // A body that is no configuration, or one without the address groups, is a failed fetch: the addresses
            // in force stay and start-up goes on.
            if (!response.body.empty() && Connection::getUrlsFromJson(response.body)) {
                gotJSONsFromCDN = true;
                Log::add("tryToGetURLs:: onLoadComplete");
            } else {
                gotJSONsFromCDN = false;
                Log::add("tryToGetURLs:: onLoadError the configuration cannot be read");
            }
        }
        if (then) {
            then();
        }
    });
}

void MobileNetworkingManager::trackInitialStatistics()
{
    pf::Ref<pf::NamedStore> store = pf::NamedStore::open(DEVICE_STORE);
    if (!store || store->has("uid")) {
        return;
    }
    // The stored "uid" marks the install as reported. It is written before the report is sent, so
    // a report that fails is not repeated on the next start.
    store->set("uid", udid);
    static_cast<void>(store->flush());
    // Straight to the client: the install names the device, not the player, so the facade's user stays unannounced.
    VexiloApiWrapperMobile::instance().api().trackApplicationAdded(ZelSocApi::VX_network_user_id(udid));
}

void MobileNetworkingManager::initGS(Callback callback)
{
    // Only onGameServicesDone runs this callback; the early exits below go to checkConnectionType
    // or simply return.
    _gsCallback = std::move(callback);
    // Sign-in is tried on screen 0 only; a missing screen link counts as being there.
    const bool onTitle = !ConnectionLinks::currentScreen || ConnectionLinks::currentScreen() == 0;
    const bool signedIn = gameService && gameService->authenticated();
    if (!onTitle || signedIn) {
        checkConnectionType();
        return;
    }
    if (gameService) {
        // A sign-in was tried in this run already.
        return;
    }
    // The provider is kept even when it turns out to be unsupported, so its presence tells later
    // calls that a sign-in was already tried.
    gameService = pf::make<GP>();
    if (!gameService->isSupported()) {
        checkConnectionType();
        return;
    }
    // Set before init, because onGameServicesDone ignores a report that arrives while the flag is
    // down, including one made from within init itself.
    _gsWaiting = true;
    gameService->init([] { onGameServicesDone(); });
}

void MobileNetworkingManager::onGameServicesDone()
{
    if (!_gsWaiting) {
        return;
    }
    _gsWaiting = false;
    if (gameService && gameService->authenticated()) {
        saveGSuid();
    }
    saveGSname();
    // A given callback takes the place of the connection check: the caller then decides how to go
    // on. It is emptied first so that it can start another initGS.
    if (Callback done = std::exchange(_gsCallback, {})) {
        done();
        return;
    }
    checkConnectionType();
}

void MobileNetworkingManager::saveGSuid(const std::string& id)
{
    // An id passed in wins over the provider's. If neither gives one, gs_uid ends up empty and the
    // save keeps its earlier "gc_uid".
    gs_uid = !id.empty() ? id : (gameService ? gameService->uid() : std::string());
    if (gs_uid.empty()) {
        return;
    }
    Json& local = Connection::load();
    local["gc_uid"] = gs_uid;
    Connection::save(local);
}

void MobileNetworkingManager::saveGSname()
{
    gsName = gameService && gameService->authenticated() ? GS_SIGNED_IN : GS_LOCAL;
}

void MobileNetworkingManager::deactivateGS()
{
    // Under the UID sign the game services are left running.
    if (currLocSaveSign != SignType::UID && gameService) {
        gameService->deactivate();
        saveGSname();
    }
}

void MobileNetworkingManager::submitScore(int score)
{
    if (gameService && gameService->authenticated()) {
        gameService->submitScore(score);
    }
}

void MobileNetworkingManager::sendAppStartOnce()
{
    if (VexiloApiWrapperMobile::vxAppStartStatSent) {
        return;
    }
    // Set before the call, so the start is reported once although both checkConnectionType and
    // onUpgradeChecked lead here. The flag belongs to the wrapper, and reset does not clear it.
    VexiloApiWrapperMobile::vxAppStartStatSent = true;
    VexiloApiWrapperMobile::instance().trackAppStart(Main::isInstall, ZelSocApi::VX_network_user_id(udid));
}

void MobileNetworkingManager::checkConnectionType()
{
    if (connectionTypeChecked) {
        return;
    }
    // Raised before the work starts, so whichever start-up path arrives first decides and later
    // ones return above.
    connectionTypeChecked = true;
    if (currLocSaveSign == SignType::UID) {
        // The network is probed again here, as this step can be reached from the offline branch or
        // long after the first probe.
        NetworkChecker::getInstance().checkNetwork([](bool online) { tryToRestoreLastSession(online); });
        return;
    }
    Connection::emulateBoostersTimersChecking();
    Connection::sendSaveToMobServer();
    ConnectionLinks::call(Links::subscribePush);
    sendAppStartOnce();
}

void MobileNetworkingManager::tryToRestoreLastSession(bool online)
{
    // When online with a stored network, the switch does its own save upload on the way. The other
    // two cases get theirs at the end of this method.
    if (online && hasSocNetCon()) {
        ConnectionLinks::call(Links::prepareLoadingCurtain);
        connectTo(getSocNetCon());
        return;
    }
    if (hasSocNetCon()) {
        goOfflineWithSoc();
    } else {
        goOffline();
    }
    Connection::emulateBoostersTimersChecking();
    Connection::sendSaveToMobServer();
}

void MobileNetworkingManager::connectTo(const std::string& network, bool showLoader, bool blockTouch)
{
    if (blockTouch && ConnectionLinks::setRootTouchable) {
        ConnectionLinks::setRootTouchable(false);
    }
    if (showLoader) {
        ConnectionLinks::call(ConnectionLinks::showWaitOverlay);
    }
    // Kept in a static because the probe's callback captures nothing. If connectTo is called again
    // before the probe answers, both continuations use the newer network.
    _requested = network;
    Log::add("connectTo:: ", network);
    // Catches only what is thrown while the probe is being started or answered on the spot; a
    // callback that runs later is outside this block.
    try {
        NetworkChecker::getInstance().checkNetwork([](bool online) { continueConnection(online); });
    } catch (const std::exception& error) {
        Log::add("connectTo:: error ", error.what());
    }
}

void MobileNetworkingManager::continueConnection(bool online)
{
    if (!online) {
        Log::add("continueConnection:: no network available");
        goOffline();
        return;
    }
    // A copy for the login's callback, since another connectTo can change _requested while the
    // login page is open.
    const std::string code = _requested;
    if (code == ZelSocApi::NO) {
        goOffline();
        return;
    }
    if (!ZelSocApi::isKnownNetwork(code)) {
        return;
    }
    // A known network without a registered login ends in offline play, which also takes down the
    // overlay and the touch lock set by connectTo.
    auto login = logins().find(code);
    if (login == logins().end() || !login->second) {
        Log::w("continueConnection:: no login for", code);
        goOffline();
        return;
    }
    login->second([code](bool ok, const Json& parameters) {
        if (ok) {
            onNetworkSwitchDone(code, parameters.is_object() ? parameters : Json::object());
        } else {
            goOffline();
        }
    });
}

void MobileNetworkingManager::onNetworkSwitchDone(const std::string& code, const Json& parameters)
{
    ConnectionLinks::call(Links::closeWebView);
    // Set before init, which may replace it, and the value read back below can therefore differ
    // from code.
    ZelSocApi::network = code;
    ZelSocApi::init(parameters, {}, [code] { onSocApiInited(code); });
    // init plays a code whose adapter is missing as "no"; what is stored is what is played.
    const std::string played = ZelSocApi::network;
    saveSignType(played == ZelSocApi::NO ? SignType::NONE : SignType::UID);
    saveSocNetCon(played);
}

void MobileNetworkingManager::onSocApiInited(const std::string& code)
{
    // The two differ when init fell back to "no". In that case there is no upgrade to ask about,
    // and the chain goes on at once with the network really played; otherwise it waits for the
    // backend's answer to the save.
    if (code != ZelSocApi::NO && ZelSocApi::network == code) {
        Connection::sendSaveToMobServer(
            false, code, Connection::MOBILE_METHOD_CHECK_UPGRADE, [code] { onUpgradeChecked(code); }, NO_STORE);
        return;
    }
    onUpgradeChecked(ZelSocApi::network);
    Connection::emulateBoostersTimersChecking();
}

void MobileNetworkingManager::onUpgradeChecked(const std::string& code)
{
    const std::string userId = ZelSocApi::network_user_id();
    if (code != ZelSocApi::NO && !userId.empty()) {
        Json& local = Connection::load(code);
        // Indexing a missing "user" yields null, which fails the object test, so the id is written
        // only into a save that already has a user.
        Json& user = local["user"];
        if (user.is_object()) {
            user["uid"] = userId;
            Connection::save(local, code);
        }
        // An accepted token is sent again because it must now be tied to the new user id;
        // APN::subscribe would return early and send nothing. Without an accepted token,
        // subscribing leads to a send as soon as the token arrives.
        if (Links::pushInited && Links::pushInited()) {
            ConnectionLinks::call(Links::sendPushToken);
        } else {
            ConnectionLinks::call(Links::subscribePush);
        }
    }
    ConnectionLinks::call(Links::updateGameState);
    // Input is released 60 frames after the refresh was requested. The link is tested when the
    // timer fires, not when it is set.
    TimeoutUtil::timeout(UNLOCK_FRAMES, [] {
        if (ConnectionLinks::setRootTouchable) {
            ConnectionLinks::setRootTouchable(true);
        }
        ConnectionLinks::call(ConnectionLinks::hideWaitOverlay);
    });
    sendAppStartOnce();
    checkMoneyBack();
}

void MobileNetworkingManager::goOffline()
{
    Log::add("goOffline::");
    // Offline play goes through the ordinary switch with empty parameters, so the refresh, the
    // unlocking and the stored network "no" come from the same steps as for a real network.
    onNetworkSwitchDone(std::string(ZelSocApi::NO), Json::object());
    Connection::clearUserData(NO_STORE);
}

void MobileNetworkingManager::goOfflineWithSoc()
{
    Log::add("goOfflineWithSoc::");
    // The stored network is only read here and the sign level stays untouched, so the next start
    // tries the same network again.
    const std::string code = ZelSocApi::knownOrNo(getSocNetCon());
    ZelSocApi::network = code;
    // No login stands behind this switch: however the registry's chain ends (its calls fail offline, each within its
    // time limit), the switch's continuation (the upgrade check, the refresh, the push token) waits for a real login.
    ZelSocApi::init(Json::object(), {}, {});
    Connection::clearUserData(ZelSocApi::network);
}

void MobileNetworkingManager::netCheckedListener(pf::Event& event)
{
    // The pointer form of any_cast gives null instead of throwing when the event carries no Json;
    // the test below relies on that.
    const Json* result = std::any_cast<Json>(&event.data());
    // A probe result is also the occasion to retry the configuration, but only once the seed packs
    // are loaded.
    if (!SeedPacksList::getList().empty() && !gotJSONsFromCDN) {
        tryToGetURLs({});
    }
    if (result && truthyAt(*result, "networkAvailable") && truthyAt(*result, "isFifthCheckAtARow")) {
        initAPIs();
    }
}

void MobileNetworkingManager::checkMoneyBack()
{
    Log::add("MobileNetworkingManager checkMoneyBack::");
    Connection::sendSaveToMobServer(false, ZelSocApi::network, Connection::MOBILE_METHOD_MONEY_BACK);
}

void MobileNetworkingManager::userClean()
{
    User::resetPlayer();
    UserBoosters::clear();
    Userlevels::list.clear();
}

bool MobileNetworkingManager::hasSocNetCon()
{
    const std::string code = getSocNetCon();
    return !code.empty() && code != ZelSocApi::NO;
}

std::string MobileNetworkingManager::getSocNetCon()
{
    const Json& save = Connection::load(NO_STORE);
    // The key is looked up first because operator[] on a const Json must not be given a missing
    // key.
    return find(save, NETWORK_KEY) ? toText(save[NETWORK_KEY]) : std::string();
}

void MobileNetworkingManager::saveSocNetCon(const std::string& code)
{
    writeNoStore(NETWORK_KEY, code);
}

unsigned MobileNetworkingManager::getSaveSignType()
{
    const Json& save = Connection::load();
    return find(save, SIGN_KEY) ? static_cast<unsigned>(toInt(save[SIGN_KEY])) : 0;
}

void MobileNetworkingManager::saveSignType(unsigned level)
{
    // A lower level is ignored and not written either, so going offline later does not undo a
    // level reached by a login.
    if (currLocSaveSign > level) {
        return;
    }
    currLocSaveSign = level;
    writeNoStore(SIGN_KEY, level);
    Log::add("current locSaveSign = ", level);
}

void MobileNetworkingManager::installLinks()
{
    // The lambdas read the values when called, so the links may be installed before init. Until
    // udid is filled, the device id is worked out afresh on each call.
    AnalyticsLinks::deviceId = [] { return udid.empty() ? MobileDevicePropertiesUtil::getUDID() : udid; };
    AnalyticsLinks::hardwareAddress = [] { return MobileDevicePropertiesUtil::getMac(); };
    AnalyticsLinks::openDeviceId = [] { return MobileDevicePropertiesUtil::getOUDID(); };
    ReportLinks::current().gsName = [] { return gsName; };
    ReportLinks::current().gsUid = [] { return gs_uid; };
    ReportLinks::current().udid = [] { return udid; };
}

void MobileNetworkingManager::reset()
{
    // Only this class's memory is cleared. The stored saves and the NET_CHECKED listener remain,
    // and the next init replaces that listener.
    _inited = false;
    _requested.clear();
    _gsCallback = {};
    _gsWaiting = false;
    udid.clear();
    device_is_tablet = "0";
    device_name.clear();
    gameService.reset();
    gs_uid.clear();
    gsName = GS_LOCAL;
    currLocSaveSign = SignType::NONE;
    gotJSONsFromCDN = false;
    connectionTypeChecked = false;
    logins().clear();
    Links::reset();
}

} // namespace hd
