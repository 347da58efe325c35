// Parsing what comes from outside, within the nesting that every reader of JSON allows.
#include "utils/JsonRead.h"

#include "platform/storage/JsonLimits.h"

#include <nlohmann/json.hpp>

namespace hd {

namespace JsonRead {

Json parse(std::string_view text, std::string* error)
{
    if (!pf::JsonLimits::nestsWithin(text)) {
        if (error) {
            *error = "nested deeper than " + std::to_string(pf::JsonLimits::MAX_DEPTH) + " levels";
        }
        return nullptr;
    }
    try {
        return Json::parse(text);
    } catch (const Json::exception& failure) {
        if (error) {
            *error = failure.what();
        }
        return nullptr;
    }
}

} // namespace JsonRead

} // namespace hd
