/*
 * Exercises the file layer on real temporary folders: reading and writing by name inside the data
 * folder, reading assets from the install folder, and the permission bits files and folders end up
 * with. Names are relative to their folder, and one that would lead out is refused before anything
 * is touched. The mode tests first plant files that others can read, then let DataFolder::prepare
 * and NamedStore::open tighten them, and compare the modes on disk.
 */
#include "platform/storage/Files.h"
#include "platform/storage/AppendFile.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/NamedStore.h"
#include "tests/support/TempDataFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/stat.h>

using pf::Files;

namespace {

// Uses lstat, so a symbolic link would be reported itself and not its target. The mask keeps the
// permission bits and drops the file type. A missing path gives 0, which equals none of the
// expected modes, so it fails the comparison.
unsigned modeOf(const std::filesystem::path& path)
{
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

/// A file as an older build left it, readable to others.
void plant(const std::filesystem::path& path, unsigned mode = 0644)
{
    // The folder is opened to 0755 after the write, so that both the file and its folder start out
    // looser than the game wants them.
    std::filesystem::create_directories(path.parent_path());
    pf::AtomicFile::WriteOptions options;
    options.mode = mode;
    ASSERT_TRUE(pf::AtomicFile::write(path, "{}", options));
    ::chmod(path.parent_path().c_str(), 0755);
}

TEST(FilesTest, TheLogIsAppendedAndMovedAsideInTheDataFolder)
{
    hd::test::TempDataFolder folder;
    EXPECT_FALSE(Files::existsData("log.txt"));
    EXPECT_FALSE(Files::readData("log.old.txt"));

    ASSERT_TRUE(Files::appendData("log.txt", "first run\n"));
    {
        // The inner scope ends the log before the file is read back. Opening it has to keep the
        // line written earlier.
        pf::AppendFile log("log.txt");
        ASSERT_TRUE(log.isOpen());
        EXPECT_TRUE(log.write("I started\n"));
        EXPECT_TRUE(log.write("W some trouble\n"));
    }
    EXPECT_EQ(Files::readData("log.txt"), "first run\nI started\nW some trouble\n");

    // Puts an older file in the way, so the rename has to replace it and not fail or append.
    ASSERT_TRUE(Files::appendData("log.old.txt", "older"));
    ASSERT_TRUE(Files::renameData("log.txt", "log.old.txt"));
    EXPECT_FALSE(Files::existsData("log.txt"));
    EXPECT_EQ(Files::readData("log.old.txt"), "first run\nI started\nW some trouble\n");

    EXPECT_TRUE(Files::removeData("log.old.txt"));
    EXPECT_FALSE(Files::existsData("log.old.txt"));
    EXPECT_FALSE(Files::removeData("log.old.txt"));
}

TEST(FilesTest, NamesThatLeadOutAreRefusedEverywhere)
{
    hd::test::TempDataFolder folder;
    // A sibling of the data folder: for a folder X the name becomes ../X-outside. Its parent
    // exists, so a write there would succeed if the name were not refused.
    std::filesystem::path outside = folder.path().parent_path() / (folder.path().filename().string() + "-outside");
    std::string escape = "../" + outside.filename().string();

    EXPECT_FALSE(Files::appendData(escape, "x"));
    EXPECT_FALSE(pf::AppendFile(escape).isOpen());
    EXPECT_FALSE(Files::appendData("/tmp/absolute", "x"));
    EXPECT_FALSE(Files::renameData("log.txt", escape));
    // Leads out of the data folder and straight back to it. The target exists, so false can only
    // come from the refusal.
    EXPECT_FALSE(Files::existsData("../" + folder.path().filename().string()));
    EXPECT_FALSE(std::filesystem::exists(outside));

    std::string error;
    EXPECT_FALSE(Files::readData("../../etc/passwd", &error));
    EXPECT_EQ(error, "refused file name");
    EXPECT_FALSE(Files::readAsset("../CMakeLists.txt"));
    EXPECT_FALSE(Files::assetPath("/etc/passwd"));
}

TEST(FilesTest, AssetsAreReadWholeFromTheInstallFolder)
{
    hd::test::TempDataFolder install;
    // The assets root is shared by the whole process, so it is put back at the end for the tests
    // that follow.
    std::filesystem::path saved = Files::assetsRoot();
    Files::setAssetsRoot(install.path());
    // 13 bytes: eight of JSON, a zero byte and "tail". A read that stopped at the zero would
    // return only eight.
    ASSERT_TRUE(
        pf::AtomicFile::write(install.path() / "data" / "levels.json", std::string("{\"1\":{}}\0tail", 13), {}));

    EXPECT_EQ(Files::readAsset("data/levels.json"), std::string("{\"1\":{}}\0tail", 13));
    std::string error;
    EXPECT_FALSE(Files::readAsset("data/missing.json", &error));
    EXPECT_NE(error.find("missing.json"), std::string::npos);
    // Gives the path without looking for the file; no such sound was planted.
    EXPECT_EQ(Files::assetPath("sound/click.mp3"), install.path() / "sound" / "click.mp3");
    Files::setAssetsRoot(saved);
}

TEST(DataFolderModesTest, WhatTheGameWritesIsTheUsersAlone)
{
    hd::test::TempDataFolder folder;
    pf::Ref<pf::NamedStore> save = pf::NamedStore::open("as/no");
    save->set("user", 1);
    ASSERT_TRUE(save->flush());
    // The second flush is what makes no.json.bak, out of the file the first one wrote.
    save->set("user", 2);
    ASSERT_TRUE(save->flush());
    ASSERT_TRUE(Files::appendData("log.txt", "a line\n"));
    // The folder saved does not exist yet; the rename creates it, and it has to come out as 0700
    // like the rest.
    ASSERT_TRUE(Files::renameData("log.txt", "saved/log.old.txt"));
    ASSERT_TRUE(pf::AtomicFile::write(folder.path() / "device-id", "id\n", {}));
    struct Case {
        const char* name;
        unsigned mode;
    };
    for (const Case& c : {Case{"as", 0700}, Case{"as/no.json", 0600}, Case{"as/no.json.bak", 0600}, Case{"saved", 0700},
                          Case{"saved/log.old.txt", 0600}, Case{"device-id", 0600}}) {
        EXPECT_EQ(modeOf(folder.path() / c.name), c.mode) << c.name;
    }
}

TEST(DataFolderModesTest, TheGamesOwnFolderIsTightenedAtStartAndAFolderOfTheUsersOnlyWhereTheGameKeepsFiles)
{
    // With ownFolder the root and every planted file lose access for others. Without it the root
    // stays 0755 and notes.txt stays 0644, and only the game's files are tightened.
    struct Case {
        const char* what;
        bool ownFolder;
        unsigned folderMode;
        unsigned notesMode;
    };
    for (const Case& c :
         {Case{"the game's own folder", true, 0700, 0600}, Case{"a folder of the user's", false, 0755, 0644}}) {
        SCOPED_TRACE(c.what);
        hd::test::TempDataFolder folder;
        const std::filesystem::path& root = folder.path();
        plant(root / "as" / "no.json");
        plant(root / "as" / "no.json.bak");
        plant(root / "_vkconnect.json");
        plant(root / "notes.txt");
        plant(root / "device-id");
        plant(root / "kept-read-only.json", 0400);
        // Lies beside the data folder and is reached only through link.json. Changing modes
        // through that link would alter a file that isn't the game's.
        const std::filesystem::path outside = root.string() + "-elsewhere";
        plant(outside / "shared.json");
        std::filesystem::create_symlink(outside / "shared.json", root / "link.json");
        ::chmod(root.c_str(), 0755);

        ASSERT_TRUE(pf::DataFolder::prepare(root, c.ownFolder, nullptr, {"device-id"}));
        EXPECT_EQ(modeOf(root), c.folderMode);
        EXPECT_EQ(modeOf(root / "notes.txt"), c.notesMode) << "a file that is none of the game's";
        EXPECT_EQ(modeOf(root / "_vkconnect.json"), 0600U) << "a store of the game's";
        EXPECT_EQ(modeOf(root / "device-id"), 0600U) << "a file the game names";
        // Tightening only takes bits away: 0644 becomes 0600, but 0400 must not gain the owner's
        // write bit.
        EXPECT_EQ(modeOf(root / "kept-read-only.json"), 0400U) << "nothing is granted";
        EXPECT_EQ(modeOf(outside / "shared.json"), 0644U) << "no link is followed";

        // What the game opens below it is the user's alone, and so are the folders between it and the data folder.
        ASSERT_TRUE(pf::NamedStore::open("as/no"));
        for (const char* name : {"as/no.json", "as/no.json.bak"}) {
            EXPECT_EQ(modeOf(root / name), 0600U) << name;
        }
        EXPECT_EQ(modeOf(root / "as"), 0700U);
        EXPECT_EQ(modeOf(root), c.folderMode) << "the folder itself stays as it was";
        // This folder is outside the temporary one, so the test removes it itself.
        std::filesystem::remove_all(outside);
    }
}

TEST(DataFolderModesTest, AMissingDataFolderIsMadeTheUsersAloneWithTheFoldersAboveIt)
{
    hd::test::TempDataFolder folder;
    const std::filesystem::path made = folder.path() / "share" / "harrowdell";
    // ownFolder is false, yet folders that prepare creates itself are 0700, the one in between
    // included.
    ASSERT_TRUE(pf::DataFolder::prepare(made, false));
    EXPECT_EQ(modeOf(folder.path() / "share"), 0700U);
    EXPECT_EQ(modeOf(made), 0700U);
    // A plain file where the data folder should be: prepare has to fail and say why.
    plant(folder.path() / "file");
    std::string error;
    EXPECT_FALSE(pf::DataFolder::prepare(folder.path() / "file", true, &error));
    EXPECT_FALSE(error.empty());
}

} // namespace
