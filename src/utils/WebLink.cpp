/*
 * Lets only web addresses through to the device's link opener, and names a browser from its user
 * agent.
 */
#include "utils/WebLink.h"

#include "utils/Log.h"

#include "platform/device/DeviceServices.h"
#include "platform/device/IUrlOpener.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace hd {

namespace {

bool startsWithNoCase(std::string_view text, std::string_view prefix)
{
    // The size test comes first because std::equal reads as many characters of text as prefix has.
    return text.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == b;
           });
}

} // namespace

bool WebLink::isWebLink(std::string_view url)
{
    return (startsWithNoCase(url, "http://") || startsWithNoCase(url, "https://")) &&
           pf::IUrlOpener::isAllowedLink(url);
}

bool WebLink::open(std::string_view url, std::string_view target)
{
    if (!isWebLink(url)) {
        Log::w("a page that is not a web address was not opened");
        return false;
    }
    pf::Ref<pf::IUrlOpener> opener = pf::DeviceServices::urlOpener();
    // With no opener the caller gets the same false as for a refused address, but nothing is
    // logged.
    if (!opener) {
        return false;
    }
    return target.empty() ? opener->open(url) : opener->openIn(url, target);
}

std::string WebLink::browserOf(std::string_view userAgent)
{
    std::string browser;
    for (std::string_view name : {"Safari", "Firefox", "Chrome", "MSIE", "Opera"}) {
        if (userAgent.find(name) != std::string_view::npos) {
            browser = name;
        }
    }
    return browser;
}

} // namespace hd
