/*
 * Turns loosely typed JSON values into numbers, whole numbers or text without throwing on a value
 * of the wrong kind. The readers that take a key go through member() first, then through the
 * matching converter; a miss at either stage ends in the caller's fallback or in nullopt. Whole
 * numbers are built on number(), so both accept the same kinds of value.
 */
#include "utils/LooseJson.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

namespace hd {

std::optional<double> LooseJson::number(const nlohmann::ordered_json& value)
{
    if (value.is_number()) {
        return value.get<double>();
    }
    if (value.is_boolean()) {
        return value.get<bool>() ? 1.0 : 0.0;
    }
    if (!value.is_string()) {
        return std::nullopt;
    }
    const std::string& text = value.get_ref<const std::string&>();
    try {
        std::size_t used = 0;
        // stod skips leading blanks and stops at the first character that cannot belong to the
        // number, so "12px" gives 12. It throws when no number starts the text or the number is
        // out of range; the texts "inf" and "nan" parse, and isfinite rejects them.
        double parsed = std::stod(text, &used);
        if (used == 0 || !std::isfinite(parsed)) {
            return std::nullopt;
        }
        return parsed;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::optional<int> LooseJson::integer(const nlohmann::ordered_json& value)
{
    std::optional<double> parsed = number(value);
    if (!parsed) {
        return std::nullopt;
    }
    const double whole = std::trunc(*parsed);
    // Checked before the cast, because converting a double outside int's range is undefined
    // behaviour. The fraction is already gone: 3.9 gives 3 and -3.9 gives -3.
    if (whole > std::numeric_limits<int>::max() || whole < std::numeric_limits<int>::min()) {
        return std::nullopt;
    }
    return static_cast<int>(whole);
}

std::optional<std::string> LooseJson::text(const nlohmann::ordered_json& value)
{
    if (value.is_string()) {
        return value.get<std::string>();
    }
    if (value.is_number_integer()) {
        return std::to_string(value.get<long long>());
    }
    if (value.is_number()) {
        return value.dump();
    }
    return std::nullopt;
}

const nlohmann::ordered_json* LooseJson::member(const nlohmann::ordered_json& object, std::string_view key)
{
    if (!object.is_object()) {
        return nullptr;
    }
    auto found = object.find(key);
    if (found == object.end() || found->is_null()) {
        return nullptr;
    }
    // Points into the object passed in, so it is valid only while that object lives and the member
    // stays in place.
    return &*found;
}

int LooseJson::intOf(const nlohmann::ordered_json& object, std::string_view key, int fallback)
{
    const nlohmann::ordered_json* value = member(object, key);
    return value ? integer(*value).value_or(fallback) : fallback;
}

double LooseJson::realOf(const nlohmann::ordered_json& object, std::string_view key, double fallback)
{
    const nlohmann::ordered_json* value = member(object, key);
    return value ? number(*value).value_or(fallback) : fallback;
}

std::optional<std::string> LooseJson::textOf(const nlohmann::ordered_json& object, std::string_view key)
{
    const nlohmann::ordered_json* value = member(object, key);
    return value ? text(*value) : std::nullopt;
}

} // namespace hd
