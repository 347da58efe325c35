#include "net/socialapi/connect/SocialAddress.h"

#include "platform/desktop/DeploymentSettings.h"

namespace hd::SocialAddress {

std::string base(std::string_view setting)
{
    std::string value = pf::DeploymentSettings::current().get(std::string(setting));
    if (value.empty()) {
        return {};
    }
    if (value.find("://") == std::string::npos) {
        value = "https://" + value;
    }
    while (!value.empty() && value.back() == '/') {
        value.pop_back();
    }
    return value;
}

bool isPage(std::string_view address, std::string_view page)
{
    std::optional<pf::FormEncoding::AddressParts> seen = pf::FormEncoding::splitAddress(address);
    std::optional<pf::FormEncoding::AddressParts> wanted = pf::FormEncoding::splitAddress(page);
    return seen && wanted && seen->scheme == wanted->scheme && seen->host == wanted->host &&
           seen->port == wanted->port && seen->path == wanted->path;
}

std::string answerText(std::string_view address)
{
    const std::size_t fragment = address.find('#');
    const std::size_t query = address.find('?');
    if (query != std::string_view::npos && (fragment == std::string_view::npos || query < fragment)) {
        const std::size_t end = fragment == std::string_view::npos ? address.size() : fragment;
        return std::string(address.substr(query + 1, end - query - 1));
    }
    if (fragment != std::string_view::npos) {
        return std::string(address.substr(fragment + 1));
    }
    return {};
}

std::string field(const pf::HttpFields& fields, std::string_view name)
{
    for (const auto& [key, value] : fields) {
        if (key == name) {
            return value;
        }
    }
    return {};
}

bool hasField(const pf::HttpFields& fields, std::string_view name)
{
    for (const auto& entry : fields) {
        if (entry.first == name) {
            return true;
        }
    }
    return false;
}

std::string loggable(std::string_view address)
{
    return std::string(address.substr(0, address.find_first_of("?#")));
}

} // namespace hd::SocialAddress
