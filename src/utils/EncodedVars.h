#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace hd {

/// Named whole numbers kept in memory only in scaled form: times a factor drawn once per run, divided by it when
/// read. The level record keeps its score here.
class EncodedVars {
public:
    static constexpr std::string_view LEVEL_SCORE = "level_score";
    /// The factor lies in 1 .. MAX_FACTOR, so that any score below 21 million fits.
    static constexpr int MAX_FACTOR = 100;

    EncodedVars() = delete;

    static void setValue(std::string_view name, std::int32_t value);
    /// 0 for a name never set, or cleared.
    static std::int32_t getValue(std::string_view name);
    static void clearValue(std::string_view name);
    /// True for any name ever set or cleared.
    static bool hasValue(std::string_view name);
    /// The scaled number held for the name, for tests; 0 when it holds none.
    static std::int64_t storedValue(std::string_view name);
};

} // namespace hd
