#include "statistics/VexiloApiWrapperMobile.h"

#include "data/User.h"
#include "statistics/AnalyticsLinks.h"
#include "statistics/CustomEventsController.h"
#include "utils/Digest.h"
#include "utils/Log.h"
#include "utils/VersionGame.h"

#include "platform/core/Timer.h"
#include "platform/desktop/DeploymentSettings.h"
#include "platform/desktop/Runtime.h"
#include "platform/device/DeviceServices.h"
#include "platform/device/IDeviceIds.h"
#include "platform/device/IDeviceInfo.h"
#include "platform/storage/NamedStore.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <exception>
#include <sstream>

namespace hd {

namespace {

constexpr std::size_t MAX_SUBTYPES = 3;
constexpr std::string_view IOS = "ios";
constexpr std::string_view RUSSIAN = "RU";
constexpr std::string_view ENGLISH = "EN";
constexpr std::string_view NO_NETWORK = "no";
constexpr std::string_view PC_MODEL = "pc";

std::unique_ptr<VexiloApiWrapperMobile>& instanceRef()
{
    static std::unique_ptr<VexiloApiWrapperMobile> instance;
    return instance;
}

std::string lowerCase(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string upperCase(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

std::vector<std::string> piecesOf(std::string_view name)
{
    std::vector<std::string> pieces;
    while (true) {
        std::size_t slash = name.find('/');
        pieces.emplace_back(name.substr(0, slash));
        if (slash == std::string_view::npos) {
            return pieces;
        }
        name.remove_prefix(slash + 1);
    }
}

std::vector<std::string> wordsOf(const std::string& text)
{
    std::vector<std::string> words;
    std::istringstream stream(text);
    for (std::string word; stream >> word;) {
        words.push_back(word);
    }
    return words;
}

int playerLevel()
{
    return User::player().level();
}

/// The value of "install_at" in the install store, as its text.
std::string installTime()
{
    pf::Ref<pf::NamedStore> store = pf::NamedStore::open(VexiloApiWrapperMobile::INSTALL_STORE);
    if (!store) {
        return "null";
    }
    nlohmann::ordered_json value = store->get(VexiloApiWrapperMobile::INSTALL_AT_KEY);
    return value.is_string() ? value.get<std::string>() : value.dump();
}

/// The telephone id where the device has one; a service that fails gives none.
std::optional<std::string> telephoneId()
{
    try {
        return pf::DeviceServices::deviceIds()->telephoneId();
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

void add(VexiloApi::Params& record, std::string_view key, std::string value)
{
    record.emplace_back(std::string(key), std::move(value));
}

} // namespace

std::string VexiloApiWrapperMobile::udid;
bool VexiloApiWrapperMobile::vxAppStartStatSent = false;

VexiloApiWrapperMobile::VexiloApiWrapperMobile(Key)
    : _api(std::make_unique<VexiloApi>(DEV_API_KEY())),
      _customEvents(std::make_unique<CustomEventsController>(*_api)),
      // The page requests used to go out on a timer; it stays, unstarted.
      _pageRequestTimer(pf::make<pf::Timer>(PAGE_REQUEST_INTERVAL_MS))
{
    pf::Ref<pf::IDeviceInfo> device = pf::DeviceServices::deviceInfo();
    if (device) {
        _deviceModel = device->model();
        _deviceOsName = device->osName();
        _deviceOsVersion = device->osVersion();
    }
}

VexiloApiWrapperMobile::~VexiloApiWrapperMobile() = default;

std::string VexiloApiWrapperMobile::DEV_API_KEY()
{
    return pf::DeploymentSettings::current().get(std::string(API_KEY_SETTING));
}

VexiloApiWrapperMobile& VexiloApiWrapperMobile::instance()
{
    std::unique_ptr<VexiloApiWrapperMobile>& instance = instanceRef();
    if (!instance) {
        instance = std::make_unique<VexiloApiWrapperMobile>(Key{});
    }
    return *instance;
}

void VexiloApiWrapperMobile::trackEvent(std::string_view name, std::int64_t value)
{
    std::string userId = AnalyticsLinks::userIdOf();
    std::vector<std::string> pieces = piecesOf(name);
    VexiloApi::Options options;
    options.value = value;
    options.level = playerLevel();
    std::optional<std::string>* subtypes[MAX_SUBTYPES] = {&options.subtype1, &options.subtype2, &options.subtype3};
    for (std::size_t i = 0; i + 1 < pieces.size() && i < MAX_SUBTYPES; ++i) {
        *subtypes[i] = pieces[i];
    }
    if (DEV_API_KEY().empty()) {
        return;
    }
    _api->trackEvent(userId, pieces.back(), options);
}

void VexiloApiWrapperMobile::trackPrf(std::string_view name, double value)
{
    bool onNetwork = AnalyticsLinks::network() != NO_NETWORK;
    std::string user = onNetwork ? AnalyticsLinks::userIdOf() : AnalyticsLinks::userIdOf(AnalyticsLinks::device());
    bool running = pf::Runtime::exists();
    VexiloApi::Params record;
    add(record, "n", std::string(name));
    add(record, "v", textOf(value));
    add(record, "b", VersionGame::getVersion());
    add(record, "r", std::string(RUNTIME_VERSION));
    add(record, "sw", textOf(running ? pf::Runtime::instance().fullScreenWidth() : 0));
    add(record, "sh", textOf(running ? pf::Runtime::instance().fullScreenHeight() : 0));
    add(record, "s", user);
    add(record, "l", textOf(playerLevel()));
    add(record, "st1", textOf(AnalyticsLinks::screen()));
    _api->trackPrf(std::move(record));
}

void VexiloApiWrapperMobile::trackUserInformation(const std::string& userId, double birthYear,
                                                  const std::string& gender, std::int64_t friendCount)
{
    if (DEV_API_KEY().empty()) {
        return;
    }
    setUserId(userId);
    VexiloApi::Options options;
    options.birthYear = birthYear;
    options.gender = gender == "1" ? "f" : gender.empty() ? "u" : "m";
    options.friendCount = friendCount;
    _api->trackUserInformation(
        userId, options, [](const std::string&) {}, [](const std::string&) {});
}

void VexiloApiWrapperMobile::setUserId(const std::string& userId)
{
    if (DEV_API_KEY().empty()) {
        return;
    }
    if (_userId != userId) {
        _api->trackPageRequest(
            userId, {}, [](const std::string&) {}, [](const std::string&) {});
    }
    _userId = userId;
    _customEvents->setUserId(userId);
}

void VexiloApiWrapperMobile::trackAppStart(bool install, const std::string& userId,
                                           VexiloApi::SuccessCallback onComplete)
{
    VexiloApi::Params record = appStartRecord(install, userId);
    _api->trackAppStart(record, std::move(onComplete));
    _params = std::move(record);
}

void VexiloApiWrapperMobile::trackError(std::string_view kind, std::string_view name,
                                        const std::optional<std::string>& attachment)
{
    VexiloApi::Params record;
    add(record, "s", AnalyticsLinks::userIdOf());
    add(record, "st1", VersionGame::getPlatform());
    add(record, "st2", std::string(kind));
    add(record, "l", textOf(playerLevel()));
    add(record, "n", std::string(name));
    add(record, "b", VersionGame::getVersion());
    VexiloApi::Attachments attachments;
    if (attachment) {
        attachments.emplace_back(
            std::string(ERROR_ATTACHMENT_KEY),
            VexiloApi::Attachment{*attachment, std::string(ERROR_ATTACHMENT_NAME), std::string(ERROR_ATTACHMENT_TYPE)});
    }
    _api->trackError(std::move(record), attachments);
}

void VexiloApiWrapperMobile::trackApplicationAdded(const std::string& userId)
{
    if (DEV_API_KEY().empty()) {
        return;
    }
    setUserId(userId);
    _api->trackApplicationAdded(
        userId, {}, [](const std::string&) {}, [](const std::string&) {});
}

std::string VexiloApiWrapperMobile::param(std::string_view key) const
{
    if (!_params) {
        return {};
    }
    auto found = std::find_if(_params->begin(), _params->end(), [key](const auto& pair) { return pair.first == key; });
    return found == _params->end() ? std::string() : found->second;
}

void VexiloApiWrapperMobile::VexiloLog(const std::string& reply)
{
    Log::add("VX LOG", reply);
}

void VexiloApiWrapperMobile::resetForTests()
{
    instanceRef().reset();
    udid.clear();
    vxAppStartStatSent = false;
}

VexiloApi::Params VexiloApiWrapperMobile::appStartRecord(bool install, const std::string& userId) const
{
    VexiloApi::Params record;
    add(record, "install", textOf(install));
    add(record, "user_id", userId);
    add(record, "install_at", installTime());
    std::string platform = VersionGame::getPlatform();
    add(record, "platform", platform);
    VersionGame::getVersion();
    add(record, "build", VersionGame::appVersionString());
    add(record, "app", std::string(APP_NAME));
    add(record, "dloc", std::string(upperCase(AnalyticsLinks::language()) == RUSSIAN ? RUSSIAN : ENGLISH));
    add(record, "gloc", std::string(GAME_LOCALE));
    add(record, "oudid", AnalyticsLinks::openId());
    if (std::optional<std::string> address = AnalyticsLinks::macAddress(); address && !address->empty()) {
        std::string mac = lowerCase(*address);
        std::erase(mac, ':');
        add(record, "mac", mac);
        if (std::optional<std::string> bytes = Digest::bytesOfHex(mac)) {
            add(record, "odin", Digest::sha1Hex(*bytes));
        }
    }
    if (platform != IOS) {
        if (std::optional<std::string> imei = telephoneId()) {
            add(record, "android_imei", *imei);
        }
    }
    bool unknownModel = _deviceModel.empty() && VersionGame::DEBUG;
    add(record, "device_model", unknownModel ? std::string(PC_MODEL) : _deviceModel);
    if (std::string os = osText(); !os.empty()) {
        add(record, "os", os);
    }
    if (!userId.empty()) {
        add(record, "vx_key", DEV_API_KEY());
        add(record, "s", userId);
    }
    return record;
}

std::string VexiloApiWrapperMobile::osText() const
{
    if (!pf::Runtime::exists()) {
        return {};
    }
    std::string description = lowerCase(pf::Runtime::instance().osDescription());
    std::vector<std::string> words = wordsOf(description);
    if (description.starts_with("iphone os ")) {
        return words.size() > 2 ? words[2] : std::string();
    }
    if (description.starts_with("windows ")) {
        return words.size() > 1 ? words[1] : std::string();
    }
    if (description.starts_with("linux ")) {
        return _deviceOsName + " " + _deviceOsVersion;
    }
    return {};
}

} // namespace hd
