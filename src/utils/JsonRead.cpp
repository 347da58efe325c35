/*
 * Turns a JSON value of whatever kind into the C++ type a caller wants, with a fallback for kinds
 * that carry no number or text. The readers that take a key look the member up with find() and
 * hand it to the reader for a single value. Whole numbers are mostly taken directly, while other
 * kinds pass through numberOf(), which sends text on to a strict decimal check before converting
 * it. Ids are compared with the same decimal check. Nothing is kept between calls.
 */
#include "utils/JsonRead.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace hd {

namespace JsonRead {

namespace {

constexpr double TWO_TO_32 = 4294967296.0;

// The result points into the caller's text, so it must not outlive it.
std::string_view trimmed(std::string_view text)
{
    // The cast matters: std::isspace is undefined for negative values, which bytes above 0x7F give
    // where char is signed.
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) {
        text.remove_prefix(1);
    }
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) {
        text.remove_suffix(1);
    }
    return text;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

/// A decimal number: sign, digits with an optional fraction, optional exponent. Nothing else, so that "0x1F",
/// "inf" and "5 apples" are no numbers.
bool isDecimal(std::string_view text)
{
    // The one read position, moved on by the sign, digit and exponent steps; digits() returns how
    // many digits it passed.
    std::size_t i = 0;
    auto digits = [&] {
        std::size_t start = i;
        while (i < text.size() && isDigit(text[i])) {
            ++i;
        }
        return i - start;
    };
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        ++i;
    }
    std::size_t whole = digits();
    std::size_t fraction = 0;
    if (i < text.size() && text[i] == '.') {
        ++i;
        fraction = digits();
    }
    // One digit on either side of the point is enough: "5." and ".5" pass, "." and "+" do not.
    if (whole + fraction == 0) {
        return false;
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
            ++i;
        }
        // An exponent mark needs digits after it, so "1e" and "1e+" are refused.
        if (digits() == 0) {
            return false;
        }
    }
    // Anything left over makes the text no number: "1.2.3" stops at the second point, with i at 3
    // of 5.
    return i == text.size();
}

/// Text read as a number: "" and text that is no number give 0.
double textNumber(std::string_view text)
{
    std::string_view t = trimmed(text);
    if (!isDecimal(t)) {
        return 0;
    }
    // Copied because strtod needs a terminating zero, which a view does not promise. "1e999"
    // passes the check and becomes infinity, so callers that need a whole number test for finite
    // values.
    return std::strtod(std::string(t).c_str(), nullptr);
}

/// The value as a number, or false when it is of a kind that gives the fallback.
bool numberOf(const Json& value, double& number)
{
    // A double holds every whole number only up to 2^53, so toUInt() and toInt64() take JSON
    // integers before they come here. When the result is false, number is left as it was.
    switch (value.type()) {
    case Json::value_t::number_integer:
        number = static_cast<double>(value.get<std::int64_t>());
        return true;
    case Json::value_t::number_unsigned:
        number = static_cast<double>(value.get<std::uint64_t>());
        return true;
    case Json::value_t::number_float:
        number = value.get<double>();
        return true;
    case Json::value_t::boolean:
        number = value.get<bool>() ? 1 : 0;
        return true;
    case Json::value_t::string:
        number = textNumber(value.get_ref<const std::string&>());
        return true;
    default:
        return false;
    }
}

// Cuts toward zero and wraps modulo 2^32: 4294967298.7 gives 2, and -1.5 becomes -1 and then
// 4294967295.
std::uint32_t wrap32(double number)
{
    if (!std::isfinite(number)) {
        return 0;
    }
    double wrapped = std::fmod(std::trunc(number), TWO_TO_32);
    // fmod keeps the sign of its first argument, and converting a negative double to an unsigned
    // type is undefined, so the remainder is lifted into range first.
    if (wrapped < 0) {
        wrapped += TWO_TO_32;
    }
    return static_cast<std::uint32_t>(wrapped);
}

} // namespace

const Json* find(const Json& object, std::string_view key)
{
    if (!object.is_object()) {
        return nullptr;
    }
    // The pointer given back refers into the object and holds only as long as the object is
    // neither changed nor destroyed.
    auto found = object.find(key);
    return found == object.end() ? nullptr : &*found;
}

std::uint32_t toUInt(const Json& value, std::uint32_t fallback)
{
    // True for signed and unsigned integers alike. The cast keeps the low 32 bits, so -1 gives
    // 4294967295.
    if (value.is_number_integer()) {
        // Exact for every whole number, also those beyond what a double holds.
        return static_cast<std::uint32_t>(value.is_number_unsigned()
                                              ? value.get<std::uint64_t>()
                                              : static_cast<std::uint64_t>(value.get<std::int64_t>()));
    }
    double number = 0;
    if (!numberOf(value, number)) {
        return fallback;
    }
    return wrap32(number);
}

int toInt(const Json& value, int fallback)
{
    // Sorted out here because toUInt() is called below without a fallback and would give 0 for
    // these kinds.
    if (value.is_null() || value.is_array() || value.is_object() || value.is_discarded() || value.is_binary()) {
        return fallback;
    }
    // Wrapping to 32 bits and reading them as signed restores negative numbers: the text "-5"
    // becomes 4294967291 and then -5.
    return static_cast<int>(toUInt(value));
}

std::int64_t toInt64(const Json& value, std::int64_t fallback)
{
    // Kept out of double to stay exact; an unsigned value above the signed maximum wraps to a
    // negative one.
    if (value.is_number_integer()) {
        return value.is_number_unsigned() ? static_cast<std::int64_t>(value.get<std::uint64_t>())
                                          : value.get<std::int64_t>();
    }
    double number = 0;
    if (!numberOf(value, number)) {
        return fallback;
    }
    if (!std::isfinite(number)) {
        return 0;
    }
    // Just below 2^63 (about 9.223e18), so the cast cannot overflow: "1e30" gives
    // 9200000000000000000.
    constexpr double limit = 9.2e18;
    return static_cast<std::int64_t>(std::trunc(std::clamp(number, -limit, limit)));
}

double toNumber(const Json& value, double fallback)
{
    double number = 0;
    return numberOf(value, number) ? number : fallback;
}

std::string toText(const Json& value, const std::string& fallback)
{
    switch (value.type()) {
    case Json::value_t::string:
        return value.get<std::string>();
    case Json::value_t::number_integer:
        return std::to_string(value.get<std::int64_t>());
    case Json::value_t::number_unsigned:
        return std::to_string(value.get<std::uint64_t>());
    case Json::value_t::number_float: {
        double number = value.get<double>();
        // 5.0 prints as "5", while 2.5 goes to dump(). The size limit keeps the cast to long long
        // in range.
        if (std::isfinite(number) && number == std::trunc(number) && std::fabs(number) < 1e15) {
            return std::to_string(static_cast<long long>(number));
        }
        return value.dump();
    }
    case Json::value_t::boolean:
        return value.get<bool>() ? "true" : "false";
    default:
        return fallback;
    }
}

bool truthy(const Json& value)
{
    switch (value.type()) {
    case Json::value_t::boolean:
        return value.get<bool>();
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
        // Reading an unsigned value as signed may change its sign but never turns a nonzero value
        // into 0.
        return value.get<std::int64_t>() != 0;
    case Json::value_t::number_float: {
        double number = value.get<double>();
        // NaN differs from 0, so it needs its own test to count as unset.
        return number != 0 && !std::isnan(number);
    }
    case Json::value_t::string:
        return !value.get_ref<const std::string&>().empty();
    case Json::value_t::array:
    case Json::value_t::object:
        return true;
    default:
        return false;
    }
}

int intAt(const Json& object, std::string_view key, int fallback)
{
    const Json* value = find(object, key);
    // An absent key and a present null end alike: the first takes the fallback here, the second
    // inside toInt().
    return value ? toInt(*value, fallback) : fallback;
}

std::int64_t int64At(const Json& object, std::string_view key, std::int64_t fallback)
{
    const Json* value = find(object, key);
    return value ? toInt64(*value, fallback) : fallback;
}

std::uint32_t uintAt(const Json& object, std::string_view key, std::uint32_t fallback)
{
    const Json* value = find(object, key);
    return value ? toUInt(*value, fallback) : fallback;
}

double numberAt(const Json& object, std::string_view key, double fallback)
{
    const Json* value = find(object, key);
    return value ? toNumber(*value, fallback) : fallback;
}

std::string textAt(const Json& object, std::string_view key, const std::string& fallback)
{
    const Json* value = find(object, key);
    return value ? toText(*value, fallback) : fallback;
}

bool truthyAt(const Json& object, std::string_view key)
{
    const Json* value = find(object, key);
    return value && truthy(*value);
}

bool idNumber(std::string_view id, long long& number)
{
    std::string_view t = trimmed(id);
    if (!isDecimal(t)) {
        return false;
    }
    double value = std::strtod(std::string(t).c_str(), nullptr);
    // The bound lies below 2^53, where each whole number has its own double, so two different ids
    // cannot round to the same one. "5.5" is refused, and number stays untouched on every refusal.
    if (!std::isfinite(value) || value != std::trunc(value) || std::fabs(value) > 9e15) {
        return false;
    }
    number = static_cast<long long>(value);
    return true;
}

bool sameId(std::string_view a, std::string_view b)
{
    // Equal text settles it first, so ids that are no numbers can match too. Otherwise both must
    // be whole numbers: "007" and "7" match, "abc" and "ABC" do not.
    if (a == b) {
        return true;
    }
    long long x = 0;
    long long y = 0;
    return idNumber(a, x) && idNumber(b, y) && x == y;
}

std::string dump(const Json& value)
{
    // The replace handler puts a substitute character where text is not valid UTF-8; the default
    // handler would throw. The indent of -1 keeps everything on one line.
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

} // namespace JsonRead

} // namespace hd
