#pragma once

#include "ContentCheck.h"

#include <filesystem>
#include <string>

namespace devtool {

/// Checks every level of the levels file, read by the game's own reader, for what would break or stall a level: its
/// maps, goals, start pieces, baskets, ingredients, score targets and tutorial steps. The texts folder gives the
/// language files that the tutorial's keys must be found in.
void checkLevels(const std::filesystem::path& file, const std::string& text, const std::filesystem::path& texts,
                 ContentReport& report);

} // namespace devtool
