#include "platform/storage/AtomicFile.h"
#include "platform/storage/NamedStore.h"
#include "tests/support/TempDataFolder.h"

#include <csignal>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <random>
#include <set>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr std::size_t PAYLOAD_BYTES = 128 * 1024;
constexpr int ROUNDS = 24;
constexpr std::string_view STORE = "as/okm";

/// Writes the two versions of the store by turns until it is killed, telling the parent after each finished write.
[[noreturn]] void writeForever(int progress)
{
    pf::NamedStore::closeAll();
    pf::Ref<pf::NamedStore> store = pf::NamedStore::open(STORE);
    for (long round = 0;; ++round) {
        char version = round % 2 == 0 ? 'a' : 'b';
        store->set("version", std::string(1, version));
        store->set("payload", std::string(PAYLOAD_BYTES, version));
        if (!store->flush()) {
            ::_exit(1);
        }
        char tick = 1;
        if (::write(progress, &tick, 1) != 1) {
            ::_exit(1);
        }
    }
}

/// The version the file holds, or a failure when it is anything but a whole store of one version.
testing::AssertionResult wholeVersion(const std::filesystem::path& path, std::string& version)
{
    std::optional<std::string> text = pf::AtomicFile::read(path);
    if (!text) {
        return testing::AssertionFailure() << "the store file is missing";
    }
    nlohmann::ordered_json content = nlohmann::ordered_json::parse(*text, nullptr, false);
    if (content.is_discarded()) {
        return testing::AssertionFailure() << "the store file is broken: " << text->size() << " bytes";
    }
    version = content.value("version", "");
    std::string payload = content.value("payload", "");
    if (version.size() != 1 || payload != std::string(PAYLOAD_BYTES, version[0])) {
        return testing::AssertionFailure() << "the store mixes versions";
    }
    return testing::AssertionSuccess();
}

TEST(StoreCrashTest, AWriterKilledAtAnyMomentLeavesTheOldStoreOrTheNewOne)
{
    hd::test::TempDataFolder folder;
    std::mt19937 chance(20261228);
    std::uniform_int_distribution<long> spin(0, 4'000'000);
    std::filesystem::path path = folder.path() / "as" / "okm.json";
    std::set<std::string> seen;

    for (int round = 0; round < ROUNDS; ++round) {
        int pipeEnds[2];
        ASSERT_EQ(::pipe(pipeEnds), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeEnds[0]);
            writeForever(pipeEnds[1]);
        }
        ::close(pipeEnds[1]);
        char tick = 0;
        ASSERT_EQ(::read(pipeEnds[0], &tick, 1), 1) << "the writer finished no store";
        // A busy pause of random length lands the kill anywhere in the next write.
        volatile long countdown = spin(chance);
        while (countdown > 0) {
            countdown = countdown - 1;
        }
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ::close(pipeEnds[0]);

        std::string version;
        ASSERT_TRUE(wholeVersion(path, version)) << "round " << round;
        seen.insert(version);
        pf::NamedStore::closeAll();
        pf::Ref<pf::NamedStore> loaded = pf::NamedStore::open(STORE);
        EXPECT_EQ(loaded->get("version"), version) << "round " << round;
    }
    EXPECT_FALSE(seen.empty());
}

} // namespace
