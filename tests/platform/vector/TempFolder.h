/*
 * Gives a test a folder of its own under the system's temporary directory, created with the object
 * and deleted with it, and wraps markup into a complete SVG document to write there.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>

/// A folder of small files written by a test, removed with it.
class TempFolder {
public:
    TempFolder()
    {
        std::random_device seed;
        _path = std::filesystem::temp_directory_path() / ("hd-vector-" + std::to_string(seed()));
        std::filesystem::create_directories(_path);
    }
    ~TempFolder() { std::filesystem::remove_all(_path); }
    // Two objects with one path would both delete it, the first while the second still needs it.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return _path; }

    std::filesystem::path write(const std::string& name, std::string_view text) const
    {
        std::filesystem::path file = _path / name;
        std::filesystem::create_directories(file.parent_path());
        // The unnamed stream is destroyed at the semicolon, which closes the file before its path
        // is returned.
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }

private:
    std::filesystem::path _path;
};

/// An SVG document around the given content.
inline std::string svgFile(std::string_view content, std::string_view rootAttributes = "")
{
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" " +
           std::string(rootAttributes) + ">" + std::string(content) + "</svg>";
}
