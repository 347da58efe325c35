#pragma once

#include "data/User.h"
#include "statistics/AnalyticsLinks.h"
#include "statistics/StatLoader.h"
#include "statistics/VexiloApiWrapperMobile.h"
#include "statistics/ZelStatistics.h"
#include "utils/Log.h"
#include "utils/VersionGame.h"

#include "tests/support/CollectorPeer.h"
#include "tests/support/FakeDevice.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScenarioDriver.h"

#include "platform/desktop/DeploymentSettings.h"
#include "platform/device/DeviceServices.h"
#include "platform/http/HttpClient.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace hd::test {

/// The game's runtime without a window, a collector on 127.0.0.1 that the settings point at, device doubles and
/// links that answer as a player on the network "no" would.
class StatisticsTest : public testing::Test {
protected:
    static constexpr const char* API_KEY = "0123456789abcdef0123456789abcdef";
    static constexpr const char* STUDIO_SECRET = "s3cr3tS3cr3tAb1";
    static constexpr const char* DEVICE_ID = "d41d8cd98f00b204e9800998ecf8427e";
    /// The analytics user ids that the test links give.
    static constexpr const char* NETWORK_USER = "3057176337";
    static constexpr const char* DEVICE_USER = "1112223334";
    /// How long a test waits, running frames, for what the network should bring.
    static constexpr std::chrono::milliseconds PATIENCE{10000};

    void SetUp() override
    {
        Log::resetForTests();
        VersionGame::reset();
        VersionGame::setDeviceFacts("1.2.3", "Android Linux");
        User::resetPlayer();
        deviceIds = std::make_shared<FakeDeviceIds>();
        deviceInfo = std::make_shared<FakeDeviceInfo>();
        pf::DeviceServices::setDeviceIds(deviceIds);
        pf::DeviceServices::setDeviceInfo(deviceInfo);
        AnalyticsLinks::reset();
        AnalyticsLinks::vxNetworkUserId = [](const std::optional<std::string>& id) {
            return id ? (*id == DEVICE_ID ? std::string(DEVICE_USER) : "crc:" + *id) : std::string(NETWORK_USER);
        };
        AnalyticsLinks::activeNetwork = [this] { return network; };
        AnalyticsLinks::deviceId = [] { return std::string(DEVICE_ID); };
        AnalyticsLinks::hardwareAddress = [this] { return mac; };
        AnalyticsLinks::openDeviceId = [] { return std::string("open-id-7"); };
        AnalyticsLinks::currentScreen = [] { return 1; };
        AnalyticsLinks::deviceLanguage = [] { return std::string("ru"); };
        configure(peer);
    }

    void TearDown() override
    {
        pf::HttpClient::instance().cancelAll();
        VexiloApiWrapperMobile::resetForTests();
        ZelStatistics::resetForTests();
        StatLoader::resetForTests();
        AnalyticsLinks::reset();
        pf::DeploymentSettings::setCurrent({});
        pf::DeviceServices::reset();
        VersionGame::reset();
        User::resetPlayer();
        Log::resetForTests();
    }

    /// Points the settings at a collector, with the test's key, and makes the facade anew.
    void configure(const CollectorPeer& collector, const std::string& key = API_KEY)
    {
        pf::DeploymentSettings settings;
        settings.set(std::string(VexiloApi::COLLECTOR_URL_SETTING), collector.collectorUrl());
        settings.set(std::string(VexiloApi::TEST_COLLECTOR_URL_SETTING), collector.testCollectorUrl());
        settings.set(std::string(VexiloApi::APP_START_URL_SETTING), collector.appStartUrl());
        settings.set(std::string(VexiloApiWrapperMobile::API_KEY_SETTING), key);
        useSettings(std::move(settings));
    }

    void useSettings(pf::DeploymentSettings settings)
    {
        pf::DeploymentSettings::setCurrent(std::move(settings));
        VexiloApiWrapperMobile::resetForTests();
    }

    static VexiloApiWrapperMobile& facade() { return VexiloApiWrapperMobile::instance(); }

    /// Runs frames, as fast as they go, until the condition holds; false when it still does not after PATIENCE.
    bool runUntil(const std::function<bool()>& condition)
    {
        auto deadline = std::chrono::steady_clock::now() + PATIENCE;
        while (!condition()) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            driver.advance();
        }
        return true;
    }

    /// Runs frames until the collector has accepted count messages in all.
    bool waitForMessages(std::size_t count, const CollectorPeer& collector)
    {
        return runUntil([&] { return collector.messages().size() >= count; });
    }
    bool waitForMessages(std::size_t count) { return waitForMessages(count, peer); }

    /// Runs frames until no request is under way.
    bool settle()
    {
        return runUntil([] { return pf::HttpClient::instance().pending() == 0; });
    }

    /// The log, both the platform's lines and the game's own, as one text.
    std::string wholeLog() const
    {
        std::string text = Log::getInstance().getLog();
        for (const std::string& line : capture.lines()) {
            text += line + "\n";
        }
        return text;
    }

    ScenarioDriver driver;
    LogCapture capture;
    CollectorPeer peer{{API_KEY, STUDIO_SECRET}};
    std::shared_ptr<FakeDeviceIds> deviceIds;
    std::shared_ptr<FakeDeviceInfo> deviceInfo;
    std::string network = "no";
    std::optional<std::string> mac = "02:00:00:AA:BB:CC";
};

} // namespace hd::test
