/*
 * Builds the server's addresses from a scheme and a domain. The domain comes from the start
 * parameters or the deployment's settings, and both it and the base address are kept once worked
 * out. Set secure and the domain before the first getServerIp call, since later changes do not
 * reach the kept base address until reset.
 */
#include "net/IpManager.h"

#include "net/socialapi/ZelSocApi.h"

#include "platform/desktop/DeploymentSettings.h"

#include <optional>

namespace hd {

namespace {

constexpr const char* DEV_DOMAIN_SETTING = "dev_domain";
constexpr const char* LOCAL_ADDRESS_SETTING = "local_dev_address";
constexpr const char* MM_IMAGES_SETTING = "mm_images_address";
constexpr const char* WEB_MAIL_RU = "mm";

// No value means not worked out yet; an empty domain counts as worked out and is kept too.
std::optional<std::string>& domainSlot()
{
    static std::optional<std::string> value;
    return value;
}

std::optional<std::string>& serverIpSlot()
{
    static std::optional<std::string> value;
    return value;
}

std::string setting(const char* name)
{
    return pf::DeploymentSettings::current().get(name);
}

} // namespace

bool IpManager::secure = false;

std::string IpManager::domain()
{
    if (!domainSlot()) {
        const Json& parameters = ZelSocApi::flashvars;
        std::string given = JsonRead::textAt(parameters, "game_domain");
        domainSlot() = given.empty() ? setting(DEV_DOMAIN_SETTING) : given;
    }
    return *domainSlot();
}

void IpManager::setDomain(std::string value)
{
    domainSlot() = std::move(value);
}

const std::string& IpManager::getServerIp()
{
    if (!serverIpSlot()) {
        serverIpSlot() = std::string(secure ? "https" : "http") + "://" + domain() + "/";
    }
    return *serverIpSlot();
}

std::string IpManager::getImgIp()
{
    if (ZelSocApi::network == WEB_MAIL_RU) {
        return setting(MM_IMAGES_SETTING);
    }
    return getServerIp() + "data/image/";
}

std::string IpManager::getLangIp()
{
    return getServerIp() + "data/lang/";
}

std::string IpManager::getSoundIp()
{
    return getServerIp() + "data/sound/";
}

std::string IpManager::getScriptIp()
{
    return getServerIp() + "index.php";
}

bool IpManager::isLocal()
{
    std::string local = setting(LOCAL_ADDRESS_SETTING);
    // Without the setting, the test ends before getServerIp and so does not fix the base address.
    // The setting must match scheme and closing slash as well.
    return !local.empty() && getServerIp() == local;
}

void IpManager::reset()
{
    domainSlot().reset();
    serverIpSlot().reset();
    secure = false;
}

} // namespace hd
