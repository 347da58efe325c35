#pragma once

#include "utils/JsonRead.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>
#include <string>

namespace hd::test {

/// A data file that ships with the game (assets/data/NAME), read the way the game reads it. The target defines
/// HD_SOURCE_ROOT.
inline Json shippedData(const std::string& name)
{
    std::ifstream file(std::string(HD_SOURCE_ROOT) + "/assets/data/" + name);
    std::stringstream text;
    text << file.rdbuf();
    return JsonRead::parse(text.str());
}

} // namespace hd::test
