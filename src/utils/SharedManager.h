#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace hd {

/// The player's device-level choices, kept across runs in the store "Mossgrange/cookies": the sound and music
/// switches, the rating prompt's counters, the push token. A missing setting is no error; each reader has its default.
class SharedManager {
public:
    static constexpr std::string_view STORE_NAME = "Mossgrange/cookies";

    /// A setting is a text, a number or true/false.
    using Setting = std::variant<bool, std::int64_t, double, std::string>;

    /// The value stored under key, or nothing.
    static std::optional<Setting> getSetting(std::string_view key);
    /// Stores the value and writes the store to the device before it returns.
    static void setSetting(std::string_view key, Setting value);
    /// Empties the store, on the device too.
    static void clear();
};

} // namespace hd
