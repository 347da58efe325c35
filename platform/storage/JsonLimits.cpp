/*
 * Parses text into a JSON object only after a linear scan has shown that its nesting stays within
 * a limit. The scan keeps a counter and two flags, so it does not itself recurse on deep input.
 */
#include "platform/storage/JsonLimits.h"

#include <nlohmann/json.hpp>

namespace pf::JsonLimits {

bool nestsWithin(std::string_view text, int maxDepth)
{
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (inString) {
            // An escaped character is skipped whatever it is, so the quote in \" does not end the
            // string, while in \\" the second backslash is used up and the quote does.
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // With maxDepth 1, "[[1]]" is refused at its second bracket, when depth becomes 2.
            if (++depth > maxDepth) {
                return false;
            }
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return true;
}

std::optional<nlohmann::ordered_json> parseObject(std::string_view text, std::string* why, int maxDepth)
{
    auto refuse = [why](std::string reason) -> std::optional<nlohmann::ordered_json> {
        if (why != nullptr) {
            *why = std::move(reason);
        }
        return std::nullopt;
    };
    if (!nestsWithin(text, maxDepth)) {
        return refuse("nested deeper than " + std::to_string(maxDepth) + " levels");
    }
    // With exceptions turned off, a syntax error comes back as a discarded value, tested next.
    nlohmann::ordered_json value = nlohmann::ordered_json::parse(text, nullptr, false);
    if (value.is_discarded()) {
        return refuse("not JSON");
    }
    if (!value.is_object()) {
        return refuse("not an object");
    }
    return value;
}

} // namespace pf::JsonLimits
