/*
 * Writes one make rule that names a target and the files it depends on, one file to a line with a
 * trailing backslash, after escaping the characters make treats specially.
 */
#include "tools/bake/DependencyFile.h"

#include "tools/bake/BakeError.h"

#include <fstream>

namespace bake {

namespace {

/// Spaces in a file name would end it in a dependency file.
std::string escaped(const std::filesystem::path& file)
{
    std::string text;
    for (char c : file.string()) {
        if (c == ' ' || c == '#' || c == '$') {
            text += c == '$' ? '$' : '\\';
        }
        text += c;
    }
    return text;
}

} // namespace

void writeDependencyFile(const std::filesystem::path& depfile, const std::filesystem::path& target,
                         const std::vector<std::filesystem::path>& files)
{
    // The error is not examined, since a missing folder makes the stream fail and is reported
    // below.
    std::error_code error;
    std::filesystem::create_directories(depfile.parent_path(), error);
    std::ofstream out(depfile, std::ios::binary | std::ios::trunc);
    out << escaped(std::filesystem::absolute(target).lexically_normal()) << ":";
    for (const std::filesystem::path& file : files) {
        out << " \\\n  " << escaped(file);
    }
    out << "\n";
    out.close();
    if (!out) {
        throw BakeError("cannot write " + depfile.string());
    }
}

} // namespace bake
