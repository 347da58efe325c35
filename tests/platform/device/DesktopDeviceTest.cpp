/*
 * Checks the desktop versions of the device services against temporary folders, made-up system
 * files and a private message bus, so that results do not depend on the machine where this can be
 * avoided. Ids are kept in a file in the data folder, so new objects stand for later starts of the
 * program. The reminder tests move the shared Clock by hand and call update(), which hands out
 * what has fallen due; they set the clock back to 0 at the end.
 */
#include "platform/core/Clock.h"
#include "platform/device/DesktopDeviceIds.h"
#include "platform/device/DesktopDeviceInfo.h"
#include "platform/device/DesktopNotifications.h"
#include "platform/device/IUrlOpener.h"
#include "platform/storage/AtomicFile.h"
#include "tests/support/FakeNotificationServer.h"
#include "tests/support/TempDataFolder.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <regex>
#include <sys/stat.h>

using pf::DesktopDeviceIds;

namespace {

TEST(DesktopDeviceIdsTest, TheStableIdIsMadeOnceAndKeptInTheDataFolder)
{
    std::string first;
    {
        hd::test::TempDataFolder folder;
        first = DesktopDeviceIds().stableId();
        EXPECT_TRUE(std::regex_match(first, std::regex("[0-9a-f]{32}"))) << first;
        // A new object knows nothing of the first, so it has to find the id in the file. Asking
        // twice shows that repeated calls agree too.
        DesktopDeviceIds again;
        EXPECT_EQ(again.stableId(), first);
        EXPECT_EQ(again.stableId(), first);
        EXPECT_EQ(pf::AtomicFile::read(folder.path() / "device-id"), first + "\n");
    }
    // A fresh data folder stands for another installation, which must get an id of its own.
    hd::test::TempDataFolder otherInstall;
    EXPECT_NE(DesktopDeviceIds().stableId(), first);
}

TEST(DesktopDeviceIdsTest, TheSaltedIdIsTheSha1OfSaltAndStableId)
{
    hd::test::TempDataFolder folder;
    // An id that an older build left readable to others.
    pf::AtomicFile::WriteOptions older;
    older.mode = 0644;
    ASSERT_TRUE(pf::AtomicFile::write(folder.path() / "device-id", "00112233445566778899aabbccddeeff\n", older));
    DesktopDeviceIds ids;
    // The fixed digest ties down exactly which bytes are hashed and in which order. A change there
    // would alter the ids even though they still looked well formed.
    EXPECT_EQ(ids.appSaltedId("harrowdell-salt"), "5478821b182d0f666b9d23fc2d4163cea8fcaff6");
    struct stat info {};
    ASSERT_EQ(::stat((folder.path() / "device-id").c_str(), &info), 0);
    // The mask keeps the permission bits and drops the file type. Using the id has narrowed the
    // mode from 0644 to 0600.
    EXPECT_EQ(info.st_mode & 0777, 0600U) << "the id it was read from is the user's alone";
    EXPECT_NE(ids.appSaltedId("other-salt"), ids.appSaltedId("harrowdell-salt"));
    EXPECT_FALSE(ids.telephoneId());
    EXPECT_FALSE(ids.openDeviceId());
}

TEST(DesktopDeviceIdsTest, ADamagedIdFileIsReplacedByAFreshId)
{
    hd::test::TempDataFolder folder;
    ASSERT_TRUE(pf::AtomicFile::write(folder.path() / "device-id", "not an id", {}));
    std::string id = DesktopDeviceIds().stableId();
    EXPECT_TRUE(std::regex_match(id, std::regex("[0-9a-f]{32}"))) << id;
    // A second object returning the same id shows that the fresh one was written over the damaged
    // file, not just held in memory.
    EXPECT_EQ(DesktopDeviceIds().stableId(), id);
}

TEST(DesktopDeviceIdsTest, HardwareAddressesAreRealAndWellFormed)
{
    // On a machine without a network card the list may be empty, and the test then passes without
    // checking anything.
    for (const pf::NetworkInterface& entry : DesktopDeviceIds().hardwareAddresses()) {
        EXPECT_FALSE(entry.name.empty());
        EXPECT_NE(entry.name, "lo");
        EXPECT_TRUE(std::regex_match(entry.address, std::regex("([0-9a-f]{2}:){5}[0-9a-f]{2}"))) << entry.address;
        EXPECT_NE(entry.address, "00:00:00:00:00:00");
    }
}

TEST(DesktopDeviceInfoTest, FactsComeFromOsReleaseAndTheFirmwareTables)
{
    hd::test::TempDataFolder folder;
    // PRETTY_NAME comes first and must not be taken for NAME. The values cover escaped double
    // quotes, single quotes and no quotes at all.
    ASSERT_TRUE(pf::AtomicFile::write(folder.path() / "os-release",
                                      "# comment\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n"
                                      "NAME=\"Debian \\\"GNU\\\"/Linux\"\nVERSION_ID='12'\nID=debian\n",
                                      {}));
    // The spaces and the line end around the vendor must be trimmed away.
    ASSERT_TRUE(pf::AtomicFile::write(folder.path() / "dmi" / "sys_vendor", "  Framework \n", {}));
    ASSERT_TRUE(pf::AtomicFile::write(folder.path() / "dmi" / "product_name", "Laptop 13\n", {}));
    pf::DesktopDeviceInfo info(folder.path() / "os-release", folder.path() / "dmi");
    EXPECT_EQ(info.osName(), "Debian \"GNU\"/Linux");
    EXPECT_EQ(info.osVersion(), "12");
    EXPECT_EQ(info.maker(), "Framework");
    EXPECT_EQ(info.model(), "Laptop 13");
    EXPECT_EQ(info.screenDensity(), 160);
    EXPECT_FALSE(info.hasAccelerometer());

    // Neither path exists, so this shows the fallbacks: a fixed word for the maker and the system,
    // and something not empty for the model and version.
    pf::DesktopDeviceInfo bare(folder.path() / "missing", folder.path() / "missing");
    EXPECT_EQ(bare.maker(), "unknown");
    EXPECT_FALSE(bare.model().empty());
    EXPECT_EQ(bare.osName(), "Linux");
    EXPECT_FALSE(bare.osVersion().empty());
}

TEST(UrlOpenerTest, OnlyHttpHttpsAndMailtoLinksMayOpen)
{
    // Schemes are compared without regard to case, as the capitals here show.
    for (std::string_view url : {"http://example.test/", "https://example.test/page?x=1#top", "HTTPS://example.test",
                                 "mailto:support@example.test?subject=Hi&body=Device%20ID", "MailTo:a@example.test"}) {
        EXPECT_TRUE(pf::IUrlOpener::isAllowedLink(url)) << url;
    }
    // Besides other schemes, the list holds links with nothing after the scheme, text that a
    // command could take for an option, and line breaks, which in a mail link could begin another
    // header.
    for (std::string_view url :
         {"", "javascript:alert(1)", "file:///etc/passwd", "ftp://example.test/", "data:text/html,hi",
          "mailto:", "mailto", "www.example.test", "-rf /", "http://", "https://example.test/\nsecond line",
          "mailto:a@example.test\r\nBcc: b@example.test", "smb://host/share", "vnd.example:open"}) {
        EXPECT_FALSE(pf::IUrlOpener::isAllowedLink(url)) << url;
    }
}

// Points the session bus at a path that does not exist and removes the variable through which a
// default bus could be found, so no real notification service answers. The environment belongs to
// the process and is not put back here.
TEST(DesktopNotificationsTest, WithoutAServiceItSaysSoAndDueRemindersLeaveTheSchedule)
{
    ::setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/hd-test-bus", 1);
    ::unsetenv("XDG_RUNTIME_DIR");
    pf::Clock::instance().reset(1'000'000);
    pf::DesktopNotifications reminders;
    reminders.schedule(200, "Harrowdell", "a week", 1'000'000 + 604'800'000LL);
    reminders.schedule(210, "Harrowdell", "three days", 1'000'000 + 259'200'000LL);
    reminders.schedule(230, "Harrowdell", "lives", 1'000'000 + 600'000);
    // The same id replaces the earlier reminder, so three are pending, not four, and the due time
    // moves from 600,000 to 4,200,000 ms after the start.
    reminders.schedule(230, "Harrowdell", "lives again", 1'000'000 + 4'200'000);
    ASSERT_EQ(reminders.pending().size(), 3U);
    EXPECT_EQ(reminders.pending().back().message, "lives again");

    // Lands exactly on the due time, which already counts as due. The reminder leaves the list
    // although there was no service to show it.
    pf::Clock::instance().advance(4'200'000);
    reminders.update();
    ASSERT_EQ(reminders.pending().size(), 2U);
    EXPECT_EQ(reminders.pending().front().id, 200);
    EXPECT_FALSE(reminders.available());

    reminders.cancelAll();
    EXPECT_TRUE(reminders.pending().empty());
    pf::Clock::instance().reset(0);
}

} // namespace

namespace {

TEST(DesktopNotificationsTest, DueRemindersShowThroughTheDesktopsNotificationService)
{
    hd::test::PrivateSessionBus bus;
    if (!bus.started()) {
        GTEST_SKIP() << "dbus-daemon is not installed";
    }
    hd::test::FakeNotificationServer server(bus);
    ASSERT_TRUE(server.ready());
    pf::Clock::instance().reset(5'000'000);
    // Declared after the bus and the server, so it is destroyed before them, while both still run.
    pf::DesktopNotifications reminders;
    EXPECT_TRUE(reminders.available());
    reminders.schedule(230, "Harrowdell", "Lives are full again", 5'000'000 + 1'800'000);
    reminders.schedule(210, "Harrowdell", "Come back to the garden", 5'000'000 + 259'200'000LL);
    // Nothing is due for another 30 minutes, so this update must show nothing.
    reminders.update();
    EXPECT_TRUE(server.shown().empty());

    pf::Clock::instance().advance(1'800'000);
    reminders.update();
    std::vector<hd::test::FakeNotificationServer::Shown> shown = server.shown();
    ASSERT_EQ(shown.size(), 1U);
    EXPECT_EQ(shown[0].summary, "Harrowdell");
    EXPECT_EQ(shown[0].body, "Lives are full again");
    // The three-day reminder is still waiting; only the one shown has left.
    EXPECT_EQ(reminders.pending().size(), 1U);
    pf::Clock::instance().reset(0);
}

} // namespace
