#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace pf {

/// Bounds on JSON that comes from a file or a peer. Writing JSON back out and copying it recurse once per level of
/// nesting, so text nested thousands deep is refused before it is parsed rather than left to overflow the stack later.
namespace JsonLimits {

/// Far deeper than anything the game writes or a peer sends: a save nests five levels.
constexpr int MAX_DEPTH = 128;

/// Whether no array or object in the text lies deeper than maxDepth. Brackets inside strings do not count; the text
/// need not be valid JSON.
bool nestsWithin(std::string_view text, int maxDepth = MAX_DEPTH);

/// The text as a JSON object, or nothing with why set ("not JSON", "nested deeper than 128 levels", "not an object").
[[nodiscard]] std::optional<nlohmann::ordered_json> parseObject(std::string_view text, std::string* why = nullptr,
                                                                int maxDepth = MAX_DEPTH);

} // namespace JsonLimits

} // namespace pf
