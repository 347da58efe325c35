// The deployment's settings file as a deployment or anyone with the folder may leave it: the input is the file. Its
// reading either refuses it with one line naming the file, or takes a setting for every name it holds, each the text
// the file gives.

#include "platform/desktop/DeploymentSettings.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::string path =
        (std::filesystem::temp_directory_path() / ("hd-fuzz-settings-" + std::to_string(::getpid()) + ".json"))
            .string();
    const std::string text(reinterpret_cast<const char*>(data), size);
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << text;
    }
    std::string error;
    const std::optional<pf::DeploymentSettings> settings = pf::DeploymentSettings::load(path, true, error);
    if (!settings) {
        if (error.empty() || error.find(path) == std::string::npos || error.find('\n') != std::string::npos) {
            std::fprintf(stderr, "a refused settings file without one line naming it: %s\n", error.c_str());
            std::abort();
        }
        return 0;
    }
    // Taken: the file is an object of texts, and each is given back as it stands.
    const nlohmann::json document = nlohmann::json::parse(text);
    for (const auto& [name, value] : document.items()) {
        if (!value.is_string() || settings->get(name, "\x01") != value.get<std::string>()) {
            std::fprintf(stderr, "the setting %s is not the text its file gives\n", name.c_str());
            std::abort();
        }
    }
    return 0;
}
