#pragma once

#include <filesystem>
#include <vector>

namespace bake {

/// Writes a dependency file in the make syntax that Ninja reads, `target: file file ...`, so that the build knows
/// every file an atlas was drawn from, also those its drawings borrow from other folders.
void writeDependencyFile(const std::filesystem::path& depfile, const std::filesystem::path& target,
                         const std::vector<std::filesystem::path>& files);

} // namespace bake
