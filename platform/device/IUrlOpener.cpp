/*
 * Decides whether a link may leave the game: control characters are refused first, then the
 * lowercased scheme selects the mailto rule or the http and https one.
 */
#include "platform/device/IUrlOpener.h"

#include "platform/http/HttpClient.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace pf {

namespace {

constexpr std::string_view MAILTO = "mailto";

std::string schemeOf(std::string_view url)
{
    std::size_t colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0) {
        // An empty scheme equals none of the names isAllowedLink compares with, so such a link is
        // refused.
        return {};
    }
    std::string scheme(url.substr(0, colon));
    for (char& c : scheme) {
        auto byte = static_cast<unsigned char>(c);
        if (!std::isalnum(byte) && c != '+' && c != '-' && c != '.') {
            return {};
        }
        c = static_cast<char>(std::tolower(byte));
    }
    return scheme;
}

} // namespace

bool IUrlOpener::isAllowedLink(std::string_view url)
{
    bool control = std::any_of(url.begin(), url.end(), [](char c) {
        auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7f;
    });
    if (control) {
        return false;
    }
    std::string scheme = schemeOf(url);
    if (scheme == MAILTO) {
        // The 1 is the colon: a bare "mailto:" has 7 characters and fails, one more passes.
        return url.size() > MAILTO.size() + 1;
    }
    return (scheme == "http" || scheme == "https") && HttpClient::addressProblem(url).empty();
}

} // namespace pf
