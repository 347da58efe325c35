/*
 * Keeps the one active social network of the game and runs its login chain. init() picks the
 * network and creates its adapter; the API_READY event then starts the requests for the profile,
 * the friends who play and finally all friends, each begun in the answer to the one before. The
 * chain ends with INIT_OK and the done callback. Adapter, profile and callbacks live in one shared
 * state, and a null adapter is tolerated throughout. installLinks() lets other modules reach this
 * registry through function hooks.
 */
#include "net/socialapi/ZelSocApi.h"

#include "Main.h"
#include "data/RecordLinks.h"
#include "data/User.h"
#include "net/Connection.h"
#include "net/ConnectionLinks.h"
#include "net/NetworkEvent.h"
#include "net/socialapi/FriendsAllList.h"
#include "net/socialapi/FriendsAppList.h"
#include "net/socialapi/Networks/NoNetwork.h"
#include "net/socialapi/Networks/SocApiNetwork.h"
#include "net/socialapi/Networks/WallPostImageType.h"
#include "net/socialapi/SocApiUser.h"
#include "statistics/AnalyticsLinks.h"
#include "statistics/VexiloApiWrapperMobile.h"
#include "utils/CRC32.h"
#include "utils/Log.h"
#include "utils/ReportLinks.h"

#include "platform/desktop/DeploymentSettings.h"
#include "platform/desktop/Runtime.h"
#include "platform/http/HttpClient.h"

#include <nlohmann/json.hpp>

#include <array>

namespace hd {

using namespace JsonRead;

namespace {

constexpr const char* SIGNING_SUFFIX_SETTING = "signing_suffix";
constexpr const char* SUPPORT_LOG_NAME = "log.txt";
// A code missing from this list is turned into NO by init(), even when a factory is registered for
// it.
constexpr std::array<std::string_view, 5> ACTIVE_CODES = {"no", "vkm", "okm", "mmm", "fbm"};

struct RegistryState {
    pf::Ref<SocApiNetwork> adapter;
    pf::Ref<SocApiUser> profile;
    // Both callbacks stay set after they have run, until the next init() or reset() replaces them.
    ZelSocApi::Callback profileCallback;
    ZelSocApi::Callback doneCallback;
    // True while the API_READY listener is on the bus, from init() to initComplete().
    bool readyPending = false;
    std::map<std::string, ZelSocApi::AdapterFactory, std::less<>> factories;
};

// Built on first use, so it can be called while other static objects are still being set up.
RegistryState& state()
{
    static RegistryState registry;
    return registry;
}

void dispatch(std::string_view type)
{
    NetworkEvent event{std::string(type)};
    ZelSocApi::GLOBAL_DISPATCHER().dispatchEvent(event);
}

/// A setting of one network, such as "network.vkm.group_url".
std::string networkSetting(const std::string& code, const char* name)
{
    return pf::DeploymentSettings::current().get("network." + code + "." + name);
}

} // namespace

// Holds a listed code after init(). It falls back to NO when the code is unknown or has no
// adapter, so later checks against NO cover both cases.
std::string ZelSocApi::network = std::string(NO);
Json ZelSocApi::flashvars = Json::object();
std::string ZelSocApi::APP_GROUP_ID;
std::string ZelSocApi::APP_GROUP_URL;
std::string ZelSocApi::APP_URL;

bool ZelSocApi::isKnownNetwork(std::string_view code)
{
    for (std::string_view known : ACTIVE_CODES) {
        if (known == code) {
            return true;
        }
    }
    return false;
}

std::string ZelSocApi::knownOrNo(std::string_view code)
{
    return std::string(isKnownNetwork(code) ? code : NO);
}

// Null before the first init() and after reset(). The reference is to the shared slot, so it shows
// a new adapter as soon as setApi() stores one.
const pf::Ref<SocApiNetwork>& ZelSocApi::api()
{
    return state().adapter;
}

void ZelSocApi::setApi(pf::Ref<SocApiNetwork> adapter)
{
    state().adapter = std::move(adapter);
}

// An empty factory removes the entry. Factories have to be registered before init(), which looks
// them up at once.
void ZelSocApi::setAdapterFactory(std::string_view code, AdapterFactory factory)
{
    if (factory) {
        state().factories[std::string(code)] = std::move(factory);
    } else {
        state().factories.erase(std::string(code));
    }
}

std::string ZelSocApi::network_user_id()
{
    return api() ? api()->getUserNetworkId() : std::string();
}

std::string ZelSocApi::language()
{
    return api() ? api()->getLanguage() : std::string();
}

std::string ZelSocApi::loginData()
{
    return api() ? api()->loginData() : std::string();
}

std::string ZelSocApi::auth_key()
{
    return pf::DeploymentSettings::current().get(SIGNING_SUFFIX_SETTING);
}

// Null until a profile has arrived through onUserInfo().
const pf::Ref<SocApiUser>& ZelSocApi::socApiUser()
{
    return state().profile;
}

// One bus for the whole run; reset() takes its own listener off but keeps the bus and the
// listeners of others.
pf::EventDispatcher& ZelSocApi::GLOBAL_DISPATCHER()
{
    static const pf::Ref<pf::EventDispatcher> bus = pf::make<pf::EventDispatcher>();
    return *bus;
}

// Wraps the plain texts in a JSON object, so both kinds of launch parameters take the same path.
void ZelSocApi::init(const std::map<std::string, std::string>& parameters)
{
    Json given = Json::object();
    for (const auto& [key, value] : parameters) {
        given[key] = value;
    }
    init(given);
}

void ZelSocApi::init(const Json& parameters, Callback profileCallback, Callback doneCallback)
{
    RegistryState& registry = state();
    registry.profileCallback = std::move(profileCallback);
    registry.doneCallback = std::move(doneCallback);
    // A second init() before API_READY must not add the listener again; it only replaces the
    // callbacks and parameters.
    if (!registry.readyPending) {
        registry.readyPending = true;
        GLOBAL_DISPATCHER().addEventListener(NetworkEvent::API_READY, &ZelSocApi::onApiReady);
    }
    // Anything but an object is replaced by an empty one, so later lookups by key can rely on the
    // type.
    flashvars = parameters.is_object() ? parameters : Json::object();
    // Without a "network" parameter the current value of network is kept and checked below.
    if (const Json* code = find(flashvars, "network")) {
        network = toText(*code);
    }
    if (!isKnownNetwork(network)) {
        // A code that no network has is played as no network at all, so that it names no store of its own.
        Log::w("[SOCIAL API] unknown network, playing without one");
        network = std::string(NO);
    }
    Log::add("[SOCIAL API] init", network);
    if (network != NO) {
        initNetwork();
    }
    // Runs for NO as well, since that case gets an adapter of its own, NoNetwork.
    initApi();
}

// Fills the group and app addresses from the deployment settings. The group id is read only for
// VKMOBILE and the app address only for VKMOBILE and FBMOBILE; for other codes those two keep
// their value.
void ZelSocApi::initNetwork()
{
    const std::string& code = network;
    if (code == VKMOBILE) {
        APP_GROUP_ID = networkSetting(code, "group_id");
    }
    APP_GROUP_URL = code == MMMOBILE ? std::string() : networkSetting(code, "group_url");
    if (code == VKMOBILE || code == FBMOBILE) {
        APP_URL = networkSetting(code, "app_url");
    }
}

// With code "vkm" and a registered factory, the factory gets the launch parameters and its result
// becomes the adapter. Without one, network itself becomes NO, which also turns off the analytics
// call in onAppFriendsLoaded().
void ZelSocApi::initApi()
{
    RegistryState& registry = state();
    if (network != NO) {
        auto factory = registry.factories.find(network);
        if (factory != registry.factories.end() && factory->second) {
            setApi(factory->second(flashvars));
            return;
        }
        // The adapter of this network is not part of this build: play without one.
        Log::w("[SOCIAL API] no adapter for", network, ", playing without a network");
        network = std::string(NO);
    }
    setApi(pf::make<NoNetwork>());
}

void ZelSocApi::progressTick()
{
    // The runtime may not exist yet, or at all, and the tick is then skipped.
    if (pf::Runtime::exists()) {
        pf::Runtime::instance().dispatchEventWith(std::string(Main::PRELODER));
    }
}

void ZelSocApi::onApiReady(pf::Event&)
{
    initComplete();
}

void ZelSocApi::initComplete()
{
    // Taken off first, so that a repeated API_READY does not start the chain again until init()
    // has run once more.
    GLOBAL_DISPATCHER().removeEventListener(NetworkEvent::API_READY, &ZelSocApi::onApiReady);
    state().readyPending = false;
    Log::add("[SOCIAL API] initComplete");
    progressTick();
    if (!api()) {
        return;
    }
    api()->getAppUserInfo([](const std::vector<pf::Ref<SocApiUser>>& users) { onUserInfo(users); });
}

void ZelSocApi::onUserInfo(const std::vector<pf::Ref<SocApiUser>>& users)
{
    Log::add("[SOCIAL API] profile", users.size());
    progressTick();
    // An empty list or a null first entry leaves the earlier profile in place.
    if (!users.empty() && users.front()) {
        state().profile = users.front();
    }
    // The profile has to be stored before this request, because onAppFriendsLoaded() reads its
    // year and sex.
    if (api()) {
        api()->getAppFriends([](const std::vector<std::string>& ids) { onAppFriendsLoaded(ids); });
    }
    User::player().socData = state().profile;
    // Works on a copy, so a callback that calls init() or reset() does not destroy the function
    // that is running.
    if (Callback done = state().profileCallback) {
        done();
    }
}

void ZelSocApi::onAppFriendsLoaded(const std::vector<std::string>& ids)
{
    Log::add("[SOCIAL API] friends who play", ids.size());
    FriendsAppList::setAppFriends(ids);
    // Only a real network is reported to analytics. Without a profile the year is sent as NO_YEAR
    // and the sex as an empty text.
    if (network != NO) {
        const pf::Ref<SocApiUser>& profile = state().profile;
        const std::string year = profile ? profile->birthYear() : std::string(SocApiUser::NO_YEAR);
        const double birthYear = toNumber(Json(year));
        VexiloApiWrapperMobile::instance().trackUserInformation(VX_network_user_id(), birthYear,
                                                                profile ? profile->sex : std::string(),
                                                                static_cast<std::int64_t>(ids.size()));
    }
    progressTick();
    if (api()) {
        api()->getAllFriends([](const std::vector<pf::Ref<SocApiUser>>& users) { onAllFriendsLoaded(users); });
    }
    dispatch(NetworkEvent::FRIENDS_APP_LIST_LOADED);
}

void ZelSocApi::onAllFriendsLoaded(const std::vector<pf::Ref<SocApiUser>>& users)
{
    Log::add("[SOCIAL API] all friends", users.size());
    // A new login's friends replace the last network's: the lists never mix two networks.
    FriendsAllList::setAllFriends(users);
    onFriendsLoaded();
}

// The list event goes out before INIT_OK, so listeners of the second can count on the friends
// being announced; the done callback comes last.
void ZelSocApi::onFriendsLoaded()
{
    dispatch(NetworkEvent::FRIENDS_LIST_LOADED);
    progressTick();
    dispatch(NetworkEvent::INIT_OK);
    if (Callback done = state().doneCallback) {
        done();
    }
}

std::string ZelSocApi::getVkReferrer()
{
    return textAt(flashvars, "referrer");
}

// Falls back to "https" when the launch parameters give an empty value.
std::string ZelSocApi::getHttp()
{
    const std::string http = textAt(flashvars, "http");
    return http.empty() ? std::string("https") : http;
}

// An empty result means that the key is missing, which callers can tell apart from a stored 0.
std::optional<int> ZelSocApi::launchNumber(std::string_view key)
{
    if (!flashvars.is_object() || find(flashvars, key) == nullptr) {
        return std::nullopt;
    }
    return intAt(flashvars, key);
}

void ZelSocApi::setLaunchNumber(std::string_view key, int value)
{
    // Indexing a JSON value that is neither an object nor null by key would throw, so it is
    // replaced first.
    if (!flashvars.is_object()) {
        flashvars = Json::object();
    }
    flashvars[std::string(key)] = value;
}

std::string ZelSocApi::privateKey()
{
    return textAt(flashvars, "secret");
}

// An explicit adv_id wins. Otherwise it is what follows the first '_' of the referrer: "ad_12_3"
// gives "12_3", and a referrer without '_' gives an empty text.
std::string ZelSocApi::advId()
{
    std::string given = textAt(flashvars, "adv_id");
    if (!given.empty()) {
        return given;
    }
    const std::string referrer = getVkReferrer();
    const std::size_t cut = referrer.find('_');
    return cut == std::string::npos ? std::string() : referrer.substr(cut + 1);
}

void ZelSocApi::submit_to_support(const std::string& fullName, const std::string& email)
{
    const std::string form = pf::DeploymentSettings::current().get(SUPPORT_FORM_SETTING);
    if (form.empty()) {
        Log::w("submit_to_support:: no support form");
        return;
    }
    // Each part is name, content, file name and type. Only the log goes as a file, and
    // custom_logpath must carry the same name as that part.
    const std::vector<pf::MultipartPart> parts = {
        {"ticketfullname", fullName, {}, {}},
        {"ticketemail", email, {}, {}},
        {"custom_socialnetwork", network, {}, {}},
        {"custom_uid", network_user_id(), {}, {}},
        {"custom_appkey", {}, {}, {}},
        {"custom_logpath", SUPPORT_LOG_NAME, {}, {}},
        {"custom_log", Log::getInstance().getLog(), SUPPORT_LOG_NAME, "text/plain"},
    };
    pf::HttpClient::instance().postMultipart(form, parts, [](const pf::HttpResponse& response) {
        Log::add("submit_to_support::", response.ok() ? "sent" : "failed");
    });
}

// Returns the checksum of the user id as decimal text, or an empty text without an id. An id that
// is passed in is used even when empty; the fallbacks apply only when none is passed.
std::string ZelSocApi::VX_network_user_id(const std::optional<std::string>& userId)
{
    std::string uid;
    if (userId) {
        uid = *userId;
    } else {
        uid = network_user_id();
        // Without an id from the adapter, as when playing with no network, the uid in the loaded
        // save is used.
        if (uid.empty()) {
            const Json& save = Connection::load();
            if (const Json* user = find(save, "user")) {
                uid = textAt(*user, "uid");
            }
        }
    }
    if (uid.empty()) {
        return {};
    }
    return std::to_string(CRC32::checkSum(uid));
}

// The hooks look up the registry when they are called, not when they are installed, so they can be
// set before init() and follow later changes of adapter, profile and network.
void ZelSocApi::installLinks()
{
    ConnectionLinks::friendsList = [] { return FriendsAppList::toStr(); };
    // The registry's profile may still be null here, while the next hook always gives a fresh,
    // empty one.
    ConnectionLinks::useRegistryProfile = [] { User::player().socData = socApiUser(); };
    ConnectionLinks::useEmptyProfile = [] { User::player().socData = std::make_shared<SocApiUser>(); };
    ConnectionLinks::loginProfile = []() -> Json {
        const pf::Ref<SocApiUser>& profile = socApiUser();
        if (!profile) {
            return Json::object();
        }
        return Json{{"sex", profile->sex}, {"bdate", profile->bdate}};
    };
    // Routes each friend list of the server by its key; other keys are ignored.
    ConnectionLinks::friendsData = [](const std::string& key, const Json& value) {
        if (key == "friends_jammed") {
            FriendsAppList::initJammedFriends(value);
        } else if (key == "friends_level") {
            FriendsAppList::initFriendsLevel(value);
        } else if (key == "three_days_lost") {
            FriendsAppList::setThreeDaysLost(value);
        } else if (key == "vip_friends") {
            FriendsAppList::initVipFriends(value);
        } else if (key == "collected_friends") {
            FriendsAppList::initCollectedFriends(value);
        }
    };
    ConnectionLinks::setTopScoresForLevel = [](int level, const Json& top) {
        FriendsAppList::setTopScoresForLevel(level, top);
    };
    // Looks in the list of all friends, so a friend who does not play counts too.
    RecordLinks::isFriend = [](std::string_view id) {
        return FriendsAllList::getFriendById(std::string(id)) != nullptr;
    };
    // Without an adapter onMember is not called, and the caller gets no answer.
    RecordLinks::askGroupMembership = [](const std::string& userId, std::function<void()> onMember) {
        if (api()) {
            api()->getUserGroups(userId, onMember);
        }
    };
    // Posts with an empty message, so the image type alone tells the adapter what to publish.
    RecordLinks::postSpecialBonus = [](std::function<void()> onPosted) {
        if (api()) {
            api()->sendNoticeOnWall(network_user_id(), {}, WallPostImageType::SPECIAL_BONUS.id, 0, onPosted);
        }
    };
    AnalyticsLinks::vxNetworkUserId = [](const std::optional<std::string>& userId) {
        return VX_network_user_id(userId);
    };
    AnalyticsLinks::activeNetwork = [] { return network; };
    ReportLinks::current().network = [] { return network; };
}

// Returns the registry to its state before init(). Factories are dropped too and must be
// registered again, while the hooks from installLinks() stay in place.
void ZelSocApi::reset()
{
    RegistryState& registry = state();
    GLOBAL_DISPATCHER().removeEventListener(NetworkEvent::API_READY, &ZelSocApi::onApiReady);
    registry.adapter.reset();
    registry.profile.reset();
    registry.profileCallback = {};
    registry.doneCallback = {};
    registry.readyPending = false;
    registry.factories.clear();
    network = std::string(NO);
    flashvars = Json::object();
    APP_GROUP_ID.clear();
    APP_GROUP_URL.clear();
    APP_URL.clear();
}

} // namespace hd
