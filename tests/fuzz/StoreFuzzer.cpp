// A store as read back from the device: the input is the save's file, then its backup copy as well; the game reads
// the save, refills its lives, feeds its records and writes it again, and what it wrote must read back as it held it.
// The same text is then the settings' file, read setting by setting.

#include "FuzzWorld.h"

#include "net/ConnectionDetail.h"
#include "utils/SharedManager.h"

#include "platform/storage/NamedStore.h"

#include <filesystem>
#include <string>
#include <vector>

namespace {

void readBack(const std::filesystem::path& file, const std::string& text)
{
    hd::fuzz::World::instance().reset();
    pf::NamedStore::closeAll();
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << text;
    }
    hd::Connection::clearUserData({});
    hd::fuzz::World::instance().runFrames(2);
    hd::fuzz::World::checkSave(false);
    // The round trip: the save as the game holds it, written and read again, is the same save.
    const std::string name = hd::ConnectionDetail::storeName({});
    pf::Ref<pf::NamedStore> store = pf::NamedStore::open(name);
    const std::string held = store->content().dump();
    if (!store->flush()) {
        std::fprintf(stderr, "the save could not be written back\n");
        std::abort();
    }
    pf::NamedStore::closeAll();
    if (pf::NamedStore::open(name)->content().dump() != held) {
        std::fprintf(stderr, "the save read back differs from what was written: %s\n", held.c_str());
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::filesystem::path file = [] {
        hd::fuzz::World::instance();
        return pf::NamedStore::open(hd::ConnectionDetail::storeName({}))->path();
    }();
    const std::string text = hd::fuzz::World::text(data, size);
    std::filesystem::remove(file.string() + ".bak");
    readBack(file, text);
    // A broken file with this as its backup copy.
    {
        std::ofstream out(file.string() + ".bak", std::ios::binary | std::ios::trunc);
        out << text;
    }
    readBack(file, "{\"user\":");

    static const std::filesystem::path settings = pf::NamedStore::open(hd::SharedManager::STORE_NAME)->path();
    pf::NamedStore::closeAll();
    {
        std::ofstream out(settings, std::ios::binary | std::ios::trunc);
        out << text;
    }
    pf::Ref<pf::NamedStore> read = pf::NamedStore::open(hd::SharedManager::STORE_NAME);
    std::vector<std::string> keys{"sound", "music", "lang"};
    for (const auto& [key, value] : read->content().items()) {
        keys.push_back(key);
    }
    for (const std::string& key : keys) {
        hd::SharedManager::getSetting(key);
    }
    hd::SharedManager::setSetting("sound", true);
    return 0;
}
