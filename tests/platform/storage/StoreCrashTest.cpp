#include "platform/storage/AtomicFile.h"
#include "platform/storage/NamedStore.h"
#include "tests/support/TempDataFolder.h"

#include <csignal>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <random>
#include <set>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr std::size_t PAYLOAD_BYTES = 128 * 1024;
constexpr int ROUNDS = 24;
constexpr std::string_view STORE = "as/okm";
/// Exit code of a child that this machine does not let be traced.
constexpr int CANNOT_TRACE = 77;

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

/// Sets the store to one version and writes it, as the game would.
testing::AssertionResult writeVersion(char version)
{
    pf::NamedStore::closeAll();
    pf::Ref<pf::NamedStore> store = pf::NamedStore::open(STORE);
    store->set("version", std::string(1, version));
    store->set("payload", std::string(PAYLOAD_BYTES, version));
    if (!store->flush()) {
        return testing::AssertionFailure() << "version " << version << " was not written";
    }
    return testing::AssertionSuccess();
}

/// How a traced write ended.
enum class Traced { Killed, Finished, CannotTrace };

/// Writes version c in a child that is stopped at each entry to and exit from a system call, and killed at the stop
/// of that number: every moment between two steps of the write that a kill can land on, one at a time.
Traced writeKilledAtStop(int stopAt)
{
    pf::NamedStore::closeAll();
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0) {
        return Traced::CannotTrace;
    }
    if (child == 0) {
        pf::Ref<pf::NamedStore> store = pf::NamedStore::open(STORE);
        store->set("version", "c");
        store->set("payload", std::string(PAYLOAD_BYTES, 'c'));
        if (::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) {
            ::_exit(CANNOT_TRACE);
        }
        ::raise(SIGSTOP);
        ::_exit(store->flush() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFSTOPPED(status) ||
        ::ptrace(PTRACE_SETOPTIONS, child, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL) != 0) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
        return Traced::CannotTrace;
    }
    int signal = 0;
    for (int stops = 0;;) {
        if (stops == stopAt) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            return Traced::Killed;
        }
        ::ptrace(PTRACE_SYSCALL, child, nullptr, signal);
        ::waitpid(child, &status, 0);
        if (WIFEXITED(status) || WIFSIGNALED(status)) {
            return Traced::Finished;
        }
        signal = 0;
        if (WSTOPSIG(status) == (SIGTRAP | 0x80)) {
            ++stops;
        } else {
            signal = WSTOPSIG(status);
        }
    }
}

// The save and its previous copy must be two files whenever a kill stops a write: damage that then reaches the save
// in place (a broken disk, an editor) must leave the previous copy to start from.
TEST(StoreCrashTest, AWriteKilledAtAnyStepLeavesAPreviousCopyOfItsOwn)
{
    hd::test::TempDataFolder folder;
    const std::filesystem::path path = folder.path() / "as" / "okm.json";
    int moments = 0;
    for (int stopAt = 0;; ++stopAt) {
        std::filesystem::remove_all(folder.path() / "as");
        ASSERT_TRUE(writeVersion('a'));
        ASSERT_TRUE(writeVersion('b'));
        const Traced traced = writeKilledAtStop(stopAt);
        if (traced == Traced::CannotTrace) {
            GTEST_SKIP() << "this machine does not let a child be traced";
        }
        std::string version;
        ASSERT_TRUE(wholeVersion(path, version)) << "killed at stop " << stopAt;
        EXPECT_TRUE(version == "b" || version == "c") << "killed at stop " << stopAt << ": " << version;
        {
            std::ofstream damage(path, std::ios::binary | std::ios::trunc);
            damage << "{\"version\":";
        }
        pf::NamedStore::closeAll();
        pf::Ref<pf::NamedStore> loaded = pf::NamedStore::open(STORE);
        const nlohmann::ordered_json found = loaded->get("version");
        EXPECT_TRUE(found == "a" || found == "b")
            << "killed at stop " << stopAt << " and damaged, the store found " << found.dump();
        if (traced == Traced::Finished) {
            EXPECT_EQ(found, "b") << "the finished write kept the version before it";
            break;
        }
        ++moments;
    }
    EXPECT_GT(moments, 8) << "the write made fewer steps than a rename and a sync take";
}

} // namespace
