#include "platform/desktop/DeploymentSettings.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

namespace pf {

std::optional<DeploymentSettings> DeploymentSettings::load(const std::string& path, bool required, std::string& error)
{
    std::ifstream file(path);
    if (!file) {
        if (!required) {
            return DeploymentSettings{};
        }
        error = "cannot read the settings file " + path;
        return std::nullopt;
    }
    std::stringstream text;
    text << file.rdbuf();
    nlohmann::json document = nlohmann::json::parse(text.str(), nullptr, false);
    if (document.is_discarded() || !document.is_object()) {
        error = "the settings file " + path + " is not a JSON object of names and values";
        return std::nullopt;
    }
    DeploymentSettings settings;
    for (const auto& [name, value] : document.items()) {
        settings._values[name] = value.is_string() ? value.get<std::string>() : value.dump();
    }
    return settings;
}

std::string DeploymentSettings::get(const std::string& name, const std::string& fallback) const
{
    auto found = _values.find(name);
    return found == _values.end() ? fallback : found->second;
}

DeploymentSettings& DeploymentSettings::current()
{
    static DeploymentSettings settings;
    return settings;
}

void DeploymentSettings::setCurrent(DeploymentSettings settings)
{
    current() = std::move(settings);
}

} // namespace pf
