#pragma once

namespace hd {

/// Angle conversions for tweens, which turn display objects in radians.
class TweenHelper {
public:
    static double deg2rad(double degrees);
    static double rad2deg(double radians);
};

} // namespace hd
