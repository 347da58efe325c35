/*
 * Makes a uniquely named folder, points the game's data root at it, and on destruction restores
 * the default root and deletes the folder.
 */
#include "tests/support/TempDataFolder.h"

#include "platform/storage/DataFolder.h"
#include "platform/storage/NamedStore.h"

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace hd::test {

TempDataFolder::TempDataFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "hd-data-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot make a temporary data folder");
    }
    // mkdtemp has replaced the X's in place, so pattern now holds the real name.
    _path = pattern;
    pf::NamedStore::closeAll();
    pf::DataFolder::setRoot(_path);
}

TempDataFolder::~TempDataFolder()
{
    pf::NamedStore::closeAll();
    pf::DataFolder::setRoot(pf::DataFolder::defaultRoot());
    // Taking the error code keeps remove_all from throwing out of a destructor.
    std::error_code code;
    std::filesystem::remove_all(_path, code);
}

} // namespace hd::test
