#pragma once

#include "platform/device/IDeviceIds.h"
#include "platform/device/IDeviceInfo.h"
#include "platform/device/IOrientationSensor.h"

namespace hd::test {

/// Device identities of a test's choosing. The salted id is the salt, "/" and the stable id, so a test can tell which
/// salt was asked for.
class FakeDeviceIds : public pf::IDeviceIds {
public:
    std::string stableId() override { return stable; }
    std::string appSaltedId(const std::string& salt) override { return salt + "/" + stable; }
    std::vector<pf::NetworkInterface> hardwareAddresses() override { return interfaces; }
    std::optional<std::string> openDeviceId() override { return openId; }
    std::optional<std::string> telephoneId() override { return telephone; }

    std::string stable = "0123456789abcdef0123456789abcdef";
    std::vector<pf::NetworkInterface> interfaces = {{"wifi", "02:00:00:aa:bb:cc"}};
    std::optional<std::string> openId;
    std::optional<std::string> telephone;
};

/// Device facts of a test's choosing; by default a phone with an accelerometer.
class FakeDeviceInfo : public pf::IDeviceInfo {
public:
    std::string maker() const override { return makerName; }
    std::string model() const override { return modelName; }
    std::string osName() const override { return os; }
    std::string osVersion() const override { return version; }
    int screenDensity() const override { return density; }
    bool hasAccelerometer() const override { return accelerometer; }

    std::string makerName = "Android Linux";
    std::string modelName = "Test Phone";
    std::string os = "Android";
    std::string version = "13";
    int density = 320;
    bool accelerometer = true;
};

/// An orientation sensor that reports the way a test holds the device.
class FakeOrientationSensor : public pf::IOrientationSensor {
public:
    bool available() const override { return true; }
    pf::DeviceOrientation orientation() const override { return held; }

    pf::DeviceOrientation held = pf::DeviceOrientation::Upright;
};

} // namespace hd::test
