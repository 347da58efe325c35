/*
 * Runs TokenStore against a fake Secret Service on a private bus and checks that tokens are set,
 * replaced, read and removed there, with no file and no log line giving them away.
 */
#include "platform/storage/TokenStore.h"
#include "tests/support/FakeSecretService.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDataFolder.h"

#include <gtest/gtest.h>

using pf::TokenStore;

namespace {

constexpr std::string_view TOKEN = "vk1.a.c2VjcmV0LWluLXRoZS1rZXlyaW5n";

TEST(KeyringTest, WithARunningKeyringTokensGoThereAndNotToAFile)
{
    hd::test::TempDataFolder folder;
    hd::test::PrivateSessionBus bus;
    if (!bus.started()) {
        GTEST_SKIP() << "dbus-daemon is not installed";
    }
    // Takes its place on the bus before the store is created, since the store has a backend as
    // soon as it exists.
    hd::test::FakeSecretService keyring(bus);
    ASSERT_TRUE(keyring.ready());
    hd::test::LogCapture log;

    TokenStore store;
    ASSERT_EQ(store.backend(), TokenStore::Backend::Keyring);
    EXPECT_FALSE(store.get("_vkconnect"));
    ASSERT_TRUE(store.set("_vkconnect", TOKEN));
    ASSERT_TRUE(store.set("mmm", "second"));
    EXPECT_EQ(store.backend(), TokenStore::Backend::Keyring);
    EXPECT_EQ(keyring.secrets().at("_vkconnect"), TOKEN);
    EXPECT_EQ(store.get("_vkconnect"), std::string(TOKEN));

    ASSERT_TRUE(store.set("_vkconnect", "renewed"));
    // Setting a name again replaces its secret: two names, two secrets, not three.
    EXPECT_EQ(keyring.secrets().size(), 2U);
    EXPECT_EQ(store.get("_vkconnect"), "renewed");

    EXPECT_TRUE(store.remove("_vkconnect"));
    EXPECT_FALSE(store.get("_vkconnect"));
    EXPECT_EQ(store.get("mmm"), "second");
    // Missing and removed tokens are ordinary answers and must not make the store fall back to the
    // file.
    EXPECT_EQ(store.backend(), TokenStore::Backend::Keyring);
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "tokens.json"));
    EXPECT_FALSE(log.contains(TOKEN));
}

} // namespace
