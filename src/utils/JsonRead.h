#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <string>
#include <string_view>

namespace hd {

/// JSON as the game meets it, from the game server, the local save and the embedded files.
using Json = nlohmann::ordered_json;

/// Loose reading of JSON values into typed ones. Peers send numbers as text and text as numbers, leave keys out or
/// send null, so every reader takes any value and never throws:
///
/// - a number is cut toward zero where a whole number is wanted, and whole numbers wrap to their width;
/// - text is read as a number when it is one ("5", " 5 ", "5.7", "1e3"), and as 0 when it is none ("", "abc");
/// - true and false read as 1 and 0;
/// - null, arrays and objects, and keys that are absent, give the fallback.
///
/// `truthy` is the other question peers ask: whether a value counts as set. Only absent, null, false, 0 and ""
/// count as unset; "0", [] and {} count as set.
namespace JsonRead {

/// The member of an object under key, or null when value is no object or lacks the key.
const Json* find(const Json& object, std::string_view key);

int toInt(const Json& value, int fallback = 0);
std::int64_t toInt64(const Json& value, std::int64_t fallback = 0);
std::uint32_t toUInt(const Json& value, std::uint32_t fallback = 0);
double toNumber(const Json& value, double fallback = 0);
/// Text as it stands; a number as its decimal text (5.0 gives "5"); true and false as "true" and "false".
std::string toText(const Json& value, const std::string& fallback = {});
bool truthy(const Json& value);

int intAt(const Json& object, std::string_view key, int fallback = 0);
std::int64_t int64At(const Json& object, std::string_view key, std::int64_t fallback = 0);
std::uint32_t uintAt(const Json& object, std::string_view key, std::uint32_t fallback = 0);
double numberAt(const Json& object, std::string_view key, double fallback = 0);
std::string textAt(const Json& object, std::string_view key, const std::string& fallback = {});
bool truthyAt(const Json& object, std::string_view key);

/// Whether two ids name the same thing: the same text, or two texts of the same number ("5" and "5.0").
bool sameId(std::string_view a, std::string_view b);
/// The whole number an id text stands for, when it stands for one.
bool idNumber(std::string_view id, long long& number);

/// The value as compact JSON text, for logs and for sending back; never throws.
std::string dump(const Json& value);

/// Parses text; gives null (and the reason in error, if given) when it is no JSON or nests deeper than the game reads.
Json parse(std::string_view text, std::string* error = nullptr);

} // namespace JsonRead

} // namespace hd
