#include "platform/storage/AtomicFile.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/NamedStore.h"
#include "tests/support/TempDataFolder.h"

#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using pf::NamedStore;
using pf::Ref;

namespace {

constexpr std::string_view STORE = "as/no";
constexpr int SKIPPED = 77;
/// A disk that holds the small save but not a store this size.
constexpr std::size_t TINY_DISK_BYTES = 16 * 1024;
constexpr std::size_t BIG_VALUE_BYTES = 64 * 1024;
const std::string GOOD = R"({"user":{"level":12,"coins":340}})";

std::string fileText(const std::filesystem::path& path)
{
    return pf::AtomicFile::read(path).value_or("<missing>");
}

/// Runs the check in a child process, where a disk can be filled or made read-only without touching the test's
/// own process. The check gives what went wrong, or nothing; SKIPPED as exit code means the disk could not be made.
void aside(const std::function<std::string()>& check)
{
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    std::fflush(nullptr);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(ends[0]);
        std::string wrong;
        try {
            wrong = check();
        } catch (const std::exception& error) {
            wrong = std::string("an exception: ") + error.what();
        }
        [[maybe_unused]] const ssize_t written = ::write(ends[1], wrong.data(), wrong.size());
        ::_exit(wrong == "skip" ? SKIPPED : 0);
    }
    ::close(ends[1]);
    std::string said;
    char buffer[1024];
    for (ssize_t got; (got = ::read(ends[0], buffer, sizeof buffer)) > 0;) {
        said.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(ends[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << "the check crashed";
    if (WEXITSTATUS(status) == SKIPPED) {
        GTEST_SKIP() << "this machine cannot make that disk";
    }
    EXPECT_EQ(said, "");
}

/// What goes wrong when the store at the data folder's root, good before, meets a disk that takes no more.
std::string writesFailAndTheLastGoodFileStays(const std::function<bool()>& breakDisk,
                                              const std::function<void()>& mendDisk)
{
    NamedStore::closeAll();
    Ref<NamedStore> store = NamedStore::open(STORE);
    store->content() = nlohmann::ordered_json::parse(GOOD);
    if (!store->flush()) {
        return "the good save was not written";
    }
    if (!breakDisk()) {
        return "skip";
    }
    store->content()["user"]["coins"] = 120;
    store->set("levels", std::string(BIG_VALUE_BYTES, 'x'));
    if (store->flush()) {
        return "a write that the disk could not hold was reported as done";
    }
    if (store->get("user")["coins"] != 120) {
        return "the store lost its unwritten change";
    }
    if (fileText(store->path()) != GOOD) {
        return "the last good file was changed: " + fileText(store->path()).substr(0, 80);
    }
    NamedStore::closeAll();
    if (NamedStore::open(STORE)->content().dump() != GOOD) {
        return "a new start does not read the last good file";
    }
    mendDisk();
    store = NamedStore::open(STORE);
    store->content()["user"]["coins"] = 121;
    if (!store->flush()) {
        return "the store is not written again once the disk takes it";
    }
    NamedStore::closeAll();
    if (NamedStore::open(STORE)->get("user")["coins"] != 121) {
        return "the write after the failure did not reach the disk";
    }
    return {};
}

/// A private mount table for this process, so that what it mounts goes with it.
bool privateMounts()
{
    return ::unshare(CLONE_NEWNS) == 0 && ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

TEST(StoreDiskTest, AFullDiskFailsTheWriteAndKeepsTheLastGoodFile)
{
    hd::test::TempDataFolder folder;
    // A tiny disk of its own when this machine lets the test mount one.
    aside([&] {
        const std::filesystem::path disk = folder.path() / "disk";
        std::filesystem::create_directories(disk);
        const std::string size = "size=" + std::to_string(TINY_DISK_BYTES);
        if (!privateMounts() || ::mount("tmpfs", disk.c_str(), "tmpfs", 0, size.c_str()) != 0) {
            return std::string("skip");
        }
        pf::DataFolder::setRoot(disk);
        return writesFailAndTheLastGoodFileStays([] { return true; }, [] {});
    });
    // Everywhere: a limit on the size of files, which stops a write part way as a full disk does.
    aside([] {
        ::signal(SIGXFSZ, SIG_IGN);
        return writesFailAndTheLastGoodFileStays(
            [] {
                const rlimit tiny{TINY_DISK_BYTES, TINY_DISK_BYTES};
                return ::setrlimit(RLIMIT_FSIZE, &tiny) == 0;
            },
            [] {});
    });
}

TEST(StoreDiskTest, AReadOnlyFolderFailsTheWriteAndKeepsTheLastGoodFile)
{
    hd::test::TempDataFolder folder;
    aside([&] {
        const std::filesystem::path root = folder.path();
        return writesFailAndTheLastGoodFileStays(
            [&] {
                if (::geteuid() != 0) {
                    return ::chmod(root.c_str(), 0555) == 0 && ::chmod((root / "as").c_str(), 0555) == 0;
                }
                // The superuser writes through permissions: the folder is mounted again, read-only.
                return privateMounts() && ::mount(root.c_str(), root.c_str(), nullptr, MS_BIND, nullptr) == 0 &&
                       ::mount(nullptr, root.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) == 0;
            },
            [&] {
                if (::geteuid() != 0) {
                    ::chmod(root.c_str(), 0755);
                    ::chmod((root / "as").c_str(), 0755);
                } else {
                    ::umount2(root.c_str(), MNT_DETACH);
                }
            });
    });
}

TEST(StoreDiskTest, AStoreDamagedOnAReadOnlyDiskStillOpensFromItsPreviousCopy)
{
    hd::test::TempDataFolder folder;
    Ref<NamedStore> store = NamedStore::open(STORE);
    store->content() = nlohmann::ordered_json::parse(GOOD);
    ASSERT_TRUE(store->flush());
    store->content()["user"]["level"] = 13;
    ASSERT_TRUE(store->flush());
    // Half of the newest file, as a disk that lost its last blocks leaves it.
    const std::string newest = fileText(store->path());
    ASSERT_TRUE(pf::AtomicFile::write(store->path(), newest.substr(0, newest.size() / 2), {}));
    aside([&] {
        const std::filesystem::path root = folder.path();
        const bool readOnly =
            ::geteuid() != 0
                ? ::chmod((root / "as").c_str(), 0555) == 0
                : privateMounts() && ::mount(root.c_str(), root.c_str(), nullptr, MS_BIND, nullptr) == 0 &&
                      ::mount(nullptr, root.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) == 0;
        if (!readOnly) {
            return std::string("skip");
        }
        NamedStore::closeAll();
        Ref<NamedStore> opened = NamedStore::open(STORE);
        if (opened->content().dump() != GOOD) {
            return "the store opened as " + opened->content().dump();
        }
        opened->content()["user"]["coins"] = 1;
        if (opened->flush()) {
            return std::string("a write to a read-only disk was reported as done");
        }
        return std::string();
    });
    ::chmod((folder.path() / "as").c_str(), 0755);
}

} // namespace
