#pragma once

#include <string>
#include <vector>

namespace devtool {

/// `autoplay --campaign [--tries N]`: the whole game from an empty data folder through taps alone, every level in
/// order; 0 when all were won.
int playCampaign(const std::vector<std::string>& arguments);

} // namespace devtool
