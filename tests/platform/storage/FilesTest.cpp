#include "platform/storage/Files.h"
#include "platform/storage/AppendFile.h"
#include "platform/storage/AtomicFile.h"
#include "tests/support/TempDataFolder.h"

#include <gtest/gtest.h>

using pf::Files;

namespace {

TEST(FilesTest, TheLogIsAppendedAndMovedAsideInTheDataFolder)
{
    hd::test::TempDataFolder folder;
    EXPECT_FALSE(Files::existsData("log.txt"));
    EXPECT_FALSE(Files::readData("log.old.txt"));

    ASSERT_TRUE(Files::appendData("log.txt", "first run\n"));
    {
        pf::AppendFile log("log.txt");
        ASSERT_TRUE(log.isOpen());
        EXPECT_TRUE(log.write("I started\n"));
        EXPECT_TRUE(log.write("W some trouble\n"));
    }
    EXPECT_EQ(Files::readData("log.txt"), "first run\nI started\nW some trouble\n");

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
    std::filesystem::path outside = folder.path().parent_path() / (folder.path().filename().string() + "-outside");
    std::string escape = "../" + outside.filename().string();

    EXPECT_FALSE(Files::appendData(escape, "x"));
    EXPECT_FALSE(pf::AppendFile(escape).isOpen());
    EXPECT_FALSE(Files::appendData("/tmp/absolute", "x"));
    EXPECT_FALSE(Files::renameData("log.txt", escape));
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
    std::filesystem::path saved = Files::assetsRoot();
    Files::setAssetsRoot(install.path());
    ASSERT_TRUE(
        pf::AtomicFile::write(install.path() / "data" / "levels.json", std::string("{\"1\":{}}\0tail", 13), {}));

    EXPECT_EQ(Files::readAsset("data/levels.json"), std::string("{\"1\":{}}\0tail", 13));
    std::string error;
    EXPECT_FALSE(Files::readAsset("data/missing.json", &error));
    EXPECT_NE(error.find("missing.json"), std::string::npos);
    EXPECT_EQ(Files::assetPath("sound/click.mp3"), install.path() / "sound" / "click.mp3");
    Files::setAssetsRoot(saved);
}

} // namespace
