#pragma once

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace hd {

/// Reads members of JSON objects loosely into typed values: a number or a text holding one counts, anything else
/// (absent, null, another type) gives the fallback. Whole numbers drop their fraction.
struct LooseJson {
    LooseJson() = delete;

    static std::optional<double> number(const nlohmann::ordered_json& value);
    static std::optional<int> integer(const nlohmann::ordered_json& value);
    static std::optional<std::string> text(const nlohmann::ordered_json& value);

    static int intOf(const nlohmann::ordered_json& object, std::string_view key, int fallback = 0);
    static double realOf(const nlohmann::ordered_json& object, std::string_view key, double fallback = 0);
    static std::optional<std::string> textOf(const nlohmann::ordered_json& object, std::string_view key);
    /// The member, when the object has it and it is not null.
    static const nlohmann::ordered_json* member(const nlohmann::ordered_json& object, std::string_view key);
};

} // namespace hd
