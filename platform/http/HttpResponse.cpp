/*
 * Names error kinds as text and looks up reply headers by scanning them in order of arrival, so
 * the first match wins.
 */
#include "platform/http/HttpResponse.h"

#include <algorithm>
#include <cctype>

namespace pf {

std::string_view toString(HttpError error)
{
    switch (error) {
    case HttpError::None:
        return "none";
    case HttpError::Io:
        return "io";
    case HttpError::Network:
        return "network";
    case HttpError::Security:
        return "security";
    case HttpError::Timeout:
        return "timeout";
    case HttpError::TooLarge:
        return "too large";
    case HttpError::Cancelled:
        return "cancelled";
    case HttpError::BadAddress:
        return "bad address";
    }
    // Reached only by a value outside the enumerators; without a default label, compilers can warn
    // of an unhandled one.
    return "unknown";
}

std::string HttpResponse::header(std::string_view name) const
{
    auto sameName = [name](const std::pair<std::string, std::string>& entry) {
        // Given both ends of both ranges, std::equal also rejects names of different length.
        return std::equal(entry.first.begin(), entry.first.end(), name.begin(), name.end(), [](char a, char b) {
            return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
        });
    };
    auto found = std::find_if(headers.begin(), headers.end(), sameName);
    return found == headers.end() ? std::string() : found->second;
}

} // namespace pf
