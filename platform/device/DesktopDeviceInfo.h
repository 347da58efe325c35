#pragma once

#include "platform/device/IDeviceInfo.h"

#include <filesystem>

namespace pf {

/// The desktop's facts: maker and model from the firmware's tables (/sys/class/dmi/id), the system's name and version
/// from /etc/os-release, with uname where those are missing. The window stands for a phone screen of 160 dots per
/// inch, and a desktop has no accelerometer.
class DesktopDeviceInfo : public IDeviceInfo {
public:
    static constexpr int SCREEN_DENSITY = 160;

    DesktopDeviceInfo();
    DesktopDeviceInfo(const std::filesystem::path& osRelease, const std::filesystem::path& firmwareFolder);

    std::string maker() const override { return _maker; }
    std::string model() const override { return _model; }
    std::string osName() const override { return _osName; }
    std::string osVersion() const override { return _osVersion; }
    int screenDensity() const override { return SCREEN_DENSITY; }
    bool hasAccelerometer() const override { return false; }

private:
    std::string _maker;
    std::string _model;
    std::string _osName;
    std::string _osVersion;
};

} // namespace pf
