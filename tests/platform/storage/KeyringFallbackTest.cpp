/*
 * Shows that TokenStore gives up on a keyring that is present in name only and keeps the token in
 * a file instead. The name's owner makes the store choose the keyring, the first set finds that it
 * does not serve, and from then on the file is used.
 */
#include "platform/storage/SessionBus.h"
#include "platform/storage/TokenStore.h"
#include "tests/support/LogCapture.h"
#include "tests/support/PrivateSessionBus.h"
#include "tests/support/TempDataFolder.h"

#include <chrono>
#include <gtest/gtest.h>
#include <sys/stat.h>

using pf::TokenStore;

namespace {

constexpr std::string_view TOKEN = "mm-auth-key-7c1f0e";

TEST(KeyringFallbackTest, AKeyringThatDoesNotServeFallsBackToTheFileWithoutHanging)
{
    hd::test::TempDataFolder folder;
    // Something owns the keyring's name but keeps no keyring: a desktop whose Secret Service is broken.
    hd::test::PrivateSessionBus bus;
    if (!bus.started()) {
        GTEST_SKIP() << "dbus-daemon is not installed";
    }
    ASSERT_TRUE(bus.takeName("org.freedesktop.secrets"));
    EXPECT_TRUE(pf::SessionBus::hasOwner("org.freedesktop.secrets", 2000));
    EXPECT_FALSE(pf::SessionBus::hasOwner("org.freedesktop.Notifications", 2000));

    hd::test::LogCapture log;
    TokenStore store;
    ASSERT_EQ(store.backend(), TokenStore::Backend::Keyring);
    auto started = std::chrono::steady_clock::now();
    EXPECT_TRUE(store.set("mmm", TOKEN));
    // Allows three keyring timeouts, so a few calls may each run into the limit but none may wait
    // without end.
    EXPECT_LT(std::chrono::steady_clock::now() - started,
              std::chrono::milliseconds(3 * TokenStore::KEYRING_TIMEOUT_MS));
    EXPECT_EQ(store.backend(), TokenStore::Backend::File);
    EXPECT_EQ(store.get("mmm"), std::string(TOKEN));

    struct stat info {};
    ASSERT_EQ(::stat((folder.path() / "tokens.json").c_str(), &info), 0);
    // The token lies in this file as a fallback, so only its owner may read it.
    EXPECT_EQ(info.st_mode & 0777, 0600U);
    EXPECT_TRUE(log.contains("keyring does not answer ("));
    EXPECT_FALSE(log.contains(TOKEN));
}

} // namespace
