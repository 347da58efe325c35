#pragma once

#include <string>

namespace pf {

/// What the device tells about itself.
class IDeviceInfo {
public:
    virtual ~IDeviceInfo() = default;

    virtual std::string maker() const = 0;
    virtual std::string model() const = 0;
    virtual std::string osName() const = 0;
    virtual std::string osVersion() const = 0;
    /// Dots per inch of the screen.
    virtual int screenDensity() const = 0;
    virtual bool hasAccelerometer() const = 0;
};

} // namespace pf
