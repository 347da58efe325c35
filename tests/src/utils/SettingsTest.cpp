/*
 * Exercises the stored settings, the version and platform strings, the build flags and the server
 * time. The settings tests write through SharedManager into a temporary folder, then close the
 * named stores to imitate a restart, so that later reads must come from the file. The other tests
 * feed in device facts or move the platform clock and compare the results. Log, version, time
 * offset and clock are shared by the whole process, so the fixture puts them back around each
 * test.
 */
#include "utils/FPSCounter.h"
#include "utils/SharedManager.h"
#include "utils/Timestamp.h"
#include "utils/VersionGame.h"

#include "platform/core/Clock.h"
#include "platform/storage/NamedStore.h"
#include "tests/support/TempDataFolder.h"
#include "utils/Log.h"

#include <gtest/gtest.h>

using hd::SharedManager;
using hd::VersionGame;

namespace {

class SettingsTest : public testing::Test {
protected:
    void SetUp() override
    {
        hd::Log::resetForTests();
        VersionGame::reset();
        hd::Timestamp::reset();
    }
    void TearDown() override
    {
        hd::Log::resetForTests();
        VersionGame::reset();
        hd::Timestamp::reset();
        // The clock is put back here because the server time test moves it, and a later test would
        // otherwise start from that time.
        pf::Clock::instance().reset(0);
    }
};

} // namespace

TEST_F(SettingsTest, SettingsSurviveARestart)
{
    hd::test::TempDataFolder folder;
    EXPECT_FALSE(SharedManager::getSetting("sound")) << "a fresh install has no settings";
    SharedManager::setSetting("sound", "no");
    SharedManager::setSetting("music", "yes");
    // A string, a boolean, an integer and a fraction are stored in turn, because each must come
    // back with its own type as well as its value.
    SharedManager::setSetting("canRate", false);
    SharedManager::setSetting("currCountTillNextShow", std::int64_t{3});
    SharedManager::setSetting("pushtoken", std::string("token-1"));
    SharedManager::setSetting("musicVolume", 0.75);
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "Mossgrange" / "cookies.json"));

    pf::NamedStore::closeAll(); // what the next run finds on the device
    EXPECT_EQ(SharedManager::getSetting("sound"), SharedManager::Setting(std::string("no")));
    EXPECT_EQ(SharedManager::getSetting("music"), SharedManager::Setting(std::string("yes")));
    // A stored false counts as present, unlike the missing name below, which gives an empty
    // result.
    EXPECT_EQ(SharedManager::getSetting("canRate"), SharedManager::Setting(false));
    EXPECT_EQ(SharedManager::getSetting("currCountTillNextShow"), SharedManager::Setting(std::int64_t{3}));
    EXPECT_EQ(SharedManager::getSetting("pushtoken"), SharedManager::Setting(std::string("token-1")));
    EXPECT_EQ(SharedManager::getSetting("musicVolume"), SharedManager::Setting(0.75));
    EXPECT_FALSE(SharedManager::getSetting("missing"));

    SharedManager::clear();
    // Closing the stores again makes the checks below read the file, which shows that clear()
    // emptied it and not just the values in memory.
    pf::NamedStore::closeAll();
    EXPECT_FALSE(SharedManager::getSetting("sound"));
    EXPECT_FALSE(SharedManager::getSetting("canRate"));
}

TEST_F(SettingsTest, ASettingThatCannotBeWrittenLastsTheRunAndTheFileKeepsTheLastGoodOnes)
{
    hd::test::TempDataFolder folder;
    SharedManager::setSetting("sound", "no");
    EXPECT_EQ(hd::Log::getInstance().getLog().find("cannot be written"), std::string::npos);
    // More than a store may hold: the write is refused.
    const std::string huge(pf::NamedStore::MAX_BYTES, 't');
    // The value alone is as long as the whole store may be, so its name beside it already exceeds
    // the limit.
    SharedManager::setSetting("pushtoken", huge);
    EXPECT_NE(hd::Log::getInstance().getLog().find("E SharedManager: the settings store cannot be written\n"),
              std::string::npos);
    EXPECT_EQ(SharedManager::getSetting("pushtoken"), SharedManager::Setting(huge)) << "kept for the run";

    pf::NamedStore::closeAll(); // the next run
    // The refused write left the earlier file whole: "sound" was written before it and is still
    // there, while the oversized token is lost with the run.
    EXPECT_EQ(SharedManager::getSetting("sound"), SharedManager::Setting(std::string("no")));
    EXPECT_FALSE(SharedManager::getSetting("pushtoken"));
}

// Zeros go on the right of each part: 2.10.5 becomes 200, 100 and 500. A part of 10 thus gives the
// same 100 as a part of 1. A part that is already longer is kept whole, so 3.1234 gives 300
// followed by 1234.
TEST_F(SettingsTest, VersionTokenPadsEachPartToThreeDigits)
{
    const std::vector<std::pair<const char*, const char*>> cases = {{"1.2.3", "100200300"},  {"2.10.5", "200100500"},
                                                                    {"1.0.12", "100000120"}, {"1.5.23", "100500230"},
                                                                    {"3.1234", "3001234"},   {"7", "700"}};
    for (const auto& [version, token] : cases) {
        EXPECT_EQ(VersionGame::tokenOf(version), token) << version;
    }
}

TEST_F(SettingsTest, VersionIsWorkedOutOnceAndLoggedOnEveryCall)
{
    EXPECT_EQ(VersionGame::appVersionString(), "");
    VersionGame::setDeviceFacts("1.2.3", "Android Linux");
    EXPECT_EQ(VersionGame::getVersion(), "100200300");
    // The first getVersion() fixed the answer, so facts that arrive after it change neither the
    // token nor the plain version string.
    VersionGame::setDeviceFacts("9.9.9", "Android Linux");
    EXPECT_EQ(VersionGame::getVersion(), "100200300");
    EXPECT_EQ(VersionGame::appVersionString(), "1.2.3");
    EXPECT_EQ(hd::Log::getInstance().getLog(), "getVersion appVersion 100200300\ngetVersion appVersion 100200300\n");
}

// The match ignores case, as "IOS" shows, and iOS wins over Windows when both appear. Whatever
// matches neither, an empty maker included, counts as android.
TEST_F(SettingsTest, PlatformFromTheDeviceMaker)
{
    const std::vector<std::pair<const char*, const char*>> cases = {{"Android Linux", "android"},
                                                                    {"iOS Apple", "ios"},
                                                                    {"IOS", "ios"},
                                                                    {"Windows", "win"},
                                                                    {"Linux 6.1 x86_64", "android"},
                                                                    {"", "android"},
                                                                    {"Darwin iOS Windows", "ios"}};
    for (const auto& [maker, platform] : cases) {
        EXPECT_EQ(VersionGame::platformOf(maker), platform) << maker;
    }
    VersionGame::setDeviceFacts("1.0", "Windows 10");
    EXPECT_EQ(VersionGame::getPlatform(), "win");
}

TEST_F(SettingsTest, BuildFlags)
{
    EXPECT_FALSE(VersionGame::OFFLINE);
    EXPECT_TRUE(VersionGame::SECURE);
    EXPECT_TRUE(VersionGame::DEBUG);
    EXPECT_FALSE(VersionGame::IMMORTAL);
    EXPECT_EQ(hd::FPSCounter::fps(), 0u);
}

TEST_F(SettingsTest, ServerTimeFollowsTheDeviceClockFromItsOffset)
{
    pf::Clock& clock = pf::Clock::instance();
    clock.reset(1'700'000'000'400);
    EXPECT_EQ(hd::Timestamp::time(), 1'700'000'000u) << "before any server time, the device's";
    hd::Timestamp::setTime(1'700'000'100);
    // The offset is device time minus server time in whole seconds, cut toward zero:
    // 1'700'000'000.4 - 1'700'000'100 = -99.6 gives -99. The cut can put time() up to a second
    // off, hence the tolerance of 1 below.
    EXPECT_EQ(hd::Timestamp::offset(), -99);
    EXPECT_NEAR(hd::Timestamp::time(), 1'700'000'100.0, 1.0);
    clock.advance(65'000);
    EXPECT_NEAR(hd::Timestamp::time(), 1'700'000'165.0, 1.0);
}
