#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace bake {

/// The files an atlas is made from, for the build's dependency file: the folder's own files and every file they name
/// by a relative path, and the files those name in turn (kit drawings, another atlas's picture, embedded bitmaps).
/// It looks for file names anywhere in the text, so a name in a comment counts too: a needless rebuild is cheap, a
/// missed one leaves a stale atlas.
std::vector<std::filesystem::path> scanDependencies(const std::vector<std::filesystem::path>& files);

/// Writes a dependency file in the make syntax that Ninja reads: `target: file file ...`.
void writeDependencyFile(const std::filesystem::path& depfile, const std::filesystem::path& target,
                         const std::vector<std::filesystem::path>& files);

} // namespace bake
