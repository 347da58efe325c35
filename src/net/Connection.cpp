/*
 * Holds the class-wide state of the server link and turns the configuration into usable addresses.
 * At start-up initFromJSONs fills the addresses first and then hands the embedded lists to their
 * owners; getUrlsFromJson can run again later with another text and replaces the addresses in
 * place. installRecordLinks plugs the commands, the server clock and the local save into hooks
 * that the records and reports call. The two reset functions return this shared state to empty,
 * cancelling open exchanges before dropping the callbacks.
 */
#include "net/Connection.h"
#include "net/LevelAnswer.h"

#include "Res.h"
#include "data/LocationList.h"
#include "data/RecordLinks.h"
#include "data/SeedPacksList.h"
#include "data/ShopListItems.h"
#include "net/ConnectionDetail.h"
#include "net/ConnectionLinks.h"
#include "net/NetworkEvent.h"
#include "net/ServerLoader.h"
#include "net/mobile/NetworkChecker.h"
#include "net/socialapi/Networks/NoNetwork.h"
#include "net/socialapi/ZelSocApi.h"
#include "utils/Log.h"
#include "utils/ReportLinks.h"
#include "utils/Timestamp.h"

#include "platform/desktop/DeploymentSettings.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace hd {

using namespace JsonRead;

namespace {

/// The deployment's host placed before every path of the server-address file, such as "https://games.example.org/".
constexpr const char* SERVER_HOST_SETTING = "server_host";
/// The static content host of the remote configuration.
constexpr const char* CONTENT_HOST_SETTING = "content_host";
constexpr double MS_PER_HOUR = 3600000;

/// An address of the configuration: a full address as it stands, a path after the deployment's host, and nothing
/// when either is missing.
std::string addressOf(const Json& value)
{
    // A value that is not a string counts as missing, so a malformed entry ends as an empty
    // address and not as an exception.
    std::string path = value.is_string() ? value.get<std::string>() : std::string();
    if (path.empty() || path.find("://") != std::string::npos) {
        return path;
    }
    std::string host = pf::DeploymentSettings::current().get(SERVER_HOST_SETTING);
    if (host.empty()) {
        return {};
    }
    // The host setting may be written with or without its final slash: host "h" and path "api/ok"
    // give "h/api/ok", and so does host "h/".
    if (host.back() != '/') {
        host += '/';
    }
    return host + path;
}

// An absent key gives "", so reading a newer configuration that lacks a key clears the address an
// earlier one had set.
std::string addressAt(const Json& group, std::string_view key)
{
    const Json* value = find(group, key);
    return value ? addressOf(*value) : std::string();
}

// A missing resource becomes a null value, which initList receives as it is; for the item
// catalogue the is_object test turns it into an empty list.
Json embedded(const std::optional<std::string>& text)
{
    return text ? parse(*text) : Json();
}

} // namespace

std::string Connection::SOCIAL_BACKEND_OK;
std::string Connection::SOCIAL_BACKEND_MM;
std::string Connection::SOCIAL_BACKEND_VK;
std::string Connection::MM_CONNECT_URL;
std::string Connection::OK_CONNECT_URL;
std::string Connection::REPORT_URL;
std::string Connection::MOBILE_BACKEND;
std::string Connection::PUSH_TOKEN_URL;
std::string Connection::POSTS_IMAGES_URL;
std::string Connection::OK_MOBILE_SHARE_URL;
std::string Connection::STORE_LINK;
Json Connection::REPORT_EMAILS_LIST = Json::object();

// Built on the first call, so code that runs during static initialisation can already use it. The
// static reference keeps the bus alive, so the returned reference stays valid for the whole run.
pf::EventDispatcher& Connection::GLOBAL_DISPATCHER()
{
    static const pf::Ref<pf::EventDispatcher> bus = pf::make<pf::EventDispatcher>();
    return *bus;
}

bool Connection::getUrlsFromJson(std::string_view text)
{
    // A temporary text from value_or lives only until the end of this statement, so parse has to
    // stay inside it.
    Json config = parse(text.empty() ? std::string_view(Res::mob_urls().value_or("")) : text);
    // The keys are tested before the first assignment because config is not const: indexing it
    // with an absent key would insert a null entry.
    if (!config.is_object() || !find(config, "store_links") || !find(config, "soc") ||
        !find(config, "soc_connections")) {
        Log::w("getUrlsFromJson:: the configuration is incomplete");
        return false;
    }
    const Json& soc = config["soc"];
    const Json& connections = config["soc_connections"];
    SOCIAL_BACKEND_OK = addressAt(soc, "ok");
    SOCIAL_BACKEND_MM = addressAt(soc, "mm");
    SOCIAL_BACKEND_VK = addressAt(soc, "vk");
    MM_CONNECT_URL = addressAt(connections, "mm");
    OK_CONNECT_URL = addressAt(connections, "ok");
    REPORT_URL = addressAt(config, "log");
    MOBILE_BACKEND = addressAt(config, "mobile");
    PUSH_TOKEN_URL = addressAt(config, "token");
    NetworkChecker::url = addressAt(config, "internet");
    POSTS_IMAGES_URL = addressAt(config, "posts");
    OK_MOBILE_SHARE_URL = addressAt(config, "okMobileShare");
    const Json* mails = find(config, "support_maillist_android");
    // The list is always left an object, so the lookup by language in supportAddress never meets
    // another type.
    REPORT_EMAILS_LIST = mails && mails->is_object() ? *mails : Json::object();
    // Read as plain text: unlike the addresses above, the store link never gets the deployment's
    // host put before it.
    STORE_LINK = textAt(config["store_links"], "android_ru");
    return true;
}

// The result of the address read is ignored, so the lists are filled even when the configuration
// is rejected.
void Connection::initFromJSONs()
{
    getUrlsFromJson();
    SeedPacksList::initList(embedded(Res::seed_packs()));
    LocationList::getInstance().initList(embedded(Res::locations()));
    Json items = embedded(Res::boosters());
    std::vector<Json> list;
    if (items.is_object()) {
        // Only the values go on to the catalogue; the keys they were filed under are dropped here.
        for (const auto& [id, item] : items.items()) {
            list.push_back(item);
        }
    }
    ShopListItems::getInstance().initList(list);
}

std::string Connection::remoteConfigUrl(std::int64_t wallMilliseconds)
{
    std::string host = pf::DeploymentSettings::current().get(CONTENT_HOST_SETTING);
    if (host.empty()) {
        return {};
    }
    if (host.back() != '/') {
        host += '/';
    }
    // Rounds to the nearest hour, so the address stays the same for an hour and changes at half
    // past: 5399999 ms gives 1 and 5400000 ms gives 2.
    auto hours = static_cast<std::int64_t>(std::floor(static_cast<double>(wallMilliseconds) / MS_PER_HOUR + 0.5));
    return host + std::string(REMOTE_CONFIG_PATH) + "?v=" + std::to_string(hours);
}

// The network and its address are looked up on each call, so a change of either shows in the next
// call.
std::string Connection::gameServerUrl()
{
    const std::string& network = ZelSocApi::network;
    if (network == ZelSocApi::OKMOBILE) {
        return SOCIAL_BACKEND_OK;
    }
    if (network == ZelSocApi::MMMOBILE) {
        return SOCIAL_BACKEND_MM;
    }
    if (network == ZelSocApi::VKMOBILE) {
        return SOCIAL_BACKEND_VK;
    }
    return {};
}

// The lambdas capture nothing and read the static state when they run, so the report address, for
// one, is the current one even if the configuration is read after this call.
void Connection::installRecordLinks()
{
    RecordLinks::serverTime = [] { return Timestamp::time(); };
    RecordLinks::sendAmuletUpdate = [] { updateAmulet(); };
    RecordLinks::sendRefresh = [] { up(); };
    RecordLinks::sendOpenLocation = [] { openLocation(); };
    RecordLinks::sendViralProgress = [](const Json& progress) { ConnectionDetail::viralProgress(progress); };
    RecordLinks::sendOpenGift = [](const std::string& giftId, std::function<void()> done,
                                   std::function<void()> failed) {
        openGift(giftId, std::move(done), std::move(failed));
    };
    RecordLinks::inventoryUpdated = [] {
        GLOBAL_DISPATCHER().dispatchEventWith(std::string(NetworkEvent::UPDATE_USER_BOOSTERS));
    };
    // Hands out a pointer to the store's live content, so edits made through it change the save in
    // memory; writeLocalSave below then stamps and writes that same content.
    RecordLinks::localSave = []() -> Json* { return &load(); };
    // creditHere keeps its default of false on this path.
    NoNetwork::onOrderSeedsComplete = [](const PaymentOrder& order) { onOrderSeedsComplete(order); };
    ReportLinks& report = ReportLinks::current();
    report.reportUrl = [] { return REPORT_URL; };
    report.supportAddress = [](std::string_view language) { return JsonRead::textAt(REPORT_EMAILS_LIST, language); };
    report.checkNetwork = [](std::function<void(bool)> done) {
        NetworkChecker::getInstance().checkNetwork(std::move(done), true);
    };
    RecordLinks::writeLocalSave = [] { save(load()); };
}

void Connection::resetForTests()
{
    ServerLoader::cancelAll();
    ConnectionDetail::cancelMobileExchanges();
    ConnectionDetail::reset();
    instance_key = 0;
    levelData = LevelAnswer{};
    _callback = {};
    _bspCallback = {};
    _currPackid.clear();
    startLevelBeenCalled = false;
    // The loop works through pointers so that it clears the static strings themselves; an address
    // added to the class needs its entry here too.
    for (std::string* address :
         {&SOCIAL_BACKEND_OK, &SOCIAL_BACKEND_MM, &SOCIAL_BACKEND_VK, &MM_CONNECT_URL, &OK_CONNECT_URL, &REPORT_URL,
          &MOBILE_BACKEND, &PUSH_TOKEN_URL, &POSTS_IMAGES_URL, &OK_MOBILE_SHARE_URL, &STORE_LINK}) {
        address->clear();
    }
    REPORT_EMAILS_LIST = Json::object();
}

} // namespace hd

namespace hd {

Connection::Callback ConnectionDetail::levelTopCallback;
Connection::Callback ConnectionDetail::onDoneEndGameCallback;
Connection::Callback ConnectionDetail::paymentCompleteCallback;
Connection::HelpCallback ConnectionDetail::onJammedCallback;
Connection::Callback ConnectionDetail::useViralHelpCall;
Connection::Callback ConnectionDetail::collectCoinCallback;
Connection::Callback ConnectionDetail::openNYGiftCall;
Connection::Callback ConnectionDetail::openGiftCall;
int ConnectionDetail::markGeneration = 0;
bool ConnectionDetail::lastLevelReached = false;
int ConnectionDetail::pendingCharges = 0;

// Pending callbacks are replaced by empty ones without being run, which also releases whatever
// they captured.
void ConnectionDetail::reset()
{
    levelTopCallback = {};
    onDoneEndGameCallback = {};
    paymentCompleteCallback = {};
    onJammedCallback = {};
    useViralHelpCall = {};
    collectCoinCallback = {};
    openNYGiftCall = {};
    openGiftCall = {};
    markGeneration = 0;
    lastLevelReached = false;
    // A leftover amount would count against the next emulated purchase: with 100 gold and 30 still
    // pending, a price is tested against 70.
    pendingCharges = 0;
}

} // namespace hd
