#include "platform/storage/SessionBus.h"
#include "platform/storage/TokenStore.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDataFolder.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <gio/gio.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using pf::TokenStore;

namespace {

constexpr std::string_view TOKEN = "mm-auth-key-7c1f0e";

/// A private session bus on which something owns the keyring's name but never keeps a keyring: what a desktop with
/// a broken or stuck Secret Service looks like.
class BrokenKeyringBus {
public:
    BrokenKeyringBus()
    {
        int out[2];
        if (::pipe(out) != 0) {
            return;
        }
        _daemon = ::fork();
        if (_daemon == 0) {
            ::dup2(out[1], STDOUT_FILENO);
            ::close(out[0]);
            std::FILE* quiet = std::freopen("/dev/null", "w", stderr);
            (void)quiet;
            ::execlp("dbus-daemon", "dbus-daemon", "--session", "--nofork", "--print-address", nullptr);
            ::_exit(127);
        }
        ::close(out[1]);
        char buffer[512] = {};
        ssize_t got = ::read(out[0], buffer, sizeof buffer - 1);
        ::close(out[0]);
        if (got <= 0) {
            return;
        }
        _started = true;
        _address.assign(buffer, static_cast<std::size_t>(got));
        _address = _address.substr(0, _address.find('\n'));
        auto flags = static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                                       G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION);
        _owner = g_dbus_connection_new_for_address_sync(_address.c_str(), flags, nullptr, nullptr, nullptr);
        if (_owner == nullptr) {
            return;
        }
        GVariant* reply =
            g_dbus_connection_call_sync(_owner, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                        "RequestName", g_variant_new("(su)", "org.freedesktop.secrets", 4U),
                                        G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, 2000, nullptr, nullptr);
        if (reply != nullptr) {
            g_variant_unref(reply);
            ::setenv("DBUS_SESSION_BUS_ADDRESS", _address.c_str(), 1);
            _ready = true;
        }
    }

    ~BrokenKeyringBus()
    {
        if (_owner != nullptr) {
            g_dbus_connection_close_sync(_owner, nullptr, nullptr);
            g_object_unref(_owner);
        }
        if (_daemon > 0) {
            ::kill(_daemon, SIGTERM);
            ::waitpid(_daemon, nullptr, 0);
        }
        ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
    }

    /// False where the bus daemon is not installed.
    bool started() const { return _started; }
    bool ready() const { return _ready; }

private:
    pid_t _daemon = -1;
    std::string _address;
    GDBusConnection* _owner = nullptr;
    bool _started = false;
    bool _ready = false;
};

TEST(KeyringFallbackTest, AKeyringThatDoesNotServeFallsBackToTheFileWithoutHanging)
{
    hd::test::TempDataFolder folder;
    BrokenKeyringBus bus;
    if (!bus.started()) {
        GTEST_SKIP() << "dbus-daemon is not installed";
    }
    ASSERT_TRUE(bus.ready()) << "the keyring's name could not be taken on the private bus";
    EXPECT_TRUE(pf::SessionBus::hasOwner("org.freedesktop.secrets", 2000));
    EXPECT_FALSE(pf::SessionBus::hasOwner("org.freedesktop.Notifications", 2000));

    hd::test::LogCapture log;
    TokenStore store;
    ASSERT_EQ(store.backend(), TokenStore::Backend::Keyring);
    auto started = std::chrono::steady_clock::now();
    EXPECT_TRUE(store.set("mmm", TOKEN));
    EXPECT_LT(std::chrono::steady_clock::now() - started,
              std::chrono::milliseconds(3 * TokenStore::KEYRING_TIMEOUT_MS));
    EXPECT_EQ(store.backend(), TokenStore::Backend::File);
    EXPECT_EQ(store.get("mmm"), std::string(TOKEN));

    struct stat info {};
    ASSERT_EQ(::stat((folder.path() / "tokens.json").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600U);
    EXPECT_TRUE(log.contains("keyring does not answer"));
    EXPECT_FALSE(log.contains(TOKEN));
}

} // namespace
