#include "statistics/ZelStatistics.h"

#include "utils/Digest.h"
#include "utils/Log.h"

#include "platform/core/Timer.h"
#include "platform/desktop/DeploymentSettings.h"

#include <algorithm>
#include <array>
#include <map>

namespace hd {

namespace {

constexpr std::array NETWORKS = {"vk", "ok", "mm"};
constexpr std::array SERVERS = {"test", "production"};
constexpr std::string_view APP_KEY_VARIABLE = "app_key";
constexpr std::string_view USER_VARIABLE = "user_";
constexpr std::string_view SORT_VARIABLE = "sort";

struct State {
    std::optional<std::string> appKey;
    std::optional<std::string> appSecret;
    std::optional<std::string> serverUrl;
    std::string userId;
    bool initialized = false;
    std::int64_t nextCustomNumber = 0;
    pf::Ref<pf::Timer> sessionTimer;
};

State& state()
{
    static State current;
    return current;
}

std::string setting(std::string_view name)
{
    return pf::DeploymentSettings::current().get(std::string(name));
}

std::string appSetting(std::string_view network, std::string_view server, std::string_view member)
{
    return setting(std::string(ZelStatistics::APP_SETTING_PREFIX) + std::string(network) + "." + std::string(server) +
                   "." + std::string(member));
}

std::string serverSetting(std::string_view server)
{
    return setting(server == "test" ? ZelStatistics::TEST_SERVER_SETTING : ZelStatistics::PRODUCTION_SERVER_SETTING);
}

/// The text of an argument, or nothing when it is left out.
std::optional<std::string> textOfValue(const ZelStatistics::Value& value)
{
    if (const auto* text = std::get_if<std::string>(&value)) {
        return *text;
    }
    if (const auto* number = std::get_if<std::int64_t>(&value)) {
        return *number < 0 ? std::nullopt : std::optional(std::to_string(*number));
    }
    if (const auto* flag = std::get_if<bool>(&value)) {
        return std::string(*flag ? "true" : "false");
    }
    return std::nullopt;
}

/// The text between the first and the second "=" of a "name=value" text.
std::string betweenFirstEquals(const std::string& pair)
{
    std::size_t first = pair.find('=');
    if (first == std::string::npos) {
        return {};
    }
    std::size_t second = pair.find('=', first + 1);
    return pair.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
}

} // namespace

void ZelStatistics::init(const std::string& appId, const std::string& userId)
{
    Log::n("[stat init]:: appId:", appId);
    State& current = state();
    current.initialized = true;
    current.userId = userId;
    current.appKey.reset();
    current.appSecret.reset();
    current.serverUrl = setting(TEST_SERVER_SETTING);
    if (appId.empty()) {
        return;
    }
    std::vector<App> apps = configuration();
    auto found = std::find_if(apps.begin(), apps.end(), [&appId](const App& app) { return app.appId == appId; });
    if (found == apps.end()) {
        return;
    }
    current.appKey = found->appKey;
    current.appSecret = found->appSecret;
    current.serverUrl = found->serverUrl;
}

void ZelStatistics::trackPayment(std::int64_t price, std::int64_t amount, std::int64_t level, bool real,
                                 std::int64_t item)
{
    send(PAYMENT, {price, amount, level, real, item});
}

void ZelStatistics::trackUseBooster(std::int64_t booster, std::int64_t level)
{
    send(USE_BOOSTER, {booster, level});
}

void ZelStatistics::trackRequest(const std::string& from, const std::string& to)
{
    send(REQUEST, {from, to});
}

void ZelStatistics::trackMission(std::string_view eventType, std::int64_t mission, std::int64_t complete)
{
    send(MISSION, {std::string(eventType), mission, complete});
}

void ZelStatistics::trackCustom(std::string_view type, std::int64_t sort, const std::string& add)
{
    send(CUSTOM, {std::string(type), add, sort});
}

void ZelStatistics::trackPost(const std::string& type)
{
    send(POST, {type});
}

void ZelStatistics::trackCpu(const std::string&, std::int64_t, std::int64_t, const std::string&, std::int64_t,
                             const std::string&)
{
}

void ZelStatistics::trackLaunch(const std::string&, std::int64_t, std::int64_t, const std::string&, const std::string&,
                                const std::string&)
{
}

void ZelStatistics::trackAdCompanies(const std::string&, const std::string&) {}

void ZelStatistics::startSessionTracking()
{
    State& current = state();
    if (current.sessionTimer) {
        return;
    }
    current.sessionTimer = pf::Timer::every(SESSION_INTERVAL_MS, [] { send(SESSION, {}); });
}

bool ZelStatistics::initialized()
{
    return state().initialized;
}

pf::HttpFields ZelStatistics::buildRequest(std::string_view type, const std::vector<Value>& arguments)
{
    State& current = state();
    pf::HttpFields variables;
    variables.emplace_back(std::string(APP_KEY_VARIABLE), current.appKey.value_or(""));
    if (type != REQUEST) {
        variables.emplace_back(std::string(USER_VARIABLE), current.userId);
    }
    const std::vector<std::string_view>& names = variablesOf(type);
    for (std::size_t i = 0; i < names.size() && i < arguments.size(); ++i) {
        Value argument = arguments[i];
        bool runningNumber = type == CUSTOM && names[i] == SORT_VARIABLE &&
                             std::holds_alternative<std::int64_t>(argument) && std::get<std::int64_t>(argument) == -1;
        if (runningNumber) {
            argument = current.nextCustomNumber++;
        }
        if (std::optional<std::string> text = textOfValue(argument)) {
            variables.emplace_back(std::string(names[i]), *text);
        }
    }
    if (current.appSecret) {
        variables.emplace_back("sig", signature(variables, *current.appSecret));
    }
    return variables;
}

std::string ZelStatistics::signature(const pf::HttpFields& variables, const std::string& secret)
{
    std::vector<std::string> pairs;
    pairs.reserve(variables.size());
    for (const auto& [name, value] : variables) {
        pairs.push_back(name + "=" + value);
    }
    std::sort(pairs.begin(), pairs.end());
    std::string signed_;
    for (const std::string& pair : pairs) {
        signed_ += betweenFirstEquals(pair);
    }
    signed_ += secret;
    return Digest::md5Hex(signed_).substr(0, SIGNATURE_LENGTH);
}

const std::vector<std::string_view>& ZelStatistics::variablesOf(std::string_view type)
{
    static const std::map<std::string_view, std::vector<std::string_view>> TABLE = {
        {LAUNCH, {"gender", "age", "friends", "who_invite_", "c_code", "ab_group"}},
        {SESSION, {}},
        {PAYMENT, {"price", "amount", "level", "real", "item_"}},
        {USE_BOOSTER, {"booster_", "level"}},
        {AD_COMPANIES, {"ref", "type"}},
        {REQUEST, {"user_from_", "user_to_"}},
        {POST, {"type"}},
        {CPU, {"gender", "age", "friends", "c_code", "level", "ab_group"}},
        {MISSION, {"event_type", "mission", "complete"}},
        {CUSTOM, {"type", "add", "sort"}},
    };
    static const std::vector<std::string_view> NONE;
    auto found = TABLE.find(type);
    return found == TABLE.end() ? NONE : found->second;
}

std::vector<ZelStatistics::App> ZelStatistics::configuration()
{
    std::vector<App> apps;
    for (std::string_view network : NETWORKS) {
        for (std::string_view server : SERVERS) {
            App app{appSetting(network, server, "app_id"), appSetting(network, server, "app_key"),
                    appSetting(network, server, "app_secret"), serverSetting(server)};
            if (!app.appId.empty()) {
                apps.push_back(std::move(app));
            }
        }
    }
    return apps;
}

const std::optional<std::string>& ZelStatistics::appKey()
{
    return state().appKey;
}

bool ZelStatistics::hasAppSecret()
{
    return state().appSecret.has_value();
}

const std::string& ZelStatistics::serverUrl()
{
    State& current = state();
    if (!current.serverUrl) {
        current.serverUrl = setting(TEST_SERVER_SETTING);
    }
    return *current.serverUrl;
}

const std::string& ZelStatistics::userId()
{
    return state().userId;
}

void ZelStatistics::resetForTests()
{
    State& current = state();
    if (current.sessionTimer) {
        current.sessionTimer->stop();
    }
    current = State{};
}

void ZelStatistics::send(std::string_view, const std::vector<Value>&)
{
    // The studio's statistics are not collected from this game: the request is neither built nor queued.
}

} // namespace hd
