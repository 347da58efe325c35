/*
 * Reads named text settings from a JSON file and keeps one set for the whole process. load() reads
 * the file up to a size limit, parses it and checks each value, and returns either a complete set
 * or nothing with a message in error. It does not touch the shared set: setCurrent() replaces that
 * one, and current() hands it out.
 */
#include "platform/desktop/DeploymentSettings.h"

#include "platform/storage/AtomicFile.h"
#include "platform/storage/JsonLimits.h"

#include <nlohmann/json.hpp>

namespace pf {

std::optional<DeploymentSettings> DeploymentSettings::load(const std::string& path, bool required, std::string& error)
{
    using AtomicFile::ReadStatus;
    std::string text;
    std::string why;
    switch (AtomicFile::readBounded(path, MAX_BYTES, text, &why)) {
    case ReadStatus::Read:
        break;
    case ReadStatus::Missing:
    case ReadStatus::Failed:
        // An optional file that is missing or unreadable gives empty settings, so get() answers
        // with its fallbacks. The other failures are errors even for an optional file.
        if (!required) {
            return DeploymentSettings{};
        }
        error = "cannot read the settings file " + path + ": " + why.substr(why.rfind(": ") + 2);
        return std::nullopt;
    case ReadStatus::NotAFile:
        error = "the settings file " + path + " is not a regular file";
        return std::nullopt;
    case ReadStatus::TooLarge:
        error = "the settings file " + path + " is larger than " + std::to_string(MAX_BYTES / 1024) + " KB";
        return std::nullopt;
    }
    std::optional<nlohmann::ordered_json> document = JsonLimits::parseObject(text, &why);
    if (!document) {
        error = "the settings file " + path + " is not a JSON object of names and text values (" + why + ")";
        return std::nullopt;
    }
    DeploymentSettings settings;
    for (const auto& [name, value] : document->items()) {
        // Values are not converted: a number such as 42 must be written "42", and one wrong value
        // refuses the whole file.
        if (!value.is_string()) {
            error = "the settings file " + path + ": the setting \"" + name + "\" must be text, not " +
                    (value.is_boolean() ? std::string("true or false") : std::string(value.type_name()));
            return std::nullopt;
        }
        settings._values[name] = value.get<std::string>();
    }
    return settings;
}

std::string DeploymentSettings::get(const std::string& name, const std::string& fallback) const
{
    auto found = _values.find(name);
    // A setting present with an empty text counts as found, so the fallback is not used.
    return found == _values.end() ? fallback : found->second;
}

DeploymentSettings& DeploymentSettings::current()
{
    static DeploymentSettings settings;
    return settings;
}

void DeploymentSettings::setCurrent(DeploymentSettings settings)
{
    // Assigns into the one shared object, so references from current() stay valid and see the new
    // values.
    current() = std::move(settings);
}

} // namespace pf
