#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>

namespace pf {

/// The deployment's settings: the hosts the game talks to, application ids and keys. None is built into the game; they
/// come from a JSON object of names and text values. A missing default file means no settings, so out of the box no
/// address is known and nothing is sent.
class DeploymentSettings {
public:
    /// The most a settings file may hold.
    static constexpr std::size_t MAX_BYTES = 1024 * 1024;

    /// Reads the file. When required (the player named it) a missing file is an error. A file that is no regular
    /// file, is larger than MAX_BYTES, is not a JSON object (nested no deeper than JsonLimits::MAX_DEPTH) or holds a
    /// setting that is not text always is. error is then one line naming the file, and the setting where one is wrong.
    [[nodiscard]] static std::optional<DeploymentSettings> load(const std::string& path, bool required,
                                                                std::string& error);

    /// The value of a setting, or fallback.
    std::string get(const std::string& name, const std::string& fallback = {}) const;
    bool has(const std::string& name) const { return _values.contains(name); }
    void set(const std::string& name, const std::string& value) { _values[name] = value; }

    static DeploymentSettings& current();
    static void setCurrent(DeploymentSettings settings);

private:
    std::map<std::string, std::string> _values;
};

} // namespace pf
