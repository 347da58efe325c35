/*
 * Checks that tokens go to a file when the desktop has no keyring, and that a token's text stays
 * out of the log whether a write works or fails. Each test sets up its own data folder and log
 * capture before it makes the store, so whatever the store logs from its construction on is
 * caught.
 */
#include "platform/storage/TokenStore.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDataFolder.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <sys/stat.h>

using pf::TokenStore;

namespace {

constexpr std::string_view TOKEN = "vk1.a.Zm9vYmFyLXNlY3JldC10b2tlbg";

/// The environment of a desktop without a keyring: a bus address that leads nowhere.
class NoKeyring {
public:
    // The changes hold for the whole process and are not undone here, so this object must exist
    // before the store that picks its backend.
    NoKeyring()
    {
        ::setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/hd-test-bus", 1);
        ::unsetenv("XDG_RUNTIME_DIR");
    }
};

TEST(TokenStoreTest, WithoutAKeyringTokensGoToAnOwnerOnlyFile)
{
    hd::test::TempDataFolder folder;
    NoKeyring desktop;
    hd::test::LogCapture log;
    TokenStore store;
    ASSERT_EQ(store.backend(), TokenStore::Backend::File);

    EXPECT_FALSE(store.get("_vkconnect"));
    ASSERT_TRUE(store.set("_vkconnect", TOKEN));
    ASSERT_TRUE(store.set("mmm", "other"));
    EXPECT_EQ(store.get("_vkconnect"), std::string(TOKEN));

    struct stat info {};
    ASSERT_EQ(::stat((folder.path() / "tokens.json").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600U);

    // A second store object must find what the first one set, so the token cannot live in one
    // object's memory alone.
    TokenStore later(TokenStore::Backend::File);
    EXPECT_EQ(later.get("_vkconnect"), std::string(TOKEN));
    EXPECT_TRUE(later.remove("_vkconnect"));
    EXPECT_FALSE(later.get("_vkconnect"));
    EXPECT_EQ(later.get("mmm"), "other");
    EXPECT_FALSE(log.contains(TOKEN));
}

TEST(TokenStoreTest, AFailedWriteIsLoggedWithoutTheToken)
{
    hd::test::TempDataFolder folder;
    // A directory already holds the name of the temporary file, so the write cannot go through and
    // set has to return false.
    std::filesystem::create_directory(folder.path() / "tokens.json.tmp");
    hd::test::LogCapture log;
    TokenStore store(TokenStore::Backend::File);
    EXPECT_FALSE(store.set("okm", TOKEN));
    EXPECT_TRUE(log.contains("cannot be written"));
    EXPECT_FALSE(log.contains(TOKEN));
    EXPECT_FALSE(log.contains("okm"));
}

} // namespace
