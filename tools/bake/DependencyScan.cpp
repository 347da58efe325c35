/*
 * Finds every file a set of drawings depends on by following the file names in their text, and
 * writes the result as a make rule. The scan keeps a set of files already found and a stack of
 * those still to be read, and ends when the stack is empty. Its sorted, absolute paths suit the
 * writer, which prints file paths as it gets them.
 */
#include "tools/bake/DependencyScan.h"

#include "tools/bake/BakeError.h"

#include <fstream>
#include <iterator>
#include <regex>
#include <set>

namespace bake {

namespace {

/// A relative file name of a drawing or a bitmap, as `href` and `url(...)` give them.
const std::regex FILE_NAME(R"([A-Za-z0-9_./\-]+\.(svg|png|jpe?g|gif))", std::regex::icase | std::regex::optimize);

// A file that cannot be opened reads as empty text, so it adds no names and does not stop the
// scan.
std::string readText(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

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

std::vector<std::filesystem::path> scanDependencies(const std::vector<std::filesystem::path>& files)
{
    std::set<std::filesystem::path> found;
    std::vector<std::filesystem::path> pending;
    for (const std::filesystem::path& file : files) {
        // Normalizing makes two spellings of one file equal, so `a/../b.svg` and `b.svg` count
        // once. These starting files are listed without checking that they exist.
        std::filesystem::path normal = std::filesystem::absolute(file).lexically_normal();
        if (found.insert(normal).second) {
            pending.push_back(normal);
        }
    }
    while (!pending.empty()) {
        std::filesystem::path file = pending.back();
        pending.pop_back();
        // Bitmaps stay in the result but are not searched for names.
        if (file.extension() != ".svg") {
            continue;
        }
        std::string text = readText(file);
        for (auto it = std::sregex_iterator(text.begin(), text.end(), FILE_NAME); it != std::sregex_iterator(); ++it) {
            // Names are relative to the drawing that holds them: `../kit/b.png` in `/art/ui/a.svg`
            // becomes `/art/kit/b.png`.
            std::filesystem::path named = (file.parent_path() / it->str()).lexically_normal();
            std::error_code error;
            // Text that merely looks like a file name is dropped here. Inserting before queuing
            // also ends cycles, as when two drawings name each other.
            if (std::filesystem::is_regular_file(named, error) && found.insert(named).second) {
                pending.push_back(named);
            }
        }
    }
    return {found.begin(), found.end()};
}

void writeDependencyFile(const std::filesystem::path& depfile, const std::filesystem::path& target,
                         const std::vector<std::filesystem::path>& files)
{
    std::error_code error;
    std::filesystem::create_directories(depfile.parent_path(), error);
    std::ofstream out(depfile, std::ios::binary | std::ios::trunc);
    out << escaped(std::filesystem::absolute(target).lexically_normal()) << ":";
    for (const std::filesystem::path& file : files) {
        out << " \\\n  " << escaped(file);
    }
    out << "\n";
    // Closing flushes the buffer, so a write that fails only at the end is still seen by the
    // check.
    out.close();
    if (!out) {
        throw BakeError("cannot write " + depfile.string());
    }
}

} // namespace bake
