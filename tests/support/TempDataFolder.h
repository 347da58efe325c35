#pragma once

#include <filesystem>

namespace hd::test {

/// A fresh data folder for one test: made empty, set as the game's data folder, and removed with everything in it
/// when the test ends. Stores opened before it are forgotten both ways.
class TempDataFolder {
public:
    TempDataFolder();
    ~TempDataFolder();
    TempDataFolder(const TempDataFolder&) = delete;
    TempDataFolder& operator=(const TempDataFolder&) = delete;

    const std::filesystem::path& path() const { return _path; }

private:
    std::filesystem::path _path;
};

} // namespace hd::test
