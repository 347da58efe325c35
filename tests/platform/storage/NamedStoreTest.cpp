/*
 * Covers NamedStore, a JSON document kept in the data folder under a name. Within a run each name
 * has one live object, changes stay in memory until flush writes them, and the file before the
 * last write is kept as a .bak. The tests go around the store to damage, mark or block its files,
 * then check what the next flush or reopen makes of them.
 */
#include "platform/storage/NamedStore.h"
#include "platform/storage/AtomicFile.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDataFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using nlohmann::ordered_json;
using pf::NamedStore;
using pf::Ref;

namespace {

// A missing file gives a text that is no JSON, so comparisons fail with a readable message.
std::string fileText(const std::filesystem::path& path)
{
    return pf::AtomicFile::read(path).value_or("<missing>");
}

void writeRaw(const std::filesystem::path& path, const std::string& text)
{
    ASSERT_TRUE(pf::AtomicFile::write(path, text, {}));
}

class NamedStoreTest : public testing::Test {
protected:
    hd::test::TempDataFolder folder;

    // Stands for a new run of the game. Without closeAll, open would hand back the live object and
    // the file would never be read.
    Ref<NamedStore> reopen(std::string_view name)
    {
        NamedStore::closeAll();
        return NamedStore::open(name);
    }
};

TEST_F(NamedStoreTest, KeepsValuesAndTheirOrderAcrossRuns)
{
    Ref<NamedStore> store = NamedStore::open("as/uinfo");
    ASSERT_TRUE(store);
    store->set("uid", "9f86d081884c7d659a2feaa0c55ad015");
    store->set("install_at", 1767225600000LL);
    // Changes the document directly and not through set; flush has to notice that as well.
    store->content()["user"] = ordered_json{{"level", 7}, {"coins", "50"}, {"alpha", true}};
    ASSERT_TRUE(store->flush());
    EXPECT_EQ(store->path(), folder.path() / "as" / "uinfo.json");

    Ref<NamedStore> again = reopen("as/uinfo");
    EXPECT_EQ(again->get("uid"), "9f86d081884c7d659a2feaa0c55ad015");
    EXPECT_EQ(again->get("install_at"), 1767225600000LL);
    // Insertion order survives the file: sorted keys would put alpha first. The types survive too,
    // so "50" stays a string.
    EXPECT_EQ(again->get("user").dump(), R"({"level":7,"coins":"50","alpha":true})");
    EXPECT_TRUE(again->get("absent").is_null());
    EXPECT_FALSE(again->has("absent"));

    again->remove("uid");
    EXPECT_FALSE(again->has("uid"));
    again->clear();
    EXPECT_TRUE(again->content().empty());
}

TEST_F(NamedStoreTest, OneNameIsOneLiveStoreWithinARun)
{
    Ref<NamedStore> first = NamedStore::open("as/no");
    // Never flushed, so the second open can see the 10 only by sharing the same object.
    first->content()["user"]["coins"] = 10;
    EXPECT_EQ(NamedStore::open("as/no")->get("user")["coins"], 10);
    EXPECT_EQ(NamedStore::open("as/no").get(), first.get());
}

TEST_F(NamedStoreTest, WritesOnlyWhenTheContentChanged)
{
    Ref<NamedStore> store = NamedStore::open("Mossgrange/cookies");
    store->set("sound", "yes");
    ASSERT_TRUE(store->flush());

    // Someone else's bytes in the file show whether an unchanged store touches it again.
    writeRaw(store->path(), R"({"marker":1})");
    // The same value as before is no change, so flush succeeds without writing and the marker
    // stays. Only the "no" below replaces it.
    store->set("sound", "yes");
    EXPECT_TRUE(store->flush());
    EXPECT_EQ(fileText(store->path()), R"({"marker":1})");

    store->set("sound", "no");
    EXPECT_TRUE(store->flush());
    EXPECT_EQ(fileText(store->path()), R"({"sound":"no"})");
}

TEST_F(NamedStoreTest, AnUnreadableFileGivesWayToThePreviousGoodCopy)
{
    Ref<NamedStore> store = NamedStore::open("as/vkm");
    store->set("version", 1);
    ASSERT_TRUE(store->flush());
    store->set("version", 2);
    ASSERT_TRUE(store->flush());
    std::filesystem::path backup = store->path().string() + ".bak";
    // Each write first keeps the file it replaces: after writing 1 and then 2, the backup holds 1.
    EXPECT_EQ(fileText(backup), R"({"version":1})");

    // Cut short, another kind of document, bytes that are no text, an empty file, another value than a document.
    for (std::string damage : {std::string("{\"version\":"), std::string("[1,2]"), std::string("\xff\xfe garbage"),
                               std::string(), std::string("null"), std::string("{\"version\":2}{")}) {
        writeRaw(store->path(), damage);
        hd::test::LogCapture log;
        Ref<NamedStore> recovered = reopen("as/vkm");
        // Version 2 was only in the damaged main file, so the store falls back to 1.
        EXPECT_EQ(recovered->get("version"), 1) << damage;
        EXPECT_TRUE(log.contains("previous copy")) << damage;

        // The next write mends the main file and must not make the damaged one the previous copy.
        ASSERT_TRUE(recovered->flush());
        EXPECT_EQ(fileText(recovered->path()), R"({"version":1})");
        // The next round depends on this: had the damaged text become the backup, there would be
        // no good copy left to recover.
        EXPECT_EQ(fileText(backup), R"({"version":1})");
    }
}

TEST_F(NamedStoreTest, AStoreThatCannotBeWrittenKeepsItsLastGoodFile)
{
    Ref<NamedStore> store = NamedStore::open("Helper");
    store->set("pickInGameHintWasShown", true);
    ASSERT_TRUE(store->flush());

    // A folder where the temporary file must go stops every writer, root included.
    std::filesystem::path blocker = store->path().string() + ".tmp";
    std::filesystem::create_directory(blocker);
    hd::test::LogCapture log;
    // This change can't reach the disk. It has to stay in memory and pending while the file keeps
    // its earlier content.
    store->set("catInGameHintWasShown", true);
    EXPECT_FALSE(store->flush());
    EXPECT_FALSE(store->flush());
    EXPECT_EQ(fileText(store->path()), R"({"pickInGameHintWasShown":true})");
    EXPECT_EQ(store->get("catInGameHintWasShown"), true);
    ASSERT_EQ(log.lines().size(), 1U) << "one line for a run of failures";
    EXPECT_TRUE(log.contains("cannot be written"));

    std::filesystem::remove(blocker);
    // No set comes before this flush: the change that failed twice is still pending and is written
    // once the way is free.
    EXPECT_TRUE(store->flush());
    EXPECT_EQ(reopen("Helper")->get("catInGameHintWasShown"), true);
}

TEST_F(NamedStoreTest, AStoreInAFolderThatCannotBeMadeFailsWithoutLosingItsContent)
{
    writeRaw(folder.path() / "blocked", "a file where a folder should be");
    Ref<NamedStore> store = NamedStore::open("blocked/store");
    // The name itself is fine, so open succeeds; the folder that can't be made shows only when
    // flush needs it.
    ASSERT_TRUE(store);
    hd::test::LogCapture log;
    store->set("key", "value");
    EXPECT_FALSE(store->flush());
    EXPECT_EQ(store->get("key"), "value");
    EXPECT_TRUE(log.contains("cannot be written"));
}

TEST_F(NamedStoreTest, NamesThatCouldLeadOutOfTheDataFolderAreRefused)
{
    const std::string refused[] = {
        "",
        "/etc/passwd",
        "..",
        "../outside",
        "as/../../outside",
        "as/..",
        "./as",
        "as/./no",
        "as//no",
        "as/",
        "as\\no",
        "..\\outside",
        "as\nno",
        "\x7f",
        "tab\there",
        std::string("as\0no", 5),
    };
    for (const std::string& name : refused) {
        EXPECT_FALSE(NamedStore::open(name)) << "refused: " << name;
    }
    // Dots are refused only when they make up a whole "." or ".." between slashes, so "a..b" and
    // "..." are ordinary names.
    for (std::string_view name : {"as/uinfo", "Mossgrange/cookies", "_vkconnect", "a..b", "...", "as/photoSO"}) {
        EXPECT_TRUE(NamedStore::open(name)) << "accepted: " << name;
    }
    EXPECT_FALSE(std::filesystem::exists(folder.path().parent_path() / "outside.json"));
}

} // namespace
