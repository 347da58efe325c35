/*
 * Reads a JSON object, or text holding one, into key and id pairs.
 */
#include "net/HelpStatus.h"

#include <nlohmann/json.hpp>

namespace hd {

HelpStatus HelpStatus::parse(const Json& status)
{
    // Without exceptions, broken text becomes a discarded value, which the object test rejects.
    Json parsed = status.is_string() ? Json::parse(status.get<std::string>(), nullptr, false) : status;
    HelpStatus read;
    if (!parsed.is_object()) {
        return read;
    }
    for (const auto& [key, value] : parsed.items()) {
        read.entries.push_back({key, value.is_string() ? value.get<std::string>() : value.dump()});
    }
    return read;
}

} // namespace hd
