#pragma once

namespace pf {

/// How the device is held, as its sensor tells: upright is the default portrait; turned right or left means the
/// device's top points to that side.
enum class DeviceOrientation { Upright, TurnedRight, TurnedLeft, UpsideDown, FaceUp, FaceDown, Unknown };

/// The device's orientation sensor (an accelerometer), which the game polls to turn the screen as the phone turns.
class IOrientationSensor {
public:
    virtual ~IOrientationSensor() = default;

    /// Whether the device has the sensor at all.
    virtual bool available() const = 0;
    /// How the device is held now; Unknown while the sensor cannot tell, and always without a sensor.
    virtual DeviceOrientation orientation() const = 0;
};

} // namespace pf
