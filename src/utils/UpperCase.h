#pragma once

#include <string>

namespace hd {

/// The text with its Latin and Russian letters in capitals; other characters stay as they are.
std::string upperCase(const std::string& text);

} // namespace hd
